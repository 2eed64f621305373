// ZrMatchTestScreen: one step's input: the in-game menu and legend, the debug keys, the camera and follow keys (the
// first pressed acts), the debug displays and the match camera modes.
#include "game/screens/ZrMatchTestScreen.h"

#include "animation/ZrReplayTimeLineManager.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "game/app/ZrBtvApp.h"
#include "game/screens/ZrGameScreensVocabulary.h"
#include "game/screens/ZrScreenTransitionLevelComponent.h"
#include "gui/ZrGuiInterfaceLegend.h"
#include "gui/ZrGuiManager.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchManager.h"
#include "match/ZrPlayerEntity.h"
#include "screens/club/ZrGuiInterfaceGameEvents.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/match/cameras/ZrMatchCameraManager.h"

namespace
{
// The trigger objects of the screen's triggers, by EMatchTrigger; the last two are the application's.
ZrInputTriggerName* TriggerOf(u32 trigger)
{
    if (trigger < ZrMatchTestScreen::TRIGGER_TOGGLE_MENU)
        return ZrGameScreensVocabulary::GetTrigger(trigger);
    return nullptr;
}
} // namespace

void ZrMatchTestScreen::HandleInput(ZrInputManager* input)
{
    ZrBtvScreen::HandleInput(input);
    u64 pressed = 0;
    for (u32 trigger = 0; trigger < TRIGGER_TOGGLE_MENU; ++trigger) {
        if (ZrInputTriggerName* name = TriggerOf(trigger); name && name->GetBoolValue())
            pressed |= TriggerBit(trigger);
    }
    if (input) {
        const ZrInputTrigger* menu = input->FindTriggerByName(ZrString8("TOGGLE_MENU"));
        const ZrInputTrigger* legend = input->FindTriggerByName(ZrString8("LAUNCHPADSCREEN_SCREEN_TOGGLE_LEGEND_MENU"));
        if (menu && menu->GetBoolValue())
            pressed |= TriggerBit(TRIGGER_TOGGLE_MENU);
        if (legend && legend->GetBoolValue())
            pressed |= TriggerBit(TRIGGER_TOGGLE_LEGEND_MENU);
    }
    HandleTriggers(pressed);
}

