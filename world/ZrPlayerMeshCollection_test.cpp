// ZrPlayerMeshCollection tests: the descriptor's load completing the player code from his parameters and the game
// database (kit column, gloves, shoes, sponsor, head data, shirt number and name), its refusals, its save, the code's
// accessors and the scripts' view of both, and the face script's hat and glasses.
#include "world/ZrPlayerMeshCollection.h"
#include "world/ZrFaceMeshCollection.h"
#include "world/ZrPlayerOutMeshCollection.h"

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
#include "tests/ZrTestDescriptorLoad.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestDataWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using PlayerDescriptor = ZrPlayerMeshCollection::Descriptor;
using PlayerCode = ZrPlayerMeshCollection::GenerationCode;

std::string Text(const ZrStringBase8& s)
{
    return std::string(s.CStr(), s.Length());
}

// One squad whose four kit columns start with their own marks, and players up to slot 23.
class PlayerMeshCollectionTest : public ZrTestDataWorld
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        // Models and meshes live in the engine.
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ZrTestDataWorld::SetUp();
        ZrDbRowRef squad = m_pData->GetSquadsTable()->CreateRow();
        m_uSquad = squad.m_uRecord;
        u8 kit[64];
        for (u32 column = 0; column < 4; ++column) {
            for (u32 i = 0; i < 64; ++i)
                kit[i] = static_cast<u8>(0x10 * (column + 1) + (i & 15));
            if (column == 0)
                ZrSquadsDataTable::SetKit1(m_uSquad, kit, 64);
            else if (column == 1)
                ZrSquadsDataTable::SetKit1G(m_uSquad, kit, 64);
            else if (column == 2)
                ZrSquadsDataTable::SetKit2(m_uSquad, kit, 64);
            else
                ZrSquadsDataTable::SetKit2G(m_uSquad, kit, 64);
        }
        u8 logo[48];
        for (u32 i = 0; i < 48; ++i)
            logo[i] = static_cast<u8>(i);
        ZrSquadsDataTable::SetLogo(m_uSquad, logo, 48);
        ZrSquadsDataTable::SetSponsor(m_uSquad, 0x0102);
        for (u32 i = 0; m_uPlayerSlot != 23 && i < 40; ++i) {
            const u32 record = AddPlayer(100 + i);
            m_uPlayer = record;
            m_uPlayerSlot = u32(ZrDataTable::GetRecordIndex(record));
        }
        ASSERT_EQ(m_uPlayerSlot, 23u);
        ZrPlayersDataTable::SetSquad(m_uPlayer, squad);
        ZrPlayersDataTable::SetFirstRole(m_uPlayer, 64);
        ZrPlayersDataTable::SetHeadData(m_uPlayer, 0x0102030405060708ull);
        ZrPlayersDataTable::SetShirtNumber(m_uPlayer, 7);
        ZrPlayersDataTable::SetSurname(m_uPlayer, ZrString16(u"Van Brakel"));
    }

    // Null when the load fails; the stream keeps its message.
    static ZrRefPtr<PlayerDescriptor> Load(ZrGameStream& stream, const std::string& attributes)
    {
        return ZrTestLoadDescriptor<PlayerDescriptor>(stream, attributes);
    }

    ZrRefPtr<PlayerDescriptor> LoadPlayer(const std::string& more)
    {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        ZrRefPtr<PlayerDescriptor> descriptor =
            Load(stream, "player_row_id=\"23\" team_kit=\"0\" dressing_mode=\"2\" " + more);
        EXPECT_TRUE(descriptor) << more << ": " << stream.GetLastErrorMessage().CStr();
        return descriptor;
    }

    u32 m_uSquad = 0;
    u32 m_uPlayer = 0;
    u32 m_uPlayerSlot = 0;
};
} // namespace

