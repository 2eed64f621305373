// ZrObjectMeshCollection tests: the plain object's three required attributes and its 50-byte code, a save that
// reloads equal; the club-ground item's code from its squad's second kit, its defaults, the game's item script
// keeping the code's item, and the game's club item in the squad's colour.
#include "world/ZrObjectMeshCollection.h"

#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "core/ZrAllocator.h"
#include "core/ZrColor.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnSystem.h"
#include "engine/mesh/EnMesh.h"
#include "io/ZrFileSystem.h"
#include "rtti/ZrScriptCacheManager.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrSceneGraph.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestDescriptorLoad.h"
#include "tests/ZrTestDataWorld.h"
#include "world/ZrEntityFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

// The game's club item, read from the game's data folder as the game reads it: each of the six items the code names
// kept near and far on its own level of detail, every other item's meshes gone, and its part in the club's colour
// (the shirts of the clothing rack, the flag, the seat...) in the first colour of the squad's second kit, as the
// squad's data reads it; the frame keeps its steel.
TEST_F(ObjectMeshCollectionTest, TheGamesClubItemKeepsItsItemInTheSquadsSecondKitColour)
{
    ZrPath folder;
    ASSERT_TRUE(ZrFileSystem::GetCurrentDir(folder));
    ASSERT_TRUE(ZrFileSystem::InitDrives());
    ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true));
    ZrScriptCacheManager::Instance()->FlushCache();
    const ZrDataBlock kit = ZrSquadsDataTable::GetKit2(m_pData->GetSquadsTable()->GetRowAt(m_uSquadRow).m_uRecord);
    ASSERT_TRUE(kit.m_pBytes && kit.m_uLength >= 10);
    const ZrColor shirts = ZrSquadData::DecodeKitColour(kit.m_pBytes + 8);
    const struct
    {
        const char* m_szItem;
        std::vector<std::pair<std::string, u32>> m_kKept;
    } cases[] = {
        {"0", {{"L0_ClothingRack", 1}, {"L0_ClothingRackKit", 1}, {"L1_ClothingRack", 2}, {"L1_ClothingRackKit", 2}}},
        // The other five items likewise: the rack goes.
        {"1", {{"L0_EnvItem2", 1}, {"L0_EnvItem2Kit", 1}, {"L1_EnvItem2", 2}, {"L1_EnvItem2Kit", 2}}},
        {"2", {{"L0_EnvItem3", 1}, {"L0_EnvItem3Kit", 1}, {"L1_EnvItem3", 2}, {"L1_EnvItem3Kit", 2}}},
        {"3", {{"L0_EnvItem4", 1}, {"L0_EnvItem4Kit", 1}, {"L1_EnvItem4", 2}, {"L1_EnvItem4Kit", 2}}},
        {"4", {{"L0_EnvItem5", 1}, {"L0_EnvItem5Kit", 1}, {"L1_EnvItem5", 2}, {"L1_EnvItem5Kit", 2}}},
        {"5", {{"L0_EnvItem6", 1}, {"L0_EnvItem6Kit", 1}, {"L1_EnvItem6", 2}, {"L1_EnvItem6Kit", 2}}},
    };
    for (const auto& c : cases) {
        ZrRefPtr<ZrParameterTable> table(new ZrParameterTable());
        table->SetParam(ZrString8("squadRowId"), ZrString16().FromUtf8(ZrString8(std::to_string(m_uSquadRow).c_str())));
        table->SetParam(ZrString8("itemType"), ZrString16().FromUtf8(ZrString8(c.m_szItem)));
        ZrRefPtr<ZrObject> object = ZrEntityFactory::CreateAndInitialize(
            ZrPath(u"Object\\Common\\ClubItems\\XML\\ClubItem.xml"), table.Get(), ZrModel::GetStaticRtti(), nullptr);
        ZrModel* model = dynamic_cast<ZrModel*>(object.Get());
        ASSERT_NE(model, nullptr) << c.m_szItem;
        EXPECT_EQ(std::string(model->GetName().CStr()), std::string("ClubItem") + c.m_szItem);
        std::vector<std::pair<std::string, u32>> kept;
        for (ZrMesh* mesh : model->GetMeshes())
            kept.emplace_back(mesh->GetName().CStr(), mesh->GetCameraLodMask());
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, c.m_kKept) << c.m_szItem;
        for (const auto& [name, mask] : kept) {
            ZrMesh* mesh = model->GetMeshByName(ZrString8(name.c_str()));
            ASSERT_TRUE(mesh && mesh->GetMaterial()) << name;
            const ZrColor colour = mesh->GetMaterial()->GetDiffuseColor();
            const bool kitPart = name.size() > 3 && name.compare(name.size() - 3, 3, "Kit") == 0;
            const ZrColor expected = kitPart ? shirts : ZrColor(0.55f, 0.56f, 0.58f);
            EXPECT_NEAR(colour.m_fR, expected.m_fR, 1e-5f) << name;
            EXPECT_NEAR(colour.m_fG, expected.m_fG, 1e-5f) << name;
            EXPECT_NEAR(colour.m_fB, expected.m_fB, 1e-5f) << name;
            if (kitPart) {
                const ZrColor ambient = mesh->GetMaterial()->GetAmbientColor();
                EXPECT_NEAR(ambient.m_fR, expected.m_fR, 1e-5f) << name;
                EXPECT_NEAR(ambient.m_fB, expected.m_fB, 1e-5f) << name;
            }
        }
    }
    // Two squads' racks side by side: each shirt mesh draws its own squad's colour (the loads share one scene file).
    const ZrDbRowRef other = m_pData->GetSquadsTable()->CreateRow();
    u8 otherKit[64];
    for (u32 i = 0; i < 64; ++i)
        otherKit[i] = static_cast<u8>(0x13 * i + 7);
    ZrSquadsDataTable::SetKit2(other.m_uRecord, otherKit, 64);
    const u32 rows[2] = {m_uSquadRow, u32(ZrDataTable::GetRecordIndex(other.m_uRecord))};
    const ZrColor colours[2] = {shirts, ZrSquadData::DecodeKitColour(otherKit + 8)};
    ASSERT_GT(std::fabs(colours[0].m_fR - colours[1].m_fR) + std::fabs(colours[0].m_fB - colours[1].m_fB), 0.1f);
    ZrRefPtr<ZrObject> racks[2];
    for (u32 i = 0; i < 2; ++i) {
        ZrRefPtr<ZrParameterTable> table(new ZrParameterTable());
        table->SetParam(ZrString8("squadRowId"), ZrString16().FromUtf8(ZrString8(std::to_string(rows[i]).c_str())));
        racks[i] = ZrEntityFactory::CreateAndInitialize(ZrPath(u"Object\\Common\\ClubItems\\XML\\ClubItem.xml"),
                                                        table.Get(), ZrModel::GetStaticRtti(), nullptr);
        ASSERT_NE(dynamic_cast<ZrModel*>(racks[i].Get()), nullptr) << i;
    }
    for (u32 i = 0; i < 2; ++i) {
        ZrMesh* mesh = static_cast<ZrModel*>(racks[i].Get())->GetMeshByName(ZrString8("L0_ClothingRackKit"));
        ASSERT_NE(mesh, nullptr) << i;
        const auto* material =
            static_cast<const EnMaterialProperty*>(mesh->GetEngineObject()->GetProperty(EnProperty::MATERIAL));
        ASSERT_NE(material, nullptr) << i;
        EXPECT_NEAR(material->GetDiffuseColor().m_fR, colours[i].m_fR, 1e-5f) << i;
        EXPECT_NEAR(material->GetDiffuseColor().m_fG, colours[i].m_fG, 1e-5f) << i;
        EXPECT_NEAR(material->GetDiffuseColor().m_fB, colours[i].m_fB, 1e-5f) << i;
    }
    ZrScriptCacheManager::Instance()->FlushCache();
    ZrFileSystem::SetCurrentDir(folder, true);
}
