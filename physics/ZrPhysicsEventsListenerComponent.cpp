// ZrPhysicsEventsListenerComponent: the scene, script and function a contact listener is given.
#include "physics/ZrPhysicsEventsListenerComponent.h"

#include "physics/ZrPhysicsModule.h"
#include "io/ZrStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

namespace
{
void BuildListener(ZrRttiGenericClass* type)
{
    using C = ZrPhysicsEventsListenerComponent;
    ZrRttiRegisterMethod<C, &C::GetPhysicsScene>(type, "GetPhysicsScene");
    ZrRttiRegisterMethod<C, &C::SetPhysicsScene>(type, "SetPhysicsScene");
    ZrRttiRegisterMethod<C, &C::GetScriptObject>(type, "GetScriptObject");
    ZrRttiRegisterMethod<C, &C::SetScriptObject>(type, "SetScriptObject");
    ZrRttiRegisterMethod<C, &C::GetOnContactFunctionName>(type, "GetOnContactFunctionName");
    ZrRttiRegisterMethod<C, &C::SetOnContactFunctionName>(type, "SetOnContactFunctionName");
}

void BuildListenerDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrPhysicsEventsListenerComponent::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetPhysicsSceneName>(type, "Prop_GetPhysicsSceneName");
    ZrRttiRegisterMethod<D, &D::Prop_SetPhysicsSceneName>(type, "Prop_SetPhysicsSceneName");
    ZrRttiRegisterMethod<D, &D::Prop_GetScriptPath>(type, "Prop_GetScriptPath");
    ZrRttiRegisterMethod<D, &D::Prop_SetScriptPath>(type, "Prop_SetScriptPath");
    ZrRttiRegisterMethod<D, &D::Prop_GetOnContactFunctionName>(type, "Prop_GetOnContactFunctionName");
    ZrRttiRegisterMethod<D, &D::Prop_SetOnContactFunctionName>(type, "Prop_SetOnContactFunctionName");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsEventsListenerComponent, "ZrPhysicsEventsListenerComponent", ZrComponent,
                             RTTI_MODULE_PHYSICS, PHYSICS_CLASS_ZrPhysicsEventsListenerComponent,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             BuildListener)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsEventsListenerComponent::Descriptor,
                             "ZrPhysicsEventsListenerComponent::Descriptor", ZrDescriptor, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsEventsListenerComponent_Descriptor,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             BuildListenerDescriptor)

bool ZrPhysicsEventsListenerComponent::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrComponent::StreamInit(descriptor, context))
        return false;
    SetRunning(false);
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        m_strOnContactFunctionName = static_cast<const Descriptor*>(descriptor)->m_strOnContactFunctionName;
    return true;
}

void ZrPhysicsEventsListenerComponent::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}
