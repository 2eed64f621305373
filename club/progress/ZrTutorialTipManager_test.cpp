// ZrTutorialTipManager tests: the tip files' tables, the timed checks (a tip shown once after its minute, two due
// tips at one check and the wait after them), the season tip, muting, close actions and the tip sound project.
#include "club/progress/ZrTutorialTipManager.h"

#include "app/ZrLevel.h"
#include "club/settings/ZrClubManagerSettings.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrDataCache.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrNonplayerData.h"
#include "data/ZrUserPersonData.h"
#include "data/ZrUserPersonDivisionData.h"
#include "data/ZrUserSquadData.h"
#include "game/flow/ZrPhaseDirector.h"
#include "io/ZrTempFolderFixture.h"
#include "match/ZrGameEvents.h"
#include "media/audio/ZrDesignerEvent.h"
#include "media/audio/ZrDesignerEventCategory.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "media/audio/ZrDesignerEventProject.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestDataImages.h"
#include "tests/ZrTestProviders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Two event tips (the second "Tactics" is ignored), a timed tip of the first training day at 10:30 with a sound,
// one for the first match day, three of the second training day, two season tips, a tip without any trigger and a tip
// with an unknown child.
const char TIPS[] = R"(<GameplaySpecs>
  <TutorialTip Event="Tactics" WorldIconId="TACTICALEDITOR_ID" Topic="Tactics" InterfaceToOpenOnClose="TacticalEditor">
    <Page Description="one"/><Page Description="two" VideoPath="v.bik" VideoLooped="TRUE"/>
  </TutorialTip>
  <TutorialTip Event="Tactics" Topic="Ignored"><Page Description="x"/></TutorialTip>
  <TutorialTip Day="0" Hour="10" Minute="30" Topic="Morning" InterfaceToOpenOnClose="MainPitch">
    <Page Description="p"/><Sound Label="tip_morning_training"/>
  </TutorialTip>
  <TutorialTip Day="0x0" MatchDay="True" Topic="Kick-off"><Page Description="p"/></TutorialTip>
  <TutorialTip Day="1" Hour="10" Minute="0" Topic="A"><Page Description="p"/></TutorialTip>
  <TutorialTip Day="1" Hour="10" Minute="5" Topic="B"><Page Description="p"/></TutorialTip>
  <TutorialTip Day="1" Hour="10" Minute="11" Topic="C"><Page Description="p"/></TutorialTip>
  <TutorialTip Event="FirstSeasonSecondDivisionCupQualification" Topic="Cup"><Page Description="p"/></TutorialTip>
  <TutorialTip Event="FirstSeasonFirstDivisionCupQualification" Topic="Top cup"><Page Description="p"/></TutorialTip>
  <TutorialTip Topic="Nothing opens me"><Page Description="p"/></TutorialTip>
  <TutorialTip Event="Odd" WorldIconId="tacticaleditor_id" Topic="Odd"><Page Description="p"/><Picture/></TutorialTip>
  <TutorialTip Event="Quiet" Topic="Quiet"/>
</GameplaySpecs>)";

void RecordTip(void* object, void* tip, void*)
{
    static_cast<std::vector<std::string>*>(object)->push_back(static_cast<ZrTutorialTip*>(tip)->m_strTopic.CStr());
}

class TutorialTipManagerTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrTempFolderFixture::SetUp();
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_bOwnEvents = ZrEventsManager::Instance() == nullptr;
        ZrEventsManager::Create();
        WriteFile(Work() / "Scripts" / "TutorialTips" / "Tips.xml", TIPS);
        m_pGame = m_kProviders.m_pGame;
        m_pGame->m_kDate = ZrDate(2013, 8, 1, 10, 1);
        m_kLevel = new ZrLevel();
        m_kPhases = new ZrPhaseDirector();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kPhases.Get()));
        m_kPhases->m_aNumDaysByType[0] = 1;
        m_kGui = new ZrPlaygroundGuiManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kGui.Get()));
        Attach();
    }
    void TearDown() override
    {
        m_kLevel->DetachAllComponents(false);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        if (m_bOwnEvents)
            ZrEventsManager::Destroy();
        ZrStopAudioForTests();
        g_bTimedTutorials = true;
        ZrTempFolderFixture::TearDown();
    }
    void Attach()
    {
        if (m_kTips) {
            ASSERT_TRUE(m_kLevel->DetachComponent(m_kTips.Get()));
        }
        const bool newSeason = m_kTips && m_kTips->m_bIsNewSeason;
        m_kTips = new ZrTutorialTipManager();
        m_kTips->m_bIsNewSeason = newSeason;
        m_kFileFailures = ZrTestCountLog(ZrLogger::ERROR, "unexpected element");
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kTips.Get()));
        m_kFileFailures = ZrTestCountLog(ZrLogger::ERROR, "unexpected element") - m_kFileFailures;
        m_kTips->m_kTipOpenedDelegates.Add(ZrDelegate(&m_kShown, &RecordTip));
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    void Post(ZrEventId* id, u32 parameter = 0)
    {
        ZrEventMessage message(id, nullptr);
        message.SetParameter(parameter);
        ASSERT_TRUE(ZrEventsManager::Instance()->PostMessage(message));
        ZrEventsManager::Instance()->DispatchQueuedMessages();
    }
    // Updates once a game minute from the current date until the clock shows hour:minute.
    void RunUntil(u32 hour, u32 minute)
    {
        while (m_pGame->m_kDate.GetHour() * 60 + m_pGame->m_kDate.GetMinute() < hour * 60 + minute) {
            m_pGame->m_kDate.AddDifference(ZrDateDifference(60));
            m_kTips->Update(m_kContext);
        }
    }

    ZrTestProviderScope m_kProviders;
    ZrTestGameState* m_pGame = nullptr;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrPhaseDirector> m_kPhases;
    ZrRefPtr<ZrPlaygroundGuiManager> m_kGui;
    ZrRefPtr<ZrTutorialTipManager> m_kTips;
    std::vector<std::string> m_kShown;
    ZrUpdateContext m_kContext;
    u32 m_kFileFailures = 0;
    bool m_bOwnEvents = false;
};
} // namespace

TEST_F(TutorialTipManagerTest, TheTipFilesFillTheThreeTables)
{
    // The first "Tactics" tip stays, also under its world icon (TACTICALEDITOR_ID is 44); an unknown icon name makes
    // an event tip only.
    EXPECT_NE(m_kTips->FindWorldIconTip(44), nullptr);
    EXPECT_EQ(m_kTips->FindWorldIconTip(53), nullptr);
    EXPECT_NE(m_kTips->FindEventTip(ZrLabel8("Odd")), nullptr);
    ZrTutorialTip* tactics = m_kTips->FindEventTip(ZrLabel8("Tactics"));
    ASSERT_NE(tactics, nullptr);
    EXPECT_STREQ(tactics->m_strTopic.CStr(), "Tactics");
    ASSERT_EQ(tactics->GetPageCount(), 2u);
    EXPECT_EQ(tactics->m_kPageVideoLooped, (std::vector<bool>{false, true}));
    EXPECT_TRUE(tactics->m_kInterfaceToOpenOnClose == ZrLabel8("TacticalEditor"));
    EXPECT_TRUE(tactics->m_kEntityToGoToOnClose == ZrLabel8(""));
    // Timed tips go under "Day" + 1, in file order; "0x0" reads as 0 and "True" makes a match-day tip.
    ASSERT_NE(m_kTips->FindTimedTips(1), nullptr);
    ASSERT_EQ(m_kTips->FindTimedTips(1)->size(), 2u);
    const ZrTutorialTip& morning = (*m_kTips->FindTimedTips(1))[0];
    EXPECT_EQ(morning.m_iHour, 10);
    EXPECT_EQ(morning.m_iMinute, 30);
    EXPECT_FALSE(morning.m_bMatchDayTip);
    EXPECT_STREQ(morning.m_strSound.CStr(), "tip_morning_training");
    EXPECT_TRUE((*m_kTips->FindTimedTips(1))[1].m_bMatchDayTip);
    EXPECT_EQ(m_kTips->FindTimedTips(2)->size(), 3u);
    // A tip with no trigger adds nothing; an unknown child logs and the tip is kept.
    EXPECT_EQ(m_kTips->FindEventTip(ZrLabel8("")), nullptr);
    EXPECT_EQ(m_kFileFailures, 1u);
    ASSERT_NE(m_kTips->FindEventTip(ZrLabel8("Odd")), nullptr);
    // An event tip shows at every trigger; a pageless one reaches no listener but counts as shown.
    EXPECT_TRUE(m_kTips->OpenTutorialTipByEvent(ZrLabel8("Tactics")));
    Post(&g_kEventGameShowTutorialtip, ZrLabel8("Tactics").m_uValue);
    EXPECT_TRUE(m_kTips->OpenTutorialTipByEvent(ZrLabel8("Quiet")));
    EXPECT_FALSE(m_kTips->OpenTutorialTipByEvent(ZrLabel8("Nobody")));
    EXPECT_EQ(m_kShown, (std::vector<std::string>{"Tactics", "Tactics"}));
    // A right click on the icon opens it every time; on another icon nothing opens.
    Post(&g_kEventGameRightClickOnWorldIcon, 44);
    Post(&g_kEventGameRightClickOnWorldIcon, 44);
    Post(&g_kEventGameRightClickOnWorldIcon, 11);
    EXPECT_EQ(m_kShown, (std::vector<std::string>{"Tactics", "Tactics", "Tactics", "Tactics"}));
}

