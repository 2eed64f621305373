// ZrPhaseDirector_test: the bundled calendar and schedules, a day's start past its transition phase, the day switch's
// events in priority order and the launch of the next day, forced club-grounds days, the turn of a season, the
// fade-led end of a day and the "JumpToDay" command.
#include "game/flow/ZrPhaseDirector.h"

#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "engine/main/EnSystem.h"
#include "core/ZrLibraryModule.h"
#include "core/ZrString.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "game/flow/ZrPhaseSetupEvent.h"
#include "rtti/ZrEventsManager.h"
#include "game/screens/ZrScreenTransitionLevelComponent.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiModule.h"
#include "io/ZrFileSystem.h"
#include "match/ZrGameEvents.h"
#include "media/audio/ZrAudioDirector.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestDocuments.h"
#include "tests/ZrTestRttiStream.h"
#include "tests/ZrTestUserClub.h"
#include "world/ZrPersistentComponentLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

extern bool g_bPlaygroundSkipMatches;
extern bool g_bDebugAutomaticPlaygroundSkip;

namespace
{
ZrPath GamedataPath(const char* relative)
{
    ZrString16 wide;
    wide.FromString8(ZrConstString8((std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + relative).c_str()));
    return ZrPath(wide);
}

void RecordPhaseEvent(void* object, const ZrEventMessage& message)
{
    static_cast<std::vector<const ZrEventId*>*>(object)->push_back(message.GetEventId());
}

ZrEventId* const WATCHED[] = {&g_kEventGameStartOfPlaygroundDay, &g_kEventGameStartOfMatchDay,
                              &g_kEventGamePhaseSkip, &g_kEventGameEndOfPlaygroundDay,
                              &g_kEventGameEndOfMatchDay, &g_kEventGamePostPhaseSkip,
                              &g_kEventGameContinueGame, &g_kEventGameLaunchMatchscreen,
                              &g_kEventGameScreenFadeoutCompleted, &g_kEventGameScreenFadeinCompleted,
                              &g_kEventGameAgentPlaceChanged};

class PhaseDirectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrLogger::Create();
        // The fade's render click is an engine object.
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ASSERT_TRUE(m_kDocuments.Start());
        m_pEvents = std::make_unique<ZrTestEventsScope>();
        // A folder already read is not read again: the library keeps the schedules for the whole run.
        ASSERT_TRUE(ZrGomapSchedulesLibrary::Get().Load(GamedataPath("Scripts/Gameplay/Schedules")));
        // The folder holds the people's day schedules too; the phase director's two are among them.
        ASSERT_NE(ZrGomapSchedulesLibrary::Get().Find(ZrLabel8("PhaseDirectorStandardWorkdaySchedule")), nullptr);
        ASSERT_NE(ZrGomapSchedulesLibrary::Get().Find(ZrLabel8("PhaseDirectorMatchDaySchedule")), nullptr);
        for (ZrEventId* id : WATCHED)
            ZrEventsManager::Instance()->Subscribe(id, ZrEventDelegate{&m_kSeen, &RecordPhaseEvent});
        m_kTimer = new ZrGameTimer();
        m_kTimer->SetStartDate(ZrDate(2013, 9, 2, 7, 0, 0));
        m_kTimer->SetFirstSeasonDate(ZrDate(2013, 7, 1));
        m_kTimer->SetLastSeasonDate(ZrDate(2014, 6, 30));
        m_kLevel = new ZrLevel();
    }
    void TearDown() override
    {
        for (ZrEventId* id : WATCHED)
            ZrEventsManager::Instance()->Unsubscribe(id, ZrEventDelegate{&m_kSeen, &RecordPhaseEvent});
        m_kLevel->DetachAllComponents(false);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        m_pEvents.reset();
        m_kDocuments.Stop();
    }
    // A phase director on the level with the bundled calendar; with a fade when asked.
    ZrPhaseDirector* Attach(bool withFade)
    {
        if (withFade) {
            m_kFade = new ZrScreenTransitionLevelComponent();
            m_kFade->SetFadeTime(500.0f);
            EXPECT_TRUE(m_kLevel->AttachComponent(m_kFade.Get()));
        }
        m_kPhases = new ZrPhaseDirector();
        m_kPhases->SetGameTimer(m_kTimer.Get());
        EXPECT_TRUE(m_kLevel->AttachComponent(m_kPhases.Get()));
        EXPECT_TRUE(m_kPhases->LoadCalendar(GamedataPath("Scripts/Gameplay/PhaseDirectorCalendar/PhaseDirectorCalendar.xml")));
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        return m_kPhases.Get();
    }
    void Deliver() { ZrEventsManager::Instance()->DispatchQueuedMessages(); }
    // Frames of the fade at real time t.
    void FadeFrame(f32 t)
    {
        ZrUpdateContext context;
        context.SetRealTime(t);
        m_kFade->Update(context);
        m_kFade->AdvanceFade();
        Deliver();
    }
    u32 Count(const ZrEventId* id) const
    {
        u32 n = 0;
        for (const ZrEventId* e : m_kSeen)
            n += e == id;
        return n;
    }

    std::unique_ptr<ZrTestEventsScope> m_pEvents;
    ZrTestDocuments m_kDocuments;
    ZrRefPtr<ZrGameTimer> m_kTimer;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrPhaseDirector> m_kPhases;
    ZrRefPtr<ZrScreenTransitionLevelComponent> m_kFade;
    std::vector<const ZrEventId*> m_kSeen;
};
} // namespace

