// ZrLevel: construction of the level's interpreter, its activities, its scene objects and their engine roots, its
// update order and the class's reflection.
#include "app/ZrLevel.h"

#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "engine/main/EnUpdateProcess.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneClassIndex.h"

namespace
{
ZrActivity* AsActivity(ZrObject* object)
{
    return static_cast<ZrActivity*>(object);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLevel, "ZrLevel", ZrComponentsTarget, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrLevel, 6,
                             nullptr)

ZrLevel::ZrLevel() : m_kGameplayInterpreter(new ZrGameplayInterpreter()) {}

ZrLevel::~ZrLevel()
{
    // Activities that outlive the level must not keep pointing at it.
    for (u32 i = 0; i < m_kActivities.GetMainCount(); ++i) {
        ZrActivity* activity = AsActivity(m_kActivities.GetMainEntry(i).m_pObject);
        if (activity->GetLevel() == this)
            activity->SetLevel(nullptr);
    }
    for (u32 i = 0; i < m_kActivities.GetPendingCount(); ++i) {
        ZrActivity* activity = AsActivity(m_kActivities.GetPendingEntry(i).m_pObject);
        if (activity->GetLevel() == this)
            activity->SetLevel(nullptr);
    }
}

bool ZrLevel::AttachActivity(ZrActivity* activity, u32 priority)
{
    if (!activity || !m_kActivities.Add(activity, priority))
        return false;
    activity->SetLevel(this);
    return activity->OnLevelAttach();
}

bool ZrLevel::DetachActivity(ZrActivity* activity)
{
    if (!activity || !m_kActivities.Remove(activity))
        return false;
    const bool detached = activity->OnLevelDetach(false);
    activity->SetLevel(nullptr);
    return detached;
}

void ZrLevel::DetachAllActivities()
{
    const u32 count = m_kActivities.GetMainCount();
    for (u32 i = 0; i < count && i < m_kActivities.GetMainCount(); ++i) {
        const ZrPriorityCollection::Entry& entry = m_kActivities.GetMainEntry(i);
        ZrActivity* activity = AsActivity(entry.m_pObject);
        if (!entry.IsLive() || activity->GetLevel() != this)
            continue;
        activity->OnLevelDetach(true);
        activity->SetLevel(nullptr);
    }
    m_kActivities.ClearMain();
}

void ZrLevel::Update(ZrUpdateContext& context)
{
    PreUpdateComponents(context);
    // The scene objects of entities are updated through their entities.
    for (ZrRefPtr<ZrSceneObject> object : decltype(m_kSceneObjects)(m_kSceneObjects))
        if (!object->GetEntity())
            object->Update(context);
    m_kActivities.ForEachLive([&context](ZrObject* object) {
        ZrActivity* activity = AsActivity(object);
        if (activity->IsRunning())
            activity->Update(context);
    });
    UpdateComponents(context);
}

bool ZrLevel::IsAttached(const ZrSceneObject* object) const
{
    for (const ZrRefPtr<ZrSceneObject>& own : m_kSceneObjects)
        if (own.Get() == object)
            return true;
    return false;
}

bool ZrLevel::AttachEntity(ZrSceneObject* object)
{
    if (!object)
        return false;
    if (IsAttached(object)) {
        ZR_LOG_WARNING("%s is already attached to %s\n", object->GetDebugName().CStr(), GetDebugName().CStr());
        return false;
    }
    object->OnAttach(this);
    m_kSceneObjects.emplace_back(object);
    m_kObjectAttached.Invoke2Pointers(object, this);
    return true;
}

bool ZrLevel::DetachEntity(ZrSceneObject* object)
{
    for (auto it = m_kSceneObjects.begin(); it != m_kSceneObjects.end(); ++it) {
        if (it->Get() != object)
            continue;
        ZrRefPtr<ZrSceneObject> keep(object);
        object->OnDetach(this, false);
        m_kSceneObjects.erase(it);
        m_kObjectDetached.Invoke2Pointers(object, this);
        return true;
    }
    ZR_LOG_WARNING("Cannot detach %s because it is not attached to %s\n", object ? object->GetDebugName().CStr() : "",
                   GetDebugName().CStr());
    return false;
}

void ZrLevel::AttachSceneRoot(ZrSceneGraphNode* root)
{
    if (!root)
        return;
    EnAVObject* object = root->GetEngineObject();
    // Made with the first scene object: levels without any need no engine.
    if (!m_spSceneRoot)
        m_spSceneRoot = new EnNode;
    m_spSceneRoot->AttachChild(object);
    EnPointer<EnUpdateProcess> process(new EnUpdateProcess);
    process->SetTime(0.0f);
    object->UpdateWithProcess(*process);
    object->UpdateEffects();
    object->UpdateProperties();
}

void ZrLevel::DetachSceneRoot(ZrSceneGraphNode* root, bool refreshEffects, bool refreshProperties)
{
    if (!root || !m_spSceneRoot || root->GetEngineObject()->GetParent() != m_spSceneRoot)
        return;
    EnPointer<EnAVObject> object(root->GetEngineObject());
    m_spSceneRoot->DetachChild(object);
    if (refreshEffects)
        object->UpdateEffects();
    if (refreshProperties)
        object->UpdateProperties();
}
