// ZrCareerRun tests: the career options' values and help, the settings a career run forces, and the listener driven by
// a real phase director's day switches on the build's world: the quit after the save of the budget's last day or
// season, the failed save and the watchdog, each ending in its one line.
#include "game/app/ZrCareerRun.h"

#include "ai/ZrGomapSchedule.h"
#include "app/ZrApplication.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "app/ZrProcessStart.h"
#include "core/ZrCommandLine.h"
#include "core/ZrSettings.h"
#include "engine/main/EnSystem.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/flow/ZrPhaseDirector.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "career/save/ZrSaveGamePart.h"
#include "io/ZrTempFolderFixture.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestBuildWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{
ZrCommandLine* NewCommandLine(const std::vector<std::string>& arguments)
{
    ZrCommandLine* commandLine = new ZrCommandLine();
    commandLine->AddArgument(ZrConstString16(u"btv"));
    for (const std::string& argument : arguments) {
        ZrString16 text;
        text.FromUtf8(argument.c_str());
        commandLine->AddArgument(text);
    }
    return commandLine;
}

// The settings a test changes, put back after it.
const char* const kTouchedKeys[] = {"ZR_CAREER_RUN_NEW_CAREER",
                                    "ZR_CAREER_RUN_CONTINUE",
                                    "ZR_CAREER_RUN_CLUB",
                                    "ZR_CAREER_RUN_DAYS",
                                    "ZR_CAREER_RUN_SEASONS",
                                    "ZR_CAREER_RUN_SEED",
                                    "ZR_CAREER_RUN_MATCH_ENGINE",
                                    "ZR_CAREER_RUN_TRAINING",
                                    "ZR_CAREER_RUN_FRAMES_PER_DAY",
                                    "ZR_GAME_USER_SQUAD",
                                    "ZR_DEBUG_AUTOMATIC_PLAYGROUND_SKIP",
                                    "ZR_DEBUG_AUTOMATIC_MATCH_SKIP",
                                    "ZR_DEBUG_AUTOMATIC_PRESENTATION_SKIP",
                                    "ZR_LAUNCHPAD_ENABLE_RESIDENT_DEBUG_WINDOW",
                                    "ZR_ENGINE_APP_ENABLE_FIXED_TIME_STEP_MODE",
                                    "ZR_LAUNCHPAD_AUTO_CONTINUE",
                                    "ZR_ENGINE_APP_HEADLESS_FRAMES"};

class SettingsScope
{
public:
    SettingsScope()
    {
        for (const char* key : kTouchedKeys) {
            ZrString16 text;
            ZrSettings::Lock();
            ZrSettings::FormatRecord(ZrSettings::FindLocked(key), &text);
            ZrSettings::Unlock();
            m_vSaved.push_back(text);
        }
    }
    ~SettingsScope()
    {
        for (size_t i = 0; i < m_vSaved.size(); ++i)
            ZrSettings::SetFromText(kTouchedKeys[i], ZrSettings::GetTypeName(ZrSettings::GetType(kTouchedKeys[i])),
                                    m_vSaved[i], ZrSettings::RIGHTS_MASK);
    }

private:
    std::vector<ZrString16> m_vSaved;
};
} // namespace

