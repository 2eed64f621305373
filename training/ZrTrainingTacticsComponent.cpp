// ZrTrainingTacticsComponent: the board, the chairs, the coach's calls and explanations and the rounds.
#include "training/ZrTrainingTacticsComponent.h"

#include "ai/ZrLockersRoomChairs.h"
#include "ai/ZrPersonAiComponent.h"
#include "ai/ZrStaffAiComponents.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/settings/ZrCareerTrainingSettings.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "match/helpers/ZrMatchVector.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrGameplayInterpreter.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingDrills.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "world/ZrPersonEntity.h"
#include "world/ZrStaffEntities.h"

#include <algorithm>
#include <cfloat>

namespace
{
ZrPersonAiComponent* TacticsAiOf(ZrEntity* person)
{
    return person ? ZrPersonAiComponent::FindIn(person) : nullptr;
}
} // namespace

const ZrLabel8 ZrTrainingTacticsComponent::SAT_DOWN("SITDOWNSTATICCHAIR");
const ZrLabel8 ZrTrainingTacticsComponent::LISTENING("TRAININGTACTICALLESSON");
const ZrLabel8 ZrTrainingTacticsComponent::GET_ATTENTION("GETATTENTION");
const ZrLabel8 ZrTrainingTacticsComponent::EXPLAIN_TACTICS("EXPLAINTACTICS");
const ZrLabel8 ZrTrainingTacticsComponent::EXPLAIN_MOTIVATION("EXPLAINMOTIVATION");
const ZrLabel8 ZrTrainingTacticsComponent::EXPLAIN_CREATIVITY("EXPLAINCREATIVITY");
const ZrLabel8 ZrTrainingTacticsComponent::EMPTY_ROOM("EmptyRoom");

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingTacticsComponent, "ZrTrainingTacticsComponent", ZrTrainingExerciseComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingTacticsComponent, 6, nullptr)

ZrTrainingTacticsComponent::ZrTrainingTacticsComponent()
{
    SetName(ZrString8("TrainingTacticsComponent"));
}

ZrTrainingTacticsComponent::~ZrTrainingTacticsComponent() = default;

ZrLabel8 ZrTrainingTacticsComponent::ExplanationOfType(u32 type)
{
    switch (type) {
    case ZrTrainingExercisesDataTypes::EXERCISE_TYPE_TACTICS_CREATIVITY:
        return EXPLAIN_CREATIVITY;
    case ZrTrainingExercisesDataTypes::EXERCISE_TYPE_TACTICS_DETERMINATION:
    case ZrTrainingExercisesDataTypes::EXERCISE_TYPE_TACTICS_LEADERSHIP:
        return EXPLAIN_MOTIVATION;
    default:
        return EXPLAIN_TACTICS;
    }
}

bool ZrTrainingTacticsComponent::IsCoachEntity(const ZrEntity* entity) const
{
    return entity && GetCoach() && static_cast<const ZrEntity*>(GetCoach()) == entity;
}

ZrObject* ZrTrainingTacticsComponent::GetChairOf(const ZrPlayerBaseEntity* player) const
{
    for (const auto& seat : m_aChairs)
        if (player && seat.first == player)
            return seat.second;
    return nullptr;
}

void ZrTrainingTacticsComponent::SetStartPosition(const ZrVec3& position, const ZrVec3& direction)
{
    m_vSpot = position;
    const ZrVec3 unit = ZrMatchVector::Unit(direction);
    m_vForward = ZrVec3(-unit.m_fX, -unit.m_fY, -unit.m_fZ);
    m_vForward.Cross(ZrVec3(0.0f, 0.0f, 1.0f), m_vSide);
    const ZrLevel* level = FindOwnerLevel();
    ZrGameplayInterpreter* objects = level ? level->GetGameplayInterpreter() : nullptr;
    m_pBoard = objects ? ZrRttiKindCast<ZrEntity>(objects->TryGetLevelObject(ZrLabel8("TacticsBoard"))) : nullptr;
    if (!m_pBoard)
        ZR_LOG_ERROR("%s", "ZrTrainingTacticsComponent: the level has no \"TacticsBoard\"; the coach stands at the spot\n");
    const ZrVec3 board = m_pBoard ? m_pBoard->GetTranslation() : position;
    m_vCoachPosition = ZrVec3(board.m_fX + g_fTrainingTacticCoachDist * m_vForward.m_fX,
                              board.m_fY + g_fTrainingTacticCoachDist * m_vForward.m_fY, 0.0f);
    if (!GetCoach())
        CreateCoach(ZrPath::FromSetting("ZR_TRAINING_TACTIC_COACH_MODEL_PATH", g_kTrainingTacticCoachModelPath,
                                        u"Character\\Npcs\\AssistantManager.xml"),
                    m_vCoachPosition, TACTICS_COACH, ZrLabel8());
    PlaceCoach();
}