void ZrMatchTestScreen::HandleTriggers(u64 pressed)
{
    auto is = [pressed](u32 trigger) { return (pressed & TriggerBit(trigger)) != 0; };
    if (const ZrScreenTransitionLevelComponent* fade = ZrScreenTransitionLevelComponent::FindInLevel(GetLevel());
        fade && fade->GetDirection() != ZrScreenTransitionLevelComponent::FADE_NONE && fade->GetState() != 0 &&
        fade->GetState() != 3)
        return;
    ZrMatchActivity* activity = GetMatchActivity();

    // The in-game menu and the legend: only while the game-events pop-up is open and idle and nothing else waits.
    const ZrGuiInterfaceLegend* legend = GetLegend();
    ZrGuiManager* gui = ZrGuiManager::Get();
    const bool menuPossible = m_kInGameMenu && m_kGameEventsPopup && !m_kGameEventsPopup->IsBusy() &&
                              m_kGameEventsPopup->GetState() == ZrGuiInterfaceGameEvents::STATE_OPEN;
    const bool legendPossible =
        menuPossible && !m_kInGameMenu->IsVisible() && m_eInternalState == INTERNAL_STATE_MATCH_PLAYING;
    const bool guiIdle = !(legend && legend->IsVisible()) && (!gui || gui->IsOpenQueueEmpty());
    if (is(TRIGGER_TOGGLE_MENU) && menuPossible && guiIdle) {
        // Away from its first page the key is the menu's own (back).
        if (!(IsLogicPaused() && m_kInGameMenu->IsVisible() && m_kInGameMenu->GetCurrentPage() != 1))
            OnOptionsSwitch();
    } else if (is(TRIGGER_TOGGLE_LEGEND_MENU) && legendPossible) {
        ToggleLegend();
    }

    if (is(TRIGGER_RESET_SCORES) && activity)
        activity->ResetScores();
    if (is(TRIGGER_LAUNCH_SCREEN)) {
        if (ZrBtvApp* app = ZrBtvApp::Instance())
            app->RequestScreenByClass(nullptr, true);
    }
    if (is(TRIGGER_ACTIVATE_NEXT_CONTROLLER)) {
        if (activity && activity->m_uQueuedCameraChanges > 0)
            m_bControllerRequest = true;
        else
            ++m_uControllerActivations;
    }
    // Not while a replay plays or the in-game menu is open.
    const ZrReplayTimeLineManager* replay = ZrReplayTimeLineManager::Instance();
    if (is(TRIGGER_TOGGLE_ACTIVITIES_PAUSE) && activity &&
        (!replay || replay->GetMode() == ZrReplayTimeLineManager::MODE_LIVE) &&
        !(m_kInGameMenu && m_kInGameMenu->IsVisible()))
        SetLogicPause(!IsLogicPaused());

    // The first pressed camera or follow key acts.
    static const u32 FOLLOW_KEYS[] = {TRIGGER_TOGGLE_FREE_CAMERA,   TRIGGER_FOLLOW_PREV_ENTITY,  TRIGGER_FOLLOW_NEXT_ENTITY,
                                      TRIGGER_FOLLOW_PREV_PLAYER,   TRIGGER_FOLLOW_NEXT_PLAYER,  TRIGGER_FOLLOW_SMALL_PLAYER_H,
                                      TRIGGER_FOLLOW_SMALL_BALL,    TRIGGER_FOLLOW_SMALL_PLAYER_A, TRIGGER_FOLLOW_PLAYER_H,
                                      TRIGGER_FOLLOW_BALL,          TRIGGER_FOLLOW_PLAYER_A,     TRIGGER_TOGGLE_TACTICS_EDITOR};
    for (u32 key : FOLLOW_KEYS) {
        if (!is(key))
            continue;
        switch (key) {
        case TRIGGER_TOGGLE_FREE_CAMERA:
            ToggleFreeCamera();
            break;
        case TRIGGER_FOLLOW_PREV_ENTITY:
            FollowNextEntity(-1, nullptr, nullptr);
            break;
        case TRIGGER_FOLLOW_NEXT_ENTITY:
            FollowNextEntity(1, nullptr, nullptr);
            break;
        case TRIGGER_FOLLOW_PREV_PLAYER:
            FollowNextPlayer(-1);
            break;
        case TRIGGER_FOLLOW_NEXT_PLAYER:
            FollowNextPlayer(1);
            break;
        case TRIGGER_TOGGLE_TACTICS_EDITOR:
            ToggleTacticsDebug();
            break;
        default:
            SetFollowedEntity(GetFollowKeyEntity(key));
            break;
        }
        break;
    }

    if (activity) {
        if (is(TRIGGER_SHOW_PLAYER_NAMES))
            m_bShowPlayerNames = !m_bShowPlayerNames;
        if (is(TRIGGER_MODIFY_PLAYER_STATS_FROM_XML))
            ApplyPlayerSkillsFromSettings();
        if (is(TRIGGER_SHOW_DRIBBLING_DIRECTIONS))
            ToggleDribblingDirections();
    }
    const struct
    {
        u32 m_uTrigger;
        bool ZrMatchTestScreen::*m_pFlag;
    } displays[] = {
        {TRIGGER_DISPLAY_TEAM_POSITIONS, &ZrMatchTestScreen::m_bDisplayTeamPositions},
        {TRIGGER_DISPLAY_TEAM_COMPRESSION, &ZrMatchTestScreen::m_bDisplayTeamCompression},
        {TRIGGER_DISPLAY_TEAM_LINES, &ZrMatchTestScreen::m_bDisplayTeamLines},
        {TRIGGER_DISPLAY_POSITION_DEBUG, &ZrMatchTestScreen::m_bDisplayPositionDebug},
        {TRIGGER_DISPLAY_AI_GRID, &ZrMatchTestScreen::m_bDisplayAiGrid},
        {TRIGGER_DISPLAY_TEAM_POSITION_COMPONENT, &ZrMatchTestScreen::m_bDisplayTeamPositionComponent},
    };
    for (const auto& display : displays) {
        if (is(display.m_uTrigger))
            this->*display.m_pFlag = !(this->*display.m_pFlag);
    }
    if (is(TRIGGER_DISPLAY_STATS))
        m_bDisplayStats = true;
    else if (is(TRIGGER_HIDE_STATS))
        m_bDisplayStats = false;

    static const u32 CAMERA_KEYS[] = {TRIGGER_VERTICAL_RAIL_CAMERA, TRIGGER_HORIZONTAL_RAIL_CAMERA,
                                      TRIGGER_BROADCAST_CAMERA, TRIGGER_BROADCAST_RAIL_CAMERA};
    for (u32 i = 0; i < 4; ++i) {
        if (is(CAMERA_KEYS[i])) {
            SelectMatchCamera(i + 1);
            break;
        }
    }
    if (is(TRIGGER_TOGGLE_MATCH_CAMERA_MODE) && m_pkMatchCameraManager)
        m_pkMatchCameraManager->ToggleCameraMode();
}

void ZrMatchTestScreen::SelectMatchCamera(u32 mode)
{
    if (IsLogicPaused() || !m_pkMatchCameraManager || !m_pkMatchCameraManager->SetCameraMode(mode))
        return;
    if (m_eInternalState != INTERNAL_STATE_REPLAY)
        ZrSettings::SetUint("ZR_MATCH_CAMERA_DEFAULT", ZrSettings::RIGHTS_CONFIG, mode);
}

void ZrMatchTestScreen::ToggleFreeCamera()
{
    if (!m_pkMatchCameraManager)
        return;
    if (m_eInternalState == INTERNAL_STATE_MATCH_WAITING || m_eInternalState == INTERNAL_STATE_MATCH_PLAYING ||
        m_eInternalState == INTERNAL_STATE_REPLAY)
        m_pkMatchCameraManager->ToggleFreeCamera();
}