TEST(CareerRunOptionsTest, ValuesAreBoundedAndCheckedInOneLine)
{
    const std::string longName(ZrCareerRun::MAX_CLUB_NAME + 1, 'x');
    const struct
    {
        std::vector<std::string> m_vArguments;
        std::string m_strError; // empty: accepted
    } rows[] = {
        {{"--new-career", "--days", "10", "--seasons", "2", "--club", "Norlund Club"}, ""},
        {{"--continue", "--days", "0"}, ""},
        {{"--days"}, "--days needs a value"},
        {{"--days", "abc"}, "--days takes a whole number from 0 to 36500, not \"abc\""},
        {{"--days", "-1"}, "--days takes a whole number from 0 to 36500, not \"-1\""},
        {{"--days", "36501"}, "--days takes a whole number from 0 to 36500, not \"36501\""},
        {{"--days", "99999999999"}, "--days takes a whole number from 0 to 36500, not \"99999999999\""},
        {{"--days", " 5"}, "--days takes a whole number from 0 to 36500, not \" 5\""},
        {{"--seasons", "0"}, "--seasons takes a whole number from 1 to 100, not \"0\""},
        {{"--club", ""}, "--club takes a name of 1 to 64 printable characters, not \"\""},
        {{"--club", longName}, "--club takes a name of 1 to 64 printable characters, not \"" +
                                   std::string(40, 'x') + "...\""},
        {{"--club", "Tab\there"}, "--club takes a name of 1 to 64 printable characters, not \"Tab?here\""},
        {{"--new-career", "--continue"}, "--new-career and --continue exclude each other"},
        {{"--new-career", "--match-engine", "3d"}, ""},
        {{"--continue", "--match-engine", "simulated"}, ""},
        {{"--match-engine"}, "--match-engine needs a value"},
        {{"--match-engine", "3D"}, "--match-engine takes simulated or 3d, not \"3D\""},
        {{"--match-engine", ""}, "--match-engine takes simulated or 3d, not \"\""},
        // A flag other than the two modes never counts as one of them.
        {{"--training", "--new-career"}, ""},
        {{"--continue", "--training"}, ""},
        {{"--new-career", "--training", "--training-log", "out/rounds.log"}, ""},
        {{"--training-log"}, "--training-log needs a value"},
        {{"--training-log", ""}, "--training-log takes a name of 1 to 240 printable characters, not \"\""},
    };
    for (const auto& row : rows) {
        ZrCommandLine* commandLine = NewCommandLine(row.m_vArguments);
        std::string error;
        const bool accepted = ZrCareerRun::CheckArguments(*commandLine, &error);
        EXPECT_EQ(accepted, row.m_strError.empty()) << row.m_vArguments[0] << " " << error;
        if (!row.m_strError.empty()) {
            EXPECT_EQ(error, row.m_strError);
        }
        delete commandLine;
    }
}

TEST(CareerRunOptionsTest, OptionsSetTheirSettingsAndAreListedInTheHelp)
{
    SettingsScope settings;
    ZrCommandLine* commandLine =
        NewCommandLine({"--new-career", "--club", "Marby Falcons", "--days", "12", "--seasons", "3", "--training",
                        "--training-log", "out/rounds.log"});
    ZrCareerRun::RegisterOptions(commandLine);
    ASSERT_EQ(commandLine->Parse(), ZrCommandLine::RESULT_OK);
    EXPECT_TRUE(ZrCareerRun::IsNewCareerRequested());
    EXPECT_FALSE(ZrCareerRun::IsContinueRequested());
    EXPECT_TRUE(ZrCareerRun::IsTrainingRequested());
    // The watchdog's room for a session: 120 minutes at 20 game seconds a step of 0.04 s are 9,000 steps, and a
    // quarter more.
    EXPECT_EQ(ZrCareerRun::TrainingSessionFrames(), 11250u);
    EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_CAREER_RUN_DAYS"), 12u);
    EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_CAREER_RUN_SEASONS"), 3u);
    EXPECT_EQ(ZrToUtf8(ZrSettings::GetString16Unsafe("ZR_CAREER_RUN_CLUB")), ZrString8("Marby Falcons"));
    EXPECT_EQ(ZrToUtf8(ZrSettings::GetString16Unsafe("ZR_CAREER_RUN_TRAINING_LOG")), ZrString8("out/rounds.log"));
    const std::string help = commandLine->PrintHelp().CStr();
    for (const char* listed : {"--new-career ", "--continue ", "--club <value>", "--days <value>", "--seasons <value>",
                               "--training ", "--training-log <value>"}) {
        EXPECT_NE(help.find(listed), std::string::npos) << listed << "\n" << help;
    }
    delete commandLine;
}

