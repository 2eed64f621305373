// ZrObjectMeshCollection tests: the plain object's three required attributes and its 50-byte code, a save that
// reloads equal; the club-ground item's code from its squad's second kit, its defaults, and the game's item script
// keeping the code's item.
#include "world/ZrObjectMeshCollection.h"

#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "core/ZrAllocator.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "data/ZrDataTables.h"
#include "engine/main/EnSystem.h"
#include "engine/mesh/EnMesh.h"
#include "rtti/ZrScriptCacheManager.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraph.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestDescriptorLoad.h"
#include "tests/ZrTestDataWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
using ObjectDescriptor = ZrObjectMeshCollection::Descriptor;
using EnvDescriptor = ZrEnvObjectMeshCollection::Descriptor;

template <class D>
ZrRefPtr<D> Load(ZrGameStream& stream, const std::string& attributes)
{
    return ZrTestLoadDescriptor<D>(stream, attributes);
}

std::string Code(u32 bytes, u8 first)
{
    std::vector<u8> block(bytes, 0x33);
    block[0] = first;
    const ZrString8 text = ZrHumanMeshCollection::GenerationCodeToText(block.data(), bytes);
    return std::string(text.CStr(), text.Length());
}

ZrScriptCacheManager::EReadResult ReadObjectGameScript(const ZrPath& path, u8** bytes, u32* count)
{
    const ZrString8 name = ZrToUtf8(path.GetFileName().ToString16());
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Meshes/") + name.CStr(), std::ios::binary);
    if (!file)
        return ZrScriptCacheManager::READ_NOT_OPENED;
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    *count = static_cast<u32>(all.size());
    *bytes = static_cast<u8*>(ZrAllocator::Alloc(*count + 1, 4));
    std::memcpy(*bytes, all.data(), *count);
    return ZrScriptCacheManager::READ_OK;
}

class ObjectMeshCollectionTest : public ZrTestDataWorld
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ZrTestDataWorld::SetUp();
        const ZrDbRowRef squad = m_pData->GetSquadsTable()->CreateRow();
        u8 kit[64];
        for (u32 i = 0; i < 64; ++i)
            kit[i] = static_cast<u8>(0x80 + i);
        ZrSquadsDataTable::SetKit2(squad.m_uRecord, kit, 64);
        m_uSquadRow = u32(ZrDataTable::GetRecordIndex(squad.m_uRecord));
    }
    std::string SquadRow() const { return "squad_row_id=\"" + std::to_string(m_uSquadRow) + "\" "; }

    u32 m_uSquadRow = 0;
};
} // namespace

TEST_F(ObjectMeshCollectionTest, APlainObjectNeedsItsScriptFunctionAndCodeAndReloadsEqual)
{
    const std::string script = "script=\"Scripts/Meshes/Bench.lua\" ";
    const std::string function = "function=\"Build\" ";
    const struct
    {
        std::string m_strAttributes;
        const char* m_szMessage;
    } cases[] = {
        {function + "generation_code=\"" + Code(50, 1) + "\"", "Script path missing"},
        {script + "generation_code=\"" + Code(50, 1) + "\"", "Script function missing"},
        {script + function, "Generation code missing"},
        // A person's 100-byte code is no object code.
        {script + function + "generation_code=\"" + Code(100, 1) + "\"", "Cannot parse the generation code"},
    };
    for (const auto& c : cases) {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        EXPECT_FALSE(Load<ObjectDescriptor>(stream, c.m_strAttributes)) << c.m_strAttributes;
        EXPECT_NE(std::strstr(stream.GetLastErrorMessage().CStr(), c.m_szMessage), nullptr)
            << c.m_strAttributes << ": " << stream.GetLastErrorMessage().CStr();
    }
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<ObjectDescriptor> d =
        Load<ObjectDescriptor>(stream, script + function + "generation_code=\"" + Code(50, 0xC4) + "\"");
    ASSERT_TRUE(d) << stream.GetLastErrorMessage().CStr();
    EXPECT_EQ(d->GetGenerationCode()->GetValueFromBuffer(0, 8), 0xC4u);
    EXPECT_EQ(d->GetGenerationCode()->GetValueFromBuffer(392, 8), 0x33u);

    ZrGameStream saving(nullptr, nullptr, ZrGameStream::MODE_SAVE);
    ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"meshes"));
    saving.PushSaveNode(out.Get());
    ASSERT_TRUE(d->StreamSaveAttributes(saving));
    saving.PopSaveNode();
    ZrGameStream again(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    again.PushLoadNode(out.Get());
    ZrRefPtr<ObjectDescriptor> reloaded(new ObjectDescriptor);
    ASSERT_TRUE(reloaded->StreamLoadAttributes(again)) << again.GetLastErrorMessage().CStr();
    again.PopLoadNode();
    EXPECT_TRUE(reloaded->m_kGenerationCode == d->m_kGenerationCode);
    EXPECT_TRUE(reloaded->m_kScriptPath == d->m_kScriptPath);
    EXPECT_STREQ(reloaded->m_strFunction.CStr(), "Build");
}

