// ZrPeopleCollisionsSolverManager: the reservations and the free-spot search.
#include "ai/ZrPeopleCollisionsSolverManager.h"

#include "ai/ZrClubWorldAiSettings.h"
#include "ai/ZrPath3DManager.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"

#include <cmath>

namespace
{

constexpr f32 COLLISION_EPS = 1.1920929e-7f;
constexpr f32 COLLISION_STEP_ANGLE = 0.31415927f;

bool OnWalkableSurface(const ZrVec3& position)
{
    const ZrPath3DManager* paths = ZrPath3DManager::Get();
    return paths && paths->IsOnWalkableSurface(position);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPeopleCollisionsSolverManager, "ZrPeopleCollisionsSolverManager", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPeopleCollisionsSolverManager, 6, nullptr)

ZrPeopleCollisionsSolverManager::ZrPeopleCollisionsSolverManager()
{
    // Called, never updated.
    SetHasUpdateWork(false);
}

ZrPeopleCollisionsSolverManager* ZrPeopleCollisionsSolverManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? ZrRttiKindCast<ZrPeopleCollisionsSolverManager>(level->GetComponentByRtti(GetStaticRtti()))
                 : nullptr;
}

bool ZrPeopleCollisionsSolverManager::IsPositionBlocked(const ZrVec3& position, const ZrVec3& ignoredPosition,
                                                        const ZrEntity* ignoredOwner) const
{
    if (!OnWalkableSurface(position))
        return true;
    for (const Reservation& reservation : m_kReservations) {
        if (reservation.m_vPosition.IsEqual(ignoredPosition) || reservation.m_pOwner == ignoredOwner)
            continue;
        const ZrVec3 d(reservation.m_vPosition.m_fX - position.m_fX, reservation.m_vPosition.m_fY - position.m_fY,
                       reservation.m_vPosition.m_fZ - position.m_fZ);
        if (d.SquaredLength() < g_fGamePeopleCylinderDiameterSquared)
            return true;
    }
    return false;
}

bool ZrPeopleCollisionsSolverManager::Reserve(ZrEntity* owner, const ZrVec3& position)
{
    const f32 key = position.SquaredLength();
    for (const Reservation& reservation : m_kReservations)
        if (std::fabs(reservation.m_fKey - key) < COLLISION_EPS && reservation.m_vPosition.IsEqual(position))
            return false;
    m_kReservations.push_back({key, position, owner});
    return true;
}

void ZrPeopleCollisionsSolverManager::ReleaseReservation(const ZrEntity* owner)
{
    for (auto it = m_kReservations.begin(); it != m_kReservations.end(); ++it) {
        if (it->m_pOwner == owner) {
            m_kReservations.erase(it);
            return;
        }
    }
}

void ZrPeopleCollisionsSolverManager::ReleaseOtherReservation(const ZrEntity* owner, const ZrVec3& kept)
{
    for (auto it = m_kReservations.begin(); it != m_kReservations.end(); ++it) {
        if (it->m_pOwner == owner && !it->m_vPosition.IsEqual(kept)) {
            m_kReservations.erase(it);
            return;
        }
    }
}

bool ZrPeopleCollisionsSolverManager::FindFreePositionAround(const ZrVec3& centre, ZrVec3& position,
                                                             const ZrEntity* owner) const
{
    const f32 c = std::cos(COLLISION_STEP_ANGLE), s = std::sin(COLLISION_STEP_ANGLE);
    ZrVec3 v(position.m_fX - centre.m_fX, position.m_fY - centre.m_fY, position.m_fZ - centre.m_fZ);
    for (u32 i = 0; i < SEARCH_STEPS; ++i) {
        v = ZrVec3(c * v.m_fX - s * v.m_fY, s * v.m_fX + c * v.m_fY, v.m_fZ);
        const ZrVec3 candidate(centre.m_fX + v.m_fX, centre.m_fY + v.m_fY, centre.m_fZ + v.m_fZ);
        if (OnWalkableSurface(candidate) && !IsPositionBlocked(candidate, centre, owner)) {
            position = candidate;
            return true;
        }
    }
    return false;
}