TEST(CareerRunOptionsTest, TheMatchEngineOptionPlaysTheUsersMatchesIn3dOnlyInACareerRun)
{
    SettingsScope settings;
    const struct
    {
        std::vector<std::string> m_vArguments;
        bool m_b3d;
        bool m_bSkip; // the automatic match skip after ApplySettings
    } rows[] = {
        {{"--new-career", "--days", "3"}, false, true},
        {{"--new-career", "--match-engine", "simulated"}, false, true},
        {{"--new-career", "--match-engine", "3d"}, true, false},
        {{"--continue", "--match-engine", "3d"}, true, false},
        {{"--match-engine", "3d"}, false, false}, // no career run: nothing forced
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(ZrSettings::SetBool("ZR_CAREER_RUN_NEW_CAREER", ZrSettings::RIGHTS_MASK, false));
        ASSERT_TRUE(ZrSettings::SetBool("ZR_CAREER_RUN_CONTINUE", ZrSettings::RIGHTS_MASK, false));
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_CAREER_RUN_MATCH_ENGINE", ZrSettings::RIGHTS_MASK,
                                                 ZrConstString16(u"simulated")));
        ASSERT_TRUE(ZrSettings::SetBool("ZR_DEBUG_AUTOMATIC_MATCH_SKIP", ZrSettings::RIGHTS_MASK, false));
        ZrCommandLine* commandLine = NewCommandLine(row.m_vArguments);
        ZrCareerRun::RegisterOptions(commandLine);
        ASSERT_EQ(commandLine->Parse(), ZrCommandLine::RESULT_OK) << row.m_vArguments.back();
        std::string error;
        ASSERT_TRUE(ZrCareerRun::CheckArguments(*commandLine, &error)) << error;
        ASSERT_TRUE(ZrCareerRun::ApplySettings());
        EXPECT_EQ(ZrCareerRun::IsMatchIn3dRequested(), row.m_b3d) << row.m_vArguments.back();
        EXPECT_EQ(ZrSettings::GetBoolUnsafe("ZR_DEBUG_AUTOMATIC_MATCH_SKIP"), row.m_bSkip) << row.m_vArguments.back();
        const std::string help = commandLine->PrintHelp().CStr();
        EXPECT_NE(help.find("--match-engine <value>"), std::string::npos) << help;
        delete commandLine;
    }
}

TEST(CareerRunOptionsTest, ACareerRunForcesItsModeAndTheClub)
{
    SettingsScope settings;
    const struct
    {
        bool m_bNewCareer;
        bool m_bContinue;
        bool m_bForced;
    } rows[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const auto& row : rows) {
        ASSERT_TRUE(ZrSettings::SetBool("ZR_DEBUG_AUTOMATIC_PLAYGROUND_SKIP", ZrSettings::RIGHTS_MASK, false));
        ASSERT_TRUE(ZrSettings::SetBool("ZR_ENGINE_APP_ENABLE_FIXED_TIME_STEP_MODE", ZrSettings::RIGHTS_MASK, false));
        ASSERT_TRUE(ZrSettings::SetUint("ZR_ENGINE_APP_HEADLESS_FRAMES", ZrSettings::RIGHTS_MASK, 120));
        ASSERT_TRUE(ZrSettings::SetBool("ZR_CAREER_RUN_NEW_CAREER", ZrSettings::RIGHTS_USER, row.m_bNewCareer));
        ASSERT_TRUE(ZrSettings::SetBool("ZR_CAREER_RUN_CONTINUE", ZrSettings::RIGHTS_USER, row.m_bContinue));
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_CAREER_RUN_CLUB", ZrSettings::RIGHTS_USER,
                                                 ZrConstString16(u"Tolvik Comets")));
        ASSERT_TRUE(ZrCareerRun::ApplySettings());
        EXPECT_EQ(ZrToUtf8(ZrSettings::GetString16Unsafe("ZR_GAME_USER_SQUAD")), ZrString8("Tolvik Comets"));
        for (const char* key : {"ZR_DEBUG_AUTOMATIC_PLAYGROUND_SKIP", "ZR_DEBUG_AUTOMATIC_MATCH_SKIP",
                                "ZR_DEBUG_AUTOMATIC_PRESENTATION_SKIP", "ZR_LAUNCHPAD_ENABLE_RESIDENT_DEBUG_WINDOW",
                                "ZR_ENGINE_APP_ENABLE_FIXED_TIME_STEP_MODE"})
            if (row.m_bForced) {
                EXPECT_TRUE(ZrSettings::GetBoolUnsafe(key)) << key;
            }
        EXPECT_EQ(ZrSettings::GetBoolUnsafe("ZR_ENGINE_APP_ENABLE_FIXED_TIME_STEP_MODE"), row.m_bForced);
        EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_ENGINE_APP_HEADLESS_FRAMES"), row.m_bForced ? 0u : 120u);
        if (row.m_bForced) {
            EXPECT_EQ(ZrSettings::GetBoolUnsafe("ZR_LAUNCHPAD_AUTO_CONTINUE"), row.m_bContinue);
        }
    }
}

