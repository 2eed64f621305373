// The match HUD over its bundled layouts: the caches of the score, clock and added time (a value is written once), the
// shoot-out's marks, the scorer line and the announcements the action log's kinds give, queued one after another;
// a match's windows closed with their level leave nothing of it held.
#include "screens/match/ZrGuiInterfaceMatchHUD.h"

#include "animation/ZrReplayTimeLineManager.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "club/progress/ZrTutorialTipManager.h"
#include "core/ZrDelegateList.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrPersonData.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserPersonData.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActionManager.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrEventsManager.h"
#include "screens/match/ZrGuiInterfaceMatchResult.h"
#include "screens/match/ZrMatchGuiManager.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrMatchHudFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestDataWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class MatchHudTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrGuiLayoutFixture::SetUp();
        const std::string source = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : ZR_MATCH_HUD_FILES)
            WriteFile(Work() / file, ReadFile(source + "/" + file));
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrGuiManager::Destroy();
        ASSERT_TRUE(ZrGuiManager::Create());
        m_kLevel = new ZrLevel();
        m_kHud = new ZrGuiInterfaceMatchHUD(m_kLevel.Get());
        ZrGuiManager::Get()->OpenInterface(m_kHud.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        ASSERT_EQ(m_kHud->GetStatus(), ZrGuiInterface::COMPLETED);
        m_kHud->SetVisible(true);
        ZrGuiManager::Get()->UpdateStep(0.04f);
    }
    void TearDown() override
    {
        if (m_kHud)
            ZrGuiManager::Get()->CloseInterface(m_kHud.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_kHud = nullptr;
        ZrGuiManager::Destroy();
        m_kLevel = nullptr;
        ZrGuiLayoutFixture::TearDown();
    }
    void Pass() { ZrGuiManager::Get()->UpdateStep(0.04f); }
    std::string Shown(ZrGuiMovie* movie, const char* path)
    {
        Pass();
        return Node(movie, path).m_strShownText;
    }
    // An action of the kind by a player of the side (null: no player).
    ZrMatchAction Action(u32 kind, ZrPlayerEntity* player, f32 seconds = 600.0f, bool successful = true)
    {
        ZrMatchAction action;
        action.m_uKind = kind;
        action.m_kPlayer = player;
        action.m_fTime = seconds;
        action.m_bSuccessful = successful;
        return action;
    }
    ZrRefPtr<ZrPlayerEntity> Player(u32 team, i32 shirt)
    {
        ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
        player->SetTeam(team);
        player->SetShirtNumber(shirt);
        return player;
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrGuiInterfaceMatchHUD> m_kHud;
};
} // namespace

// The first score writes the four goal labels, an unchanged one nothing; the clock shows two digits at least.
TEST_F(MatchHudTest, TheScoreAndTheClockAreWrittenOnceAndShowTwoDigits)
{
    ZrGuiMovie* info = m_kHud->GetInfoMovie();
    ZrGuiMovie* score = m_kHud->GetScoreMovie();
    ASSERT_TRUE(info && score);
    u32 before = m_kHud->GetLabelWrites();
    m_kHud->SetScore(0, 0);
    EXPECT_EQ(m_kHud->GetLabelWrites() - before, 4u) << "the caches start where no score is";
    before = m_kHud->GetLabelWrites();
    m_kHud->SetScore(0, 0);
    EXPECT_EQ(m_kHud->GetLabelWrites(), before);
    m_kHud->SetScore(1, 0);
    EXPECT_EQ(m_kHud->GetLabelWrites() - before, 2u) << "only the home side's two labels";
    EXPECT_EQ(Shown(info, "InfoHomeTeamScore"), "1");
    EXPECT_EQ(Shown(score, "MatchScorePanel.ScoreHomeTeamGoals"), "1");
    EXPECT_EQ(Shown(info, "InfoAwayTeamScore"), "0");

    const struct
    {
        u32 m_uMinutes, m_uSeconds;
        const char *m_pMinutes, *m_pSeconds;
    } clocks[] = {{7, 5, "07", "05"}, {45, 0, "45", "00"}, {105, 59, "105", "59"}};
    for (const auto& c : clocks) {
        m_kHud->SetClock(c.m_uMinutes, c.m_uSeconds, "ZR_GUI_TEXT_FIRST_HALF");
        EXPECT_EQ(Shown(info, "InfoTimeLabelMinutes"), c.m_pMinutes);
        EXPECT_EQ(Shown(info, "InfoTimeLabelSecond"), c.m_pSeconds);
    }
    before = m_kHud->GetLabelWrites();
    m_kHud->SetClock(105, 59, "ZR_GUI_TEXT_FIRST_HALF");
    EXPECT_EQ(m_kHud->GetLabelWrites(), before) << "nothing changed";
}