TEST_F(PhaseDirectorTest, BundledCalendarAndSchedules)
{
    ZrPhaseDirector* phases = Attach(false);
    const auto& days = phases->GetDaySpecifications();
    // A club-grounds day (the week before a match), then the match day, which jumps back.
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].m_eDayType, u32(ZrPhaseDirector::DAYTYPE_PLAYGROUND));
    EXPECT_EQ(days[1].m_eDayType, u32(ZrPhaseDirector::DAYTYPE_MATCH));
    EXPECT_EQ(days[1].m_kCommandsByTrigger.count(ZrLabel8("EndOfDay").m_uValue), 1u);

    const ZrGomapSchedule* work = ZrGomapSchedulesLibrary::Get().Find(ZrLabel8("PhaseDirectorStandardWorkdaySchedule"));
    ASSERT_NE(work, nullptr);
    EXPECT_FLOAT_EQ(work->GetScheduleEntryTimeStart(ZrLabel8("WorkPhase")), 8.5f * 3600.0f);
    // Outside every entry of the active schedule (none yet) the phase is the empty label.
    EXPECT_TRUE(phases->GetCurrentScheduledPhase().IsEmpty());
}

TEST_F(PhaseDirectorTest, DayStartsPastItsTransitionAndSwitchesInPriorityOrder)
{
    ZrPhaseDirector* phases = Attach(false);
    // At 07:00 the day is in its morning transition: the start moves the clock to the work phase first.
    phases->StartDay(ZrPhaseDirector::DAYTYPE_PLAYGROUND);
    EXPECT_EQ(phases->GetCurrentScheduledPhase(), ZrLabel8("WorkPhase"));
    EXPECT_EQ(m_kTimer->GetDate().GetHour(), 8u);
    EXPECT_EQ(m_kTimer->GetDate().GetMinute(), 30u);
    Deliver();
    ASSERT_EQ(m_kSeen.size(), 1u);
    EXPECT_EQ(m_kSeen[0], &g_kEventGameStartOfPlaygroundDay);

    // The level finishes loading without a fade: the day runs at once.
    ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventEngineLevelLoaded, nullptr));
    Deliver();
    EXPECT_EQ(phases->GetTransitionState(), u32(ZrPhaseDirector::TRANSITION_DAY_RUNNING));

    m_kSeen.clear();
    // Something of priority 0 queued first is still delivered after the three day-switch events.
    ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventGameAgentPlaceChanged, nullptr));
    phases->SwitchPhase();
    EXPECT_TRUE(phases->IsSkippingPhase());
    EXPECT_TRUE(m_kTimer->IsPaused());
    Deliver();
    const std::vector<const ZrEventId*> expected = {&g_kEventGamePhaseSkip, &g_kEventGameEndOfPlaygroundDay,
                                                    &g_kEventGamePostPhaseSkip, &g_kEventGameAgentPlaceChanged,
                                                    &g_kEventGameLaunchMatchscreen};
    EXPECT_EQ(m_kSeen, expected);
    // The match day belongs to the week of its club-grounds day.
    EXPECT_EQ(phases->GetNextWeekSeason(), 1u);
    EXPECT_EQ(phases->GetNextWeekSeasonNumber(), 1u);
    EXPECT_EQ(phases->m_uDaySpecificationIndex, 1u);
}

