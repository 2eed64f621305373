// ZrPlayerMarkingComponent: the assignment, the orders and their application, and the owner check.
#include "match/marking/ZrPlayerMarkingComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrObject.h"
#include "core/ZrLogger.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/helpers/ZrMatchVector.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrRttiClass.h"

#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerMarkingComponent, "ZrPlayerMarkingComponent", ZrEntityComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerMarkingComponent, 6, nullptr)

namespace
{
// The box of an ordered attacker is grown by this much before the second order lapses.
constexpr f32 ORDER_BOX_MARGIN = 5.0f;
// pi / 3: the owner faces the ball carrier.
constexpr f32 CARRIER_FACING_ANGLE = 1.0471976f;

ZrPlayerTasksComponent* MarkingTasksOf(const ZrPlayerEntity* player)
{
    return player ? player->GetTasksComponent() : nullptr;
}

f32 MarkingPlaneDistance(const ZrVec3& a, const ZrVec3& b)
{
    return std::hypot(a.m_fX - b.m_fX, a.m_fY - b.m_fY);
}

// Within 0.25 m of the player or within the angle of his facing.
bool IsFacingWithin(const ZrPlayerEntity& player, const ZrVec3& point, f32 angle)
{
    const ZrVec3& at = player.GetTranslation();
    const f32 dx = point.m_fX - at.m_fX;
    const f32 dy = point.m_fY - at.m_fY;
    const f32 length = std::hypot(dx, dy);
    if (length < 0.25f)
        return true;
    const ZrVec3 forward = player.GetForward();
    const f32 forwardLength = std::hypot(forward.m_fX, forward.m_fY);
    if (forwardLength <= 0.0f)
        return false;
    const f32 cosine = (forward.m_fX * dx + forward.m_fY * dy) / (forwardLength * length);
    return cosine >= std::cos(angle);
}
} // namespace

ZrPlayerMarkingComponent::ZrPlayerMarkingComponent() = default;

ZrPlayerMarkingComponent::~ZrPlayerMarkingComponent() = default;

ZrPlayerMarkingComponent* ZrPlayerMarkingComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrPlayerMarkingComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrPlayerMarkingComponent::OnTargetAttach()
{
    ZrPlayerEntity* player = ZrPlayerEntity::DynamicCast(GetOwner());
    if (!player) {
        const ZrObject* owner = GetOwner();
        ZR_LOG_WARNING("%s can be attached only to ZrPlayerEntity\n", owner ? owner->GetDebugName().CStr() : "");
        return false;
    }
    m_pOwnerPlayer = player;
    return ZrEntityComponent::OnTargetAttach();
}

void ZrPlayerMarkingComponent::Reset()
{
    ++m_uResets;
    Clear();
}

void ZrPlayerMarkingComponent::Clear()
{
    m_pMarkedAttacker = nullptr;
    m_kMarkingPoint = ZrVec3(0.0f, 0.0f, 0.0f);
    m_fWeight = 0.0f;
    for (u32 i = 0; i < ORDER_COUNT; ++i) {
        m_abOrderSet[i] = false;
        m_aiOrderTarget[i] = NO_TARGET;
    }
    m_abReserved[0] = m_abReserved[1] = false;
}

void ZrPlayerMarkingComponent::RecordMarker(ZrPlayerEntity& attacker) const
{
    ZrPlayerTasksComponent* tasks = MarkingTasksOf(&attacker);
    if (!tasks)
        return;
    tasks->SetMarkedBy(m_pOwnerPlayer);
    if (tasks->GetLastMarker() != m_pOwnerPlayer) {
        tasks->RestartMarkingTimer();
        tasks->SetLastMarker(m_pOwnerPlayer);
    }
}

void ZrPlayerMarkingComponent::SetMarkedAttacker(ZrPlayerEntity* attacker, const ZrVec3& point, f32 weight)
{
    if (!attacker && m_pMarkedAttacker) {
        if (ZrPlayerTasksComponent* tasks = MarkingTasksOf(m_pMarkedAttacker))
            tasks->SetMarkedBy(nullptr);
    }
    if (attacker)
        RecordMarker(*attacker);
    m_pMarkedAttacker = attacker;
    m_kMarkingPoint = point;
    m_fWeight = weight;
}