// Two equal short names: the user's team keeps its own and the other one's is made distinct (with the user at home
// the away team's, with the user away the home team's); different short names stay as they are.
TEST_F(MatchHudTest, EqualShortNamesReplaceTheOneOfTheTeamThatIsNotTheUsers)
{
    ZrTestDataWorldRunner world;
    world.Start();
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    auto squad = [data](const char16_t* name, const char16_t* shortName) {
        const ZrDbRowRef row = data->GetSquadsTable()->CreateRow();
        ZrSquadsDataTable::SetName(row.m_uRecord, ZrString16(name));
        ZrSquadsDataTable::SetShortName(row.m_uRecord, ZrString16(shortName));
        return ZrSquadData(row.m_uRecord);
    };
    const ZrSquadData user = squad(u"Varnholm", u"VAR"), rival = squad(u"Vardal", u"VAR"),
                      other = squad(u"Kestrel Valley", u"KVA");
    const ZrDbRowRef userRow = data->GetUserSquadsTable()->CreateRow();
    ZrUserSquadsDataTable::SetSquad(userRow.m_uRecord, ZrDbRowRef::FromRecord(user.GetRecord()));
    ASSERT_TRUE(user.IsUserSquad());
    ASSERT_FALSE(rival.IsUserSquad());

    ZrGuiMovie* info = m_kHud->GetInfoMovie();
    ASSERT_NE(info, nullptr);
    const struct
    {
        const char* m_pWhat;
        const ZrSquadData *m_pHome, *m_pAway;
        const char *m_pHomeShort, *m_pAwayShort;
    } cases[] = {
        {"the user at home", &user, &rival, "VAR", "VAD"},
        {"the user away", &rival, &user, "VAD", "VAR"},
        {"different names", &user, &other, "VAR", "KVA"},
        {"different names, the user away", &other, &user, "KVA", "VAR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pWhat);
        m_kHud->SetTeams(*c.m_pHome, *c.m_pAway, 0, 0);
        EXPECT_EQ(ZrTestNarrow(m_kHud->GetShortName(0)), c.m_pHomeShort);
        EXPECT_EQ(ZrTestNarrow(m_kHud->GetShortName(1)), c.m_pAwayShort);
        EXPECT_EQ(Shown(info, "InfoHomeTeamName"), c.m_pHomeShort);
        EXPECT_EQ(Shown(info, "InfoAwayTeamName"), c.m_pAwayShort);
    }
    EXPECT_EQ(ZrTestNarrow(ZrSquadsDataTable::GetShortName(rival.GetRecord())), "VAR")
        << "the shown name is the HUD's own: the squad keeps its short name";
    world.Stop();
}

// The panel counts as shown at first: the first call writes "+3" and leaves it; hidden, a later 3 shows it again
// without writing.
TEST_F(MatchHudTest, TheAddedTimeIsWrittenOnceAndShownAgainWithoutRewriting)
{
    ZrGuiMovie* info = m_kHud->GetInfoMovie();
    const bool shownAtFirst = Node(info, "InfoRecoverTimePanel").m_bVisible;
    u32 before = m_kHud->GetLabelWrites();
    m_kHud->ShowRecoveryTime(3, false);
    EXPECT_EQ(m_kHud->GetLabelWrites() - before, 1u);
    EXPECT_EQ(Shown(info, "InfoRecoverTimePanel.InfoRecoverTimeLabel"), "+3");
    EXPECT_EQ(Node(info, "InfoRecoverTimePanel").m_bVisible, shownAtFirst) << "the visibility is not touched";
    before = m_kHud->GetLabelWrites();
    m_kHud->ShowRecoveryTime(3, false);
    EXPECT_EQ(m_kHud->GetLabelWrites(), before);
    m_kHud->HideRecoveryTime();
    Pass();
    EXPECT_FALSE(Node(info, "InfoRecoverTimePanel").m_bVisible);
    m_kHud->ShowRecoveryTime(3, false);
    Pass();
    EXPECT_TRUE(Node(info, "InfoRecoverTimePanel").m_bVisible);
    EXPECT_EQ(m_kHud->GetLabelWrites(), before) << "the text stays";
    EXPECT_TRUE(m_kHud->GetClock().m_bAddedTimeShown);
}

// The twelve marks: a reset, a goal, a miss, the sudden-death pair; a kick 0 of the away team resets whatever the goals.
TEST_F(MatchHudTest, TheShootoutMarksFollowTheKicks)
{
    const u32 EMPTY = 1, WRONG = 2, RIGHT = 3, EMPTY_6 = 4, RIGHT_6 = 6;
    m_kHud->SetPenaltyShootout(0, 0, 0, false, false);
    for (u32 kick = 0; kick < 5; ++kick)
        EXPECT_EQ(m_kHud->GetPenaltyIcon(0, kick), EMPTY);
    EXPECT_EQ(m_kHud->GetPenaltyIcon(0, 5), 0u) << "no sixth mark before sudden death";
    m_kHud->SetPenaltyShootout(1, 0, 0, true, true);
    EXPECT_EQ(m_kHud->GetPenaltyIcon(0, 0), RIGHT) << "a goal overrides the miss of the same call";
    m_kHud->SetPenaltyShootout(1, 0, 1, false, true);
    EXPECT_EQ(m_kHud->GetPenaltyIcon(1, 0), WRONG);
    m_kHud->SetPenaltyShootout(1, 0, 4, false, false);
    m_kHud->SetPenaltyShootout(1, 0, 5, true, false);
    EXPECT_EQ(m_kHud->GetPenaltyIcon(0, 5), EMPTY_6);
    EXPECT_EQ(m_kHud->GetPenaltyIcon(1, 5), EMPTY_6);
    m_kHud->SetPenaltyShootout(2, 0, 5, true, true);
    EXPECT_EQ(m_kHud->GetPenaltyIcon(0, 5), RIGHT_6);
    EXPECT_EQ(m_kHud->GetPenaltyIcon(0, 4), EMPTY) << "sudden death uses the sixth marks only";
    m_kHud->SetPenaltyShootout(4, 3, 0, false, true);
    EXPECT_EQ(m_kHud->GetPenaltyIcon(0, 0), EMPTY) << "reset";
    EXPECT_EQ(m_kHud->GetPenaltyIcon(0, 5), 0u);
    // The marks reach the movie as frames of the strip.
    Pass();
    EXPECT_EQ(Node(m_kHud->GetInfoMovie(), "Team1Penalty1").m_uFrame, EMPTY + 1);
    EXPECT_TRUE(Node(m_kHud->GetInfoMovie(), "Team1Penalty1").m_bVisible);
    EXPECT_FALSE(Node(m_kHud->GetInfoMovie(), "Team1Penalty6").m_bVisible) << "state 0 shows no mark";
}

// Two announcements in one update play one after the other; 42 stops them all; the substitution's halves make one.
TEST_F(MatchHudTest, AnnouncementsQueueAndASubstitutionsHalvesMakeOne)
{
    ZrRefPtr<ZrPlayerEntity> home = Player(0, 9), away = Player(1, 4), bench = Player(1, 14);
    m_kHud->OnMatchAction(Action(33, home.Get()));
    m_kHud->OnMatchAction(Action(38, away.Get()));
    EXPECT_TRUE(m_kHud->IsEventPanelBusy());
    EXPECT_EQ(m_kHud->GetLastShownEvent().m_uKind, u32(ZrGuiInterfaceMatchHUD::EVENT_OFFSIDE));
    EXPECT_EQ(m_kHud->GetQueuedEvents(), 1u);
    EXPECT_EQ(Shown(m_kHud->GetLabelEventsMovie(), "playerNumberLabel"), "9");
    m_kHud->OnEndPlayback();
    EXPECT_EQ(m_kHud->GetLastShownEvent().m_uKind, u32(ZrGuiInterfaceMatchHUD::EVENT_RED_CARD));
    EXPECT_FALSE(m_kHud->GetLastShownEvent().m_bHome);
    EXPECT_EQ(m_kHud->GetQueuedEvents(), 0u);
    m_kHud->OnEndPlayback();
    EXPECT_FALSE(m_kHud->IsEventPanelBusy());

    // Off (39) then on (40): one announcement, the one coming on in the labels ending in 1.
    m_kHud->OnMatchAction(Action(39, away.Get()));
    EXPECT_FALSE(m_kHud->IsEventPanelBusy()) << "half a substitution waits";
    m_kHud->OnMatchAction(Action(40, bench.Get()));
    EXPECT_EQ(m_kHud->GetLastShownEvent().m_uKind, u32(ZrGuiInterfaceMatchHUD::EVENT_SUBSTITUTION));
    EXPECT_EQ(Shown(m_kHud->GetSubstitutionMovie(), "playerNumberLabel1"), "14");
    EXPECT_EQ(Shown(m_kHud->GetSubstitutionMovie(), "playerNumberLabel2"), "4");

    // 42 while one plays and two wait: nothing more.
    m_kHud->OnMatchAction(Action(33, home.Get()));
    m_kHud->OnMatchAction(Action(33, home.Get()));
    EXPECT_EQ(m_kHud->GetQueuedEvents(), 2u);
    m_kHud->OnMatchAction(Action(42, nullptr));
    EXPECT_FALSE(m_kHud->IsEventPanelBusy());
    EXPECT_EQ(m_kHud->GetQueuedEvents(), 0u);
    Pass();
    EXPECT_FALSE(m_kHud->GetSubstitutionMovie()->GetFlashMovie()->IsVisible());
}

// The kinds of the log as the announcements show them.
TEST_F(MatchHudTest, TheLogsKindsGiveTheirAnnouncements)
{
    ZrRefPtr<ZrPlayerEntity> away = Player(1, 5);
    const struct
    {
        u32 m_uKind;
        f32 m_fX;
        u32 m_uEvent;
        bool m_bHome;
    } rows[] = {
        {33, 0, ZrGuiInterfaceMatchHUD::EVENT_OFFSIDE, false},
        {34, 0, ZrGuiInterfaceMatchHUD::EVENT_FOUL, false},
        // In his own penalty area: a penalty for the home team.
        {34, 45.0f, ZrGuiInterfaceMatchHUD::EVENT_PENALTY, true},
        {37, 0, ZrGuiInterfaceMatchHUD::EVENT_YELLOW_CARD, false},
        {49, 0, ZrGuiInterfaceMatchHUD::EVENT_INJURY_SEVERE, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_uKind);
        m_kHud->OnMatchAction(Action(42, nullptr));
        ZrMatchAction action = Action(row.m_uKind, away.Get());
        action.m_kPosition = ZrVec2(row.m_fX, 0.0f);
        m_kHud->OnMatchAction(action);
        EXPECT_EQ(m_kHud->GetLastShownEvent().m_uKind, row.m_uEvent);
        EXPECT_EQ(m_kHud->GetLastShownEvent().m_bHome, row.m_bHome);
    }
    EXPECT_EQ(ZrGuiInterfaceMatchHUD::GetMatchEventIcon(ZrGuiInterfaceMatchHUD::EVENT_DOUBLE_YELLOW_CARD), 4u);
    EXPECT_EQ(ZrGuiInterfaceMatchHUD::GetMatchEventIcon(ZrGuiInterfaceMatchHUD::EVENT_OWN_GOAL), 0u);

    // After the shoot-out starts (44), a kind 35 is a missed shoot-out penalty, not a restart.
    m_kHud->OnMatchAction(Action(42, nullptr));
    EXPECT_FALSE(m_kHud->IsShootoutRunning());
    m_kHud->OnMatchAction(Action(44, nullptr));
    m_kHud->OnMatchAction(Action(35, away.Get()));
    EXPECT_EQ(m_kHud->GetLastShownEvent().m_uKind, u32(ZrGuiInterfaceMatchHUD::EVENT_SHOOTOUT_PENALTY_MISSED));
}

// Through the action log: a player's second yellow card announces the double yellow with its icon (4) on the panel;
// another player's first yellow after it is a plain yellow again.
TEST_F(MatchHudTest, APlayersSecondYellowInTheLogShowsTheDoubleYellowIcon)
{
    ZrRefPtr<ZrMatchActionManager> log(new ZrMatchActionManager());
    m_kHud->SetActionLog(log.Get());
    ZrRefPtr<ZrPlayerEntity> booked = Player(1, 5), other = Player(1, 8);
    ZrGuiMovie* events = m_kHud->GetLabelEventsMovie();
    ASSERT_NE(events, nullptr);
    const struct
    {
        ZrPlayerEntity* m_pPlayer;
        f32 m_fSeconds;
        u32 m_uEvent;
    } cards[] = {{booked.Get(), 600.0f, ZrGuiInterfaceMatchHUD::EVENT_YELLOW_CARD},
                 {booked.Get(), 1500.0f, ZrGuiInterfaceMatchHUD::EVENT_DOUBLE_YELLOW_CARD},
                 {other.Get(), 1600.0f, ZrGuiInterfaceMatchHUD::EVENT_YELLOW_CARD}};
    for (const auto& card : cards) {
        SCOPED_TRACE(card.m_fSeconds);
        ASSERT_TRUE(log->AddAction(Action(37, card.m_pPlayer, card.m_fSeconds)));
        EXPECT_EQ(m_kHud->GetLastShownEvent().m_uKind, card.m_uEvent);
        Pass();
        // The strip's frames follow the icon numbers from state 0.
        EXPECT_EQ(Node(events, "subInfoMultiIcon").m_uFrame, ZrGuiInterfaceMatchHUD::GetMatchEventIcon(card.m_uEvent) + 1);
        m_kHud->OnEndPlayback();
    }
    EXPECT_EQ(ZrGuiInterfaceMatchHUD::GetMatchEventIcon(ZrGuiInterfaceMatchHUD::EVENT_DOUBLE_YELLOW_CARD), 4u);
    m_kHud->SetActionLog(nullptr);
}

// An away player's own goal at minute 51: the left line reads "51'" and "(o)", the announcement the own goal's text
// and no icon; a goal shows the scorer line of its side only.
TEST_F(MatchHudTest, AnOwnGoalShowsOnTheOtherSidesScorerLine)
{
    ZrRefPtr<ZrPlayerEntity> away = Player(1, 3);
    m_kHud->OnMatchAction(Action(36, away.Get(), 51 * 60 + 20.0f, false));
    EXPECT_EQ(m_kHud->GetLastShownEvent().m_uKind, u32(ZrGuiInterfaceMatchHUD::EVENT_OWN_GOAL));
    ZrGuiMovie* score = m_kHud->GetScoreMovie();
    EXPECT_EQ(Shown(score, "MatchScorePanel.scorePanelLeftHolder.scorePanelLeft.MatchScoreTimeLabelLeft"), "51'");
    EXPECT_EQ(Shown(score, "MatchScorePanel.scorePanelLeftHolder.scorePanelLeft.MatchScoreNameLabelLeft"), "(o)");
    EXPECT_TRUE(Node(score, "MatchScorePanel.scorePanelLeftHolder.scorePanelLeft").m_bVisible);
    EXPECT_FALSE(Node(score, "MatchScorePanel.scorePanelRight").m_bVisible);
    EXPECT_EQ(Node(m_kHud->GetLabelEventsMovie(), "subInfoMultiIcon").m_uFrame, 1u) << "no icon (frame of state 0)";

    // A penalty goal's mark after the minute.
    m_kHud->ShowGoalScorer(1, ZrConstString16(u"K. Arvel"), ZrConstString16(u"23"), false, true);
    EXPECT_EQ(Shown(score, "MatchScorePanel.scorePanelRight.MatchScoreTimeLabelRight"), "23'(P)");
    EXPECT_EQ(Shown(score, "MatchScorePanel.scorePanelRight.MatchScoreNameLabelRight"), "K. Arvel");
    EXPECT_FALSE(Node(score, "MatchScorePanel.scorePanelLeftHolder.scorePanelLeft").m_bVisible);
}

// Ratings in half points with halves going down, clamped to 0..10, each after a blank; moods to their icons.
TEST_F(MatchHudTest, RatingsAndMoodsShowAsTheListWants)
{
    const struct
    {
        f32 m_fRating;
        const char16_t* m_pText;
    } rows[] = {{6.24f, u" 6.0"}, {6.25f, u" 6.0"}, {6.26f, u" 6.5"}, {12.0f, u" 10.0"}, {-3.0f, u" 0.0"}};
    for (const auto& row : rows) {
        const ZrString16 text = ZrGuiInterfaceMatchHUD::FormatRating(ZrGuiInterfaceMatchHUD::GetRatingHalfPoints(row.m_fRating));
        EXPECT_TRUE(ZrSameText(text, ZrConstString16(row.m_pText))) << row.m_fRating;
    }
    EXPECT_EQ(ZrGuiInterfaceMatchHUD::GetMoodIconFromMood(5), 99u);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(ZrGuiInterfaceMatchHUD::GetMoodIconFromMood(9), 96u) << "neutral";
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "GetMoodIconFromMood - no mood icon for mood 9\n"), 1u);
}