TEST_F(ObjectMeshCollectionTest, AClubItemTakesItsSquadsSecondKitAndTheDefaults)
{
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<EnvDescriptor> rack = Load<EnvDescriptor>(stream, SquadRow());
    ASSERT_TRUE(rack) << stream.GetLastErrorMessage().CStr();
    const ZrEnvObjectMeshCollection::GenerationCode* code = rack->GetEnvObjectGenerationCode();
    EXPECT_EQ(code->GetItemType(), ZrEnvObjectMeshCollection::ITEM_CLOTHING_RACK);
    EXPECT_EQ(code->m_auData[0], 0x80);
    EXPECT_EQ(code->m_auData[23], 0x97);
    EXPECT_EQ(code->m_auData[24], 0);
    EXPECT_TRUE(rack->m_kScriptPath == ZrPath(ZrEnvObjectMeshCollection::DEFAULT_SCRIPT));
    EXPECT_STREQ(rack->m_strFunction.CStr(), "GenerateModel");

    ZrGameStream typed(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<EnvDescriptor> item = Load<EnvDescriptor>(typed, SquadRow() + "map_item_type=\"3\"");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetEnvObjectGenerationCode()->GetItemType(), ZrEnvObjectMeshCollection::ENVITEM_4);
    // 0x8081: red 16, green 4, blue 1.
    ZrColorAlpha colour(0, 0, 0, 0);
    item->GetEnvObjectGenerationCode()->GetColor565FromKitData(0, colour);
    EXPECT_FLOAT_EQ(colour.GetR(), 16.0f / 31.0f);
    EXPECT_FLOAT_EQ(colour.GetG(), 4.0f / 63.0f);
    EXPECT_FLOAT_EQ(colour.GetB(), 1.0f / 31.0f);

    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrDataDatabase::DestroyInstance();
    ZrGameStream none(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    EXPECT_FALSE(Load<EnvDescriptor>(none, SquadRow()));
    EXPECT_NE(std::strstr(none.GetLastErrorMessage().CStr(), "Missing mandatory ZrSquadMeshCollection parameters"),
              nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Cannot find the squad's table. Is the database loaded?"),
              1u);
    ZrDataDatabase::CreateInstance();
}

TEST_F(ObjectMeshCollectionTest, TheGamesItemScriptKeepsTheCodesItem)
{
    ZrScriptCacheManager::FileReader saved = ZrScriptCacheManager::GetFileReader();
    ZrScriptCacheManager::SetFileReader(ReadObjectGameScript);
    ZrScriptCacheManager::Instance()->FlushCache();
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<EnvDescriptor> descriptor = Load<EnvDescriptor>(stream, SquadRow() + "map_item_type=\"1\"");
    ASSERT_TRUE(descriptor);
    ZrRefPtr<ZrModel> model(new ZrModel());
    model->SetSceneGraph(new ZrSceneGraph());
    for (const char* name : {"L0_ClothingRack", "L1_ClothingRack", "L0_EnvItem2", "L1_EnvItem2", "L0_EnvItem6"}) {
        EnMesh* engine = new EnMesh;
        engine->SetName(name);
        ZrRefPtr<ZrMesh> mesh(new ZrMesh(engine, false, false));
        model->AttachMesh(mesh.Get(), nullptr, true);
    }
    ZrRefPtr<ZrEnvObjectMeshCollection> collection(new ZrEnvObjectMeshCollection);
    ASSERT_TRUE(collection->StreamInit(descriptor.Get(), nullptr));
    ZrErrorContext context;
    EXPECT_TRUE(collection->LoadInto(model.Get(), &context)) << context.GetErrorText().CStr();
    ASSERT_EQ(model->GetMeshes().size(), 2u);
    EXPECT_NE(model->GetMeshByName(ZrString8("L0_EnvItem2")), nullptr);
    EXPECT_NE(model->GetMeshByName(ZrString8("L1_EnvItem2")), nullptr);
    EXPECT_EQ(collection->GetDescriptor(), nullptr);
    ZrScriptCacheManager::Instance()->FlushCache();
    ZrScriptCacheManager::SetFileReader(saved);
}