TEST_F(PhaseDirectorTest, CalendarLeadsToTheMatchDayAndJumpsBackToItsStart)
{
    ZrPhaseDirector* phases = Attach(false);
    // The club day, then the match day.
    for (u32 day = 0; day < 1; ++day) {
        phases->StartDay(phases->GetDayType());
        phases->SwitchPhase();
        m_kSeen.clear();
        Deliver();
    }
    EXPECT_EQ(phases->GetDayType(), ZrPhaseDirector::DAYTYPE_MATCH);
    EXPECT_EQ(Count(&g_kEventGameLaunchMatchscreen), 1u);
    phases->StartDay(ZrPhaseDirector::DAYTYPE_MATCH);
    phases->SwitchPhase();
    Deliver();
    EXPECT_EQ(phases->GetNumDaysByType(ZrPhaseDirector::DAYTYPE_MATCH), 1u);
    // The match day's end of day jumps back to the club day.
    EXPECT_EQ(phases->m_uDaySpecificationIndex, 0u);
    EXPECT_EQ(phases->GetDayType(), ZrPhaseDirector::DAYTYPE_PLAYGROUND);
}

TEST_F(PhaseDirectorTest, SkippedMatchesAndTheTurnOfASeason)
{
    g_bPlaygroundSkipMatches = true;
    ZrPhaseDirector* phases = Attach(false);
    g_bPlaygroundSkipMatches = false;
    for (u32 day = 0; day < 6; ++day) {
        phases->StartDay(phases->GetDayType());
        phases->SwitchPhase();
        Deliver();
        EXPECT_EQ(phases->GetNextDayType(), ZrPhaseDirector::DAYTYPE_PLAYGROUND);
    }
    EXPECT_EQ(Count(&g_kEventGameLaunchMatchscreen), 0u);
    // The skipped match days are still counted: every other calendar day is one.
    EXPECT_EQ(phases->GetNumDaysByType(ZrPhaseDirector::DAYTYPE_MATCH), 3u);

    // Past the last season date: the calendar restarts with a club-grounds day and week 1 of the next season.
    const u32 season = phases->GetNextWeekSeason();
    phases->StartDay(phases->GetDayType());
    ASSERT_EQ(phases->m_uDaySpecificationIndex, 0u);
    m_kTimer->SetDate(ZrDate(2014, 7, 2, 9, 0, 0));
    phases->SwitchPhase();
    EXPECT_EQ(phases->GetNextDayType(), ZrPhaseDirector::DAYTYPE_PLAYGROUND);
    EXPECT_EQ(phases->m_uDaySpecificationIndex, 0u);
    EXPECT_EQ(phases->GetNextWeekSeasonNumber(), 1u);
    EXPECT_EQ(phases->GetNextWeekSeason(), season + 1);
}