// The row's icon follows the person's visible mood code, not his 0..100 mood value (100, a content player, once
// asked the icon table for mood 100 every frame); no mood record is the neutral cursor icon without a line, and a
// stuck bad code warns once.
TEST_F(MatchHudTest, ThePersonsVisibleMoodCodeGivesTheRowsIcon)
{
    ZrTestDataWorldRunner world;
    world.Start();
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(ZrGuiInterfaceMatchHUD::GetPersonMoodIcon(ZrUserPersonData()), 96u) << "no mood record";
    ZrPersonData person(ZrDataDatabase::Instance()->GetPersonsTable()->CreateRow().m_uRecord);
    ZrUserPersonData user = person.GetUserPersonData();
    ZrUserPersonState* state = user.GetState();
    ASSERT_NE(state, nullptr);
    const struct
    {
        i32 m_eMood;
        u32 m_uIcon;
    } rows[] = {{ZrUserPersonData::MOOD_NEUTRAL, 96u}, {ZrUserPersonData::MOOD_SAD, 100u},
                {ZrUserPersonData::MOOD_SERENE, 101u}, {8, 2u}};
    bool warned = false;
    for (const auto& row : rows) {
        state->m_eVisibleMood = row.m_eMood;
        EXPECT_EQ(ZrGuiInterfaceMatchHUD::GetPersonMoodIcon(user, &warned), row.m_uIcon) << row.m_eMood;
    }
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "GetMoodIconFromMood"), 0u);
    state->m_eVisibleMood = 100;
    for (u32 frame = 0; frame < 3; ++frame)
        EXPECT_EQ(ZrGuiInterfaceMatchHUD::GetPersonMoodIcon(user, &warned), 96u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "GetMoodIconFromMood - no mood icon for mood 100\n"), 1u);
    world.Stop();
}

