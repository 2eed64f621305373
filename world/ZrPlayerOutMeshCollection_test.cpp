// ZrPlayerOutMeshCollection tests: the dressing word from its attributes, the code's layout and accessors (the
// location bit read as outdoor), an explicit code overriding the completed one, refusals, the save and the game's
// outfit model.
#include "world/ZrPlayerOutMeshCollection.h"

#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnImageConverter.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnSystem.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "io/ZrFileSystem.h"
#include "rtti/ZrScriptCacheManager.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrSceneGraph.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestDataWorld.h"
#include "tests/ZrTestDescriptorLoad.h"
#include "world/ZrEntityFactory.h"
#include "world/ZrFacesManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using OutDescriptor = ZrPlayerOutMeshCollection::Descriptor;

class PlayerOutMeshCollectionTest : public ZrTestDataWorld
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        ZrTestDataWorld::SetUp();
        const u32 record = AddPlayer(500);
        ZrPlayersDataTable::SetHeadData(record, 0xA1A2A3A4A5A6A7A8ull);
        m_uRow = u32(ZrDataTable::GetRecordIndex(record));
    }

    static ZrRefPtr<OutDescriptor> Load(ZrGameStream& stream, const std::string& attributes)
    {
        return ZrTestLoadDescriptor<OutDescriptor>(stream, attributes);
    }

    std::string Row() const { return "player_row_id=\"" + std::to_string(m_uRow) + "\" "; }

    u32 m_uRow = 0;
};
} // namespace

TEST_F(PlayerOutMeshCollectionTest, TheDressingWordComesFromItsAttributesWithTheHeadData)
{
    const struct
    {
        const char* m_szAttributes;
        u16 m_uWord;
    } cases[] = {
        {"dressingBlock=\"3\" dressingRow=\"17\"", 17},
        {"dressingBlock=\"0\" dressingRow=\"17\"", 0x0400 | 17},
        {"dressingRow=\"17\"", 0x0400 | 17},
        {"dressing_mode=\"0x1C05\"", 0x1C05},
        // The block clears the location bit the word set and replaces its variant.
        {"dressing_mode=\"0x1C05\" dressingBlock=\"1\" dressingRow=\"9\"", 0x1809},
        {"dressing_mode=\"0x31C05\"", 0x1C05},
        {"", 0},
    };
    for (const auto& c : cases) {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        ZrRefPtr<OutDescriptor> d = Load(stream, Row() + c.m_szAttributes);
        ASSERT_TRUE(d) << c.m_szAttributes << ": " << stream.GetLastErrorMessage().CStr();
        const ZrPlayerOutMeshCollection::GenerationCode& code = d->GetOutCode();
        EXPECT_EQ(code.GetDressingWord(), c.m_uWord) << c.m_szAttributes;
        EXPECT_EQ(code.GetHeadData(), 0xA1A2A3A4A5A6A7A8ull);
        EXPECT_EQ(code.m_auData[10], 0);
        EXPECT_NE(d->m_uGiven & ZrHumanMeshCollection::Descriptor::GIVEN_GENERATION_CODE, 0u);
    }
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<OutDescriptor> d = Load(stream, Row() + "dressing_mode=\"0x1C05\"");
    ASSERT_TRUE(d);
    const ZrPlayerOutMeshCollection::GenerationCode& code = d->GetOutCode();
    EXPECT_EQ(code.GetDressingIdx(), 5u);
    EXPECT_TRUE(code.isIndoor());
    EXPECT_TRUE(code.isOutdoor());
    EXPECT_TRUE(code.isWarm());
    EXPECT_EQ(code.GetDressingType(), 1u);
    EXPECT_EQ(d->GetPlayerOutGenerationCode(), &d->GetOutCode());
    EXPECT_TRUE(d->m_kScriptPath == ZrPath(ZrPlayerOutMeshCollection::DEFAULT_SCRIPT));
    EXPECT_STREQ(d->m_strFunction.CStr(), "GenerateModel");
}

