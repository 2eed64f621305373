// ZrVehicleDataComponent: a club-world vehicle's seats and who sits in them (seat 0 is the driver's), whether it is
// broken, the speeds its AI drives with and the skeleton node each seat's person sits at. Seat indices from scripts
// are bounded by the seat count.
#pragma once

#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrEntity;

class ZrVehicleDataComponent : public ZrEntityComponent
{
public:
    // Two empty seats, not broken.
    ZrVehicleDataComponent();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrVehicleDataComponent* FindIn(const ZrComponentsTarget* entity);

    // Added seats are empty; the passenger count is not changed.
    void SetNumSeats(u32 count);
    u32 GetNumSeats() const { return u32(m_aSeats.size()); }
    bool SetDriver(ZrEntity* entity) { return SetPassenger(0, entity); }
    // False with "Failed to add passenger" for a seat past the last or a taken one.
    bool SetPassenger(u32 seat, ZrEntity* entity);
    // The first empty seat (the driver's included); -1 when full.
    i32 AddPassenger(ZrEntity* entity);
    // Empties the first seat holding the entity; "Passenger not found" when none does.
    void RemovePassenger(ZrEntity* entity);
    void SetIsBroken(bool broken) { m_bBroken = broken; }
    bool GetIsBroken() const { return m_bBroken; }
    ZrEntity* GetDriver() const { return GetPassenger(0); }
    // None for an empty seat; none with "Failed to add passenger" for a seat past the last.
    ZrEntity* GetPassenger(u32 seat) const;
    // -1 with "Passenger not found" when the entity sits nowhere.
    i32 GetPassengerSeat(const ZrEntity* entity) const;
    u32 GetNumPassengers() const { return m_uPassengers; }
    bool IsVehicleEmpty() const { return m_uPassengers == 0; }
    bool IsVehicleFull() const { return m_uPassengers == GetNumSeats(); }

    // "BIP01_CAR_DRI", "BIP01_CAR_PASS", then "BIP01_CAR_PASS" with seat - 1 as "%2d".
    static ZrString8 GetSeatNodeName(u32 seat);
    f32 GetCruiseSpeed() const;
    f32 GetMaxSpeed() const;
    f32 GetAcceleration() const;

private:
    // Not counted: the people outlive their ride. Empty seats are null.
    std::vector<ZrEntity*> m_aSeats;
    u32 m_uPassengers = 0;
    bool m_bBroken = false;
};
