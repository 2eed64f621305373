// ZrTrainingExerciseComponent: what every exercise shares: its participants and their rounds.
#include "training/ZrTrainingExerciseComponent.h"

#include "ai/ZrAiAgentSetupManager.h"
#include "ai/ZrGomap.h"
#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrGomapModifiersHelper.h"
#include "ai/ZrPersonAiComponent.h"
#include "ai/ZrStaffAiComponents.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrEnergyManager.h"
#include "career/managers/ZrInjuryManager.h"
#include "career/managers/ZrSkillsManager.h"
#include "career/settings/ZrCareerPlayerSettings.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "core/ZrColor.h"
#include "core/ZrLogger.h"
#include "scene/ZrParameterTable.h"
#include "core/ZrString.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "match/ZrBallEntity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "physics/ZrPhysicsActor.h"
#include "physics/ZrPhysicsContactPair.h"
#include "physics/ZrPhysicsObjectsComponent.h"
#include "physics/ZrPhysicsScene.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrTagList.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseData.h"
#include "training/ZrTrainingExerciseDefinition.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExerciseSettings.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "world/ZrEntityFactory.h"
#include "world/ZrPersonEntity.h"
#include "world/ZrPlaceComponent.h"
#include "world/ZrStaffEntities.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace
{
using Component = ZrTrainingExerciseComponent;

void BuildComponent(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<Component, &Component::IsCoachRequired>(type, "IsCoachRequired");
    ZrRttiRegisterMethod<Component, &Component::SetCoach>(type, "SetCoach");
    ZrRttiRegisterMethod<Component, &Component::RestartExercise>(type, "RestartExercise");
    ZrRttiRegisterMethod<Component, &Component::PauseExercise>(type, "PauseExercise");
    ZrRttiRegisterMethod<Component, &Component::UpdateExerciseRound>(type, "UpdateExerciseRound");
    ZrRttiRegisterMethod<Component, &Component::SetGoal>(type, "SetGoal");
    ZrRttiRegisterMethod<Component, &Component::GetExerciseLabel>(type, "GetExerciseLabel");
    ZrRttiRegisterMethod<Component, &Component::GetExerciseDressingMode>(type, "GetExerciseDressingMode");
    // Scripts tell exercises apart by their ids: two script values of one component need not compare equal.
    ZrRttiRegisterMethod<Component, &Component::GetTrainingExercise>(type, "GetTrainingExercise");
}

template <class T>
T* FindLevelComponent(const ZrLevel* level)
{
    return level ? static_cast<T*>(level->GetComponentByRtti(T::GetStaticRtti())) : nullptr;
}

const ZrLabel8 g_kEventReadyInQueue(ZrString8("EventPlayerReadyInQueue"));
const ZrLabel8 g_kEventReady(ZrString8("EventPlayerReady"));

ZrVec3 Add(const ZrVec3& a, const ZrVec3& b, f32 scale)
{
    return ZrVec3{a.m_fX + b.m_fX * scale, a.m_fY + b.m_fY * scale, a.m_fZ + b.m_fZ * scale};
}

ZrVec3 Unit(const ZrVec3& v)
{
    const f32 length = std::sqrt(v.SquaredLength());
    return length > 0.0f ? ZrVec3{v.m_fX / length, v.m_fY / length, v.m_fZ / length} : v;
}
} // namespace

// Abstract: only its exercises are made.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingExerciseComponent, "ZrTrainingExerciseComponent", ZrActivityComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingExerciseComponent, ZR_RTTI_FLAGS_NEVER_CREATED,
                             BuildComponent)

ZrTrainingExerciseComponent::ZrTrainingExerciseComponent() : m_kPitchLabel(ZrString8("BigPitch")) {}

ZrRandUint& ZrTrainingExerciseComponent::GetRandom()
{
    // One draw of the game's generator, on the main thread, so that an exercise's own draws follow the game's seed;
    // taken at the exercise's first own draw, so that making an exercise leaves the game's sequence (and with it
    // the career's results and saves) as it was.
    if (!m_bRandomSeeded) {
        m_kRandom.SetSeed(g_kRandomizerGame.Draw());
        m_bRandomSeeded = true;
    }
    return m_kRandom;
}

ZrTrainingExerciseComponent::~ZrTrainingExerciseComponent()
{
    // A component let go without its detach must not stay among the scene's listeners.
    if (m_kContactSource)
        m_kContactSource->GetContactDelegates().Remove(ZrDelegate(this, &ZrTrainingExerciseComponent::OnSceneContact));
}