// Ten players on the pitch: row 11 hides; of two equal lowest ratings the first is marked; the lowest mood and rating
// on one player mark him with both; a second in/out click while the slide plays is ignored.
TEST_F(MatchHudTest, TheRatingsListMarksTheWeakestAndHidesEmptyRows)
{
    ASSERT_TRUE(m_kHud->AreRatingsAvailable()) << "eleven rows and the in/out button bound";
    std::vector<ZrGuiInterfaceMatchHUD::RatingSample> samples(10);
    for (u32 i = 0; i < samples.size(); ++i) {
        samples[i].m_iShirt = static_cast<i32>(i + 1);
        samples[i].m_fMood = 4.0f;
        samples[i].m_fRating = 7.0f;
        samples[i].m_uMoodIcon = 101;
    }
    samples[3].m_fRating = 5.0f;
    samples[6].m_fRating = 5.0f;
    samples[8].m_fMood = 1.0f;
    m_kHud->ApplyRatings(samples);
    EXPECT_FALSE(m_kHud->GetRatingRow(0).m_bValid) << "the list is out: nothing is filled";

    m_kHud->OnInOutClicked();
    EXPECT_TRUE(m_kHud->IsListShown());
    m_kHud->OnInOutClicked();
    EXPECT_TRUE(m_kHud->IsListShown()) << "ignored while the slide plays";
    m_kHud->ApplyRatings(samples);
    const u32 NORMAL = 1, WEAKEST_MOOD = 2, WEAKEST_VALUE = 3, WEAKEST_ALL = 4;
    EXPECT_EQ(m_kHud->GetRatingRow(3).m_uBackground, WEAKEST_VALUE);
    EXPECT_EQ(m_kHud->GetRatingRow(6).m_uBackground, NORMAL) << "the first of equals keeps the mark";
    EXPECT_EQ(m_kHud->GetRatingRow(8).m_uBackground, WEAKEST_MOOD);
    EXPECT_TRUE(m_kHud->GetRatingRow(9).m_bVisible);
    EXPECT_FALSE(m_kHud->GetRatingRow(10).m_bVisible);
    ZrGuiMovie* info = m_kHud->GetMovie(ZrLabel8("ZrGuiMatchInfo"));
    ASSERT_TRUE(info);
    EXPECT_EQ(Shown(info, "RatingsList.performancesText4"), " 5.0");
    EXPECT_EQ(Shown(info, "RatingsList.textPlayer4"), "4 ");
    EXPECT_FALSE(Node(info, "RatingsList.performancesText11").m_bVisible);

    samples[8].m_fRating = 4.0f;
    const u32 before = m_kHud->GetLabelWrites();
    m_kHud->ApplyRatings(samples);
    EXPECT_EQ(m_kHud->GetRatingRow(8).m_uBackground, WEAKEST_ALL);
    EXPECT_EQ(m_kHud->GetRatingRow(3).m_uBackground, NORMAL);
    EXPECT_EQ(m_kHud->GetLabelWrites() - before, 1u) << "only the changed rating is written";
}