TEST_F(PhaseDirectorTest, FadeLedEndOfDay)
{
    // The level music is prepared from the bundled configuration and starts by itself; its ambience is not prepared.
    ZrPath previousDir;
    ASSERT_TRUE(ZrFileSystem::GetCurrentDir(previousDir));
    ASSERT_TRUE(ZrFileSystem::SetCurrentDir(GamedataPath(""), true));
    ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR));
    ZrRefPtr<ZrAudioDirector> audio(new ZrAudioDirector());
    ASSERT_TRUE(m_kLevel->AttachComponent(audio.Get()));
    ZrDesignerEventComplexPlayerConfigurator* level = audio->PreparePlayer(ZrLabel8("LEVEL_MUSIC"));
    ASSERT_NE(level, nullptr);
    level->Update();
    ZrDesignerEventSimplePlayer* music = level->GetPlayer(ZrConstString8("Grounds"));
    ASSERT_NE(music, nullptr);
    // An automatic player starts in the audio update.
    ZrUpdateContext audioStep;
    ZrDesignerEventManager::Get()->Update(audioStep);
    EXPECT_TRUE(music->IsPlaying());
    ZrPhaseDirector* phases = Attach(true);
    phases->StartDay(ZrPhaseDirector::DAYTYPE_PLAYGROUND);
    ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventEngineLevelLoaded, nullptr));
    Deliver();
    EXPECT_EQ(phases->GetTransitionState(), u32(ZrPhaseDirector::TRANSITION_FADING_IN));
    FadeFrame(1.0f);
    FadeFrame(1.5f);
    EXPECT_EQ(phases->GetTransitionState(), u32(ZrPhaseDirector::TRANSITION_DAY_RUNNING));

    phases->TriggerEndOfPhaseTransition();
    phases->TriggerEndOfPhaseTransition();
    EXPECT_EQ(phases->GetTransitionState(), u32(ZrPhaseDirector::TRANSITION_FADING_OUT));
    // The music fades with the picture, once: it plays until the fade's time has run.
    ASSERT_EQ(audio->GetFadeOuts().size(), 1u);
    EXPECT_EQ(audio->GetFadeOuts()[0].m_kPlayer, ZrLabel8("LEVEL_MUSIC"));
    EXPECT_EQ(audio->GetFadeOuts()[0].m_kSound, ZrLabel8("Grounds"));
    EXPECT_EQ(audio->GetFadeOuts()[0].m_uMilliseconds, 500u);
    ZrUpdateContext step;
    step.SetUpdateTimeDelta(0.3f);
    audio->Update(step);
    EXPECT_TRUE(music->IsPlaying());
    audio->Update(step);
    EXPECT_FALSE(music->IsPlaying());
    // A fade into nothing ends once its fade-in time has run as well.
    EXPECT_EQ(audio->GetRunningFadeCount(), 1u);
    audio->Update(step);
    audio->Update(step);
    EXPECT_EQ(audio->GetRunningFadeCount(), 0u);
    FadeFrame(2.0f);
    FadeFrame(2.5f);
    Deliver();
    // One fade out, one day switch.
    EXPECT_EQ(Count(&g_kEventGameScreenFadeoutCompleted), 1u);
    EXPECT_EQ(Count(&g_kEventGameEndOfPlaygroundDay), 1u);
    EXPECT_TRUE(phases->IsSkippingPhase());
    // The day switch moved the clock to the end of the work phase.
    EXPECT_EQ(m_kTimer->GetDate().GetHour(), 18u);
    m_kLevel->DetachAllComponents(false);
    ZrStopAudioForTests();
    ZrFileSystem::SetCurrentDir(previousDir, true);
}

// What a save keeps of the director: the day type (a reflected enumeration), the day counts, the week and the
// calendar day, so that the next day's screen goes on where this one stopped.
TEST_F(PhaseDirectorTest, DayFieldsOutliveASave)
{
    auto* type = static_cast<ZrRttiEnumeratorType*>(ZrRttiManager::GetRttiByName("ZrPhaseDirector::DayType"));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(ZrRttiType<ZrPhaseDirector::DayType>::Get(), type);
    const struct
    {
        const char* m_pName;
        i64 m_iValue;
    } constants[] = {{"DAYTYPE_PLAYGROUND", 0}, {"DAYTYPE_MATCH", 1}};
    for (const auto& row : constants) {
        const i32 index = type->FindEnumeratorConstantIndexByName(row.m_pName);
        ASSERT_GE(index, 0) << row.m_pName;
        ZrRttiArg value;
        type->GetEnumeratorConstantValue(u32(index), &value);
        EXPECT_EQ(ZrRttiArg::GetIntegerValue(&value), row.m_iValue) << row.m_pName;
    }

    ZrRefPtr<ZrPhaseDirector> phases(new ZrPhaseDirector());
    phases->m_bFirstPhase = false;
    phases->m_kPhaseStartGameTime = ZrDate(2013, 9, 5, 18, 0, 0);
    phases->m_eDayType = ZrPhaseDirector::DAYTYPE_MATCH;
    phases->m_aNumDaysByType[0] = 5;
    phases->m_aNumDaysByType[1] = 2;
    phases->m_uNextWeekSeasonNumber = 6;
    phases->m_uDaySpecificationIndex = 4;
    const std::vector<u8> bytes = ZrTestSaveBinary(ZrPhaseDirector::GetStaticRtti(), phases.Get());
    // Read back as the career's persistent components are.
    ZrRefPtr<ZrComponent> component =
        ZrPersistentComponentLoader::ReadComponent(bytes.data(), bytes.size(), ZrPhaseDirector::GetStaticRtti(), "test");
    ASSERT_TRUE(component);
    ZrPhaseDirector* read = static_cast<ZrPhaseDirector*>(component.Get());
    EXPECT_FALSE(read->m_bFirstPhase);
    EXPECT_TRUE(read->m_kPhaseStartGameTime == phases->m_kPhaseStartGameTime);
    EXPECT_EQ(read->GetDayType(), ZrPhaseDirector::DAYTYPE_MATCH);
    EXPECT_EQ(read->m_aNumDaysByType[0], 5u);
    EXPECT_EQ(read->m_aNumDaysByType[1], 2u);
    EXPECT_EQ(read->m_uNextWeekSeasonNumber, 6u);
    EXPECT_EQ(read->m_uDaySpecificationIndex, 4u);
}

