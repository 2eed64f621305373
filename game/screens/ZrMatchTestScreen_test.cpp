// ZrMatchTestScreen_test: a match day on the generated world, skipped by simulation from its fade in to the next
// screen's request, or waiting on the pre-match panel for a person's choice; the internal state machine's table and
// change modes; the stadium size, the debug stadium settings and the difficulty; the clock; the season's titles; the
// input keys; the registrations.
#include "ai/ZrAiAgentSetupManager.h"
#include "ai/ZrDirector.h"
#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrReplayTimeLine.h"
#include "animation/ZrReplayTimeLineComponent.h"
#include "animation/ZrReplayTimeLineInterfaceTransform.h"
#include "animation/ZrReplayTimeLineManager.h"
#include "animation/ZrReplayTimeLineManagerComponent.h"
#include "app/ZrCamera.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrGameStream.h"
#include "app/ZrEngineApplication.h"
#include "app/ZrGameTimer.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrLevel.h"
#include "scene/ZrActivity.h"
#include "platform/physics/ZrPhysXBullet.h"
#include "physics/ZrPhysicsScene.h"
#include "physics/ZrPhysicsSceneComponent.h"
#include "match/ZrBallPhysicsActor.h"
#include "app/ZrTexture.h"
#include "app/ZrTextureManager.h"
#include "career/entities/ZrUserSquadUtilities.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "club/season/ZrSimulationComponent.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "core/ZrXmlReader.h"
#include "data/ZrCalendarMatchData.h"
#include "data/ZrDataTables.h"
#include "data/ZrFormationData.h"
#include "data/ZrFormationInformation.h"
#include "data/ZrMatchLineUpEntry.h"
#include "data/ZrMatchTypes.h"
#include "data/ZrPlayerData.h"
#include "engine/main/EnRenderStateProperties.h"
#include "data/ZrSimulationConfig.h"
#include "data/ZrSquadGroupData.h"
#include "data/ZrUserSquadData.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnSystem.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/flow/ZrPhaseDirector.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/presentation/ZrInputEventsPickerComponent.h"
#include "game/screens/ZrGameScreensVocabulary.h"
#include "game/screens/ZrMatchTestScreen.h"
#include "game/app/ZrCareerRun.h"
#include "game/screens/ZrPlayersProximityToCursorManager.h"
#include "game/screens/ZrScreenTransitionLevelComponent.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGui3dInterface.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiPlayerIcon.h"
#include "gui/ZrGuiRadioButton.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "match/ZrBallEntity.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchAITacticsManager.h"
#include "match/ZrMatchActionManager.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrOfficialsComponent.h"
#include "match/ZrMatchCommandDefinitions.h"
#include "match/ZrMatchCommandManager.h"
#include "match/ZrMatchInvestigator.h"
#include "match/ZrMatchManager.h"
#include "match/ZrMatchMoodManager.h"
#include "match/ZrMatchPlayerRatingsManager.h"
#include "match/ZrMatchPlayerStatisticalManager.h"
#include "match/ZrMatchReplayManager.h"
#include "match/ZrMatchSlowMotionManager.h"
#include "match/ZrMatchSupporterManager.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerRatingTable.h"
#include "match/ZrTeamComponent.h"
#include "match/officials/Zr4thOfficialAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "match/officials/ZrForthOffBoardComponent.h"
#include "match/officials/ZrRefTaskComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "platform/flash/ZrFxMovieView.h"
#include "render/postprocessing/ZrImpostorSet.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrLight.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrGuiInterfaceGameEvents.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/club/ZrPresentationPlayerDress.h"
#include "screens/frontend/ZrGuiMainMenuSubWindow.h"
#include "screens/match/ZrGuiInterfaceMatchHUD.h"
#include "screens/match/ZrPlayerStatsPanel.h"
#include "screens/match/ZrGuiInterfacePenaltyKickers.h"
#include "screens/match/ZrGuiInterfacePreMatch.h"
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"
#include "screens/match/cameras/ZrMatchCameraManager.h"
#include "screens/match/commands/ZrMatchCommandUtilities.h"
#include "screens/match/ZrGuiInterfaceTeamsPresentation.h"
#include "screens/match/ZrMatchGuiManager.h"
#include "screens/match/ZrMatchPlayerLabelsManager.h"
#include "screens/match/ZrPlayerEntityReplayComponent.h"
#include "screens/match/tactics/ZrMovableObject.h"
#include "screens/match/tactics/ZrTacticRecords.h"
#include "screens/match/tactics/ZrTacticalLineupRules.h"
#include "screens/match/tactics/ZrTacticalEditorPitch.h"
#include "screens/match/tactics/ZrTacticalEditorPlayerListsPanel.h"
#include "screens/match/tactics/ZrTacticalEditorWarningBox.h"
#include "tests/ZrCornerFlagsCheck.h"
#include "tests/ZrGuiHeldInput.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrPhysicsFileTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrSequenceManagerScope.h"
#include "tests/ZrTestBuildWorld.h"
#include "tests/ZrTestMatchDay.h"
#include "tests/ZrTestProviders.h"
#include "world/ZrOfficialEntities.h"
#include "world/ZrPlayerFactory.h"

#include "match/ZrPlayerPositionComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Matches = ZrCalendarMatchesDataTable;
const std::string kMatchWorld = BTV_GAMEDATA_BUILD_DIR;
// The build tree's data folder: the level documents with the scene files they name.
const std::string kMatchData = BTV_GAMEDATA_BUILD_DIR;

void Dispatch()
{
    ZrTestDispatchEvents();
}

// Records, in delivery order, the events of a list while it lives.
class EventRecorder
{
public:
    explicit EventRecorder(std::vector<ZrEventId*> ids) : m_kIds(std::move(ids))
    {
        for (ZrEventId* id : m_kIds)
            ZrEventsManager::Instance()->Subscribe(id, ZrEventDelegate{this, &Record});
        Dispatch();
    }
    ~EventRecorder()
    {
        for (ZrEventId* id : m_kIds)
            ZrEventsManager::Instance()->Unsubscribe(id, ZrEventDelegate{this, &Record});
        Dispatch();
    }
    static void Record(void* object, const ZrEventMessage& message)
    {
        static_cast<EventRecorder*>(object)->m_kSeen.push_back(message.GetEventId());
    }

    std::vector<ZrEventId*> m_kIds;
    std::vector<const ZrEventId*> m_kSeen;
};

using DayMatchScreen = ZrTestDayMatchScreen;

//-----------------------------------------------------------------------------
// The match day on the generated world
//-----------------------------------------------------------------------------

class MatchDayTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(GetApplicationModule());
        // The game's fixed-step mode: the movies' clock (the HUD's announcements, their end commands) moves by one
        // step per frame instead of by the wall clock, so the match plays alike however loaded the machine is.
        if (!ZrEngineApplication::Instance()) {
            m_pApplication = std::make_unique<ZrEngineApplication>();
            ASSERT_TRUE(m_pApplication->SetFixedTimeStep(0.04f));
            m_pApplication->EnableFixedTimeStepMode(true);
        }
        // The stadiums' physics needs the manager the game makes at start-up.
        ASSERT_TRUE(m_kPhysics.Start());
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        m_pSeeds = std::make_unique<ZrTestFixedSeedsScope>(1);
        ZrTestLoadBuildWorld(kMatchWorld);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(ZrTestLoadSimulationConfig(kMatchData));
        ASSERT_TRUE(ZrGomapSchedulesLibrary::Get().Load(ZrTestUtf8Path(kMatchData + "/Scripts/Gameplay/Schedules")));
        ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrTestUtf8Path(kMatchData), true));
        ZrGameStream::Startup();
        ZrFormationInformation::Instance()->Parse();
        m_pProviders = std::make_unique<ZrTestProviderScope>();
        // The texture manager and the player factory's lists, which the game application makes at start-up (the
        // fourth official's board paints its digits).
        if (!ZrTextureManager::IsInitialized()) {
            ASSERT_TRUE(ZrTextureManager::Create());
            ZrTexture::CreateStatic();
            m_bMadeTextureManager = true;
        }
        if (!ZrPlayerFactory::HasJobLists()) {
            ASSERT_TRUE(ZrPlayerFactory::CreateJobLists());
            m_bMadeJobLists = true;
        }
        ZrSettings::SetBool("ZR_DEBUG_AUTOMATIC_MATCH_SKIP", ZrSettings::RIGHTS_CONFIG, true);
        ZrSettings::SetUint("ZR_MATCH_CROWD_NUMBER", ZrSettings::RIGHTS_CONFIG, 0);
        m_pEvents = std::make_unique<EventRecorder>(std::vector<ZrEventId*>{
            &g_kEventGameMatchSkip, &g_kEventGameEndOfMatch, &g_kEventGamePhaseSkip, &g_kEventGameEndOfMatchDay,
            &g_kEventGamePostPhaseSkip, &g_kEventGameLaunchMatchscreen, &g_kEventGameContinueGame,
            &g_kEventGameStartOfMatchDay});
    }
    void TearDown() override
    {
        m_pEvents.reset();
        ZrSettings::SetBool("ZR_DEBUG_AUTOMATIC_MATCH_SKIP", ZrSettings::RIGHTS_CONFIG, false);
        ZrSettings::SetUint("ZR_MATCH_CROWD_NUMBER", ZrSettings::RIGHTS_CONFIG, 5);
        m_pProviders.reset();
        if (m_bMadeJobLists)
            ZrPlayerFactory::DestroyJobLists();
        if (m_bMadeTextureManager)
            ZrTextureManager::Destroy();
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        // The screen's load keeps the rating table for the process, as the game's shutdown would release it.
        ZrPlayerRatingTable::SetInstance(nullptr);
        m_kPhysics.Stop();
        m_pSeeds.reset();
        m_pApplication.reset();
        ZrTempFolderFixture::TearDown();
    }

    // The first active squad of a league the game plays becomes the user's; its season is generated by a club
    // level's simulation, as the club grounds' first day does. Answers the user's first match.
    u32 StartCareer()
    {
        SetProviderDate(ZrDate(2013, 7, 1, 10, 0));
        std::vector<u32> matches;
        m_uSquad = ZrTestStartMatchCareer(2013, &matches);
        EXPECT_NE(m_uSquad, 0u);
        EXPECT_FALSE(matches.empty());
        return matches.empty() ? 0 : matches.front();
    }
    // An unattended career run whose matches are played in the 3D engine; the run's settings are put back at the
    // scope's end.
    struct Unattended3dCareerScope
    {
        Unattended3dCareerScope()
        {
            ZrSettings::SetBool("ZR_DEBUG_AUTOMATIC_MATCH_SKIP", ZrSettings::RIGHTS_CONFIG, false);
            ZrSettings::SetBool("ZR_CAREER_RUN_NEW_CAREER", ZrSettings::RIGHTS_MASK, true);
            ZrSettings::SetString16Value("ZR_CAREER_RUN_MATCH_ENGINE", ZrSettings::RIGHTS_MASK,
                                         ZrConstString16(u"3d"));
        }
        ~Unattended3dCareerScope()
        {
            ZrSettings::SetBool("ZR_CAREER_RUN_NEW_CAREER", ZrSettings::RIGHTS_MASK, false);
            ZrSettings::SetString16Value("ZR_CAREER_RUN_MATCH_ENGINE", ZrSettings::RIGHTS_MASK,
                                         ZrConstString16(u"simulated"));
            ZrSettings::SetFloat("ZR_MATCH_UNATTENDED_SHOW_SECONDS", ZrSettings::RIGHTS_CONFIG, 4.0f);
        }
    };
    // The first match day of a new career (under an Unattended3dCareerScope) loaded and started, the events seen
    // cleared, and run by context until nobody has answered the pre-match menu and the match plays unattended (or
    // a hundred frames); match receives the day's match.
    void StartUnattended3dMatchDay(ZrRefPtr<DayMatchScreen>& screen, u32& match, ZrUpdateContext& context)
    {
        const u32 first = StartCareer();
        ASSERT_FALSE(HasFailure());
        SetProviderDate(Matches::GetDate(first));
        screen = ZrRefPtr<DayMatchScreen>(new DayMatchScreen());
        screen->m_kDay = Matches::GetDate(first);
        screen->m_iMatchSource = ZrMatchTestScreen::MATCH_SOURCE_CALENDAR;
        ASSERT_TRUE(screen->BeginLoad(nullptr));
        ASSERT_EQ(screen->GetState(), ZrScreen::LOADED);
        match = screen->GetMatchDescription()->GetMatch();
        ASSERT_NE(match, 0u);
        ASSERT_TRUE(screen->StartRunning());
        screen->OnSwitchCompleted();
        m_pEvents->m_kSeen.clear();
        ZrSettings::SetFloat("ZR_MATCH_UNATTENDED_SHOW_SECONDS", ZrSettings::RIGHTS_CONFIG, 0.2f);
        for (u32 frames = 0; frames < 100 && !screen->IsUnattendedMatch(); ++frames)
            screen->Frame(context);
    }
    // An unattended 3D match day at 0.04 s steps, played to 20 s of its clock.
    void PlayUnattended3dMatchTwentySeconds(ZrRefPtr<DayMatchScreen>& screen, u32& match, ZrUpdateContext& context,
                                            ZrMatchActivity*& activity)
    {
        context.SetUpdateTimeDelta(0.04f);
        StartUnattended3dMatchDay(screen, match, context);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(screen->IsUnattendedMatch()) << ZrTestLogText(ZrLogger::ERROR);
        activity = screen->GetMatchActivity();
        ASSERT_NE(activity, nullptr);
        for (u32 frames = 0; frames < 2000 && activity->GetMatchClock() < 20.0f; ++frames)
            screen->Frame(context);
        ASSERT_GE(activity->GetMatchClock(), 20.0f) << "state " << activity->GetMatchState();
    }
    // The day of the match loaded (then afterLoad run, when given), left to the automatic skip and ended; played
    // receives the day's match.
    void SkipDay(u32 match, u32* played, const std::function<void()>& afterLoad = {})
    {
        SetProviderDate(Matches::GetDate(match));
        ZrRefPtr<DayMatchScreen> screen(new DayMatchScreen());
        screen->m_kDay = Matches::GetDate(match);
        RunSkippedDay(screen, played, afterLoad);
    }
    // The same for the day of the match loaded from the save slot, which resumes the season as saved.
    void SkipSavedDay(i32 slot, u32 match, u32* played)
    {
        SetProviderDate(Matches::GetDate(match));
        ZrRefPtr<DayMatchScreen> screen(new DayMatchScreen());
        screen->m_iSaveSlot = slot;
        RunSkippedDay(screen, played, {});
    }
    void RunSkippedDay(const ZrRefPtr<DayMatchScreen>& screen, u32* played, const std::function<void()>& afterLoad)
    {
        screen->m_iMatchSource = ZrMatchTestScreen::MATCH_SOURCE_CALENDAR;
        ASSERT_TRUE(screen->BeginLoad(nullptr));
        ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
        if (afterLoad)
            afterLoad();
        *played = screen->GetMatchDescription()->GetMatch();
        ASSERT_TRUE(screen->StartRunning());
        screen->OnSwitchCompleted();
        ZrUpdateContext context;
        for (u32 step = 0; step < 40 && !ZrCalendarMatchData(*played).IsPlayed(); ++step)
            screen->Frame(context);
        for (u32 step = 0; step < 4; ++step)
            screen->Frame(context);
        ASSERT_TRUE(ZrCalendarMatchData(*played).IsPlayed());
        ASSERT_TRUE(screen->BeginUnload(true));
    }
    void SetProviderDate(const ZrDate& date)
    {
        m_pProviders->m_pGame->m_kDate = date;
        m_pProviders->m_pGame->m_iSeasonYear = 2013;
    }
    u32 CountStatistics(u32 match, u16 action) const
    {
        ZrDbRowVector rows;
        ZrCalendarMatchData(match).GetStatistics(&rows);
        u32 count = 0;
        for (const ZrDbRowRef& row : rows) {
            const ZrDbRowRef player = ZrMatchesStatisticsDataTable::GetPlayer(row.m_uRecord);
            if (ZrMatchesStatisticsDataTable::GetAction(row.m_uRecord) == action && !player.IsEmpty() &&
                ZrPlayerData(player.m_uRecord).GetSquad().GetRecord() == m_uSquad)
                ++count;
        }
        return count;
    }

    // The pre-match panel on, with the GUI and Flash managers and the font map the window would have.
    void BeginPreMatchPanelDay()
    {
        ZrSettings::SetBool("ZR_DEBUG_AUTOMATIC_MATCH_SKIP", ZrSettings::RIGHTS_CONFIG, false);
        ZrSettings::SetBool("ZR_GAME_MATCH_PREMATCH_PANEL", ZrSettings::RIGHTS_CONFIG, true);
        m_bOwnGui = !ZrGuiManager::Get();
        m_bOwnFlash = !ZrFlashManager::Get();
        ASSERT_TRUE(ZrGuiManager::Create());
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                                 ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml")));
        if (m_bOwnFlash) {
            ASSERT_TRUE(ZrFlashManager::Create());
        }
    }
    void EndPreMatchPanelDay()
    {
        ZrGuiManager::Get()->UpdateStep(0.04f);
        if (m_bOwnGui)
            ZrGuiManager::Destroy();
        if (m_bOwnFlash)
            ZrFlashManager::Destroy();
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
    }
    // The day of the match loaded and switched to; its pre-match panel offered.
    ZrRefPtr<DayMatchScreen> LoadPanelDay(u32 first)
    {
        SetProviderDate(Matches::GetDate(first));
        ZrRefPtr<DayMatchScreen> screen(new DayMatchScreen());
        screen->m_kDay = Matches::GetDate(first);
        screen->m_iMatchSource = ZrMatchTestScreen::MATCH_SOURCE_CALENDAR;
        EXPECT_TRUE(screen->BeginLoad(nullptr));
        for (u32 i = 0; i < 10 && screen->GetState() == ZrScreen::LOADING; ++i) {
            ZrFlashManager::Get()->Update(false);
            ZrGuiManager::Get()->Update(nullptr);
            ZrEventsManager::Instance()->DispatchQueuedMessages();
        }
        EXPECT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
        EXPECT_TRUE(screen->StartRunning());
        screen->OnSwitchCompleted();
        EXPECT_TRUE(screen->IsPreMatchOffered());
        Frames(screen.Get(), 4);
        return screen;
    }
    // Steps of the screen, the movies and the interfaces, as the window's frames. The teams presentation's movie
    // runs on the wall's clock here: each step takes it to its last frame, as a person waits for its end.
    void Frames(DayMatchScreen* screen, u32 count)
    {
        for (u32 f = 0; f < count; ++f)
            screen->WindowFrame(m_kContext);
    }
    // Whether the day's end has saved: its post-phase skip is sent after the save.
    bool DaySaved() const
    {
        return std::count(m_pEvents->m_kSeen.begin(), m_pEvents->m_kSeen.end(), &g_kEventGamePostPhaseSkip) > 0;
    }
    // Frames until the day has saved, at most the count.
    void FramesUntilSaved(DayMatchScreen* screen, u32 count)
    {
        for (u32 f = 0; f < count && !DaySaved(); ++f)
            Frames(screen, 1);
    }
    // Full time: the report writes the match, the results close and the day ends and saves; the screen is unloaded
    // and the save's slot handed back.
    void EndTheDayAndSave(ZrRefPtr<DayMatchScreen>& screen, ZrMatchActivity* activity, u32 match, i32& slot)
    {
        activity->SetMatchState(ZrMatchActivity::STATE_MATCH_OVER);
        screen->OnDisplayReport();
        ASSERT_TRUE(ZrCalendarMatchData(match).IsPlayed()) << ZrTestLogText(ZrLogger::ERROR);
        screen->OnResultClosed();
        FramesUntilSaved(screen.Get(), 400);
        ASSERT_TRUE(DaySaved());
        slot = ZrSaveGameHelper::Instance()->GetCurrentSlot();
        ASSERT_GE(slot, 0);
        ASSERT_TRUE(screen->BeginUnload(true));
        screen = nullptr;
    }
    // Kick-off from the offered pre-match panel, frames of 0.04 s of update time until the match is being played; the
    // match's activity is handed back.
    void KickOffPanelDay(DayMatchScreen* screen, ZrMatchActivity** activityOut)
    {
        m_kContext.SetUpdateTimeDelta(0.04f);
        Click(screen->GetPreMatchInterface()->GetPresentation(), "centralButton");
        ZrMatchActivity* activity = nullptr;
        const auto playing = [&] {
            activity = screen->GetMatchActivity();
            return screen->GetInternalState() == ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING && activity &&
                   activity->GetMatchTime() > 0;
        };
        for (u32 f = 0; f < 3000 && !playing(); ++f)
            Frames(screen, 1);
        const bool started = playing();
        *activityOut = activity;
        ASSERT_TRUE(started) << screen->GetInternalState() << ZrTestLogText(ZrLogger::ERROR);
    }
    static void Click(ZrGuiMovie* movie, const char* name)
    {
        auto* button = movie ? ZrRttiKindCast<ZrGuiButton>(movie->FindChildByName(ZrString8(name), true)) : nullptr;
        ASSERT_NE(button, nullptr) << name;
        button->OnEvent(516, nullptr, 0);
    }
    // The panel's tactics choice: the editor shown (null when it is not).
    ZrGuiInterfaceTacticalEditor* OpenEditorFromPanel(DayMatchScreen* screen)
    {
        if (!screen->GetPreMatchInterface())
            return nullptr;
        Click(screen->GetPreMatchInterface()->GetPresentation(), "leftButton");
        ZrGuiInterfaceTacticalEditor* editor = screen->GetTacticalEditor();
        for (u32 f = 0; f < 100 && editor && !editor->IsVisible(); ++f)
            Frames(screen, 1);
        return editor && editor->IsVisible() && editor->GetLayout() && editor->GetRecords() ? editor : nullptr;
    }
    // A piece's token left at a point of the pitch (fractions), as the movie's drag reports it.
    static void DropToken(ZrGuiInterfaceTacticalEditor* editor, u32 piece, const ZrVec2& at)
    {
        ZrGuiPlayerIcon* token = editor->GetToken(piece);
        ASSERT_NE(token, nullptr) << piece;
        ZrFlashValue values[2];
        values[0].SetNumber(at.m_fX);
        values[1].SetNumber(at.m_fY);
        token->OnEvent(ZrGuiPlayerIcon::EVENT_DRAG_END, values, 2);
    }
    // Where the user's starters stand, by player.
    static std::map<u32, ZrVec3> UserStarterStands(DayMatchScreen* screen)
    {
        std::map<u32, ZrVec3> stands;
        ZrMatchActivity* activity = screen->GetMatchActivity();
        const u32 user = screen->GetMatchDescription()->GetPairPresenceState();
        for (const ZrRefPtr<ZrPlayerEntity>& player : activity->GetTeam(user).m_kPlayers)
            if (ZrPlayerEntity::IsPlayerOnPitch(player.Get()))
                stands[player->GetPlayerRecord()] = player->GetTranslation();
        return stands;
    }

    // After the editor's confirm in play: play resumes on the stored tactic (its mentality attacking), the change
    // pending, the players on its places; on and off are the two players' entities.
    void ExpectPlayToResumeOnTheStoredTactic(ZrRefPtr<DayMatchScreen>& screen, ZrGuiInterfaceTacticalEditor* editor,
                                             ZrMatchActivity* activity, u32 tired, u32 substitute,
                                             const ZrPlayerEntity** onOut, const ZrPlayerEntity** offOut)
    {
        for (u32 f = 0; f < 200 && screen->GetInternalState() == ZrMatchTestScreen::INTERNAL_STATE_MATCH_TACTICS; ++f)
            Frames(screen.Get(), 1);
        ASSERT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING);
        EXPECT_FALSE(editor->IsVisible());
        const ZrFormationData stored = editor->GetRecords()->GetCurrentTacticRecord();
        const u32 user = screen->GetMatchDescription()->GetPairPresenceState();
        ZrTeamComponent* team = activity->GetTeamComponent(user);
        ASSERT_NE(team, nullptr);
        EXPECT_EQ(team->GetFormation().GetRecord(), stored.GetRecord());
        EXPECT_EQ(team->GetFormation().GetMentalityType(), 2);
        ASSERT_TRUE(activity->IsSubstitutionPending());
        // The players take the new shape's places.
        const ZrPlayerEntity*& on = *onOut;
        const ZrPlayerEntity*& off = *offOut;
        for (const ZrRefPtr<ZrPlayerEntity>& player : activity->GetTeam(user).m_kPlayers) {
            if (player->GetPlayerRecord() == substitute)
                on = player.Get();
            if (player->GetPlayerRecord() == tired)
                off = player.Get();
            const ZrPlayerPositionComponent* place = player->GetPositionComponent();
            if (!ZrPlayerEntity::IsPlayerOnPitch(player.Get()) || !place || player.Get() == off)
                continue;
            const u32 slot = stored.GetPositionOfPlayer(player->GetPlayerRecord());
            ASSERT_LT(slot, 11u) << player->GetPlayerRecord();
            EXPECT_EQ(place->GetPosition(), i32(stored.GetPlayerPosition(slot))) << slot;
            EXPECT_EQ(place->GetLine(), i32(stored.GetPlayerLine(slot))) << slot;
            EXPECT_EQ(place->GetSide(), i32(stored.GetPositionSide(slot))) << slot;
        }
        ASSERT_TRUE(on && off);

    }
    // At the next stoppage the board shows both numbers, the HUD announces the change and the two swap; at full time
    // the day's save holds the kick-off tactic and both players' appearance rows.
    void ExpectTheStoppageToShowTheChangeAndTheSaveToHoldIt(ZrRefPtr<DayMatchScreen>& screen, ZrMatchActivity* activity,
                                                            ZrGuiInterfaceMatchHUD* hud, u32 match, u32 tired,
                                                            u32 substitute, const ZrPlayerEntity* on,
                                                            const ZrPlayerEntity* off,
                                                            const std::vector<ZrVec2>& kickOffShape,
                                                            i32 kickOffMentality)
    {
        u32 frames = 0;
        // The next stoppage: the board, the change and the HUD's announcement.
        const auto* fourth = ZrRttiKindCast<Zr4thOfficialEntity>(activity->GetFourthOfficial());
        ASSERT_NE(fourth, nullptr);
        ZrForthOffBoardComponent* board = ZrForthOffBoardComponent::FindIn(fourth);
        if (!board)
            board = ZrForthOffBoardComponent::FindIn(fourth->GetHeldObject());
        ASSERT_NE(board, nullptr);
        frames = 0;
        for (; frames < 20000 && activity->IsSubstitutionPending(); ++frames)
            Frames(screen.Get(), 1);
        ASSERT_FALSE(activity->IsSubstitutionPending()) << activity->GetMatchState();
        EXPECT_EQ(board->GetShownNumber(0), on->GetShirtNumber()) << "the incoming number on the left";
        EXPECT_EQ(board->GetShownNumber(1), off->GetShirtNumber());
        for (u32 f = 0; f < 500 && hud->GetLastShownEvent().m_uKind != ZrGuiInterfaceMatchHUD::EVENT_SUBSTITUTION; ++f)
            Frames(screen.Get(), 1);
        ASSERT_EQ(hud->GetLastShownEvent().m_uKind, u32(ZrGuiInterfaceMatchHUD::EVENT_SUBSTITUTION));
        EXPECT_EQ(hud->GetLastShownEvent().m_kPlayerA.GetRecord(), tired) << "A goes off";
        EXPECT_EQ(hud->GetLastShownEvent().m_kPlayerB.GetRecord(), substitute);
        EXPECT_EQ(hud->GetLastShownEvent().m_iShirtA, off->GetShirtNumber());
        EXPECT_EQ(hud->GetLastShownEvent().m_iShirtB, on->GetShirtNumber());
        // The two walk: the substitute is on once the other has left.
        for (u32 f = 0; f < 5000 && !(ZrPlayerEntity::IsPlayerOnPitch(on) && !ZrPlayerEntity::IsPlayerOnPitch(off)); ++f)
            Frames(screen.Get(), 1);
        EXPECT_TRUE(ZrPlayerEntity::IsPlayerOnPitch(on));
        EXPECT_FALSE(ZrPlayerEntity::IsPlayerOnPitch(off));

        // The editor again: the substitute's status on the field's list is the made change's minute, rounded up.
        // The button is refused while the HUD's announcement or a camera flight runs: pressed until it opens.
        const auto state = [&] { return screen->GetInternalState(); };
        for (u32 f = 0; f < 2000 && state() != ZrMatchTestScreen::INTERNAL_STATE_MATCH_TACTICS; ++f) {
            if (state() == ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING) {
                ASSERT_NO_FATAL_FAILURE(Click(hud->GetMatchInfoMovie(), "tacticalEditorShortcutBtn"));
            }
            Frames(screen.Get(), 1);
        }
        ASSERT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_MATCH_TACTICS);
        ZrGuiInterfaceTacticalEditor* editor = screen->GetTacticalEditor();
        for (u32 f = 0; f < 200 && !(editor->IsVisible() && editor->GetRecords()); ++f)
            Frames(screen.Get(), 1);
        ASSERT_TRUE(editor->IsVisible());
        ASSERT_NO_FATAL_FAILURE(Click(editor->GetLayout(), "SubstitutionsButton"));
        Frames(screen.Get(), 2);
        f32 entry = 0.0f, exit = 0.0f;
        ASSERT_TRUE(editor->GetRecords()->GetMatchTimes(substitute, &entry, &exit));
        EXPECT_GT(entry, 0.0f);
        EXPECT_LE(entry, activity->GetMatchClock());
        auto* field = ZrRttiKindCast<ZrGuiListContainer>(
            editor->GetSubstitutionsLayout()->FindChildByName(ZrConstString8("MatchPlayersList"), true));
        ASSERT_NE(field, nullptr);
        const i32 onRow = ZrTacticalEditorPlayerListsPanel::FindRowOfPlayer(field, substitute);
        ASSERT_GE(onRow, 0);
        auto* status = ZrRttiKindCast<ZrGuiLabel>(field->GetCellWidget(4, u32(onRow)));
        ASSERT_NE(status, nullptr);
        const std::string minute(ZrNarrow(status->GetText()).CStr());
        EXPECT_EQ(minute, std::to_string(ZrTacticalEditorPlayerListsPanel::ChangeMinute(entry))) << entry;
        EXPECT_EQ(ZrTacticalEditorPlayerListsPanel::ChangeMinute(entry), i32(std::ceil(entry / 60.0f)));
        ASSERT_NO_FATAL_FAILURE(Click(editor->GetLayout(), "Confirm"));
        for (u32 f = 0; f < 200 && screen->GetInternalState() == ZrMatchTestScreen::INTERNAL_STATE_MATCH_TACTICS; ++f)
            Frames(screen.Get(), 1);
        ASSERT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING);

        // Full time: the report writes the match, the day ends and saves.
        i32 slot = -1;
        ASSERT_NO_FATAL_FAILURE(EndTheDayAndSave(screen, activity, match, slot));
        const ZrDate day = Matches::GetDate(match);
        const u32 tiredId = ZrPlayersDataTable::GetPlayerId(tired), substituteId = ZrPlayersDataTable::GetPlayerId(substitute);
        ASSERT_TRUE(ZrSaveGameHelper::Instance()->LoadGame(slot, nullptr)) << ZrTestLogText(ZrLogger::ERROR);
        const ZrSquadData squad = ZrUserSquadData::GetCurrent().GetSquad();
        ASSERT_FALSE(squad.IsNull());
        const ZrFormationData current = squad.GetCurrentFormation();
        ASSERT_FALSE(current.IsNull());
        // The day's end puts the user's tactic back as the match began: the match's changes were the match's alone.
        EXPECT_EQ(current.GetType() & 2u, 2u);
        EXPECT_EQ(current.GetMentalityType(), kickOffMentality);
        for (u32 i = 0; i < 11; ++i) {
            EXPECT_NEAR(current.GetPositionCoordinates(i).m_fX, kickOffShape[i].m_fX, 1e-4f) << i;
            EXPECT_NEAR(current.GetPositionCoordinates(i).m_fY, kickOffShape[i].m_fY, 1e-4f) << i;
        }
        std::set<u32> starters;
        for (u32 i = 0; i < 11; ++i)
            starters.insert(ZrPlayersDataTable::GetPlayerId(current.GetPlayerOfPosition(i)));
        EXPECT_TRUE(starters.count(tiredId) && !starters.count(substituteId));
        // The played match's rows, found again by the players' ids in the read database.
        u32 played = 0;
        ZrDbRowVector ours;
        squad.GetUserSquadData().GetSeasonMatches(2013, &ours);
        for (const ZrDbRowRef& r : ours)
            if (Matches::GetDate(r.m_uRecord).IsSameDay(day))
                played = r.m_uRecord;
        ASSERT_NE(played, 0u);
        ZrDbRowVector rows;
        ZrCalendarMatchData(played).GetStatistics(&rows);
        std::set<std::pair<u32, u32>> actions;
        for (const ZrDbRowRef& r : rows) {
            const ZrDbRowRef player = ZrMatchesStatisticsDataTable::GetPlayer(r.m_uRecord);
            if (!player.IsEmpty())
                actions.emplace(ZrPlayersDataTable::GetPlayerId(player.m_uRecord), ZrMatchesStatisticsDataTable::GetAction(r.m_uRecord));
        }
        EXPECT_TRUE(actions.count({tiredId, ZrCalendarMatchData::ACTION_STARTER}));
        EXPECT_TRUE(actions.count({tiredId, ZrCalendarMatchData::ACTION_SUBSTITUTED_OUT}));
        EXPECT_TRUE(actions.count({substituteId, ZrCalendarMatchData::ACTION_SUBSTITUTED_IN}));
    }
    // The manager's road in a playing match without a pointer, by the arrows and Enter (or the pad's directions and
    // A) alone: the menu key's pause menu, its match options and their tactics open the editor; the next formation,
    // the substitutions' page, a midfielder's row, the first substitute's row, the change, back; the team settings,
    // the mentality header, "attacking", and the settings' back, which stores and confirms. Play resumes on the
    // stored tactic with the players on its places and the change pending; the next stoppage shows it on the board
    // and the HUD, and the day's save holds it, as on the pointer's road.
    void RunTheEditorRoadWithoutAPointer(bool pad)
    {
        ASSERT_NO_FATAL_FAILURE(BeginPreMatchPanelDay());
        const u32 first = StartCareer();
        ASSERT_FALSE(HasFailure());
        ZrRefPtr<DayMatchScreen> screen = LoadPanelDay(first);
        ASSERT_FALSE(HasFailure());
        const u32 match = screen->GetMatchDescription()->GetMatch();
        ZrMatchActivity* activity = nullptr;
        ASSERT_NO_FATAL_FAILURE(KickOffPanelDay(screen.Get(), &activity));
        std::vector<ZrVec2> kickOffShape;
        for (u32 i = 0; i < 11; ++i)
            kickOffShape.push_back(ZrFormationData::GetDefault().GetPositionCoordinates(i));
        const i32 kickOffMentality = ZrFormationData::GetDefault().GetMentalityType();
        ASSERT_NE(kickOffMentality, 2);

        // The keys (or the pad) the test holds, read by the GUI manager's keyboard routing.
        EnPointer<ZrGuiHeldInputSystem> input(new ZrGuiHeldInputSystem());
        EnPointer<ZrGuiHeldKeyboard> keys(new ZrGuiHeldKeyboard());
        EnPointer<ZrGuiHeldPad> padDevice(new ZrGuiHeldPad());
        if (pad)
            input->SetPad(padDevice.Get());
        else
            input->SetKeyboard(keys.Get());
        ZrGuiManager::Get()->GetOverlayInputRouter()->SetInputSystem(input.Get(), 0, 0);
        enum EMove : u32 { UP, DOWN, LEFT, RIGHT, ENTER };
        const u32 keyCodes[] = {ZrGuiHeldKeyboard::KEY_UP, ZrGuiHeldKeyboard::KEY_DOWN, ZrGuiHeldKeyboard::KEY_LEFT,
                                ZrGuiHeldKeyboard::KEY_RIGHT, ZrGuiHeldKeyboard::KEY_RETURN};
        const u32 padCodes[] = {EnInputGamePad::LUP, EnInputGamePad::LDOWN, EnInputGamePad::LLEFT,
                                EnInputGamePad::LRIGHT, EnInputGamePad::RDOWN};
        const auto press = [&](EMove move) {
            for (bool down : {true, false}) {
                if (pad)
                    padDevice->Set(padCodes[move], down);
                else
                    keys->Set(keyCodes[move], down);
                Frames(screen.Get(), 1);
                if (pad)
                    padDevice->StorePreviousState();
                else
                    keys->StorePreviousState();
            }
        };
        const auto focused = [](ZrGuiMovie* movie) -> std::string {
            ZrFxMovieView* view = movie && movie->GetFlashMovie() ? movie->GetFlashMovie()->GetView() : nullptr;
            const i32 f = view ? view->GetFocusNode() : -1;
            return f >= 0 ? view->GetNode(u32(f)).m_strName : std::string();
        };
        // Presses the move until the movie's focus is on the node (at most the limit).
        const auto walk = [&](ZrGuiMovie* movie, const std::string& node, EMove move, u32 limit = 16) {
            for (u32 i = 0; i < limit && focused(movie) != node; ++i)
                press(move);
            return focused(movie) == node;
        };

        // In play the keys drive the commands bar (the HUD's buttons are the pointer's): the menu's trigger (the
        // bundled Escape or the pad's Start) opens the pause menu, whose match options offer the tactics.
        ZrGuiInterfaceMatchHUD* hud = screen->GetHud();
        ASSERT_NE(hud, nullptr);
        const u32 menuAt = activity->GetMatchTime();
        screen->HandleTriggers(ZrMatchTestScreen::TriggerBit(ZrMatchTestScreen::TRIGGER_TOGGLE_MENU));
        Frames(screen.Get(), 1);
        ASSERT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_IN_GAME_MENU);
        ZrGuiMainMenu* pause = screen->GetInGameMenu();
        ASSERT_TRUE(pause && pause->IsVisible());
        const auto menuFocus = [&]() -> std::string {
            ZrFlashMovie* movie = pause->GetKeyboardMovie();
            ZrFxMovieView* view = movie ? movie->GetView() : nullptr;
            const i32 f = view ? view->GetFocusNode() : -1;
            return f >= 0 ? view->GetNode(u32(f)).m_strName : std::string();
        };
        const auto walkMenu = [&](const std::string& node) {
            for (u32 i = 0; i < 12 && menuFocus() != node; ++i)
                press(DOWN);
            for (u32 i = 0; i < 12 && menuFocus() != node; ++i)
                press(UP);
            return menuFocus() == node;
        };
        ASSERT_TRUE(walkMenu("MatchOptionsBtn")) << menuFocus();
        press(ENTER);
        for (u32 f = 0; f < 100 && pause->GetCurrentPage() == 1; ++f)
            Frames(screen.Get(), 1);
        ASSERT_EQ(pause->GetCurrentPage(), 6u) << "the match options";
        // The page opens once its opening animation has played (the movies' own clock).
        const ZrGuiMainMenuSubWindow* options = pause->GetSubWindow(pause->GetCurrentPage());
        ASSERT_NE(options, nullptr);
        for (u32 f = 0; f < 20000 && options->GetState() != ZrGuiMainMenuSubWindow::STATE_OPEN; ++f)
            Frames(screen.Get(), 1);
        ASSERT_EQ(options->GetState(), ZrGuiMainMenuSubWindow::STATE_OPEN) << ZrTestLogText(ZrLogger::ERROR);
        ASSERT_TRUE(walkMenu("tacticalEditorBtn")) << menuFocus();
        press(ENTER);
        ZrGuiInterfaceTacticalEditor* editor = screen->GetTacticalEditor();
        for (u32 f = 0; f < 200 && !(editor && editor->IsVisible() && editor->GetRecords()); ++f) {
            Frames(screen.Get(), 1);
            editor = screen->GetTacticalEditor();
        }
        ASSERT_NE(editor, nullptr) << screen->GetInternalState();
        EXPECT_FALSE(pause->IsVisible()) << "the menu makes way for the editor";
        ASSERT_TRUE(editor->IsVisible()) << ZrTestLogText(ZrLogger::ERROR);
        ASSERT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_MATCH_TACTICS);
        const u32 pausedAt = activity->GetMatchTime();
        EXPECT_EQ(pausedAt, menuAt) << "play held from the menu's opening on";
        ZrGuiMovie* layout = editor->GetLayout();
        ASSERT_NE(layout, nullptr);

        // Up to the formation's arrows, right to the next one, pressed: the pieces stand on its shape.
        ZrTacticalEditorPitch* pitch = editor->GetPitch();
        const ZrFormationData working = editor->GetRecords()->GetWorkingTactic();
        std::vector<ZrVec2> before;
        for (u32 i = 0; i < 11; ++i)
            before.push_back(pitch->GetPiece(i)->GetPosition());
        ASSERT_TRUE(walk(layout, "PreviousFormation", UP)) << focused(layout);
        press(RIGHT);
        ASSERT_EQ(focused(layout), "NextFormation");
        press(ENTER);
        u32 moved = 0;
        for (u32 i = 0; i < 11; ++i) {
            const ZrVec2 at = pitch->GetPiece(i)->GetPosition();
            EXPECT_NEAR(at.m_fX, working.GetPositionCoordinates(i).m_fX, 1e-3f) << i;
            EXPECT_NEAR(at.m_fY, working.GetPositionCoordinates(i).m_fY, 1e-3f) << i;
            moved += std::fabs(at.m_fX - before[i].m_fX) + std::fabs(at.m_fY - before[i].m_fY) > 1e-3f;
        }
        EXPECT_GT(moved, 0u) << "another shape";

        // Down to the substitutions' page, pressed.
        ASSERT_TRUE(walk(layout, "SubstitutionsButton", DOWN)) << focused(layout);
        press(ENTER);
        ASSERT_EQ(editor->GetState(), ZrGuiInterfaceTacticalEditor::STATE_SUBSTITUTIONS);
        ZrTacticalEditorPlayerListsPanel* subs = editor->GetSubstitutionsPanel();
        ASSERT_NE(subs, nullptr);
        Frames(screen.Get(), 2);
        u32 midfield = ZrFormationData::PITCH_POSITIONS;
        for (u32 slot = 1; slot < 11 && midfield == ZrFormationData::PITCH_POSITIONS; ++slot)
            if (working.GetPlayerLine(slot) == 2)
                midfield = slot;
        ASSERT_LT(midfield, ZrFormationData::PITCH_POSITIONS);
        const u32 tired = working.GetPlayerOfPosition(midfield);
        const u32 substitute = working.GetPlayerOfPosition(ZrFormationData::PITCH_POSITIONS);
        ASSERT_TRUE(tired && substitute);
        ZrGuiMovie* menu = editor->GetSubstitutionsLayout();
        auto* field = ZrRttiKindCast<ZrGuiListContainer>(menu->FindChildByName(ZrConstString8("MatchPlayersList"), true));
        auto* bench = ZrRttiKindCast<ZrGuiListContainer>(menu->FindChildByName(ZrConstString8("SubstitutesList"), true));
        ASSERT_TRUE(field && bench);
        const i32 offRow = ZrTacticalEditorPlayerListsPanel::FindRowOfPlayer(field, tired);
        const i32 onRow = ZrTacticalEditorPlayerListsPanel::FindRowOfPlayer(bench, substitute);
        ASSERT_TRUE(offRow >= 0 && onRow >= 0);
        // A list's focused row by its number ("MatchPlayersListSe3" is row 3), -1 off the list.
        const auto rowOf = [&](const char* list) {
            const std::string f = focused(menu), stem = std::string(list) + "Se";
            return f.rfind(stem, 0) == 0 ? std::atoi(f.c_str() + stem.size()) : -1;
        };
        const auto walkRow = [&](const char* list, i32 row) {
            for (u32 i = 0; i < 40 && rowOf(list) != row; ++i)
                press(rowOf(list) >= 0 && rowOf(list) < row ? DOWN : UP);
            return rowOf(list) == row;
        };
        ASSERT_TRUE(walkRow("MatchPlayersList", offRow)) << focused(menu);
        press(ENTER);
        EXPECT_EQ(subs->GetFirstSelection(), tired);
        press(RIGHT);
        ASSERT_GE(rowOf("SubstitutesList"), 0) << focused(menu);
        ASSERT_TRUE(walkRow("SubstitutesList", onRow)) << focused(menu);
        press(ENTER);
        ASSERT_TRUE(walk(menu, "ChangeButton", DOWN)) << focused(menu);
        press(ENTER);
        EXPECT_EQ(working.GetPlayerOfPosition(midfield), substitute);
        // Back: the formation.
        for (u32 i = 0; i < 12 && focused(menu) != "back"; ++i)
            press(focused(menu) == "LeftStepper" ? DOWN : LEFT);
        ASSERT_EQ(focused(menu), "back");
        press(ENTER);
        ASSERT_EQ(editor->GetState(), ZrGuiInterfaceTacticalEditor::STATE_FORMATION);

        // The team settings, the mentality header, "attacking"; the settings' back stores and confirms.
        ASSERT_TRUE(walk(layout, "SettingsButton", DOWN)) << focused(layout);
        press(ENTER);
        ASSERT_EQ(editor->GetState(), ZrGuiInterfaceTacticalEditor::STATE_PASSING);
        ZrGuiMovie* settings = editor->GetSettingsLayout();
        ASSERT_TRUE(walk(settings, "HeaderButton6", RIGHT)) << focused(settings);
        press(ENTER);
        ASSERT_EQ(editor->GetState(), ZrGuiInterfaceTacticalEditor::STATE_MENTALITY);
        ASSERT_TRUE(walk(settings, "RadioButtonsPanel3Choice2", DOWN)) << focused(settings);
        press(ENTER);
        EXPECT_EQ(working.GetMentalityType(), 2);
        EXPECT_EQ(activity->GetMatchTime(), pausedAt) << "play paused all along";
        ASSERT_TRUE(walk(settings, "back", DOWN)) << focused(settings);
        press(ENTER);
        EXPECT_TRUE(editor->WasConfirmed());
        ZrGuiManager::Get()->GetOverlayInputRouter()->SetInputSystem(nullptr, 0, 0);
        const ZrPlayerEntity* on = nullptr;
        const ZrPlayerEntity* off = nullptr;
        ASSERT_NO_FATAL_FAILURE(ExpectPlayToResumeOnTheStoredTactic(screen, editor, activity, tired, substitute, &on, &off));
        ASSERT_NO_FATAL_FAILURE(ExpectTheStoppageToShowTheChangeAndTheSaveToHoldIt(screen, activity, hud, match, tired,
                                                                                   substitute, on, off, kickOffShape,
                                                                                   kickOffMentality));
        EndPreMatchPanelDay();
    }

    ZrTestPhysicsScope m_kPhysics;
    std::unique_ptr<ZrEngineApplication> m_pApplication;
    std::unique_ptr<EventRecorder> m_pEvents;
    std::unique_ptr<ZrTestProviderScope> m_pProviders;
    std::unique_ptr<ZrTestFixedSeedsScope> m_pSeeds;
    u32 m_uSquad = 0;
    bool m_bMadeJobLists = false;
    bool m_bMadeTextureManager = false;
    bool m_bOwnGui = false;
    bool m_bOwnFlash = false;
    ZrUpdateContext m_kContext;
};
} // namespace