bool ZrTrainingExerciseComponent::OnTargetAttach()
{
    const bool attached = ZrActivityComponent::OnTargetAttach();
    ZrComponentsTarget* owner = GetOwner();
    m_pOwnerActivity = owner && ZrRttiClass::IsKindOf(owner->GetRtti(), ZrActivity::GetStaticRtti())
                           ? static_cast<ZrActivity*>(owner)
                           : nullptr;
    m_fMotionLevelClock = GetLevelClock();
    const ZrLevel* level = FindOwnerLevel();
    const ZrGameTimer* timer = level ? level->GetGameTimer() : nullptr;
    m_uMotionJumpCount = timer ? timer->GetJumpCount() : 0;
    if (!m_pExercise)
        return attached;
    if (const ZrTrainingExerciseDefinition::TypeDefinition* type = FindTypeDefinition()) {
        m_kExerciseLabel = type->GetNameLabel();
        m_uDressingMode = ZrTrainingExercisesDataTypes::ParseDressingMode(type->m_strDressingMode);
    }
    // The start position is the root's own child: every placed exercise has one of that name.
    if (ZrEntity* root = m_pExercise->GetTrainingExerciseEntity())
        for (u32 i = 0; i < root->GetAttachmentCount(); ++i) {
            const ZrEntityAttachment* attachment = root->GetAttachment(i);
            ZrEntity* child = attachment->GetParent() == root ? attachment->GetChild() : nullptr;
            if (child && std::strcmp(child->GetName().CStr(), "TrainingExerciseStartPosition") == 0) {
                SetStartPosition(child->GetTranslation(), child->GetForward());
                break;
            }
        }
    return attached;
}

const ZrTrainingExerciseDefinition::TypeDefinition* ZrTrainingExerciseComponent::FindTypeDefinition() const
{
    ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(FindOwnerLevel());
    const ZrTrainingExerciseDefinition* location =
        manager && m_pExercise ? manager->GetDefinition(m_pExercise->GetLocationCategory()) : nullptr;
    return location ? location->GetTypeDefinition(m_uExerciseType) : nullptr;
}

ZrLevel* ZrTrainingExerciseComponent::FindOwnerLevel() const
{
    ZrComponentsTarget* owner = GetOwner();
    if (!owner)
        return nullptr;
    // The activity the attach found, while it still owns the exercise: each update's clock asks no class.
    if (owner == m_pOwnerActivity)
        return m_pOwnerActivity->GetLevel();
    if (!ZrRttiClass::IsKindOf(owner->GetRtti(), ZrActivity::GetStaticRtti()))
        return nullptr;
    return static_cast<ZrActivity*>(owner)->GetLevel();
}

f32 ZrTrainingExerciseComponent::GetLevelClock() const
{
    const ZrLevel* level = FindOwnerLevel();
    const ZrGameTimer* timer = level ? level->GetGameTimer() : nullptr;
    return timer ? timer->GetSeconds() : 0.0f;
}

void ZrTrainingExerciseComponent::AdvanceMotionClock()
{
    const f32 level = GetLevelClock();
    const ZrLevel* owner = FindOwnerLevel();
    const ZrGameTimer* timer = owner ? owner->GetGameTimer() : nullptr;
    const f32 factor = timer ? timer->GetTimeFactor() : 1.0f;
    // The players' runs, turns and jumps take the level's update time; at the club grounds' factor the calendar's
    // seconds would end a round before a runner could play it.
    // A jump of the clock (the day's skip ahead) is no motion: a running round goes on from where it stood.
    const u32 jumps = timer ? timer->GetJumpCount() : 0;
    const f32 step = level - m_fMotionLevelClock;
    if (factor > 0.0f && step > 0.0f && jumps == m_uMotionJumpCount)
        m_fMotionClock += step / factor;
    m_fMotionLevelClock = level;
    m_uMotionJumpCount = jumps;
}

bool ZrTrainingExerciseComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool)
{
    if (!player)
        return true;
    ClearPendingInjury(player);
    const ZrLabel8 mode = player->GetCurrentVisualMode();
    if (mode == ZrLabel8("ScrimmageVestModel") || mode == ZrLabel8("SuperTraining") ||
        mode == ZrLabel8("SuperTrainingNakedFeet"))
        player->SetVisualMode(ZrLabel8("Training"), false);
    m_kParticipants.erase(std::remove_if(m_kParticipants.begin(), m_kParticipants.end(),
                                         [player](const Participant& p) { return p.first == player; }),
                          m_kParticipants.end());
    RecountEarliestRound();
    // The person AI keeps no pending target yet, so there is no target to clear.
    ZrPlayerEntity* footballer = ZrPlayerEntity::DynamicCast(player);
    if (footballer && ZrPlayerEntity::GetPlayerAnimationComponent(footballer))
        if (ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(footballer))
            ai->SetBall(nullptr);
    if (ZrPlayerTrainingTasksComponent* tasks = ZrPlayerTrainingTasksComponent::FindIn(player))
        tasks->SetNoTraining();
    // The animation keeps no frequency modifiers yet: waiting is all there is to reset.
    if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player))
        ai->GoWait(true);
    RemovePlayerFromContacts(player);
    return true;
}

