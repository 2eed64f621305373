// ZrVehicleEntity: the vehicle's reflection, its data component and driving AI, its lights and its passengers.
#include "ai/ZrVehicleEntity.h"

#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrVehicleAiComponent.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrSceneGraphNode.h"
#include "screens/match/declarations/ZrOtherSubsystemSettings.h"
#include "world/ZrVehicleDataComponent.h"

namespace
{
constexpr u16 VEHICLE_FLAGS = ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT;
// The scene graph's visibility bit of the glow nodes.
constexpr u8 GLOW_VISIBILITY = 0x80;

void BuildVehicle(ZrRttiGenericClass* type)
{
    using C = ZrVehicleEntity;
    ZrRttiRegisterMethod<C, &C::SetLightBeamState>(type, "SetLightBeamState");
    ZrRttiRegisterMethod<C, &C::GetVehicleDataComponent>(type, "GetVehicleDataComponent");
    ZrRttiRegisterMethod<C, &C::GetDataComponent>(type, "GetDataComponent");
    ZrRttiRegisterMethod<C, &C::GetAiComponent>(type, "GetAiComponent");
    ZrRttiRegisterMethod<C, &C::ResetRotation>(type, "ResetRotation");
    ZrRttiRegisterMethod<C, &C::SetVehicleType>(type, "SetVehicleType");
    ZrRttiRegisterMethod<C, &C::GetVehicleType>(type, "GetVehicleType");
    ZrRttiRegisterMethod<C, &C::SendMessageToPassengers>(type, "SendMessageToPassengers");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrVehicleEntity, "ZrVehicleEntity", ZrAiAgentEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrVehicleEntity, VEHICLE_FLAGS, BuildVehicle)

ZrVehicleEntity::ZrVehicleEntity() = default;

ZrVehicleEntity::~ZrVehicleEntity() = default;

ZrVehicleEntity* ZrVehicleEntity::DynamicCast(ZrObject* object)
{
    return object ? ZrRttiKindCast<ZrVehicleEntity>(object) : nullptr;
}

ZrVehicleAiComponent* ZrVehicleEntity::GetAiComponent() const
{
    return m_kAiComponent ? ZrRttiKindCast<ZrVehicleAiComponent>(m_kAiComponent.Get()) : nullptr;
}

bool ZrVehicleEntity::PostCreate()
{
    if (!m_kData)
        m_kData = new ZrVehicleDataComponent();
    m_pGlowLeft = GetSceneGraphNode(ZrString8("HeadLightGlow_Left"));
    m_pGlowRight = GetSceneGraphNode(ZrString8("HeadLightGlow_Right"));
    return m_kData->GetOwner() == this || AttachComponent(m_kData.Get());
}

void ZrVehicleEntity::CreateOwnComponents()
{
    if (!m_kAiComponent)
        m_kAiComponent = new ZrVehicleAiComponent();
    ZrAiAgentEntity::CreateOwnComponents();
}

void ZrVehicleEntity::SetLightBeamState(bool on)
{
    m_bLightBeams = on;
    for (ZrSceneGraphNode* glow : {m_pGlowLeft, m_pGlowRight})
        if (glow)
            glow->SetVisible(on, GLOW_VISIBILITY);
}

void ZrVehicleEntity::ResetRotation() { SetRotation(ZrMat3::IDENTITY); }

void ZrVehicleEntity::ForEachPassenger(const std::function<void(ZrAiAgentEntity&)>& visit)
{
    if (!m_kData)
        return;
    m_kPassengerLock.Enter();
    for (u32 seat = 0; seat < m_kData->GetNumSeats(); ++seat) {
        ZrEntity* passenger = m_kData->GetPassenger(seat);
        if (auto* agent = passenger ? ZrRttiKindCast<ZrAiAgentEntity>(passenger) : nullptr)
            visit(*agent);
    }
    m_kPassengerLock.Leave();
}

void ZrVehicleEntity::OnPlaceChanged(ZrLabel8 place)
{
    ZrAiAgentEntity::OnPlaceChanged(place);
    ForEachPassenger([place](ZrAiAgentEntity& passenger) { passenger.SetCurrentPlace(place); });
}

void ZrVehicleEntity::SetVisible(bool visible)
{
    ZrAiAgentEntity::SetVisible(visible);
    ForEachPassenger([visible](ZrAiAgentEntity& passenger) { passenger.SetVisible(visible); });
}

bool ZrVehicleEntity::StartFadeIn(f32 duration)
{
    if (m_eFadeState != FADE_STATE_HIDDEN)
        return false;
    m_eRequestedFadeState = FADE_STATE_VISIBLE;
    m_fFadeEndTime = duration;
    m_fFadeBaseZ = GetTranslation().m_fZ;
    ForEachPassenger([duration](ZrAiAgentEntity& passenger) { passenger.StartFadeIn(duration); });
    return true;
}

bool ZrVehicleEntity::StartFadeOut(f32 duration)
{
    if (m_eFadeState != FADE_STATE_VISIBLE)
        return false;
    m_eRequestedFadeState = FADE_STATE_HIDDEN;
    m_fFadeEndTime = duration;
    m_fFadeBaseZ = GetTranslation().m_fZ;
    ForEachPassenger([duration](ZrAiAgentEntity& passenger) { passenger.StartFadeOut(duration); });
    return true;
}

void ZrVehicleEntity::SetFadeProgress(f32 time, bool fadingIn)
{
    const f32 length = m_fFadeEndTime - m_fFadeStartTime;
    const f32 p = length > 0.0f ? (time - m_fFadeStartTime) / length : 1.0f;
    ZrVec3 at = GetTranslation();
    at.m_fZ = fadingIn ? m_fFadeBaseZ + (1.0f - p) * (m_fFadeEndTime - time) * g_fVehicleFadeHigh
                       : m_fFadeBaseZ + p * g_fVehicleFadeHigh;
    SetTranslation(at);
    ZrAiAgentEntity::SetFadeProgress(time, fadingIn);
}

void ZrVehicleEntity::SendMessageToPassengers(ZrLabel8 message)
{
    ForEachPassenger([this, message](ZrAiAgentEntity& passenger) {
        ZrRefPtr<ZrGomapAttributesMap> attributes(new ZrGomapAttributesMap());
        GetGomapMessageManager()->DeliverToGomaps(&passenger, this, message, attributes.Get());
    });
}