void ZrPlayerMarkingComponent::SetOrder(EOrder order, bool set, i32 target)
{
    if (order >= ORDER_COUNT)
        return;
    m_abOrderSet[order] = set;
    m_aiOrderTarget[order] = target;
}

i32 ZrPlayerMarkingComponent::GetOrderedTarget() const
{
    for (EOrder order : {ORDER_THIRD, ORDER_FIRST, ORDER_SECOND}) {
        if (m_abOrderSet[order])
            return m_aiOrderTarget[order];
    }
    return NO_TARGET;
}

bool ZrPlayerMarkingComponent::ApplyMarkingOrder(ZrTeamComponent& team)
{
    if (!HasMarkingOrder())
        return false;
    m_abReserved[0] = m_abReserved[1] = false;
    const ZrVec3& g = team.GetOwnGoal();
    const EOrder order = m_abOrderSet[ORDER_THIRD] ? ORDER_THIRD : m_abOrderSet[ORDER_SECOND] ? ORDER_SECOND : ORDER_FIRST;
    const ZrTeamComponent* opponents = team.GetOpponent();
    const i32 index = m_aiOrderTarget[order];
    ZrPlayerEntity* target = opponents && index >= 0 ? opponents->GetPlayer(u32(index)) : nullptr;
    if (!target || !m_pOwnerPlayer)
        return true;
    ZrPlayerTasksComponent* targetTasks = MarkingTasksOf(target);
    const bool markedByOwner = targetTasks && targetTasks->GetMarkedBy() == m_pOwnerPlayer;
    if (!markedByOwner && m_abOrderSet[ORDER_SECOND]) {
        SetOrder(ORDER_SECOND, false, NO_TARGET);
        return true;
    }
    const ZrVec3& at = target->GetTranslation();
    const ZrVec3 u = ZrMatchVector::Unit(ZrMatchVector::Sub(g, at));
    const f32 k = 0.25f * std::sqrt(ZrMatchVector::Sub(m_pOwnerPlayer->GetTranslation(), at).SquaredLength()) + 1.0f;
    m_pMarkedAttacker = target;
    m_kMarkingPoint = ZrMatchVector::AddScaled(at, u, k);
    RecordMarker(*target);
    const ZrMatchActivity* match = m_pMatch ? m_pMatch : team.Match();
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    // The defended box: side 0's when the side attacks side 1 (its side flag set).
    if (match && pitches &&
        !pitches->IsInsideBox(match->GetPitchId(), team.GetSideFlag(), at, ORDER_BOX_MARGIN, false))
        SetOrder(ORDER_SECOND, false, NO_TARGET);
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    ZrPlayerEntity* carrier = ball ? ball->GetOwnerPlayer() : nullptr;
    if (!carrier)
        return true;
    // Distances go to the defended goal's centre: the unit direction u is no point on the pitch.
    const ZrPlayerTasksComponent* carrierTasks = MarkingTasksOf(carrier);
    const ZrPlayerEntity* m = carrierTasks ? carrierTasks->GetMarkedBy() : nullptr;
    const f32 carrierDistance = MarkingPlaneDistance(carrier->GetTranslation(), g);
    const f32 ownerDistance = MarkingPlaneDistance(m_pOwnerPlayer->GetTranslation(), g);
    if (m) {
        const f32 markerDistance = MarkingPlaneDistance(m->GetTranslation(), g);
        if (markerDistance < carrierDistance && ownerDistance < markerDistance && m_abOrderSet[ORDER_SECOND]) {
            SetOrder(ORDER_SECOND, false, NO_TARGET);
            return true;
        }
    } else if (carrier != target && m_abOrderSet[ORDER_SECOND]) {
        SetOrder(ORDER_SECOND, false, NO_TARGET);
        return true;
    }
    if (IsFacingWithin(*m_pOwnerPlayer, carrier->GetTranslation(), CARRIER_FACING_ANGLE) && m_abOrderSet[ORDER_SECOND] &&
        ownerDistance > 0.4f * carrierDistance)
        SetOrder(ORDER_SECOND, false, NO_TARGET);
    return true;
}