TEST_F(PhaseDirectorTest, AutomaticSkipEndsTheDayAfterItsFadeIn)
{
    g_bDebugAutomaticPlaygroundSkip = true;
    ZrPhaseDirector* phases = Attach(true);
    phases->StartDay(ZrPhaseDirector::DAYTYPE_PLAYGROUND);
    ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventEngineLevelLoaded, nullptr));
    Deliver();
    FadeFrame(1.0f);
    FadeFrame(1.5f);
    EXPECT_EQ(phases->GetTransitionState(), u32(ZrPhaseDirector::TRANSITION_FADING_OUT));
    FadeFrame(2.0f);
    FadeFrame(2.5f);
    g_bDebugAutomaticPlaygroundSkip = false;
    EXPECT_EQ(Count(&g_kEventGameEndOfPlaygroundDay), 1u);
}

// A held automatic skip lets the day run from its fade-in until the first step strictly past the hold on the
// level's clock (not the director's own timer), and holds that day only.
TEST_F(PhaseDirectorTest, AHeldAutomaticSkipEndsTheDayOnlyPastTheHoldOnTheLevelsClock)
{
    g_bDebugAutomaticPlaygroundSkip = true;
    ZrPhaseDirector* phases = Attach(true);
    ZrGameTimer* clock = m_kLevel->GetGameTimer();
    ASSERT_TRUE(clock && clock != m_kTimer.Get());
    phases->HoldAutomaticSkip(100.0f);
    phases->StartDay(ZrPhaseDirector::DAYTYPE_PLAYGROUND);
    // The start drops an earlier hold; the screen holds its day after the start.
    phases->HoldAutomaticSkip(7200.0f);
    EXPECT_FALSE(phases->IsHoldingAutomaticSkip()) << "held from the day's fade-in only";
    ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventEngineLevelLoaded, nullptr));
    Deliver();
    FadeFrame(1.0f);
    FadeFrame(1.5f);
    EXPECT_EQ(phases->GetTransitionState(), u32(ZrPhaseDirector::TRANSITION_DAY_RUNNING));
    EXPECT_TRUE(phases->IsHoldingAutomaticSkip());
    ZrUpdateContext step;
    // The director's own timer running far ahead ends nothing.
    m_kTimer->AddSeconds(20000.0f);
    clock->AddSeconds(7200.0f);
    phases->Update(step);
    Deliver();
    EXPECT_EQ(phases->GetTransitionState(), u32(ZrPhaseDirector::TRANSITION_DAY_RUNNING)) << "exactly at the hold";
    clock->AddSeconds(0.8f);
    phases->Update(step);
    EXPECT_EQ(phases->GetTransitionState(), u32(ZrPhaseDirector::TRANSITION_FADING_OUT));
    EXPECT_FALSE(phases->IsHoldingAutomaticSkip());
    FadeFrame(2.0f);
    FadeFrame(2.5f);
    EXPECT_EQ(Count(&g_kEventGameEndOfPlaygroundDay), 1u);

    // The next day, not held again, ends at its fade-in.
    m_kSeen.clear();
    phases->StartDay(ZrPhaseDirector::DAYTYPE_PLAYGROUND);
    ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventEngineLevelLoaded, nullptr));
    Deliver();
    FadeFrame(3.0f);
    FadeFrame(3.5f);
    EXPECT_FALSE(phases->IsHoldingAutomaticSkip());
    EXPECT_EQ(phases->GetTransitionState(), u32(ZrPhaseDirector::TRANSITION_FADING_OUT));
    g_bDebugAutomaticPlaygroundSkip = false;
}

