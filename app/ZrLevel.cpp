// ZrLevel: construction of the level's interpreter, its activities, its update order and the class's reflection.
#include "app/ZrLevel.h"

#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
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
    m_kActivities.ForEachLive([&context](ZrObject* object) {
        ZrActivity* activity = AsActivity(object);
        if (activity->IsRunning())
            activity->Update(context);
    });
    UpdateComponents(context);
}