TEST(CareerRunOptionsTest, ASeedOnTheCommandLineSeedsAGamePlayedByAPerson)
{
    SettingsScope settings;
    const char* const keys[] = {"RANDOMIZER_GAME", "RANDOMIZER_SIMULATION", "RANDOMIZER_SHUFFLE"};
    std::vector<i32> saved;
    for (const char* key : keys)
        saved.push_back(ZrSettings::GetIntUnsafe(key));
    const struct
    {
        std::vector<std::string> m_vArguments;
        i32 m_iSeed; // -1: the clock seeds, as a game without the option does
    } rows[] = {{{"--seed", "7"}, 7}, {{"--club", "Norlund Club"}, -1}, {{"--new-career", "--seed", "7"}, 7}};
    for (const auto& row : rows) {
        for (const char* key : keys)
            ASSERT_TRUE(ZrSettings::SetInt(key, ZrSettings::RIGHTS_MASK, -1));
        ASSERT_TRUE(ZrSettings::SetBool("ZR_CAREER_RUN_NEW_CAREER", ZrSettings::RIGHTS_USER, false));
        ZrCommandLine* commandLine = NewCommandLine(row.m_vArguments);
        ZrCareerRun::RegisterOptions(commandLine);
        ASSERT_EQ(commandLine->Parse(), ZrCommandLine::RESULT_OK);
        std::string error;
        ASSERT_TRUE(ZrCareerRun::CheckArguments(*commandLine, &error)) << error;
        ASSERT_TRUE(ZrCareerRun::ApplySettings());
        for (const char* key : keys) {
            const i32 expected = row.m_iSeed < 0 ? -1 : ZrCareerRun::DeriveSeed(u32(row.m_iSeed), key);
            EXPECT_EQ(ZrSettings::GetIntUnsafe(key), expected) << row.m_vArguments[0] << " " << key;
        }
        delete commandLine;
    }
    for (size_t i = 0; i < saved.size(); ++i)
        ZrSettings::SetInt(keys[i], ZrSettings::RIGHTS_MASK, saved[i]);
}

namespace
{
// Days ended by a real phase director on a bare club level; the automatic save is written as a screen writes it.
class CareerRunTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(GetApplicationModule());
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ZrClearRunFailure();
        m_pSettings = new SettingsScope();
        m_vSaves.clear();
        m_uQuits = 0;
        m_bSaveDays = true;
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
        ASSERT_TRUE(ZrGomapSchedulesLibrary::Get().Load(ZrTestUtf8Path(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Gameplay/Schedules")));
        m_kTimer = new ZrGameTimer();
        m_kLevel = new ZrLevel();
        m_kPhases = new ZrPhaseDirector();
        m_kPhases->SetGameTimer(m_kTimer.Get());
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kPhases.Get()));
        ZrEventsManager* events = ZrEventsManager::Instance();
        events->Subscribe(&g_kEventGamePostPhaseSkip, ZrEventDelegate{this, &OnPostPhaseSkip});
        events->Subscribe(&g_kEventApplicationQuit, ZrEventDelegate{this, &OnQuit});
        events->ApplyPendingSubscriptions();
        m_kRun.SetDayLevel(m_kLevel.Get());
    }
    void TearDown() override
    {
        m_kRun.End();
        ZrEventsManager* events = ZrEventsManager::Instance();
        events->Unsubscribe(&g_kEventGamePostPhaseSkip, ZrEventDelegate{this, &OnPostPhaseSkip});
        events->Unsubscribe(&g_kEventApplicationQuit, ZrEventDelegate{this, &OnQuit});
        m_kLevel->DetachAllComponents(false);
        events->DispatchQueuedMessages();
        events->ApplyPendingSubscriptions();
        delete m_pSettings;
        ZrClearRunFailure();
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrTempFolderFixture::TearDown();
    }
    static void OnPostPhaseSkip(void* object, const ZrEventMessage&)
    {
        CareerRunTest* self = static_cast<CareerRunTest*>(object);
        if (self->m_bSaveDays)
            self->m_vSaves.push_back(ZrSaveGameHelper::Instance()->SaveGame(nullptr)
                                         ? ZrSaveGameHelper::Instance()->GetCurrentSlot()
                                         : ZrSaveGameHelper::NO_SLOT);
    }
    static void OnQuit(void* object, const ZrEventMessage&) { ++static_cast<CareerRunTest*>(object)->m_uQuits; }

