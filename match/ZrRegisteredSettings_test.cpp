// ZrRegisteredSettings tests: every key of the club-world, match and club-data constants is registered once, with
// its type, category and default, as the golden table under tests/data lists them; no two keys share a hash. And the
// other static registrations: labels, the locomotion ids, the HUD's trigger names, the cursor's prefixes and the
// sound descriptor's first state.
#include "animation/ZrIdsSettings.h"
#include "ai/ZrClubWorldAiSettings.h"
#include "ai/ZrPersonAiSettings.h"
#include "app/ZrInputTrigger.h"
#include "core/ZrLabel.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrString.h"
#include "core/ZrXmlDocManager.h"

#include "gui/ZrGuiCursor.h"
#include "match/ZrBallSettings.h"
#include "match/ZrMatchManagerSettings.h"
#include "match/ZrMatchNames.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "media/audio/ZrSoundComponent.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"
#include "screens/match/declarations/ZrMatchPresentationNames.h"
#include "screens/match/declarations/ZrMatchPresentationSettings.h"
#include "screens/match/declarations/ZrMatchTriggerNames.h"
#include "screens/match/declarations/ZrMultiIconSettings.h"
#include "tests/ZrLanguageFilterScope.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestSettingsTable.h"
#include "training/ZrTrainingExerciseSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct GoldenTable
{
    std::vector<std::string> m_akKeys;
    std::vector<std::u16string> m_akTexts;
    std::vector<std::string> m_akReaders; // the fifth column, when the table has one
    std::vector<ZrTestSettingRow> m_akRows;
};

// Texts are in double quotes with "\n" for a line feed; vectors and colours are three equal numbers.
std::u16string Unquote(const std::string& text)
{
    std::u16string out;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == '\\' && text[i + 1] == 'n' && i + 2 < text.size()) {
            out += u'\n';
            ++i;
        } else {
            out += static_cast<char16_t>(static_cast<u8>(text[i]));
        }
    }
    return out;
}

// A value ends at the next comma outside its quotes; a fifth column (the reader) may follow.
std::string ValueField(const std::string& line, size_t start)
{
    bool quoted = false;
    size_t end = start;
    for (; end < line.size(); ++end) {
        if (line[end] == '"')
            quoted = !quoted;
        else if (line[end] == ',' && !quoted)
            break;
    }
    return line.substr(start, end - start);
}

bool ReadGolden(GoldenTable& table, const char* file = "ZrRegisteredSettings.csv")
{
    std::ifstream in(std::string(BTV_GAMEDATA_SOURCE_DIR "/../tests/data/") + file);
    if (!in)
        return false;
    std::string line;
    std::getline(in, line); // header
    std::vector<std::string> defaults;
    while (std::getline(in, line)) {
        const size_t a = line.find(',');
        const size_t b = line.find(',', a + 1);
        const size_t c = line.find(',', b + 1);
        if (c == std::string::npos)
            return false;
        table.m_akKeys.push_back(line.substr(0, a));
        ZrTestSettingRow row{nullptr, u32(std::atoi(line.substr(a + 1).c_str())),
                             u32(std::atoi(line.substr(b + 1).c_str())), 0.0, nullptr};
        const std::string value = ValueField(line, c + 1);
        const size_t reader = c + 1 + value.size();
        table.m_akReaders.push_back(reader < line.size() ? line.substr(reader + 1) : std::string());
        if (row.m_uType == ZrSettings::TYPE_ASCII || row.m_uType == ZrSettings::TYPE_UCS2)
            table.m_akTexts.push_back(Unquote(value));
        else
            table.m_akTexts.emplace_back();
        if (row.m_uType == ZrSettings::TYPE_BOOL)
            row.m_dNumber = value == "true" ? 1.0 : 0.0;
        else
            row.m_dNumber = std::strtod(value.c_str(), nullptr);
        table.m_akRows.push_back(row);
    }
    for (size_t i = 0; i < table.m_akRows.size(); ++i) {
        table.m_akRows[i].m_pKey = table.m_akKeys[i].c_str();
        table.m_akRows[i].m_pText = table.m_akTexts[i].c_str();
    }
    return true;
}

void CheckGolden(const GoldenTable& table)
{
    std::vector<ZrTestSettingRow> present;
    for (const ZrTestSettingRow& row : table.m_akRows) {
        if (ZrSettings::GetType(row.m_pKey) == 0)
            ADD_FAILURE() << row.m_pKey << " is not registered";
        else
            present.push_back(row);
    }
    ZrTestCheckSettingsRows(present.data(), present.size());
}
} // namespace

TEST(ZrRegisteredSettingsTest, EveryGoldenKeyIsRegisteredOnceWithItsTypeCategoryAndDefault)
{
    GoldenTable table;
    ASSERT_TRUE(ReadGolden(table));
    EXPECT_EQ(table.m_akRows.size(), 548u);
    CheckGolden(table);
}

// The match presentation's table: its own settings, the multi-icon numbers and those it declares for other parts.
TEST(ZrRegisteredSettingsTest, EveryMatchPresentationKeyIsRegisteredOnceWithItsDefault)
{
    GoldenTable table;
    ASSERT_TRUE(ReadGolden(table, "ZrMatchPresentationSettings.csv"));
    ASSERT_EQ(table.m_akRows.size(), 672u);
    // The presentation's own readers; every other non-icon row belongs to a reader elsewhere in the program.
    const std::set<std::string> ownReaders = {"ZrMatchCameraManager",
                                              "ZrMatchCameraController",
                                              "ZrGuiMatchCommands",
                                              "ZrGuiInterfaceMatchHUD",
                                              "ZrMatchPlayerLabelsManager",
                                              "ZrGuiInterfaceTacticalEditor",
                                              "the tactical editor panels",
                                              "the tactical settings texts",
                                              "ZrGuiInterfacePlayerStats3d and ZrGuiInterfacePlayerStats2d"};
    std::map<u32, u32> types;
    std::map<u32, u32> categories;
    u32 icons = 0;
    u32 others = 0;
    for (size_t i = 0; i < table.m_akRows.size(); ++i) {
        const ZrTestSettingRow& row = table.m_akRows[i];
        ++types[row.m_uType];
        ++categories[row.m_uCategory];
        const std::string& reader = table.m_akReaders[i];
        EXPECT_FALSE(reader.empty()) << row.m_pKey << " names its reader";
        if (table.m_akKeys[i].rfind("ZR_GUI_MI_", 0) == 0)
            ++icons;
        else if (!ownReaders.count(reader.substr(0, reader.find(" ("))))
            ++others;
        // Every colour of the list is white.
        if (row.m_uType == ZrSettings::TYPE_RGB) {
            EXPECT_EQ(row.m_dNumber, 1.0) << row.m_pKey;
        }
        // Every localisable text starts empty.
        if (row.m_uCategory == ZrSettings::CATEGORY_LOCALISED) {
            EXPECT_EQ(row.m_uType, u32(ZrSettings::TYPE_UCS2)) << row.m_pKey;
            EXPECT_TRUE(table.m_akTexts[i].empty()) << row.m_pKey;
        }
    }
    const std::map<u32, u32> wantedTypes = {{ZrSettings::TYPE_UINT, 298},  {ZrSettings::TYPE_FLOAT, 193},
                                            {ZrSettings::TYPE_ASCII, 81},  {ZrSettings::TYPE_UCS2, 42},
                                            {ZrSettings::TYPE_RGB, 27},    {ZrSettings::TYPE_BOOL, 24},
                                            {ZrSettings::TYPE_INT, 5},     {ZrSettings::TYPE_VEC3, 2}};
    EXPECT_EQ(types, wantedTypes);
    const std::map<u32, u32> wantedCategories = {{1, 639}, {3, 1}, {8, 32}};
    EXPECT_EQ(categories, wantedCategories);
    EXPECT_EQ(icons, 265u);
    EXPECT_EQ(others, 275u);
    CheckGolden(table);
    // The user's camera is the broadcast one, a user option.
    EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_MATCH_CAMERA_DEFAULT"), 4u);
    const ZrSettingsRecord* camera = ZrSettings::Find("ZR_MATCH_CAMERA_DEFAULT");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->m_uFlags >> ZrSettings::CATEGORY_SHIFT & 31u, u32(ZrSettings::CATEGORY_USER_OPTION));
}