TEST_F(PlayerOutMeshCollectionTest, AnExplicitCodeScriptOrFunctionOverridesTheCompletedOnes)
{
    u8 bytes[100];
    for (u32 i = 0; i < 100; ++i)
        bytes[i] = static_cast<u8>(i + 1);
    const ZrString8 text = ZrHumanMeshCollection::GenerationCodeToText(bytes, 100);
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<OutDescriptor> d = Load(stream, Row() + "dressingRow=\"3\" generation_code=\"" +
                                                 std::string(text.CStr()) +
                                                 "\" script=\"Scripts/Meshes/Other.lua\" function=\"Dress\"");
    ASSERT_TRUE(d) << stream.GetLastErrorMessage().CStr();
    EXPECT_EQ(d->GetOutCode().m_auData[0], 1);
    EXPECT_EQ(d->GetOutCode().m_auData[99], 100);
    EXPECT_STREQ(d->m_strFunction.CStr(), "Dress");
    EXPECT_TRUE(d->m_kScriptPath == ZrPath(u"Scripts/Meshes/Other.lua"));
}

TEST_F(PlayerOutMeshCollectionTest, BadWordsAndAMissingTableAreRefused)
{
    const struct
    {
        const char* m_szAttributes;
        const char* m_szMessage;
    } cases[] = {
        {"dressingRow=\"70000\"", "Cannot convert the attribute \"dressingRow\" into a ZrUint16: 70000"},
        {"dressingBlock=\"-1\"", "Cannot convert the attribute \"dressingBlock\" into a ZrUint16"},
        {"dressing_mode=\"warm\"", "Cannot convert the attribute \"dressing_mode\""},
        {"player_row_id=\"\"", "Cannot convert the attribute \"player_row_id\""},
    };
    for (const auto& c : cases) {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        EXPECT_FALSE(Load(stream, c.m_szAttributes)) << c.m_szAttributes;
        EXPECT_NE(std::strstr(stream.GetLastErrorMessage().CStr(), c.m_szMessage), nullptr)
            << c.m_szAttributes << ": " << stream.GetLastErrorMessage().CStr();
    }
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrDataDatabase::DestroyInstance();
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    EXPECT_FALSE(Load(stream, "dressingRow=\"2\""));
    EXPECT_NE(std::strstr(stream.GetLastErrorMessage().CStr(), "Missing mandatory ZrPlayerOutMeshCollection parameters"),
              nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Cannot find the player's table. Is the database loaded?"),
              1u);
    ZrDataDatabase::CreateInstance();
}

TEST_F(PlayerOutMeshCollectionTest, ASavedDescriptorReloadsEqual)
{
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<OutDescriptor> d = Load(stream, Row() + "dressing_mode=\"0x1C05\"");
    ASSERT_TRUE(d);
    const ZrPlayerOutMeshCollection::GenerationCode before = d->GetOutCode();
    ZrGameStream saving(nullptr, nullptr, ZrGameStream::MODE_SAVE);
    ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"meshes"));
    saving.PushSaveNode(out.Get());
    ASSERT_TRUE(d->StreamSaveAttributes(saving));
    saving.PopSaveNode();
    ZrString16 value;
    ASSERT_TRUE(out->GetAttribute(u"dressing_mode", value));
    // A plain text is written back as its value; the code is written while it is valid.
    EXPECT_EQ(std::string(ZrToUtf8(value).CStr()), "7173");
    EXPECT_TRUE(out->HasAttribute(ZrConstString16(u"generation_code")));
    for (const char16_t* absent : {u"script", u"function"})
        EXPECT_FALSE(out->HasAttribute(ZrConstString16(absent))) << ZrToUtf8(ZrString16(absent)).CStr();
    ZrGameStream again(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    again.PushLoadNode(out.Get());
    ZrRefPtr<OutDescriptor> reloaded(new OutDescriptor);
    ASSERT_TRUE(reloaded->StreamLoadAttributes(again)) << again.GetLastErrorMessage().CStr();
    again.PopLoadNode();
    EXPECT_TRUE(reloaded->GetOutCode() == before);
    EXPECT_EQ(reloaded->m_uParams, d->m_uParams);
}