void ZrTrainingTacticsComponent::PlaceCoach()
{
    ZrPersonEntity* coach = GetCoach();
    if (!coach)
        return;
    if (ZrPersonAiComponent* ai = TacticsAiOf(coach)) {
        ai->MoveToPoint(m_vCoachPosition, m_vSide, true, true, ai->GetUrgency(m_vCoachPosition), 0);
        ai->SetTargetToLookAt(nullptr);
    }
    m_bCoachReady = false;
    m_bLessonRunning = false;
}

bool ZrTrainingTacticsComponent::SetCoach(ZrPersonEntity* coach)
{
    ZrPersonEntity* old = GetCoach();
    if (old && coach)
        return false;
    if (coach) {
        if (auto* staff = ZrRttiKindCast<ZrCoachEntity>(coach))
            staff->SetCoachType(TACTICS_COACH);
        if (auto* ai = ZrRttiKindCast<ZrCoachAiComponent>(coach->GetAiComponent()))
            ai->SetExerciseComponent(this);
        HoldCoach(coach);
        PlaceCoach();
        return true;
    }
    if (old) {
        if (auto* ai = ZrRttiKindCast<ZrCoachAiComponent>(old->GetAiComponent()))
            ai->SetExerciseComponent(nullptr);
        if (ZrPersonAiComponent* ai = TacticsAiOf(old))
            ai->GoWait(false);
    }
    m_bCoachReady = false;
    m_bLessonRunning = false;
    HoldCoach(nullptr);
    return true;
}

void ZrTrainingTacticsComponent::SeatPlayer(ZrPlayerBaseEntity* player)
{
    ZrObject* chair = ZrLockersRoomChairs(FindOwnerLevel()).TakeFreeChair(player);
    if (!chair) {
        ZR_LOG_ERROR("%s", "Cannot find a free chair in the lockers room.\n");
        return;
    }
    m_aChairs.emplace_back(player, chair);
    ZrEntity* seat = ZrRttiKindCast<ZrEntity>(chair);
    if (ZrPlayerTrainingTasksComponent* tasks = ZrPlayerTrainingTasksComponent::FindIn(player))
        tasks->SetControlledByExercise(false, player->GetTranslation(), player->GetForward());
    ZrPersonAiComponent* ai = TacticsAiOf(player);
    if (!ai || !seat)
        return;
    ZrVec3 at, facing;
    if (GetNodeTransform(seat, "D_Bip01_Ground", at, facing)) {
        // A sit asked now would be dropped by the walk: he sits once he stands at the chair (see Update).
        ai->MoveToPoint(at, facing, true, true, ai->GetUrgency(at), 0);
        m_aWalkingToChair.push_back(player);
        return;
    }
    ai->GoSitOnChair(ZrLabel8(seat->GetName()), false);
}

void ZrTrainingTacticsComponent::SitWhoReachedTheirChairs()
{
    for (auto it = m_aWalkingToChair.begin(); it != m_aWalkingToChair.end();) {
        ZrPlayerBaseEntity* player = *it;
        auto* seat = ZrRttiKindCast<ZrEntity>(GetChairOf(player));
        ZrPersonAiComponent* ai = TacticsAiOf(player);
        ZrVec3 at, facing;
        if (!seat || !ai || !GetNodeTransform(seat, "D_Bip01_Ground", at, facing)) {
            it = m_aWalkingToChair.erase(it);
            continue;
        }
        const ZrVec3 here = player->GetTranslation();
        const f32 dx = here.m_fX - at.m_fX;
        const f32 dy = here.m_fY - at.m_fY;
        if (ai->WillFollowPath() || dx * dx + dy * dy > CHAIR_REACHED_METRES * CHAIR_REACHED_METRES) {
            ++it;
            continue;
        }
        ai->GoSitOnChair(ZrLabel8(seat->GetName()), true);
        it = m_aWalkingToChair.erase(it);
    }
}