TEST_F(MatchDayTest, ASkippedMatchDayRecordsTheLineUpAndResultEndsTheDaySavesAndRequestsTheNextScreen)
{
    u32 match = StartCareer();
    ASSERT_FALSE(HasFailure());
    const ZrDate day = Matches::GetDate(match);
    SetProviderDate(day);
    const ZrFormationData formation = ZrFormationData::GetDefault();
    ASSERT_FALSE(formation.IsNull());

    ZrRefPtr<DayMatchScreen> screen(new DayMatchScreen());
    screen->m_kDay = day;
    screen->m_iMatchSource = ZrMatchTestScreen::MATCH_SOURCE_CALENDAR;
    ASSERT_TRUE(screen->BeginLoad(nullptr));
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED);
    EXPECT_EQ(screen->GetLoadBranchesDone(), 2u);
    EXPECT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_PRE_MATCH);
    EXPECT_EQ(screen->GetCrowdRequests(), 0u);

    // The user's calendar match of the day, in the stadium of the home club's size.
    ZrMatchSetup* setup = screen->GetMatchDescription();
    ASSERT_NE(setup, nullptr);
    // The first match of the day in the division of the user's next match.
    ASSERT_NE(setup->GetMatch(), 0u);
    EXPECT_TRUE(Matches::GetDate(setup->GetMatch()).IsSameDay(day));
    match = setup->GetMatch();
    const u32 userSide = setup->GetPairPresenceState();
    EXPECT_EQ(setup->GetSide(userSide).m_kSquad.GetRecord(), m_uSquad);
    EXPECT_EQ(setup->GetSide(userSide ^ 1).m_uFlag, 1u);
    // The referee is one of the world's (which one the shuffle generator decides).
    std::set<std::string> referees;
    ZrRefereesDataTable* table = ZrRefereesDataTable::GetBound();
    for (u32 slot = 0; table && slot < table->GetRowCount(); ++slot) {
        const ZrDbRowRef row = table->GetRowAt(slot);
        if (row.IsEmpty())
            continue;
        ZrString16 name = ZrRefereesDataTable::GetFirstName(row.m_uRecord);
        name.AppendChar(u' ');
        name.Append(ZrRefereesDataTable::GetSurname(row.m_uRecord).CStr());
        referees.insert(ZrToUtf8(name).CStr());
    }
    if (!referees.empty()) {
        EXPECT_EQ(referees.count(ZrToUtf8(setup->m_strRefereeName).CStr()), 1u);
    }
    const ZrDbRowRef stadium = setup->GetSide(0).m_kSquad.GetStadium();
    const u32 capacity = stadium.IsEmpty() ? 0 : ZrStadiumsDataTable::GetCapacity(stadium.m_uRecord);
    u32 size = ZrMatchTestScreen::ComputeStadiumSize(capacity, 105000);
    EXPECT_EQ(screen->GetStadiumSize(), size >= 1 && size <= 7 ? size : 1u);
    EXPECT_NE(screen->GetLevel()->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8("StadiumEntrancePosition")),
              nullptr);
    ASSERT_NE(screen->GetMatchManager(), nullptr);
    EXPECT_NE(screen->GetMatchActivity(), nullptr);
    // The match managers: on the level, but the slow motion on the screen; the computer side prepared.
    ZrLevel* level = screen->GetLevel();
    EXPECT_EQ(ZrMatchActionManager::FindInLevel(level), screen->GetActionManager());
    EXPECT_EQ(ZrMatchReplayManager::FindInLevel(level), screen->GetReplayManager());
    // The match activity keeps its entities' replay time lines, and the live match records.
    const auto* timeLines = static_cast<const ZrReplayTimeLineManagerComponent*>(ZrComponentsTarget::FindInComponentArray(
        screen->GetMatchActivity()->GetComponents(), ZrReplayTimeLineManagerComponent::GetStaticRtti()));
    ASSERT_NE(timeLines, nullptr);
    EXPECT_EQ(timeLines->GetActivity(), screen->GetMatchActivity());
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Cannot read the match activity's replay time-line manager"), 0u)
        << "the keeper comes from the activity's scene description";
    ASSERT_NE(ZrReplayTimeLineManager::Instance(), nullptr);
    EXPECT_EQ(ZrReplayTimeLineManager::Instance()->GetComponentCount(), 1u);
    EXPECT_TRUE(ZrReplayTimeLineManager::Instance()->IsRecording());
    for (ZrComponent* manager :
         {static_cast<ZrComponent*>(screen->GetCommandManager()), static_cast<ZrComponent*>(screen->GetMoodManager()),
          static_cast<ZrComponent*>(screen->GetInvestigator()), static_cast<ZrComponent*>(screen->GetAiTacticsManager()),
          static_cast<ZrComponent*>(screen->GetSupporterManager()), static_cast<ZrComponent*>(screen->GetPlayerLabels())}) {
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->GetOwner(), level) << manager->GetName().CStr();
    }
    ASSERT_NE(screen->GetSlowMotionManager(), nullptr);
    EXPECT_EQ(screen->GetSlowMotionManager()->GetOwner(), screen.Get());
    EXPECT_EQ(screen->GetAiTacticsManager()->GetPreparedSide(), userSide ^ 1);
    EXPECT_FALSE(screen->GetPlayerLabels()->IsDisplayed()) << "shown once the match is set up";
    EXPECT_FALSE(screen->GetSupporterManager()->IsReacting()) << "reacts once the teams presentation ends";
    // The stadium's crowd: its seat markers linked as the impostor set's hierarchy, its four spectator figures in the
    // set's slots.
    const auto* crowd = static_cast<const ZrImpostorSet*>(level->GetComponentByRtti(ZrImpostorSet::GetStaticRtti()));
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(screen->GetSupporterManager()->GetImpostorSet(), crowd);
    EXPECT_TRUE(crowd->GetHierarchy());
    EXPECT_EQ(crowd->GetLeafGroups().size(), 8u);
    EXPECT_EQ(screen->GetSupporterManager()->GetCrowdCount(), 4u);
    EXPECT_EQ(crowd->GetSlotCount(), 4u);

    ASSERT_FALSE(ZrCalendarMatchData(match).IsPlayed());

    // The switch completes: the level is loaded, the day fades in and the match is skipped.
    ASSERT_TRUE(screen->StartRunning());
    screen->OnSwitchCompleted();
    m_pEvents->m_kSeen.clear();
    ZrUpdateContext context;
    for (u32 step = 0; step < 40 && !ZrCalendarMatchData(match).IsPlayed(); ++step)
        screen->Frame(context);
    for (u32 step = 0; step < 4; ++step)
        screen->Frame(context);

    EXPECT_TRUE(ZrCalendarMatchData(match).IsPlayed());
    EXPECT_EQ(CountStatistics(match, ZrCalendarMatchData::ACTION_STARTER), 11u);
    EXPECT_EQ(CountStatistics(match, ZrCalendarMatchData::ACTION_BENCH), 7u);
    const u32 division = ZrCalendarsDataTable::GetDivision(Matches::GetCalendar(match).m_uRecord).m_uRecord;
    // Each starter has one appearance more (the first match of the season: one).
    ZrDbRowVector rows;
    ZrCalendarMatchData(match).GetStatistics(&rows);
    u32 starters = 0;
    for (const ZrDbRowRef& row : rows) {
        const ZrDbRowRef player = ZrMatchesStatisticsDataTable::GetPlayer(row.m_uRecord);
        if (ZrMatchesStatisticsDataTable::GetAction(row.m_uRecord) != ZrCalendarMatchData::ACTION_STARTER ||
            player.IsEmpty() || ZrPlayerData(player.m_uRecord).GetSquad().GetRecord() != m_uSquad)
            continue;
        ++starters;
        EXPECT_EQ(ZrPlayerData(player.m_uRecord).GetHistoryCaps(division, 2013), 1u);
    }
    EXPECT_EQ(starters, 11u);
    // The table counts the match: one result, its points by the result.
    ZrDbRowVector groups;
    ZrSquadsGroupsDataTable::SelectBySquad(ZrDbRowRef::FromRecord(m_uSquad), &groups);
    u32 results = 0, points = 0, expectedPoints = 0;
    for (const ZrDbRowRef& row : groups) {
        using Groups = ZrSquadsGroupsDataTable;
        results += Groups::GetWin(row.m_uRecord) + Groups::GetDraw(row.m_uRecord) + Groups::GetLose(row.m_uRecord);
        points += Groups::GetPoint(row.m_uRecord);
        expectedPoints += 3u * Groups::GetWin(row.m_uRecord) + Groups::GetDraw(row.m_uRecord);
    }
    EXPECT_EQ(results, 1u);
    EXPECT_EQ(points, expectedPoints);
    EXPECT_EQ(screen->GetEndOfMatchPosts(), 1u);
    EXPECT_EQ(screen->GetMatchManager()->GetEndedDays(), 1u);
    const std::vector<const ZrEventId*> expected = {&g_kEventGameMatchSkip,       &g_kEventGameEndOfMatch,
                                                    &g_kEventGamePhaseSkip,       &g_kEventGameEndOfMatchDay,
                                                    &g_kEventGamePostPhaseSkip,   &g_kEventGameContinueGame};
    std::vector<const ZrEventId*> seen;
    for (const ZrEventId* id : m_pEvents->m_kSeen)
        if (id != &g_kEventGameStartOfMatchDay)
            seen.push_back(id);
    EXPECT_EQ(seen, expected);
    // The automatic save went into the first career slot.
    EXPECT_EQ(ZrSaveGameHelper::Instance()->GetCurrentSlot(), 0);
    EXPECT_TRUE(ZrSaveGameHelper::Instance()->LoadHeader(0));
    ASSERT_TRUE(screen->BeginUnload(true));
}

TEST_F(MatchDayTest, APreMatchMenuNobodyCanAnswerLeavesTheMatchToTheSimulationAndTheDayGoesOn)
{
    // In a window no automatic skip is set: the day faded in, the least pre-match menu can offer no choice.
    ZrSettings::SetBool("ZR_DEBUG_AUTOMATIC_MATCH_SKIP", ZrSettings::RIGHTS_CONFIG, false);
    const u32 first = StartCareer();
    ASSERT_FALSE(HasFailure());
    const ZrDate day = Matches::GetDate(first);
    SetProviderDate(day);
    ZrRefPtr<DayMatchScreen> screen(new DayMatchScreen());
    screen->m_kDay = day;
    screen->m_iMatchSource = ZrMatchTestScreen::MATCH_SOURCE_CALENDAR;
    ASSERT_TRUE(screen->BeginLoad(nullptr));
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED);
    ASSERT_NE(screen->GetMatchDescription(), nullptr);
    const u32 match = screen->GetMatchDescription()->GetMatch();
    ASSERT_NE(match, 0u);
    EXPECT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_PRE_MATCH);
    ASSERT_TRUE(screen->StartRunning());
    screen->OnSwitchCompleted();
    m_pEvents->m_kSeen.clear();
    ZrUpdateContext context;
    // The stadium stays shown for the set time (frames of 0.04 s), then the match is simulated.
    ZrSettings::SetFloat("ZR_MATCH_UNATTENDED_SHOW_SECONDS", ZrSettings::RIGHTS_CONFIG, 2.0f);
    u32 frames = 0;
    for (; frames < 400 && !ZrCalendarMatchData(match).IsPlayed(); ++frames)
        screen->Frame(context);
    ZrSettings::SetFloat("ZR_MATCH_UNATTENDED_SHOW_SECONDS", ZrSettings::RIGHTS_CONFIG, 4.0f);
    EXPECT_GE(frames, 50u) << "simulated before the stadium was shown for two seconds";
    for (u32 step = 0; step < 4; ++step)
        screen->Frame(context);
    EXPECT_TRUE(screen->IsUnattended());
    EXPECT_TRUE(ZrCalendarMatchData(match).IsPlayed()) << "the day waited for a choice nobody could make";
    EXPECT_EQ(CountStatistics(match, ZrCalendarMatchData::ACTION_STARTER), 11u);
    EXPECT_EQ(screen->GetEndOfMatchPosts(), 1u);
    // As a skipped day: the end of the match, the day's end and the next club-grounds day, once each.
    const std::vector<const ZrEventId*> expected = {&g_kEventGameMatchSkip,       &g_kEventGameEndOfMatch,
                                                    &g_kEventGamePhaseSkip,       &g_kEventGameEndOfMatchDay,
                                                    &g_kEventGamePostPhaseSkip,   &g_kEventGameContinueGame};
    std::vector<const ZrEventId*> seen;
    for (const ZrEventId* id : m_pEvents->m_kSeen)
        if (id != &g_kEventGameStartOfMatchDay)
            seen.push_back(id);
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(ZrSaveGameHelper::Instance()->LoadHeader(0));
    // A second fade-in of the same day skips nothing more.
    screen->OnDayFadedIn();
    for (u32 step = 0; step < 4; ++step)
        screen->Frame(context);
    EXPECT_EQ(screen->GetEndOfMatchPosts(), 1u);
    ASSERT_TRUE(screen->BeginUnload(true));
}

// In a window with the panel asked for: the pre-match panel opens on the stadium's "PreMatchPanel" and the day waits
// for the person's choice however long; skip and confirm simulate the match as the unattended day does.
TEST_F(MatchDayTest, ThePreMatchPanelWaitsForAChoiceAndSkipThenConfirmSimulatesTheMatch)
{
    ZrSettings::SetBool("ZR_DEBUG_AUTOMATIC_MATCH_SKIP", ZrSettings::RIGHTS_CONFIG, false);
    ZrSettings::SetBool("ZR_GAME_MATCH_PREMATCH_PANEL", ZrSettings::RIGHTS_CONFIG, true);
    const bool ownGui = !ZrGuiManager::Get(), ownFlash = !ZrFlashManager::Get();
    // The pointer's routing: the panel's pick models register their hit tester with it as they load.
    const bool ownEvents = !ZrInputEventsManager::Instance();
    if (ownEvents) {
        ASSERT_TRUE(ZrInputEventsManager::Create());
    }
    ASSERT_TRUE(ZrGuiManager::Create());
    // The bundled font map, as the language file gives it.
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml")));
    if (ownFlash) {
        ASSERT_TRUE(ZrFlashManager::Create());
    }
    const u32 first = StartCareer();
    ASSERT_FALSE(HasFailure());
    const ZrDate day = Matches::GetDate(first);
    SetProviderDate(day);
    ZrRefPtr<DayMatchScreen> screen(new DayMatchScreen());
    screen->m_kDay = day;
    screen->m_iMatchSource = ZrMatchTestScreen::MATCH_SOURCE_CALENDAR;
    ASSERT_TRUE(screen->BeginLoad(nullptr));
    // A loaded screen reports LOADED once the interfaces it opened have opened.
    for (u32 i = 0; i < 10 && screen->GetState() == ZrScreen::LOADING; ++i) {
        ZrFlashManager::Get()->Update(false);
        ZrGuiManager::Get()->Update(nullptr);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
    }
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    const u32 match = screen->GetMatchDescription()->GetMatch();
    ASSERT_TRUE(screen->StartRunning());
    screen->OnSwitchCompleted();
    EXPECT_TRUE(screen->IsPreMatchOffered());
    ZrRefPtr<ZrGuiInterfacePreMatch> panel(screen->GetPreMatchInterface());
    ASSERT_NE(panel.Get(), nullptr);
    ZrUpdateContext context;
    // Far past the unattended show time: still waiting.
    ZrSettings::SetFloat("ZR_MATCH_UNATTENDED_SHOW_SECONDS", ZrSettings::RIGHTS_CONFIG, 0.5f);
    for (u32 frames = 0; frames < 60; ++frames) {
        screen->Frame(context);
        ZrGuiManager::Get()->UpdateStep(0.04f);
    }
    ZrSettings::SetFloat("ZR_MATCH_UNATTENDED_SHOW_SECONDS", ZrSettings::RIGHTS_CONFIG, 4.0f);
    EXPECT_EQ(panel->GetStatus(), ZrGuiInterface::COMPLETED);
    EXPECT_TRUE(panel->CanChoose());
    EXPECT_FALSE(screen->IsUnattended());
    EXPECT_FALSE(ZrCalendarMatchData(match).IsPlayed()) << "the day did not wait for the choice";
    EXPECT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_PRE_MATCH);
    // Both squads' names on the panel.
    const auto text = [&panel](const char* name) {
        auto* label = ZrRttiKindCast<ZrGuiLabel>(panel->GetPresentation()->FindChildByName(ZrString8(name), true));
        return label ? label->GetText() : ZrString16(u"<none>");
    };
    EXPECT_TRUE(text("textTeam01") == screen->GetMatchDescription()->GetSide(0).m_kSquad.GetName());
    EXPECT_TRUE(text("textTeam02") == screen->GetMatchDescription()->GetSide(1).m_kSquad.GetName());
    // Both squads' defence, midfield and attack figures from their line-ups, the opponents' too.
    for (u32 side = 0; side < 2; ++side)
        for (u32 part = 0; part < 3; ++part)
            EXPECT_GT(panel->GetFigure(side, part), 0.0f) << side << part;
    // The cursor's ray reaches the panel: the level has its picker, and with the cursor on the panel's centre the
    // ray's hits hold both layouts' pick models.
    ASSERT_NE(screen->GetLevel(), nullptr);
    auto* picker = static_cast<ZrInputEventsPickerComponent*>(
        screen->GetLevel()->GetComponentByRtti(ZrInputEventsPickerComponent::GetStaticRtti()));
    ASSERT_NE(picker, nullptr);
    ZrCamera* camera = screen->GetLevel()->GetActiveCamera();
    ZrSceneObject* volume = screen->GetLevel()->FindEntityByName(ZrString8("PreMatchPanel"));
    ASSERT_TRUE(camera && volume && volume->GetSceneGraphRoot());
    f32 sx = 0.0f, sy = 0.0f;
    ASSERT_TRUE(camera->WorldPointToScreenPoint(volume->GetSceneGraphRoot()->GetLocalTranslation(), sx, sy));
    picker->SetCursorOverride(sx, sy);
    ZrUpdateContext pickContext;
    pickContext.SetCamera(camera);
    picker->Update(pickContext);
    const std::vector<ZrPickHit>& hits = ZrInputEventsManager::Instance()->GetRayHits();
    for (u32 i = 0; i < panel->GetItemCount(); ++i)
        EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [&](const ZrPickHit& hit) {
            return hit.m_pSceneObject == panel->GetItem(i).m_kModel.Get();
        })) << i;
    const auto click = [](ZrGuiMovie* movie, const char* name) {
        auto* button = ZrRttiKindCast<ZrGuiButton>(movie->FindChildByName(ZrString8(name), true));
        ASSERT_NE(button, nullptr) << name;
        button->OnEvent(516, nullptr, 0);
    };
    click(panel->GetPresentation(), "rightButton");
    click(panel->GetWarningBox(), "confirmButton");
    for (u32 step = 0; step < 8; ++step) {
        screen->Frame(context);
        ZrGuiManager::Get()->UpdateStep(0.04f);
    }
    EXPECT_TRUE(ZrCalendarMatchData(match).IsPlayed());
    EXPECT_FALSE(screen->IsUnattended());
    EXPECT_EQ(CountStatistics(match, ZrCalendarMatchData::ACTION_STARTER), 11u);
    EXPECT_FALSE(ZrGuiManager::Get()->IsOpen(panel.Get()));
    ASSERT_TRUE(screen->BeginUnload(true));
    screen = nullptr;
    panel = nullptr;
    ZrGuiManager::Get()->UpdateStep(0.04f);
    if (ownGui)
        ZrGuiManager::Destroy();
    if (ownEvents)
        ZrInputEventsManager::Destroy();
    if (ownFlash)
        ZrFlashManager::Destroy();
    ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
}