// The game's outfit model, read from the game's data folder as the player factory reads it with the word it makes:
// the footballer keeps his kit and wears the one set his word names, near and far, with the rain jacket only
// outdoors in the cold; each outfit part follows the model's own bones.
TEST_F(PlayerOutMeshCollectionTest, TheGamesOutfitModelWearsTheSetItsWordNamesOnHisOwnBones)
{
    // Models are engine objects.
    if (!EnIsEngineStarted())
        EnEngineStartup();
    ZrPath folder;
    ASSERT_TRUE(ZrFileSystem::GetCurrentDir(folder));
    ASSERT_TRUE(ZrFileSystem::InitDrives());
    ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true));
    ZrScriptCacheManager::Instance()->FlushCache();
    const struct
    {
        ZrEntityFactory::WeatherType m_eWeather;
        ZrEntityFactory::LocationType m_eLocation;
        ZrEntityFactory::DressingType m_eDressing;
        const char* m_szSet;
        bool m_bJacket;
    } cases[] = {
        {ZrEntityFactory::COLD_WEATHER, ZrEntityFactory::LOCATION_OUTDOOR, ZrEntityFactory::DRESSING_SHARP,
         "Outfit0_", true},
        {ZrEntityFactory::WARM_WEATHER, ZrEntityFactory::LOCATION_OUTDOOR, ZrEntityFactory::DRESSING_FASHIONABLE,
         "Outfit1_", false},
        {ZrEntityFactory::COLD_WEATHER, ZrEntityFactory::LOCATION_INDOOR, ZrEntityFactory::DRESSING_FASHIONABLE,
         "Outfit1_", false},
    };
    const u32 record = m_pData->GetPlayersTable()->GetRowAt(m_uRow).m_uRecord;
    for (const auto& c : cases) {
        ZrRefPtr<ZrParameterTable> table(new ZrParameterTable());
        ZrEntityFactory::FillPlayerNormalDressParamTable(table.Get(), ZrPlayerData(record), 4, c.m_eWeather,
                                                         c.m_eLocation, c.m_eDressing);
        ZrString16 word;
        ASSERT_TRUE(table->GetParam(ZrString8("dressingMode"), &word, nullptr));
        const u32 variant = u32(std::stoul(ZrToUtf8(word).CStr(), nullptr, 16)) & 0x3FFu;
        const std::string set = c.m_szSet + std::to_string(variant % 4);
        ZrRefPtr<ZrObject> object = ZrEntityFactory::CreateAndInitialize(
            ZrPath(u"Character\\Player\\Common\\XML\\PlayerOutfitModel.xml"), table.Get(),
            ZrSkinnedModel::GetStaticRtti(), nullptr);
        auto* model = dynamic_cast<ZrSkinnedModel*>(object.Get());
        ASSERT_NE(model, nullptr) << ZrToUtf8(word).CStr();
        std::vector<std::string> outfits;
        bool kit = false;
        for (ZrMesh* mesh : model->GetMeshes()) {
            const std::string name = mesh->GetName().CStr();
            kit = kit || name == "L0_PlayerShortTShirt";
            if (name.find("Outfit") == std::string::npos && name.find("RainJacket") == std::string::npos)
                continue;
            outfits.push_back(name);
            // Near parts on LOD 0, far ones on LOD 1.
            EXPECT_EQ(mesh->GetCameraLodMask(), name[1] == '0' ? 1u : 2u) << name;
            auto* engine = EnDynamicCast<EnMesh>(mesh->GetEngineObject());
            auto* skin = engine ? static_cast<EnSkinningMeshModifier*>(
                                      engine->GetModifierByType(&EnSkinningMeshModifier::ms_RTTI))
                                : nullptr;
            ASSERT_NE(skin, nullptr) << name;
            ASSERT_GT(skin->GetBoneCount(), 0u) << name;
            for (u32 bone = 0; bone < skin->GetBoneCount(); ++bone) {
                const char* boneName = skin->GetBone(bone)->GetName().GetString();
                ZrSceneGraphNode* own = model->GetSceneGraph()->GetNode(ZrString8(boneName));
                ASSERT_NE(own, nullptr) << boneName;
                EXPECT_EQ(skin->GetBone(bone), own->GetEngineObject()) << name << " " << boneName;
            }
        }
        std::sort(outfits.begin(), outfits.end());
        std::vector<std::string> expected = {"L0_" + set, "L1_" + set};
        if (c.m_bJacket)
            expected.insert(expected.end(), {"L0_RainJacket", "L1_RainJacket"});
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(outfits, expected) << ZrToUtf8(word).CStr();
        EXPECT_TRUE(kit) << "his kit under the outfit";
    }
    ZrScriptCacheManager::Instance()->FlushCache();
    ZrFileSystem::SetCurrentDir(folder, true);
}