// The legend shortcut asks the screen for the legend and holds the tactical editor's back; the tactical editor's
// shortcut the other way round; showing the HUD again frees both.
TEST_F(MatchHudTest, TheShortcutsHoldEachOtherBackUntilTheHudShowsAgain)
{
    ZrGuiMovie* info = m_kHud->GetMovie(ZrLabel8("ZrGuiMatchInfo"));
    ASSERT_TRUE(info);
    u32 legends = 0;
    m_kHud->m_kOnLegendRequested.Add(ZrDelegate(&legends, +[](void* o) { ++*static_cast<u32*>(o); }));
    ZrFlashValue left;
    left.SetNumber(0.0f);
    auto* legend = ZrRttiKindCast<ZrGuiButton>(info->FindChildByName(ZrConstString8("legendShortcutBtn"), true));
    auto* tactical = ZrRttiKindCast<ZrGuiButton>(info->FindChildByName(ZrConstString8("tacticalEditorShortcutBtn"), true));
    ASSERT_TRUE(legend && tactical);
    legend->OnEvent(ZrGuiButton::EVENT_CLICK, &left, 1);
    EXPECT_EQ(legends, 1u);
    EXPECT_TRUE(tactical->IsDisabledFlag());
    m_kHud->SetVisible(true);
    EXPECT_FALSE(tactical->IsDisabledFlag());
    // The tactical editor's click asks the screen through its event, only while the match allows the editor and no
    // replay plays.
    ZrEventsManager* events = ZrEventsManager::Instance();
    ASSERT_TRUE(events);
    u32 editors = 0;
    const ZrEventDelegate heard{&editors, [](void* o, const ZrEventMessage&) { ++*static_cast<u32*>(o); }};
    events->Subscribe(&g_kEventGameMatchStartupTacticalEditor, heard);
    events->ApplyPendingSubscriptions();
    auto click = [&]() {
        tactical->OnEvent(ZrGuiButton::EVENT_CLICK, &left, 1);
        events->DispatchQueuedMessages();
    };
    click();
    EXPECT_EQ(editors, 0u) << "no match activity";
    ZrTestStartSceneFramework();
    ZrRefPtr<ZrMatchActivity> match(new ZrMatchActivity());
    ASSERT_TRUE(m_kLevel->AttachActivity(match.Get()));
    click();
    EXPECT_EQ(editors, 0u) << "before the kick-off";
    EXPECT_FALSE(legend->IsDisabledFlag());
    match->SetMatchState(4);
    const bool made = !ZrReplayTimeLineManager::Instance();
    ZrReplayTimeLineManager::Create();
    ZrReplayTimeLineManager* replay = ZrReplayTimeLineManager::Instance();
    ASSERT_NE(replay, nullptr);
    replay->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
    click();
    EXPECT_EQ(editors, 0u) << "a replay plays";
    replay->SetMode(ZrReplayTimeLineManager::MODE_LIVE);
    if (made)
        ZrReplayTimeLineManager::Destroy();
    click();
    EXPECT_EQ(editors, 1u);
    EXPECT_TRUE(legend->IsDisabledFlag());
    EXPECT_EQ(legends, 1u);
    m_kHud->SetVisible(true);
    EXPECT_FALSE(legend->IsDisabledFlag());
    // The shoot-out and the end forbid it.
    for (u32 state : {37u, 42u}) {
        match->SetMatchState(state);
        click();
        EXPECT_EQ(editors, 1u) << state;
    }
    events->Unsubscribe(&g_kEventGameMatchStartupTacticalEditor, heard);
    events->ApplyPendingSubscriptions();
    ZrGuiManager::Get()->CloseInterface(m_kHud.Get());
    Pass();
    m_kHud = nullptr;
    m_kLevel->DetachActivity(match.Get());
}