// A career run with the 3D match engine: nobody can answer the pre-match menu, so the match is played, not skipped;
// its end is recorded and ends the day without a result anybody must close.
TEST_F(MatchDayTest, AnUnattendedCareerRunInThe3dEnginePlaysTheMatchAndItsEndEndsTheDay)
{
    const Unattended3dCareerScope career;
    ASSERT_TRUE(ZrCareerRun::IsMatchIn3dRequested());
    ZrRefPtr<DayMatchScreen> screen;
    u32 match = 0;
    ZrUpdateContext context;
    StartUnattended3dMatchDay(screen, match, context);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(screen->IsUnattended());
    ASSERT_TRUE(screen->IsUnattendedMatch()) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_NE(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_PRE_MATCH);
    EXPECT_FALSE(ZrCalendarMatchData(match).IsPlayed()) << "the match was simulated";
    for (const ZrEventId* id : m_pEvents->m_kSeen)
        EXPECT_NE(id, &g_kEventGameMatchSkip);

    // A shoot-out: nobody chooses the user's kickers; his side's players on the pitch take them, best first.
    ZrMatchActivity* activity = screen->GetMatchActivity();
    ASSERT_NE(activity, nullptr);
    const u32 user = activity->GetTeam(1).m_bUser ? 1 : 0;
    ZrTeamComponent* side = activity->GetTeamComponent(user);
    ASSERT_NE(side, nullptr);
    side->SetShootOutOrder({});
    activity->SetMatchState(ZrMatchActivity::STATE_SHOOTOUT);
    screen->OnShootout();
    EXPECT_EQ(screen->GetShootoutInterface(), nullptr);
    EXPECT_EQ(activity->GetMatchState(), u32(ZrMatchActivity::STATE_AFTER_SHOOTOUT_INTERFACE));
    EXPECT_EQ(side->GetShootOutOrder().size(), 11u);

    // The whistle: the report records the match and ends the day at once.
    activity->SetMatchState(ZrMatchActivity::STATE_MATCH_OVER);
    screen->OnDisplayReport();
    EXPECT_TRUE(ZrCalendarMatchData(match).IsPlayed());
    EXPECT_EQ(Matches::GetHomeScore(match), 0u);
    EXPECT_EQ(Matches::GetAwayScore(match), 0u);
    EXPECT_EQ(CountStatistics(match, ZrCalendarMatchData::ACTION_STARTER), 11u);
    for (u32 step = 0; step < 4; ++step)
        screen->Frame(context);
    EXPECT_EQ(screen->GetEndOfMatchPosts(), 1u);
    EXPECT_EQ(std::count(m_pEvents->m_kSeen.begin(), m_pEvents->m_kSeen.end(), &g_kEventGameEndOfMatch), 1);
    ASSERT_TRUE(screen->BeginUnload(true));
}

// What the match is at one moment: its clocks, the ball, every player, and every random generator's state.
namespace
{
struct MatchReplaySnapshot
{
    f32 m_fClock = 0.0f;
    f32 m_fActivityTime = 0.0f;
    u32 m_uState = 0;
    std::vector<f32> m_vPlaces;
    std::vector<i32> m_vRandom;

    static MatchReplaySnapshot Take(const ZrMatchActivity& activity)
    {
        MatchReplaySnapshot out;
        out.m_fClock = activity.GetMatchClock();
        out.m_fActivityTime = activity.GetActivityTime();
        out.m_uState = activity.GetMatchState();
        const auto place = [&out](const ZrVec3& v) {
            out.m_vPlaces.insert(out.m_vPlaces.end(), {v.m_fX, v.m_fY, v.m_fZ});
        };
        if (ZrBallEntity* ball = activity.GetBall()) {
            place(ball->GetTranslation());
            place(ball->GetLinearVelocity());
        }
        for (u32 side = 0; side < 2; ++side)
            for (const auto& player : activity.GetTeam(side).m_kPlayers)
                place(player->GetTranslation());
        for (const ZrRandomizer* generator = ZrRandomizer::GetFirst(); generator; generator = generator->GetNext())
            out.m_vRandom.push_back(generator->GetState());
        out.m_vRandom.push_back(i32(ZrShuffleRandom::GetState()));
        return out;
    }
};

void ExpectSameMatchReplaySnapshot(const MatchReplaySnapshot& a, const MatchReplaySnapshot& b, const char* what)
{
    EXPECT_EQ(a.m_fClock, b.m_fClock) << what;
    EXPECT_EQ(a.m_fActivityTime, b.m_fActivityTime) << what;
    EXPECT_EQ(a.m_uState, b.m_uState) << what;
    EXPECT_EQ(a.m_vRandom, b.m_vRandom) << what;
    ASSERT_EQ(a.m_vPlaces.size(), b.m_vPlaces.size()) << what;
    u32 moved = 0;
    for (size_t i = 0; i < a.m_vPlaces.size(); ++i)
        if (a.m_vPlaces[i] != b.m_vPlaces[i]) {
            ++moved;
            ADD_FAILURE() << what << ": coordinate " << i << " (the ball's position and velocity first) from "
                          << a.m_vPlaces[i] << " to " << b.m_vPlaces[i];
        }
    EXPECT_EQ(moved, 0u) << what << ": coordinates that changed";
}
} // namespace

// A replay shows the past: however many frames it runs before it is ended, the match resumes exactly where it
// stopped, with its clock, ball, players and random generators as they were.
TEST_F(MatchDayTest, AReplayEndedEarlyOrLateLeavesTheMatchWhereItStopped)
{
    const Unattended3dCareerScope career;
    ZrRefPtr<DayMatchScreen> screen;
    u32 match = 0;
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.04f);
    StartUnattended3dMatchDay(screen, match, context);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(screen->IsUnattendedMatch()) << ZrTestLogText(ZrLogger::ERROR);
    ZrMatchActivity* activity = screen->GetMatchActivity();
    ASSERT_NE(activity, nullptr);
    ZrReplayTimeLineManager* lines = ZrReplayTimeLineManager::Instance();
    ASSERT_NE(lines, nullptr);
    // Some seconds of live play, enough to replay.
    for (u32 frames = 0; frames < 2000 && (activity->GetMatchClock() < 20.0f || !lines->HasEnoughRecording());
         ++frames)
        screen->Frame(context);
    ASSERT_TRUE(lines->HasEnoughRecording()) << activity->GetMatchClock() << " state " << activity->GetMatchState();
    // The stadium's physics, which would carry the ball on while the replay shows the past.
    auto* physics = ZrRttiKindCast<ZrPhysicsSceneComponent>(
        screen->GetLevel()->GetComponentByRtti(ZrPhysicsSceneComponent::GetStaticRtti()));
    ASSERT_NE(physics, nullptr);
    ASSERT_TRUE(physics->IsRunning());
    // The frames the match ran into and out of each replay, which must not depend on its length.
    std::vector<f32> entered, left;
    for (const u32 shown : {3u, 40u}) {
        const f32 asked = activity->GetActivityTime();
        ASSERT_TRUE(screen->ChangeInternalState(ZrMatchTestScreen::INTERNAL_STATE_AUTO_REPLAY,
                                                ZrMatchTestScreen::CHANGE_IMMEDIATE));
        u32 frames = 0;
        for (; frames < 5 && activity->IsRunning(); ++frames)
            screen->Frame(context);
        ASSERT_FALSE(activity->IsRunning()) << shown;
        entered.push_back(activity->GetActivityTime() - asked);
        const MatchReplaySnapshot before = MatchReplaySnapshot::Take(*activity);
        for (; frames < shown; ++frames) {
            screen->Frame(context);
            EXPECT_FALSE(physics->IsRunning()) << "frame " << frames << " of " << shown;
        }
        ASSERT_EQ(lines->GetMode(), i32(ZrReplayTimeLineManager::MODE_PLAYING)) << shown;
        // Escape ends it; the match runs again exactly as it stood.
        screen->OnOptionsSwitch();
        for (u32 k = 0; k < 20 && !activity->IsRunning(); ++k)
            screen->Frame(context);
        ASSERT_TRUE(activity->IsRunning()) << shown;
        EXPECT_TRUE(physics->IsRunning()) << shown;
        const MatchReplaySnapshot after = MatchReplaySnapshot::Take(*activity);
        ExpectSameMatchReplaySnapshot(before, after, shown == 3u ? "ended after 3 frames" : "ended after 40 frames");
        const f32 back = activity->GetActivityTime();
        for (u32 k = 0; k < 20 && (lines->GetMode() != ZrReplayTimeLineManager::MODE_LIVE ||
                                   screen->GetReplayManager()->IsReplaying());
             ++k)
            screen->Frame(context);
        EXPECT_FALSE(screen->GetReplayManager()->IsReplaying()) << shown;
        left.push_back(activity->GetActivityTime() - back);
        // Live play between the two replays.
        for (u32 k = 0; k < 50; ++k)
            screen->Frame(context);
    }
    EXPECT_EQ(entered[0], entered[1]);
    EXPECT_EQ(left[0], left[1]);
    ASSERT_TRUE(screen->BeginUnload(true));
}

// A sending-off of the user's player asks for the tactical editor; in a match nobody watches nobody would close it,
// so it stays shut and the match plays on (opened, it held the match paused for good and the day never ended).
TEST_F(MatchDayTest, ASendingOffsEditorRequestInAnUnattendedMatchLeavesPlayRunning)
{
    const Unattended3dCareerScope career;
    ZrRefPtr<DayMatchScreen> screen;
    u32 match = 0;
    ZrUpdateContext context;
    ZrMatchActivity* activity = nullptr;
    PlayUnattended3dMatchTwentySeconds(screen, match, context, activity);
    ASSERT_FALSE(HasFatalFailure());
    const ZrRefTaskComponent* referee = activity->GetRefereeTasks();
    ASSERT_NE(referee, nullptr);
    // The pop-up ready as a career run has it (the tests' interface manager never loads it), so that only the
    // unattended match keeps the editor shut.
    ZrGuiInterfaceGameEvents* popup = screen->GetGameEventsPopup();
    ASSERT_NE(popup, nullptr);
    if (popup->GetState() != ZrGuiInterfaceGameEvents::STATE_OPEN) {
        ASSERT_TRUE(popup->Initialise());
    }
    ASSERT_TRUE(activity->RequestTacticalEditor());
    for (u32 frames = 0; frames < 500 && referee->IsTacticalEditorPending(); ++frames)
        screen->Frame(context);
    ASSERT_FALSE(referee->IsTacticalEditorPending()) << "the referee never passed the request on";
    const f32 asked = activity->GetMatchClock();
    for (u32 frames = 0; frames < 100; ++frames) {
        screen->Frame(context);
        ASSERT_NE(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_MATCH_TACTICS) << "frame " << frames;
        ASSERT_NE(screen->GetPendingState(), ZrMatchTestScreen::INTERNAL_STATE_MATCH_TACTICS) << "frame " << frames;
    }
    EXPECT_FALSE(screen->IsLogicPaused());
    EXPECT_GT(activity->GetMatchClock(), asked) << "the match clock stood still";
    ASSERT_TRUE(screen->BeginUnload(true));
}

// The user's pause holds the match: however many frames pass under it, the clock, the ball and every player stand
// where they were, and the application hears of it; lifted, the match plays on from there.
TEST_F(MatchDayTest, UnderTheLogicPauseTheMatchStandsStillAndPlaysOnAfterwards)
{
    const Unattended3dCareerScope career;
    ZrRefPtr<DayMatchScreen> screen;
    u32 match = 0;
    ZrUpdateContext context;
    ZrMatchActivity* activity = nullptr;
    PlayUnattended3dMatchTwentySeconds(screen, match, context, activity);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(activity->IsRunning());
    ZrEngineApplication* application = ZrEngineApplication::Instance();
    ASSERT_NE(application, nullptr);

    screen->SetLogicPause(true);
    EXPECT_TRUE(application->IsLogicPaused());
    const MatchReplaySnapshot before = MatchReplaySnapshot::Take(*activity);
    for (u32 k = 0; k < 50; ++k)
        screen->Frame(context);
    ExpectSameMatchReplaySnapshot(before, MatchReplaySnapshot::Take(*activity), "50 frames under the pause");

    screen->SetLogicPause(false);
    EXPECT_FALSE(application->IsLogicPaused());
    for (u32 k = 0; k < 50; ++k)
        screen->Frame(context);
    const MatchReplaySnapshot after = MatchReplaySnapshot::Take(*activity);
    EXPECT_GT(after.m_fClock, before.m_fClock);
    EXPECT_GT(after.m_fActivityTime, before.m_fActivityTime);
    ASSERT_EQ(after.m_vPlaces.size(), before.m_vPlaces.size());
    u32 moved = 0;
    for (size_t i = 6; i < after.m_vPlaces.size(); ++i)
        moved += after.m_vPlaces[i] != before.m_vPlaces[i] ? 1u : 0u;
    EXPECT_GT(moved, 0u) << "no player moved after the pause";
    ASSERT_TRUE(screen->BeginUnload(true));
}

// An unattended 3D match of a career played by its players to the final whistle: each half ends no later than its
// added time and the whistle's longest wait for the ball to leave an attack (plus a shot's flight).
TEST_F(MatchDayTest, AnUnattended3dMatchEndsEachHalfWithinItsAddedTimeAndTheWhistlesLongestWait)
{
    const Unattended3dCareerScope career;
    ZrRefPtr<DayMatchScreen> screen;
    u32 match = 0;
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.04f);
    StartUnattended3dMatchDay(screen, match, context);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(screen->IsUnattendedMatch()) << ZrTestLogText(ZrLogger::ERROR);
    ZrMatchActivity* activity = screen->GetMatchActivity();
    ASSERT_NE(activity, nullptr);

    // Each period's last clock and the added time it had.
    f32 lastClock[2] = {};
    u32 added[2] = {};
    u32 frames = 0;
    for (; frames < 300000 && activity->GetPeriod() < 2; ++frames) {
        screen->Frame(context);
        const u32 period = activity->GetPeriod();
        if (period < 2 && activity->GetMatchState() == 4) {
            lastClock[period] = std::fmax(lastClock[period], activity->GetMatchClock());
            added[period] = activity->m_uAddedSeconds;
        }
    }
    ASSERT_EQ(activity->GetPeriod(), 2u) << "after " << frames << " frames, state " << activity->GetMatchState();
    const f32 ends[2] = {ZrOfficialsComponent::FIRST_HALF_END, ZrOfficialsComponent::SECOND_HALF_END};
    const f32 wait = g_fMatchPeriodEndWaitMaxSeconds;
    for (u32 period = 0; period < 2; ++period) {
        std::printf("half %u: added %u s, last clock in play %.1f\n", period + 1, added[period], lastClock[period]);
        EXPECT_GE(lastClock[period], ends[period] - 60.0f) << period;
        // A shot in flight is let finish: up to two seconds of play, twenty of the clock.
        EXPECT_LE(lastClock[period], ends[period] + f32(added[period]) + wait + 20.0f) << period;
    }
    ASSERT_TRUE(screen->BeginUnload(true));
}

TEST_F(MatchDayTest, ASetUpMatchPutsBothLineUpsOnThePitchWithTheirBenchesAndTheBall)
{
    const u32 match = StartCareer();
    ASSERT_FALSE(HasFailure());
    SetProviderDate(Matches::GetDate(match));
    ZrRefPtr<DayMatchScreen> screen(new DayMatchScreen());
    screen->m_kDay = Matches::GetDate(match);
    screen->m_iMatchSource = ZrMatchTestScreen::MATCH_SOURCE_CALENDAR;
    ASSERT_TRUE(screen->BeginLoad(nullptr));
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);

    // The match level's windows: its GUI manager holds the HUD and finds the level's fade.
    ZrMatchGuiManager* gui = screen->GetMatchGuiManager();
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(gui, ZrMatchGuiManager::FindInLevel(screen->GetLevel()));
    EXPECT_EQ(screen->GetHud(), gui->GetHudGui());
    EXPECT_EQ(gui->GetScreenTransition(), ZrScreenTransitionLevelComponent::FindInLevel(screen->GetLevel()));
    EXPECT_NE(gui->GetScreenTransition(), nullptr);

    ZrMatchSetup* setup = screen->GetMatchDescription();
    ASSERT_NE(setup, nullptr);
    const u32 user = setup->GetPairPresenceState();
    ASSERT_LT(user, 2u);
    // The stadium's frames before the set-up (as many as its loads took) are neither the match's time nor a part of
    // a physics step carried into the match.
    ZrMatchActivity* early = screen->GetMatchActivity();
    ASSERT_NE(early, nullptr);
    early->SetActivityTime(5.0f);
    auto* stadium = ZrRttiKindCast<ZrPhysicsSceneComponent>(
        screen->GetLevel()->GetComponentByRtti(ZrPhysicsSceneComponent::GetStaticRtti()));
    ASSERT_NE(stadium, nullptr);
    ZrPhysicsScene* physics = stadium->GetPhysicsScene();
    ASSERT_NE(physics, nullptr);
    ASSERT_NE(physics->GetNxScene(), nullptr);
    f32 physicsStep = 0.0f;
    u32 physicsIterations = 0;
    bool physicsFixed = false;
    physics->GetUpdateTimings(physicsStep, physicsIterations, physicsFixed);
    ASSERT_TRUE(physicsFixed);
    physics->GetNxScene()->Simulate(0.6f * physicsStep);
    ASSERT_TRUE(screen->ChangeInternalState(ZrMatchTestScreen::INTERNAL_STATE_PRESENTATION,
                                            ZrMatchTestScreen::CHANGE_IMMEDIATE));
    ZrMatchActivity* activity = screen->GetMatchActivity();
    ASSERT_NE(activity, nullptr);
    EXPECT_LT(activity->GetActivityTime(), 1.0f);
    ASSERT_NE(activity->GetBall(), nullptr);
    ASSERT_NE(activity->GetBall()->GetPhysicsActor(), nullptr);
    ASSERT_EQ(activity->GetBall()->GetPhysicsActor()->GetPhysicsScene(), physics);
    const u64 physicsSteps = physics->GetNxScene()->GetStepCount();
    physics->GetNxScene()->Simulate(0.6f * physicsStep);
    EXPECT_EQ(physics->GetNxScene()->GetStepCount(), physicsSteps);
    EXPECT_NE(activity->GetBall(), nullptr);
    EXPECT_NE(gui->GetTeamsPresentation(), nullptr);
    // The ball and the officials of the real match carry their replay lines: the ball a transform line without
    // thresholds; each official an animation line and a transform line with all three thresholds.
    const auto replayLines = [](ZrEntity* entity) {
        std::vector<const ZrReplayTimeLineComponent*> lines;
        entity->GetComponents().ForEachLive([&lines](ZrObject* object) {
            if (ZrRttiClass::IsKindOf(object->GetRtti(), ZrReplayTimeLineComponent::GetStaticRtti()))
                lines.push_back(static_cast<const ZrReplayTimeLineComponent*>(object));
        });
        return lines;
    };
    if (ZrEntity* ball = activity->GetBall()) {
        const std::vector<const ZrReplayTimeLineComponent*> lines = replayLines(ball);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->GetTimeLineType(), ZrReplayTimeLineComponent::TIME_LINE_TRANSFORM);
        EXPECT_EQ(lines[0]->GetOptimizerFlags(), 0u);
    }
    const std::pair<ZrEntity*, f32> officials[] = {{activity->GetReferee(), 0.0f},
                                                   {activity->GetAssistant(0), 5.0f},
                                                   {activity->GetAssistant(1), 5.0f}};
    for (const auto& [official, orientation] : officials) {
        ASSERT_NE(official, nullptr);
        const std::vector<const ZrReplayTimeLineComponent*> lines = replayLines(official);
        ASSERT_EQ(lines.size(), 2u) << official->GetName().CStr();
        EXPECT_EQ(lines[0]->GetTimeLineType(), ZrReplayTimeLineComponent::TIME_LINE_ANIMATION);
        EXPECT_EQ(lines[1]->GetTimeLineType(), ZrReplayTimeLineComponent::TIME_LINE_TRANSFORM);
        EXPECT_EQ(lines[1]->GetOptimizerFlags(), 7u);
        EXPECT_EQ(lines[1]->GetDirectionThreshold(), 1.0f);
        EXPECT_EQ(lines[1]->GetOrientationThreshold(), orientation);
        EXPECT_EQ(lines[1]->GetDistanceThreshold(), 0.1f);
        EXPECT_NE(official->GetReplayTransformInterface(), nullptr) << official->GetName().CStr();
    }
    // The user's side from the default formation, the other from its squad's: eleven on the pitch, the rest on
    // the bench, each player once and of his side.
    for (u32 side = 0; side < 2; ++side) {
        const auto& players = activity->GetTeam(side).m_kPlayers;
        const auto& entries = setup->GetSide(side).m_vEntries;
        ASSERT_EQ(players.size(), entries.size()) << "side " << side;
        ASSERT_GE(players.size(), 11u) << "side " << side;
        std::set<u32> records;
        u32 onPitch = 0;
        for (u32 i = 0; i < players.size(); ++i) {
            EXPECT_EQ(players[i]->GetPlayerRecord(), entries[i].m_pkPlayer);
            EXPECT_EQ(players[i]->GetTeam(), side);
            EXPECT_EQ(ZrPlayerData(entries[i].m_pkPlayer).GetSquad().GetRecord(),
                      setup->GetSide(side).m_kSquad.GetRecord());
            records.insert(players[i]->GetPlayerRecord());
            onPitch += ZrPlayerEntity::IsPlayerOnPitch(players[i].Get());
            // A replay shows him: his replay lines come with the line-up, and his transform line records since he
            // is in the activity.
            EXPECT_NE(players[i]->GetComponentByRtti(ZrPlayerEntityReplayComponent::GetStaticRtti()), nullptr) << i;
            EXPECT_EQ(players[i]->GetActivity(), activity) << i;
            // Only the match updates him: no other activity of the level lists him as well.
            screen->GetLevel()->GetActivities().ForEachLive([&](ZrObject* other) {
                if (other != activity) {
                    EXPECT_EQ(static_cast<ZrActivity*>(other)->GetEntities().Find(players[i].Get()), nullptr)
                        << i << " in " << other->GetDebugName().CStr();
                }
            });
            ZrReplayTimeLineInterfaceTransform* line = players[i]->GetReplayTransformInterface();
            ASSERT_NE(line, nullptr) << i;
            EXPECT_NE(line->GetTimeLine(), nullptr) << i;
            EXPECT_EQ(line->GetManagerComponent()->GetActivity(), activity) << i;
        }
        EXPECT_EQ(records.size(), players.size());
        EXPECT_EQ(onPitch, 11u) << "side " << side;
        EXPECT_TRUE(players[0]->IsGoalkeeper());
    }
    EXPECT_EQ(screen->GetMatchManager()->GetPlayer(0, user, 0), activity->GetTeam(user).m_kPlayers[0].Get());
    // The match manager's set-up workflow made them: each the agent of his side and line-up entry from the level's
    // set-ups, dressed in his side's kit (the goalkeeper in its goalkeeper kit), with his match tasks.
    ZrMatchManager* manager = screen->GetMatchManager();
    ZrAiAgentSetupManager* setups = ZrAiAgentSetupManager::FindInLevel(screen->GetLevel());
    ASSERT_NE(setups, nullptr);
    EXPECT_TRUE(manager->IsSetUpDone());
    EXPECT_TRUE(manager->IsInstanceRunning(0));
    u32 agents = 0;
    for (u32 side = 0; side < 2; ++side) {
        const auto& players = activity->GetTeam(side).m_kPlayers;
        const auto& entries = setup->GetSide(side).m_vEntries;
        const ZrMatchKitClash::Choice& kits = manager->GetKitChoice();
        for (u32 i = 0; i < players.size(); ++i) {
            const ZrString8 name = ZrMatchManager::GetAgentName(side, i);
            EXPECT_EQ(manager->GetSidePlayer(0, side, i), players[i].Get()) << name.CStr();
            EXPECT_EQ(players[i]->GetName(), name);
            EXPECT_NE(players[i]->GetTasksComponent(), nullptr) << name.CStr();
            EXPECT_NE(players[i]->GetSceneObject(), nullptr) << name.CStr();
            const bool bench = entries[i].m_iKind == i32(ZrMatchTypes::SUB);
            const bool keeper = bench ? entries[i].m_iRole == 64 : entries[i].m_iKind == i32(ZrMatchTypes::GOALKEEPER);
            EXPECT_EQ(setups->GetAiAgentSetupLabel(ZrLabel8(name)),
                      ZrLabel8(keeper ? "GoalkeeperMatchSetup" : "PlayerMatchSetup"))
                << name.CStr();
            const ZrGomapAttributesMap* attributes = setups->GetAgentCreationAttributes(ZrLabel8(name));
            ASSERT_NE(attributes, nullptr) << name.CStr();
            EXPECT_EQ(attributes->GetAttributeNumber(ZrLabel8("TeamKit")),
                      f32(keeper ? kits.m_auGoalkeeperKit[side] : kits.m_auKit[side]))
                << name.CStr();
            // His shirt in that kit's shirt colour, not in the model's red key texture.
            ZrSceneGraphNode* root = players[i]->GetSceneObject()->GetSceneGraphRoot();
            EnAVObject* shirt = root && root->GetEngineObject()
                                    ? root->GetEngineObject()->GetObjectByName(EnFixedString("L0_PlayerShortTShirt"))
                                    : nullptr;
            ASSERT_NE(shirt, nullptr) << name.CStr();
            const auto* material = static_cast<const EnMaterialProperty*>(shirt->GetProperty(EnProperty::MATERIAL));
            ZrPresentationPlayerDress::Colours colours;
            ASSERT_TRUE(material && ZrPresentationPlayerDress::GetKitColours(
                                        ZrPlayerData(entries[i].m_pkPlayer),
                                        keeper ? kits.m_auGoalkeeperKit[side] : kits.m_auKit[side], keeper, colours))
                << name.CStr();
            EXPECT_EQ(material->GetDiffuseColor(),
                      EnColor(colours.m_kShirt.m_fR, colours.m_kShirt.m_fG, colours.m_kShirt.m_fB))
                << name.CStr();
            agents += ZrPlayerEntity::IsPlayerOnPitch(players[i].Get()) ? 1u : 0u;
            // A starter's formation place is his entry's (kind, side, line, adjust, his index the slot), with the
            // formation tables' kick-off place filled in metres; a substitute keeps his kind alone.
            const ZrPlayerPositionComponent* place = players[i]->GetPositionComponent();
            ASSERT_NE(place, nullptr) << name.CStr();
            EXPECT_EQ(place->GetPosition(), entries[i].m_iKind) << name.CStr();
            EXPECT_EQ(place->GetMatch() != nullptr, !bench) << name.CStr();
            if (!bench) {
                EXPECT_EQ(place->GetSide(), entries[i].m_iSide) << name.CStr();
                EXPECT_EQ(place->GetLine(), entries[i].m_iLine) << name.CStr();
                EXPECT_EQ(place->GetTacticalAdjust(), entries[i].m_iVariant) << name.CStr();
                EXPECT_EQ(place->GetSlot(), i) << name.CStr();
                EXPECT_NE(place->GetFormationValue(ZrPlayerPositionComponent::KICKOFF_OUT_X), 0.0f) << name.CStr();
            }
        }
    }
    EXPECT_EQ(agents, 22u);
    // The officials in the referee kit chosen apart from both sides, each with his match AI and tasks: the
    // assistants hold their flags and the fourth official his board, in their hands.
    ZrRefereeEntity* referee = manager->GetReferee(0);
    ASSERT_NE(referee, nullptr);
    EXPECT_EQ(activity->GetReferee(), referee);
    EXPECT_NE(referee->GetRefereeAiComponent(), nullptr);
    EXPECT_NE(referee->GetTaskComponent(), nullptr);
    for (u32 i = 0; i < 2; ++i) {
        ZrAssistantRefereeEntity* assistant = manager->GetAssistant(0, i);
        ASSERT_NE(assistant, nullptr) << i;
        EXPECT_NE(assistant->GetAssistantRefereeAiComponent(), nullptr) << i;
        EXPECT_NE(assistant->GetTaskComponent(), nullptr) << i;
        ASSERT_NE(assistant->GetHeldObject(), nullptr) << i;
        EXPECT_TRUE(assistant->IsParentOf(assistant->GetHeldObject())) << i;
    }
    Zr4thOfficialEntity* fourth = manager->GetFourthOfficial(0);
    ASSERT_NE(fourth, nullptr);
    ASSERT_NE(fourth->Get4thOfficialAiComponent(), nullptr);
    EXPECT_NE(fourth->GetTaskComponent(), nullptr);
    ASSERT_NE(fourth->GetHeldObject(), nullptr);
    EXPECT_NE(ZrForthOffBoardComponent::FindIn(fourth->GetHeldObject()), nullptr);
    EXPECT_EQ(fourth->Get4thOfficialAiComponent()->GetHeldObject(ZrPersonAiComponent::DUMMY_RIGHT_HAND),
              fourth->GetHeldObject());
    EXPECT_TRUE(fourth->IsParentOf(fourth->GetHeldObject()));
    EXPECT_EQ(fourth->GetHeldObject()->GetActivity(), activity);
    // Lit as the stadium is (its lights link only its own scene and benches): every player, each official and
    // what they hold, and the ball.
    ASSERT_NE(activity->GetBall(), nullptr);
    for (const char* name : {"Stadium floodlight", "Stadium ambient"}) {
        auto* light = ZrRttiKindCast<ZrLight>(screen->GetLevel()->FindEntityByName(ZrString8(name)));
        ASSERT_NE(light, nullptr) << name;
        EXPECT_TRUE(light->IsAffectedObject(activity->GetBall()->GetSceneObject())) << name << " on the ball";
        for (u32 side = 0; side < 2; ++side)
            for (const auto& player : activity->GetTeam(side).m_kPlayers)
                EXPECT_TRUE(light->IsAffectedObject(player->GetSceneObject())) << name;
        EXPECT_TRUE(light->IsAffectedObject(referee->GetSceneObject())) << name;
        for (u32 i = 0; i < 2; ++i) {
            EXPECT_TRUE(light->IsAffectedObject(manager->GetAssistant(0, i)->GetSceneObject())) << name;
            EXPECT_TRUE(light->IsAffectedObject(manager->GetAssistant(0, i)->GetHeldObject()->GetSceneObject()))
                << name;
        }
        EXPECT_TRUE(light->IsAffectedObject(fourth->GetSceneObject())) << name;
        EXPECT_TRUE(light->IsAffectedObject(fourth->GetHeldObject()->GetSceneObject())) << name;
    }
    // The stadium's benches beside the south touchline give each team ten seats, team 0's west of the halfway
    // line; the entrance is the stadium's.
    for (u32 side = 0; side < 2; ++side) {
        ZrVec3 seat;
        ASSERT_GE(activity->GetFreeBenchSeat(side == 0, &seat), 0) << "side " << side;
        EXPECT_NEAR(seat.m_fY, -36.15f, 1e-3f) << "side " << side;
        EXPECT_GT(std::fabs(seat.m_fX), 4.0f) << "side " << side;
        EXPECT_LT(std::fabs(seat.m_fX), 10.0f) << "side " << side;
        EXPECT_EQ(seat.m_fX < 0.0f, side == 0);
    }
    EXPECT_EQ(activity->GetStadiumEntrancePosition().m_fX, 51.0f);

    // The presentation has finished headless: the next update closes it and heads for kick-off.
    ASSERT_TRUE(screen->StartRunning());
    screen->OnSwitchCompleted();
    ZrUpdateContext context;
    screen->Frame(context);
    // The match activity came after the manager: its first update found it.
    EXPECT_EQ(gui->GetMatch(), activity);
    EXPECT_EQ(gui->GetTeamsPresentation(), nullptr);
    EXPECT_EQ(gui->GetCommandsGui()->GetFillCount(), 1u);
    EXPECT_FALSE(activity->m_bStartHold);
    // A live step of the match activity records every player where he stands.
    ZrUpdateContext step;
    step.SetUpdateTimeDelta(0.04f);
    activity->Update(step);
    for (u32 side = 0; side < 2; ++side) {
        for (const ZrRefPtr<ZrPlayerEntity>& player : activity->GetTeam(side).m_kPlayers) {
            ZrReplayTimeLineInterfaceTransform* line = player->GetReplayTransformInterface();
            ASSERT_NE(line, nullptr);
            EXPECT_GT(line->GetTimeLine()->GetEventCount(), 0u) << "side " << side;
        }
    }
    // Two seconds of the match with one player walked along x step by step; then a replay stands him where he was
    // at a recorded step, and the return to live puts him back where live play stopped.
    ZrReplayTimeLineManager* lines = ZrReplayTimeLineManager::Instance();
    ZrReplayTimeLineManagerComponent* keeper =
        static_cast<ZrReplayTimeLineManagerComponent*>(ZrComponentsTarget::FindInComponentArray(
            activity->GetComponents(), ZrReplayTimeLineManagerComponent::GetStaticRtti()));
    ASSERT_NE(keeper, nullptr);
    ZrPlayerEntity* walker = activity->GetTeam(0).m_kPlayers[1].Get();
    ASSERT_NE(walker->GetSceneObject(), nullptr) << "he stands in his model";
    std::vector<std::pair<f32, f32>> walked;
    for (u32 k = 0; k < 50; ++k) {
        walker->SetTranslation(ZrVec3(0.1f * f32(k), 2.0f, 0.0f));
        activity->Update(step);
        lines->Update(step, nullptr, true);
        walked.emplace_back(activity->GetActivityTime(), walker->GetTranslation().m_fX);
    }
    const ZrVec3 stopped = walker->GetTranslation();
    lines->SetReturnToLiveAtEnd(false);
    lines->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
    for (u32 k = 0; k < 3; ++k)
        lines->Update(step, nullptr, activity->IsRunning());
    EXPECT_FALSE(activity->IsRunning());
    lines->SetMode(ZrReplayTimeLineManager::MODE_PAUSED);
    const auto& [at, x] = walked[30];
    keeper->SetPosition((at - keeper->GetReplayStart()) / keeper->GetReplayDuration());
    keeper->Update(step);
    EXPECT_NEAR(keeper->GetReplayTime(), at, 1e-4f);
    EXPECT_NEAR(walker->GetTranslation().m_fX, x, 1e-3f);
    EXPECT_NE(walker->GetTranslation().m_fX, stopped.m_fX);
    lines->SetMode(ZrReplayTimeLineManager::MODE_LIVE);
    lines->Update(step, nullptr, false);
    EXPECT_TRUE(activity->IsRunning());
    EXPECT_EQ(walker->GetTranslation().m_fX, stopped.m_fX);
    EXPECT_EQ(walker->GetTranslation().m_fY, stopped.m_fY);

    // With the entities set up come the statistics and the ratings: a record for every player of both sides, each
    // rated 6 before anything is counted.
    ZrMatchPlayerStatisticalManager* statistics = screen->GetStatisticalManager();
    ASSERT_NE(statistics, nullptr);
    EXPECT_EQ(statistics, ZrMatchPlayerStatisticalManager::FindInLevel(screen->GetLevel()));
    ASSERT_NE(screen->GetRatingsManager(), nullptr);
    for (u32 side = 0; side < 2; ++side) {
        const auto& players = activity->GetTeam(side).m_kPlayers;
        EXPECT_EQ(statistics->GetTeamStatistics(side == 0).size(), players.size()) << "side " << side;
        EXPECT_EQ(screen->GetRatingsManager()->GetPlayerRating(players[0].Get()), 6.0f);
    }
    // The bundled rating list names what is counted; the labels draw through the common manager's player icons; the
    // pop-ups reach the screen.
    ASSERT_NE(statistics->GetRatingTable(), nullptr);
    EXPECT_NE(statistics->GetRatingTable()->FindEntry(ZrLabel8("GoalsConceeded").m_uValue), nullptr);
    EXPECT_EQ(statistics->GetTeamStatistics(true)[0].GetCount("ScoredGoal"), 0u);
    EXPECT_EQ(statistics->GetTeamStatistics(true)[0].m_kCounters.size(),
              statistics->GetRatingTable()->GetEntries().size());
    EXPECT_EQ(screen->GetPlayerLabels()->GetLabelsInterface(), gui->GetPlayerLabelsInterface());
    EXPECT_NE(gui->GetPlayerLabelsInterface(), nullptr);
    ASSERT_NE(screen->GetGameEventsPopup(), nullptr);
    EXPECT_EQ(screen->GetGameEventsPopup(), gui->GetGameEventsPopup());
    EXPECT_EQ(screen->GetGameEventsPopup()->m_kPopupOpened.GetCount(), 1u);
    EXPECT_EQ(screen->GetGameEventsPopup()->m_kPopupClosed.GetCount(), 1u);
    ASSERT_TRUE(screen->BeginUnload(true));
}

