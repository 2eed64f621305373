// ZrTrainingMatchComponent: the sides, the match's start and end, and the waiting zones.
#include "training/minigames/ZrTrainingMatchComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "app/ZrScreen.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "data/ZrMatchLineUpEntry.h"
#include "data/ZrMatchSetup.h"
#include "data/ZrUserSquadData.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchManager.h"
#include "match/ZrPlayerEntity.h"
#include "match/helpers/ZrMatchVector.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrGameplayInterpreter.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingDrills.h"

#include <algorithm>
#include <cfloat>

ZR_SETTING_FLOAT(g_fTrainingMatchComponent11Vs11Length, "ZR_TRAINING_MATCH_COMPONENT_11_VS_11_LENGTH",
                 ZrSettings::CATEGORY_TUNABLE, 5400.0f);
ZR_SETTING_FLOAT(g_fTrainingMatchComponent5Vs5Length, "ZR_TRAINING_MATCH_COMPONENT_5_VS_5_LENGTH",
                 ZrSettings::CATEGORY_TUNABLE, 3600.0f);
ZR_SETTING_FLOAT(g_fTrainingMatchComponent3Vs3Length, "ZR_TRAINING_MATCH_COMPONENT_3_VS_3_LENGTH",
                 ZrSettings::CATEGORY_TUNABLE, 1800.0f);

namespace
{
const ZrLabel8 g_kMatchHome("Home");
const ZrLabel8 g_kMatchAway("Away");

ZrTrainingActivity* TrainingOwnerOf(ZrComponentsTarget* owner)
{
    return owner && ZrRttiClass::IsKindOf(owner->GetRtti(), ZrTrainingActivity::GetStaticRtti())
               ? static_cast<ZrTrainingActivity*>(owner)
               : nullptr;
}

ZrMatchManager* MatchManagerOf(const ZrLevel* level)
{
    ZrScreen* screen = level ? level->GetScreen() : nullptr;
    return screen ? static_cast<ZrMatchManager*>(screen->GetComponentByRtti(ZrMatchManager::GetStaticRtti()))
                  : nullptr;
}

ZrLabel8 GoalkeepingRoleOf(const ZrPlayerBaseEntity* player)
{
    const ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    return data && data->HasPlayer() && data->GetPlayerData().IsFirstRoleGoalkeeper() ? ZrTrainingDrills::GOALKEEPING
                                                                                      : ZrLabel8();
}
} // namespace

// Made only as one of its sizes.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingMatchComponent, "ZrTrainingMatchComponent", ZrTrainingExerciseComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingMatchComponent, ZR_RTTI_FLAGS_NEVER_CREATED,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTraining3Vs3MatchComponent, "ZrTraining3Vs3MatchComponent", ZrTrainingMatchComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTraining3Vs3MatchComponent, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTraining5Vs5MatchComponent, "ZrTraining5Vs5MatchComponent", ZrTrainingMatchComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTraining5Vs5MatchComponent, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTraining11Vs11MatchComponent, "ZrTraining11Vs11MatchComponent",
                             ZrTrainingMatchComponent, RTTI_MODULE_GAME, CLASS_INDEX_ZrTraining11Vs11MatchComponent, 6,
                             nullptr)

ZrLabel8 ZrTraining5Vs5MatchComponent::GetPlayerRole(const ZrPlayerBaseEntity* player) const
{
    return GoalkeepingRoleOf(player);
}

ZrLabel8 ZrTraining11Vs11MatchComponent::GetPlayerRole(const ZrPlayerBaseEntity* player) const
{
    return GoalkeepingRoleOf(player);
}

ZrTrainingMatchComponent::ZrTrainingMatchComponent(u32 matchType) : m_uMatchType(matchType)
{
    SetName(ZrString8("TrainingMatchComponent"));
}

ZrTrainingMatchComponent::~ZrTrainingMatchComponent() = default;

u32 ZrTrainingMatchComponent::GetSideSize() const
{
    return m_uMatchType == MATCH_11_VS_11 ? 11 : m_uMatchType == MATCH_5_VS_5 ? 5 : 3;
}

bool ZrTrainingMatchComponent::AreSidesComplete() const
{
    return m_kHome.size() == GetSideSize() && m_kAway.size() == GetSideSize();
}

bool ZrTrainingMatchComponent::IsOnSide(const ZrPlayerBaseEntity* player) const
{
    return std::find(m_kHome.begin(), m_kHome.end(), player) != m_kHome.end() ||
           std::find(m_kAway.begin(), m_kAway.end(), player) != m_kAway.end();
}

void ZrTrainingMatchComponent::SetStartPosition(const ZrVec3& position, const ZrVec3& direction)
{
    m_vStart = position;
    m_vDirection = ZrMatchVector::Unit(direction);
}