// A club-grounds day runs until its clock reaches the next midnight, then ends by itself; the skip to the next work
// phase stops there and ends the day too. A match day waits for its match.
TEST_F(PhaseDirectorTest, AClubGroundsDayRunsOutAtMidnight)
{
    const struct
    {
        u32 m_uHour;
        u32 m_uMinute;
        bool m_bSkip;
        u32 m_uStepsBeforeEnd; // steps that keep the day running before the one that ends it
    } cases[] = {
        {23, 59, false, 1}, // one minute short: the next minute's step ends it
        {18, 0, false, 1},  // the evening's transition keeps the day going
        {10, 0, true, 0},   // a skip in the work phase reaches the day's end
        {19, 30, true, 0},  // a skip in the evening goes forward, not back to 18:00
    };
    for (const auto& c : cases) {
        m_kLevel->DetachAllComponents(false);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        m_kTimer->SetPaused(false);
        m_kTimer->SetDate(ZrDate(2013, 9, 2, 7, 0, 0));
        ZrPhaseDirector* phases = Attach(false);
        phases->StartDay(ZrPhaseDirector::DAYTYPE_PLAYGROUND);
        ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventEngineLevelLoaded, nullptr));
        Deliver();
        ZrUpdateContext step;
        ZrDate end;
        EXPECT_FALSE(phases->GetDayEndDate(end));
        phases->Update(step);
        ASSERT_TRUE(phases->GetDayEndDate(end));
        EXPECT_EQ(end, ZrDate(2013, 9, 3, 0, 0, 0));
        m_kSeen.clear();
        m_kTimer->SetDate(ZrDate(2013, 9, 2, c.m_uHour, c.m_uMinute, 0));
        if (c.m_bSkip) {
            phases->SkipToNextScheduledPhase();
            EXPECT_EQ(m_kTimer->GetDate(), end) << c.m_uHour;
        }
        for (u32 n = 0; n < c.m_uStepsBeforeEnd; ++n) {
            phases->Update(step);
            EXPECT_EQ(phases->GetTransitionState(), u32(ZrPhaseDirector::TRANSITION_DAY_RUNNING)) << c.m_uHour;
            // Time passes to the next minute, or to the day's end.
            ZrDate later = m_kTimer->GetDate();
            later.AddDifference(ZrDateDifference(c.m_uHour == 23 ? 60 : 6 * 3600));
            m_kTimer->SetDate(later);
        }
        phases->Update(step);
        // Without a fade the day switches at once: the night's transition is skipped to the next morning.
        EXPECT_TRUE(phases->IsSkippingPhase()) << c.m_uHour;
        Deliver();
        EXPECT_EQ(Count(&g_kEventGameEndOfPlaygroundDay), 1u) << c.m_uHour;
        EXPECT_EQ(Count(&g_kEventGamePostPhaseSkip), 1u) << c.m_uHour;
        EXPECT_EQ(m_kTimer->GetDate(), ZrDate(2013, 9, 3, 6, 0, 0)) << c.m_uHour;
        // Paused after the switch: further steps end nothing more.
        phases->Update(step);
        Deliver();
        EXPECT_EQ(Count(&g_kEventGameEndOfPlaygroundDay), 1u) << c.m_uHour;
    }

    // Before the day runs, a skip in the evening reaches the next day's work phase.
    m_kLevel->DetachAllComponents(false);
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    m_kTimer->SetPaused(false);
    m_kTimer->SetDate(ZrDate(2013, 9, 2, 7, 0, 0));
    ZrPhaseDirector* phases = Attach(false);
    phases->StartDay(ZrPhaseDirector::DAYTYPE_PLAYGROUND);
    m_kTimer->SetDate(ZrDate(2013, 9, 2, 19, 30, 0));
    phases->SkipToNextScheduledPhase();
    EXPECT_EQ(m_kTimer->GetDate(), ZrDate(2013, 9, 3, 8, 30, 0));

    // A running match day past midnight goes on.
    m_kTimer->SetDate(ZrDate(2013, 9, 2, 7, 0, 0));
    phases->StartDay(ZrPhaseDirector::DAYTYPE_MATCH);
    ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventEngineLevelLoaded, nullptr));
    Deliver();
    ZrUpdateContext step;
    phases->Update(step);
    m_kTimer->SetDate(ZrDate(2013, 9, 3, 1, 0, 0));
    phases->Update(step);
    EXPECT_EQ(phases->GetTransitionState(), u32(ZrPhaseDirector::TRANSITION_DAY_RUNNING));
}

