// ZrEntity: its life in an activity and a level, its update, its link group and the class's reflection.
#include "app/ZrEntity.h"

#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrActivity.h"
#include "scene/ZrLinkGroup.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneObject.h"

namespace
{
void BuildEntity(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrEntity, &ZrEntity::GetActivity>(type, "GetActivity");
    ZrRttiRegisterMethod<ZrEntity, &ZrEntity::SetRunning>(type, "SetRunning");
    ZrRttiRegisterMethod<ZrEntity, &ZrEntity::IsRunning>(type, "IsRunning");
    ZrRttiRegisterMethod<ZrEntity, &ZrEntity::SetSceneObject>(type, "SetSceneObject");
    ZrRttiRegisterMethod<ZrEntity, &ZrEntity::GetSceneObject>(type, "GetSceneObject");
}

ZrGameplayInterpreter* InterpreterOf(ZrActivity* activity)
{
    ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    return level ? level->GetGameplayInterpreter() : nullptr;
}

ZrComponent* ComponentAt(const ZrPriorityCollection& components, u32 index)
{
    return static_cast<ZrComponent*>(static_cast<ZrInteractiveObject*>(components.GetMainEntry(index).m_pObject));
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEntity, "ZrEntity", ZrComponentsTarget, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrEntity, 6,
                             BuildEntity)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEntity::Descriptor, "ZrEntity::Descriptor", ZrComponentsTarget::Descriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrEntity_Descriptor, 6, nullptr)

ZrEntity::ZrEntity() : m_kLinkGroup(new ZrLinkGroup()) {}

ZrEntity::~ZrEntity()
{
    if (m_kSceneObject && m_kSceneObject->GetEntity() == this)
        m_kSceneObject->SetEntity(nullptr);
}

bool ZrEntity::SetSceneObject(ZrSceneObject* object)
{
    if (!object) {
        ZR_LOG_ERROR("ZrEntity::SetSceneObject error: the scene object of %s must not be null\n",
                     GetDebugName().CStr());
        return false;
    }
    if (m_kSceneObject.Get() == object)
        return true;
    ZrLevel* level = m_pActivity ? m_pActivity->GetLevel() : nullptr;
    if (m_kSceneObject) {
        m_kSceneObject->SetEntity(nullptr);
        if (level && level->IsAttached(m_kSceneObject.Get()))
            level->DetachEntity(m_kSceneObject.Get());
    }
    m_kSceneObject = object;
    object->SetEntity(this);
    if (ZrSceneGraph* graph = object->GetSceneGraph())
        graph->RequestUpdate(ZrSceneGraph::UPDATE_ALL_AFTER_LOAD);
    if (level)
        level->AttachEntity(object);
    return true;
}

void ZrEntity::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

void ZrEntity::OnShutdown()
{
    DetachAllComponents(true);
    ZrComponentsTarget::OnShutdown();
}

bool ZrEntity::PrepareLevelAttach()
{
    return true;
}

bool ZrEntity::AttachToLevel()
{
    if (ZrGameplayInterpreter* interpreter = InterpreterOf(m_pActivity))
        interpreter->RegisterObject(this, m_pActivity);
    const ZrPriorityCollection& components = GetComponents();
    for (u32 i = 0; i < components.GetMainCount(); ++i)
        ComponentAt(components, i)->OnActivate();
    return true;
}

bool ZrEntity::DetachFromLevel(bool value)
{
    const ZrPriorityCollection& components = GetComponents();
    for (u32 i = 0; i < components.GetMainCount(); ++i)
        ComponentAt(components, i)->OnDeactivate(value);
    if (ZrGameplayInterpreter* interpreter = InterpreterOf(m_pActivity))
        interpreter->UnregisterObject(this, m_pActivity);
    return true;
}

void ZrEntity::OnUpdate(ZrUpdateContext&) {}

void ZrEntity::Update(ZrUpdateContext& context)
{
    UpdateComponents(context);
    OnUpdate(context);
    if (m_kSceneObject)
        m_kSceneObject->Update(context);
}

bool ZrEntity::AttachToActivity(ZrActivity* activity)
{
    m_pActivity = activity;
    return AttachToLevel();
}

bool ZrEntity::DetachFromActivity(bool value)
{
    const bool detached = DetachFromLevel(value);
    m_pActivity = nullptr;
    return detached;
}

ZrEntity* ZrEntity::DynamicCast(ZrObject* object)
{
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), GetStaticRtti()))
        return nullptr;
    return static_cast<ZrEntity*>(object);
}