    void Begin(u32 days, u32 seasons, u32 framesPerDay)
    {
        ASSERT_TRUE(ZrSettings::SetUint("ZR_CAREER_RUN_DAYS", ZrSettings::RIGHTS_USER, days));
        ASSERT_TRUE(ZrSettings::SetUint("ZR_CAREER_RUN_SEASONS", ZrSettings::RIGHTS_USER, seasons));
        ASSERT_TRUE(ZrSettings::SetUint("ZR_CAREER_RUN_FRAMES_PER_DAY", ZrSettings::RIGHTS_USER, framesPerDay));
        m_kRun.Begin();
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    // Day n (from 1) of September: the director switches it, the events are delivered, the application updates.
    // seasonEnds: the day is the season's last.
    // afterSave: runs between the day's save and the application's update that checks it.
    void PlayDay(u32 n, bool seasonEnds, const std::function<void()>& afterSave = {})
    {
        const ZrDate day(2013, 9, n, 12, 0, 0);
        m_kTimer->SetLastSeasonDate(seasonEnds ? ZrDate(2013, 9, n) : ZrDate(2014, 6, 30));
        m_kTimer->SetStartDate(day);
        m_kTimer->SetDate(day);
        m_kTimer->GetDate();
        m_kPhases->SwitchPhase();
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        if (afterSave)
            afterSave();
        m_kRun.Update("IDLE", "ZrPlaygroundTestScreen", false);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
    }

    SettingsScope* m_pSettings = nullptr;
    ZrRefPtr<ZrGameTimer> m_kTimer;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrPhaseDirector> m_kPhases;
    ZrCareerRun m_kRun;
    bool m_bSaveDays = true;
    std::vector<i32> m_vSaves;
    u32 m_uQuits = 0;
};
} // namespace

TEST_F(CareerRunTest, TheRunQuitsAfterTheSaveOfItsLastDayOrSeason)
{
    const struct
    {
        u32 m_uDays;
        u32 m_uSeasons;
        std::set<u32> m_kSeasonEnds; // days that end a season
        u32 m_uQuitAfter;
    } rows[] = {
        {3, 1, {}, 3},      // the day budget
        {0, 1, {2}, 2},     // the season's end, no day limit
        {3, 1, {5}, 3},     // whichever comes first
        {0, 2, {2, 4}, 4},  // the second season's end
        {1, 1, {}, 1},
    };
    for (const auto& row : rows) {
        TearDown();
        SetUp();
        Begin(row.m_uDays, row.m_uSeasons, 0);
        testing::internal::CaptureStdout();
        for (u32 n = 1; n <= row.m_uQuitAfter; ++n) {
            EXPECT_EQ(m_uQuits, 0u) << row.m_uQuitAfter << " day " << n;
            PlayDay(n, row.m_kSeasonEnds.count(n) != 0);
        }
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(m_uQuits, 1u) << row.m_uQuitAfter;
        EXPECT_TRUE(m_kRun.HasPostedQuit());
        ASSERT_EQ(m_vSaves.size(), row.m_uQuitAfter);
        EXPECT_EQ(m_kRun.GetLastSaveSlot(), m_vSaves.back());
        EXPECT_EQ(m_kRun.GetLastSaveSlot(), ZrSaveGameHelper::Instance()->FindSaveSlot(true));
        // Quit once: days ended after it count no more.
        PlayDay(row.m_uQuitAfter + 1, false);
        EXPECT_EQ(m_uQuits, 1u);
        EXPECT_EQ(m_kRun.GetDaysPlayed(), row.m_uQuitAfter);
        // The first days take the three career slots in turn.
        for (u32 i = 0; i < 3 && i < m_vSaves.size(); ++i) {
            EXPECT_EQ(m_vSaves[i], i32(i));
        }
        EXPECT_FALSE(ZrHasReportedRunFailure());
        EXPECT_NE(printed.find("Days played in this run: " + std::to_string(row.m_uQuitAfter) + "\n"),
                  std::string::npos)
            << printed;
        EXPECT_NE(printed.find("Last save: slot " + std::to_string(m_kRun.GetLastSaveSlot()) + "\n"), std::string::npos)
            << printed;
        m_kRun.End();
    }
}