// The end of a match played on the screen: its score, line-ups and logged goal and card go into the career as the
// simulated match writes them, once; the table counts it and the day's other matches are played.
TEST_F(MatchDayTest, AMatchPlayedToItsEndIsWrittenIntoTheCareerOnce)
{
    const u32 match = StartCareer();
    ASSERT_FALSE(HasFailure());
    SetProviderDate(Matches::GetDate(match));
    ZrRefPtr<DayMatchScreen> screen(new DayMatchScreen());
    screen->m_kDay = Matches::GetDate(match);
    screen->m_iMatchSource = ZrMatchTestScreen::MATCH_SOURCE_CALENDAR;
    ASSERT_TRUE(screen->BeginLoad(nullptr));
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ZrMatchSetup* setup = screen->GetMatchDescription();
    ASSERT_NE(setup, nullptr);
    const u32 played = setup->GetMatch();
    ASSERT_NE(played, 0u);
    ASSERT_FALSE(ZrCalendarMatchData(played).IsPlayed());
    ASSERT_TRUE(screen->ChangeInternalState(ZrMatchTestScreen::INTERNAL_STATE_PRESENTATION,
                                            ZrMatchTestScreen::CHANGE_IMMEDIATE));
    ZrMatchActivity* activity = screen->GetMatchActivity();
    ASSERT_NE(activity, nullptr);
    ASSERT_GE(activity->GetTeam(0).m_kPlayers.size(), 11u);
    ASSERT_GE(activity->GetTeam(1).m_kPlayers.size(), 11u);

    // Side 0 scores once in minute 21 and side 1's ninth player is booked in minute 34; the whistle has gone.
    ZrPlayerEntity* scorer = activity->GetTeam(0).m_kPlayers[9].Get();
    ZrPlayerEntity* booked = activity->GetTeam(1).m_kPlayers[8].Get();
    ZrMatchActionManager* log = screen->GetActionManager();
    ASSERT_NE(log, nullptr);
    log->AddAction(ZrMatchAction(scorer, 20.5f * 60.0f, ZrMatchAction::KIND_GOAL, ZrVec2{50.0f, 0.0f}, true));
    log->AddAction(ZrMatchAction(booked, 33.2f * 60.0f, 37, ZrVec2{0.0f, 0.0f}, true));
    activity->GetTeam(0).m_uScore = 1;
    activity->GetTeam(1).m_uScore = 0;
    activity->SetMatchState(ZrMatchActivity::STATE_MATCH_OVER);
    const ZrMatchSimulator::PlayedMatch expected = screen->MakePlayedMatch();
    ASSERT_EQ(expected.m_uRecord, played);
    EXPECT_EQ(expected.m_avStarters[0].size() + expected.m_avStarters[1].size(), 22u);

    screen->OnDisplayReport();
    ASSERT_TRUE(ZrCalendarMatchData(played).IsPlayed()) << ZrTestLogText(ZrLogger::ERROR);
    const bool side0Home = Matches::GetSquadHome(played).m_uRecord == setup->GetSide(0).m_kSquad.GetRecord();
    EXPECT_EQ(Matches::GetHomeScore(played), side0Home ? 1u : 0u);
    EXPECT_EQ(Matches::GetAwayScore(played), side0Home ? 0u : 1u);
    EXPECT_EQ(CountStatistics(played, ZrCalendarMatchData::ACTION_STARTER), 11u);
    ZrDbRowVector rows;
    ZrCalendarMatchData(played).GetStatistics(&rows);
    u32 goals = 0, cards = 0;
    for (const ZrDbRowRef& row : rows) {
        const u32 player = ZrMatchesStatisticsDataTable::GetPlayer(row.m_uRecord).m_uRecord;
        const u32 action = ZrMatchesStatisticsDataTable::GetAction(row.m_uRecord);
        if (action == ZrCalendarMatchData::ACTION_GOAL) {
            ++goals;
            EXPECT_EQ(player, scorer->GetPlayerRecord());
            EXPECT_EQ(ZrMatchesStatisticsDataTable::GetTime(row.m_uRecord), 21u);
        } else if (action == ZrCalendarMatchData::ACTION_YELLOW_CARD) {
            ++cards;
            EXPECT_EQ(player, booked->GetPlayerRecord());
            EXPECT_EQ(ZrMatchesStatisticsDataTable::GetTime(row.m_uRecord), 34u);
        }
    }
    EXPECT_EQ(goals, 1u);
    EXPECT_EQ(cards, 1u);
    const u32 division = ZrCalendarsDataTable::GetDivision(Matches::GetCalendar(played).m_uRecord).m_uRecord;
    EXPECT_EQ(ZrPlayerData(scorer->GetPlayerRecord()).GetHistoryGoals(division, 2013), 1u);
    EXPECT_EQ(ZrPlayerData(scorer->GetPlayerRecord()).GetHistoryMinutes(division, 2013), 90u);
    EXPECT_EQ(ZrPlayerData(booked->GetPlayerRecord()).GetHistoryYellowCards(division, 2013), 1u);
    // The table: the user's squad has its one result, side 0 the win.
    ZrDbRowVector groups;
    ZrSquadsGroupsDataTable::SelectBySquad(ZrDbRowRef::FromRecord(setup->GetSide(0).m_kSquad.GetRecord()), &groups);
    u32 wins = 0, results = 0;
    for (const ZrDbRowRef& row : groups) {
        using Groups = ZrSquadsGroupsDataTable;
        wins += Groups::GetWin(row.m_uRecord);
        results += Groups::GetWin(row.m_uRecord) + Groups::GetDraw(row.m_uRecord) + Groups::GetLose(row.m_uRecord);
    }
    EXPECT_EQ(wins, 1u);
    EXPECT_EQ(results, 1u);
    // The day's other matches of the division are played too.
    ZrDbRowVector day;
    Matches::SelectByCalendar(Matches::GetCalendar(played), &day);
    for (const ZrDbRowRef& row : day) {
        if (Matches::GetDate(row.m_uRecord).IsSameDay(Matches::GetDate(played))) {
            EXPECT_TRUE(ZrCalendarMatchData(row.m_uRecord).IsPlayed()) << row.m_uRecord;
        }
    }

    // A second report writes nothing more.
    screen->OnDisplayReport();
    ZrDbRowVector again;
    ZrCalendarMatchData(played).GetStatistics(&again);
    EXPECT_EQ(again.size(), rows.size());
    ASSERT_TRUE(screen->BeginUnload(true));
}

// Goals struck on the pitch reach the career through the players' own ball-out decisions: a goal and an own goal
// are logged by their scorers, and the report writes each one's row (the own goal counted for the other side) and
// the scorer's history as the simulated match writes them.
TEST_F(MatchDayTest, GoalsRuledOnThePitchAreWrittenIntoTheCareerWithTheirScorers)
{
    const u32 match = StartCareer();
    ASSERT_FALSE(HasFailure());
    SetProviderDate(Matches::GetDate(match));
    ZrRefPtr<DayMatchScreen> screen(new DayMatchScreen());
    screen->m_kDay = Matches::GetDate(match);
    screen->m_iMatchSource = ZrMatchTestScreen::MATCH_SOURCE_CALENDAR;
    ASSERT_TRUE(screen->BeginLoad(nullptr));
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ZrMatchSetup* setup = screen->GetMatchDescription();
    ASSERT_NE(setup, nullptr);
    const u32 played = setup->GetMatch();
    ASSERT_NE(played, 0u);
    ASSERT_TRUE(screen->ChangeInternalState(ZrMatchTestScreen::INTERNAL_STATE_PRESENTATION,
                                            ZrMatchTestScreen::CHANGE_IMMEDIATE));
    ZrMatchActivity* activity = screen->GetMatchActivity();
    ASSERT_NE(activity, nullptr);
    ASSERT_GE(activity->GetTeam(0).m_kPlayers.size(), 11u);
    ZrTeamComponent* side0 = activity->GetTeamComponent(0);
    ASSERT_NE(side0, nullptr);
    ZrMatchActionManager* log = screen->GetActionManager();
    ASSERT_NE(log, nullptr);

    // Side 0's forward scores in minute 21, its defender turns the ball into his own goal in minute 64.
    struct Goal
    {
        u32 m_uIndex;
        f32 m_fMinutes;
        bool m_bOwnGoal;
        u16 m_uAction;
        u8 m_uRowMinute;
    };
    const Goal GOALS[] = {{9, 20.5f, false, ZrCalendarMatchData::ACTION_GOAL, 21},
                          {3, 63.2f, true, ZrCalendarMatchData::ACTION_OWN_GOAL, 64}};
    for (const Goal& goal : GOALS) {
        ZrPlayerEntity* scorer = activity->GetTeam(0).m_kPlayers[goal.m_uIndex].Get();
        const ZrVec3 centre = goal.m_bOwnGoal ? side0->GetOwnGoal() : side0->GetAttackedGoal();
        const f32 beyond = centre.m_fX > 0.0f ? 0.6f : -0.6f;
        activity->SetMatchState(4);
        activity->SetMatchClock(goal.m_fMinutes * 60.0f);
        const size_t before = log->GetActions().size();
        EXPECT_EQ(scorer->GetTasksComponent()->DecideBallOut(
                      *activity, ZrVec3(centre.m_fX + beyond, centre.m_fY + 0.5f, 0.5f)),
                  23u);
        // One goal among the new actions (a scorer's celebration run follows it).
        u32 logged = 0;
        for (size_t k = before; k < log->GetActions().size(); ++k) {
            const ZrMatchAction& action = log->GetActions()[k];
            if (action.m_uKind != ZrMatchAction::KIND_GOAL)
                continue;
            ++logged;
            EXPECT_EQ(action.m_kPlayer.Get(), scorer);
            EXPECT_EQ(action.m_bSuccessful, !goal.m_bOwnGoal);
        }
        EXPECT_EQ(logged, 1u) << "the goal of player " << goal.m_uIndex << " is logged";
    }
    EXPECT_EQ(activity->GetTeam(0).m_uScore, 1u);
    EXPECT_EQ(activity->GetTeam(1).m_uScore, 1u);
    activity->SetMatchState(ZrMatchActivity::STATE_MATCH_OVER);
    screen->OnDisplayReport();
    ASSERT_TRUE(ZrCalendarMatchData(played).IsPlayed()) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_EQ(Matches::GetHomeScore(played), 1u);
    EXPECT_EQ(Matches::GetAwayScore(played), 1u);
    ZrDbRowVector rows;
    ZrCalendarMatchData(played).GetStatistics(&rows);
    for (const Goal& goal : GOALS) {
        const u32 scorer = activity->GetTeam(0).m_kPlayers[goal.m_uIndex]->GetPlayerRecord();
        u32 found = 0;
        for (const ZrDbRowRef& row : rows) {
            using Stats = ZrMatchesStatisticsDataTable;
            const u32 action = Stats::GetAction(row.m_uRecord);
            if (action != ZrCalendarMatchData::ACTION_GOAL && action != ZrCalendarMatchData::ACTION_OWN_GOAL &&
                action != ZrCalendarMatchData::ACTION_PENALTY_GOAL)
                continue;
            if (Stats::GetPlayer(row.m_uRecord).m_uRecord != scorer)
                continue;
            ++found;
            EXPECT_EQ(action, goal.m_uAction) << goal.m_uIndex;
            EXPECT_EQ(Stats::GetTime(row.m_uRecord), goal.m_uRowMinute) << goal.m_uIndex;
        }
        EXPECT_EQ(found, 1u) << "the row of player " << goal.m_uIndex;
        const u32 division = ZrCalendarsDataTable::GetDivision(Matches::GetCalendar(played).m_uRecord).m_uRecord;
        EXPECT_EQ(ZrPlayerData(scorer).GetHistoryGoals(division, 2013), goal.m_bOwnGoal ? 0u : 1u) << goal.m_uIndex;
    }
    // The rows tell the score as the simulated match's rows do: one goal to each side.
    std::vector<ZrMatchStatisticData> statistics;
    for (const ZrDbRowRef& row : rows)
        statistics.emplace_back(row.m_uRecord);
    u8 counters[ZrMatchStatisticData::COUNTERS] = {};
    ZrMatchStatisticData::Tally(statistics, ZrSquadData(Matches::GetSquadHome(played).m_uRecord), counters);
    EXPECT_EQ(counters[ZrMatchStatisticData::HomeCounter(ZrMatchStatisticData::PAIR_GOALS)], 1u);
    EXPECT_EQ(counters[ZrMatchStatisticData::AwayCounter(ZrMatchStatisticData::PAIR_GOALS)], 1u);
    ASSERT_TRUE(screen->BeginUnload(true));
}

// A user player and an opponent banned for two match days of the match's competition before a match played in 3D:
// the match serves one day of each ban, whether it is played to its whistle (and reported twice) or skipped midway
// (the simulation then plays it), and only once; the opponent's injured player's injury is one match day shorter,
// the user's (counted by his own managers) unchanged.
namespace
{
class BannedIn3dScreen : public DayMatchScreen
{
public:
    void SetInternalState(i32 state) { m_eInternalState = state; }
};

void PlayBannedMatchIn3d(u32 first, u32 squad, bool skipMidway)
{
    ZrRefPtr<BannedIn3dScreen> screen(new BannedIn3dScreen());
    screen->m_kDay = Matches::GetDate(first);
    screen->m_iMatchSource = ZrMatchTestScreen::MATCH_SOURCE_CALENDAR;
    ASSERT_TRUE(screen->BeginLoad(nullptr));
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ZrMatchSetup* setup = screen->GetMatchDescription();
    ASSERT_NE(setup, nullptr);
    const u32 match = setup->GetMatch();
    ASSERT_NE(match, 0u);
    const u32 division = ZrCalendarsDataTable::GetDivision(Matches::GetCalendar(match).m_uRecord).m_uRecord;
    const u32 year = ZrCalendarsDataTable::GetYear(Matches::GetCalendar(match).m_uRecord);
    const u32 userSide = setup->GetSide(0).m_kSquad.GetRecord() == squad ? 0 : 1;
    ASSERT_EQ(setup->GetSide(userSide).m_kSquad.GetRecord(), squad);
    ZrPlayerList users, others;
    setup->GetSide(userSide).m_kSquad.GetPlayers(users);
    setup->GetSide(userSide ^ 1).m_kSquad.GetPlayers(others);
    ASSERT_FALSE(users.empty() || others.empty());
    // The last of each squad: neither needs to play for his ban to be served.
    const ZrPlayerData user = users.back(), other = others.back();
    user.SetHistoryDaysToSkip(2, division, year);
    other.SetHistoryDaysToSkip(2, division, year);
    // And the one before the last of each squad injured for three match days.
    const ZrPlayerData userInjured = users[users.size() - 2], otherInjured = others[others.size() - 2];
    userInjured.SetInjuryDuration(3);
    otherInjured.SetInjuryDuration(3);
    ASSERT_TRUE(screen->ChangeInternalState(ZrMatchTestScreen::INTERNAL_STATE_PRESENTATION,
                                            ZrMatchTestScreen::CHANGE_IMMEDIATE));
    ZrMatchActivity* activity = screen->GetMatchActivity();
    ASSERT_NE(activity, nullptr);
    if (skipMidway) {
        screen->SetInternalState(ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING);
        screen->OnMatchSkip();
    } else {
        activity->SetMatchState(ZrMatchActivity::STATE_MATCH_OVER);
        screen->OnDisplayReport();
        screen->OnDisplayReport();
    }
    ASSERT_TRUE(ZrCalendarMatchData(match).IsPlayed()) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_EQ(user.GetHistoryDaysToSkip(division, year), 1u) << "the user's ban";
    EXPECT_EQ(other.GetHistoryDaysToSkip(division, year), 1u) << "the opponent's ban";
    // The opponent's injury is a match day shorter, once; the user's is counted by his own managers, not here.
    EXPECT_EQ(u32(otherInjured.GetInjuryDuration()), 2u) << "the opponent's injury";
    EXPECT_EQ(u32(userInjured.GetInjuryDuration()), 3u) << "the user's injury";
    ASSERT_TRUE(screen->BeginUnload(true));
}
} // namespace

TEST_F(MatchDayTest, AMatchPlayedIn3dToItsWhistleServesOneMatchDayOfEachSidesBansAndTheComputersInjuries)
{
    const u32 match = StartCareer();
    ASSERT_FALSE(HasFailure());
    SetProviderDate(Matches::GetDate(match));
    PlayBannedMatchIn3d(match, m_uSquad, false);
}

TEST_F(MatchDayTest, AMatchSkippedMidwayIn3dServesOneMatchDayOfEachSidesBansAndTheComputersInjuries)
{
    const u32 match = StartCareer();
    ASSERT_FALSE(HasFailure());
    SetProviderDate(Matches::GetDate(match));
    PlayBannedMatchIn3d(match, m_uSquad, true);
}

// A starter banned for the match, on either side, is kept out of the 3D match's line-ups: the formations hold the
// last match's line-ups, so his place goes to a substitute and none of the match's players is he.
TEST_F(MatchDayTest, AStarterBannedForA3dMatchOnEitherSideIsKeptOutOfItsLineUps)
{
    const u32 first = StartCareer();
    ASSERT_FALSE(HasFailure());
    SetProviderDate(Matches::GetDate(first));
    ZrRefPtr<BannedIn3dScreen> screen(new BannedIn3dScreen());
    screen->m_kDay = Matches::GetDate(first);
    screen->m_iMatchSource = ZrMatchTestScreen::MATCH_SOURCE_CALENDAR;
    ASSERT_TRUE(screen->BeginLoad(nullptr));
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ASSERT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_PRE_MATCH);
    ZrMatchSetup* setup = screen->GetMatchDescription();
    ASSERT_NE(setup, nullptr);
    const u32 match = setup->GetMatch();
    ASSERT_NE(match, 0u);
    const u32 division = ZrCalendarsDataTable::GetDivision(Matches::GetCalendar(match).m_uRecord).m_uRecord;
    const u32 year = ZrCalendarsDataTable::GetYear(Matches::GetCalendar(match).m_uRecord);
    const u32 userSide = setup->GetSide(0).m_kSquad.GetRecord() == m_uSquad ? 0 : 1;
    // The user's starter in place 6 of his formation, the opponent's in its sixth entry.
    const ZrPlayerData user(ZrFormationData::GetDefault().GetPlayerOfPosition(5));
    ASSERT_FALSE(user.IsNull());
    ASSERT_GT(setup->GetSide(userSide ^ 1).m_vEntries.size(), 11u);
    const ZrPlayerData other(setup->GetSide(userSide ^ 1).m_vEntries[5].m_pkPlayer);
    ASSERT_FALSE(other.IsNull());
    user.SetHistoryDaysToSkip(1, division, year);
    other.SetHistoryDaysToSkip(1, division, year);
    ASSERT_TRUE(screen->ChangeInternalState(ZrMatchTestScreen::INTERNAL_STATE_PRESENTATION,
                                            ZrMatchTestScreen::CHANGE_IMMEDIATE));
    for (u32 side = 0; side < 2; ++side) {
        SCOPED_TRACE(side == userSide ? "the user's side" : "the opponent");
        const auto& entries = setup->GetSide(side).m_vEntries;
        ASSERT_GE(entries.size(), 11u);
        for (const ZrMatchLineUpEntry& entry : entries) {
            EXPECT_NE(entry.m_pkPlayer, user.GetRecord());
            EXPECT_NE(entry.m_pkPlayer, other.GetRecord());
            EXPECT_NE(entry.m_pkPlayer, 0u);
        }
    }
    ZrMatchActivity* activity = screen->GetMatchActivity();
    ASSERT_NE(activity, nullptr);
    // The match's players, starters and substitutes of both sides.
    u32 players = 0;
    for (u32 side = 0; side < 2; ++side)
        for (const ZrRefPtr<ZrPlayerEntity>& player : activity->GetTeam(side).m_kPlayers) {
            if (!player)
                continue;
            ++players;
            EXPECT_NE(player->GetPlayerRecord(), user.GetRecord());
            EXPECT_NE(player->GetPlayerRecord(), other.GetRecord());
        }
    EXPECT_GE(players, 22u);
    ASSERT_TRUE(screen->BeginUnload(true));
}

// A second skip before kick-off (two skip requests in one pre-match) finds the match played and changes nothing:
// no second line-up, no second cap, no second end of the match.
TEST_F(MatchDayTest, ASecondSkipBeforeKickOffOfAPlayedMatchChangesNothing)
{
    const u32 first = StartCareer();
    ASSERT_FALSE(HasFailure());
    SetProviderDate(Matches::GetDate(first));
    ZrRefPtr<DayMatchScreen> screen(new DayMatchScreen());
    screen->m_kDay = Matches::GetDate(first);
    screen->m_iMatchSource = ZrMatchTestScreen::MATCH_SOURCE_CALENDAR;
    ASSERT_TRUE(screen->BeginLoad(nullptr));
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ASSERT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_PRE_MATCH);
    const u32 match = screen->GetMatchDescription()->GetMatch();
    ASSERT_NE(match, 0u);
    const u32 division = ZrCalendarsDataTable::GetDivision(Matches::GetCalendar(match).m_uRecord).m_uRecord;
    screen->OnMatchSkip();
    ASSERT_TRUE(ZrCalendarMatchData(match).IsPlayed()) << ZrTestLogText(ZrLogger::ERROR);
    ASSERT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_PRE_MATCH);
    const ZrPlayerData starter(ZrFormationData::GetDefault().GetPlayerOfPosition(0));
    ASSERT_FALSE(starter.IsNull());
    const u32 caps = starter.GetHistoryCaps(division, 2013);
    EXPECT_EQ(caps, 1u);
    ZrDbRowVector rows;
    ZrCalendarMatchData(match).GetStatistics(&rows);
    const u32 posts = screen->GetEndOfMatchPosts();
    const u32 homeScore = Matches::GetHomeScore(match), awayScore = Matches::GetAwayScore(match);

    screen->OnMatchSkip();
    ZrDbRowVector again;
    ZrCalendarMatchData(match).GetStatistics(&again);
    EXPECT_EQ(again.size(), rows.size());
    EXPECT_EQ(CountStatistics(match, ZrCalendarMatchData::ACTION_STARTER), 11u);
    EXPECT_EQ(starter.GetHistoryCaps(division, 2013), caps);
    EXPECT_EQ(screen->GetEndOfMatchPosts(), posts);
    EXPECT_EQ(Matches::GetHomeScore(match), homeScore);
    EXPECT_EQ(Matches::GetAwayScore(match), awayScore);
    ASSERT_TRUE(screen->BeginUnload(true));
}

// The user's formation outlives his match day: the match's set-up copies it into the match copy and the day's end
// copies that back, so what the match changed in it (here a substitution: the starter in place 3 and the first
// substitute change places) is undone and the day saves the user's own; a day whose match never began copies nothing
// back (the copy is another day's or was never made).
TEST_F(MatchDayTest, TheDaysEndPutsBackTheUsersFormationAsItsMatchBeganAndNothingWhenNoMatchBegan)
{
    const u32 match = StartCareer();
    ASSERT_FALSE(HasFailure());
    const ZrFormationData formation = ZrFormationData::GetDefault();
    ASSERT_FALSE(formation.IsNull());
    const auto players = [&formation] {
        std::vector<u32> all;
        for (u32 position = 0; position < ZrFormationData::POSITION_COUNT; ++position)
            all.push_back(formation.GetPlayerOfPosition(position));
        return all;
    };
    const std::vector<u32> before = players();
    ASSERT_EQ(std::count(before.begin(), before.begin() + ZrFormationData::PITCH_POSITIONS, 0u), 0);
    ASSERT_NE(before[ZrFormationData::PITCH_POSITIONS], 0u);
    SetProviderDate(Matches::GetDate(match));
    for (const bool begun : {false, true}) {
        ZrRefPtr<DayMatchScreen> screen(new DayMatchScreen());
        screen->m_kDay = Matches::GetDate(match);
        screen->m_iMatchSource = ZrMatchTestScreen::MATCH_SOURCE_CALENDAR;
        ASSERT_TRUE(screen->BeginLoad(nullptr));
        ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
        if (begun) {
            ASSERT_TRUE(screen->ChangeInternalState(ZrMatchTestScreen::INTERNAL_STATE_PRESENTATION,
                                                    ZrMatchTestScreen::CHANGE_IMMEDIATE));
            formation.SetPlayerOfPosition(3, before[ZrFormationData::PITCH_POSITIONS]);
            formation.SetPlayerOfPosition(ZrFormationData::PITCH_POSITIONS, before[3]);
            ASSERT_EQ(formation.GetPlayerOfPosition(3), before[ZrFormationData::PITCH_POSITIONS]);
        }
        ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventGamePostPhaseSkip, nullptr));
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        EXPECT_EQ(ZrFormationData::GetDefault().GetRecord(), formation.GetRecord()) << begun;
        EXPECT_EQ(players(), before) << begun;
        ASSERT_TRUE(screen->BeginUnload(true));
    }
}

// The stadium's four corner flags sway by the stadiums' shared sequence manager's looped sequence from the level's
// start.
TEST_F(MatchDayTest, TheStadiumsCornerFlagsSwayByTheSharedSequenceManager)
{
    ZrSequenceManagerScope sequences;
    const u32 match = StartCareer();
    ASSERT_FALSE(HasFailure());
    SetProviderDate(Matches::GetDate(match));
    ZrRefPtr<DayMatchScreen> screen(new DayMatchScreen());
    screen->m_kDay = Matches::GetDate(match);
    screen->m_iMatchSource = ZrMatchTestScreen::MATCH_SOURCE_CALENDAR;
    ASSERT_TRUE(screen->BeginLoad(nullptr));
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    // Shown, as at the screen switch's end: the screen updates its level from then on.
    screen->OnSwitchCompleted();
    EXPECT_TRUE(ZrCheckCornerFlagsSway(screen->GetLevel(), [&](ZrUpdateContext& update) { screen->Update(update); }))
        << ZrTestLogText(ZrLogger::WARNING);
    ASSERT_TRUE(screen->BeginUnload(true));
}

TEST_F(MatchDayTest, AStadiumThatCannotLoadLeavesTheScreenFailed)
{
    const u32 match = StartCareer();
    ASSERT_FALSE(HasFailure());
    // No stadium documents where the screen looks for them.
    ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrTestUtf8Path(Work().string()), true));
    ZrRefPtr<DayMatchScreen> screen(new DayMatchScreen());
    screen->m_kDay = Matches::GetDate(match);
    screen->m_iMatchSource = ZrMatchTestScreen::MATCH_SOURCE_CALENDAR;
    ASSERT_TRUE(screen->BeginLoad(nullptr));
    EXPECT_EQ(screen->GetState(), ZrScreen::FAILED);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Cannot load the stadium"), 1u);
    ASSERT_TRUE(screen->BeginUnload(true));
}

namespace
{
//-----------------------------------------------------------------------------
// A screen with its level, match activity, manager and cameras, without a world
//-----------------------------------------------------------------------------

class BareMatchScreen : public ZrMatchTestScreen
{
public:
    explicit BareMatchScreen(bool cameras)
    {
        m_kLevel = new ZrLevel();
        m_kActivity = new ZrMatchActivity();
        EXPECT_TRUE(m_kLevel->AttachActivity(m_kActivity.Get()));
        m_kMatchManager = new ZrMatchManager();
        m_kMatchManager->SetLevel(m_kLevel.Get());
        EXPECT_TRUE(AttachComponent(m_kMatchManager.Get(), 100));
        m_kMatchDescription = new ZrMatchSetup();
        EXPECT_TRUE(m_kMatchManager->StartMatch(m_kMatchDescription.Get()));
        if (cameras) {
            m_kCameras = new ZrMatchCameraManager();
            EXPECT_TRUE(m_kLevel->AttachComponent(m_kCameras.Get()));
            m_pkMatchCameraManager = m_kCameras.Get();
        }
        m_kHud = new ZrGuiInterfaceMatchHUD();
        m_bGoalMovieLoaded = true;
        m_bHudTeamsSet = true;
        m_kActivity->m_bReady = true;
        Subscribe(true);
        Dispatch();
    }
    ~BareMatchScreen() override { ZrBtvScreen::Unload(true); }
    using ZrMatchTestScreen::HasGuiScreenTransition;
    using ZrMatchTestScreen::StartMatchFade;
    void SetInternalState(i32 state) { m_eInternalState = state; }
    // The level's fade, then the match GUI manager that finds it.
    ZrScreenTransitionLevelComponent* AttachGuiWithFade()
    {
        ZrRefPtr<ZrScreenTransitionLevelComponent> fade(new ZrScreenTransitionLevelComponent());
        EXPECT_TRUE(m_kLevel->AttachComponent(fade.Get()));
        m_kMatchGuiManager = new ZrMatchGuiManager();
        EXPECT_TRUE(m_kLevel->AttachComponent(m_kMatchGuiManager.Get()));
        EXPECT_TRUE(m_kMatchGuiManager->OpenMatchInterfaces());
        return fade.Get();
    }
    ZrMatchReplayManager* AttachReplayManager()
    {
        m_kReplayManager = new ZrMatchReplayManager();
        EXPECT_TRUE(m_kLevel->AttachComponent(m_kReplayManager.Get()));
        return m_kReplayManager.Get();
    }
    ZrMatchActionManager* AttachActionManager()
    {
        m_kActionManager = new ZrMatchActionManager();
        EXPECT_TRUE(m_kLevel->AttachComponent(m_kActionManager.Get()));
        m_kActionManager->Subscribe(this, &OnMatchActionDelegate);
        return m_kActionManager.Get();
    }
    void SetLoading() { SetState(LOADING); }
    ZrMatchCommandManager* AttachCommandManager()
    {
        m_kCommandManager = new ZrMatchCommandManager();
        EXPECT_TRUE(m_kLevel->AttachComponent(m_kCommandManager.Get()));
        return m_kCommandManager.Get();
    }

    ZrRefPtr<ZrMatchActivity> m_kActivity;
    ZrRefPtr<ZrMatchCameraManager> m_kCameras;
};

class MatchScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(GetApplicationModule());
        m_pEvents = std::make_unique<EventRecorder>(std::vector<ZrEventId*>{
            &g_kEventGameMatchFadeOut, &g_kEventGameMatchTransition, &g_kEventGameEndOfMatch});
    }
    void TearDown() override { m_pEvents.reset(); }
    std::vector<const ZrEventId*>& Seen() { return m_pEvents->m_kSeen; }
    std::unique_ptr<EventRecorder> m_pEvents;
};
} // namespace