ZrLabel8 ZrTrainingExerciseComponent::GetPlayerRole(const ZrPlayerBaseEntity*) const
{
    return ZrLabel8();
}

void ZrTrainingExerciseComponent::PauseExercise()
{
    OnPause();
    m_bPaused = true;
}

bool ZrTrainingExerciseComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    if (event != g_kEventReadyInQueue)
        return false;
    ZrPlayerEntity* player = ZrPlayerEntity::DynamicCast(entity);
    if (!player)
        return false;
    if (ZrPersonAiComponent* ai = player->GetAiComponent())
        ai->RunAnimation(ZrLabel8("TRAININGSTRETCH"), ZrLabel8(), true);
    return true;
}

bool ZrTrainingExerciseComponent::IsParticipant(const ZrPlayerBaseEntity* player) const
{
    return std::any_of(m_kParticipants.begin(), m_kParticipants.end(),
                       [player](const Participant& p) { return p.first == player; });
}

bool ZrTrainingExerciseComponent::AddParticipant(ZrPlayerBaseEntity* player)
{
    if (!player || IsParticipant(player))
        return false;
    m_kParticipants.emplace_back(player, GetLevelClock());
    RecountEarliestRound();
    return true;
}

bool ZrTrainingExerciseComponent::UpdateExerciseRound(ZrPlayerBaseEntity* player)
{
    const ZrTrainingExerciseData* data = ZrTrainingExerciseData::Instance();
    if (!player || !data)
        return false;
    const ZrTrainingExerciseData::Entry* entry =
        data->FindEntry(m_kExerciseLabel, GetPlayerRole(player), m_uExerciseLevel);
    if (!entry)
        return false;
    const bool injured = entry->AllowsInjuries() && ConfirmInjury(player);
    if (entry->m_bValidForTraining)
        if (const ZrPlayerDataComponent* component = player->GetDataComponent())
            if (const u32 record = component->GetUserPlayerRecord())
                ZrUserPlayersDataTable::SetHasTrainLastDay(record, 1);
    const ZrExerciseRound round = entry->ToRound();
    ZrLevel* level = FindOwnerLevel();
    if (ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(level))
        manager->RecordTrainedRound(
            {player, m_kExerciseLabel, GetPlayerRole(player), m_uExerciseLevel, GetLevelClock()});
    if (entry->HasEnergyCost())
        if (ZrEnergyManager* energy = FindLevelComponent<ZrEnergyManager>(level))
            energy->ConsumeTrainingEnergy(player, round);
    if (ZrSkillsManager* skills = FindLevelComponent<ZrSkillsManager>(level))
        skills->OnExerciseRoundUpdate(round, player);
    if (g_bInjuryDetectionEveryRound && !injured && entry->AllowsInjuries()) {
        ClearPendingInjury(player);
        RollInjuryRisk(player);
    }
    return injured;
}

void ZrTrainingExerciseComponent::UpdateRounds()
{
    const f32 now = GetLevelClock();
    const auto due = [now](f32 last) { return now - last > g_fTrainingLoopExercisesRoundUpdate; };
    // Most updates have no round due: the oldest last round tells, and they make no list.
    if (!due(m_fEarliestRound))
        return;
    // A round may take a participant out (an injury): walk the players of a copy, in join order.
    std::vector<ZrPlayerBaseEntity*> players;
    players.reserve(m_kParticipants.size());
    for (const Participant& participant : m_kParticipants)
        if (due(participant.second))
            players.push_back(participant.first);
    for (ZrPlayerBaseEntity* player : players) {
        if (!IsParticipant(player))
            continue;
        UpdateExerciseRound(player);
        for (Participant& participant : m_kParticipants)
            if (participant.first == player)
                participant.second = now;
    }
    RecountEarliestRound();
}

void ZrTrainingExerciseComponent::RecountEarliestRound()
{
    m_fEarliestRound = FLT_MAX;
    for (const Participant& participant : m_kParticipants)
        m_fEarliestRound = std::min(m_fEarliestRound, participant.second);
}

void ZrTrainingExerciseComponent::StopRoundTimers()
{
    // now - FLT_MAX is never above the round length.
    for (Participant& participant : m_kParticipants)
        participant.second = FLT_MAX;
    m_fEarliestRound = FLT_MAX;
}

void ZrTrainingExerciseComponent::ResetRoundTimers()
{
    const f32 now = GetLevelClock();
    for (Participant& participant : m_kParticipants)
        participant.second = now;
    RecountEarliestRound();
}