TEST_F(CareerRunTest, TheDaysCheckTakesTheLatestSlotFoundAfterItsSaveAndNoEarlierOne)
{
    Begin(10, 1, 0);
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    PlayDay(1, false);
    // A look-up made before the day's save is not kept: the check reads the slots.
    m_kRun.NoteLatestSlot(m_vSaves.back());
    PlayDay(2, false);
    EXPECT_FALSE(m_kRun.HasFailed());
    EXPECT_EQ(m_kRun.GetLastSaveSlot(), m_vSaves.back());

    // Found after the save, as the application opens the next screen: the check reads no slot's files again.
    u64 hashed = 0;
    i32 found = ZrSaveGameHelper::NO_SLOT;
    PlayDay(3, false, [&] {
        found = saves->FindSaveSlot(true);
        m_kRun.NoteLatestSlot(found);
        hashed = ZrSaveGamePart::GetFilesHashed();
    });
    EXPECT_EQ(ZrSaveGamePart::GetFilesHashed(), hashed);
    EXPECT_FALSE(m_kRun.HasFailed());
    EXPECT_EQ(found, m_vSaves.back());
    EXPECT_EQ(m_kRun.GetLastSaveSlot(), found);

    // A day whose save did not land: the slot found after it is the previous day's, and the run fails as it does
    // when the check reads the slots itself.
    m_bSaveDays = false;
    testing::internal::CaptureStderr();
    PlayDay(4, false, [&] { m_kRun.NoteLatestSlot(saves->FindSaveSlot(true)); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "btv: the automatic save of 2013-09-04 (season week 5) failed\n");
    EXPECT_TRUE(m_kRun.HasFailed());
}

TEST_F(CareerRunTest, AFailedSaveEndsTheRunWithOneLine)
{
    // The first day without any save before it, a later one, and one after the slots have turned round.
    for (u32 failing : {1u, 2u, 5u}) {
        TearDown();
        SetUp();
        Begin(10, 1, 0);
        for (u32 n = 1; n < failing; ++n)
            PlayDay(n, false);
        ASSERT_FALSE(m_kRun.HasFailed());
        m_bSaveDays = false;
        testing::internal::CaptureStderr();
        PlayDay(failing, false);
        // The career's own day and week, not the run's count.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "btv: the automatic save of 2013-09-0" +
                                                              std::to_string(failing) + " (season week " +
                                                              std::to_string(failing + 1) + ") failed\n");
        EXPECT_TRUE(m_kRun.HasFailed());
        EXPECT_TRUE(ZrHasReportedRunFailure());
        EXPECT_EQ(m_uQuits, 0u);
        // A failed run counts no more days.
        PlayDay(failing + 1, false);
        EXPECT_EQ(m_kRun.GetDaysPlayed(), failing);
    }
}

TEST_F(CareerRunTest, TheWatchdogEndsAStuckDayNamingTheStateAndTheScreen)
{
    const struct
    {
        u32 m_uFramesPerDay;
        u32 m_uRunningSteps;
        u32 m_uLoadingSteps;
        bool m_bFails;
    } rows[] = {
        {4, 4, 0, false},
        {4, 5, 0, true},
        {4, 4, 3000, false}, // steps spent loading are counted apart
        {4, 0, 4001, true},  // a load that never ends
        {0, 100000, 0, false},
    };
    for (const auto& row : rows) {
        TearDown();
        SetUp();
        Begin(0, 1, row.m_uFramesPerDay);
        // A day that ends restarts the count.
        for (u32 i = 0; i < row.m_uFramesPerDay; ++i)
            m_kRun.Update("IDLE", "ZrPlaygroundTestScreen", false);
        PlayDay(1, false);
        testing::internal::CaptureStderr();
        for (u32 i = 0; i < row.m_uLoadingSteps; ++i)
            m_kRun.Update("WAIT_LOADED", "ZrMatchTestScreen", true);
        for (u32 i = 0; i < row.m_uRunningSteps; ++i)
            m_kRun.Update("WAIT_FRAMES", "ZrMatchTestScreen", false);
        const std::string line = testing::internal::GetCapturedStderr();
        EXPECT_EQ(m_kRun.HasFailed(), row.m_bFails) << row.m_uRunningSteps << " " << row.m_uLoadingSteps;
        if (row.m_bFails && row.m_uLoadingSteps == 0) {
            EXPECT_EQ(line, "btv: the day after 2013-09-01 (season week 2) did not end within 4 frames: switch state "
                            "WAIT_FRAMES, on the match day\n");
        }
        if (row.m_bFails && row.m_uLoadingSteps != 0) {
            EXPECT_EQ(line, "btv: the day after 2013-09-01 (season week 2) did not end within 4 frames (a screen still "
                            "loading): switch state WAIT_LOADED, on the match day\n");
        }
        if (!row.m_bFails) {
            EXPECT_EQ(line, "");
        }
    }
}
