// ZrTrainingLongRunComponent: the markers of the running track and each runner's next leg.
#include "training/ZrTrainingLongRunComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "match/ZrPlayerEntity.h"
#include "match/helpers/ZrMatchVector.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrModel.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <algorithm>
#include <cfloat>

namespace
{
const char* const TARGET_NAMES[] = {"RunningTrackTarget01", "RunningTrackTarget02", "RunningTrackTarget03",
                                    "RunningTrackTarget04"};
// A marker replaces the best only when it is nearer by more than this.
constexpr f32 NEARER_BY = 1.1920929e-07f;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingLongRunComponent, "ZrTrainingLongRunComponent", ZrTrainingExerciseComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingLongRunComponent, 6, nullptr)

ZrTrainingLongRunComponent::ZrTrainingLongRunComponent()
{
    SetName(ZrString8("TrainingLongRunComponent"));
}

ZrTrainingLongRunComponent::~ZrTrainingLongRunComponent() = default;

void ZrTrainingLongRunComponent::Update(ZrUpdateContext&)
{
    if (GetParticipants().empty())
        return;
    const std::vector<ZrPlayerBaseEntity*> pending = std::move(m_kPending);
    m_kPending.clear();
    for (ZrPlayerBaseEntity* runner : pending)
        if (IsParticipant(runner))
            SendToNextTarget(runner);
    UpdateRounds();
}

bool ZrTrainingLongRunComponent::OnTargetAttach()
{
    m_aTargets.clear();
    return ZrTrainingExerciseComponent::OnTargetAttach();
}

void ZrTrainingLongRunComponent::SetStartPosition(const ZrVec3& position, const ZrVec3& direction)
{
    m_vStart = position;
    m_vDirection = ZrMatchVector::Unit(direction);
    m_aTargets.clear();
    const ZrLevel* level = FindOwnerLevel();
    const ZrGameplayInterpreter* objects = level ? level->GetGameplayInterpreter() : nullptr;
    const ZrLabel8 tag("RunningTrackTarget");
    for (const char* name : TARGET_NAMES) {
        const ZrLabel8 label(name);
        if (!objects || !objects->HasTagType(label, tag))
            continue;
        m_aTargets.push_back(ZrRttiKindCast<ZrTargetVolume>(objects->TryGetLevelObject(label)));
    }
    if (std::none_of(m_aTargets.begin(), m_aTargets.end(), [](const ZrTargetVolume* t) { return t != nullptr; })) {
        if (!m_bWarned)
            ZR_LOG_WARNING("%s", "ZrTrainingLongRunComponent: no running track markers; the runners stand\n");
        m_bWarned = true;
    }
}

bool ZrTrainingLongRunComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8)
{
    if (!AddParticipant(player))
        return false;
    player->SetAnimationSpeedFrequency(player->GetAnimationFrequency(1));
    OnExerciseEvent(player, ZrLabel8("EventPlayerReady"));
    RollInjuryRisk(player);
    return true;
}

bool ZrTrainingLongRunComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    if (!IsParticipant(player))
        return true;
    m_kPending.erase(std::remove(m_kPending.begin(), m_kPending.end(), player), m_kPending.end());
    return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
}

bool ZrTrainingLongRunComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    ZrPlayerBaseEntity* runner = ZrPlayerBaseEntity::DynamicCast(entity);
    if (event != ZrLabel8("EventPlayerReady") || !IsParticipant(runner))
        return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
    // His person AI runs him; the tasks only hear the arrivals.
    const ZrPlayerEntity* player = ZrPlayerEntity::DynamicCast(entity);
    if (ZrPlayerTrainingTasksComponent* tasks = player ? player->GetTrainingTasksComponent() : nullptr)
        tasks->SetControlledByExercise(false, ZrVec3::Unset(), ZrVec3::Unset());
    SendToNextTarget(runner);
    return true;
}

u32 ZrTrainingLongRunComponent::FindNearestTarget(const ZrVec3& point) const
{
    u32 best = u32(m_aTargets.size());
    f32 bestDistance = FLT_MAX;
    for (u32 i = 0; i < m_aTargets.size(); ++i) {
        ZrVec3 at(0.0f, 0.0f, 0.0f);
        if (!m_aTargets[i] || !ZrGameplayInterpreter::GetObjectPosition(m_aTargets[i], &at))
            continue;
        const f32 distance = ZrMatchVector::Sub(at, point).SquaredLength();
        if (best == m_aTargets.size() || bestDistance - distance > NEARER_BY) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

u32 ZrTrainingLongRunComponent::GetLegSpeed(u32 next) const
{
    switch (GetExerciseLevel()) {
    case ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_LIGHT: return 1;
    case ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_MEDIUM: return next % 2 == 1 ? 2 : 1;
    default: return 2;
    }
}

bool ZrTrainingLongRunComponent::SendToNextTarget(ZrPlayerBaseEntity* runner)
{
    const u32 nearest = FindNearestTarget(runner->GetTranslation());
    if (nearest >= m_aTargets.size())
        return false;
    // Of the markers found, the one after the nearest; a null entry is no target, so the next real one is taken.
    u32 next = nearest;
    ZrVec3 target(0.0f, 0.0f, 0.0f);
    for (u32 tries = 0; tries < m_aTargets.size(); ++tries) {
        next = next + 1 >= m_aTargets.size() ? 0 : next + 1;
        if (m_aTargets[next] && ZrGameplayInterpreter::GetObjectPosition(m_aTargets[next], &target))
            break;
    }
    ZrPersonAiComponent* ai = runner->GetAiComponent();
    if (ai && ai->MoveToPoint(target, ZrVec3::Unset(), true, true, GetLegSpeed(next), 0))
        return true;
    // Asked again at the next update, never dropped.
    if (std::find(m_kPending.begin(), m_kPending.end(), runner) == m_kPending.end())
        m_kPending.push_back(runner);
    return false;
}