bool ZrTrainingExerciseComponent::ConfirmInjury(ZrPlayerBaseEntity* player)
{
    ZrInjuryManager* injuries = FindLevelComponent<ZrInjuryManager>(FindOwnerLevel());
    if (!injuries || !injuries->HasPendingInjury(player))
        return false;
    const u32 draw = GetRandom().Next() % 100 + 1;
    if (draw >= g_uTrainingInjuryConfirmationPercentage)
        return false;
    injuries->ApplyPendingInjuries(player, true);
    return true;
}

void ZrTrainingExerciseComponent::RollInjuryRisk(ZrPlayerBaseEntity* player, f32 bonus)
{
    ZrInjuryManager* injuries = FindLevelComponent<ZrInjuryManager>(FindOwnerLevel());
    const ZrTrainingExerciseData* data = ZrTrainingExerciseData::Instance();
    if (!injuries || !data || !player)
        return;
    if (const ZrTrainingExerciseData::Entry* entry =
            data->FindEntry(m_kExerciseLabel, GetPlayerRole(player), m_uExerciseLevel))
        injuries->ComputeTrainingInjury(entry->ToRound(), player, bonus);
}

void ZrTrainingExerciseComponent::ClearPendingInjury(ZrPlayerBaseEntity* player)
{
    if (ZrInjuryManager* injuries = FindLevelComponent<ZrInjuryManager>(FindOwnerLevel()))
        injuries->RemovePendingInjuries(player);
}

void ZrTrainingExerciseComponent::SendPlayerTo(const ZrVec3& position, ZrPlayerBaseEntity* player,
                                               const ZrVec3& direction, bool ready)
{
    const ZrPlayerEntity* footballer = ZrPlayerEntity::DynamicCast(player);
    ZrPlayerTrainingTasksComponent* tasks = footballer ? footballer->GetTrainingTasksComponent() : nullptr;
    if (!tasks)
        return;
    const ZrVec3 at = player->GetTranslation();
    const f32 dx = position.m_fX - at.m_fX;
    const f32 dy = position.m_fY - at.m_fY;
    const f32 dz = position.m_fZ - at.m_fZ;
    const f32 distance2 = dx * dx + dy * dy + dz * dz;
    i32 mode = ready ? 1 : 0;
    if (distance2 > g_fMidUrgMaxDist * g_fMidUrgMaxDist)
        mode = 4;
    else if (distance2 > g_fLowUrgMaxDist * g_fLowUrgMaxDist)
        mode = ready ? 3 : 2;
    tasks->SetMoveToPoint(position, direction, mode);
}

bool ZrTrainingExerciseComponent::AddParticipantAt(ZrPlayerBaseEntity* player, f32 lastRound)
{
    if (!AddParticipant(player))
        return false;
    m_kParticipants.back().second = lastRound;
    RecountEarliestRound();
    return true;
}

bool ZrTrainingExerciseComponent::StopRoundTimer(ZrPlayerBaseEntity* player)
{
    for (Participant& participant : m_kParticipants)
        if (participant.first == player) {
            participant.second = FLT_MAX;
            RecountEarliestRound();
            return true;
        }
    return false;
}

bool ZrTrainingExerciseComponent::StartRoundTimer(ZrPlayerBaseEntity* player)
{
    for (Participant& participant : m_kParticipants)
        if (participant.first == player) {
            participant.second = GetLevelClock();
            RecountEarliestRound();
            return true;
        }
    return false;
}

void ZrTrainingExerciseComponent::PlaceQueue(const std::vector<ZrPlayerBaseEntity*>& queue, const ZrVec3& start,
                                             const ZrVec3& step, const ZrVec3& direction, bool single, bool run)
{
    if (m_bPaused || queue.empty())
        return;
    if (single && queue.size() == 1) {
        OnExerciseEvent(queue.front(), g_kEventReady);
        return;
    }
    const f32 ready2 = g_fExerciseDistanceToConsiderReadyInQueue * g_fExerciseDistanceToConsiderReadyInQueue;
    for (size_t i = 0; i < queue.size(); ++i) {
        ZrPlayerBaseEntity* player = queue[i];
        if (!player)
            continue;
        const ZrVec3 place = Add(start, step, f32(i));
        bool ready = run;
        if (!run) {
            const ZrVec3 at = player->GetTranslation();
            const ZrVec3 offset{place.m_fX - at.m_fX, place.m_fY - at.m_fY, place.m_fZ - at.m_fZ};
            ready = offset.SquaredLength() <= ready2;
        }
        SendPlayerTo(place, player, direction, ready);
    }
}

void ZrTrainingExerciseComponent::SetGoal(const ZrVec3& position, const ZrVec3& direction)
{
    m_kGoalPosition = position;
    m_kGoalDirection = Unit(direction);
    m_bGoalSet = true;
}

