// ZrVehicleEntity: the vehicle's reflection and its data component.
#include "ai/ZrVehicleEntity.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "world/ZrVehicleDataComponent.h"

namespace
{
constexpr u16 VEHICLE_FLAGS = ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT;

void BuildVehicle(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrVehicleEntity, &ZrVehicleEntity::SetLightBeamState>(type, "SetLightBeamState");
    ZrRttiRegisterMethod<ZrVehicleEntity, &ZrVehicleEntity::GetVehicleDataComponent>(type, "GetVehicleDataComponent");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrVehicleEntity, "ZrVehicleEntity", ZrAiAgentEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrVehicleEntity, VEHICLE_FLAGS, BuildVehicle)

ZrVehicleEntity::ZrVehicleEntity() = default;

ZrVehicleEntity::~ZrVehicleEntity() = default;

ZrVehicleEntity* ZrVehicleEntity::DynamicCast(ZrObject* object)
{
    return ZrRttiKindCast<ZrVehicleEntity>(object);
}

bool ZrVehicleEntity::PostCreate()
{
    if (!m_kData)
        m_kData = new ZrVehicleDataComponent();
    return m_kData->GetOwner() == this || AttachComponent(m_kData.Get());
}