ZrEntity* ZrMatchTestScreen::GetFollowKeyEntity(u32 key) const
{
    if (!m_kMatchManager)
        return nullptr;
    switch (key) {
    case TRIGGER_FOLLOW_SMALL_PLAYER_H:
        return m_kMatchManager->GetPlayer(1, 0, 0);
    case TRIGGER_FOLLOW_SMALL_BALL:
        return m_kMatchManager->GetBall(1);
    case TRIGGER_FOLLOW_SMALL_PLAYER_A:
        return m_kMatchManager->GetPlayer(1, 1, 0);
    case TRIGGER_FOLLOW_PLAYER_H:
        return m_kMatchManager->GetPlayer(0, 0, 0);
    case TRIGGER_FOLLOW_BALL:
        return m_kMatchManager->GetBall(0);
    case TRIGGER_FOLLOW_PLAYER_A:
        return m_kMatchManager->GetPlayer(0, 1, 0);
    default:
        return nullptr;
    }
}

void ZrMatchTestScreen::FollowNextPlayer(i32 step)
{
    // Buildings are not excluded: the club grounds' building entity has no class here yet.
    ZrEntity* first = nullptr;
    for (u32 calls = 0; calls < 1001; ++calls) {
        ZrEntity* entity = FollowNextEntity(step, nullptr, nullptr);
        if (!entity || entity == first)
            break;
        const ZrRttiGenericClass* type = entity->GetRtti();
        if (type == ZrPlayerEntity::GetStaticRtti() || type == ZrBallEntity::GetStaticRtti())
            return;
        if (!first)
            first = entity;
    }
    ZR_LOG_WARNING("%s", "Cannot find a followable player/ball entity\n");
}

void ZrMatchTestScreen::ToggleTacticsDebug()
{
    if (m_bPauseOnTacticsKey)
        SetLogicPause(!IsLogicPaused());
    if (m_bInstanceTornDown) {
        m_bInstanceTornDown = false;
    } else if (m_kMatchDescription && m_kMatchDescription->GetPairPresenceState() == 2 && m_kMatchManager) {
        SetUpMatchTeams();
    } else {
        m_bInstanceTornDown = true;
    }
}

void ZrMatchTestScreen::ToggleDribblingDirections()
{
    ZrMatchActivity* activity = m_kMatchManager ? m_kMatchManager->GetMatchActivity(0) : nullptr;
    if (!activity)
        return;
    for (u32 team = 0; team < 2; ++team)
        for (const ZrRefPtr<ZrPlayerEntity>& player : activity->GetTeam(team).m_kPlayers)
            if (player)
                player->SetDribblingDirectionsShown(!player->IsDribblingDirectionsShown());
}

void ZrMatchTestScreen::ApplySkillSettings(u32 group, f32 (&skills)[16])
{
    // Skill index written by each setting, in the settings' order HANDLING ... SPEED.
    static const u32 SKILL_INDEX[ZrGameScreensVocabulary::SKILLS_PER_GROUP] = {10, 15, 14, 13, 12, 11, 6, 8,
                                                                               7,  5,  9,  3,  4,  2,  0, 1};
    for (u32 i = 0; i < ZrGameScreensVocabulary::SKILLS_PER_GROUP; ++i) {
        const f32 value = ZrGameScreensVocabulary::GetSkillSetting(group, i);
        if (value >= 0.0f && value <= 1.0f)
            skills[SKILL_INDEX[i]] = value;
    }
}

u32 ZrMatchTestScreen::GetSkillGroup(bool home, u32 role)
{
    const u32 line = ZrPlayerEntity::GetLineOfPositionRole(role);
    if (line > ZrPlayerEntity::LINE_ATTACKER)
        return NO_SKILL_GROUP;
    return (home ? 1 : 5) + line;
}

void ZrMatchTestScreen::ApplyPlayerSkillsFromSettings()
{
    if (ZrPlayerEntity* followed = ZrPlayerEntity::DynamicCast(GetFollowedEntity())) {
        ApplySkillSettings(SELECTED_PLAYER_SKILL_GROUP, followed->GetMatchSkills());
        followed->RefreshAnimation();
        return;
    }
    ZrMatchActivity* activity = m_kMatchManager ? m_kMatchManager->GetMatchActivity(0) : nullptr;
    if (!activity)
        return;
    for (u32 team = 0; team < 2; ++team) {
        for (const ZrRefPtr<ZrPlayerEntity>& player : activity->GetTeam(team).m_kPlayers) {
            if (!player)
                continue;
            // The role tests by the line of the role: goalkeeper, defence, midfield, attack.
            const u32 group = GetSkillGroup(team == 0, player->GetRole());
            if (group != NO_SKILL_GROUP)
                ApplySkillSettings(group, player->GetMatchSkills());
            player->RefreshAnimation();
        }
    }
}