void ZrTrainingExerciseComponent::SetGoalNearestTo(const ZrVec3& point)
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch = pitches ? pitches->FindPitch(m_kPitchLabel) : nullptr;
    if (!pitch)
        return;
    u32 best = 0;
    f32 bestDistance = FLT_MAX;
    for (u32 side = 0; side < 2; ++side) {
        const ZrVec3& goal = pitch->GetSidePoint(side, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
        const ZrVec3 offset{goal.m_fX - point.m_fX, goal.m_fY - point.m_fY, goal.m_fZ - point.m_fZ};
        const f32 distance = offset.SquaredLength();
        if (side == 0 || distance < bestDistance - FLT_EPSILON) {
            best = side;
            bestDistance = distance;
        }
    }
    SetGoal(pitch->GetSidePoint(best, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE),
            pitch->GetSidePoint(best, ZrPitchInfo::SIDE_DIRECTION));
}

void ZrTrainingExerciseComponent::DeterminePitch(const ZrVec3& position)
{
    const ZrLabel8 big(ZrString8("BigPitch"));
    const ZrLabel8 small(ZrString8("SmallPitch"));
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (pitches && pitches->IsInsidePitch(big, position, 0.0f))
        m_kPitchLabel = big;
    else if (pitches && pitches->IsInsidePitch(small, position, 0.0f))
        m_kPitchLabel = small;
    else
        m_kPitchLabel = ZrLabel8(ZrString8("GoaliePitch"));
}

void ZrTrainingExerciseComponent::DressForTraining(ZrPlayerBaseEntity* player)
{
    ZrComponentsTarget* owner = GetOwner();
    ZrPlayerEntity* footballer = ZrPlayerEntity::DynamicCast(player);
    if (!footballer || !owner || !ZrRttiClass::IsKindOf(owner->GetRtti(), ZrTrainingActivity::GetStaticRtti()))
        return;
    static_cast<ZrTrainingActivity*>(owner)->SetTrainingVestOnPlayer(
        footballer, true, ZrTrainingActivity::DRESSING_STANDARD_TRAINING_UNIFORM);
}

bool ZrTrainingExerciseComponent::SendExerciseFailure(ZrPlayerBaseEntity* player)
{
    if (!player)
        return false;
    return ZrGomapMessageManager::Get().DeliverToGomaps(player, this, ZrLabel8(ZrString8("ExerciseFailure")), nullptr,
                                                        GetLevelClock());
}

void ZrTrainingExerciseComponent::PlaceInExercise(ZrEntity* entity)
{
    ZrPlaceComponent* place = entity ? ZrPlaceComponent::GetOrCreateComponent(entity) : nullptr;
    if (!place)
        return;
    ZrEntity* root = m_pExercise ? m_pExercise->GetTrainingExerciseEntity() : nullptr;
    if (root)
        place->SetPlace(root);
    else
        place->UnsetPlace();
}

ZrRefPtr<ZrBallEntity> ZrTrainingExerciseComponent::CreateBall(const ZrPath& description, bool free,
                                                               const ZrVec3& position)
{
    ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner()));
    ZrRefPtr<ZrBallEntity> ball =
        ZrBallEntity::Create(free ? GetPitchLabel() : ZrLabel8(), free, activity,
                             free ? g_uPriorityBallFree : g_uPriorityBallControlled, false, false, description);
    if (!ball)
        return ball;
    ball->Teleport(position);
    PlaceInExercise(ball.Get());
    KeepBall(ball.Get());
    return ball;
}

void ZrTrainingExerciseComponent::KeepBall(ZrBallEntity* ball)
{
    if (ball && !OwnsBall(ball))
        m_kBalls.emplace_back(ball);
}

bool ZrTrainingExerciseComponent::OwnsBall(const ZrBallEntity* ball) const
{
    return ball && std::any_of(m_kBalls.begin(), m_kBalls.end(),
                               [ball](const ZrRefPtr<ZrBallEntity>& held) { return held.Get() == ball; });
}

void ZrTrainingExerciseComponent::RemoveBall(ZrBallEntity* ball)
{
    if (!OwnsBall(ball))
        return;
    const ZrRefPtr<ZrBallEntity> keep(ball);
    m_kBalls.erase(std::remove_if(m_kBalls.begin(), m_kBalls.end(),
                                  [ball](const ZrRefPtr<ZrBallEntity>& held) { return held.Get() == ball; }),
                   m_kBalls.end());
    // An exercise may have let its ball go itself: only one still in the activity is detached.
    ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner()));
    if (activity && ball->GetActivity() == activity)
        activity->DetachEntity(ball);
}

void ZrTrainingExerciseComponent::RemoveAllBalls()
{
    while (!m_kBalls.empty())
        RemoveBall(m_kBalls.front().Get());
}