// The squad's training dresses (PlayerTrainingDressesModel.xml) wear the collections the presented player wears:
// his own face at the near level (one near head, the face loader's, with its synthesised texture) over the kit's far
// head, one pair of boots near and far, no gloves for an outfield player, and every part shown at its own level
// only.
TEST_F(PlayerOutMeshCollectionTest, TheTrainingDressesWearTheCollectionsAndTheirOwnFace)
{
    if (!EnIsEngineStarted())
        EnEngineStartup();
    ZrPath folder;
    ASSERT_TRUE(ZrFileSystem::GetCurrentDir(folder));
    ASSERT_TRUE(ZrFileSystem::InitDrives());
    ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true));
    ZrScriptCacheManager::Instance()->FlushCache();
    // The game's faces manager, without an output folder: faces are made, nothing is written.
    const bool ownFaces = !ZrFacesManager::Get();
    ASSERT_TRUE(ZrFacesManager::Create());
    // As the game's engine start-up: every image family reads (the face's mean texture is a TGA).
    EnPointer<EnImageConverter> converter = EnImageConverter::GetImageConverter();
    EnImageConverter::SetImageConverter(new EnDevImageConverter);
    const ZrPlayerData player(m_pData->GetPlayersTable()->GetRowAt(m_uRow).m_uRecord);
    ZrRefPtr<ZrModel> training = ZrEntityFactory::LoadTrainingDressesModel(player, 0, false, 0, 0, true, false, false);
    ASSERT_NE(training.Get(), nullptr) << ZrTestLogTextAfter(ZrLogger::ERROR, m_uSequence);

    {
        ZrModel* model = training.Get();
        std::vector<std::string> names;
        for (ZrMesh* mesh : model->GetMeshes())
            names.push_back(mesh->GetName().CStr());
        const auto count = [&](const char* name) { return std::count(names.begin(), names.end(), name); };
        EXPECT_EQ(count("L0_PlayerHead"), 1);
        EXPECT_EQ(count("L1_PlayerHead"), 1) << "the far level keeps the kit's head";
        ZrMesh* face = model->GetMeshByName(ZrString8("L0_PlayerHead"));
        ASSERT_TRUE(face && face->GetMaterial());
        EXPECT_TRUE(face->GetMaterial()->GetTexture(ZrMaterial::BASE_MAP)) << "his synthesised face";
        u32 boots = 0, gloves = 0;
        for (const std::string& name : names) {
            boots += name.find("_Boots") != std::string::npos ? 1u : 0u;
            gloves += name.find("_Gloves") != std::string::npos ? 1u : 0u;
        }
        EXPECT_EQ(boots, 2u) << "one pair, near and far";
        EXPECT_EQ(gloves, 0u);
        EXPECT_EQ(count("L0_PlayerShortTShirt"), 1);
        EXPECT_EQ(model->GetLodCount(), 2u);
        for (ZrMesh* mesh : model->GetMeshes()) {
            const std::string name = mesh->GetName().CStr();
            EXPECT_EQ(mesh->GetCameraLodMask(), name[1] == '1' ? 2u : 1u) << name;
        }
    }
    training = nullptr;
    if (ownFaces)
        ZrFacesManager::Destroy();
    EnImageConverter::SetImageConverter(converter);
    ZrScriptCacheManager::Instance()->FlushCache();
    ZrFileSystem::SetCurrentDir(folder, true);
}