TEST_F(PhaseDirectorTest, BrokenCalendarDays)
{
    ZrPhaseDirector* phases = Attach(false);
    const std::string path = ::testing::TempDir() + "BrokenCalendar.xml";
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("<GameplaySpecs><Day Name=\"A\" Type=\"DAYTYPE_HOLIDAY\"/><Day Type=\"DAYTYPE_MATCH\"/>"
                   "<Day Name=\"C\" Type=\"DAYTYPE_PLAYGROUND\"><Commands Name=\"EndOfDay\"><JumpToDay Name=\"Nowhere\"/>"
                   "<Teleport/></Commands></Day></GameplaySpecs>",
                   file);
        std::fclose(file);
    }
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrString16 wide;
    wide.FromString8(ZrConstString8(path.c_str()));
    phases->LoadCalendar(ZrPath(wide));
    ASSERT_EQ(phases->GetDaySpecifications().size(), 3u);
    EXPECT_EQ(phases->GetDaySpecifications()[0].m_eDayType, ZrPhaseDirector::DAYTYPE_UNKNOWN);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Unknown day type \"DAYTYPE_HOLIDAY\""), 1u);
    // The unknown day runs as a club-grounds day: the game goes on to the next screen.
    phases->m_uDaySpecificationIndex = 0;
    phases->StartDay(ZrPhaseDirector::DAYTYPE_MATCH);
    phases->m_uDaySpecificationIndex = 0;
    phases->SetNextDaySpecification(ZrLabel8("A"));
    phases->SwitchPhase();
    Deliver();
    EXPECT_EQ(phases->GetDayType(), ZrPhaseDirector::DAYTYPE_PLAYGROUND);
    EXPECT_EQ(Count(&g_kEventGameContinueGame), 1u);
    // An element that is no calendar command is refused when the calendar is read.
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Invalid Setup Event sub node (Teleport)"), 1u);
    // A jump to a day that does not exist keeps the next day.
    phases->m_uDaySpecificationIndex = 2;
    phases->StartDay(ZrPhaseDirector::DAYTYPE_PLAYGROUND);
    phases->SwitchPhase();
    EXPECT_EQ(phases->m_uDaySpecificationIndex, 2u);
    std::remove(path.c_str());
}

namespace
{
ZrRefPtr<ZrPhaseSetupEvent> ParseCommands(const std::string& xml)
{
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> node = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml.data()), u32(xml.size()), &line);
    ZrRefPtr<ZrPhaseSetupEvent> event(new ZrPhaseSetupEvent());
    EXPECT_TRUE(event->Parse(node.Get())) << xml;
    return event;
}
// An open interface that records what the commands hide.
class HidingInterface : public ZrGui2dInterface
{
public:
    bool Initialise() override { return true; }
    void SetVisible(bool visible) override
    {
        m_aVisibility.push_back(visible);
        ZrGui2dInterface::SetVisible(visible);
    }
    void SetMovieVisible(ZrLabel8 movie, bool visible) override
    {
        m_aMovies.push_back(movie);
        m_aMovieVisibility.push_back(visible);
    }
    std::vector<bool> m_aVisibility, m_aMovieVisibility;
    std::vector<ZrLabel8> m_aMovies;
};
} // namespace

TEST_F(PhaseDirectorTest, DisableGuiHidesTheWholeInterfaceOrOnlyTheMoviesItNames)
{
    ZrLibraryModule::Start(ZrGuiModule::Get());
    const bool made = !ZrGuiManager::Get() && ZrGuiManager::Create();
    ASSERT_TRUE(ZrGuiManager::Get());
    ZrRefPtr<HidingInterface> hud(new HidingInterface());
    hud->SetName(ZrString8("Hud"));
    ASSERT_TRUE(ZrGuiManager::Get()->OpenInterface(hud.Get()));
    ZrGuiManager::Get()->UpdateStep(0.04f);
    ASSERT_EQ(ZrGuiManager::Get()->FindInterfaceByLabel(ZrLabel8("Hud")), hud.Get());

    ZrRefPtr<ZrPhaseSetupEvent> event = ParseCommands("<Commands Name=\"E\"><DisableGui Name=\"Hud\"/>"
                                                      "<DisableGui Name=\"Hud\" Movie=\"Radar\"/></Commands>");
    ASSERT_EQ(event->GetCommandCount(), 2u);
    hud->m_aVisibility.clear();
    EXPECT_TRUE(event->m_kCommands[0]->Execute(nullptr, nullptr));
    EXPECT_EQ(hud->m_aVisibility, std::vector<bool>{false}) << "the whole interface";
    EXPECT_TRUE(hud->m_aMovies.empty());
    hud->m_aVisibility.clear();
    EXPECT_TRUE(event->m_kCommands[1]->Execute(nullptr, nullptr));
    EXPECT_TRUE(hud->m_aVisibility.empty()) << "only the movie";
    EXPECT_EQ(hud->m_aMovies, std::vector<ZrLabel8>{ZrLabel8("Radar")});
    EXPECT_EQ(hud->m_aMovieVisibility, std::vector<bool>{false});
    ZrGuiManager::Get()->CloseInterface(hud.Get());
    ZrGuiManager::Get()->UpdateStep(0.04f);
    if (made)
        ZrGuiManager::Destroy();
}