void ZrTrainingMatchComponent::SendToWaitingZone(ZrPlayerBaseEntity* player, bool home)
{
    const ZrLevel* level = FindOwnerLevel();
    const ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
    if (!interpreter)
        return;
    // The eleven-a-side match has zones of its own; the smaller ones share the five-a-side's.
    const bool big = m_uMatchType == MATCH_11_VS_11;
    const ZrLabel8 tag(home ? "TrainingMatchHome" : "TrainingMatchAway");
    const ZrLabel8 zone(home ? (big ? "11vs11WaitingZoneHome" : "5vs5WaitingZoneHome")
                             : (big ? "11vs11WaitingZoneAway" : "5vs5WaitingZoneAway"));
    const ZrEntity* volume = ZrRttiKindCast<ZrEntity>(interpreter->TryGetObjectTaggedAs(tag, zone));
    if (!volume)
        return;
    SendPlayerTo(volume->GetTranslation(), player, m_vDirection, false);
    if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player))
        ai->RunAnimation(ZrLabel8("TRAININGSTRETCH"), ZrLabel8());
}

bool ZrTrainingMatchComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 side)
{
    if (!player || IsParticipant(player) || m_bRunning)
        return false;
    if (side != g_kMatchHome && side != g_kMatchAway)
        return false;
    std::vector<ZrPlayerBaseEntity*>& list = side == g_kMatchHome ? m_kHome : m_kAway;
    if (list.size() >= GetSideSize())
        return false;
    AddParticipantAt(player, FLT_MAX);
    list.push_back(player);
    if (side == g_kMatchAway)
        if (ZrTrainingActivity* training = TrainingOwnerOf(GetOwner()))
            if (ZrPlayerEntity* footballer = ZrPlayerEntity::DynamicCast(player))
                training->SetTrainingVestOnPlayer(footballer, true, ZrTrainingActivity::DRESSING_STANDARD_TRAINING_UNIFORM);
    SendToWaitingZone(player, side == g_kMatchHome);
    return true;
}

void ZrTrainingMatchComponent::Update(ZrUpdateContext&)
{
    if (IsPaused())
        return;
    if (m_bRunning)
        UpdateRounds();
    else if (AreSidesComplete())
        StartMatch();
}

ZrRefPtr<ZrMatchActivity> ZrTrainingMatchComponent::OpenMatch()
{
    ZrLevel* level = FindOwnerLevel();
    ZrMatchManager* manager = MatchManagerOf(level);
    if (!manager)
        return ZrRefPtr<ZrMatchActivity>();
    ZrRefPtr<ZrMatchSetup> setup(new ZrMatchSetup());
    if (ZrGameTimer* timer = level->GetGameTimer())
        setup->SetDate(timer->GetDate());
    // The small-sided instance for the smaller matches; the second flag stays clear.
    setup->m_uWord2 = m_uMatchType != MATCH_11_VS_11 ? 1 : 0;
    setup->m_uWord4 = 0;
    const ZrSquadData squad = ZrUserSquadData::GetCurrent().GetSquad();
    for (u32 side = 0; side < 2; ++side) {
        setup->GetSide(side).m_kSquad = squad;
        for (ZrPlayerBaseEntity* player : side == 0 ? m_kHome : m_kAway) {
            const ZrPlayerDataComponent* data = player->GetDataComponent();
            const u32 record = data && data->HasPlayer() ? data->GetPlayerData().GetRecord() : 0;
            const i32 role = data && data->HasPlayer() ? i32(data->GetPlayerData().GetFirstRole()) : 0;
            setup->GetSide(side).m_vEntries.push_back(ZrMatchLineUpEntry(record, 0, 0, 0, 0, role));
        }
    }
    ZrRefPtr<ZrMatchActivity> match(new ZrMatchActivity());
    if (!level->AttachActivity(match.Get()))
        return ZrRefPtr<ZrMatchActivity>();
    if (!manager->StartMatch(setup.Get())) {
        level->DetachActivity(match.Get());
        return ZrRefPtr<ZrMatchActivity>();
    }
    return match;
}

bool ZrTrainingMatchComponent::CloseMatch(ZrMatchActivity* match)
{
    ZrLevel* level = FindOwnerLevel();
    ZrMatchManager* manager = MatchManagerOf(level);
    if (ZrBallEntity* ball = match ? match->GetBall() : nullptr)
        ball->SetOwnerPlayer(nullptr);
    for (u32 index = 0; manager && index < ZrMatchManager::INSTANCE_COUNT; ++index)
        if (manager->GetMatchActivity(index) == match && !manager->ReleaseInstance(index))
            return false;
    return true;
}