TEST_F(PlayerMeshCollectionTest, TheLoadCompletesTheCodeFromTheGoalkeepersRowAndSquad)
{
    ZrRefPtr<PlayerDescriptor> keeper = LoadPlayer("");
    ASSERT_TRUE(keeper);
    const PlayerCode& code = keeper->GetPlayerCode();
    EXPECT_TRUE(keeper->HasGenerationCode());
    // First role 64, kit 0: the first goalkeeper column, gloves (23 and 3) + 1, shoes 23 mod 10.
    EXPECT_EQ(code.m_auData[0], 0x20);
    EXPECT_EQ(code.m_auData[63], 0x2F);
    EXPECT_TRUE(code.HasGoalKeeperDress());
    EXPECT_EQ(code.GetGloves(), 4u);
    EXPECT_EQ(code.GetShoes(), 3u);
    EXPECT_EQ(code.m_auData[76], 0x01);
    EXPECT_EQ(code.m_auData[77], 0x02);
    EXPECT_EQ(code.GetSponsorFile(), 0x0201u);
    EXPECT_EQ(code.GetHeadData(), 0x0102030405060708ull);
    EXPECT_EQ(code.GetDressingMode(), ZrPlayerMeshCollection::SHORT_THROUSERS_SHORT_SHIRT_LONG_SOCKS);
    EXPECT_FALSE(code.HasScrimmageVest());
    EXPECT_TRUE(code.HasTextsLogos());
    EXPECT_EQ(keeper->GetShirtNumber(), 7u);
    EXPECT_EQ(ZrToUtf8(keeper->GetPlayerName()), ZrString8("Brakel"));
    EXPECT_EQ(keeper->GetLogoCode().Length(), 98u);
    EXPECT_EQ(Text(keeper->GetLogoCode()).substr(0, 8), "0x000102");
    EXPECT_TRUE(keeper->m_kScriptPath == ZrPath(ZrPlayerMeshCollection::DEFAULT_SCRIPT));
    EXPECT_STREQ(keeper->m_strFunction.CStr(), "GenerateModel");

    const struct
    {
        const char* m_szAttributes;
        u8 m_uFirstByte;
        u32 m_uGloves;
        bool m_bKeeperDress;
    } kits[] = {
        {"force_goalkeeper=\"0\"", 0x10, 0, false},
        {"force_goalkeeper=\"5\"", 0x20, 4, true},
        {"force_goalkeeper=\"-1\"", 0x20, 4, true},
        {"force_goalkeeper=\"0\" team_kit=\"2\"", 0x30, 0, false},
        {"team_kit=\"1\"", 0x40, 4, true},
    };
    for (const auto& k : kits) {
        // team_kit given twice is no XML: the kit case replaces it.
        std::string more = k.m_szAttributes;
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        const bool kit = more.find("team_kit") != std::string::npos;
        ZrRefPtr<PlayerDescriptor> d = Load(stream, std::string("player_row_id=\"23\" dressing_mode=\"2\" ") +
                                                        (kit ? "" : "team_kit=\"0\" ") + more);
        ASSERT_TRUE(d) << more << ": " << stream.GetLastErrorMessage().CStr();
        EXPECT_EQ(d->GetPlayerCode().m_auData[0], k.m_uFirstByte) << more;
        EXPECT_EQ(d->GetPlayerCode().GetGloves(), k.m_uGloves) << more;
        EXPECT_EQ(d->GetPlayerCode().HasGoalKeeperDress(), k.m_bKeeperDress) << more;
    }
}

