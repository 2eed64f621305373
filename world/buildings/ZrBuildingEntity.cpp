// ZrBuildingEntity: the open state read from the building model and the open, close and enter requests.
#include "world/buildings/ZrBuildingEntity.h"

#include "career/ZrGameClassIndex.h"
#include "club/ZrGameEvents.h"
#include "core/ZrLogger.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "world/buildings/ZrBuildingModel.h"

namespace
{
void BuildBuildingEntity(ZrRttiGenericClass* type)
{
    using B = ZrBuildingEntity;
    ZrRttiRegisterMethod<B, &B::GetBuildingModel>(type, "GetBuildingModel");
    ZrRttiRegisterMethod<B, &B::SetBuildingOpen>(type, "SetBuildingOpen");
    ZrRttiRegisterMethod<B, &B::SetBuildingOpen>(type, "Prop_SetOpen");
    ZrRttiRegisterMethod<B, &B::IsBuildingOpen>(type, "IsBuildingOpen");
    ZrRttiRegisterMethod<B, &B::IsBuildingOpen>(type, "Prop_GetOpen");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBuildingEntity, "ZrBuildingEntity", ZrEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrBuildingEntity, 6, BuildBuildingEntity)

ZrBuildingEntity* ZrBuildingEntity::DynamicCast(ZrObject* object)
{
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), GetStaticRtti()))
        return nullptr;
    return static_cast<ZrBuildingEntity*>(object);
}

ZrBuildingEntity* ZrBuildingEntity::DynamicCast(const ZrEventMessage& message)
{
    const ZrRttiGenericClass* type = message.m_kData.GetType();
    if (!message.GetData() || !type || !ZrRttiClass::IsKindOf(type, GetStaticRtti()))
        return nullptr;
    return DynamicCast(static_cast<ZrObject*>(ZrRttiClass::Convert(message.GetData(), type, ZrObject::GetStaticRtti())));
}

ZrBuildingModel* ZrBuildingEntity::GetBuildingModel() const
{
    ZrSceneObject* object = GetSceneObject();
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), ZrBuildingModel::GetStaticRtti()))
        return nullptr;
    return static_cast<ZrBuildingModel*>(object);
}

u32 ZrBuildingEntity::GetOpenState() const
{
    const ZrBuildingModel* model = GetBuildingModel();
    switch (model ? model->GetState() : ZrBuildingModel::STATE_NONE) {
    case ZrBuildingModel::STATE_OPENING:
    case ZrBuildingModel::STATE_OPENED:
        return OPEN_STATE_OPEN;
    case ZrBuildingModel::STATE_INSIDE:
        return OPEN_STATE_INSIDE;
    default:
        return OPEN_STATE_CLOSED;
    }
}

void ZrBuildingEntity::SetOpenState(u32 mode)
{
    static constexpr u32 REQUESTS[] = {ZrBuildingModel::STATE_CLOSING, ZrBuildingModel::STATE_OPENING,
                                       ZrBuildingModel::STATE_INSIDE};
    ZrBuildingModel* model = GetBuildingModel();
    if (model && mode < 3)
        model->SetRequestedState(REQUESTS[mode]);
    if (mode == OPEN_STATE_CLOSED)
        m_bClosed = true;
    else if (mode < 3)
        m_bClosed = false;
    ZrEventsManager* events = ZrEventsManager::Instance();
    ZrEventMessage message(&g_kEventGameBuildingStateChangedEvent, this);
    message.SetParameter(mode);
    if (!events || !events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}
