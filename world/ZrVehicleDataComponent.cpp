// ZrVehicleDataComponent: the seats, the speeds and the seats' node names.
#include "world/ZrVehicleDataComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <cstdio>

namespace
{
constexpr u32 DEFAULT_SEATS = 2;

void BuildVehicleData(ZrRttiGenericClass* type)
{
    using V = ZrVehicleDataComponent;
    ZrRttiRegisterMethod<V, &V::SetNumSeats>(type, "SetNumSeats");
    ZrRttiRegisterMethod<V, &V::GetNumSeats>(type, "GetNumSeats");
    ZrRttiRegisterMethod<V, &V::SetDriver>(type, "SetDriver");
    ZrRttiRegisterMethod<V, &V::SetPassenger>(type, "SetPassenger");
    ZrRttiRegisterMethod<V, &V::AddPassenger>(type, "AddPassenger");
    ZrRttiRegisterMethod<V, &V::SetIsBroken>(type, "SetIsBroken");
    ZrRttiRegisterMethod<V, &V::GetIsBroken>(type, "GetIsBroken");
    ZrRttiRegisterMethod<V, &V::RemovePassenger>(type, "RemovePassenger");
    ZrRttiRegisterMethod<V, &V::GetDriver>(type, "GetDriver");
    ZrRttiRegisterMethod<V, &V::GetPassenger>(type, "GetPassenger");
    ZrRttiRegisterMethod<V, &V::GetPassengerSeat>(type, "GetPassengerSeat");
    ZrRttiRegisterMethod<V, &V::GetNumPassengers>(type, "GetNumPassengers");
    ZrRttiRegisterMethod<V, &V::IsVehicleEmpty>(type, "IsVehicleEmpty");
    ZrRttiRegisterMethod<V, &V::IsVehicleFull>(type, "IsVehicleFull");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrVehicleDataComponent, "ZrVehicleDataComponent", ZrEntityComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrVehicleDataComponent, 6, BuildVehicleData)

ZrVehicleDataComponent::ZrVehicleDataComponent() : m_aSeats(DEFAULT_SEATS, nullptr)
{
}

ZrVehicleDataComponent* ZrVehicleDataComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrVehicleDataComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

void ZrVehicleDataComponent::SetNumSeats(u32 count)
{
    m_aSeats.resize(count, nullptr);
}

bool ZrVehicleDataComponent::SetPassenger(u32 seat, ZrEntity* entity)
{
    if (seat >= GetNumSeats() || m_aSeats[seat]) {
        ZR_LOG_ERROR("%s", "Failed to add passenger");
        return false;
    }
    m_aSeats[seat] = entity;
    ++m_uPassengers;
    return true;
}

i32 ZrVehicleDataComponent::AddPassenger(ZrEntity* entity)
{
    if (IsVehicleFull())
        return -1;
    for (u32 seat = 0; seat < GetNumSeats(); ++seat) {
        if (!m_aSeats[seat]) {
            m_aSeats[seat] = entity;
            ++m_uPassengers;
            return i32(seat);
        }
    }
    return -1;
}

void ZrVehicleDataComponent::RemovePassenger(ZrEntity* entity)
{
    for (ZrEntity*& seat : m_aSeats) {
        if (seat && seat == entity) {
            seat = nullptr;
            --m_uPassengers;
            return;
        }
    }
    ZR_LOG_ERROR("%s", "Passenger not found");
}

ZrEntity* ZrVehicleDataComponent::GetPassenger(u32 seat) const
{
    if (seat >= GetNumSeats()) {
        ZR_LOG_ERROR("%s", "Failed to add passenger");
        return nullptr;
    }
    return m_aSeats[seat];
}

i32 ZrVehicleDataComponent::GetPassengerSeat(const ZrEntity* entity) const
{
    for (u32 seat = 0; seat < GetNumSeats(); ++seat) {
        if (entity && m_aSeats[seat] == entity)
            return i32(seat);
    }
    ZR_LOG_ERROR("%s", "Passenger not found");
    return -1;
}

ZrString8 ZrVehicleDataComponent::GetSeatNodeName(u32 seat)
{
    if (seat == 0)
        return ZrString8("BIP01_CAR_DRI");
    if (seat == 1)
        return ZrString8("BIP01_CAR_PASS");
    char name[32];
    std::snprintf(name, sizeof(name), "BIP01_CAR_PASS%2u", seat - 1);
    return ZrString8(name);
}

f32 ZrVehicleDataComponent::GetCruiseSpeed() const
{
    return m_bBroken ? g_fGameVehicleCruiseSpeedBroken : g_fGameVehicleCruiseSpeed;
}

f32 ZrVehicleDataComponent::GetMaxSpeed() const
{
    return g_fGameVehicleMaxSpeed;
}

f32 ZrVehicleDataComponent::GetAcceleration() const
{
    return g_fGameVehicleAcceleration;
}