bool ZrTrainingExerciseComponent::ListenToContacts(ZrEntity* entity)
{
    const ZrPhysicsObjectsComponent* objects = entity ? ZrPhysicsObjectsComponent::FindIn(entity) : nullptr;
    if (m_kContactSource || !objects)
        return false;
    for (u32 i = 0; i < objects->GetPhysicsObjectCount(); ++i) {
        const ZrPhysicsActor* actor = ZrRttiKindCast<ZrPhysicsActor>(objects->GetPhysicsObject(i));
        if (actor && actor->GetPhysicsScene()) {
            m_kContactSource = actor->GetPhysicsScene();
            m_kContactSource->GetContactDelegates().Add(ZrDelegate(this, &ZrTrainingExerciseComponent::OnSceneContact));
            return true;
        }
    }
    return false;
}

void ZrTrainingExerciseComponent::AddPlayerToContacts(ZrPlayerBaseEntity* player)
{
    const ZrPhysicsObjectsComponent* objects = player ? ZrPhysicsObjectsComponent::FindIn(player) : nullptr;
    if (!m_kContactSource || !objects)
        return;
    for (u32 i = 0; i < objects->GetPhysicsObjectCount(); ++i) {
        ZrPhysicsObject* object = objects->GetPhysicsObject(i);
        if (ZrRttiKindCast<ZrPhysicsActor>(object) && !object->GetPhysicsScene() &&
            m_kContactSource->AttachPhysicsObject(object))
            m_kContactActors.emplace_back(player, ZrRefPtr<ZrPhysicsObject>(object));
    }
}

void ZrTrainingExerciseComponent::RemovePlayerFromContacts(ZrPlayerBaseEntity* player)
{
    for (auto it = m_kContactActors.begin(); it != m_kContactActors.end();) {
        if (it->first != player) {
            ++it;
            continue;
        }
        if (ZrPhysicsScene* scene = it->second->GetPhysicsScene())
            scene->DetachPhysicsObject(it->second.Get());
        it = m_kContactActors.erase(it);
    }
}

void ZrTrainingExerciseComponent::OnSceneContact(void* self, void*, void* record)
{
    if (self && record)
        static_cast<ZrTrainingExerciseComponent*>(self)->OnContact(*static_cast<const ZrPhysicsContactPair*>(record));
}

void ZrTrainingExerciseComponent::OnContact(const ZrPhysicsContactPair& pair)
{
    const ZrPhysicsActor* actors[2] = {pair.GetActor0(), pair.GetActor1()};
    ZrPlayerEntity* players[2] = {nullptr, nullptr};
    ZrBallEntity* balls[2] = {nullptr, nullptr};
    for (u32 i = 0; i < 2; ++i) {
        ZrEntity* entity = actors[i] ? actors[i]->GetTargetEntity() : nullptr;
        players[i] = ZrPlayerEntity::DynamicCast(entity);
        balls[i] = players[i] ? nullptr : ZrRttiKindCast<ZrBallEntity>(entity);
    }
    if (!IsParticipant(players[0]) && !OwnsBall(balls[0]) && !IsParticipant(players[1]) && !OwnsBall(balls[1]))
        return;
    if (players[0] && players[1]) {
        OnExerciseEvent(players[0], ZrLabel8("EventPlayerPlayerCollision"));
        return;
    }
    for (u32 i = 0; i < 2; ++i)
        if (players[i] && balls[i ^ 1]) {
            if (!ZrTeamComponent::IsHoldingBall(players[i]))
                OnExerciseEvent(players[i], ZrLabel8("EventPlayerBallCollision"));
            return;
        }
    if (balls[0] && balls[1])
        return;
    for (u32 i = 0; i < 2; ++i) {
        const ZrPhysicsActor* other = actors[i ^ 1];
        const bool unclassified = other && !players[i ^ 1] && !balls[i ^ 1];
        if (balls[i] && unclassified) {
            const bool posts = ZrTagList::ContainsName(other->GetTags(), ZrConstString8("Posts01")) ||
                               ZrTagList::ContainsName(other->GetTags(), ZrConstString8("Posts02"));
            if (posts && !m_kParticipants.empty())
                OnExerciseEvent(m_kParticipants.front().first, ZrLabel8("EventBallGoalCollision"));
            return;
        }
        if (players[i] && unclassified && ZrTagList::ContainsName(other->GetTags(), ZrConstString8("GoalBody"))) {
            if (HasGoal())
                PushOutOfGoal(*players[i], pair);
            return;
        }
    }
}