// The players' decision table: tasks, AI, person movement and their neighbours, each registered once.
TEST(ZrRegisteredSettingsTest, EveryPlayerDecisionKeyIsRegisteredOnceWithItsTypeAndDefault)
{
    GoldenTable table;
    ASSERT_TRUE(ReadGolden(table, "ZrPlayerDecisionSettings.csv"));
    ASSERT_EQ(table.m_akRows.size(), 187u);
    std::map<u32, u32> types;
    for (const ZrTestSettingRow& row : table.m_akRows)
        ++types[row.m_uType];
    const std::map<u32, u32> wantedTypes = {{ZrSettings::TYPE_FLOAT, 179}, {ZrSettings::TYPE_BOOL, 3},
                                            {ZrSettings::TYPE_UINT, 2},   {ZrSettings::TYPE_INT, 1},
                                            {ZrSettings::TYPE_ASCII, 1},  {ZrSettings::TYPE_UCS2, 1}};
    EXPECT_EQ(types, wantedTypes);
    CheckGolden(table);
    // The negative offsets and the angles as floats, read through the declarations.
    EXPECT_EQ(g_fClearToGoForGoalFarDistanceOffset, -3.0f);
    EXPECT_EQ(g_fClearToGoForGoalCloseDistanceOffset, -1.5f);
    EXPECT_EQ(g_fGoalieIsInBoxIncreasingValue, -0.2f);
    EXPECT_EQ(g_fMinMovementRotationLimit, 0.19634955f);
    EXPECT_EQ(g_fMidMovementRotationLimit, 0.3926991f);
    EXPECT_EQ(g_fPlayerTargetMovementForwardAngle, 1.5707964f);
    EXPECT_EQ(ZrSettings::GetType("ZR_MATCH_AI_FRAMERATE"), u32(ZrSettings::TYPE_INT));
    EXPECT_EQ(ZrSettings::GetType("ZR_PLAYER_DRIBBLING_TRICKS_NUMBER"), u32(ZrSettings::TYPE_UINT));
    EXPECT_EQ(g_iMatchAiFramerate, 30);
}

// Every key of the program has one record: a key read by several parts is declared once, in the lowest that reads it.
TEST(ZrRegisteredSettingsTest, EveryKeyOfTheProgramHasOneRecord)
{
    for (const auto& [key, count] : ZrTestCountSettingRecords())
        EXPECT_EQ(count, 1u) << key;
    // Keys once declared twice keep their reader's one record, type, category and default.
    constexpr u32 F = ZrSettings::TYPE_FLOAT;
    constexpr u32 B = ZrSettings::TYPE_BOOL;
    static const ZrTestSettingRow folded[] = {
        {"ZR_ENGINE_REPLAYTIMEMANAGER_TIME_MIN", ZrSettings::TYPE_INT, 7, 1000, nullptr},
        {"ZR_ENGINE_REPLAYTIMEMANAGER_TIME_MODULATION", F, 1, 1.0, nullptr},
        {"ZR_GUI_MOVIE_3D_DEFAULT_RENDER_PRIORITY", ZrSettings::TYPE_UINT, 1, 1024, nullptr},
        {"ZR_LAUNCHPAD_PHASESKIP_LOADING_DISABLED", B, 1, 0, nullptr},
        {"ZR_PSSM_SLICE_TRANSITION_NOISE_SCALE", F, 1, -1.0, nullptr},
        {"ZR_PSSM_SLICE_TRANSITION_SIZE_CONST", F, 1, -1.0, nullptr},
        {"ZR_PSSM_SLICE_TRANSITION_SIZE_MULT", F, 1, -1.0, nullptr},
        {"ZR_RENDERER_MANAGER_MIN_BRIGHTNESS_OFFSET", F, 1, -1.0, nullptr},
        {"ZR_RENDERER_MANAGER_MAX_BRIGHTNESS_OFFSET", F, 1, 1.0, nullptr},
        {"ZR_SHADOW_CLICK_ANGLE_THRESHOLD", F, 1, 0.0001, nullptr},
        {"ZR_SHADOW_CLICK_GENERATOR_ENABLED", B, 1, 1, nullptr},
        {"ZR_SHADOW_CLICK_GENERATOR_FAVOR_STABILITY", B, 1, 1, nullptr}};
    ZrTestCheckSettingsTable(folded);
}

// Each golden key's single record is checked above, with its row.
TEST(ZrRegisteredSettingsTest, NoTwoKeysShareAHash)
{
    std::map<u32, std::set<std::string>> byHash;
    for (const auto& [key, count] : ZrTestCountSettingRecords())
        byHash[ZrLabel8::HashName(key.c_str())].insert(key);
    for (const auto& [hash, keys] : byHash)
        EXPECT_EQ(keys.size(), 1u) << *keys.begin() << " shares its hash";
    // The start-up check walks the same table.
    EXPECT_EQ(ZrSettings::CheckHashCollisions(), 0u);
}

TEST(ZrRegisteredSettingsTest, TheReportTextsKeepTheirPlaceholdersAndLengths)
{
    ZrStringBase16 text;
    ASSERT_TRUE(ZrSettings::GetValue64("ZR_GAME_REPORT_DESCRIPTION", ZrSettings::RIGHTS_CONFIG, &text));
    EXPECT_EQ(text.Length(), 295u);
    ASSERT_TRUE(ZrSettings::GetValue64("ZR_GAME_REPORT_DESCRIPTION_NO_MATCH", ZrSettings::RIGHTS_CONFIG, &text));
    EXPECT_EQ(text.Length(), 86u);
    ASSERT_TRUE(ZrSettings::GetValue64("ZR_GAME_REPORT_TOPIC", ZrSettings::RIGHTS_CONFIG, &text));
    EXPECT_TRUE(std::u16string(text.CStr(), text.Length()) == u"%1 Report");
}