bool ZrTrainingMatchComponent::MovePlayer(ZrPlayerBaseEntity* player, ZrMatchActivity* match, bool intoMatch)
{
    ZrTrainingActivity* training = TrainingOwnerOf(GetOwner());
    ZrPlayerEntity* footballer = ZrPlayerEntity::DynamicCast(player);
    if (!training || !footballer)
        return false;
    return intoMatch ? training->MovePlayerToActivity(footballer, match)
                     : training->MovePlayerBackFromActivity(footballer, match);
}

bool ZrTrainingMatchComponent::StartMatch()
{
    if (IsPaused() || m_bRunning || m_kMatch || !TrainingOwnerOf(GetOwner()) || !AreSidesComplete())
        return false;
    std::vector<ZrPlayerBaseEntity*> players(m_kHome);
    players.insert(players.end(), m_kAway.begin(), m_kAway.end());
    for (ZrPlayerBaseEntity* player : players)
        if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player))
            ai->GoWait(true);
    ZrRefPtr<ZrMatchActivity> match = OpenMatch();
    if (!match)
        return false;
    m_kMatch = match;
    for (ZrPlayerBaseEntity* player : players)
        MovePlayer(player, m_kMatch.Get(), true);
    m_bRunning = true;
    m_fStartTime = GetLevelClock();
    for (ZrPlayerBaseEntity* player : players)
        if (ZrPlayerTrainingTasksComponent* tasks = ZrTrainingDrills::DrillTasks(player))
            tasks->SetTrainingMatch();
    ResetRoundTimers();
    return true;
}

bool ZrTrainingMatchComponent::EndMatch()
{
    if (!m_bRunning || !m_kMatch || !TrainingOwnerOf(GetOwner()))
        return false;
    if (!CloseMatch(m_kMatch.Get()))
        return false;
    const ZrRefPtr<ZrMatchActivity> match = m_kMatch;
    m_kMatch = nullptr;
    std::vector<ZrPlayerBaseEntity*> players(m_kHome);
    players.insert(players.end(), m_kAway.begin(), m_kAway.end());
    bool failed = false;
    for (ZrPlayerBaseEntity* player : players) {
        if (ZrPlayerAiComponent* ai = ZrTrainingDrills::DrillPlayerAi(player))
            ai->SetBall(nullptr);
        if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player))
            ai->GoWait(true);
        if (ZrPlayerTrainingTasksComponent* tasks = ZrTrainingDrills::DrillTasks(player))
            tasks->SetNoTraining();
        // One failed move would leave the others in a match that is gone: every one is moved, one line says so.
        if (!MovePlayer(player, match.Get(), false))
            failed = true;
    }
    StopRoundTimers();
    // The players are out: the match's activity leaves the level with nobody of the exercise in it.
    if (ZrLevel* level = FindOwnerLevel())
        level->DetachActivity(match.Get());
    if (failed)
        ZR_LOG_ERROR("%s", "Error moving player from match activity to training activity!!\n");
    for (ZrPlayerBaseEntity* player : m_kHome)
        SendToWaitingZone(player, true);
    for (ZrPlayerBaseEntity* player : m_kAway)
        SendToWaitingZone(player, false);
    m_bRunning = false;
    return true;
}

bool ZrTrainingMatchComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    if (m_bRunning && IsOnSide(player))
        EndMatch();
    m_kHome.erase(std::remove(m_kHome.begin(), m_kHome.end(), player), m_kHome.end());
    m_kAway.erase(std::remove(m_kAway.begin(), m_kAway.end(), player), m_kAway.end());
    if (player)
        player->SetVisualMode(ZrLabel8("Training"), false);
    return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
}

void ZrTrainingMatchComponent::RestartExercise()
{
    ZrTrainingExerciseComponent::RestartExercise();
    if (AreSidesComplete())
        StartMatch();
}

void ZrTrainingMatchComponent::OnPause()
{
    EndMatch();
}

bool ZrTrainingMatchComponent::OnTargetDetach(bool bulk)
{
    EndMatch();
    return ZrTrainingExerciseComponent::OnTargetDetach(bulk);
}

void ZrTrainingMatchComponent::SetVisible(bool visible)
{
    ZrTrainingExerciseComponent::SetVisible(visible);
    if (!m_bRunning)
        return;
    for (ZrPlayerBaseEntity* player : m_kHome)
        player->SetVisible(visible);
    for (ZrPlayerBaseEntity* player : m_kAway)
        player->SetVisible(visible);
    if (ZrBallEntity* ball = m_kMatch ? m_kMatch->GetBall() : nullptr)
        ball->SetVisible(visible);
}