void ZrTrainingExerciseComponent::PushOutOfGoal(ZrPlayerEntity& player, const ZrPhysicsContactPair& pair)
{
    f32 best = -1.0f;
    ZrVec3 normal{0.0f, 0.0f, 0.0f};
    for (u32 s = 0; s < pair.GetShapePairCount(); ++s) {
        const ZrPhysicsContactPair::ShapePair* shapes = pair.GetShapePair(s);
        for (u32 p = 0; shapes && p < shapes->GetPatchCount(); ++p) {
            const ZrPhysicsContactPair::ContactPatch* patch = shapes->GetPatch(p);
            for (u32 k = 0; patch && k < patch->GetPointCount(); ++k) {
                const f32 depth = std::fabs(patch->GetPoint(k)->GetSeparation());
                if (depth >= best + FLT_EPSILON) {
                    best = depth;
                    normal = patch->GetNormal();
                }
            }
        }
    }
    if (best <= 0.0f)
        return;
    // The report's normals point from the pair's second actor to its first: towards the player when he is first.
    const bool first = pair.GetActor0() && pair.GetActor0()->GetTargetEntity() == &player;
    const f32 away = first ? best : -best;
    const ZrVec3 at = player.GetTranslation();
    player.SetTranslation(ZrVec3(at.m_fX + normal.m_fX * away, at.m_fY + normal.m_fY * away, at.m_fZ));
}

void ZrTrainingExerciseComponent::SetCoachIdle()
{
    const ZrLabel8 idle(ZrString8("COACHIDLE"));
    ZrPersonAiComponent* ai = m_kCoach ? ZrPersonAiComponent::FindIn(m_kCoach.Get()) : nullptr;
    if (ai && ai->GetCurrentAiAnimationName() != idle)
        ai->RunAnimation(idle, ZrLabel8(), true);
}

bool ZrTrainingExerciseComponent::CreateCoach(const ZrPath& description, const ZrVec3& position, u32 value,
                                              ZrLabel8 setup)
{
    ZrComponentsTarget* owner = GetOwner();
    ZrActivity* activity = owner && ZrRttiClass::IsKindOf(owner->GetRtti(), ZrActivity::GetStaticRtti())
                               ? static_cast<ZrActivity*>(owner)
                               : nullptr;
    if (!activity) {
        ZR_LOG_WARNING("%s", "An exercise outside an activity makes no coach\n");
        return false;
    }
    ZrRefPtr<ZrParameterTable> table(new ZrParameterTable());
    const ZrSquadData squad = ZrUserSquadData::GetCurrent().GetSquad();
    if (!squad.IsNull()) {
        ZrColor first, second;
        squad.GetKitColour(&first, 0, false, 0);
        squad.GetKitColour(&second, 0, false, 1);
        ZrString16 text;
        table->SetParam(ZrString8("Color01"), text.FromUtf8(ZrAiAgentSetupManager::ColourText(first).c_str()));
        table->SetParam(ZrString8("Color02"), text.FromUtf8(ZrAiAgentSetupManager::ColourText(second).c_str()));
    }
    // A set-up label dresses him in its man's model; without one (or without a model) his description's stands.
    if (!setup.IsEmpty()) {
        const ZrAiAgentSetupManager* setups = ZrAiAgentSetupManager::FindInLevel(activity->GetLevel());
        const ZrPath model = setups ? setups->GetSetupModelOfGender(setup, ZrLabel8("Men"))
                                  : ZrPath(static_cast<const char16_t*>(nullptr));
        if (model.IsValid() && !model.IsEmpty())
            table->SetParam(ZrString8("ModelParam"), model.ToString16());
        else
            ZR_LOG_WARNING("The coach's set-up 0x%08x gives no man's model: he takes his description's\n",
                           unsigned(setup.m_uValue));
    }
    // The factory names a missing file or one without a person.
    const ZrRefPtr<ZrObject> made =
        ZrEntityFactory::CreateAndInitialize(description, table.Get(), ZrPersonEntity::GetStaticRtti(), nullptr);
    ZrRefPtr<ZrPersonEntity> coach(ZrPersonEntity::DynamicCast(made.Get()));
    if (!coach)
        return false;
    if (!activity->AttachEntity(coach.Get(), g_uPriorityCharacter)) {
        ZR_LOG_WARNING("Cannot attach the coach %s to %s\n", coach->GetName().CStr(), activity->GetName().CStr());
        return false;
    }
    if (m_kCoach && m_kCoach != coach)
        activity->DetachEntity(m_kCoach.Get());
    HoldCoach(coach.Get());
    PlaceInExercise(coach.Get());
    coach->SetTranslation(position);
    if (auto* staff = ZrRttiKindCast<ZrCoachEntity>(coach.Get()))
        staff->SetCoachType(value);
    if (auto* ai = ZrRttiKindCast<ZrCoachAiComponent>(coach->GetAiComponent()))
        ai->SetExerciseComponent(this);
    return true;
}