//-----------------------------------------------------------------------------
// The internal state machine
//-----------------------------------------------------------------------------

TEST_F(MatchScreenTest, AChangeToTheCurrentStateNeitherLeavesNorEnters)
{
    ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(true));
    screen->SetInternalState(ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING);
    screen->m_kCameras->SetFreeCamera(true);
    screen->GetHud()->SetVisible(true);
    EXPECT_TRUE(screen->ChangeInternalState(ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING, 0));
    // Leaving state 6 would have cleared both.
    EXPECT_TRUE(screen->m_kCameras->IsFreeCamera());
    EXPECT_TRUE(screen->GetHud()->IsVisible());
    EXPECT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING);
}

TEST_F(MatchScreenTest, TheInGameMenuReturnsToTheStateItWasOpenedFrom)
{
    for (i32 state : {ZrMatchTestScreen::INTERNAL_STATE_MATCH_WAITING, ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING}) {
        ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(true));
        screen->SetInternalState(state);
        screen->OnOptionsSwitch();
        EXPECT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_IN_GAME_MENU) << state;
        EXPECT_TRUE(screen->IsLogicPaused());
        EXPECT_EQ(screen->GetResumeState(), state);
        screen->OnOptionsSwitch();
        EXPECT_EQ(screen->GetInternalState(), state);
        EXPECT_FALSE(screen->IsLogicPaused());
    }
}

TEST_F(MatchScreenTest, RefusedChangesLogTheirStatesAndChangeNothing)
{
    const struct
    {
        i32 m_iFrom;
        u32 m_uReplayParameter;
        const char* m_pError;
    } cases[] = {
        {ZrMatchTestScreen::INTERNAL_STATE_RESULT, 1, "Invalid transition from state 9 to 11"},
        {ZrMatchTestScreen::INTERNAL_STATE_RESULT, 0, "Invalid transition from state 9 to 12"},
        {ZrMatchTestScreen::INTERNAL_STATE_LOCKERS, 1, "Invalid transition from state 4 to 11"},
    };
    for (const auto& c : cases) {
        ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(true));
        screen->SetInternalState(c.m_iFrom);
        const u32 before = ZrTestCountLog(ZrLogger::ERROR, c.m_pError);
        ZrEventMessage message(&g_kEventGameMatchReplayStart, nullptr);
        message.SetParameter(c.m_uReplayParameter);
        ZrEventsManager::Instance()->PostMessage(message);
        Dispatch();
        EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, c.m_pError) - before, 1u) << c.m_pError;
        EXPECT_EQ(screen->GetInternalState(), c.m_iFrom);
        EXPECT_EQ(screen->GetPendingState(), 0);
    }
    // Only 10 leads out of 9, and nothing out of 4 and 10.
    for (i32 to = 1; to <= 14; ++to) {
        EXPECT_EQ(ZrMatchTestScreen::IsAllowedTransition(9, to), to == 10) << to;
        EXPECT_FALSE(ZrMatchTestScreen::IsAllowedTransition(4, to)) << to;
        EXPECT_FALSE(ZrMatchTestScreen::IsAllowedTransition(10, to)) << to;
    }
    EXPECT_FALSE(ZrMatchTestScreen::IsAllowedTransition(0, 15));
    EXPECT_FALSE(ZrMatchTestScreen::IsAllowedTransition(0, 0));
}

TEST_F(MatchScreenTest, AFadedChangeWithoutAScreenTransitionIsMadeAtOnce)
{
    ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(true));
    screen->SetInternalState(ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING);
    Seen().clear();
    EXPECT_TRUE(screen->ChangeInternalState(ZrMatchTestScreen::INTERNAL_STATE_IN_GAME_MENU, 1));
    EXPECT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_IN_GAME_MENU);
    Dispatch();
    EXPECT_TRUE(Seen().empty());
}

TEST_F(MatchScreenTest, AFadedChangeWaitsForTheGuisFadeToBlackAndFadesBack)
{
    ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(true));
    ZrScreenTransitionLevelComponent* fade = screen->AttachGuiWithFade();
    ASSERT_TRUE(screen->HasGuiScreenTransition());
    fade->SetFadeTime(2000.0f);
    screen->SetInternalState(ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING);
    screen->GetMatchGuiManager()->SetGuiVisible(true);
    Seen().clear();
    EXPECT_TRUE(screen->ChangeInternalState(ZrMatchTestScreen::INTERNAL_STATE_IN_GAME_MENU, 1));
    EXPECT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING);
    EXPECT_EQ(screen->GetPendingState(), ZrMatchTestScreen::INTERNAL_STATE_IN_GAME_MENU);
    Dispatch();
    EXPECT_EQ(Seen(), (std::vector<const ZrEventId*>{&g_kEventGameMatchFadeOut}));
    // The windows hide and the screen goes to black over half a second.
    EXPECT_FALSE(screen->GetMatchGuiManager()->IsGuiVisible());
    EXPECT_EQ(fade->GetDirection(), ZrScreenTransitionLevelComponent::FADE_OUT);
    EXPECT_EQ(fade->GetFadeTime(), 500.0f);
    EXPECT_EQ(fade->GetFadeColor().m_fR, 0.0f);

    const auto frame = [fade](f32 t) {
        ZrUpdateContext context;
        context.SetRealTime(t);
        fade->Update(context);
        fade->AdvanceFade();
        Dispatch();
    };
    frame(10.0f);
    frame(10.4f);
    EXPECT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING) << "still fading";
    frame(10.5f);
    // Black: the change is made and the fade back starts.
    EXPECT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_IN_GAME_MENU);
    EXPECT_EQ(screen->GetPendingState(), 0);
    EXPECT_EQ(fade->GetDirection(), ZrScreenTransitionLevelComponent::FADE_IN);
    EXPECT_TRUE(fade->IsFading());

    // A running camera transition keeps the fade as it is.
    frame(11.0f);
    screen->m_kCameras->RequestDefaultTransition();
    screen->StartMatchFade(ZrScreenTransitionLevelComponent::FADE_OUT);
    EXPECT_EQ(fade->GetDirection(), ZrScreenTransitionLevelComponent::FADE_IN);
    Dispatch();
}

TEST_F(MatchScreenTest, ReplayStatesRunOnTheLevelsReplayManager)
{
    ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(false));
    screen->SetInternalState(ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING);
    const u32 before = ZrTestCountLog(ZrLogger::ERROR, "Cannot enter internal state.");
    EXPECT_FALSE(screen->ChangeInternalState(ZrMatchTestScreen::INTERNAL_STATE_REPLAY, 0));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Cannot enter internal state.") - before, 1u) << "no replay manager";

    ZrMatchReplayManager* replays = screen->AttachReplayManager();
    screen->SetInternalState(ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING);
    // Interactive: loops until stopped; automatic: plays once.
    EXPECT_TRUE(screen->ChangeInternalState(ZrMatchTestScreen::INTERNAL_STATE_REPLAY, 0));
    EXPECT_TRUE(replays->IsReplaying());
    EXPECT_FALSE(replays->IsPlayOnce());
    EXPECT_TRUE(screen->ChangeInternalState(ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING, 0));
    EXPECT_FALSE(replays->IsReplaying());
    EXPECT_TRUE(screen->ChangeInternalState(ZrMatchTestScreen::INTERNAL_STATE_AUTO_REPLAY, 0));
    EXPECT_TRUE(replays->IsReplaying());
    EXPECT_TRUE(replays->IsPlayOnce());
    EXPECT_TRUE(screen->ChangeInternalState(ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING, 0));
    EXPECT_FALSE(replays->IsReplaying());
}

TEST_F(MatchScreenTest, TheUnattendedStadiumShowsForTheSameUpdatesHoweverLongTheRealClockRanBefore)
{
    // The real clock's frames of 0.04 s (119,999 cycles); 100 of them fall just short of 4 s, 5 just short of 0.2 s.
    const f32 kept = ZrSettings::GetFloatUnsafe("ZR_MATCH_UNATTENDED_SHOW_SECONDS");
    ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(false));
    // A state whose skip changes nothing but its mark: only the moment of the request counts here.
    screen->SetInternalState(ZrMatchTestScreen::INTERNAL_STATE_RESULT);
    const struct
    {
        f32 seconds;
        u32 updates;
    } rows[] = {{4.0f, 101}, {0.2f, 6}};
    for (const auto& row : rows) {
        ZrSettings::SetFloat("ZR_MATCH_UNATTENDED_SHOW_SECONDS", ZrSettings::RIGHTS_CONFIG, row.seconds);
        // Up to some eleven hours of frames before the day.
        for (u64 before = 0; before < 1000000; before += 9973) {
            screen->m_bUnattended = true;
            screen->m_bUnattendedSinceTaken = false;
            screen->m_bUnattendedSkipPosted = false;
            screen->m_bSkipped = 0;
            u64 cycles = before * 119999u;
            screen->UpdateUnattended(cycles);
            u32 updates = 0;
            while (!screen->m_bUnattendedSkipPosted && updates < 1000) {
                cycles += 119999u;
                screen->UpdateUnattended(cycles);
                ++updates;
            }
            Dispatch();
            EXPECT_EQ(updates, row.updates) << row.seconds << " s after " << before << " frames";
        }
    }
    ZrSettings::SetFloat("ZR_MATCH_UNATTENDED_SHOW_SECONDS", ZrSettings::RIGHTS_CONFIG, kept);
}

// The replay a goal brings in a match nobody watches plays once and gives the match back (the looping one waited
// for good for a stop nobody gives); in a watched match it is the one that loops until the user stops it.
TEST_F(MatchScreenTest, AGoalsReplayInAnUnattendedMatchPlaysOnceAndInAWatchedOneLoops)
{
    for (bool unattended : {true, false}) {
        ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(false));
        ZrMatchReplayManager* replays = screen->AttachReplayManager();
        screen->m_bUnattendedMatch = unattended;
        screen->SetInternalState(ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING);
        ZrEventMessage message(&g_kEventGameMatchReplayStart, nullptr);
        message.SetParameter(1);
        ZrEventsManager::Instance()->PostMessage(message);
        Dispatch();
        if (unattended) {
            EXPECT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_AUTO_REPLAY);
            EXPECT_TRUE(replays->IsReplaying());
            EXPECT_TRUE(replays->IsPlayOnce());
        } else {
            const i32 reached = screen->GetPendingState() ? screen->GetPendingState() : screen->GetInternalState();
            EXPECT_EQ(reached, ZrMatchTestScreen::INTERNAL_STATE_REPLAY);
        }
    }
}

TEST_F(MatchScreenTest, LoggedMatchActionsDriveTheStates)
{
    ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(false));
    ZrMatchActionManager* actions = screen->AttachActionManager();
    const struct
    {
        i32 m_iFrom;
        u32 m_uKind;
        i32 m_iTo;
    } cases[] = {
        {ZrMatchTestScreen::INTERNAL_STATE_MATCH_WAITING, 28, ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING},
        {ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING, 42, ZrMatchTestScreen::INTERNAL_STATE_MATCH_HALTED},
        {ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING, 43, ZrMatchTestScreen::INTERNAL_STATE_MATCH_COMMANDS_OFF},
        {ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING, 36, ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING},
    };
    for (const auto& c : cases) {
        screen->SetInternalState(c.m_iFrom);
        EXPECT_TRUE(actions->AddAction(ZrMatchAction(nullptr, 60.0f, c.m_uKind, ZrVec2(0.0f, 0.0f), true)));
        EXPECT_EQ(screen->GetInternalState(), c.m_iTo) << c.m_uKind;
    }
}

TEST_F(MatchScreenTest, TwoCameraChangesInARowEnterOnlyTheLast)
{
    ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(true));
    screen->SetInternalState(ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING);
    Seen().clear();
    EXPECT_TRUE(screen->ChangeInternalState(ZrMatchTestScreen::INTERNAL_STATE_MATCH_HALTED, 3));
    EXPECT_TRUE(screen->ChangeInternalState(ZrMatchTestScreen::INTERNAL_STATE_MATCH_COMMANDS_OFF, 3));
    EXPECT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING);
    EXPECT_EQ(screen->GetPendingState(), ZrMatchTestScreen::INTERNAL_STATE_MATCH_COMMANDS_OFF);
    Dispatch();
    EXPECT_EQ(Seen(), (std::vector<const ZrEventId*>{&g_kEventGameMatchTransition, &g_kEventGameMatchTransition}));
    EXPECT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_MATCH_COMMANDS_OFF);
    EXPECT_EQ(screen->GetPendingState(), 0);
    EXPECT_FALSE(screen->m_kCameras->IsTransitionRunning());
}

TEST_F(MatchScreenTest, TheSecondLoadingBranchSetsLoadedOnce)
{
    ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(false));
    screen->SetLoading();
    screen->OnLoadBranchDone();
    EXPECT_EQ(screen->GetState(), ZrScreen::LOADING);
    screen->OnLoadBranchDone();
    EXPECT_EQ(screen->GetState(), ZrScreen::LOADED);
    screen->SetState(ZrScreen::RUNNING);
    screen->OnLoadBranchDone();
    EXPECT_EQ(screen->GetState(), ZrScreen::RUNNING);
    EXPECT_EQ(screen->GetLoadBranchesDone(), 3u);
}

TEST_F(MatchScreenTest, TheLockersStateRequestsNothing)
{
    ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(true));
    screen->SetInternalState(ZrMatchTestScreen::INTERNAL_STATE_PRE_MATCH);
    screen->OnHalfTime();
    EXPECT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_LOCKERS);
    screen->OnSwitchCompleted();
    const u32 before = ZrTestCountLog(ZrLogger::ERROR, "Invalid transition");
    ZrUpdateContext context;
    for (u32 step = 0; step < 3; ++step)
        screen->UpdateStep(context);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Invalid transition"), before);
    EXPECT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_LOCKERS);
    // The lockers scene ends the day.
    Seen().clear();
    screen->OnLockersSceneComplete();
    Dispatch();
    EXPECT_EQ(Seen(), std::vector<const ZrEventId*>{&g_kEventGameEndOfMatch});
}

//-----------------------------------------------------------------------------
// Assembly
//-----------------------------------------------------------------------------

TEST(MatchScreenAssembly, StadiumSizesDebugSettingsAndDifficulty)
{
    const struct
    {
        u32 m_uCapacity;
        u32 m_uSize;
    } sizes[] = {{0, 0}, {1, 1}, {15000, 1}, {15001, 2}, {104999, 7}, {105000, 7}, {105001, 8}};
    for (const auto& c : sizes)
        EXPECT_EQ(ZrMatchTestScreen::ComputeStadiumSize(c.m_uCapacity, 105000), c.m_uSize) << c.m_uCapacity;

    const ZrMatchTestScreen::StadiumChoice choice{3, 1, 2, 14};
    const struct
    {
        i32 m_aDebug[4];
        u32 m_uSize;
        u32 m_uWeather;
    } debug[] = {{{4, 0, 6, 20}, 6, 4}, {{4, 0, 6, -1}, 3, 1}, {{-1, 0, 6, 20}, 3, 1}, {{0, 0, 0, 0}, 0, 0}};
    for (const auto& c : debug) {
        const ZrMatchTestScreen::StadiumChoice out = ZrMatchTestScreen::ApplyDebugStadiumSettings(choice, c.m_aDebug);
        EXPECT_EQ(out.m_uSize, c.m_uSize);
        EXPECT_EQ(out.m_uWeather, c.m_uWeather);
    }

    const struct
    {
        f32 m_fUser;
        f32 m_fOpponent;
        bool m_bHome;
        f32 m_fValue;
        u32 m_uDifficulty;
    } difficulty[] = {{0.5f, 0.5f, true, 0.0f, 1},   {0.529f, 0.5f, true, 3.19f, 0},  {0.532f, 0.5f, false, 2.88f, 1},
                      {0.5f, 0.54f, true, -3.6f, 2}, {0.54f, 0.5f, false, 3.6f, 0}};
    for (const auto& c : difficulty) {
        f32 value = 0.0f;
        EXPECT_EQ(ZrMatchTestScreen::ClassifyDifficulty(c.m_fUser, c.m_fOpponent, c.m_bHome, &value), c.m_uDifficulty)
            << c.m_fValue;
        EXPECT_NEAR(value, c.m_fValue, 1e-3f);
    }
}

//-----------------------------------------------------------------------------
// Clock and the end of the match
//-----------------------------------------------------------------------------

namespace
{
// The match screen's test hooks over a folder of the test's own.
class MatchTraceTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(GetApplicationModule());
    }
    void TearDown() override
    {
        ZrSettings::SetString16Value("ZR_GAME_MATCH_TRACE_FILE", ZrSettings::RIGHTS_CONFIG, ZrConstString16(u""));
        ZrSettings::SetFloat("ZR_GAME_MATCH_TIME_SCALE", ZrSettings::RIGHTS_CONFIG, 1.0f);
        ZrTempFolderFixture::TearDown();
    }
    static std::vector<std::string> Lines(const std::filesystem::path& path)
    {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};
} // namespace

// With the trace file named, each drawn frame appends one line: frame, screen state, pending state, match state,
// period, clock, score, the ball's window place (-1 -1 with no camera to project through), the fourth official's
// change (0: none), who holds the ball and whether a command of the user's was carried out; a file that cannot be opened and a scale outside its range each give one log line and change nothing.
TEST_F(MatchTraceTest, ADrawnFrameAppendsItsTraceLineAndRefusedHooksLogOnce)
{
    ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(false));
    screen->PostRender();
    const std::filesystem::path trace = Work() / "trace.txt";
    EXPECT_FALSE(std::filesystem::exists(trace)) << "off by default";
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GAME_MATCH_TRACE_FILE", ZrSettings::RIGHTS_CONFIG,
                                             ZrTestUtf8Path(trace.string()).ToString16()));
    screen->m_bReady = true;
    screen->SetInternalState(ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING);
    ZrMatchActivity* activity = screen->GetMatchActivity();
    ASSERT_NE(activity, nullptr);
    activity->SetPeriod(1);
    activity->SetMatchClock(2750.5f);
    activity->GetTeam(0).m_uScore = 2;
    activity->GetTeam(1).m_uScore = 1;
    screen->PostRender();
    activity->SetMatchClock(2751.0f);
    screen->PostRender();
    const std::vector<std::string> lines = Lines(trace);
    ASSERT_EQ(lines.size(), 2u);
    const auto words = [](const std::string& line) {
        std::istringstream in(line);
        std::vector<std::string> out;
        for (std::string w; in >> w;)
            out.push_back(w);
        return out;
    };
    const std::vector<std::string> first = words(lines[0]), second = words(lines[1]);
    ASSERT_EQ(first.size(), 13u) << lines[0];
    EXPECT_EQ(first[1], "6");
    EXPECT_EQ(first[4], "1");
    EXPECT_EQ(first[5], "2750.50");
    EXPECT_EQ(first[6], "2");
    EXPECT_EQ(first[7], "1");
    EXPECT_EQ(first[8], "-1.0000");
    EXPECT_EQ(first[9], "-1.0000");
    EXPECT_EQ(first[10], "0");
    EXPECT_EQ(first[11], "0") << "no ball, nobody holds it";
    EXPECT_EQ(first[12], "0") << "no command carried out";
    ASSERT_EQ(second.size(), 13u);
    EXPECT_EQ(second[5], "2751.00");

    // A file in a folder that does not exist: one line, and the screen draws on.
    ZrRefPtr<BareMatchScreen> refused(new BareMatchScreen(false));
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GAME_MATCH_TRACE_FILE", ZrSettings::RIGHTS_CONFIG,
                                             ZrTestUtf8Path((Work() / "missing" / "trace.txt").string()).ToString16()));
    refused->m_bReady = true;
    refused->PostRender();
    refused->PostRender();
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "cannot open the match trace file"), 1u);

    // A scale outside [0.01, 100] or not a number is refused with its line; 1 asks for nothing.
    for (f32 scale : {0.0f, 1000.0f, std::nanf("")}) {
        ZrRefPtr<BareMatchScreen> scaled(new BareMatchScreen(false));
        ASSERT_TRUE(ZrSettings::SetFloat("ZR_GAME_MATCH_TIME_SCALE", ZrSettings::RIGHTS_CONFIG, scale));
        scaled->ApplyMatchTimeScale();
    }
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "refused match time scale"), 3u);
    ASSERT_TRUE(ZrSettings::SetFloat("ZR_GAME_MATCH_TIME_SCALE", ZrSettings::RIGHTS_CONFIG, 1.0f));
    ZrRefPtr<BareMatchScreen> unscaled(new BareMatchScreen(false));
    unscaled->ApplyMatchTimeScale();
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "refused match time scale"), 3u);
}

// The trace's last word tells who holds the ball: nobody (a loose ball), a player of the user's team, an opponent;
// a window road waits on it for the user's carrier.
TEST_F(MatchTraceTest, TheTraceTellsWhetherTheUsersTeamOrAnOpponentHoldsTheBall)
{
    ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(false));
    const std::filesystem::path trace = Work() / "holder.txt";
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GAME_MATCH_TRACE_FILE", ZrSettings::RIGHTS_CONFIG,
                                             ZrTestUtf8Path(trace.string()).ToString16()));
    screen->m_bReady = true;
    ZrMatchActivity* activity = screen->GetMatchActivity();
    ASSERT_NE(activity, nullptr);
    ZrRefPtr<ZrTeamComponent> teams[2];
    for (u32 side = 0; side < 2; ++side) {
        if (!activity->GetTeamComponent(side)) {
            teams[side] = new ZrTeamComponent(side);
            ASSERT_TRUE(activity->AttachComponent(teams[side].Get()));
        }
    }
    // The user's team is the second side unless the first takes its takers from the settings.
    activity->GetTeamComponent(0)->SetTakersFromSettings(true);
    ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
    activity->SetBall(ball.Get());
    ZrRefPtr<ZrPlayerEntity> ours(new ZrPlayerEntity()), theirs(new ZrPlayerEntity());
    ours->SetTeam(0);
    theirs->SetTeam(1);
    const struct
    {
        ZrPlayerEntity* m_pHolder;
        bool m_bUsersFirst;
        const char* m_pWord;
    } cases[] = {
        {nullptr, true, "0"},       {ours.Get(), true, "1"},    {theirs.Get(), true, "2"},
        {ours.Get(), false, "2"},   {theirs.Get(), false, "1"}, {nullptr, false, "0"},
    };
    for (const auto& c : cases) {
        activity->GetTeamComponent(0)->SetTakersFromSettings(c.m_bUsersFirst);
        ball->SetOwnerPlayer(c.m_pHolder);
        screen->PostRender();
    }
    ball->SetOwnerPlayer(nullptr);
    activity->SetBall(nullptr);
    for (ZrRefPtr<ZrTeamComponent>& team : teams)
        if (team)
            activity->DetachComponent(team.Get());
    const std::vector<std::string> lines = Lines(trace);
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        ASSERT_EQ(words.size(), 13u) << lines[i];
        EXPECT_EQ(words[11], cases[i].m_pWord) << "case " << i << ": " << lines[i];
    }
}

// The trace's last word stays 0 until a command of the user's is carried out (one without a definition runs
// nothing) and reads 1 from then on; a window road waits on it after giving a command.
TEST_F(MatchTraceTest, TheTraceTellsOnceACommandOfTheUsersWasCarriedOut)
{
    ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(false));
    const std::filesystem::path trace = Work() / "commands.txt";
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GAME_MATCH_TRACE_FILE", ZrSettings::RIGHTS_CONFIG,
                                             ZrTestUtf8Path(trace.string()).ToString16()));
    screen->m_bReady = true;
    ZrMatchActivity* activity = screen->GetMatchActivity();
    ASSERT_NE(activity, nullptr);
    ZrRefPtr<ZrTeamComponent> team;
    if (!activity->GetTeamComponent(0)) {
        team = new ZrTeamComponent(0);
        ASSERT_TRUE(activity->AttachComponent(team.Get()));
    }
    ZrMatchCommandDefinitions* table = ZrMatchCommandDefinitions::CreateInstance();
    ASSERT_TRUE(table->Load(ZrPath(BTV_GAMEDATA_SOURCE_DIR u"/Scripts/Match")));
    ASSERT_NE(ZrMatchCommandManager::FindDefinition(ZrString8("Offside")), nullptr);
    ZrMatchCommandManager* commands = screen->AttachCommandManager();
    ZrRttiArg source;
    ZrMatchCommandUtilities::SetParams(
        source, ZrMatchCommandUtilities::Params(activity->GetTeamComponent(0), ZrVec3(0.0f, 0.0f, 0.0f)));

    screen->PostRender();
    commands->Execute(ZrString8("Missing"), source, nullptr);
    screen->PostRender();
    commands->Execute(ZrString8("Offside"), source, nullptr);
    screen->PostRender();
    screen->PostRender();
    ZrMatchCommandDefinitions::DestroyInstance();
    if (team)
        activity->DetachComponent(team.Get());

    const char* const expected[] = {"0", "0", "1", "1"};
    const std::vector<std::string> lines = Lines(trace);
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        ASSERT_EQ(words.size(), 13u) << lines[i];
        EXPECT_EQ(words[12], expected[i]) << "line " << i << ": " << lines[i];
    }
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Unexpected TeamComponent"), 0u);
}

TEST_F(MatchScreenTest, TheClockShowsPeriodsAddedTimeAndFullTime)
{
    const struct
    {
        u32 m_uPeriod;
        u32 m_uCode;
        u32 m_uSeconds;
        u32 m_uMinute;
        u32 m_uSecond;
        const char* m_pText;
        bool m_bAdded;
    } cases[] = {
        {1, 0, 93 * 60 + 10, 90, 0, "ZR_GUI_TEXT_SECOND_HALF", true},
        {1, 0, 88 * 60 + 59, 88, 59, "ZR_GUI_TEXT_SECOND_HALF", false},
        {1, 0, 89 * 60, 89, 0, "ZR_GUI_TEXT_SECOND_HALF", true},
        {0, 0, 12 * 60 + 5, 12, 5, "ZR_GUI_TEXT_FIRST_HALF", false},
        {0, 0, 47 * 60, 45, 0, "ZR_GUI_TEXT_FIRST_HALF", true},
        {3, 0, 121 * 60, 120, 0, "ZR_GUI_TEXT_SECOND_OVERTIME", true},
        {1, 42, 95 * 60 + 3, 95, 3, "", false},
    };
    for (const auto& c : cases) {
        ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(false));
        ZrMatchActivity* activity = screen->m_kActivity.Get();
        activity->SetPeriod(c.m_uPeriod);
        activity->SetMatchState(c.m_uCode);
        activity->SetMatchTime(c.m_uSeconds);
        activity->m_uAddedSeconds = 250;
        screen->RefreshClock();
        const ZrGuiInterfaceMatchHUD::Clock& clock = screen->GetHud()->GetClock();
        EXPECT_EQ(clock.m_uMinute, c.m_uMinute) << c.m_uSeconds;
        EXPECT_EQ(clock.m_uSecond, c.m_uSecond) << c.m_uSeconds;
        EXPECT_STREQ(clock.m_strPeriodText.CStr(), c.m_pText);
        EXPECT_EQ(clock.m_bAddedTimeShown, c.m_bAdded) << c.m_uSeconds;
        if (c.m_bAdded) {
            EXPECT_EQ(clock.m_uAddedMinutes, 4u);
        }
    }

    // The full-time call: once for a match ending in 44 without 43, never after 43.
    for (bool through43 : {false, true}) {
        ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(false));
        ZrMatchActivity* activity = screen->m_kActivity.Get();
        if (through43) {
            activity->SetMatchState(ZrMatchActivity::STATE_END_OF_PERIOD_STOP);
            screen->RefreshClock();
        }
        activity->SetMatchState(ZrMatchActivity::STATE_MATCH_OVER);
        screen->RefreshClock();
        screen->RefreshClock();
        EXPECT_EQ(screen->m_uShowFullTimeCalls, through43 ? 0u : 1u);
    }
}

TEST_F(MatchScreenTest, ASkipOutsideThePreMatchAndTheRunningMatchOnlyMarksTheMatchSkipped)
{
    for (i32 state : {ZrMatchTestScreen::INTERNAL_STATE_PRESENTATION, ZrMatchTestScreen::INTERNAL_STATE_MATCH_WAITING}) {
        ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(false));
        screen->SetInternalState(state);
        Seen().clear();
        const u32 before = ZrTestCountLog(ZrLogger::WARNING, "Skipping match (simulation)");
        screen->OnMatchSkip();
        Dispatch();
        EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "Skipping match (simulation)") - before, 1u);
        EXPECT_EQ(screen->m_bSkipped, 1);
        EXPECT_EQ(screen->GetInternalState(), state);
        EXPECT_TRUE(Seen().empty());
    }
}

TEST_F(MatchScreenTest, AShootoutOpensOneInterfaceForTheUsersTeam)
{
    ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(false));
    screen->m_kActivity->GetTeam(1).m_bUser = true;
    screen->OnShootout();
    ZrGuiInterfacePenaltyKickers* first = screen->GetShootoutInterface();
    ASSERT_NE(first, nullptr);
    screen->OnShootout();
    EXPECT_EQ(screen->GetShootoutInterface(), first);
    EXPECT_EQ(first->GetTeam(), 1u);
    screen->m_kActivity->SetMatchState(ZrMatchActivity::STATE_SHOOTOUT);
    first->m_kDone.Invoke0();
    EXPECT_EQ(screen->m_kActivity->GetMatchState(), u32(ZrMatchActivity::STATE_AFTER_SHOOTOUT_INTERFACE));
    EXPECT_EQ(screen->m_kActivity->GetPreviousState(), u32(ZrMatchActivity::STATE_SHOOTOUT));
}

// Nobody chooses the kickers of a match played unattended: the choice closes at once and the kicks begin (it stayed
// open, and the shoot-out waited for good).
TEST_F(MatchScreenTest, AShootoutOfAnUnattendedMatchBeginsItsKicksWithoutAnInterface)
{
    ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(false));
    screen->m_bUnattendedMatch = true;
    screen->m_kActivity->SetMatchState(ZrMatchActivity::STATE_SHOOTOUT);
    screen->OnShootout();
    EXPECT_EQ(screen->GetShootoutInterface(), nullptr);
    EXPECT_EQ(screen->m_kActivity->GetMatchState(), u32(ZrMatchActivity::STATE_AFTER_SHOOTOUT_INTERFACE));
    EXPECT_EQ(screen->m_kActivity->GetPreviousState(), u32(ZrMatchActivity::STATE_SHOOTOUT));
}

TEST(MatchScreenSeasonEnd, OutcomesRecordTheirStatisticsInOrder)
{
    using List = std::vector<std::string>;
    const struct
    {
        i32 m_iOutcome;
        u32 m_uDivisionType;
        u32 m_uIcon;
        bool m_bUsa;
        List m_kExpected;
    } cases[] = {
        {2, 1, 2, false, {"ZR_STAT_PROMOTIONS"}},
        {4, 2, 1, false, {"ZR_STAT_PROMOTIONS"}},
        {1, 1, 2, false, {"ZR_STAT_LEAGUES", "ZR_STAT_SEASON_ENGLISH_TITLES"}},
        {0, 2, 5, false, {"ZR_STAT_CUPS", "ZR_STAT_SEASON_SPANISH_TITLES"}},
        {0, 3, 1, false, {"ZR_STAT_CHAMPIONS", "ZR_STAT_SEASON_ITALIAN_TITLES"}},
        {1, 1, 6, false, {"ZR_STAT_LEAGUES"}},
        {1, 1, 10, false, {"ZR_STAT_LEAGUES"}},
        {1, 1, 10, true, {"ZR_STAT_LEAGUES", "ZR_STAT_SEASON_USA_TITLES"}},
        {3, 1, 2, false, {}},
        {11, 1, 2, false, {}},
    };
    for (const auto& c : cases) {
        List got;
        for (const char* key :
             ZrMatchTestScreen::GetSeasonOutcomeStatistics(c.m_iOutcome, c.m_uDivisionType, c.m_uIcon, c.m_bUsa))
            got.push_back(key);
        EXPECT_EQ(got, c.m_kExpected) << c.m_iOutcome << " " << c.m_uIcon;
    }
}

//-----------------------------------------------------------------------------
// Input
//-----------------------------------------------------------------------------