TEST_F(PlayerMeshCollectionTest, TheParametersFillTheirFieldsOfTheCode)
{
    ZrRefPtr<PlayerDescriptor> gladiator = LoadPlayer("hat=\"5\" glasses=\"3\" shirt_number=\"10\" "
                                                      "player_name=\"Kees\" scrimmage_vest=\"1\" arm_band=\"7\" "
                                                      "arms_covered=\"1\" bandage=\"0x0201\" kit_editor=\"1\"");
    ASSERT_TRUE(gladiator);
    // Dressing mode 2 keeps the hat; 9 and 10 wear the gladiator's.
    EXPECT_EQ(gladiator->GetPlayerCode().GetHat(), 5u);
    EXPECT_EQ(gladiator->GetPlayerCode().GetGlasses(), 3u);
    for (const char* mode : {"9", "10"}) {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        ZrRefPtr<PlayerDescriptor> d =
            Load(stream, std::string("player_row_id=\"23\" team_kit=\"0\" hat=\"5\" dressing_mode=\"") + mode + "\"");
        ASSERT_TRUE(d) << stream.GetLastErrorMessage().CStr();
        EXPECT_EQ(d->GetPlayerCode().m_auData[92] >> 4, 2) << mode;
    }
    const PlayerCode& code = gladiator->GetPlayerCode();
    // The shirt's number and name given in the description stay, not the row's 7.
    EXPECT_EQ(gladiator->GetShirtNumber(), 10u);
    EXPECT_EQ(ZrToUtf8(gladiator->GetPlayerName()), ZrString8("Kees"));
    EXPECT_TRUE(code.HasScrimmageVest());
    EXPECT_FALSE(code.HasTextsLogos());
    EXPECT_TRUE(code.HasArmBand());
    EXPECT_EQ(gladiator->m_iArmBand, 1);
    EXPECT_TRUE(code.HasArmsCovered());
    EXPECT_TRUE(code.HasKitEditor());
    EXPECT_EQ(code.GetBandage(), 0x0201u);
    EXPECT_EQ(code.m_auData[90], 0x02);
    EXPECT_EQ(code.m_auData[91], 0x01);
    // Everything but force_goalkeeper.
    EXPECT_EQ(gladiator->m_uParams, 0x1FF7u);
}

TEST_F(PlayerMeshCollectionTest, AnIncompleteOrUnservedDescriptionIsRefused)
{
    const struct
    {
        const char* m_szAttributes;
        const char* m_szMessage;
    } cases[] = {
        {"team_kit=\"0\" dressing_mode=\"2\"", "Missing mandatory ZrPlayerMeshCollection parameters"},
        {"shirt_number=\"4\"", "Missing mandatory ZrPlayerMeshCollection parameters"},
        {"player_row_id=\"39\" team_kit=\"0\" dressing_mode=\"2\"", "Missing mandatory ZrPlayerMeshCollection"},
        {"player_row_id=\"x\" team_kit=\"0\" dressing_mode=\"2\"", "Cannot convert the attribute \"player_row_id\""},
        {"player_row_id=\"-1\"", "Cannot convert the attribute \"player_row_id\""},
        {"arm_band=\"yes\"", "Cannot convert the attribute \"arm_band\" into a ZrInt32"},
    };
    for (const auto& c : cases) {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        EXPECT_FALSE(Load(stream, c.m_szAttributes)) << c.m_szAttributes;
        EXPECT_NE(std::strstr(stream.GetLastErrorMessage().CStr(), c.m_szMessage), nullptr)
            << c.m_szAttributes << ": " << stream.GetLastErrorMessage().CStr();
    }
    // A shirt's number and name are enough without a player.
    ZrGameStream named(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<PlayerDescriptor> shirt = Load(named, "shirt_number=\"4\" player_name=\"Pim\"");
    ASSERT_TRUE(shirt) << named.GetLastErrorMessage().CStr();
    EXPECT_TRUE(shirt->GetPlayerCode().HasTextsLogos());

    // No database: one line, and the load fails.
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrDataDatabase::DestroyInstance();
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    EXPECT_FALSE(Load(stream, "player_row_id=\"23\" team_kit=\"0\" dressing_mode=\"2\""));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Cannot find the player's table. Is the database loaded?"),
              1u);
    ZrDataDatabase::CreateInstance();
}