void ZrTrainingExerciseComponent::HoldCoach(ZrPersonEntity* coach)
{
    // A coach let go serves this exercise no more.
    if (m_kCoach && m_kCoach != coach)
        if (auto* ai = ZrRttiKindCast<ZrCoachAiComponent>(m_kCoach->GetAiComponent());
            ai && ai->GetExerciseComponent() == this)
            ai->SetExerciseComponent(nullptr);
    m_kCoach = coach;
}

bool ZrTrainingExerciseComponent::OnTargetDetach(bool bulk)
{
    m_pOwnerActivity = nullptr;
    if (m_kContactSource) {
        m_kContactSource->GetContactDelegates().Remove(ZrDelegate(this, &ZrTrainingExerciseComponent::OnSceneContact));
        m_kContactSource = nullptr;
    }
    RemoveAllBalls();
    if (m_kCoach) {
        const ZrRefPtr<ZrPersonEntity> coach(m_kCoach);
        HoldCoach(nullptr);
        ZrComponentsTarget* owner = GetOwner();
        if (owner && ZrRttiClass::IsKindOf(owner->GetRtti(), ZrActivity::GetStaticRtti()))
            static_cast<ZrActivity*>(owner)->DetachEntity(coach.Get());
    }
    return ZrActivityComponent::OnTargetDetach(bulk);
}

std::vector<ZrEntity*> ZrTrainingExerciseComponent::FindLocationObjects(const char* fragment) const
{
    std::vector<ZrEntity*> found;
    ZrEntity* root = m_pExercise ? m_pExercise->GetTrainingExerciseEntity() : nullptr;
    for (u32 i = 0; root && i < root->GetAttachmentCount(); ++i) {
        const ZrEntityAttachment* attachment = root->GetAttachment(i);
        ZrEntity* child = attachment->GetParent() == root ? attachment->GetChild() : nullptr;
        if (child && std::strstr(child->GetName().CStr(), fragment))
            found.push_back(child);
    }
    return found;
}

bool ZrTrainingExerciseComponent::GetNodeTransform(const ZrEntity* object, const char* node, ZrVec3& position,
                                                   ZrVec3& direction)
{
    if (!object)
        return false;
    position = object->GetTranslation();
    direction = object->GetForward();
    const ZrSceneGraphNode* found = object->GetSceneGraphNode(ZrString8(node));
    if (!found)
        return false;
    // From the entity's own transform: a scene not drawn yet has no world transforms.
    const ZrMat3 rotation = object->GetRotation();
    position = Add(position, rotation.Transform(found->GetLocalTranslation()), 1.0f);
    direction = rotation.Transform(found->GetLocalRotation().Transform(ZrVec3(1.0f, 0.0f, 0.0f)));
    return true;
}

ZrLabel8 ZrTrainingExerciseComponent::GetTagParameter(const ZrEntity* object, const char* name)
{
    return object ? ZrTagList::FindParameter(object->GetTags(), ZrLabel8(name)) : ZrLabel8();
}

void ZrTrainingExerciseComponent::HoldForExercise(ZrPlayerBaseEntity* player, const ZrVec3& point,
                                                  const ZrVec3& direction)
{
    if (ZrPlayerTrainingTasksComponent* tasks = player ? ZrPlayerTrainingTasksComponent::FindIn(player) : nullptr)
        tasks->SetControlledByExercise(false, point, direction);
}

bool ZrTrainingExerciseComponent::SetPlannerAttribute(ZrPlayerBaseEntity* player, ZrLabel8 name, bool value)
{
    ZrGomap* gomap = player ? player->GetGomap() : nullptr;
    if (!gomap)
        return false;
    gomap->GetAttributes()->SetAttributeBool(name, value);
    return true;
}

bool ZrTrainingExerciseComponent::FinishTherapy(ZrPlayerBaseEntity* player)
{
    const ZrLabel8 finished("TherapyFinished");
    ZrGomap* gomap = player ? player->GetGomap() : nullptr;
    if (!gomap || gomap->HasStatusEffect(finished))
        return false;
    const f32 now = gomap->GetPlannerTime();
    ZrGomapModifiersHelper::ExecuteModifierFromLibrary(gomap, ZrLabel8("PlayerEndPerformExerciseModifier"), now, now);
    gomap->GetAttributes()->SetAttributeBool(finished, true);
    gomap->RequestReplan();
    return true;
}

ZrRefPtr<ZrPersonEntity> ZrTrainingExerciseComponent::CreateChicken()
{
    // Created and initialised: a chicken read from its description gets its AI only from its post-creation.
    ZrRefPtr<ZrObject> made = ZrEntityFactory::CreateAndInitialize(ZrPath(g_kPunishmentChickenModelPath), nullptr,
                                                                   ZrPersonEntity::GetStaticRtti(), nullptr);
    return ZrRefPtr<ZrPersonEntity>(ZrRttiKindCast<ZrPersonEntity>(made.Get()));
}