TEST_F(MatchScreenTest, KeysOfOneStep)
{
    using S = ZrMatchTestScreen;
    {
        ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(true));
        screen->HandleTriggers(S::TriggerBit(S::TRIGGER_DISPLAY_STATS) | S::TriggerBit(S::TRIGGER_HIDE_STATS));
        EXPECT_TRUE(screen->m_bDisplayStats);
        screen->HandleTriggers(S::TriggerBit(S::TRIGGER_HIDE_STATS));
        EXPECT_FALSE(screen->m_bDisplayStats);
        screen->HandleTriggers(S::TriggerBit(S::TRIGGER_DISPLAY_TEAM_COMPRESSION) |
                               S::TriggerBit(S::TRIGGER_DISPLAY_AI_GRID));
        EXPECT_FALSE(screen->m_bDisplayTeamCompression);
        EXPECT_TRUE(screen->m_bDisplayAiGrid);
    }
    {
        // The free camera and the ball in one step: only the free camera toggles.
        ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(true));
        screen->SetInternalState(S::INTERNAL_STATE_MATCH_PLAYING);
        ZrRefPtr<ZrEntity> followed(new ZrEntity());
        screen->SetFollowedEntity(followed.Get());
        screen->HandleTriggers(S::TriggerBit(S::TRIGGER_TOGGLE_FREE_CAMERA) | S::TriggerBit(S::TRIGGER_FOLLOW_BALL));
        EXPECT_TRUE(screen->m_kCameras->IsFreeCamera());
        EXPECT_EQ(screen->GetFollowedEntity(), followed.Get());
        // Outside states 5, 6 and 11 the free camera stays.
        screen->SetInternalState(S::INTERNAL_STATE_PRE_MATCH);
        screen->HandleTriggers(S::TriggerBit(S::TRIGGER_TOGGLE_FREE_CAMERA));
        EXPECT_TRUE(screen->m_kCameras->IsFreeCamera());
        screen->SetFollowedEntity(nullptr);
    }
    {
        // Without a match activity the follow keys still work and the next controller comes at once.
        ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(true));
        screen->GetMatchManager()->ReleaseInstance(0);
        ASSERT_EQ(screen->GetMatchActivity(), nullptr);
        ZrRefPtr<ZrEntity> a(new ZrEntity()), b(new ZrEntity());
        screen->AddFollowableEntity(a.Get(), false);
        screen->AddFollowableEntity(b.Get(), false);
        screen->SetFollowedEntity(a.Get());
        screen->HandleTriggers(S::TriggerBit(S::TRIGGER_FOLLOW_NEXT_ENTITY) |
                               S::TriggerBit(S::TRIGGER_ACTIVATE_NEXT_CONTROLLER) |
                               S::TriggerBit(S::TRIGGER_SHOW_PLAYER_NAMES));
        EXPECT_EQ(screen->GetFollowedEntity(), b.Get());
        EXPECT_EQ(screen->m_uControllerActivations, 1u);
        EXPECT_FALSE(screen->m_bShowPlayerNames);
        EXPECT_FALSE(screen->m_bControllerRequest);
        screen->SetFollowedEntity(nullptr);
    }
    {
        // A paused match takes no camera mode; in the replay the mode changes but not the stored default.
        ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(true));
        ZrSettings::SetUint("ZR_MATCH_CAMERA_DEFAULT", ZrSettings::RIGHTS_CONFIG, 3);
        screen->SetLogicPause(true);
        screen->HandleTriggers(S::TriggerBit(S::TRIGGER_VERTICAL_RAIL_CAMERA));
        EXPECT_EQ(screen->m_kCameras->GetCameraMode(), 3u);
        screen->SetLogicPause(false);
        screen->SetInternalState(S::INTERNAL_STATE_REPLAY);
        screen->HandleTriggers(S::TriggerBit(S::TRIGGER_HORIZONTAL_RAIL_CAMERA));
        EXPECT_EQ(screen->m_kCameras->GetCameraMode(), 2u);
        EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_MATCH_CAMERA_DEFAULT"), 3u);
        screen->SetInternalState(S::INTERNAL_STATE_MATCH_PLAYING);
        screen->HandleTriggers(S::TriggerBit(S::TRIGGER_BROADCAST_RAIL_CAMERA));
        EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_MATCH_CAMERA_DEFAULT"), 4u);
        ZrSettings::SetUint("ZR_MATCH_CAMERA_DEFAULT", ZrSettings::RIGHTS_CONFIG, 3);
    }
}

namespace
{
// A player of a side with a role, in the activity's team; his scene object holds his place.
ZrPlayerEntity* AddPlayer(ZrMatchActivity* activity, u32 team, u32 role)
{
    ZrStartSceneForTests();
    ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
    ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
    ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
    EXPECT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
    EXPECT_TRUE(player->SetSceneObject(object.Get()));
    player->SetTeam(team);
    player->SetRole(role);
    for (f32& skill : player->GetMatchSkills())
        skill = 0.2f;
    activity->GetTeam(team).m_kPlayers.push_back(player);
    return player.Get();
}
} // namespace

TEST_F(MatchScreenTest, PlayerKeysFollowTheInstancesPlayersAndBallAndWriteTheirSkills)
{
    using S = ZrMatchTestScreen;
    ZrRefPtr<BareMatchScreen> screen(new BareMatchScreen(true));
    ZrPlayerEntity* homeKeeper = AddPlayer(screen->m_kActivity.Get(), 0, ZrMatchTypes::GOALKEEPER);
    ZrPlayerEntity* homeStriker = AddPlayer(screen->m_kActivity.Get(), 0, ZrMatchTypes::FORWARDOF1);
    ZrPlayerEntity* awayKeeper = AddPlayer(screen->m_kActivity.Get(), 1, ZrMatchTypes::GOALKEEPER);
    ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
    screen->m_kActivity->SetBall(ball.Get());

    // Player 0 of a side or the ball of instance 0; the small instance 1 has none, so nothing is followed.
    const struct
    {
        u32 m_uTrigger;
        ZrEntity* m_pExpected;
    } follows[] = {{S::TRIGGER_FOLLOW_PLAYER_H, homeKeeper}, {S::TRIGGER_FOLLOW_PLAYER_A, awayKeeper},
                   {S::TRIGGER_FOLLOW_BALL, ball.Get()},      {S::TRIGGER_FOLLOW_SMALL_PLAYER_H, nullptr},
                   {S::TRIGGER_FOLLOW_SMALL_BALL, nullptr},   {S::TRIGGER_FOLLOW_SMALL_PLAYER_A, nullptr}};
    for (const auto& f : follows) {
        screen->HandleTriggers(S::TriggerBit(f.m_uTrigger));
        EXPECT_EQ(screen->GetFollowedEntity(), f.m_pExpected) << f.m_uTrigger;
    }

    // The next player skips other followables; none at all warns once.
    ZrRefPtr<ZrEntity> coach(new ZrEntity());
    screen->AddFollowableEntity(coach.Get(), false);
    screen->AddFollowableEntity(homeStriker, false);
    screen->SetFollowedEntity(coach.Get());
    const char* warning = "Cannot find a followable player/ball entity";
    u32 before = ZrTestCountLog(ZrLogger::WARNING, warning);
    screen->HandleTriggers(S::TriggerBit(S::TRIGGER_FOLLOW_NEXT_PLAYER));
    EXPECT_EQ(screen->GetFollowedEntity(), homeStriker);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, warning), before);
    {
        // A screen whose only followable is the coach.
        ZrRefPtr<BareMatchScreen> other(new BareMatchScreen(false));
        other->AddFollowableEntity(coach.Get(), false);
        other->SetFollowedEntity(coach.Get());
        other->FollowNextPlayer(1);
        EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, warning) - before, 1u);
        EXPECT_EQ(other->GetFollowedEntity(), coach.Get());
        other->SetFollowedEntity(nullptr);
        other->RemoveFollowableEntity(coach.Get());
    }

    // The home goalkeepers' setting reaches only them; -1 changes nothing; each player's animation is refreshed.
    const char* key = "ZR_MATCHTESTSCREEN_MATCH_TEAM_HOME_GK_HANDLING";
    screen->SetFollowedEntity(nullptr);
    for (f32 setting : {-1.0f, 0.5f}) {
        ASSERT_TRUE(ZrSettings::SetFloat(key, ZrSettings::RIGHTS_CONFIG, setting));
        screen->HandleTriggers(S::TriggerBit(S::TRIGGER_MODIFY_PLAYER_STATS_FROM_XML));
    }
    EXPECT_FLOAT_EQ(homeKeeper->GetMatchSkills()[10], 0.5f);
    EXPECT_FLOAT_EQ(homeStriker->GetMatchSkills()[10], 0.2f);
    EXPECT_FLOAT_EQ(awayKeeper->GetMatchSkills()[10], 0.2f);
    EXPECT_EQ(awayKeeper->GetAnimationRefreshes(), 2u);
    ZrSettings::SetFloat(key, ZrSettings::RIGHTS_CONFIG, -1.0f);
    // A followed player takes the selected player's settings, the others stay.
    const char* speed = "ZR_MATCHTESTSCREEN_MATCH_TEAM_SELECTED_SPEED";
    ASSERT_TRUE(ZrSettings::SetFloat(speed, ZrSettings::RIGHTS_CONFIG, 1.0f));
    screen->SetFollowedEntity(homeStriker);
    screen->HandleTriggers(S::TriggerBit(S::TRIGGER_MODIFY_PLAYER_STATS_FROM_XML));
    EXPECT_FLOAT_EQ(homeStriker->GetMatchSkills()[1], 1.0f);
    EXPECT_FLOAT_EQ(homeKeeper->GetMatchSkills()[1], 0.2f);
    EXPECT_EQ(homeKeeper->GetAnimationRefreshes(), 2u);
    ZrSettings::SetFloat(speed, ZrSettings::RIGHTS_CONFIG, -1.0f);

    // The dribbling directions flip for every player of both sides.
    screen->HandleTriggers(S::TriggerBit(S::TRIGGER_SHOW_DRIBBLING_DIRECTIONS));
    for (ZrPlayerEntity* player : {homeKeeper, homeStriker, awayKeeper})
        EXPECT_TRUE(player->IsDribblingDirectionsShown());
    screen->SetFollowedEntity(nullptr);
    screen->RemoveFollowableEntity(coach.Get());
}

TEST(MatchScreenSkills, SettingsInsideZeroToOneReplaceTheirSkill)
{
    const char* speed = ZrGameScreensVocabulary::GetSkillKey(0, 15);
    ASSERT_STREQ(speed, "ZR_MATCHTESTSCREEN_MATCH_TEAM_SELECTED_SPEED");
    const struct
    {
        f32 m_fSetting;
        f32 m_fSkill;
    } cases[] = {{1.5f, 0.3f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-1.0f, 0.3f}, {-0.01f, 0.3f}, {0.5f, 0.5f}};
    for (const auto& c : cases) {
        ASSERT_TRUE(ZrSettings::SetFloat(speed, ZrSettings::RIGHTS_CONFIG, c.m_fSetting));
        f32 skills[16];
        for (f32& s : skills)
            s = 0.3f;
        ZrMatchTestScreen::ApplySkillSettings(0, skills);
        EXPECT_FLOAT_EQ(skills[1], c.m_fSkill) << c.m_fSetting;
        for (u32 i = 0; i < 16; ++i) {
            if (i != 1) {
                EXPECT_FLOAT_EQ(skills[i], 0.3f);
            }
        }
    }
    ZrSettings::SetFloat(speed, ZrSettings::RIGHTS_CONFIG, -1.0f);
}

//-----------------------------------------------------------------------------
// Registrations
//-----------------------------------------------------------------------------

TEST(MatchScreenRegistrations, TheHomeGoalkeepersSettingReachesOnlyTheHomeGoalkeepers)
{
    const char* key = "ZR_MATCHTESTSCREEN_MATCH_TEAM_HOME_GK_HANDLING";
    ASSERT_TRUE(ZrSettings::SetFloat(key, ZrSettings::RIGHTS_CONFIG, 0.5f));
    const struct
    {
        bool m_bHome;
        u32 m_uRole;
        f32 m_fHandling;
    } players[] = {{true, ZrMatchTypes::GOALKEEPER, 0.5f},    {false, ZrMatchTypes::GOALKEEPER, 0.2f},
                   {true, ZrMatchTypes::CENTREBACKOF2, 0.2f}, {true, ZrMatchTypes::FORWARDOF2, 0.2f},
                   {true, ZrPlayerEntity::ROLE_NONE, 0.2f}};
    for (f32 setting : {0.5f, -1.0f}) {
        ASSERT_TRUE(ZrSettings::SetFloat(key, ZrSettings::RIGHTS_CONFIG, setting));
        for (const auto& p : players) {
            f32 skills[16];
            for (f32& s : skills)
                s = 0.2f;
            const u32 group = ZrMatchTestScreen::GetSkillGroup(p.m_bHome, p.m_uRole);
            if (group != ZrMatchTestScreen::NO_SKILL_GROUP)
                ZrMatchTestScreen::ApplySkillSettings(group, skills);
            EXPECT_FLOAT_EQ(skills[10], setting < 0.0f ? 0.2f : p.m_fHandling) << p.m_uRole << " " << p.m_bHome;
        }
    }
    ZrSettings::SetFloat(key, ZrSettings::RIGHTS_CONFIG, -1.0f);
}

TEST(MatchScreenRegistrations, EveryKeyAndTriggerNameIsRegisteredOnce)
{
    std::set<std::string> keys;
    for (u32 g = 0; g < ZrGameScreensVocabulary::SKILL_GROUPS; ++g) {
        for (u32 s = 0; s < ZrGameScreensVocabulary::SKILLS_PER_GROUP; ++s) {
            const char* key = ZrGameScreensVocabulary::GetSkillKey(g, s);
            ASSERT_NE(key, nullptr);
            EXPECT_TRUE(keys.insert(key).second) << key;
            EXPECT_EQ(ZrSettings::GetType(key), u32(ZrSettings::TYPE_FLOAT)) << key;
            EXPECT_FLOAT_EQ(ZrSettings::GetFloatUnsafe(key), -1.0f) << key;
        }
    }
    EXPECT_EQ(keys.size(), 144u);
    EXPECT_EQ(*keys.begin(), "ZR_MATCHTESTSCREEN_MATCH_TEAM_AWAY_ATTACK_AERIAL");

    ASSERT_EQ(ZrGameScreensVocabulary::GetTriggerCount(), 188u);
    std::set<std::string> names;
    for (u32 i = 0; i < ZrGameScreensVocabulary::GetTriggerCount(); ++i)
        EXPECT_TRUE(names.insert(ZrGameScreensVocabulary::GetTriggerName(i)).second)
            << ZrGameScreensVocabulary::GetTriggerName(i);
    // Each name has one registered object in the input manager's list.
    std::map<std::string, u32> registered;
    for (ZrInputTriggerName* n = ZrInputTriggerName::s_pHead; n; n = n->m_pNext)
        ++registered[n->m_pName];
    for (const std::string& name : names)
        EXPECT_EQ(registered[name], 1u) << name;
    EXPECT_STREQ(ZrGameScreensVocabulary::GetTriggerName(0), "MATCHTESTSCREEN_ACTIVATE_MATCH_VERTICAL_RAIL_CAMERA");
    EXPECT_STREQ(ZrGameScreensVocabulary::GetTriggerName(101), "MATCHTESTSCREEN_LOG_WINDOW_SELECT_TAB12");
    EXPECT_STREQ(ZrGameScreensVocabulary::GetTriggerName(102), "PLAYGROUNDSCREEN_TAB");
    EXPECT_STREQ(ZrGameScreensVocabulary::GetTriggerName(187), "PLAYERS_PRESENTATION_TOGGLE_SLIDE_SHOW");
    EXPECT_NE(ZrGameScreensVocabulary::FindTrigger("MATCHTESTSCREEN_FORCE_END"), nullptr);
    EXPECT_EQ(ZrGameScreensVocabulary::FindTrigger("NOT_A_SCREEN_TRIGGER"), nullptr);
}

//-----------------------------------------------------------------------------
// The match manager
//-----------------------------------------------------------------------------

namespace
{
class CountingPhaseDirector : public ZrDirector
{
public:
    CountingPhaseDirector() : ZrDirector("PhaseDirector") {}
    void EndDay() override { ++m_uEnded; }
    u32 m_uEnded = 0;
};
} // namespace

TEST_F(MatchScreenTest, TheEndOfAMatchNoInstanceHoldsStillEndsTheDay)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<CountingPhaseDirector> phases(new CountingPhaseDirector());
    ASSERT_TRUE(level->AttachComponent(phases.Get()));
    ZrRefPtr<ZrScreen> owner(new ZrScreen());
    ZrRefPtr<ZrMatchManager> manager(new ZrMatchManager());
    manager->SetLevel(level.Get());
    ASSERT_TRUE(owner->AttachComponent(manager.Get(), 100));
    Dispatch();
    ZrRefPtr<ZrMatchActivity> stranger(new ZrMatchActivity());
    const u32 before = ZrTestCountLog(ZrLogger::ERROR, "Match Activity doesn't match the match manager instances");
    ZrEventMessage message(&g_kEventGameEndOfMatch, stranger.Get());
    message.SetParameter(1);
    ZrEventsManager::Instance()->PostMessage(message);
    Dispatch();
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Match Activity doesn't match the match manager instances") - before, 1u);
    EXPECT_EQ(phases->m_uEnded, 1u);
    EXPECT_EQ(manager->GetEndedDays(), 1u);
    owner->DetachAllComponents(false);
    level->DetachAllComponents(false);
    Dispatch();
}

//-----------------------------------------------------------------------------
// Players' proximity to the cursor
//-----------------------------------------------------------------------------

TEST(PlayersProximityToCursor, DistancesThresholdAndOrder)
{
    ZrTestStartSceneFramework();
    if (!EnIsEngineStarted())
        EnEngineStartup();
    EnPointer<EnCamera> camera(new EnCamera);
    camera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 500.0f, false));
    camera->SetTranslate(EnPoint3(0.0f, 0.0f, 0.0f));
    camera->UpdateWorldData();
    ASSERT_TRUE(camera->LookAtWorldPoint(EnPoint3(0.0f, 10.0f, 0.0f), EnPoint3(0.0f, 0.0f, 1.0f)));

    ZrRefPtr<ZrPlayersProximityToCursorManager> proximity(new ZrPlayersProximityToCursorManager());
    proximity->SetScreenSize(1920.0f, 1080.0f);
    // The default share is a float near one sixth: 180 pixels lie just inside it, 181 outside.
    const int kA = 0, kB = 0, kC = 0;
    const struct
    {
        f32 m_fMouseY;
        bool m_bNear;
    } thresholds[] = {{540.0f + 181.0f, false}, {540.0f + 179.0f, true}, {540.0f, true}, {540.0f - 181.0f, false}};
    for (const auto& c : thresholds) {
        proximity->Measure(*camera, 960.0f, c.m_fMouseY, {{&kA, {0.0f, 10.0f, 0.0f}, false, true}});
        EXPECT_EQ(proximity->IsPlayerNearCursor(), c.m_bNear) << c.m_fMouseY;
    }

    // Behind the camera: moved onto the near plane, measured all the same. Off the pitch: skipped.
    proximity->Measure(*camera, 960.0f, 540.0f,
                       {{&kA, {0.0f, -5.0f, 0.0f}, false, true}, {&kB, {0.0f, 10.0f, 0.0f}, false, false}});
    ASSERT_EQ(proximity->GetPlayersByDistance().size(), 1u);
    EXPECT_TRUE(std::isfinite(proximity->GetPlayersByDistance()[0].m_fDistanceSquared));
    EXPECT_NEAR(proximity->GetPlayersByDistance()[0].m_fDistanceSquared, 0.0f, 1.0f);

    // Equal distances keep the first team first; a nearer player goes before both.
    proximity->Measure(*camera, 960.0f, 540.0f,
                       {{&kA, {1.0f, 10.0f, 0.0f}, false, true},
                        {&kB, {-1.0f, 10.0f, 0.0f}, true, true},
                        {&kC, {0.0f, 10.0f, 0.0f}, true, true}});
    const std::vector<ZrPlayersProximityToCursorManager::Entry>& order = proximity->GetPlayersByDistance();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0].m_pPlayer, &kC);
    EXPECT_EQ(order[1].m_pPlayer, &kA);
    EXPECT_FALSE(order[1].m_bTeam);
    EXPECT_EQ(order[2].m_pPlayer, &kB);
    EXPECT_FLOAT_EQ(order[1].m_fDistanceSquared, order[2].m_fDistanceSquared);
}

TEST(PlayersProximityToCursor, EachFrameMeasuresThePlayersOnThePitchWhileTheBallIsInPlay)
{
    ZrTestStartSceneFramework();
    if (!EnIsEngineStarted())
        EnEngineStartup();
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrMatchActivity> activity(new ZrMatchActivity());
    ASSERT_TRUE(level->AttachActivity(activity.Get()));
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    EnFrustum frustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 500.0f, false);
    camera->SetFrustum(frustum);
    camera->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    camera->LookAt(ZrVec3(0.0f, 10.0f, 0.0f));
    level->SetActiveCamera(camera.Get());
    ZrRefPtr<ZrPlayersProximityToCursorManager> proximity(new ZrPlayersProximityToCursorManager());
    ASSERT_TRUE(level->AttachComponent(proximity.Get()));
    proximity->SetScreenSize(1920.0f, 1080.0f);
    proximity->SetMouseOverride(960.0f, 540.0f);

    ZrPlayerEntity* home = AddPlayer(activity.Get(), 0, ZrMatchTypes::FORWARDOF1);
    ZrPlayerEntity* away = AddPlayer(activity.Get(), 1, ZrMatchTypes::GOALKEEPER);
    ZrPlayerEntity* benched = AddPlayer(activity.Get(), 1, ZrMatchTypes::FORWARDOF1);
    home->SetTranslation(ZrVec3(1.0f, 10.0f, 0.0f));
    away->SetTranslation(ZrVec3(0.0f, 10.0f, 0.0f));
    benched->SetTranslation(ZrVec3(0.0f, 10.0f, 0.0f));
    benched->SetMatchState(4);

    ZrUpdateContext context;
    // The ball out of play: the list stays empty.
    proximity->Update(context);
    EXPECT_TRUE(proximity->GetPlayersByDistance().empty());
    activity->m_bBallInPlay = true;
    proximity->Update(context);
    const std::vector<ZrPlayersProximityToCursorManager::Entry>& order = proximity->GetPlayersByDistance();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].m_pPlayer, away);
    EXPECT_TRUE(order[0].m_bTeam);
    EXPECT_EQ(order[1].m_pPlayer, home);
    EXPECT_TRUE(proximity->IsPlayerNearCursor());
    level->SetActiveCamera(nullptr);
    level->DetachAllComponents(false);
    level->DetachAllActivities();
}

// The pre-match panel's tactics choice opens the drawn tactical editor through the GUI manager under the pre-match
// rules; a token dragged 20 m forward and confirm write the tactic into the squad's current record, back on the panel; skip then simulates.
TEST_F(MatchDayTest, ThePreMatchTacticsChoiceOpensTheEditorAndConfirmStoresTheDraggedPlace)
{
    ASSERT_NO_FATAL_FAILURE(BeginPreMatchPanelDay());
    const u32 first = StartCareer();
    ASSERT_FALSE(HasFailure());
    ZrRefPtr<DayMatchScreen> screen = LoadPanelDay(first);
    ASSERT_FALSE(HasFailure());
    const u32 match = screen->GetMatchDescription()->GetMatch();
    ZrGuiInterfaceTacticalEditor* editor = OpenEditorFromPanel(screen.Get());
    ASSERT_NE(editor, nullptr) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_PRE_MATCH_TACTICS);
    ASSERT_TRUE(ZrGuiManager::Get()->IsOpen(editor));
    EXPECT_EQ(editor->GetSituation(), 1);
    // The left wing-back's token dropped 20 m forward (where the movie's drag would report it).
    ZrMovableObject* piece = editor->GetPitch()->GetPiece(4);
    const ZrVec2 before = piece->GetPosition();
    const ZrVec2 at(before.m_fX + 20.0f / piece->GetPitchLength(), before.m_fY);
    ASSERT_NO_FATAL_FAILURE(DropToken(editor, 4, at));
    EXPECT_NEAR(piece->GetPosition().m_fX, at.m_fX, 1e-4f);
    Click(editor->GetLayout(), "Confirm");
    Frames(screen.Get(), 60);
    EXPECT_FALSE(editor->IsVisible());
    EXPECT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_PRE_MATCH);
    const ZrSquadData squad = editor->GetRecords()->GetSquad();
    const ZrFormationData current = editor->GetRecords()->GetCurrentTacticRecord();
    ASSERT_FALSE(current.IsNull());
    EXPECT_EQ(ZrFormationsSettingsDataTable::GetFormationId(current.GetRecord()),
              ZrSquadsDataTable::GetCurrentFormationId(squad.GetRecord()));
    EXPECT_EQ(current.GetType() & 3u, 3u);
    EXPECT_NEAR(current.GetPositionCoordinates(4).m_fX, at.m_fX, 1e-4f);
    EXPECT_FALSE(ZrCalendarMatchData(match).IsPlayed());
    // Skip, confirmed on the panel again: the match is simulated.
    ASSERT_NE(screen->GetPreMatchInterface(), nullptr);
    Frames(screen.Get(), 4);
    Click(screen->GetPreMatchInterface()->GetPresentation(), "rightButton");
    Click(screen->GetPreMatchInterface()->GetWarningBox(), "confirmButton");
    Frames(screen.Get(), 8);
    EXPECT_TRUE(ZrCalendarMatchData(match).IsPlayed());
    ASSERT_TRUE(screen->BeginUnload(true));
    screen = nullptr;
    EndPreMatchPanelDay();
}

// A forward swapped for the first substitute and confirmed in the editor, then the match skipped: the simulated match
// keeps the confirmed line-up (the substitute starts, the forward sits on the bench) instead of the best-rated eleven.
TEST_F(MatchDayTest, ALineUpConfirmedBeforeKickOffIsTheOneTheSkippedMatchPlays)
{
    ASSERT_NO_FATAL_FAILURE(BeginPreMatchPanelDay());
    const u32 first = StartCareer();
    ASSERT_FALSE(HasFailure());
    ZrRefPtr<DayMatchScreen> screen = LoadPanelDay(first);
    ASSERT_FALSE(HasFailure());
    const u32 match = screen->GetMatchDescription()->GetMatch();
    ZrGuiInterfaceTacticalEditor* editor = OpenEditorFromPanel(screen.Get());
    ASSERT_NE(editor, nullptr) << ZrTestLogText(ZrLogger::ERROR);
    const ZrFormationData working = editor->GetRecords()->GetWorkingTactic();
    const u32 starter = working.GetPlayerOfPosition(9);
    const u32 substitute = working.GetPlayerOfPosition(ZrFormationData::PITCH_POSITIONS);
    ASSERT_TRUE(starter && substitute);
    editor->GetRecords()->SwapPlayers(starter, substitute);
    ASSERT_EQ(working.GetPlayerOfPosition(9), substitute);
    Click(editor->GetLayout(), "Confirm");
    Frames(screen.Get(), 60);
    ASSERT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_PRE_MATCH);
    ASSERT_EQ(ZrFormationData::GetDefault().GetPlayerOfPosition(9), substitute);

    ASSERT_NE(screen->GetPreMatchInterface(), nullptr);
    Click(screen->GetPreMatchInterface()->GetPresentation(), "rightButton");
    Click(screen->GetPreMatchInterface()->GetWarningBox(), "confirmButton");
    Frames(screen.Get(), 8);
    ASSERT_TRUE(ZrCalendarMatchData(match).IsPlayed());
    const ZrFormationData current = ZrFormationData::GetDefault();
    EXPECT_EQ(current.GetPlayerOfPosition(9), substitute) << "the confirmed line-up survives the skip";
    EXPECT_EQ(current.GetPlayerOfPosition(ZrFormationData::PITCH_POSITIONS), starter);
    ZrDbRowVector rows;
    ZrCalendarMatchData(match).GetStatistics(&rows);
    const auto rowsOf = [&rows](u32 player, u16 action) {
        return std::count_if(rows.begin(), rows.end(), [&](const ZrDbRowRef& row) {
            return ZrMatchesStatisticsDataTable::GetPlayer(row.m_uRecord).m_uRecord == player &&
                   ZrMatchesStatisticsDataTable::GetAction(row.m_uRecord) == action;
        });
    };
    EXPECT_EQ(rowsOf(substitute, ZrCalendarMatchData::ACTION_STARTER), 1);
    EXPECT_EQ(rowsOf(substitute, ZrCalendarMatchData::ACTION_BENCH), 0);
    EXPECT_EQ(rowsOf(starter, ZrCalendarMatchData::ACTION_STARTER), 0);
    EXPECT_EQ(rowsOf(starter, ZrCalendarMatchData::ACTION_BENCH), 1);
    EXPECT_EQ(CountStatistics(match, ZrCalendarMatchData::ACTION_STARTER), 11u);
    ASSERT_TRUE(screen->BeginUnload(true));
    screen = nullptr;
    EndPreMatchPanelDay();
}

// A forward swapped for the first substitute without confirming is undone by the skip (the best-rated eleven play);
// the same swap confirmed in the club grounds' editor on an earlier day is marked on the current tactic, kept through
// a save and its load, played by the next skipped match and still marked after that day; once one of its starters
// is injured, the skip's own line-up plays without him and clears the mark.
TEST_F(MatchDayTest, ALineUpConfirmedInTheGroundsOnAnEarlierDayIsTheOneLaterSkippedMatchesPlay)
{
    SetProviderDate(ZrDate(2013, 7, 1, 10, 0));
    std::vector<u32> matches;
    m_uSquad = ZrTestStartMatchCareer(2013, &matches);
    ASSERT_NE(m_uSquad, 0u);
    ASSERT_GE(matches.size(), 3u);
    const auto rowsOf = [](u32 match, u32 player, u16 action) {
        ZrDbRowVector rows;
        ZrCalendarMatchData(match).GetStatistics(&rows);
        return std::count_if(rows.begin(), rows.end(), [&](const ZrDbRowRef& row) {
            return ZrMatchesStatisticsDataTable::GetPlayer(row.m_uRecord).m_uRecord == player &&
                   ZrMatchesStatisticsDataTable::GetAction(row.m_uRecord) == action;
        });
    };
    const auto playerOfId = [](u32 id) {
        ZrDbRowVector rows;
        ZrPlayersDataTable::SelectByPlayerId(id, &rows);
        return rows.size() == 1 ? rows.front().m_uRecord : 0u;
    };
    constexpr u32 SUBSTITUTE = ZrFormationData::PITCH_POSITIONS;

    // Unconfirmed: the swap stands in the stored formation, but the skip chooses its own line-up.
    ZrFormationData formation = ZrFormationData::GetDefault();
    ASSERT_FALSE(formation.IsNull());
    u32 starter = formation.GetPlayerOfPosition(9);
    u32 substitute = formation.GetPlayerOfPosition(SUBSTITUTE);
    ASSERT_TRUE(starter && substitute);
    formation.SetPlayerOfPosition(9, substitute);
    formation.SetPlayerOfPosition(SUBSTITUTE, starter);
    EXPECT_FALSE(formation.IsLineUpConfirmed());
    u32 played = 0;
    ASSERT_NO_FATAL_FAILURE(SkipDay(matches[0], &played));
    EXPECT_EQ(rowsOf(played, starter, ZrCalendarMatchData::ACTION_STARTER), 1) << "the best-rated eleven play";
    EXPECT_EQ(rowsOf(played, substitute, ZrCalendarMatchData::ACTION_STARTER), 0);
    EXPECT_FALSE(ZrFormationData::GetDefault().IsLineUpConfirmed());

    // Confirmed in the club grounds' editor (away from a match) on the day after.
    {
        ZrTacticRecords records(ZrSquadData(m_uSquad), ZrTacticalLineupRules::SITUATION_AWAY, nullptr);
        ASSERT_TRUE(records.ReadTactics());
        starter = records.GetWorkingTactic().GetPlayerOfPosition(9);
        substitute = records.GetWorkingTactic().GetPlayerOfPosition(SUBSTITUTE);
        ASSERT_TRUE(starter && substitute);
        records.SwapPlayers(starter, substitute);
        ASSERT_TRUE(records.Confirm());
        ZrEventsManager::Instance()->DispatchQueuedMessages();
    }
    formation = ZrFormationData::GetDefault();
    EXPECT_EQ(formation.GetType() & 3u, 3u);
    EXPECT_TRUE(formation.IsLineUpConfirmed());
    ASSERT_EQ(formation.GetPlayerOfPosition(9), substitute);
    // Through the save: the read database numbers its records anew, so the players are found by their ids.
    const u32 starterId = ZrPlayersDataTable::GetPlayerId(starter);
    const u32 substituteId = ZrPlayersDataTable::GetPlayerId(substitute);
    // The later days' dates before the load, which numbers the records anew.
    const ZrDate nextDay = Matches::GetDate(matches[1]);
    const ZrDate thirdDay = Matches::GetDate(matches[2]);
    const i32 slot = ZrSaveGameHelper::Instance()->GetCurrentSlot();
    ASSERT_NE(slot, ZrSaveGameHelper::NO_SLOT) << "the first day's automatic save";
    ASSERT_TRUE(ZrSaveGameHelper::Instance()->SaveGameInSlot(slot, nullptr)) << ZrTestLogText(ZrLogger::ERROR);
    formation.SetLineUpConfirmed(false);
    ASSERT_TRUE(ZrSaveGameHelper::Instance()->LoadGame(slot, nullptr)) << ZrTestLogText(ZrLogger::ERROR);
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    ASSERT_FALSE(user.IsNull());
    m_uSquad = user.GetSquad().GetRecord();
    starter = playerOfId(starterId);
    substitute = playerOfId(substituteId);
    ASSERT_TRUE(starter && substitute);
    formation = ZrFormationData::GetDefault();
    EXPECT_TRUE(formation.IsLineUpConfirmed()) << "the mark is in the save";
    EXPECT_EQ(formation.GetPlayerOfPosition(9), substitute);
    ZrDbRowVector season;
    user.GetSeasonMatches(2013, &season);
    u32 next = 0;
    for (const ZrDbRowRef& row : season)
        if (!next && Matches::GetDate(row.m_uRecord).IsSameDay(nextDay))
            next = row.m_uRecord;
    ASSERT_NE(next, 0u);
    ASSERT_NO_FATAL_FAILURE(SkipDay(next, &played));
    EXPECT_EQ(rowsOf(played, substitute, ZrCalendarMatchData::ACTION_STARTER), 1) << "the confirmed line-up plays";
    EXPECT_EQ(rowsOf(played, starter, ZrCalendarMatchData::ACTION_STARTER), 0);
    EXPECT_EQ(rowsOf(played, starter, ZrCalendarMatchData::ACTION_BENCH), 1);
    formation = ZrFormationData::GetDefault();
    EXPECT_TRUE(formation.IsLineUpConfirmed()) << "kept for the next match day";
    EXPECT_EQ(formation.GetPlayerOfPosition(9), substitute);

    // The confirmed starter injured since: the skip chooses its own line-up without him and the mark goes.
    u32 third = 0;
    for (const ZrDbRowRef& row : season)
        if (!third && Matches::GetDate(row.m_uRecord).IsSameDay(thirdDay))
            third = row.m_uRecord;
    ASSERT_NE(third, 0u);
    // Injured once the day's match is loaded: these day screens start a new game on the day, which starts the season
    // again and heals everybody (a saved day resumes it).
    ASSERT_NO_FATAL_FAILURE(SkipDay(third, &played, [&] { ZrPlayerData(substitute).SetInjuryDuration(30); }));
    EXPECT_EQ(rowsOf(played, substitute, ZrCalendarMatchData::ACTION_STARTER), 0) << "the injured one stays out";
    EXPECT_FALSE(ZrFormationData::GetDefault().IsLineUpConfirmed());
    EXPECT_NE(ZrFormationData::GetDefault().GetPlayerOfPosition(9), substitute);
    ZrUserSquadUtilities::ApplyDefaultFormation();
    EXPECT_FALSE(ZrFormationData::GetDefault().IsLineUpConfirmed());
}