// What the training dresses' variables ask for, the game's character description holds and the collections keep: the
// scrimmage vest over the shirt and the covering sleeves at both levels, each bandage his bandage bits name at the
// near level (the left knee's and the torso's here), and nothing of them when not asked; his glasses are his head
// data's (none when its glasses nibble names none), near only; no hat, as his head data gives none.
TEST_F(PlayerOutMeshCollectionTest, TheTrainingDressesWearTheVestSleevesBandagesAndGlassesTheyAskFor)
{
    if (!EnIsEngineStarted())
        EnEngineStartup();
    ZrPath folder;
    ASSERT_TRUE(ZrFileSystem::GetCurrentDir(folder));
    ASSERT_TRUE(ZrFileSystem::InitDrives());
    ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true));
    ZrScriptCacheManager::Instance()->FlushCache();
    const bool ownFaces = !ZrFacesManager::Get();
    ASSERT_TRUE(ZrFacesManager::Create());
    EnPointer<EnImageConverter> converter = EnImageConverter::GetImageConverter();
    EnImageConverter::SetImageConverter(new EnDevImageConverter);
    const ZrPlayerData player(m_pData->GetPlayersTable()->GetRowAt(m_uRow).m_uRecord);
    const u32 glasses = u32(ZrPlayersDataTable::GetHeadData(player.GetRecord()) >> 40) & 15u;
    const struct
    {
        bool m_bVest;
        bool m_bSleeves;
        u32 m_uBandages;
        std::vector<std::string> m_aWorn;
    } cases[] = {
        {true, true, 4u | 256u,
         {"L0_BandageKneeL", "L0_BandageTorso", "L0_LongSleeves", "L0_VestTop", "L1_LongSleeves", "L1_VestTop"}},
        {false, false, 0u, {}},
    };
    const char* const items[] = {"VestTop", "LongSleeves", "Bandage", "ArmBand", "Hat", "Glasses"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_bVest);
        ZrRefPtr<ZrModel> training = ZrEntityFactory::LoadTrainingDressesModel(player, 0, false, 0, c.m_uBandages,
                                                                                false, c.m_bVest, c.m_bSleeves);
        ASSERT_NE(training.Get(), nullptr) << ZrTestLogTextAfter(ZrLogger::ERROR, m_uSequence);
        std::vector<std::string> worn, glassesWorn;
        for (ZrMesh* mesh : training->GetMeshes()) {
            const std::string name = mesh->GetName().CStr();
            for (const char* item : items)
                if (name.find(item) != std::string::npos)
                    (std::string(item) == "Glasses" ? glassesWorn : worn).push_back(name);
        }
        std::sort(worn.begin(), worn.end());
        EXPECT_EQ(worn, c.m_aWorn);
        const std::vector<std::string> ownGlasses =
            glasses >= 1 && glasses <= 4 ? std::vector<std::string>{"L0_Glasses" + std::to_string(glasses)}
                                         : std::vector<std::string>{};
        EXPECT_EQ(glassesWorn, ownGlasses) << "glasses nibble " << glasses;
    }
    if (ownFaces)
        ZrFacesManager::Destroy();
    EnImageConverter::SetImageConverter(converter);
    ZrScriptCacheManager::Instance()->FlushCache();
    ZrFileSystem::SetCurrentDir(folder, true);
}