TEST(ZrRegistrationsTest, LabelsAndTheLocomotionIds)
{
    EXPECT_EQ(ZrLabel8("").m_uValue, 0u);
    EXPECT_EQ(ZrLabel8(static_cast<const char*>(nullptr)).m_uValue, 0u);
    // h = h * 101 + c over signed bytes.
    EXPECT_EQ(ZrLabel8("AB").m_uValue, 65u * 101u + 66u);
    const char* const names[IDS_LOCOMOTION_COUNT] = {
        "STANCE",       "WALK",         "SLOWRUN",      "RUN",          "SPRINT",          "WALKSIDELEFT",
        "WALKSIDERIGHT", "SLOWRUNSIDELEFT", "SLOWRUNSIDERIGHT", "RUNSIDELEFT", "RUNSIDERIGHT", "WALKBACKWARD",
        "SLOWRUNBACKWARD", "RUNBACKWARD"};
    for (u32 i = 0; i < IDS_LOCOMOTION_COUNT; ++i)
        EXPECT_EQ(g_akIdsLocomotionActions[i], ZrLabel8(names[i])) << i;
    // Exercise levels past the four give the empty label instead of reading past them.
    EXPECT_EQ(GetExerciseLevelLabel(0), ZrLabel8("EXERCISE_LEVEL_LIGHT"));
    EXPECT_EQ(GetExerciseLevelLabel(3), ZrLabel8("EXERCISE_LEVEL_SUPER"));
    EXPECT_EQ(GetExerciseLevelLabel(4).m_uValue, 0u);
    EXPECT_EQ(GetExerciseLevelLabel(0xFFFFFFFFu).m_uValue, 0u);
    EXPECT_EQ(g_kLabelScheduledStartup, g_kLabelInteractionStartup);
    EXPECT_EQ(g_kLabelSitdownlockersroomorpitchbench, ZrLabel8("SITDOWNLOCKERSROOMORPITCHBENCH"));
    EXPECT_EQ(g_kLabelNavCollide, ZrLabel8("NavCollide"));
}

TEST(ZrRegistrationsTest, TheHudsTriggerNamesStandInReverseOrderAndReadInactiveUnresolved)
{
    // The table's order; the list holds the names in the reverse of their construction.
    const char* const table[] = {"INTERFACE_SECONDARY_CONTEXT",
                                 "PLAYGROUNDSCREEN_SET_SCREEN_TIME_MULT_PREV",
                                 "PLAYGROUNDSCREEN_SET_SCREEN_TIME_MULT_NEXT",
                                 "PLAYGROUNDSCREEN_SET_SCREEN_TIME_MULT_1",
                                 "PLAYGROUNDSCREEN_SET_SCREEN_TIME_MULT_2",
                                 "PLAYGROUNDSCREEN_SET_SCREEN_TIME_MULT_5",
                                 "PLAYGROUNDSCREEN_SET_SCREEN_TIME_MULT_10",
                                 "PLAYGROUNDSCREEN_SET_SCREEN_TIME_MULT_20",
                                 "PLAYGROUNDSCREEN_SET_SCREEN_TIME_MULT_50",
                                 "PLAYGROUNDSCREEN_SET_SCREEN_TIME_MULT_100",
                                 "PLAYGROUNDSCREEN_SKIP_TO_NEXT_PHASE",
                                 "PLAYGROUNDSCREEN_SKIP_TO_NEXT_PLAYGROUND_PHASE"};
    std::vector<std::string> found;
    for (const ZrInputTriggerName* name = ZrInputTriggerName::s_pHead; name; name = name->m_pNext) {
        for (const char* wanted : table) {
            if (std::string(name->m_pName) == wanted) {
                found.push_back(wanted);
                // No input manager has resolved it: it reads as not active.
                EXPECT_FALSE(name->GetBoolValue()) << wanted;
            }
        }
    }
    const std::vector<std::string> reversed(std::rbegin(table), std::rend(table));
    EXPECT_EQ(found, reversed);
}

TEST(ZrRegistrationsTest, TheCursorsDirectionalPrefixes)
{
    const char* const prefixes[] = {"S_", "SW_", "W_", "NW_", "N_", "NE_", "E_", "SE_"};
    ASSERT_EQ(ZrGuiCursor::PANEL_COUNT, 8u);
    for (u32 i = 0; i < 8; ++i)
        EXPECT_STREQ(ZrGuiCursor::PANEL_PREFIXES[i], prefixes[i]) << i;
}

TEST(ZrRegistrationsTest, ANewSoundComponentDescriptorHasNoIncludesAndOneTypeQuery)
{
    ZrStartObjectModelForTests();
    ZrRefPtr<ZrSoundComponentDescriptor> first(new ZrSoundComponentDescriptor());
    ZrRefPtr<ZrSoundComponentDescriptor> second(new ZrSoundComponentDescriptor());
    EXPECT_TRUE(first->m_kIncludes.empty());
    EXPECT_EQ(first->m_kIncludes.capacity(), 0u);
    EXPECT_EQ(first->GetRtti(), second->GetRtti());
    EXPECT_EQ(first->GetRtti(), ZrSoundComponentDescriptor::GetStaticRtti());
}

TEST(ZrRegisteredSettingsTest, DefaultsReadBeforeAnyConfigurationAndWritesByKeyReachTheCode)
{
    ZrStringBase8 command;
    ASSERT_TRUE(ZrSettings::GetValue64("ZR_GAME_MATCH_COMMAND_1", ZrSettings::RIGHTS_CONFIG, &command));
    EXPECT_EQ(std::string(command.CStr(), command.Length()), "ZR_MATCHCOMMAND_OFFSIDE");
    // An 8-bit default "" is a view of length 0.
    EXPECT_EQ(g_kGameMatchSupportersFoulHomeSounds.Length(), 0u);
    // A localisable text never set by key stays empty.
    EXPECT_EQ(g_kGuiMatchMoodfactGoal.Length(), 0u);
    EXPECT_EQ(g_kGuiPlayerstatsSkillColor.GetR(), 1.0f);
    // A write by key is what the code reads next; a write to an undeclared key makes a record no code reads.
    ASSERT_TRUE(ZrSettings::SetUint("ZR_GUI_MI_MATCH_EVENT_GOAL", ZrSettings::RIGHTS_CONFIG, 7));
    EXPECT_EQ(g_uGuiMiMatchEventGoal, 7u);
    EXPECT_EQ(g_uGuiMiMatchEventFoul, 1u);
    ASSERT_TRUE(ZrSettings::SetUint("ZR_GUI_MI_MATCH_EVENT_GOAL", ZrSettings::RIGHTS_CONFIG, 1));
    EXPECT_EQ(g_uGuiMiMatchEventGoal, g_uGuiMiMatchEventFoul);
    EXPECT_EQ(g_uGuiMiMatchEventShootoutPenaltyMissed, g_uGuiMiMatchEventOffside);
    EXPECT_EQ(ZrSettings::Find("ZR_MATCH_PRESENTATION_NEVER_DECLARED"), nullptr);
    ASSERT_TRUE(ZrSettings::SetFloat("ZR_MATCH_PRESENTATION_NEVER_DECLARED", ZrSettings::RIGHTS_CONFIG, 2.0f));
    EXPECT_NE(ZrSettings::Find("ZR_MATCH_PRESENTATION_NEVER_DECLARED"), nullptr);
    // Registering a declaration again leaves its one entry.
    ZrSettingsRecord* record = ZrSettings::Find("ZR_MATCH_HUD_SCORE_SCALE");
    ASSERT_NE(record, nullptr);
    ZrSettings::DefineSymbol(ZrSettings::CATEGORY_TUNABLE, ZrSettings::TYPE_FLOAT, record, "ZR_MATCH_HUD_SCORE_SCALE",
                             &g_fMatchHudScoreScale);
    EXPECT_EQ(ZrTestCountSettingRecords()["ZR_MATCH_HUD_SCORE_SCALE"], 1u);
}