// The mood facts of the match's players, attached before the HUD opened or after, gather in one list in arrival
// order; a player who leaves the activity takes his handler along, a second leave is logged; closing the HUD lets
// every list go.
TEST_F(MatchHudTest, TheMoodFactsOfTheMatchsPlayersGatherInArrivalOrder)
{
    ZrTestDataWorldRunner world;
    world.Start();
    ZrTestStartSceneFramework();
    ZrGuiManager::Get()->CloseInterface(m_kHud.Get());
    Pass();
    m_kHud = nullptr;
    ZrRefPtr<ZrMatchActivity> match(new ZrMatchActivity());
    ASSERT_TRUE(m_kLevel->AttachActivity(match.Get()));
    const u32 attachedBefore = match->m_kEntityAttached.GetCount();
    ZrRefPtr<ZrEntity> people[3];
    ZrRefPtr<ZrPlayerDataComponent> data[2];
    u32 records[2];
    for (u32 i = 0; i < 3; ++i) {
        people[i] = new ZrEntity();
        // The third is no player: ignored.
        if (i < 2) {
            records[i] = world.AddPlayer(700 + i);
            data[i] = new ZrPlayerDataComponent();
            ASSERT_TRUE(people[i]->AttachComponent(data[i].Get()));
            data[i]->SetPlayerData(ZrPlayerData(records[i]));
        }
    }
    ASSERT_TRUE(match->AttachEntity(people[0].Get()));
    ASSERT_TRUE(match->AttachEntity(people[2].Get()));
    m_kHud = new ZrGuiInterfaceMatchHUD(m_kLevel.Get());
    ZrGuiManager::Get()->OpenInterface(m_kHud.Get());
    Pass();
    ASSERT_EQ(m_kHud->GetStatus(), ZrGuiInterface::COMPLETED);
    EXPECT_EQ(m_kHud->GetMatchActivity(), match.Get());
    EXPECT_EQ(m_kHud->GetFactHandlerCount(), 1u) << "the player already there";
    ASSERT_TRUE(match->AttachEntity(people[1].Get()));
    EXPECT_EQ(m_kHud->GetFactHandlerCount(), 2u);

    data[1]->ReportMoodFact(37, 0, -1.5f);
    data[0]->ReportMoodFact(57, records[1], 40.0f);
    const std::vector<ZrGuiInterfaceMatchHUD::PlayerFact>& facts = m_kHud->GetMoodFacts();
    ASSERT_EQ(facts.size(), 2u);
    EXPECT_EQ(facts[0].m_uPlayer, records[1]);
    EXPECT_EQ(facts[0].m_uFirst, 37u);
    EXPECT_EQ(facts[0].m_uSecond, 0u);
    EXPECT_FLOAT_EQ(facts[0].m_fValue, -1.5f);
    EXPECT_EQ(facts[1].m_uPlayer, records[0]);
    EXPECT_EQ(facts[1].m_uFirst, 57u);
    EXPECT_EQ(facts[1].m_uSecond, records[1]);
    EXPECT_FLOAT_EQ(facts[1].m_fValue, 40.0f);

    ASSERT_TRUE(match->DetachEntity(people[0].Get()));
    EXPECT_EQ(m_kHud->GetFactHandlerCount(), 1u);
    EXPECT_EQ(data[0]->m_kMoodFacts.GetCount(), 0u);
    data[0]->ReportMoodFact(38, 0, 0.0f);
    EXPECT_EQ(facts.size(), 2u) << "he left";
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kHud->UnregisterEntityMatchFacts(people[0].Get());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence,
                                  "ZrGuiInterfaceMatchHUD::UnregisterEntityMatchFacts - the player facts handler was "
                                  "not found\n"),
              1u);
    EXPECT_EQ(m_kHud->GetFactHandlerCount(), 1u);

    ZrGuiManager::Get()->CloseInterface(m_kHud.Get());
    Pass();
    EXPECT_EQ(m_kHud->GetFactHandlerCount(), 0u);
    EXPECT_EQ(data[1]->m_kMoodFacts.GetCount(), 0u);
    EXPECT_EQ(match->m_kEntityAttached.GetCount(), attachedBefore);
    EXPECT_EQ(m_kHud->GetMatchActivity(), nullptr);
    m_kHud = nullptr;
    match->DetachAllEntities();
    m_kLevel->DetachActivity(match.Get());
    for (ZrRefPtr<ZrEntity>& person : people)
        person->DetachAllComponents(false);
    world.Stop();
}

