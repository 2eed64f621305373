// Player model benchmark: dressing one footballer model of 40 variant meshes through the game's player script (the
// descriptor's load completing his code, the human collection's script call detaching what the code does not wear)
// against the same detachments made from a fixed list in C++. The goal is at most 1.5 times the reference.
#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "core/ZrAllocator.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/main/EnSystem.h"
#include "engine/mesh/EnMesh.h"
#include "rtti/ZrScriptCacheManager.h"
#include "rtti/ZrScriptManager.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraph.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/ZrPlayerMeshCollection.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// A shirt's number and name are enough without a database; no gloves, vest, arm band, sleeves or bandage.
const char* const PLAYER_MODEL_BENCH_XML = "<meshes shirt_number=\"9\" player_name=\"Vos\" lod_max=\"1\"/>";

std::vector<std::string> VariantNames()
{
    std::vector<std::string> names;
    const char* const parts[] = {"PlayerHead", "PlayerHair",  "PlayerSkin", "PlayerShortTShirt", "PlayerShorts",
                                 "LongSocks",  "Gloves",      "Gloves1",    "Gloves2",           "Boots1",
                                 "Boots2",     "VestTop",     "ArmBand",    "LongSleeves",       "BandageKneeL",
                                 "BandageNeck", "PlayerShoes", "Boots3",     "Boots4",            "Gloves3"};
    for (u32 lod = 0; lod < 2; ++lod)
        for (const char* part : parts)
            names.push_back("L" + std::to_string(lod) + "_" + part);
    return names;
}

ZrRefPtr<ZrModel> MakeModel(const std::vector<std::string>& names)
{
    ZrRefPtr<ZrModel> model(new ZrModel());
    model->SetSceneGraph(new ZrSceneGraph());
    for (const std::string& name : names) {
        EnMesh* engine = new EnMesh;
        engine->SetName(name.c_str());
        ZrRefPtr<ZrMesh> mesh(new ZrMesh(engine, false, false));
        model->AttachMesh(mesh.Get(), nullptr, true);
    }
    return model;
}

ZrScriptCacheManager::EReadResult ReadPlayerScript(const ZrPath&, u8** bytes, u32* count)
{
    static const std::string s_strText = [] {
        std::ifstream file(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Meshes/PlayerMeshCollection.lua", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }();
    *count = static_cast<u32>(s_strText.size());
    *bytes = static_cast<u8*>(ZrAllocator::Alloc(*count + 1, 4));
    std::memcpy(*bytes, s_strText.data(), *count);
    return ZrScriptCacheManager::READ_OK;
}

void StartPlayerModelBench()
{
    static const bool s_bStarted = [] {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ZrScriptCacheManager::SetFileReader(ReadPlayerScript);
        ZrScriptCacheManager::Instance()->FlushCache();
        return true;
    }();
    (void)s_bStarted;
}

ZrRefPtr<ZrPlayerMeshCollection::Descriptor> LoadDescriptor()
{
    const std::string xml = PLAYER_MODEL_BENCH_XML;
    ZrRefPtr<ZrXmlNode> node =
        ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml.c_str()), u32(xml.size()), nullptr);
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<ZrPlayerMeshCollection::Descriptor> descriptor(new ZrPlayerMeshCollection::Descriptor);
    stream.PushLoadNode(node.Get());
    const bool loaded = descriptor->StreamLoadAttributes(stream);
    stream.PopLoadNode();
    return loaded ? descriptor : ZrRefPtr<ZrPlayerMeshCollection::Descriptor>();
}

void BM_PlayerModelThroughTheScript(benchmark::State& state)
{
    StartPlayerModelBench();
    const std::vector<std::string> names = VariantNames();
    for (auto _ : state) {
        ZrRefPtr<ZrModel> model = MakeModel(names);
        ZrRefPtr<ZrPlayerMeshCollection::Descriptor> descriptor = LoadDescriptor();
        ZrRefPtr<ZrPlayerMeshCollection> collection(new ZrPlayerMeshCollection);
        collection->StreamInit(descriptor.Get(), nullptr);
        ZrErrorContext context;
        if (!collection->LoadInto(model.Get(), &context)) {
            state.SkipWithError(context.GetErrorText().CStr());
            break;
        }
        benchmark::DoNotOptimize(model->GetMeshes().size());
        // The script's references (the model it was handed and what it made) go to the script manager's deferred
        // list once its state collects them; a game frame destroys them there, so each build does it here, as the
        // reference destroys its model in the loop (without it the models pile up, half a gigabyte in a second).
        ZrScriptManager::Get()->ProcessDeferredDestroys();
    }
}
BENCHMARK(BM_PlayerModelThroughTheScript)->Unit(benchmark::kMicrosecond);

// The same descriptor load and the same detachments, from a list fixed in C++.
void BM_PlayerModelFromAFixedList(benchmark::State& state)
{
    StartPlayerModelBench();
    const std::vector<std::string> names = VariantNames();
    std::vector<ZrString8> detached;
    for (const std::string& name : names) {
        const bool keptPart = name.find("PlayerHead") != std::string::npos ||
                              name.find("PlayerHair") != std::string::npos ||
                              name.find("PlayerSkin") != std::string::npos ||
                              name.find("PlayerShortTShirt") != std::string::npos ||
                              name.find("PlayerShorts") != std::string::npos ||
                              name.find("LongSocks") != std::string::npos ||
                              name.find("PlayerShoes") != std::string::npos || name.find("Boots1") != std::string::npos;
        if (!keptPart)
            detached.push_back(ZrString8(name.c_str()));
    }
    for (auto _ : state) {
        ZrRefPtr<ZrModel> model = MakeModel(names);
        ZrRefPtr<ZrPlayerMeshCollection::Descriptor> descriptor = LoadDescriptor();
        for (const ZrString8& name : detached)
            if (ZrMesh* mesh = model->GetMeshByName(name))
                model->DetachMesh(mesh);
        benchmark::DoNotOptimize(model->GetMeshes().size());
    }
}
BENCHMARK(BM_PlayerModelFromAFixedList)->Unit(benchmark::kMicrosecond);
} // namespace