// A player injured and a player banned before the day's save are still so when the next match day loads from that
// save: the load resumes the season (the same fixtures) instead of starting it again, which would heal everybody.
TEST_F(MatchDayTest, AnInjuryAndABanSavedBeforeAMatchDayOutliveItsLoad)
{
    SetProviderDate(ZrDate(2013, 7, 1, 10, 0));
    std::vector<u32> matches;
    m_uSquad = ZrTestStartMatchCareer(2013, &matches);
    ASSERT_NE(m_uSquad, 0u);
    ASSERT_GE(matches.size(), 2u);
    u32 played = 0;
    ASSERT_NO_FATAL_FAILURE(SkipDay(matches[0], &played));
    const i32 slot = ZrSaveGameHelper::Instance()->GetCurrentSlot();
    ASSERT_NE(slot, ZrSaveGameHelper::NO_SLOT) << "the first day's automatic save";
    ZrPlayerList players;
    ZrSquadData(m_uSquad).GetPlayers(players);
    ASSERT_GE(players.size(), 2u);
    const u32 injuredId = ZrPlayersDataTable::GetPlayerId(players[0].GetRecord());
    const u32 bannedId = ZrPlayersDataTable::GetPlayerId(players[1].GetRecord());
    // The first day's load started the season again (a new game on that day): its fixtures are the ones saved.
    ZrDbRowVector season;
    ZrSquadData(m_uSquad).GetUserSquadData().GetSeasonMatches(2013, &season);
    u32 next = 0;
    for (const ZrDbRowRef& row : season)
        if (!next && !ZrCalendarMatchData(row.m_uRecord).IsPlayed())
            next = row.m_uRecord;
    ASSERT_NE(next, 0u);
    const u32 division = ZrCalendarsDataTable::GetDivision(Matches::GetCalendar(next).m_uRecord).m_uRecord;
    const ZrDate nextDay = Matches::GetDate(next);
    const auto sides = [](u32 match) {
        return std::string(ZrToUtf8(ZrSquadData(Matches::GetSquadHome(match).m_uRecord).GetName()).CStr()) + " - " +
               ZrToUtf8(ZrSquadData(Matches::GetSquadAway(match).m_uRecord).GetName()).CStr();
    };
    const std::string nextSides = sides(next);
    players[0].SetInjuryDuration(30);
    players[1].SetHistoryDaysToSkip(2, division, 2013);
    ASSERT_TRUE(ZrSaveGameHelper::Instance()->SaveGameInSlot(slot, nullptr)) << ZrTestLogText(ZrLogger::ERROR);

    SetProviderDate(nextDay);
    ZrRefPtr<DayMatchScreen> screen(new DayMatchScreen());
    screen->m_iSaveSlot = slot;
    screen->m_iMatchSource = ZrMatchTestScreen::MATCH_SOURCE_CALENDAR;
    ASSERT_TRUE(screen->BeginLoad(nullptr));
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    const auto playerOfId = [](u32 id) {
        ZrDbRowVector rows;
        ZrPlayersDataTable::SelectByPlayerId(id, &rows);
        return rows.size() == 1 ? ZrPlayerData(rows.front().m_uRecord) : ZrPlayerData();
    };
    const ZrPlayerData injured = playerOfId(injuredId), banned = playerOfId(bannedId);
    ASSERT_FALSE(injured.IsNull() || banned.IsNull());
    EXPECT_EQ(int(injured.GetInjuryDuration()), 30);
    const u32 match = screen->GetMatchDescription()->GetMatch();
    ASSERT_NE(match, 0u);
    EXPECT_TRUE(Matches::GetDate(match).IsSameDay(nextDay));
    EXPECT_EQ(sides(match), nextSides) << "the season's fixtures are kept";
    const u32 loadedDivision = ZrCalendarsDataTable::GetDivision(Matches::GetCalendar(match).m_uRecord).m_uRecord;
    EXPECT_EQ(banned.GetHistoryDaysToSkip(loadedDivision, 2013), 2u);
    ASSERT_TRUE(screen->BeginUnload(true));
}

// A user player banned for two match days sits out the next two skipped matches, even from a line-up the user
// confirmed (the confirmed line-up is replaced as for an injured starter), his ban counted down once a match
// (2, 1, 0), and starts the third; each day resumes from the save as a career does.
TEST_F(MatchDayTest, ABannedUserPlayerSitsOutTwoSkippedMatchesAndStartsTheThird)
{
    SetProviderDate(ZrDate(2013, 7, 1, 10, 0));
    std::vector<u32> matches;
    m_uSquad = ZrTestStartMatchCareer(2013, &matches);
    ASSERT_NE(m_uSquad, 0u);
    u32 played = 0;
    ASSERT_NO_FATAL_FAILURE(SkipDay(matches[0], &played));
    const i32 slot = ZrSaveGameHelper::Instance()->GetCurrentSlot();
    ASSERT_NE(slot, ZrSaveGameHelper::NO_SLOT) << "the first day's automatic save";
    const auto nextMatch = [this] {
        ZrDbRowVector season;
        ZrSquadData(m_uSquad).GetUserSquadData().GetSeasonMatches(2013, &season);
        for (const ZrDbRowRef& row : season)
            if (!ZrCalendarMatchData(row.m_uRecord).IsPlayed())
                return row.m_uRecord;
        return 0u;
    };
    const auto divisionOf = [](u32 match) {
        return ZrCalendarsDataTable::GetDivision(Matches::GetCalendar(match).m_uRecord).m_uRecord;
    };
    const auto playerOfId = [](u32 id) {
        ZrDbRowVector rows;
        ZrPlayersDataTable::SelectByPlayerId(id, &rows);
        return rows.size() == 1 ? ZrPlayerData(rows.front().m_uRecord) : ZrPlayerData();
    };
    const auto rowsOf = [](u32 match, u32 player, u16 action) {
        ZrDbRowVector rows;
        ZrCalendarMatchData(match).GetStatistics(&rows);
        u32 count = 0;
        for (const ZrDbRowRef& row : rows)
            if (ZrMatchesStatisticsDataTable::GetPlayer(row.m_uRecord).m_uRecord == player &&
                ZrMatchesStatisticsDataTable::GetAction(row.m_uRecord) == action)
                ++count;
        return count;
    };

    // The best eleven's forward, in a line-up the user confirmed, banned for two match days of the league.
    ZrFormationData formation = ZrFormationData::GetDefault();
    ASSERT_FALSE(formation.IsNull());
    const ZrPlayerData first(formation.GetPlayerOfPosition(9));
    ASSERT_FALSE(first.IsNull());
    const u32 bannedId = ZrPlayersDataTable::GetPlayerId(first.GetRecord());
    formation.SetLineUpConfirmed(true);
    u32 next = nextMatch();
    ASSERT_NE(next, 0u);
    const u32 league = divisionOf(next);
    first.SetHistoryDaysToSkip(2, league, 2013);
    ASSERT_TRUE(ZrSaveGameHelper::Instance()->SaveGameInSlot(slot, nullptr)) << ZrTestLogText(ZrLogger::ERROR);

    for (const u32 left : {1u, 0u}) {
        SCOPED_TRACE(left);
        ASSERT_NO_FATAL_FAILURE(SkipSavedDay(slot, next, &played));
        const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
        ASSERT_FALSE(user.IsNull());
        m_uSquad = user.GetSquad().GetRecord();
        const ZrPlayerData banned = playerOfId(bannedId);
        ASSERT_FALSE(banned.IsNull());
        ASSERT_EQ(ZrPlayersDataTable::GetPlayerId(banned.GetRecord()), bannedId);
        EXPECT_EQ(rowsOf(played, banned.GetRecord(), ZrCalendarMatchData::ACTION_STARTER), 0u) << "banned";
        EXPECT_EQ(rowsOf(played, banned.GetRecord(), ZrCalendarMatchData::ACTION_BENCH), 0u) << "not even on the bench";
        EXPECT_EQ(banned.GetHistoryDaysToSkip(divisionOf(played), 2013), left) << "one match day served";
        if (left == 1) {
            EXPECT_FALSE(ZrFormationData::GetDefault().IsLineUpConfirmed()) << "the confirmed line-up is replaced";
        }
        ASSERT_TRUE(ZrSaveGameHelper::Instance()->SaveGameInSlot(slot, nullptr)) << ZrTestLogText(ZrLogger::ERROR);
        next = nextMatch();
        ASSERT_NE(next, 0u);
        ASSERT_EQ(divisionOf(next), divisionOf(played)) << "the ban is served in the league's matches";
    }

    // Served: he starts again and nothing is left to serve.
    ASSERT_NO_FATAL_FAILURE(SkipSavedDay(slot, next, &played));
    const ZrPlayerData banned = playerOfId(bannedId);
    ASSERT_FALSE(banned.IsNull());
    EXPECT_EQ(rowsOf(played, banned.GetRecord(), ZrCalendarMatchData::ACTION_STARTER), 1u);
    EXPECT_EQ(banned.GetHistoryDaysToSkip(divisionOf(played), 2013), 0u);
}

// With every generator seeded, a career is its seed's alone (no clock, thread or frame timing): two careers started
// from the same world and seed get the same fixtures and play the same first skipped match, action by action.
TEST_F(MatchDayTest, TwoCareersFromOneSeedPlayTheSameFixturesAndFirstMatch)
{
    const auto play = [this](std::string* out) {
        ZrTestFixedSeedsScope seeds(7);
        ZrTestLoadBuildWorld(kMatchWorld);
        ASSERT_FALSE(HasFatalFailure());
        SetProviderDate(ZrDate(2013, 7, 1, 10, 0));
        std::vector<u32> matches;
        m_uSquad = ZrTestStartMatchCareer(2013, &matches);
        ASSERT_NE(m_uSquad, 0u);
        ASSERT_FALSE(matches.empty());
        std::string text;
        const auto name = [](ZrDbRowRef squad) {
            return std::string(ZrToUtf8(ZrSquadData(squad.m_uRecord).GetName()).CStr());
        };
        for (u32 match : matches)
            text += std::to_string(Matches::GetDate(match).Date()) + " " + name(Matches::GetSquadHome(match)) + " - " +
                    name(Matches::GetSquadAway(match)) + "\n";
        u32 played = 0;
        ASSERT_NO_FATAL_FAILURE(SkipDay(matches[0], &played));
        text += std::to_string(Matches::GetHomeScore(played)) + ":" + std::to_string(Matches::GetAwayScore(played)) +
                "\n";
        ZrDbRowVector rows;
        ZrCalendarMatchData(played).GetStatistics(&rows);
        for (const ZrDbRowRef& row : rows)
            text += std::to_string(ZrMatchesStatisticsDataTable::GetTime(row.m_uRecord)) + " " +
                    std::to_string(ZrMatchesStatisticsDataTable::GetAction(row.m_uRecord)) + " " +
                    std::to_string(ZrPlayersDataTable::GetPlayerId(
                        ZrMatchesStatisticsDataTable::GetPlayer(row.m_uRecord).m_uRecord)) + "\n";
        *out = text;
    };
    std::string first, second;
    ASSERT_NO_FATAL_FAILURE(play(&first));
    ASSERT_NO_FATAL_FAILURE(play(&second));
    EXPECT_GT(std::count(first.begin(), first.end(), '\n'), 20);
    EXPECT_EQ(first, second);
}

// Two centre backs swapped and the left wing-back dragged 20 m forward in the editor before kick-off: at the 3D
// match's kick-off each starter has his slot's place in the stored tactic, the two centre backs stand at each other's
// (on the sides of the team-mates who share their new sides) and the wing-back, level with the right wing-back
// before, stands further forward than him.
TEST_F(MatchDayTest, ChangesConfirmedBeforeKickOffStandThePlayersAtTheirNewPlacesAtKickOff)
{
    ASSERT_NO_FATAL_FAILURE(BeginPreMatchPanelDay());
    const u32 first = StartCareer();
    ASSERT_FALSE(HasFailure());
    ZrRefPtr<DayMatchScreen> screen = LoadPanelDay(first);
    ASSERT_FALSE(HasFailure());
    ZrGuiInterfaceTacticalEditor* editor = OpenEditorFromPanel(screen.Get());
    ASSERT_NE(editor, nullptr) << ZrTestLogText(ZrLogger::ERROR);
    ZrTacticalEditorPitch* pitch = editor->GetPitch();
    const ZrFormationData working = editor->GetRecords()->GetWorkingTactic();
    // The generated formation's outer centre backs and its two wing-backs, level.
    ZrMatchLineUpEntry was1(0, 0, 0, 0, 0, 0), was3(0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(ZrMatchLineUpEntry::FromPosition(working, 1, &was1));
    ASSERT_TRUE(ZrMatchLineUpEntry::FromPosition(working, 3, &was3));
    ASSERT_EQ(was1.m_iKind, was3.m_iKind);
    ASSERT_NE(was1.m_iSide, was3.m_iSide);
    ASSERT_NEAR(working.GetPositionCoordinates(4).m_fX, working.GetPositionCoordinates(6).m_fX, 1e-4f);
    const u32 left = working.GetPlayerOfPosition(1), right = working.GetPlayerOfPosition(3);
    const u32 back = working.GetPlayerOfPosition(4), otherBack = working.GetPlayerOfPosition(6);
    // Dropped 2.8 m from the other centre back: the two swap.
    const ZrVec2 other = pitch->GetPiece(3)->GetPosition();
    ASSERT_NO_FATAL_FAILURE(
        DropToken(editor, 1, ZrVec2(other.m_fX, other.m_fY + 2.8f / pitch->GetPiece(3)->GetPitchWidth())));
    ASSERT_EQ(working.GetPlayerOfPosition(1), right);
    ASSERT_EQ(working.GetPlayerOfPosition(3), left);
    const ZrVec2 wing = pitch->GetPiece(4)->GetPosition();
    ASSERT_NO_FATAL_FAILURE(
        DropToken(editor, 4, ZrVec2(wing.m_fX + 20.0f / pitch->GetPiece(4)->GetPitchLength(), wing.m_fY)));
    ASSERT_GT(working.GetPositionCoordinates(4).m_fX, wing.m_fX + 0.15f);
    Click(editor->GetLayout(), "Confirm");
    Frames(screen.Get(), 60);
    const ZrFormationData stored = editor->GetRecords()->GetCurrentTacticRecord();
    ASSERT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_PRE_MATCH);

    // Play: the presentation, then the players wait for the kick-off.
    Click(screen->GetPreMatchInterface()->GetPresentation(), "centralButton");
    for (u32 f = 0; f < 200 && screen->GetInternalState() != ZrMatchTestScreen::INTERNAL_STATE_MATCH_WAITING; ++f)
        Frames(screen.Get(), 1);
    ASSERT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_MATCH_WAITING)
        << ZrTestLogText(ZrLogger::ERROR);
    ZrMatchActivity* activity = screen->GetMatchActivity();
    ASSERT_NE(activity, nullptr);
    EXPECT_EQ(activity->GetMatchState(), ZrMatchActivity::STATE_NOT_BEGUN);
    EXPECT_EQ(ZrFormationData::GetDefault().GetRecord(), stored.GetRecord()) << "the match reads the stored tactic";
    const u32 user = screen->GetMatchDescription()->GetPairPresenceState();
    std::map<u32, const ZrPlayerEntity*> starters;
    for (const ZrRefPtr<ZrPlayerEntity>& player : activity->GetTeam(user).m_kPlayers) {
        const ZrPlayerPositionComponent* place = player->GetPositionComponent();
        if (!ZrPlayerEntity::IsPlayerOnPitch(player.Get()) || !place)
            continue;
        starters[player->GetPlayerRecord()] = player.Get();
        const u32 slot = stored.GetPositionOfPlayer(player->GetPlayerRecord());
        ASSERT_LT(slot, ZrFormationData::PITCH_POSITIONS) << player->GetPlayerRecord();
        EXPECT_EQ(place->GetSlot(), slot);
        EXPECT_EQ(place->GetPosition(), i32(stored.GetPlayerPosition(slot))) << slot;
        EXPECT_EQ(place->GetLine(), i32(stored.GetPlayerLine(slot))) << slot;
        EXPECT_EQ(place->GetSide(), i32(stored.GetPositionSide(slot))) << slot;
    }
    ASSERT_EQ(starters.size(), 11u);
    ASSERT_TRUE(starters.count(left) && starters.count(right) && starters.count(back) && starters.count(otherBack));
    // Each of the two stands in the other's place, on the side of the team-mates who share it.
    const struct
    {
        u32 m_uPlayer;
        const ZrMatchLineUpEntry& m_kNow;
    } swapped[] = {{left, was3}, {right, was1}};
    for (const auto& s : swapped) {
        const ZrPlayerPositionComponent* place = starters.at(s.m_uPlayer)->GetPositionComponent();
        EXPECT_EQ(place->GetPosition(), s.m_kNow.m_iKind);
        EXPECT_EQ(place->GetSide(), s.m_kNow.m_iSide);
        EXPECT_EQ(place->GetLine(), s.m_kNow.m_iLine);
        const f32 y = starters.at(s.m_uPlayer)->GetTranslation().m_fY;
        u32 mates = 0;
        for (const auto& [record, mate] : starters) {
            // The kick-off's takers stand on the centre spot.
            if (record == left || record == right || mate->GetPositionComponent()->GetSide() != s.m_kNow.m_iSide ||
                std::fabs(mate->GetTranslation().m_fY) < 1.0f)
                continue;
            ++mates;
            EXPECT_GT(y * mate->GetTranslation().m_fY, 0.0f) << s.m_uPlayer << " beside " << record;
        }
        EXPECT_GT(mates, 0u);
    }
    EXPECT_NEAR(starters.at(left)->GetTranslation().m_fX, starters.at(right)->GetTranslation().m_fX, 0.5f);
    EXPECT_GT(std::fabs(starters.at(left)->GetTranslation().m_fY - starters.at(right)->GetTranslation().m_fY), 4.0f);
    // The user's side attacks away from its keeper.
    const f32 keeper = starters.at(stored.GetPlayerOfPosition(0))->GetTranslation().m_fX;
    const f32 forward = keeper < 0.0f ? 1.0f : -1.0f;
    const f32 ahead = starters.at(back)->GetTranslation().m_fX - starters.at(otherBack)->GetTranslation().m_fX;
    EXPECT_GT(ahead * forward, 3.0f)
        << "the dragged wing-back ahead of the other";
    ASSERT_TRUE(screen->BeginUnload(true));
    screen = nullptr;
    EndPreMatchPanelDay();
}

// In the 3D match the pause menu's tactics open the editor under the match's rules; a forward swapped for the first
// substitute and confirmed there becomes the match's pending substitution of the two players' entities (the forward
// still on the pitch, the substitute on the bench), and the screen goes back to the match.
TEST_F(MatchDayTest, ASubstitutionConfirmedInTheMatchsEditorIsTheMatchsPendingOne)
{
    ASSERT_NO_FATAL_FAILURE(BeginPreMatchPanelDay());
    const u32 first = StartCareer();
    ASSERT_FALSE(HasFailure());
    ZrRefPtr<DayMatchScreen> screen = LoadPanelDay(first);
    ASSERT_FALSE(HasFailure());
    Click(screen->GetPreMatchInterface()->GetPresentation(), "centralButton");
    for (u32 f = 0; f < 200 && screen->GetInternalState() != ZrMatchTestScreen::INTERNAL_STATE_MATCH_WAITING; ++f)
        Frames(screen.Get(), 1);
    ASSERT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_MATCH_WAITING)
        << ZrTestLogText(ZrLogger::ERROR);
    ZrMatchActivity* activity = screen->GetMatchActivity();
    ASSERT_NE(activity, nullptr);
    ASSERT_FALSE(activity->IsSubstitutionPending());

    // The pause menu's tactics: the menu, then the editor.
    ASSERT_TRUE(screen->ChangeInternalState(ZrMatchTestScreen::INTERNAL_STATE_IN_GAME_MENU,
                                            ZrMatchTestScreen::CHANGE_IMMEDIATE));
    Frames(screen.Get(), 2);
    ASSERT_TRUE(screen->ChangeInternalState(ZrMatchTestScreen::INTERNAL_STATE_MATCH_TACTICS,
                                            ZrMatchTestScreen::CHANGE_FADE));
    ZrGuiInterfaceTacticalEditor* editor = screen->GetTacticalEditor();
    ASSERT_NE(editor, nullptr);
    for (u32 f = 0; f < 200 && !(editor->IsVisible() && editor->GetRecords()); ++f)
        Frames(screen.Get(), 1);
    ASSERT_TRUE(editor->IsVisible()) << ZrTestLogText(ZrLogger::ERROR);
    ASSERT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_MATCH_TACTICS);
    ASSERT_EQ(editor->GetSituation(), 2) << "the match's rules";
    ASSERT_NE(editor->GetSubstitutionsPanel(), nullptr) << "the editor's own menu from the game's layout";
    const ZrFormationData working = editor->GetRecords()->GetWorkingTactic();
    const u32 forward = working.GetPlayerOfPosition(9);
    const u32 substitute = working.GetPlayerOfPosition(ZrFormationData::PITCH_POSITIONS);
    ASSERT_TRUE(forward && substitute);
    ASSERT_TRUE(editor->GetRecords()->CanSwap(forward, substitute));
    editor->GetRecords()->SwapPlayers(forward, substitute);
    Click(editor->GetLayout(), "Confirm");
    for (u32 f = 0; f < 200 && screen->GetInternalState() == ZrMatchTestScreen::INTERNAL_STATE_MATCH_TACTICS; ++f)
        Frames(screen.Get(), 1);
    EXPECT_FALSE(editor->IsVisible());
    EXPECT_NE(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_MATCH_TACTICS) << "back to the match";

    const u32 user = screen->GetMatchDescription()->GetPairPresenceState();
    const ZrPlayerEntity* off = nullptr;
    const ZrPlayerEntity* on = nullptr;
    for (const ZrRefPtr<ZrPlayerEntity>& player : activity->GetTeam(user).m_kPlayers) {
        if (player->GetPlayerRecord() == forward)
            off = player.Get();
        if (player->GetPlayerRecord() == substitute)
            on = player.Get();
    }
    ASSERT_TRUE(off && on);
    EXPECT_TRUE(activity->IsSubstitutionPending());
    EXPECT_TRUE(activity->IsOutgoingSubstitute(off));
    EXPECT_TRUE(activity->IsIncomingSubstitute(on));
    EXPECT_TRUE(ZrPlayerEntity::IsPlayerOnPitch(off)) << "until the fourth official makes the change";
    EXPECT_EQ(on->GetLine(), ZrPlayerEntity::LINE_BENCH);
    ASSERT_TRUE(screen->BeginUnload(true));
    screen = nullptr;
    EndPreMatchPanelDay();
}

// The pre-match road by the pad alone: the panel's tactics by its directions and A (the bundled menu triggers the pad
// raises), in the editor down onto the pitch, a field player carried forward and dropped, back to the menu and its
// Confirm by the directions and A, and the panel's Play: at the kick-off the match reads the stored tactic with the
// carried player's new place and stands every starter on his slot.
TEST_F(MatchDayTest, ChangesConfirmedBeforeKickOffByThePadAloneStandThePlayersOnTheStoredTactic)
{
    ASSERT_NO_FATAL_FAILURE(BeginPreMatchPanelDay());
    const u32 first = StartCareer();
    ASSERT_FALSE(HasFailure());
    ZrRefPtr<DayMatchScreen> screen = LoadPanelDay(first);
    ASSERT_FALSE(HasFailure());
    ZrSettings::SetString8Unsafe("ZR_ENGINE_INPUT_DEVICE", ZrString8("JOYPAD"));
    struct Restore
    {
        ~Restore()
        {
            ZrSettings::SetString8Unsafe("ZR_ENGINE_INPUT_DEVICE", ZrString8("KEYBOARD_MOUSE"));
        }
    } restore;
    EnPointer<ZrGuiHeldInputSystem> input(new ZrGuiHeldInputSystem());
    EnPointer<ZrGuiHeldPad> pad(new ZrGuiHeldPad());
    input->SetPad(pad.Get());
    ZrGuiManager::Get()->GetOverlayInputRouter()->SetInputSystem(input.Get(), 0, 0);
    // The router lets go of the test's pad before it goes, however the test ends.
    struct Release
    {
        ~Release()
        {
            if (ZrGuiManager* gui = ZrGuiManager::Get())
                gui->GetOverlayInputRouter()->SetInputSystem(nullptr, 0, 0);
        }
    } release;
    const auto press = [&](u32 button) {
        for (bool down : {true, false}) {
            pad->Set(button, down);
            Frames(screen.Get(), 1);
            pad->StorePreviousState();
        }
    };
    const auto focused = [](ZrGuiMovie* movie) -> std::string {
        ZrFxMovieView* view = movie && movie->GetFlashMovie() ? movie->GetFlashMovie()->GetView() : nullptr;
        const i32 f = view ? view->GetFocusNode() : -1;
        return f >= 0 ? view->GetNode(u32(f)).m_strName : std::string();
    };
    // The 3D panel moves its focus by the menu triggers.
    using Nav = ZrGui3dInterface::NavigationInput;
    const auto navigate = [&](void (*set)(Nav&)) {
        Nav nav;
        set(nav);
        screen->GetPreMatchInterface()->Navigate(nav);
        Frames(screen.Get(), 1);
    };
    ZrGuiMovie* panel = screen->GetPreMatchInterface()->GetPresentation();
    for (u32 i = 0; i < 4 && focused(panel) != "leftButton"; ++i)
        navigate([](Nav& n) { n.m_bLeft = true; });
    ASSERT_EQ(focused(panel), "leftButton");
    navigate([](Nav& n) { n.m_bSelect = true; });
    ZrGuiInterfaceTacticalEditor* editor = screen->GetTacticalEditor();
    for (u32 f = 0; f < 100 && !(editor && editor->IsVisible() && editor->GetRecords()); ++f) {
        Frames(screen.Get(), 1);
        editor = screen->GetTacticalEditor();
    }
    ASSERT_TRUE(editor && editor->IsVisible()) << ZrTestLogText(ZrLogger::ERROR);
    ASSERT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_PRE_MATCH_TACTICS);

    // The pitch: the keeper first, right to a field player, carried ten steps forward and dropped.
    using Pad = ZrGuiInterfaceTacticalEditor::PadInput;
    const auto stick = [&](void (*set)(Pad&), u32 times = 1) {
        for (u32 i = 0; i < times; ++i) {
            Pad in;
            set(in);
            editor->HandlePadInput(in);
        }
    };
    ZrTacticalEditorPitch* pitch = editor->GetPitch();
    stick([](Pad& p) { p.m_bDown = true; });
    ASSERT_EQ(editor->GetSubZone(), ZrGuiInterfaceTacticalEditor::SUB_ZONE_PITCH);
    stick([](Pad& p) { p.m_bSelect = true; });
    ASSERT_TRUE(editor->IsSubZoneEntered());
    // Right until a midfielder is selected.
    const ZrFormationData working = editor->GetRecords()->GetWorkingTactic();
    ZrMovableObject* piece = nullptr;
    for (u32 i = 0; i < 6 && !(piece && piece != pitch->GetPiece(0) && working.GetPlayerLine(piece->GetSlot()) == 2);
         ++i) {
        stick([](Pad& p) { p.m_bRight = true; });
        piece = pitch->GetSelectedPiece();
    }
    ASSERT_TRUE(piece && working.GetPlayerLine(piece->GetSlot()) == 2) << "a midfielder";
    const u32 slot = piece->GetSlot();
    const u32 player = piece->GetPlayer();
    const ZrVec2 before = piece->GetPosition();
    stick([](Pad& p) { p.m_bPadY = true; });
    ASSERT_TRUE(editor->IsCarrying());
    // Carried ten steps forward (0.2 of the pitch), then on until a drop is taken (one too near another piece is
    // refused and he stays carried).
    stick([](Pad& p) { p.m_bRightHeld = true; }, 10);
    stick([](Pad& p) { p.m_bSelect = true; });
    for (u32 i = 0; i < 20 && editor->IsCarrying(); ++i) {
        stick([](Pad& p) { p.m_bRightHeld = true; });
        stick([](Pad& p) { p.m_bSelect = true; });
    }
    ASSERT_FALSE(editor->IsCarrying());
    const ZrVec2 moved = working.GetPositionCoordinates(slot);
    ASSERT_GT(moved.m_fX, before.m_fX + 0.1f) << "carried forward";
    EXPECT_NEAR(moved.m_fY, before.m_fY, 1e-4f);
    // Out of the pitch, up to the menu, its Confirm.
    stick([](Pad& p) { p.m_bCancel = true; });
    stick([](Pad& p) { p.m_bUp = true; });
    EXPECT_EQ(editor->GetSubZone(), ZrGuiInterfaceTacticalEditor::SUB_ZONE_MENU);
    ZrGuiMovie* layout = editor->GetLayout();
    for (u32 i = 0; i < 16 && focused(layout) != "Confirm"; ++i)
        press(EnInputGamePad::LDOWN);
    ASSERT_EQ(focused(layout), "Confirm");
    press(EnInputGamePad::RDOWN);
    for (u32 f = 0; f < 100 && screen->GetInternalState() != ZrMatchTestScreen::INTERNAL_STATE_PRE_MATCH; ++f)
        Frames(screen.Get(), 1);
    ASSERT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_PRE_MATCH);
    EXPECT_TRUE(editor->WasConfirmed());
    const ZrFormationData stored = editor->GetRecords()->GetCurrentTacticRecord();
    EXPECT_NEAR(stored.GetPositionCoordinates(slot).m_fX, moved.m_fX, 1e-4f);
    EXPECT_EQ(stored.GetPlayerOfPosition(slot), player);

    // The panel's Play: the players wait for the kick-off on the stored tactic.
    panel = screen->GetPreMatchInterface()->GetPresentation();
    for (u32 i = 0; i < 4 && focused(panel) != "centralButton"; ++i)
        navigate([](Nav& n) { n.m_bRight = true; });
    ASSERT_EQ(focused(panel), "centralButton");
    navigate([](Nav& n) { n.m_bSelect = true; });
    for (u32 f = 0; f < 200 && screen->GetInternalState() != ZrMatchTestScreen::INTERNAL_STATE_MATCH_WAITING; ++f)
        Frames(screen.Get(), 1);
    ASSERT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_MATCH_WAITING)
        << ZrTestLogText(ZrLogger::ERROR);
    ZrMatchActivity* activity = screen->GetMatchActivity();
    ASSERT_NE(activity, nullptr);
    EXPECT_EQ(ZrFormationData::GetDefault().GetRecord(), stored.GetRecord()) << "the match reads the stored tactic";
    const u32 user = screen->GetMatchDescription()->GetPairPresenceState();
    u32 starters = 0;
    for (const ZrRefPtr<ZrPlayerEntity>& entity : activity->GetTeam(user).m_kPlayers) {
        const ZrPlayerPositionComponent* place = entity->GetPositionComponent();
        if (!ZrPlayerEntity::IsPlayerOnPitch(entity.Get()) || !place)
            continue;
        ++starters;
        const u32 at = stored.GetPositionOfPlayer(entity->GetPlayerRecord());
        ASSERT_LT(at, ZrFormationData::PITCH_POSITIONS) << entity->GetPlayerRecord();
        EXPECT_EQ(place->GetSlot(), at);
        EXPECT_EQ(place->GetPosition(), i32(stored.GetPlayerPosition(at))) << at;
        EXPECT_EQ(place->GetLine(), i32(stored.GetPlayerLine(at))) << at;
        EXPECT_EQ(place->GetSide(), i32(stored.GetPositionSide(at))) << at;
    }
    EXPECT_EQ(starters, 11u);
    ZrGuiManager::Get()->GetOverlayInputRouter()->SetInputSystem(nullptr, 0, 0);
    ASSERT_TRUE(screen->BeginUnload(true));
    screen = nullptr;
    EndPreMatchPanelDay();
}