// The HUD hears the level's tutorial tips while it is open and lets them go when it closes.
TEST_F(MatchHudTest, TheHudHearsTheTipsWhileOpen)
{
    ZrRefPtr<ZrTutorialTipManager> tips(new ZrTutorialTipManager());
    ASSERT_TRUE(m_kLevel->AttachComponent(tips.Get()));
    const u32 before = tips->m_kTipOpenedDelegates.GetCount();
    ZrRefPtr<ZrGuiInterfaceMatchHUD> hud(new ZrGuiInterfaceMatchHUD(m_kLevel.Get()));
    ZrGuiManager::Get()->OpenInterface(hud.Get());
    Pass();
    EXPECT_EQ(tips->m_kTipOpenedDelegates.GetCount(), before + 1);
    // A tip without a match GUI manager to show it is dropped.
    tips->m_kTipOpenedDelegates.Invoke2Pointers(nullptr, tips.Get());
    ZrGuiManager::Get()->CloseInterface(hud.Get());
    Pass();
    EXPECT_EQ(tips->m_kTipOpenedDelegates.GetCount(), before);
    m_kLevel->DetachAllComponents(false);
}

// A match's GUI manager opened and detached twice leaves no HUD open and nothing of the match held: the action log
// and the HUD's movies are only the test's again.
TEST_F(MatchHudTest, AMatchsWindowsOpenedAndClosedTwiceLeaveNoHudLogOrMovieHeld)
{
    ZrGuiManager::Get()->CloseInterface(m_kHud.Get());
    Pass();
    m_kHud = nullptr;
    ZrRefPtr<ZrMatchActionManager> log(new ZrMatchActionManager());
    for (u32 round = 0; round < 2; ++round) {
        ZrRefPtr<ZrMatchGuiManager> gui(new ZrMatchGuiManager());
        ASSERT_TRUE(m_kLevel->AttachComponent(gui.Get()));
        ASSERT_TRUE(gui->OpenMatchInterfaces());
        Pass();
        ZrGuiInterfaceMatchHUD* hud = gui->GetHudGui();
        ASSERT_NE(hud, nullptr);
        ASSERT_EQ(ZrGuiManager::Get()->GetInterfaceByRtti(ZrGuiInterfaceMatchHUD::GetStaticRtti()), hud);
        hud->SetActionLog(log.Get());
        ZrRefPtr<ZrGuiMovie> score(hud->GetScoreMovie());
        ASSERT_TRUE(score);
        EXPECT_GT(log->GetRefCount(), 1);
        ASSERT_TRUE(m_kLevel->DetachComponent(gui.Get()));
        gui = nullptr;
        Pass();
        EXPECT_EQ(ZrGuiManager::Get()->GetInterfaceByRtti(ZrGuiInterfaceMatchHUD::GetStaticRtti()), nullptr)
            << "round " << round;
        EXPECT_EQ(log->GetRefCount(), 1) << "round " << round;
        EXPECT_EQ(score->GetRefCount(), 1) << "round " << round;
    }
}