TEST_F(TutorialTipManagerTest, ATipsOwnWordsKeepTheirLettersBeyondAscii)
{
    // A tip file's own words (no key) show as written: its topic and pages were cut to one byte a letter and then
    // read as UTF-8, so "Première", "cœur" and "l’équipe" lost their letters. The file carries its UTF-8 mark, as the
    // game's files beyond ASCII do.
    WriteFile(Work() / "Scripts" / "TutorialTips" / "Words.xml",
              "\xEF\xBB\xBF<GameplaySpecs><TutorialTip Event=\"Words\" Topic=\"Premi\xC3\xA8re saison\">"
              "<Page Description=\"Le c\xC5\x93ur de l\xE2\x80\x99\xC3\xA9quipe\"/><Page Description=\"ZR_TIP_KEY\"/>"
              "</TutorialTip></GameplaySpecs>");
    ZrXmlDocManager::GetInstance()->FlushCache();
    Attach();
    const ZrTutorialTip* words = m_kTips->FindEventTip(ZrLabel8("Words"));
    ASSERT_NE(words, nullptr);
    EXPECT_STREQ(words->m_strTopic.CStr(), "Premi\xC3\xA8re saison");
    ASSERT_EQ(words->GetPageCount(), 2u);
    EXPECT_STREQ(words->m_kPageTexts[0].CStr(), "Le c\xC5\x93ur de l\xE2\x80\x99\xC3\xA9quipe");
    // A key reads as it stands.
    EXPECT_STREQ(words->m_kPageTexts[1].CStr(), "ZR_TIP_KEY");
}

TEST_F(TutorialTipManagerTest, ATimedTipShowsAtTheFirstCheckAfterItsMinuteOnce)
{
    m_kTips->Update(m_kContext);
    RunUntil(10, 30);
    EXPECT_TRUE(m_kShown.empty());
    // Checks run every 300 game seconds from 10:01: the one at 10:31 is the first after 10:30.
    RunUntil(10, 31);
    EXPECT_EQ(m_kShown, (std::vector<std::string>{"Morning"}));
    RunUntil(14, 0);
    EXPECT_EQ(m_kShown.size(), 1u);

    // With timed tips switched off the tip is consumed without reaching the listeners.
    g_bTimedTutorials = false;
    Attach();
    m_pGame->m_kDate = ZrDate(2013, 8, 1, 10, 1);
    m_kTips->Update(m_kContext);
    RunUntil(12, 0);
    EXPECT_EQ(m_kShown.size(), 1u);
    EXPECT_FALSE((*m_kTips->FindTimedTips(1))[0].m_bEnabled);
}