// The tactic confirmed before kick-off goes into the day's save: the match skipped and its result closed, the day ends
// and saves with the dragged place still in the squad's current tactic (the match copy the day's end copies back was
// made from it); the tactic changed since, reading that save brings the confirmed one back.
TEST_F(MatchDayTest, TheTacticConfirmedBeforeKickOffIsInTheDaysSaveAndReadBack)
{
    ASSERT_NO_FATAL_FAILURE(BeginPreMatchPanelDay());
    const u32 first = StartCareer();
    ASSERT_FALSE(HasFailure());
    ZrRefPtr<DayMatchScreen> screen = LoadPanelDay(first);
    ASSERT_FALSE(HasFailure());
    const u32 match = screen->GetMatchDescription()->GetMatch();
    ZrGuiInterfaceTacticalEditor* editor = OpenEditorFromPanel(screen.Get());
    ASSERT_NE(editor, nullptr) << ZrTestLogText(ZrLogger::ERROR);
    ZrTacticalEditorPitch* pitch = editor->GetPitch();
    const ZrVec2 wing = pitch->GetPiece(4)->GetPosition();
    const ZrVec2 dragged(wing.m_fX + 20.0f / pitch->GetPiece(4)->GetPitchLength(), wing.m_fY);
    ASSERT_NO_FATAL_FAILURE(DropToken(editor, 4, dragged));
    Click(editor->GetLayout(), "Confirm");
    Frames(screen.Get(), 60);
    const u32 id =
        ZrFormationsSettingsDataTable::GetFormationId(editor->GetRecords()->GetCurrentTacticRecord().GetRecord());
    ASSERT_EQ(ZrSquadsDataTable::GetCurrentFormationId(m_uSquad), id);
    // Skipped, the result closed as a person closes it: the day ends and saves.
    ASSERT_NE(screen->GetPreMatchInterface(), nullptr);
    Click(screen->GetPreMatchInterface()->GetPresentation(), "rightButton");
    Click(screen->GetPreMatchInterface()->GetWarningBox(), "confirmButton");
    Frames(screen.Get(), 4);
    ASSERT_TRUE(ZrCalendarMatchData(match).IsPlayed());
    screen->OnResultClosed();
    FramesUntilSaved(screen.Get(), 200);
    ASSERT_TRUE(DaySaved());
    const i32 slot = ZrSaveGameHelper::Instance()->GetCurrentSlot();
    ASSERT_EQ(slot, 0) << "the day's automatic save";
    ASSERT_TRUE(screen->BeginUnload(true));
    screen = nullptr;
    ZrFormationData current = ZrSquadData(m_uSquad).GetCurrentFormation();
    ASSERT_EQ(ZrFormationsSettingsDataTable::GetFormationId(current.GetRecord()), id);
    EXPECT_NEAR(current.GetPositionCoordinates(4).m_fX, dragged.m_fX, 1e-4f) << "the day kept the tactic";
    // Changed after the save: the wing-back back on his old place.
    current.SetPositionCoordinates(wing, 4);
    ASSERT_TRUE(ZrSaveGameHelper::Instance()->LoadGame(slot, nullptr)) << ZrTestLogText(ZrLogger::ERROR);
    // The read database numbers its records anew: the user's squad is found again.
    const ZrSquadData squad = ZrUserSquadData::GetCurrent().GetSquad();
    ASSERT_FALSE(squad.IsNull());
    current = squad.GetCurrentFormation();
    ASSERT_FALSE(current.IsNull());
    EXPECT_EQ(ZrFormationsSettingsDataTable::GetFormationId(current.GetRecord()), id);
    EXPECT_EQ(current.GetType() & 3u, 3u);
    EXPECT_NEAR(current.GetPositionCoordinates(4).m_fX, dragged.m_fX, 1e-4f);
    EXPECT_NEAR(current.GetPositionCoordinates(4).m_fY, dragged.m_fY, 1e-4f);
    EndPreMatchPanelDay();
}

// The manager's road through a playing match: the HUD's tactics button opens the editor and play pauses; the next
// formation moves the pieces to its shape; a midfielder compared with the first substitute and exchanged on the
// substitutions page, the mentality attacking, confirmed. Play resumes with the players on the new formation's places;
// at the next stoppage the fourth official's board shows both numbers and the HUD announces the change; at full time
// the day's save holds both players' appearances and the current tactic in the new shape with its mentality.
TEST_F(MatchDayTest, ChangesMadeInTheEditorDuringPlayReachThePitchTheBoardTheHudAndTheSave)
{
    ASSERT_NO_FATAL_FAILURE(BeginPreMatchPanelDay());
    const u32 first = StartCareer();
    ASSERT_FALSE(HasFailure());
    ZrRefPtr<DayMatchScreen> screen = LoadPanelDay(first);
    ASSERT_FALSE(HasFailure());
    const u32 match = screen->GetMatchDescription()->GetMatch();
    ZrMatchActivity* activity = nullptr;
    ASSERT_NO_FATAL_FAILURE(KickOffPanelDay(screen.Get(), &activity));

    std::vector<ZrVec2> kickOffShape;
    for (u32 i = 0; i < 11; ++i)
        kickOffShape.push_back(ZrFormationData::GetDefault().GetPositionCoordinates(i));
    const i32 kickOffMentality = ZrFormationData::GetDefault().GetMentalityType();
    ASSERT_NE(kickOffMentality, 2);

    // The HUD's tactics button: the editor under the match's rules, the clock held.
    ZrGuiInterfaceMatchHUD* hud = screen->GetHud();
    ASSERT_NE(hud, nullptr);
    ASSERT_NO_FATAL_FAILURE(Click(hud->GetMatchInfoMovie(), "tacticalEditorShortcutBtn"));
    ZrGuiInterfaceTacticalEditor* editor = screen->GetTacticalEditor();
    ASSERT_NE(editor, nullptr);
    for (u32 f = 0; f < 200 && !(editor->IsVisible() && editor->GetRecords()); ++f)
        Frames(screen.Get(), 1);
    ASSERT_TRUE(editor->IsVisible()) << ZrTestLogText(ZrLogger::ERROR);
    ASSERT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_MATCH_TACTICS);
    ASSERT_EQ(editor->GetSituation(), 2);
    const u32 pausedAt = activity->GetMatchTime();
    Frames(screen.Get(), 50);
    EXPECT_EQ(activity->GetMatchTime(), pausedAt) << "play pauses while the editor is open";
    ASSERT_TRUE(editor->IsVisible());

    // The next formation: the pieces stand on its shape.
    ZrTacticalEditorPitch* pitch = editor->GetPitch();
    const ZrFormationData working = editor->GetRecords()->GetWorkingTactic();
    std::vector<ZrVec2> before;
    for (u32 i = 0; i < 11; ++i)
        before.push_back(pitch->GetPiece(i)->GetPosition());
    ASSERT_NO_FATAL_FAILURE(Click(editor->GetLayout(), "NextFormation"));
    u32 moved = 0;
    for (u32 i = 0; i < 11; ++i) {
        const ZrVec2 at = pitch->GetPiece(i)->GetPosition();
        EXPECT_NEAR(at.m_fX, working.GetPositionCoordinates(i).m_fX, 1e-3f) << i;
        EXPECT_NEAR(at.m_fY, working.GetPositionCoordinates(i).m_fY, 1e-3f) << i;
        moved += std::fabs(at.m_fX - before[i].m_fX) + std::fabs(at.m_fY - before[i].m_fY) > 1e-3f;
    }
    EXPECT_GT(moved, 0u) << "another shape";
    std::vector<ZrVec2> shape;
    for (u32 i = 0; i < 11; ++i)
        shape.push_back(working.GetPositionCoordinates(i));

    // The substitutions page: a midfielder, then the first substitute compared with him and exchanged.
    ASSERT_NO_FATAL_FAILURE(Click(editor->GetLayout(), "SubstitutionsButton"));
    ASSERT_EQ(editor->GetState(), ZrGuiInterfaceTacticalEditor::STATE_SUBSTITUTIONS);
    ZrTacticalEditorPlayerListsPanel* subs = editor->GetSubstitutionsPanel();
    ASSERT_NE(subs, nullptr);
    Frames(screen.Get(), 2);
    u32 midfield = ZrFormationData::PITCH_POSITIONS;
    for (u32 slot = 1; slot < 11 && midfield == ZrFormationData::PITCH_POSITIONS; ++slot)
        if (working.GetPlayerLine(slot) == 2)
            midfield = slot;
    ASSERT_LT(midfield, ZrFormationData::PITCH_POSITIONS);
    const u32 tired = working.GetPlayerOfPosition(midfield);
    const u32 substitute = working.GetPlayerOfPosition(ZrFormationData::PITCH_POSITIONS);
    ASSERT_TRUE(tired && substitute);
    const auto row = [&](const char* list, u32 player) {
        auto* container =
            ZrRttiKindCast<ZrGuiListContainer>(subs->GetLayout()->FindChildByName(ZrString8(list), true));
        EXPECT_NE(container, nullptr) << list;
        const i32 at = container ? ZrTacticalEditorPlayerListsPanel::FindRowOfPlayer(container, player) : -1;
        EXPECT_GE(at, 0) << list << " " << player;
        if (container && at >= 0) {
            ZrFlashValue value;
            value.SetNumber(f64(at));
            container->OnEvent(ZrGuiListContainer::EVENT_ROW_CLICK, &value, 1);
        }
    };
    row("MatchPlayersList", tired);
    row("SubstitutesList", substitute);
    Frames(screen.Get(), 2);
    auto* change = ZrRttiKindCast<ZrGuiButton>(subs->GetLayout()->FindChildByName(ZrString8("ChangeButton"), true));
    ASSERT_NE(change, nullptr);
    ASSERT_FALSE(change->IsDisabledFlag()) << "two players compared";
    change->OnEvent(516, nullptr, 0);
    Frames(screen.Get(), 2);
    EXPECT_EQ(working.GetPlayerOfPosition(midfield), substitute);
    // Attacking mentality, then the editor confirmed.
    ZrFormationsSettingsDataTable::SetMentalityType(working.GetRecord(), 2);
    ASSERT_NO_FATAL_FAILURE(Click(editor->GetLayout(), "Confirm"));
    const ZrPlayerEntity* on = nullptr;
    const ZrPlayerEntity* off = nullptr;
    ASSERT_NO_FATAL_FAILURE(ExpectPlayToResumeOnTheStoredTactic(screen, editor, activity, tired, substitute, &on, &off));
    ASSERT_NO_FATAL_FAILURE(ExpectTheStoppageToShowTheChangeAndTheSaveToHoldIt(screen, activity, hud, match, tired,
                                                                               substitute, on, off, kickOffShape,
                                                                               kickOffMentality));
    EndPreMatchPanelDay();
}

// In a running match the settings' save with a sent-off player still in the line-up shows the incomplete line-up's
// message instead of the save panel (the save panel opens while everyone on the field may play); his piece is hidden
// and a pass dragged onto him finds no receiver, where one onto a team-mate who may play finds him.
TEST_F(MatchDayTest, ASentOffPlayersPieceIsHiddenAndSavingHisLineUpShowsTheIncompleteLineUpMessage)
{
    ASSERT_NO_FATAL_FAILURE(BeginPreMatchPanelDay());
    const u32 first = StartCareer();
    ASSERT_FALSE(HasFailure());
    ZrRefPtr<DayMatchScreen> screen = LoadPanelDay(first);
    ASSERT_FALSE(HasFailure());
    ZrMatchActivity* activity = nullptr;
    ASSERT_NO_FATAL_FAILURE(KickOffPanelDay(screen.Get(), &activity));
    ZrGuiInterfaceMatchHUD* hud = screen->GetHud();
    ASSERT_NE(hud, nullptr);
    const auto open = [&]() -> ZrGuiInterfaceTacticalEditor* {
        for (u32 f = 0; f < 2000 && screen->GetInternalState() != ZrMatchTestScreen::INTERNAL_STATE_MATCH_TACTICS;
             ++f) {
            if (screen->GetInternalState() == ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING)
                Click(hud->GetMatchInfoMovie(), "tacticalEditorShortcutBtn");
            Frames(screen.Get(), 1);
        }
        ZrGuiInterfaceTacticalEditor* editor = screen->GetTacticalEditor();
        for (u32 f = 0; f < 200 && editor && !(editor->IsVisible() && editor->GetRecords()); ++f)
            Frames(screen.Get(), 1);
        return editor && editor->IsVisible() ? editor : nullptr;
    };
    // The day's fixture reads no language files: the message's text of its own.
    const std::string message = "Someone on the field cannot play";
    ZrSettings::SetString16Value("ZR_GUI_TACTICAL_EDITOR_UNABLE_TO_SAVE_DUE_INCOMPLETE_FORMATION",
                                 ZrSettings::RIGHTS_MASK, ZrString16(u"Someone on the field cannot play"));
    const auto shownMessage = [](ZrGuiInterfaceTacticalEditor* editor) -> std::string {
        ZrTacticalEditorMessageBox* box = editor->GetMessageBox();
        auto* label = box && box->IsVisible() ? box->FindQuiet<ZrGuiLabel>("WarningLabel") : nullptr;
        return label ? std::string(ZrNarrow(label->GetText()).CStr()) : std::string();
    };

    // Everyone on the field may play: the save panel opens.
    ZrGuiInterfaceTacticalEditor* editor = open();
    ASSERT_NE(editor, nullptr) << ZrTestLogText(ZrLogger::ERROR);
    ASSERT_NO_FATAL_FAILURE(Click(editor->GetLayout(), "SettingsButton"));
    ASSERT_NO_FATAL_FAILURE(Click(editor->GetSettingsLayout(), "saveButton"));
    EXPECT_EQ(editor->GetState(), ZrGuiInterfaceTacticalEditor::STATE_SAVE);
    EXPECT_EQ(shownMessage(editor), "");
    ASSERT_NO_FATAL_FAILURE(Click(editor->GetLayout(), "Cancel"));
    for (u32 f = 0; f < 200 && screen->GetInternalState() == ZrMatchTestScreen::INTERNAL_STATE_MATCH_TACTICS; ++f)
        Frames(screen.Get(), 1);
    ASSERT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING);

    // A midfielder of the line-up sent off (his card as the referee leaves it), the editor opened again.
    const ZrFormationData current = ZrSquadData(m_uSquad).GetCurrentFormation();
    u32 midfield = ZrFormationData::PITCH_POSITIONS;
    for (u32 slot = 1; slot < 11 && midfield == ZrFormationData::PITCH_POSITIONS; ++slot)
        if (current.GetPlayerLine(slot) == 2)
            midfield = slot;
    ASSERT_LT(midfield, ZrFormationData::PITCH_POSITIONS);
    const u32 user = screen->GetMatchDescription()->GetPairPresenceState();
    ZrPlayerEntity* sentOff = nullptr;
    for (const ZrRefPtr<ZrPlayerEntity>& player : activity->GetTeam(user).m_kPlayers)
        if (player->GetPlayerRecord() == current.GetPlayerOfPosition(midfield))
            sentOff = player.Get();
    ASSERT_TRUE(sentOff && sentOff->GetTasksComponent());
    sentOff->GetTasksComponent()->SetCardLevel(ZrTacticalLineupRules::CARD_SENT_OFF);
    editor = open();
    ASSERT_NE(editor, nullptr) << ZrTestLogText(ZrLogger::ERROR);
    ASSERT_EQ(editor->GetRecords()->GetWorkingTactic().GetPositionOfPlayer(sentOff->GetPlayerRecord()), midfield)
        << "still in the line-up";
    ASSERT_NO_FATAL_FAILURE(Click(editor->GetLayout(), "SettingsButton"));
    const i32 settingsState = editor->GetState();
    ASSERT_NO_FATAL_FAILURE(Click(editor->GetSettingsLayout(), "saveButton"));
    EXPECT_EQ(editor->GetState(), settingsState) << "no save panel";
    EXPECT_EQ(shownMessage(editor), message);

    // His piece hidden, never a pass's receiver; a team-mate who may play is one.
    ZrTacticalEditorPitch* pitch = editor->GetPitch();
    ZrMovableObject* his = nullptr;
    ZrMovableObject* mate = nullptr;
    ZrMovableObject* passer = nullptr;
    for (u32 i = 1; i < 11; ++i) {
        ZrMovableObject* piece = pitch->GetPiece(i);
        if (piece->GetPlayer() == sentOff->GetPlayerRecord())
            his = piece;
        else if (!passer)
            passer = piece;
        else if (!mate)
            mate = piece;
    }
    ASSERT_TRUE(his && mate && passer);
    EXPECT_FALSE(his->IsBaseShown()) << "hidden";
    EXPECT_TRUE(mate->IsBaseShown());
    editor->ChangeState(ZrGuiInterfaceTacticalEditor::STATE_PASSING);
    const auto passTo = [&](ZrMovableObject* to) {
        pitch->OnButtonPressed(passer->GetWorldPosition(), passer, false);
        pitch->OnCursorMoved(to->GetWorldPosition());
        pitch->OnButtonReleased();
        u32 target = ZrFormationData::NO_POSITION;
        ZrVec2 point;
        editor->GetRecords()->GetWorkingTactic().GetPassingTarget(passer->GetSlot(), &target, &point);
        return target;
    };
    EXPECT_EQ(passTo(mate), mate->GetSlot()) << "a team-mate who may play";
    EXPECT_NE(passTo(his), his->GetSlot()) << "never the sent-off player";
    ZrSettings::SetString16Value("ZR_GUI_TACTICAL_EDITOR_UNABLE_TO_SAVE_DUE_INCOMPLETE_FORMATION",
                                 ZrSettings::RIGHTS_MASK, ZrString16(u""));
    ASSERT_TRUE(screen->BeginUnload(true));
    screen = nullptr;
    EndPreMatchPanelDay();
}

// The same road inside a running match by keys alone (the arrows and Enter) and by the pad alone (its directions
// and A), the editor opened from the pause menu's match options, to the board, the HUD and the save.
TEST_F(MatchDayTest, ChangesMadeInTheEditorDuringPlayByKeysAloneReachThePitch)
{
    RunTheEditorRoadWithoutAPointer(false);
}

TEST_F(MatchDayTest, ChangesMadeInTheEditorDuringPlayByThePadAloneReachThePitch)
{
    RunTheEditorRoadWithoutAPointer(true);
}

// The pause menu over a playing match holds the match: its clock stands while the menu is open and runs again once
// play resumes.
TEST_F(MatchDayTest, ThePauseMenuHoldsTheMatchClockUntilPlayResumes)
{
    ASSERT_NO_FATAL_FAILURE(BeginPreMatchPanelDay());
    const u32 first = StartCareer();
    ASSERT_FALSE(HasFailure());
    ZrRefPtr<DayMatchScreen> screen = LoadPanelDay(first);
    ASSERT_FALSE(HasFailure());
    ZrMatchActivity* activity = nullptr;
    ASSERT_NO_FATAL_FAILURE(KickOffPanelDay(screen.Get(), &activity));
    ASSERT_TRUE(screen->ChangeInternalState(ZrMatchTestScreen::INTERNAL_STATE_IN_GAME_MENU,
                                            ZrMatchTestScreen::CHANGE_IMMEDIATE));
    const f32 held = activity->GetMatchClock();
    Frames(screen.Get(), 50);
    EXPECT_EQ(activity->GetMatchClock(), held) << "the menu holds the match";
    ASSERT_TRUE(screen->ChangeInternalState(ZrMatchTestScreen::INTERNAL_STATE_MATCH_PLAYING,
                                            ZrMatchTestScreen::CHANGE_IMMEDIATE));
    for (u32 f = 0; f < 200 && activity->GetMatchClock() <= held; ++f)
        Frames(screen.Get(), 1);
    EXPECT_GT(activity->GetMatchClock(), held) << "play resumed";
    ASSERT_TRUE(screen->BeginUnload(true));
    screen = nullptr;
    EndPreMatchPanelDay();
}

// A match day played in 3D to its whistle and ended as a person ends it: the day's save, read back, holds the
// score, the user's scorer's goal and the booked player's card in their minutes, each starter's row, and the
// season's history: each starter's appearance, minutes and the match's rating, the scorer's goal and the booked
// player's card; the scorer's statistics screen shows the match in his season's history row.
TEST_F(MatchDayTest, AMatchDayPlayedIn3dSavesItsGoalCardRatingsAndHistoryAndTheSaveReadsThemBack)
{
    ASSERT_NO_FATAL_FAILURE(BeginPreMatchPanelDay());
    const u32 first = StartCareer();
    ASSERT_FALSE(HasFailure());
    ZrRefPtr<DayMatchScreen> screen = LoadPanelDay(first);
    ASSERT_FALSE(HasFailure());
    const u32 match = screen->GetMatchDescription()->GetMatch();
    ZrMatchActivity* activity = nullptr;
    ASSERT_NO_FATAL_FAILURE(KickOffPanelDay(screen.Get(), &activity));
    const u32 user = screen->GetMatchDescription()->GetPairPresenceState();
    ASSERT_LT(user, 2u);
    ASSERT_GE(activity->GetTeam(user).m_kPlayers.size(), 11u);

    // The user's ninth starter scores in minute 21 and his fifth is booked in minute 34; the whistle has gone.
    ZrPlayerEntity* scorer = activity->GetTeam(user).m_kPlayers[9].Get();
    ZrPlayerEntity* booked = activity->GetTeam(user).m_kPlayers[4].Get();
    ZrMatchActionManager* log = screen->GetActionManager();
    ASSERT_NE(log, nullptr);
    log->AddAction(ZrMatchAction(scorer, 20.5f * 60.0f, ZrMatchAction::KIND_GOAL, ZrVec2{50.0f, 0.0f}, true));
    log->AddAction(ZrMatchAction(booked, 33.2f * 60.0f, 37, ZrVec2{0.0f, 0.0f}, true));
    activity->GetTeam(user).m_uScore = 1;
    activity->GetTeam(user ^ 1).m_uScore = 0;
    const u32 scorerId = ZrPlayersDataTable::GetPlayerId(scorer->GetPlayerRecord());
    const u32 bookedId = ZrPlayersDataTable::GetPlayerId(booked->GetPlayerRecord());
    std::set<u32> starterIds;
    for (const ZrRefPtr<ZrPlayerEntity>& player : activity->GetTeam(user).m_kPlayers)
        if (ZrPlayerEntity::IsPlayerOnPitch(player.Get()))
            starterIds.insert(ZrPlayersDataTable::GetPlayerId(player->GetPlayerRecord()));
    ASSERT_EQ(starterIds.size(), 11u);
    // The match's ratings of the starters, as the save keeps them: in half points.
    ZrMatchPlayerRatingsManager* rater = screen->GetRatingsManager();
    ASSERT_NE(rater, nullptr);
    std::map<u32, f32> ratings;
    for (const ZrRefPtr<ZrPlayerEntity>& player : activity->GetTeam(user).m_kPlayers)
        if (ZrPlayerEntity::IsPlayerOnPitch(player.Get())) {
            const f32 rating = rater->GetPlayerRating(player.Get());
            EXPECT_GE(rating, 1.0f);
            ratings[ZrPlayersDataTable::GetPlayerId(player->GetPlayerRecord())] = std::ceil(2.0f * rating - 0.5f) / 2.0f;
        }

    // Full time: the report writes the match, the results close, the day ends and saves.
    i32 slot = -1;
    ASSERT_NO_FATAL_FAILURE(EndTheDayAndSave(screen, activity, match, slot));
    const ZrDate day = Matches::GetDate(match);

    // The save read back: the players found again by their ids.
    ASSERT_TRUE(ZrSaveGameHelper::Instance()->LoadGame(slot, nullptr)) << ZrTestLogText(ZrLogger::ERROR);
    const ZrSquadData squad = ZrUserSquadData::GetCurrent().GetSquad();
    ASSERT_FALSE(squad.IsNull());
    std::map<u32, ZrPlayerData> byId;
    ZrPlayerList players;
    squad.GetPlayers(players);
    for (const ZrPlayerData& player : players)
        byId[ZrPlayersDataTable::GetPlayerId(player.GetRecord())] = player;
    ASSERT_TRUE(byId.count(scorerId) && byId.count(bookedId));
    u32 played = 0;
    ZrDbRowVector ours;
    squad.GetUserSquadData().GetSeasonMatches(2013, &ours);
    for (const ZrDbRowRef& r : ours)
        if (Matches::GetDate(r.m_uRecord).IsSameDay(day))
            played = r.m_uRecord;
    ASSERT_NE(played, 0u);
    ASSERT_TRUE(ZrCalendarMatchData(played).IsPlayed());
    const bool home = Matches::GetSquadHome(played).m_uRecord == squad.GetRecord();
    EXPECT_EQ(home ? Matches::GetHomeScore(played) : Matches::GetAwayScore(played), 1u);
    EXPECT_EQ(home ? Matches::GetAwayScore(played) : Matches::GetHomeScore(played), 0u);
    ZrDbRowVector rows;
    ZrCalendarMatchData(played).GetStatistics(&rows);
    u32 goals = 0, cards = 0, starters = 0;
    for (const ZrDbRowRef& r : rows) {
        const ZrDbRowRef player = ZrMatchesStatisticsDataTable::GetPlayer(r.m_uRecord);
        if (player.IsEmpty())
            continue;
        const u32 id = ZrPlayersDataTable::GetPlayerId(player.m_uRecord);
        const u32 action = ZrMatchesStatisticsDataTable::GetAction(r.m_uRecord);
        if (action == ZrCalendarMatchData::ACTION_GOAL) {
            ++goals;
            EXPECT_EQ(id, scorerId);
            EXPECT_EQ(ZrMatchesStatisticsDataTable::GetTime(r.m_uRecord), 21u);
        } else if (action == ZrCalendarMatchData::ACTION_YELLOW_CARD) {
            ++cards;
            EXPECT_EQ(id, bookedId);
            EXPECT_EQ(ZrMatchesStatisticsDataTable::GetTime(r.m_uRecord), 34u);
        } else if (action == ZrCalendarMatchData::ACTION_STARTER && starterIds.count(id)) {
            ++starters;
        }
    }
    EXPECT_EQ(goals, 1u);
    EXPECT_EQ(cards, 1u);
    EXPECT_EQ(starters, 11u);
    // The season's history: an appearance, the minutes and the match's rating of each starter, the goal and the
    // card.
    const u32 division = ZrCalendarsDataTable::GetDivision(Matches::GetCalendar(played).m_uRecord).m_uRecord;
    for (const u32 id : starterIds) {
        ASSERT_TRUE(byId.count(id)) << id;
        const ZrPlayerData& player = byId[id];
        EXPECT_EQ(player.GetHistoryCaps(division, 2013), 1u) << id;
        EXPECT_EQ(player.GetHistoryMinutes(division, 2013), 90u) << id;
        const ZrDbRowRef history = ZrPlayerData::FindOrCreateHistoryRow(player.GetRecord(), division,
                                                                        squad.GetRecord(), 2013);
        ASSERT_FALSE(history.IsEmpty()) << id;
        EXPECT_NEAR(ZrPlayersHistoryDataTable::GetRating(history.m_uRecord), ratings[id], 1e-3f) << id;
    }
    EXPECT_EQ(byId[scorerId].GetHistoryGoals(division, 2013), 1u);
    EXPECT_EQ(byId[bookedId].GetHistoryYellowCards(division, 2013), 1u);
    // The next day his statistics screen's history shows the match in the season's row of his squad: one cap, one
    // goal and the match's rating.
    u32 shown = 0;
    for (const ZrPlayerStatsPanel::HistoryRow& row : ZrPlayerStatsPanel::BuildHistory(byId[scorerId])) {
        if (ZrNarrow(row[1]).CStr() != std::string(ZrNarrow(squad.GetName()).CStr()) ||
            std::string(ZrNarrow(row[0]).CStr()).rfind("2013/2014", 0) != 0)
            continue;
        ++shown;
        EXPECT_EQ(std::string(ZrNarrow(row[2]).CStr()), "1");
        EXPECT_EQ(std::string(ZrNarrow(row[4]).CStr()), "1");
        char rating[16];
        std::snprintf(rating, sizeof(rating), "%.2f", ratings[scorerId]);
        EXPECT_EQ(std::string(ZrNarrow(row[5]).CStr()), rating);
    }
    EXPECT_EQ(shown, 1u);
    EndPreMatchPanelDay();
}

// Before kick-off the editor's next formation and the attacking mentality, confirmed; the match played in 3D to its
// whistle: the day's save, read back, holds the squad's current tactic (type 2) in that formation's shape with the
// attacking mentality, since the tactic confirmed before the match is the one the match began with.
TEST_F(MatchDayTest, ATacticConfirmedBeforeA3dMatchIsTheDaysSavedCurrentTacticWithItsShapeAndMentality)
{
    ASSERT_NO_FATAL_FAILURE(BeginPreMatchPanelDay());
    const u32 first = StartCareer();
    ASSERT_FALSE(HasFailure());
    ZrRefPtr<DayMatchScreen> screen = LoadPanelDay(first);
    ASSERT_FALSE(HasFailure());
    const u32 match = screen->GetMatchDescription()->GetMatch();
    const i32 before = ZrFormationData::GetDefault().GetMentalityType();
    ASSERT_NE(before, 2);
    std::vector<ZrVec2> oldShape;
    for (u32 i = 0; i < 11; ++i)
        oldShape.push_back(ZrFormationData::GetDefault().GetPositionCoordinates(i));
    ZrGuiInterfaceTacticalEditor* editor = OpenEditorFromPanel(screen.Get());
    ASSERT_NE(editor, nullptr) << ZrTestLogText(ZrLogger::ERROR);
    const ZrFormationData working = editor->GetRecords()->GetWorkingTactic();

    // The next formation, then the settings' mentality page and its attacking choice, back and Confirm.
    ASSERT_NO_FATAL_FAILURE(Click(editor->GetLayout(), "NextFormation"));
    std::vector<ZrVec2> shape;
    f32 moved = 0.0f;
    for (u32 i = 0; i < 11; ++i) {
        shape.push_back(working.GetPositionCoordinates(i));
        moved += std::fabs(shape[i].m_fX - oldShape[i].m_fX) + std::fabs(shape[i].m_fY - oldShape[i].m_fY);
    }
    ASSERT_GT(moved, 1e-2f) << "another shape";
    ASSERT_NO_FATAL_FAILURE(Click(editor->GetLayout(), "SettingsButton"));
    ASSERT_EQ(editor->GetState(), ZrGuiInterfaceTacticalEditor::STATE_PASSING);
    ASSERT_NO_FATAL_FAILURE(Click(editor->GetSettingsLayout(), "HeaderButton6"));
    ASSERT_EQ(editor->GetState(), ZrGuiInterfaceTacticalEditor::STATE_MENTALITY);
    // The choice picked as the movie's radio group leaves it (it alone selected), then its click.
    ZrGuiRadioButton* attacking = nullptr;
    for (u32 i = 0; i < 3; ++i) {
        const std::string name = "RadioButtonsPanel3Choice" + std::to_string(i);
        auto* radio = ZrRttiKindCast<ZrGuiRadioButton>(
            editor->GetSettingsLayout()->FindChildByName(ZrString8(name.c_str()), true));
        ASSERT_NE(radio, nullptr) << i;
        radio->SetSelected(i == 2);
        if (i == 2)
            attacking = radio;
    }
    attacking->OnEvent(516, nullptr, 0);
    EXPECT_EQ(working.GetMentalityType(), 2);
    ASSERT_NO_FATAL_FAILURE(Click(editor->GetSettingsLayout(), "back"));
    Frames(screen.Get(), 4);
    if (editor->IsVisible()) {
        ASSERT_NO_FATAL_FAILURE(Click(editor->GetLayout(), "Confirm"));
    }
    Frames(screen.Get(), 60);
    const ZrFormationData stored = editor->GetRecords()->GetCurrentTacticRecord();
    const u32 id = ZrFormationsSettingsDataTable::GetFormationId(stored.GetRecord());
    ASSERT_EQ(ZrSquadsDataTable::GetCurrentFormationId(m_uSquad), id);
    ASSERT_EQ(stored.GetMentalityType(), 2);
    ASSERT_EQ(screen->GetInternalState(), ZrMatchTestScreen::INTERNAL_STATE_PRE_MATCH);

    // Played in 3D: the user's side plays the stored tactic; the whistle, the results closed, the day saved.
    ZrMatchActivity* activity = nullptr;
    ASSERT_NO_FATAL_FAILURE(KickOffPanelDay(screen.Get(), &activity));
    const u32 user = screen->GetMatchDescription()->GetPairPresenceState();
    ASSERT_LT(user, 2u);
    ZrTeamComponent* team = activity->GetTeamComponent(user);
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->GetFormation().GetRecord(), stored.GetRecord());
    EXPECT_EQ(team->GetFormation().GetMentalityType(), 2);
    Frames(screen.Get(), 100);
    i32 slot = -1;
    ASSERT_NO_FATAL_FAILURE(EndTheDayAndSave(screen, activity, match, slot));

    // The save read back: the current tactic is type 2 with the new shape and the attacking mentality.
    ASSERT_TRUE(ZrSaveGameHelper::Instance()->LoadGame(slot, nullptr)) << ZrTestLogText(ZrLogger::ERROR);
    const ZrSquadData squad = ZrUserSquadData::GetCurrent().GetSquad();
    ASSERT_FALSE(squad.IsNull());
    const ZrFormationData current = squad.GetCurrentFormation();
    ASSERT_FALSE(current.IsNull());
    EXPECT_EQ(ZrFormationsSettingsDataTable::GetFormationId(current.GetRecord()), id);
    EXPECT_EQ(current.GetType() & 2u, 2u);
    EXPECT_EQ(current.GetMentalityType(), 2);
    for (u32 i = 0; i < 11; ++i) {
        EXPECT_NEAR(current.GetPositionCoordinates(i).m_fX, shape[i].m_fX, 1e-4f) << i;
        EXPECT_NEAR(current.GetPositionCoordinates(i).m_fY, shape[i].m_fY, 1e-4f) << i;
    }
    EndPreMatchPanelDay();
}