TEST(ZrRegisteredSettingsTest, ASettingsFileOverridesTheBallsDefaults)
{
    ZrStartObjectModelForTests();
    EXPECT_EQ(g_fBallMinVelToApply, 0.3f);
    EXPECT_EQ(g_fBallAngularRotationLimitRatio, 0.35f);
    EXPECT_EQ(std::u16string(g_kBallEntityTrajSimTagParamFormat.CStr()), u"AddTo%1TrajSim");
    ZrMemoryXmlFiles files;
    files.Set(u"BallSettings.xml", "<config><parameters>"
                                   "<symbol name=\"ZR_BALL_MIN_VEL_TO_APPLY\" type=\"float\">0.5</symbol>"
                                   "<symbol name=\"ZR_BALL_ENTITY_TRAJ_SIM_TAG_PARAM_FORMAT\" type=\"ucs2\">Sim%1</symbol>"
                                   "</parameters></config>");
    ASSERT_TRUE(ZrSettingsLoader::Load(ZrPath(u"BallSettings.xml"), ZrSettings::RIGHTS_CONFIG));
    EXPECT_EQ(g_fBallMinVelToApply, 0.5f);
    EXPECT_EQ(std::u16string(g_kBallEntityTrajSimTagParamFormat.CStr()), u"Sim%1");
    ASSERT_TRUE(ZrSettings::SetFloat("ZR_BALL_MIN_VEL_TO_APPLY", ZrSettings::RIGHTS_CONFIG, 0.3f));
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZrMemoryXmlFiles restore;
    restore.Set(u"BallSettings.xml", "<config><parameters>"
                                     "<symbol name=\"ZR_BALL_ENTITY_TRAJ_SIM_TAG_PARAM_FORMAT\" type=\"ucs2\">AddTo%1TrajSim</symbol>"
                                     "</parameters></config>");
    ASSERT_TRUE(ZrSettingsLoader::Load(ZrPath(u"BallSettings.xml"), ZrSettings::RIGHTS_CONFIG));
    EXPECT_EQ(std::u16string(g_kBallEntityTrajSimTagParamFormat.CStr()), u"AddTo%1TrajSim");
}

TEST(ZrRegisteredSettingsTest, TheLanguageFilesGiveEveryLocalisableTextOfTheMatchScreens)
{
    ZrStartObjectModelForTests();
    GoldenTable table;
    ASSERT_TRUE(ReadGolden(table, "ZrMatchPresentationSettings.csv"));
    auto read = [](const char* path) {
        std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + path, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    };
    {
        ZrMemoryXmlFiles files;
        files.Set(u"Match.xml", read("/Settings/Language/Match.xml"));
        files.Set(u"Market.xml", read("/Settings/Language/Market.xml"));
        // The file holds both languages' blocks, filtered as the game filters it.
        const ZrLanguageFilterScope filter;
        ASSERT_TRUE(ZrSettingsLoader::Load(ZrPath(u"Match.xml"), ZrSettings::RIGHTS_LANGUAGE));
        ASSERT_TRUE(ZrSettingsLoader::Load(ZrPath(u"Market.xml"), ZrSettings::RIGHTS_LANGUAGE));
    }
    u32 texts = 0;
    for (const ZrTestSettingRow& row : table.m_akRows) {
        if (row.m_uCategory != ZrSettings::CATEGORY_LOCALISED)
            continue;
        ++texts;
        ZrStringBase16 text;
        ASSERT_TRUE(ZrSettings::GetValue64(row.m_pKey, ZrSettings::RIGHTS_CONFIG, &text)) << row.m_pKey;
        EXPECT_GT(text.Length(), 0u) << row.m_pKey;
        // Back to the empty default, as the other tests read it.
        ASSERT_TRUE(ZrSettings::SetString16Value(row.m_pKey, ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"")));
    }
    EXPECT_EQ(texts, 32u);
}

TEST(ZrRegistrationsTest, TheMatchTriggerNamesStandInReverseOrderAndReadInactiveUnbound)
{
    const struct
    {
        const ZrInputTriggerName* m_pRecord;
        const char* m_pName;
    } declared[] = {{&g_kTriggerEnterMatchCommandMode, "ENTER_MATCH_COMMAND_MODE"},
                    {&g_kTriggerLeaveMatchCommandMode, "LEAVE_MATCH_COMMAND_MODE"},
                    {&g_kTriggerMatchCommandPreselect, "MATCH_COMMAND_PRESELECT"},
                    {&g_kTriggerMatchCommandPrimary, "MATCH_COMMAND_PRIMARY"},
                    {&g_kTriggerMatchCommandSecondary, "MATCH_COMMAND_SECONDARY"},
                    {&g_kTriggerTeamMatchCommandPrimary, "TEAM_MATCH_COMMAND_PRIMARY"},
                    {&g_kTriggerTeamMatchCommandSecondary, "TEAM_MATCH_COMMAND_SECONDARY"},
                    {&g_kTriggerCameraRotationAxisY, "CAMERA_ROTATION_AXIS_Y"},
                    {&g_kTriggerCameraHorizontalMovement, "CAMERA_HORIZONTAL_MOVEMENT"},
                    {&g_kTriggerCameraVerticalMovement, "CAMERA_VERTICAL_MOVEMENT"},
                    {&g_kTriggerCameraGamepadHorizontalMovement, "CAMERA_GAMEPAD_HORIZONTAL_MOVEMENT"},
                    {&g_kTriggerCameraGamepadVerticalMovement, "CAMERA_GAMEPAD_VERTICAL_MOVEMENT"},
                    {&g_kTriggerCameraRotation, "CAMERA_ROTATION"},
                    {&g_kTriggerMatchCommandCursorHorizontal, "MATCH_COMMAND_CURSOR_HORIZONTAL"},
                    {&g_kTriggerMatchCommandCursorVertical, "MATCH_COMMAND_CURSOR_VERTICAL"}};
    ASSERT_EQ(std::size(declared), 15u);
    // The list holds the records in the reverse of their construction; other files' records of a name may sit
    // between them.
    std::vector<std::string> found;
    for (const ZrInputTriggerName* name = ZrInputTriggerName::s_pHead; name; name = name->m_pNext)
        for (const auto& row : declared)
            if (name == row.m_pRecord) {
                found.push_back(name->m_pName);
                // No input manager has resolved it: it reads as not active.
                EXPECT_FALSE(name->GetBoolValue()) << row.m_pName;
                EXPECT_EQ(name->GetValue(), 0.0f) << row.m_pName;
            }
    std::vector<std::string> reversed;
    for (size_t i = std::size(declared); i-- > 0;)
        reversed.push_back(declared[i].m_pName);
    EXPECT_EQ(found, reversed);
}