TEST_F(PhaseDirectorTest, TheCalendarsDayStartCallsOnWeekStartsOnTheDirector)
{
    ZrPhaseDirector* phases = Attach(false);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrRefPtr<ZrPhaseSetupEvent> event = ParseCommands("<Commands Name=\"StartOfDay\"><Callback Function=\"OnWeekStarts\"/></Commands>");
    ASSERT_EQ(event->GetCommandCount(), 1u);
    EXPECT_TRUE(event->RunCommands(phases, phases));
    // The club day of the bundled calendar runs it without a line.
    const auto& days = phases->GetDaySpecifications();
    ASSERT_FALSE(days.empty());
    const auto found = days[0].m_kCommandsByTrigger.find(ZrLabel8("StartOfDay").m_uValue);
    ASSERT_NE(found, days[0].m_kCommandsByTrigger.end());
    ASSERT_EQ(found->second->GetCommandCount(), 1u);
    EXPECT_TRUE(found->second->RunCommands(phases, phases));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "callback"), 0u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "command"), 0u);
}

TEST_F(PhaseDirectorTest, CallbacksNeedATargetWithABoolStaticFunctionOfItsOwnClass)
{
    ZrPhaseDirector* phases = Attach(false);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrRefPtr<ZrPhaseSetupEvent> event = ParseCommands(
        "<Commands Name=\"E\"><Callback Function=\"OnWeekStarts\"/><Callback Function=\"SwitchPhase\"/>"
        "<Callback Function=\"NoSuchFunction\"/></Commands>");
    ASSERT_EQ(event->GetCommandCount(), 3u);
    EXPECT_TRUE(event->m_kCommands[0]->Execute(phases, nullptr));
    EXPECT_FALSE(event->m_kCommands[0]->Execute(nullptr, nullptr)); // no target
    EXPECT_FALSE(event->m_kCommands[1]->Execute(phases, nullptr)); // a method, not a static function
    EXPECT_FALSE(event->m_kCommands[2]->Execute(phases, nullptr));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "no static function"), 2u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "has no target"), 1u);
}

TEST_F(PhaseDirectorTest, JumpToDayNeedsAPhaseDirectorAndDisableGuiAnOpenInterface)
{
    ZrPhaseDirector* phases = Attach(false);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrRefPtr<ZrPhaseSetupEvent> event =
        ParseCommands("<Commands Name=\"E\"><JumpToDay Name=\"MatchDay\"/><DisableGui Name=\"NotOpen\"/>"
                      "<DisableWorldIcon Name=\"RADIO_ID\"/></Commands>");
    ASSERT_EQ(event->GetCommandCount(), 3u);
    EXPECT_TRUE(event->m_kCommands[0]->Execute(phases, phases));
    ZrRefPtr<ZrLevel> notADirector(new ZrLevel());
    EXPECT_FALSE(event->m_kCommands[0]->Execute(notADirector.Get(), nullptr));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Invalid JumpToDay command target"), 1u);
    EXPECT_FALSE(event->m_kCommands[1]->Execute(phases, phases));
    // Without the club grounds' GUI manager nothing is removed, and that is no failure.
    EXPECT_TRUE(event->m_kCommands[2]->Execute(phases, phases));
    EXPECT_TRUE(event->m_kCommands[2]->Execute(nullptr, nullptr));
}

TEST_F(PhaseDirectorTest, EndGameAsksForTheMainMenuAndDuringShutdownSaysItCannot)
{
    ZrRefPtr<ZrPhaseSetupEvent> event = ParseCommands("<Commands Name=\"E\"><EndGame/></Commands>");
    ZrEventsManager* events = ZrEventsManager::Instance();
    const u32 queued = events->GetQueuedCount();
    EXPECT_TRUE(event->RunCommands(nullptr, nullptr));
    EXPECT_EQ(events->GetQueuedCount(), queued + 1);
    events->DispatchQueuedMessages();
    // A manager of its own that has begun to shut down; a fresh one afterwards for the rest of the run.
    ZrEventsManager::Destroy();
    ZrEventsManager::Create();
    ZrEventsManager::Instance()->ShutdownQueue();
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(event->RunCommands(nullptr, nullptr));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "Cannot queue a new message while shutting down.\n"), 1u);
    ZrEventsManager::Destroy();
    ZrEventsManager::Create();
}