TEST_F(PlayerMeshCollectionTest, ASaveWritesBackWhatWasReadAndNoDefaults)
{
    ZrRefPtr<PlayerDescriptor> descriptor =
        LoadPlayer("hat=\"0x5\" force_goalkeeper=\"0\" bandage=\"0x0201\" shirt_number=\"012\"");
    ASSERT_TRUE(descriptor);
    descriptor->m_uGlasses = 4;
    descriptor->m_uParams |= PlayerDescriptor::PARAM_GLASSES;
    ZrGameStream saving(nullptr, nullptr, ZrGameStream::MODE_SAVE);
    ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"meshes"));
    saving.PushSaveNode(out.Get());
    ASSERT_TRUE(descriptor->StreamSaveAttributes(saving)) << saving.GetLastErrorMessage().CStr();
    saving.PopSaveNode();
    const struct
    {
        const char16_t* m_szName;
        const char16_t* m_szValue;
    } written[] = {
        // A plain text is written back as its value (only a text with variables is kept as read); octal 012 is 10.
        {u"player_row_id", u"23"}, {u"team_kit", u"0"},     {u"dressing_mode", u"2"}, {u"force_goalkeeper", u"0"},
        {u"bandage", u"513"},      {u"shirt_number", u"10"}, {u"hat", u"5"},         {u"glasses", u"4"},
        // The default script and function are not written; neither is a vest never given.
        {u"script", nullptr}, {u"function", nullptr}, {u"scrimmage_vest", nullptr},
    };
    for (const auto& w : written) {
        ZrString16 value;
        const bool found = out->GetAttribute(w.m_szName, value);
        EXPECT_EQ(found, w.m_szValue != nullptr) << ZrToUtf8(ZrString16(w.m_szName)).CStr();
        if (found && w.m_szValue) {
            EXPECT_EQ(Text(ZrToUtf8(value)), Text(ZrToUtf8(ZrString16(w.m_szValue))))
                << ZrToUtf8(ZrString16(w.m_szName)).CStr();
        }
    }
    // The code is written while valid, then marked stale: the next load makes it again from the parameters.
    EXPECT_TRUE(out->HasAttribute(ZrConstString16(u"generation_code")));
    EXPECT_FALSE(descriptor->HasGenerationCode());
    ZrGameStream again(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    again.PushLoadNode(out.Get());
    ZrRefPtr<PlayerDescriptor> reloaded(new PlayerDescriptor);
    ASSERT_TRUE(reloaded->StreamLoadAttributes(again)) << again.GetLastErrorMessage().CStr();
    again.PopLoadNode();
    EXPECT_EQ(reloaded->GetShirtNumber(), 10u);
    EXPECT_EQ(reloaded->GetPlayerCode().GetGlasses(), 4u);
    EXPECT_FALSE(reloaded->GetPlayerCode().HasGoalKeeperDress());
}

TEST_F(PlayerMeshCollectionTest, TheCodesAccessorsReadTheirBytes)
{
    PlayerCode code;
    code.m_auData[0] = 0x00;
    code.m_auData[1] = 0xAB;
    EXPECT_EQ(Text(code.GetStrKitData()).substr(0, 4), "00AB");
    EXPECT_EQ(code.GetStrKitData().Length(), 48u);
    code.m_auData[74] = 0x34;
    code.m_auData[75] = 0x12;
    EXPECT_EQ(code.GetLogoFile(), 0x1234u);
    // 0xF81F: red 31, green 0, blue 31.
    code.m_auData[2] = 0xF8;
    code.m_auData[3] = 0x1F;
    ZrColorAlpha colour(0, 0, 0, 0);
    code.GetColor565FromKitData(16, colour);
    EXPECT_FLOAT_EQ(colour.GetR(), 1.0f);
    EXPECT_FLOAT_EQ(colour.GetG(), 0.0f);
    EXPECT_FLOAT_EQ(colour.GetB(), 1.0f);
    EXPECT_FLOAT_EQ(colour.GetA(), 1.0f);
    code.m_auData[2] = 0x07;
    code.m_auData[3] = 0xE0;
    code.GetColor565FromKitData(16, colour);
    EXPECT_FLOAT_EQ(colour.GetG(), 1.0f);
    EXPECT_FLOAT_EQ(colour.GetR(), 0.0f);
    EXPECT_EQ(code.GetValueFromKitData(16, 16), 0x07E0u);

    PlayerCode copy;
    EXPECT_EQ(ZrPlayerMeshCollection::CopyKitGenerationCode(&code, &copy), &copy);
    EXPECT_TRUE(copy == code);
}

