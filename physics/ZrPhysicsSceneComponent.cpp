// ZrPhysicsSceneComponent: a level's physics scene, initialised on attach, stepped per update, released on detach.
#include "physics/ZrPhysicsSceneComponent.h"

#include "physics/ZrPhysicsModule.h"
#include "io/ZrStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrUpdateContext.h"

namespace
{
void BuildSceneComponent(ZrRttiGenericClass* type)
{
    using C = ZrPhysicsSceneComponent;
    ZrRttiRegisterMethod<C, &C::GetPhysicsScene>(type, "GetPhysicsScene");
}

void BuildSceneComponentDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrPhysicsSceneComponent::Descriptor;
    ZrRttiRegisterMethod<D, &D::GetNxuStreamPath>(type, "GetNxuStreamPath");
    ZrRttiRegisterMethod<D, &D::SetNxuStreamPath>(type, "SetNxuStreamPath");
    ZrRttiRegisterMethod<D, &D::GetNxuSceneId>(type, "GetNxuSceneId");
    ZrRttiRegisterMethod<D, &D::SetNxuSceneId>(type, "SetNxuSceneId");
    ZrRttiRegisterMethod<D, &D::GetPhysicsObject>(type, "GetPhysicsObject");
    ZrRttiRegisterMethod<D, &D::SetPhysicsObject>(type, "SetPhysicsObject");
    ZrRttiRegisterMethod<D, &D::GetNumPhysicsObject>(type, "GetNumPhysicsObject");
    ZrRttiRegisterMethod<D, &D::SetNumPhysicsObject>(type, "SetNumPhysicsObject");
    ZrRttiRegisterMethod<D, &D::GetDebugRenderEnabled>(type, "GetDebugRenderEnabled");
    ZrRttiRegisterMethod<D, &D::SetDebugRenderEnabled>(type, "SetDebugRenderEnabled");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsSceneComponent, "ZrPhysicsSceneComponent", ZrLevelComponent, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsSceneComponent,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             BuildSceneComponent)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsSceneComponent::Descriptor, "ZrPhysicsSceneComponent::Descriptor", ZrDescriptor,
                             RTTI_MODULE_PHYSICS, PHYSICS_CLASS_ZrPhysicsSceneComponent_Descriptor,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             BuildSceneComponentDescriptor)

ZrPhysicsSceneComponent::ZrPhysicsSceneComponent()
{
    SetRunning(true);
    SetPreUpdateEnabled(true);
}

bool ZrPhysicsSceneComponent::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    return ZrLevelComponent::StreamInit(descriptor, context);
}

void ZrPhysicsSceneComponent::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrPhysicsSceneComponent::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach() || !m_spPhysicsScene)
        return false;
    const bool initialized = m_spPhysicsScene->Initialize();
    if (!initialized)
        m_spPhysicsScene->Deinitialize();
    return initialized;
}

bool ZrPhysicsSceneComponent::OnTargetDetach(bool bulk)
{
    const bool released = m_spPhysicsScene && m_spPhysicsScene->Deinitialize();
    const bool detached = ZrLevelComponent::OnTargetDetach(bulk);
    return released && detached;
}

void ZrPhysicsSceneComponent::Update(ZrUpdateContext& context)
{
    const f32 step = context.GetUpdateTimeDelta();
    // Written so that a step that is not a number is skipped too.
    if (!m_spPhysicsScene || !(step > 0.0f))
        return;
    m_spPhysicsScene->Simulate(step);
    m_spPhysicsScene->FetchResults();
}