bool ZrTrainingTacticsComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8)
{
    if (!player || IsParticipant(player))
        return false;
    AddParticipantAt(player, FLT_MAX);
    SeatPlayer(player);
    RollInjuryRisk(player);
    return true;
}

void ZrTrainingTacticsComponent::StartLesson()
{
    if (!m_bCoachReady || m_bLessonRunning)
        return;
    if (ZrPersonAiComponent* ai = TacticsAiOf(GetCoach()))
        ai->RunAnimation(GET_ATTENTION, ZrLabel8());
    ResetRoundTimers();
    m_bLessonRunning = true;
}

bool ZrTrainingTacticsComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    const bool coach = IsCoachEntity(entity);
    const bool explanation = event == EXPLAIN_TACTICS || event == EXPLAIN_MOTIVATION || event == EXPLAIN_CREATIVITY;
    if (event == SAT_DOWN) {
        ZrPlayerBaseEntity* player = ZrRttiKindCast<ZrPlayerBaseEntity>(static_cast<ZrObject*>(entity));
        if (!player || !IsParticipant(player))
            return true;
        if (ZrPersonAiComponent* ai = TacticsAiOf(player))
            ai->RunAnimation(LISTENING, ZrLabel8());
        StartRoundTimer(player);
        StartLesson();
        return true;
    }
    if (event == GET_ATTENTION || explanation) {
        if (!coach || !m_bCoachReady)
            return true;
        if (GetParticipants().empty())
            return OnExerciseEvent(GetCoach(), EMPTY_ROOM);
        // After an explanation the coach calls for attention one time in four, else explains again.
        const bool call = explanation && (GetRandom().Next() & 3u) == 0;
        if (ZrPersonAiComponent* ai = TacticsAiOf(GetCoach())) {
            if (call)
                ai->RunAnimation(GET_ATTENTION, ZrLabel8());
            else
                ai->RunEntityInteractionAnimation(ExplanationOfType(GetExerciseType()), ZrLabel8(), m_pBoard, nullptr,
                                                  false);
        }
        return true;
    }
    if (event == EMPTY_ROOM) {
        if (GetCoach()) {
            SetCoachIdle();
            m_bLessonRunning = false;
        }
        return true;
    }
    if (event == ZrTrainingDrills::READY && coach) {
        if (m_bCoachReady)
            return true;
        m_bCoachReady = true;
        if (!GetParticipants().empty())
            StartLesson();
        else
            SetCoachIdle();
        return true;
    }
    return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
}

void ZrTrainingTacticsComponent::Update(ZrUpdateContext&)
{
    SitWhoReachedTheirChairs();
    if (GetCoach() && !GetParticipants().empty() && m_bLessonRunning)
        UpdateRounds();
}

bool ZrTrainingTacticsComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    if (!player || !IsParticipant(player))
        return false;
    if (stop)
        if (ZrPersonAiComponent* ai = TacticsAiOf(player))
            ai->StopCurrentState(0);
    ZrTrainingExerciseComponent::RemovePlayer(player, stop);
    if (GetParticipants().empty() && GetCoach())
        OnExerciseEvent(GetCoach(), EMPTY_ROOM);
    m_aWalkingToChair.erase(std::remove(m_aWalkingToChair.begin(), m_aWalkingToChair.end(), player),
                            m_aWalkingToChair.end());
    m_aChairs.erase(std::remove_if(m_aChairs.begin(), m_aChairs.end(),
                                   [player](const std::pair<ZrPlayerBaseEntity*, ZrObject*>& seat) {
                                       return seat.first == player;
                                   }),
                    m_aChairs.end());
    return ZrLockersRoomChairs(FindOwnerLevel()).ReleaseChair(player);
}