namespace
{
std::string& PlayerScript()
{
    static std::string s_strText;
    return s_strText;
}

ZrScriptCacheManager::EReadResult ReadPlayerScript(const ZrPath& path, u8** bytes, u32* count)
{
    if (!(path.GetFileName() == ZrPath(u"PlayerMeshCollection.lua")))
        return ZrScriptCacheManager::READ_NOT_OPENED;
    *count = static_cast<u32>(PlayerScript().size());
    *bytes = static_cast<u8*>(ZrAllocator::Alloc(*count + 1, 4));
    std::memcpy(*bytes, PlayerScript().data(), *count);
    return ZrScriptCacheManager::READ_OK;
}
} // namespace

TEST_F(PlayerMeshCollectionTest, TheDefaultScriptReadsThePlayersCodeThroughItsAccessors)
{
    // The script writes what it read into bytes 93 to 96: gloves, shoes, the keeper's dress, the shirt number.
    PlayerScript() = R"(
function GenerateModel(model, descriptor, context)
    local code = descriptor:GetPlayerGenerationCode()
    local colour = ZrColorAlpha(0, 0, 0, 0)
    code:GetColor565FromKitData(0, colour)
    code:SetValueToBuffer(744, 8, code:GetGloves())
    code:SetValueToBuffer(752, 8, code:GetShoes())
    code:SetValueToBuffer(760, 8, code:HasGoalKeeperDress() and 1 or 0)
    code:SetValueToBuffer(768, 8, descriptor:GetShirtNumber())
    return code:GetStrKitData() ~= nil
end
)";
    ZrScriptCacheManager::FileReader saved = ZrScriptCacheManager::GetFileReader();
    ZrScriptCacheManager::SetFileReader(ReadPlayerScript);
    ZrScriptCacheManager::Instance()->FlushCache();
    ZrRefPtr<PlayerDescriptor> descriptor = LoadPlayer("");
    ASSERT_TRUE(descriptor);
    ZrRefPtr<ZrPlayerMeshCollection> collection(new ZrPlayerMeshCollection);
    ZrRefPtr<ZrDescriptor> made;
    collection->CreateDescriptor(made);
    EXPECT_NE(dynamic_cast<PlayerDescriptor*>(made.Get()), nullptr);
    ASSERT_TRUE(collection->StreamInit(descriptor.Get(), nullptr));
    ZrRefPtr<ZrModel> model(new ZrModel);
    ZrErrorContext context;
    EXPECT_TRUE(collection->LoadInto(model.Get(), &context)) << context.GetErrorText().CStr();
    const PlayerCode& code = descriptor->GetPlayerCode();
    EXPECT_EQ(code.m_auData[93], 4);
    EXPECT_EQ(code.m_auData[94], 3);
    EXPECT_EQ(code.m_auData[95], 1);
    EXPECT_EQ(code.m_auData[96], 7);
    ZrScriptCacheManager::Instance()->FlushCache();
    ZrScriptCacheManager::SetFileReader(saved);
}