TEST(ZrRegistrationsTest, LabelsHashTheirBytesAsSignedCharsAtAnyTime)
{
    const char high[] = {'A', static_cast<char>(0xE9), 'B', 0};
    // h = h * 101 + c, c taken as signed: 0xE9 adds -23.
    const u32 expected = (65u * 101u + static_cast<u32>(-23)) * 101u + 66u;
    EXPECT_EQ(ZrLabel8::HashName(high), expected);
    EXPECT_EQ(ZrLabel8(high).m_uValue, expected);
    EXPECT_EQ(g_kLabelNavCollide.m_uValue, ZrLabel8::HashName(std::string("Nav").append("Collide").c_str()));
}

// The class descriptors of the match presentation's list whose classes have landed: each registered once by name.
TEST(ZrRegistrationsTest, TheLandedClassDescriptorsAreRegisteredByName)
{
    ZrStartObjectModelForTests();
    const char* const landed[] = {
        "ZrAiAgentSetupManager", "ZrBuildingActivityManager", "ZrCommonGuiManager", "ZrDialogueComment",
        "ZrDivergenceCheckManager", "ZrDjAiComponent", "ZrGuiCameraController", "ZrGuiInterfaceBuildingUpgrade",
        "ZrGuiInterfaceGameEvents", "ZrGuiInterfaceMarket", "ZrInterfacePressConferenceCameraController",
        "ZrJournalistEntity", "ZrKitEditorLogoEntityComponent", "ZrKitEditorLogoEntityComponent::GenerationCode",
        "ZrMatchAITacticsManager", "ZrMatchActionManager", "ZrMatchCameraManager", "ZrMatchCommandManager",
        "ZrMatchInvestigator", "ZrMatchManager", "ZrMatchMoodManager", "ZrMatchPlayerLabelsManager",
        "ZrMatchPlayerRatingsManager", "ZrMatchPlayerStatisticalManager", "ZrMatchReplayManager",
        "ZrMatchSlowMotionManager", "ZrMatchSupporterManager", "ZrMeetTheManager", "ZrNewsPapersManager",
        "ZrPassCalculation", "ZrPlayerBaseEntity", "ZrPlayerDataComponent", "ZrPressQuestion", "ZrQuestion",
        "ZrSaveGameFooter", "ZrSaveGameFooter::FilesChecksumMap", "ZrScheduledEventInfoScriptedEntity",
        "ZrUserSquadUtilities", "ZrVehicleEntity"};
    std::set<const void*> seen;
    for (const char* name : landed) {
        const ZrRttiGenericType* type = ZrRttiManager::GetRttiByName(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(seen.insert(type).second) << name;
    }
}

namespace
{
struct DeclaredLabel
{
    const ZrLabel8* m_pLabel;
    const char* m_pText;
};
struct DeclaredText8
{
    const ZrConstString8* m_pView;
    const char* m_pText;
};
struct DeclaredText16
{
    const ZrConstString16* m_pView;
    const char16_t* m_pText;
};

// The label constants of the match presentation's list, in its order (a name two readers share appears twice).
const DeclaredLabel DECLARED_LABELS[] = {
    {&ZrPersonAnimationNames::g_kLabelHeadrotation, "HEADROTATION"},
    {&ZrPersonAnimationNames::g_kLabelUp, "up"},
    {&ZrPersonAnimationNames::g_kLabelDown, "down"},
    {&ZrPersonAnimationNames::g_kLabelLeft, "left"},
    {&ZrPersonAnimationNames::g_kLabelRight, "right"},
    {&ZrPersonAnimationNames::g_kLabelFaceexpression, "FACEEXPRESSION"},
    {&ZrPersonAnimationNames::g_kLabelNeutral, "neutral"},
    {&ZrPersonAnimationNames::g_kLabelSerene, "serene"},
    {&ZrPersonAnimationNames::g_kLabelHappy, "happy"},
    {&ZrPersonAnimationNames::g_kLabelEnthusiastic, "enthusiastic"},
    {&ZrPersonAnimationNames::g_kLabelMotivated, "motivated"},
    {&ZrPersonAnimationNames::g_kLabelAngry, "angry"},
    {&ZrPersonAnimationNames::g_kLabelSad, "sad"},
    {&ZrPersonAnimationNames::g_kLabelDepressed, "depressed"},
    {&ZrPersonAnimationNames::g_kLabelUnmotivated, "unmotivated"},
    {&ZrPersonAnimationNames::g_kLabelWalk, "Walk"},
    {&ZrPersonAnimationNames::g_kLabelSpeed, "Speed"},
    {&ZrPersonAnimationNames::g_kLabelSoundAll, "sound_all"},
    {&ZrPersonAnimationNames::g_kLabelGoalkeepers, "Goalkeepers"},
    {&ZrPersonAnimationNames::g_kLabelDefault, "Default"},
    {&ZrPersonAnimationNames::g_kLabelPeople, "People"},
    {&ZrBallNames::g_kLabelBallInHands, "ball_in_hands"},
    {&ZrMeetTheManagerNames::g_kLabelFanClub, "FanClub"},
    {&ZrMeetTheManagerNames::g_kLabelCasino, "Casino"},
    {&ZrDivergenceCheckNames::g_kLabelOutOfPlayground, "OutOfPlayground"},
    {&ZrPlayerDataNames::g_kLabelMoodchange, "MOODCHANGE"},
    {&ZrPlayerDataNames::g_kLabelNeutral, "neutral"},
    {&ZrPlayerDataNames::g_kLabelSereneHeavy, "serene_heavy"},
    {&ZrPlayerDataNames::g_kLabelSereneLight, "serene_light"},
    {&ZrPlayerDataNames::g_kLabelHappyHeavy, "happy_heavy"},
    {&ZrPlayerDataNames::g_kLabelHappyLight, "happy_light"},
    {&ZrPlayerDataNames::g_kLabelEnthusiasticHeavy, "enthusiastic_heavy"},
    {&ZrPlayerDataNames::g_kLabelEnthusiasticLight, "enthusiastic_light"},
    {&ZrPlayerDataNames::g_kLabelMotivatedHeavy, "motivated_heavy"},
    {&ZrPlayerDataNames::g_kLabelMotivatedLight, "motivated_light"},
    {&ZrPlayerDataNames::g_kLabelAngryHeavy, "angry_heavy"},
    {&ZrPlayerDataNames::g_kLabelAngryLight, "angry_light"},
    {&ZrPlayerDataNames::g_kLabelSadHeavy, "sad_heavy"},
    {&ZrPlayerDataNames::g_kLabelSadLight, "sad_light"},
    {&ZrPlayerDataNames::g_kLabelDepressedHeavy, "depressed_heavy"},
    {&ZrPlayerDataNames::g_kLabelDepressedLight, "depressed_light"},
    {&ZrPlayerDataNames::g_kLabelUnmotivatedHeavy, "unmotivated_heavy"},
    {&ZrPlayerDataNames::g_kLabelUnmotivatedLight, "unmotivated_light"},
    {&ZrScheduledEventNames::g_kLabelNone, "None"},
    {&ZrMobileAiNames::g_kLabelVehicle, "Vehicle"},
    {&ZrMobileAiNames::g_kLabelWalkable, "Walkable"},
    {&ZrMobileAiNames::g_kLabelWalkableOnly, "WalkableOnly"},
    {&ZrMobileAiNames::g_kLabelVehicleHome, "VehicleHome"},
    {&ZrRunningChickenNames::g_kLabelTrainingchickenrun, "TRAININGCHICKENRUN"},
    {&ZrRunningChickenNames::g_kLabelTrainingchickenjump, "TRAININGCHICKENJUMP"},
    {&ZrRunningChickenNames::g_kLabelExhausted, "EXHAUSTED"},
    {&ZrRunningChickenNames::g_kLabelUnmotivated, "unmotivated"},
    {&ZrMatchCameraControllerNames::g_kLabelStadiumRoof, "StadiumRoof"},
    {&ZrBuildingActivityNames::g_kLabelActivity, "Activity"},
    {&ZrBuildingActivityNames::g_kLabelBuilding, "Building"},
    {&ZrBuildingActivityNames::g_kLabelBuildingActivityActivated, "BuildingActivityActivated"},
    {&ZrBuildingActivityNames::g_kLabelBuildingActivityActivatedWorldEffect, "BuildingActivityActivatedWorldEffect"},
    {&ZrBuildingActivityNames::g_kLabelBuildingActivityDeactivated, "BuildingActivityDeactivated"},
    {&ZrBuildingActivityNames::g_kLabelGameDirector, "GameDirector"},
    {&ZrBuildingActivityNames::g_kLabelActivityChange, "ActivityChange"},
    {&ZrAgentSetupNames::g_kLabelAgentName, "AgentName"},
    {&ZrAgentSetupNames::g_kLabelAgentGender, "AgentGender"},
    {&ZrAgentSetupNames::g_kLabelPostCreation, "PostCreation"},
    {&ZrAgentSetupNames::g_kLabelPostAttachment, "PostAttachment"},
    {&ZrAgentSetupNames::g_kLabelStartup, "Startup"},
    {&ZrAgentSetupNames::g_kLabelPreDetachment, "PreDetachment"},
    {&ZrMatchManagerNames::g_kLabelPlayerMatchSetup, "PlayerMatchSetup"},
    {&ZrMatchManagerNames::g_kLabelGoalkeeperMatchSetup, "GoalkeeperMatchSetup"},
    {&ZrMatchCommandNames::g_kLabelPlayer, "Player"},
    {&ZrMatchCommandNames::g_kLabelPlayerOpposition, "PlayerOpposition"},
    {&ZrMatchCommandNames::g_kLabelPosition, "Position"},
    {&ZrMatchCommandNames::g_kLabelPositionOrPlayer, "PositionOrPlayer"},
    {&ZrMatchCommandNames::g_kLabelRestrictedKick, "RestrictedKick"},
    {&ZrMatchCommandNames::g_kLabelOpponentNotGK, "OpponentNotGK"},
    {&ZrPitchNames::g_kLabelBigPitch, "BigPitch"},
    {&ZrPitchNames::g_kLabelSmallPitch, "SmallPitch"},
    {&ZrPitchNames::g_kLabelGoaliePitch, "GoaliePitch"},
    {&ZrWeatherNames::g_kLabelNormal, "normal"},
    {&ZrWeatherNames::g_kLabelRainy, "rainy"},
    {&ZrWeatherNames::g_kLabelStormy, "stormy"},
    {&ZrModelGroupNames::g_kLabelPlayers, "Players"},
    {&ZrModelGroupNames::g_kLabelTraining, "Training"},
    {&ZrModelGroupNames::g_kLabelSuperTraining, "SuperTraining"},
    {&ZrModelGroupNames::g_kLabelSuperTrainingNakedFeet, "SuperTrainingNakedFeet"},
    {&ZrModelGroupNames::g_kLabelTrainingBandaged, "TrainingBandaged"},
    {&ZrModelGroupNames::g_kLabelScrimmageVestModel, "ScrimmageVestModel"},
    {&ZrModelGroupNames::g_kLabelScrimmageVestBandagedModel, "ScrimmageVestBandagedModel"},
    {&ZrModelGroupNames::g_kLabelMatchOtherRole, "MatchOtherRole"},
    {&ZrTacticalEditorNames::g_kLabelStadiumRoof, "StadiumRoof"},
    {&ZrMatchSupporterNames::g_kLabelSupporters, "Supporters"},
    {&ZrMatchSupporterNames::g_kLabelReactToMatchAction, "ReactToMatchAction"},
    {&ZrMatchSupporterNames::g_kLabelAction, "Action"},
    {&ZrMatchSupporterNames::g_kLabelPlayer, "Player"},
    {&ZrMatchSupporterNames::g_kLabelElation, "Elation"},
    {&ZrGaitNames::g_kLabelGeneric, "generic"},
    {&ZrGaitNames::g_kLabelHighHeels, "high_heels"},
    {&ZrGaitNames::g_kLabelLowHeels, "low_heels"},
};
const DeclaredText8 DECLARED_TEXTS8[] = {
    {&ZrPersonAnimationNames::g_kText8Start, "start"},
    {&ZrPersonAnimationNames::g_kText8End, "end"},
    {&ZrPersonAnimationNames::g_kText8Leftstart, "leftstart"},
    {&ZrBuildingActivityNames::g_kText8Activated, "Activated"},
    {&ZrBuildingActivityNames::g_kText8Deactivated, "Deactivated"},
    {&ZrTacticalEditorNames::g_kText8EnergySkillLabel, "EnergySkillLabel"},
    {&ZrTacticalEditorNames::g_kText8OverallSkillLabel, "OverallSkillLabel"},
    {&ZrTacticalEditorNames::g_kText8TechnicalSkillLabel, "TechnicalSkillLabel"},
    {&ZrTacticalEditorNames::g_kText8PhysicalSkillLabel, "PhysicalSkillLabel"},
    {&ZrTacticalEditorNames::g_kText8TacticalSkillLabel, "TacticalSkillLabel"},
    {&ZrTacticalEditorNames::g_kText8MoodIcon, "MoodIcon"},
    {&ZrTacticalEditorNames::g_kText8NeedIcon, "NeedIcon"},
    {&ZrSkillsModifiersNames::g_kText8X, "X"},
};
const DeclaredText16 DECLARED_TEXTS16[] = {
    {&ZrMeetTheManagerNames::g_kText16MeetTheManagerActivate, u"MeetTheManagerActivate"},
    {&ZrMeetTheManagerNames::g_kText16MeetTheManagerDeactivate, u"MeetTheManagerDeactivate"},
    {&ZrPlayerDataNames::g_kText16ExclamationMarkGreen, u"ExclamationMarkGreen"},
    {&ZrPlayerDataNames::g_kText16ExclamationMarkYellow, u"ExclamationMarkYellow"},
    {&ZrPlayerDataNames::g_kText16ExclamationMarkRed, u"ExclamationMarkRed"},
    {&ZrPlayerDataNames::g_kText16ExclamationMarkGreenIgnored, u"ExclamationMarkGreenIgnored"},
    {&ZrPlayerDataNames::g_kText16ExclamationMarkYellowIgnored, u"ExclamationMarkYellowIgnored"},
    {&ZrPlayerDataNames::g_kText16ExclamationMarkRedIgnored, u"ExclamationMarkRedIgnored"},
    {&ZrPlayerDataNames::g_kText16ExclamationMarkGreenTalkedUnsolved, u"ExclamationMarkGreenTalkedUnsolved"},
    {&ZrPlayerDataNames::g_kText16ExclamationMarkYellowTalkedUnsolved, u"ExclamationMarkYellowTalkedUnsolved"},
    {&ZrPlayerDataNames::g_kText16ExclamationMarkRedTalkedUnsolved, u"ExclamationMarkRedTalkedUnsolved"},
    {&ZrPlayerDataNames::g_kText16ExclamationMarkGreenResolved, u"ExclamationMarkGreenResolved"},
    {&ZrPlayerDataNames::g_kText16ExclamationMarkYellowResolved, u"ExclamationMarkYellowResolved"},
    {&ZrPlayerDataNames::g_kText16ExclamationMarkRedResolved, u"ExclamationMarkRedResolved"},
    {&ZrBuildingActivityNames::g_kText16Activity, u"Activity"},
    {&ZrBuildingActivityNames::g_kText16Building, u"Building"},
    {&ZrBuildingActivityNames::g_kText16IsActive, u"IsActive"},
    {&ZrBuildingActivityNames::g_kText16IsAvailable, u"IsAvailable"},
    {&ZrBuildingActivityNames::g_kText16DescriptionTextSetting, u"DescriptionTextSetting"},
    {&ZrBuildingActivityNames::g_kText16Name, u"Name"},
    {&ZrBuildingActivityNames::g_kText16Vice, u"Vice"},
    {&ZrAgentSetupNames::g_kText16Setup, u"Setup"},
    {&ZrAgentSetupNames::g_kText16Creation, u"Creation"},
    {&ZrAgentSetupNames::g_kText16Path, u"Path"},
    {&ZrAgentSetupNames::g_kText16Exclusive, u"Exclusive"},
    {&ZrAgentSetupNames::g_kText16GloballyExclusive, u"GloballyExclusive"},
    {&ZrAgentSetupNames::g_kText16OnEvent, u"OnEvent"},
    {&ZrAgentSetupNames::g_kText16ObjectXmlFile, u"ObjectXmlFile"},
    {&ZrAgentSetupNames::g_kText16ModelList, u"ModelList"},
    {&ZrAgentSetupNames::g_kText16Model, u"Model"},
    {&ZrAgentSetupNames::g_kText16Use, u"Use"},
    {&ZrAgentSetupNames::g_kText16Probability, u"Probability"},
    {&ZrAgentSetupNames::g_kText16CreationFunction, u"CreationFunction"},
    {&ZrAgentSetupNames::g_kText16BaseName, u"BaseName"},
    {&ZrAgentSetupNames::g_kText16Gender, u"Gender"},
    {&ZrAgentSetupNames::g_kText16Type, u"Type"},
    {&ZrAgentSetupNames::g_kText16Male, u"Male"},
    {&ZrAgentSetupNames::g_kText16Female, u"Female"},
    {&ZrAgentSetupNames::g_kText16Kid, u"Kid"},
    {&ZrAgentSetupNames::g_kText16Synchronous, u"Synchronous"},
    {&ZrAgentSetupNames::g_kText16Asynchronous, u"Asynchronous"},
    {&ZrAgentSetupNames::g_kText16LoadPriority, u"LoadPriority"},
    {&ZrAgentSetupNames::g_kText16Value, u"Value"},
    {&ZrAgentSetupNames::g_kText16Options, u"Options"},
    {&ZrAgentSetupNames::g_kText16ModelPersistency, u"ModelPersistency"},
    {&ZrAgentSetupNames::g_kText16Persistent, u"Persistent"},
    {&ZrAgentSetupNames::g_kText16Random, u"Random"},
    {&ZrAgentSetupNames::g_kText16Any, u"Any"},
    {&ZrAgentSetupNames::g_kText16Warm, u"Warm"},
    {&ZrAgentSetupNames::g_kText16Cold, u"Cold"},
    {&ZrAgentSetupNames::g_kText16Rainy, u"Rainy"},
    {&ZrSaveSlotNames::g_kText16SaveGameFooter, u"SaveGameFooter"},
    {&ZrEndOfSeasonNames::g_kText16EndOfSeason, u"EndOfSeason"},
    {&ZrEndOfSeasonNames::g_kText16Nation, u"Nation"},
    {&ZrEndOfSeasonNames::g_kText16Content, u"Content"},
    {&ZrEndOfSeasonNames::g_kText16Result, u"Result"},
    {&ZrEndOfSeasonNames::g_kText16Text, u"Text"},
    {&ZrEndOfSeasonNames::g_kText16Title, u"Title"},
    {&ZrEndOfSeasonNames::g_kText16Description, u"Description"},
    {&ZrEndOfSeasonNames::g_kText16Image, u"Image"},
    {&ZrEndOfSeasonNames::g_kText16Path, u"Path"},
    {&ZrSkillsModifiersNames::g_kText16Configuration, u"Configuration"},
    {&ZrSkillsModifiersNames::g_kText16Threshold, u"Threshold"},
    {&ZrSkillsModifiersNames::g_kText16ThresholdExtended, u"ThresholdExtended"},
    {&ZrSkillsModifiersNames::g_kText16SweetSpot, u"SweetSpot"},
    {&ZrSkillsModifiersNames::g_kText16CpuHomeAwayModifier, u"CpuHomeAwayModifier"},
    {&ZrSkillsModifiersNames::g_kText16X0, u"X0"},
    {&ZrSkillsModifiersNames::g_kText16X1, u"X1"},
    {&ZrSkillsModifiersNames::g_kText16X2, u"X2"},
    {&ZrSkillsModifiersNames::g_kText16X3, u"X3"},
    {&ZrSkillsModifiersNames::g_kText16X4, u"X4"},
    {&ZrSkillsModifiersNames::g_kText16X5, u"X5"},
    {&ZrSkillsModifiersNames::g_kText16X6, u"X6"},
    {&ZrSkillsModifiersNames::g_kText16X7, u"X7"},
    {&ZrSkillsModifiersNames::g_kText16X8, u"X8"},
    {&ZrSkillsModifiersNames::g_kText16X9, u"X9"},
    {&ZrSkillsModifiersNames::g_kText16Delta, u"Delta"},
    {&ZrSkillsModifiersNames::g_kText16Home, u"Home"},
    {&ZrSkillsModifiersNames::g_kText16Away, u"Away"},
    {&ZrSkillsModifiersNames::g_kText16Strength, u"Strength"},
    {&ZrSkillsModifiersNames::g_kText16Energy, u"Energy"},
    {&ZrSkillsModifiersNames::g_kText16Function, u"Function"},
    {&ZrSkillsModifiersNames::g_kText16FunctionThreshold, u"Threshold"},
    {&ZrSkillsModifiersNames::g_kText16FunctionThresholdExtended, u"ThresholdExtended"},
    {&ZrSkillsModifiersNames::g_kText16FunctionSweetSpot, u"SweetSpot"},
    {&ZrSkillsModifiersNames::g_kText16FunctionSweetSpot2, u"SweetSpot2"},
    {&ZrSkillsModifiersNames::g_kText16FunctionLinear, u"Linear"},
    {&ZrSkillsModifiersNames::g_kText16FunctionStep0, u"Step0"},
    {&ZrSkillsModifiersNames::g_kText16FunctionStep1, u"Step1"},
    {&ZrSkillsModifiersNames::g_kText16FunctionStep2, u"Step2"},
    {&ZrSkillsModifiersNames::g_kText16FunctionStep3, u"Step3"},
    {&ZrSkillsModifiersNames::g_kText16FunctionStep4, u"Step4"},
    {&ZrSkillsModifiersNames::g_kText16FunctionStep5, u"Step5"},
    {&ZrSkillsModifiersNames::g_kText16FunctionStep6, u"Step6"},
    {&ZrSkillsModifiersNames::g_kText16FunctionStep7, u"Step7"},
    {&ZrSkillsModifiersNames::g_kText16FunctionStep8, u"Step8"},
    {&ZrSkillsModifiersNames::g_kText16FunctionLeftMultiplier, u"LeftMultiplier"},
    {&ZrSkillsModifiersNames::g_kText16FunctionRightMultiplier, u"RightMultiplier"},
    {&ZrSkillsModifiersNames::g_kText16FunctionSweetSpotValue, u"SweetSpotValue"},
    {&ZrSkillsModifiersNames::g_kText16FunctionDelta, u"Delta"},
};
} // namespace

// Each constant was made before the entry function; it equals the hash of its text worked out now from a copy.
TEST(ZrRegistrationsTest, EachDeclaredLabelEqualsTheHashOfItsTextWorkedOutNow)
{
    EXPECT_EQ(std::size(DECLARED_LABELS), 97u);
    for (const DeclaredLabel& row : DECLARED_LABELS) {
        const std::string copy(row.m_pText);
        EXPECT_EQ(row.m_pLabel->m_uValue, ZrLabel8::HashName(copy.c_str())) << row.m_pText;
        EXPECT_EQ(*row.m_pLabel, ZrLabel8(ZrConstString8(copy.c_str()))) << row.m_pText;
    }
    // Case counts: "Player" and "player" are two labels.
    EXPECT_NE(ZrMatchCommandNames::g_kLabelPlayer, ZrLabel8("player"));
    EXPECT_EQ(ZrMatchCommandNames::g_kLabelPlayer, ZrMatchSupporterNames::g_kLabelPlayer);
    EXPECT_EQ(ZrMatchCameraControllerNames::g_kLabelStadiumRoof, ZrTacticalEditorNames::g_kLabelStadiumRoof);
}

TEST(ZrRegistrationsTest, EachConstantTextIsAViewOfItsLiteralWithItsCountedLength)
{
    EXPECT_EQ(std::size(DECLARED_TEXTS8) + std::size(DECLARED_TEXTS16), 113u);
    for (const DeclaredText8& row : DECLARED_TEXTS8) {
        EXPECT_EQ(row.m_pView->Length(), std::strlen(row.m_pText)) << row.m_pText;
        EXPECT_EQ(std::string(row.m_pView->CStr(), row.m_pView->Length()), row.m_pText);
    }
    for (const DeclaredText16& row : DECLARED_TEXTS16) {
        const std::u16string expected(row.m_pText);
        EXPECT_EQ(row.m_pView->Length(), expected.size());
        EXPECT_TRUE(std::u16string(row.m_pView->CStr(), row.m_pView->Length()) == expected);
    }
    // The skills modifiers file's "X" is the one 8-bit name of its list.
    EXPECT_EQ(ZrSkillsModifiersNames::g_kText8X.Length(), 1u);
    EXPECT_EQ(ZrSkillsModifiersNames::g_kText16FunctionDelta.Length(), 5u);
}

// The class descriptors of the club-world and match run whose classes have landed: each registered once by name,
// the enumerations among them as enumerations.
TEST(ZrRegistrationsTest, TheLandedClubWorldAndMatchDescriptorsAreRegisteredByName)
{
    ZrStartObjectModelForTests();
    const char* const landed[] = {
        "ZrAiAgentEntity", "ZrAudioPreferenceWindow", "ZrBuildingZoomCameraController", "ZrBuildingsContextComponent",
        "ZrDirector", "ZrEntityFactory", "ZrEntityFactory::EntityHandler", "ZrEntityFactory::PlayerCreationData",
        "ZrEntitySpawner", "ZrGomapComponent", "ZrGuiCursor", "ZrGuiCursorJoypad", "ZrGuiInterfaceGameHUD",
        "ZrGuiInterfacePlayerIcons", "ZrInputEventsPickerComponent", "ZrLabelDateHashMap", "ZrNonplayerDataComponent",
        "ZrObjectOwnershipManager", "ZrPersonAiComponent", "ZrPlayerAiComponent", "ZrPlayerPositionComponent",
        "ZrPlayersPresentationOverlay", "ZrSaveGameHeader", "ZrScheduledEventManager", "ZrTrainingActivity",
        "ZrTrainingPossessionComponent"};
    const char* const enumerations[] = {"ZrEntityFactory::DressingType", "ZrEntityFactory::LocationType",
                                        "ZrEntityFactory::WeatherType", "ZrVice"};
    std::set<const void*> seen;
    for (const char* name : landed) {
        const ZrRttiGenericType* type = ZrRttiManager::GetRttiByName(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(seen.insert(type).second) << name;
    }
    for (const char* name : enumerations) {
        const ZrRttiGenericType* type = ZrRttiManager::GetRttiByName(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(seen.insert(type).second) << name;
        EXPECT_EQ(type->GetKind(), ZrRttiGenericType::KIND_ENUMERATION) << name;
    }
}