TEST_F(TutorialTipManagerTest, TwoDueTipsShowAtOneCheckAndTheNextWaitsSixHundredSeconds)
{
    m_kPhases->m_aNumDaysByType[0] = 2;
    m_pGame->m_kDate = ZrDate(2013, 8, 2, 10, 10);
    m_kTips->Update(m_kContext);
    EXPECT_EQ(m_kShown, (std::vector<std::string>{"A", "B"}));
    // C is due from 10:12, yet the checks at 10:15 and before 10:20 are inside the wait.
    RunUntil(10, 19);
    EXPECT_EQ(m_kShown.size(), 2u);
    RunUntil(10, 20);
    EXPECT_EQ(m_kShown, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(TutorialTipManagerTest, TheSeasonTipFollowsSeasonDivisionAndObjective)
{
    const struct
    {
        bool m_bFirstSeason, m_bFirstDivision;
        u32 m_uObjective;
        const char* m_pText;
    } rows[] = {
        {true, true, 0, "FirstSeasonFirstDivisionAvoidRelegation"},
        {true, false, 6, "FirstSeasonSecondDivisionCupQualification"},
        {false, true, 3, "GenericSeasonFirstDivisionUntroubledSafe"},
        {false, false, 5, "GenericSeasonSecondDivisionFirstHalf"},
        {false, false, 7, "GenericSeasonSecondDivisionWinTitle"},
        {true, true, 8, ""},
    };
    for (const auto& row : rows)
        EXPECT_STREQ(ZrTutorialTipManager::GetSeasonTipText(row.m_bFirstSeason, row.m_bFirstDivision, row.m_uObjective)
                         .CStr(),
                     row.m_pText);
    // Objective 6 in the first season in the second division opens the cup-qualification tip.
    EXPECT_TRUE(m_kTips->OpenSeasonTip(true, false, 6));
    EXPECT_EQ(m_kShown, (std::vector<std::string>{"Cup"}));

    // A new season waits for the next training-day attach, then opens at the next update.
    Post(&g_kEventGameStartOfNewSeason, 1);
    EXPECT_TRUE(m_kTips->m_bIsNewSeason);
    m_kPhases->m_eDayType = ZrPhaseDirector::DAYTYPE_MATCH;
    Attach();
    EXPECT_FALSE(m_kTips->IsSeasonTipPending());
    EXPECT_TRUE(m_kTips->m_bIsNewSeason);
    m_kPhases->m_eDayType = ZrPhaseDirector::DAYTYPE_PLAYGROUND;
    Attach();
    EXPECT_TRUE(m_kTips->IsSeasonTipPending());
    EXPECT_FALSE(m_kTips->m_bIsNewSeason);
    m_kTips->Update(m_kContext);
    EXPECT_FALSE(m_kTips->IsSeasonTipPending());
}

// In a career the club gives the season tip's division and objective: a strong second-division club (team
// relative level 6) in the start year opens the second division's cup-qualification tip, in the top league (full
// objective importance) the top division's; a club without a league opens none.
TEST_F(TutorialTipManagerTest, InACareerTheSeasonTipFollowsTheUserClubsLeagueAndObjective)
{
    ASSERT_TRUE(ZrTestBindEmptyDatabases());
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    const u32 squad = data->GetSquadsTable()->CreateRow().m_uRecord;
    const ZrDbRowRef user = data->GetUserSquadsTable()->CreateRow();
    ZrUserSquadsDataTable::SetSquad(user.m_uRecord, ZrDbRowRef::FromRecord(squad));
    m_pGame->m_iSeasonYear = i32(ZrSettings::GetUintUnsafe("ZR_ENGINE_GAME_TIMER_START_YEAR"));
    EXPECT_FALSE(m_kTips->OpenSeasonTip());

    const u32 league = data->GetDivisionsTable()->CreateRow().m_uRecord;
    // A second league as the world makes it: played in the game, of lower importance than the top one.
    ZrDivisionsDataTable::SetDivisionType(league, ZrDivisionData::TYPE_LEAGUE);
    ZrDivisionsDataTable::SetGameDivision(league, 1);
    ZrDivisionsDataTable::SetObjectiveImportance(league, 0.8f);
    const ZrDbRowRef entry = data->GetDivisionsSquadsTable()->CreateRow();
    ZrDivisionsSquadsDataTable::SetSquad(entry.m_uRecord, ZrDbRowRef::FromRecord(squad));
    ZrDivisionsSquadsDataTable::SetDivision(entry.m_uRecord, ZrDbRowRef::FromRecord(league));
    ZrDivisionsSquadsDataTable::SetActive(entry.m_uRecord, true);
    const ZrDivisionData division(league);
    ZrUserSquadData::GetCurrent()
        .GetNonplayer(ZrNonplayerData::NONPLAYER_PRESIDENT)
        .GetUserPerson()
        .GetDivisionData(&division)
        .SetTeamRelativeValue(0.86f);
    ASSERT_EQ(ZrUserSquadData::GetCurrent().GetSeasonObjective(), 6u);
    EXPECT_TRUE(m_kTips->OpenSeasonTip());
    EXPECT_EQ(m_kShown, (std::vector<std::string>{"Cup"}));
    // The same club in its nation's top league opens the top-division tip.
    ZrDivisionsDataTable::SetObjectiveImportance(league, 1.0f);
    EXPECT_TRUE(m_kTips->OpenSeasonTip());
    EXPECT_EQ(m_kShown, (std::vector<std::string>{"Cup", "Top cup"}));

    ZrDataCacheRegistry::Flush();
    ZrDataDatabase::DestroyInstance();
    ZrDataDatabase::CreateInstance();
}

TEST_F(TutorialTipManagerTest, AfterAMatchResultTipsReachNoListenerAndCloseActionsOpenTheirPlaces)
{
    Post(&g_kEventGameMatchResultShown);
    EXPECT_TRUE(m_kTips->AreTipsMuted());
    EXPECT_TRUE(m_kTips->OpenTutorialTipByEvent(ZrLabel8("Tactics")));
    EXPECT_TRUE(m_kShown.empty());

    m_kTips->RunCloseAction(*m_kTips->FindEventTip(ZrLabel8("Tactics")), m_kLevel.Get());
    EXPECT_EQ(m_kGui->m_uOpenTacticalEditorCalls, 1u);
    m_kTips->RunCloseAction((*m_kTips->FindTimedTips(1))[0], m_kLevel.Get());
    EXPECT_EQ(m_kGui->m_uOpenTrainingLocationCalls, 1u);
    EXPECT_EQ(m_kGui->m_uLastTrainingLocation, 3u);
    // Without a GUI manager nothing opens.
    ZrRefPtr<ZrLevel> bare(new ZrLevel());
    m_kTips->RunCloseAction(*m_kTips->FindEventTip(ZrLabel8("Tactics")), bare.Get());
    EXPECT_EQ(m_kGui->m_uOpenTacticalEditorCalls, 1u);
}

TEST_F(TutorialTipManagerTest, TipSoundsPlayInTheTutorialGroupOfTheLanguagesProject)
{
    ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR));
    ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
    // Without the project loaded a tip plays nothing.
    m_pGame->m_kDate = ZrDate(2013, 8, 1, 11, 0);
    m_kTips->Update(m_kContext);
    EXPECT_EQ(audio->FindProject(ZrConstString8("btv-tutorial")), nullptr);

    // The language's own project, else the plain one; a language that is no plain code is not a path.
    const char* languages[] = {"EN", "..\\..", ""};
    const ZrString8 language = ZrSettings::GetString8Unsafe("ZR_CORE_LANGUAGE");
    for (const char* row : languages) {
        ZrSettings::SetString8Unsafe("ZR_CORE_LANGUAGE", ZrString8(row));
        ZrTutorialTipManager::LoadTutorialSoundProject();
        ASSERT_NE(audio->FindProject(ZrConstString8("btv-tutorial")), nullptr) << row;
        audio->GetCategory(ZrConstString8("master\\tutorial"))->SetPaused(true);
    }
    ZrSettings::SetString8Unsafe("ZR_CORE_LANGUAGE", language);
    ZrTutorialTipManager::LoadTutorialSoundProject();
    EXPECT_FALSE(audio->GetCategory(ZrConstString8("master\\tutorial"))->IsPaused());

    // The morning tip is due at the next check; it speaks in the "tutorial" group.
    Attach();
    m_pGame->m_kDate = ZrDate(2013, 8, 1, 11, 0);
    m_kTips->Update(m_kContext);
    ZrDesignerEventProject* project = audio->FindProject(ZrConstString8("btv-tutorial"));
    ASSERT_NE(project, nullptr);
    ZrDesignerEvent* tip = project->GetEvent(ZrConstString8("tutorial"), ZrConstString8("tip_morning_training"));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->CountPlayingInstances(), 1u);
    // The end of the day stops every tip sound.
    Post(&g_kEventGameEndOfPlaygroundDay);
    EXPECT_EQ(tip->CountPlayingInstances(), 0u);
}