namespace
{
// The game's own mesh scripts, read from the source tree's gamedata.
ZrScriptCacheManager::EReadResult ReadGameScript(const ZrPath& path, u8** bytes, u32* count)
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

ZrRefPtr<ZrModel> ModelWithMeshes(const std::vector<std::string>& names)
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

std::vector<std::string> MeshNames(const ZrModel* model)
{
    std::vector<std::string> names;
    for (ZrMesh* mesh : model->GetMeshes())
        names.push_back(mesh->GetName().CStr());
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST_F(PlayerMeshCollectionTest, TheGamesPlayerScriptDetachesWhatTheCodeDoesNotWear)
{
    ZrScriptCacheManager::FileReader saved = ZrScriptCacheManager::GetFileReader();
    ZrScriptCacheManager::SetFileReader(ReadGameScript);
    ZrScriptCacheManager::Instance()->FlushCache();
    // A goalkeeper of row 23 (gloves 4, shoes 3: the fourth boots), an arm band, the left knee bandaged, LODs 0-1.
    ZrRefPtr<PlayerDescriptor> descriptor = LoadPlayer("arm_band=\"1\" bandage=\"4\" lod_max=\"1\"");
    ASSERT_TRUE(descriptor);
    ZrRefPtr<ZrModel> model = ModelWithMeshes(
        {"L0_PlayerHead", "L1_PlayerHead", "L2_PlayerHead", "L0_Gloves", "L0_Gloves1", "L0_Gloves4", "L0_Boots1",
         "L0_Boots4", "L0_VestTop", "L0_ArmBand", "L0_LongSleeves", "L0_BandageKneeL", "L0_BandageKneeR"});
    ZrRefPtr<ZrPlayerMeshCollection> collection(new ZrPlayerMeshCollection);
    ASSERT_TRUE(collection->StreamInit(descriptor.Get(), nullptr));
    ZrErrorContext context;
    EXPECT_TRUE(collection->LoadInto(model.Get(), &context)) << context.GetErrorText().CStr();
    const std::vector<std::string> kept = {"L0_ArmBand", "L0_BandageKneeL", "L0_Boots4", "L0_Gloves",
                                           "L0_Gloves4", "L0_PlayerHead", "L1_PlayerHead"};
    EXPECT_EQ(MeshNames(model.Get()), kept);
    ZrScriptCacheManager::Instance()->FlushCache();
    ZrScriptCacheManager::SetFileReader(saved);
}

// The face script keeps the code's hat and glasses; a code without them takes the head data's defaults (byte 2), and
// a default beyond the last one means none.
TEST_F(PlayerMeshCollectionTest, TheGamesFaceScriptKeepsTheCodesHatAndGlasses)
{
    ZrScriptCacheManager::FileReader saved = ZrScriptCacheManager::GetFileReader();
    ZrScriptCacheManager::SetFileReader(ReadGameScript);
    ZrScriptCacheManager::Instance()->FlushCache();
    const struct
    {
        u8 m_uByte10;
        u8 m_uDefaults;
        std::vector<std::string> m_kKept;
    } cases[] = {
        {0x32, 0x00, {"L0_Glasses2", "L0_Hat3", "L0_Head", "L1_Hat3"}},
        {0x00, 0x14, {"L0_Glasses4", "L0_Hat1", "L0_Head", "L1_Hat1"}},
        {0x00, 0x9F, {"L0_Head"}},
        {0x20, 0x01, {"L0_Glasses1", "L0_Hat2", "L0_Head", "L1_Hat2"}},
    };
    for (const auto& c : cases) {
        ZrRefPtr<ZrFaceMeshCollection::Descriptor> descriptor(new ZrFaceMeshCollection::Descriptor);
        descriptor->m_kScriptPath = ZrPath(ZrFaceMeshCollection::DEFAULT_SCRIPT);
        descriptor->m_strFunction = ZrString8(ZrFaceMeshCollection::DEFAULT_FUNCTION);
        descriptor->m_uGiven |= ZrHumanMeshCollection::Descriptor::GIVEN_SCRIPT |
                                ZrHumanMeshCollection::Descriptor::GIVEN_FUNCTION |
                                ZrHumanMeshCollection::Descriptor::GIVEN_GENERATION_CODE;
        descriptor->m_kGenerationCode.m_auData[2] = c.m_uDefaults;
        descriptor->m_kGenerationCode.m_auData[10] = c.m_uByte10;
        std::vector<std::string> names = {"L0_Head"};
        for (u32 index = 1; index <= 4; ++index) {
            names.push_back("L0_Hat" + std::to_string(index));
            names.push_back("L1_Hat" + std::to_string(index));
            names.push_back("L0_Glasses" + std::to_string(index));
        }
        ZrRefPtr<ZrModel> model = ModelWithMeshes(names);
        ZrRefPtr<ZrFaceMeshCollection> collection(new ZrFaceMeshCollection);
        ASSERT_TRUE(collection->StreamInit(descriptor.Get(), nullptr));
        ZrErrorContext context;
        EXPECT_TRUE(collection->LoadInto(model.Get(), &context)) << context.GetErrorText().CStr();
        EXPECT_EQ(MeshNames(model.Get()), c.m_kKept) << int(c.m_uByte10) << " " << int(c.m_uDefaults);
    }
    ZrScriptCacheManager::Instance()->FlushCache();
    ZrScriptCacheManager::SetFileReader(saved);
}

TEST_F(PlayerMeshCollectionTest, TheGamesOutfitScriptKeepsTheCodesSetAndTheJacketOnlyOutdoorsInTheCold)
{
    ZrScriptCacheManager::FileReader saved = ZrScriptCacheManager::GetFileReader();
    ZrScriptCacheManager::SetFileReader(ReadGameScript);
    ZrScriptCacheManager::Instance()->FlushCache();
    const struct
    {
        const char* m_szWord;
        std::vector<std::string> m_kKept;
    } cases[] = {
        // Outdoor (bit 10), cold, sharp, variant 6 (the third set of four).
        {"0x0406", {"L0_Outfit0_2", "L0_RainJacket"}},
        // Outdoor and warm, fashionable, variant 1.
        {"0x1C01", {"L0_Outfit1_1"}},
        // Indoor and cold: no jacket.
        {"0x0003", {"L0_Outfit0_3"}},
    };
    for (const auto& c : cases) {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        const std::string xml = std::string("<meshes player_row_id=\"23\" dressing_mode=\"") + c.m_szWord + "\"/>";
        ZrRefPtr<ZrXmlNode> node =
            ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml.c_str()), u32(xml.size()), nullptr);
        ASSERT_TRUE(node);
        ZrRefPtr<ZrPlayerOutMeshCollection::Descriptor> descriptor(new ZrPlayerOutMeshCollection::Descriptor);
        stream.PushLoadNode(node.Get());
        ASSERT_TRUE(descriptor->StreamLoadAttributes(stream)) << stream.GetLastErrorMessage().CStr();
        stream.PopLoadNode();
        std::vector<std::string> names = {"L0_RainJacket"};
        for (u32 type = 0; type < 2; ++type)
            for (u32 variant = 0; variant < 4; ++variant)
                names.push_back("L0_Outfit" + std::to_string(type) + "_" + std::to_string(variant));
        ZrRefPtr<ZrModel> model = ModelWithMeshes(names);
        ZrRefPtr<ZrPlayerOutMeshCollection> collection(new ZrPlayerOutMeshCollection);
        ASSERT_TRUE(collection->StreamInit(descriptor.Get(), nullptr));
        ZrErrorContext context;
        EXPECT_TRUE(collection->LoadInto(model.Get(), &context)) << context.GetErrorText().CStr();
        EXPECT_EQ(MeshNames(model.Get()), c.m_kKept) << c.m_szWord;
    }
    ZrScriptCacheManager::Instance()->FlushCache();
    ZrScriptCacheManager::SetFileReader(saved);
}
