// ZrPeopleCollisionsSolverManager: the standing spots people of the club world have reserved, so that two people
// never pick the same place. People are upright cylinders: two spots collide closer than the cylinder's diameter.
// A level component without an update of its own; the mobile and person AI call it.
#pragma once

#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrComponentsTarget;
class ZrEntity;

class ZrPeopleCollisionsSolverManager : public ZrLevelComponent
{
public:
    // Rotations of the free-spot search: one full turn in steps of 18 degrees.
    static constexpr u32 SEARCH_STEPS = 20;

    ZrPeopleCollisionsSolverManager();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrPeopleCollisionsSolverManager* FindInLevel(const ZrComponentsTarget* level);

    // Off the walkable surface, or closer than the diameter to a reservation (those at the ignored position or of
    // the ignored owner aside).
    bool IsPositionBlocked(const ZrVec3& position, const ZrVec3& ignoredPosition, const ZrEntity* ignoredOwner) const;
    // False (nothing added) when the same position is reserved already, whoever holds it.
    bool Reserve(ZrEntity* owner, const ZrVec3& position);
    // The owner's first reservation.
    void ReleaseReservation(const ZrEntity* owner);
    // The owner's first reservation elsewhere than the kept position.
    void ReleaseOtherReservation(const ZrEntity* owner, const ZrVec3& kept);
    // Turns position about the centre in steps of 18 degrees, up to a full turn, and writes the first walkable,
    // unblocked candidate to it; false (position unchanged) when none is free.
    bool FindFreePositionAround(const ZrVec3& centre, ZrVec3& position, const ZrEntity* owner) const;

    u32 GetReservationCount() const { return u32(m_kReservations.size()); }

private:
    struct Reservation
    {
        f32 m_fKey; // |position|^2, to find an equal entry quickly
        ZrVec3 m_vPosition;
        const ZrEntity* m_pOwner; // not counted: people release their spots before they go
    };
    std::vector<Reservation> m_kReservations;
};