// Full time and the result state both open the results: one interface through the GUI manager; closing it tells the
// screen once and the next request opens a new one.
TEST_F(MatchHudTest, TheMatchResultsOpenOnceAndTheirCloseIsToldOnce)
{
    struct Counter
    {
        static void Count(void* object) { ++*static_cast<u32*>(object); }
    };
    u32 done = 0;
    m_kHud->m_kOnMatchResultsDone.Add(ZrDelegate{&done, &Counter::Count});
    m_kHud->OpenMatchResults(0);
    ZrGuiInterfaceMatchResult* results = m_kHud->GetResults();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(m_kHud->IsResultOpen());
    m_kHud->OpenMatchResults(0);
    EXPECT_EQ(m_kHud->GetResults(), results);
    for (u32 i = 0; i < 200 && results->GetStatus() != ZrGuiInterface::COMPLETED; ++i)
        Pass();
    EXPECT_TRUE(ZrGuiManager::Get()->IsOpen(results));
    EXPECT_EQ(done, 0u);
    results->Close();
    Pass();
    EXPECT_EQ(done, 1u);
    EXPECT_EQ(m_kHud->GetResults(), nullptr);
    EXPECT_FALSE(m_kHud->IsResultOpen());
    Pass();
    EXPECT_EQ(done, 1u);
    m_kHud->OpenMatchResults(0);
    EXPECT_NE(m_kHud->GetResults(), nullptr);
    m_kHud->m_kOnMatchResultsDone.Remove(ZrDelegate{&done, &Counter::Count});
}

// Without a match activity in the level the ratings cannot be read: the HUD says so once, not at every update.
TEST_F(MatchHudTest, AMissingMatchActivityIsToldOnceAcrossUpdates)
{
    ASSERT_TRUE(m_kHud->AreRatingsAvailable());
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    for (u32 i = 0; i < 20; ++i)
        Pass();
    EXPECT_LE(ZrTestCountLogAfter(ZrLogger::WARNING, sequence,
                                  "ZrGuiInterfaceMatchHUD::UpdatePlayerRatings - match activity was not found\n"),
              1u);
}
