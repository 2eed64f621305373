// ZrActivity: entity attach and detach, the per-step update with the activity's time, lookups and the reflection.
#include "scene/ZrActivity.h"

#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrUpdateContext.h"

namespace
{
ZrEntity* AsEntity(ZrObject* object)
{
    return static_cast<ZrEntity*>(object);
}

void BuildActivity(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrActivity, &ZrActivity::GetLevel>(type, "GetLevel");
    ZrRttiRegisterMethod<ZrActivity, &ZrActivity::GetActivityTime>(type, "GetActivityTime");
    ZrRttiRegisterMethod<ZrActivity, &ZrActivity::SetActivityTime>(type, "SetActivityTime");
    ZrRttiRegisterMethod<ZrActivity, &ZrActivity::ResetActivityTime>(type, "ResetActivityTime");
    ZrRttiRegisterMethod<ZrActivity, &ZrActivity::SetRunning>(type, "SetRunning");
    ZrRttiRegisterMethod<ZrActivity, &ZrActivity::IsRunning>(type, "IsRunning");
    ZrRttiRegisterMethod<ZrActivity, &ZrActivity::AttachEntity>(type, "AttachEntity");
    ZrRttiRegisterMethod<ZrActivity, &ZrActivity::DetachEntity>(type, "DetachEntity");
    ZrRttiRegisterMethod<ZrActivity, &ZrActivity::DetachAllEntities>(type, "DetachAllEntities");
    ZrRttiRegisterMethod<ZrActivity, &ZrActivity::SetEntityPriority>(type, "SetEntityPriority");
    ZrRttiRegisterMethod<ZrActivity, &ZrActivity::GetEntitiesCount>(type, "GetEntitiesCount");
    ZrRttiRegisterMethod<ZrActivity, &ZrActivity::CountActiveEntities>(type, "CountActiveEntities");
    ZrRttiRegisterMethod<ZrActivity, &ZrActivity::CountDeadEntities>(type, "CountDeadEntities");
    ZrRttiRegisterMethod<ZrActivity, &ZrActivity::GetEntityById>(type, "GetEntityById");
    ZrRttiRegisterMethod<ZrActivity, &ZrActivity::FindEntityByName>(type, "GetEntityByName");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrActivity, "ZrActivity", ZrComponentsTarget, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrActivity,
                             6, BuildActivity)

ZrActivity::~ZrActivity()
{
    // Entities that outlive the activity (another holder keeps them) must not keep pointing at it.
    for (u32 i = 0; i < m_kEntities.GetMainCount(); ++i) {
        ZrEntity* entity = AsEntity(m_kEntities.GetMainEntry(i).m_pObject);
        if (entity->GetActivity() == this)
            entity->DetachFromActivity(true);
    }
    for (u32 i = 0; i < m_kEntities.GetPendingCount(); ++i) {
        ZrEntity* entity = AsEntity(m_kEntities.GetPendingEntry(i).m_pObject);
        if (entity->GetActivity() == this)
            entity->DetachFromActivity(true);
    }
}

bool ZrActivity::ReceiveLabelEvent(const ZrLabelEvent& event)
{
    for (u32 i = 0; i < m_kEntities.GetMainCount(); ++i)
        AsEntity(m_kEntities.GetMainEntry(i).m_pObject)->ReceiveLabelEvent(event);
    ZrComponentsTarget::ReceiveLabelEvent(event);
    return true;
}

bool ZrActivity::AttachEntity(ZrEntity* entity, u32 priority)
{
    if (!entity)
        return false;
    // An entity detached since the last pass is still held until the pass drops it: it comes back as it was.
    if (!m_kEntities.Revive(entity, priority) && !m_kEntities.Add(entity, priority)) {
        ZR_LOG_ERROR("Cannot attach %s to %s\n", entity->GetDebugName().CStr(), GetDebugName().CStr());
        return false;
    }
    if (!entity->AttachToActivity(this)) {
        ZR_LOG_ERROR("The %s of %s failed its initialization\n", entity->GetDebugName().CStr(), GetDebugName().CStr());
        DetachEntity(entity);
        return false;
    }
    m_kEntityAttached.Invoke2Pointers(entity, this);
    return true;
}

bool ZrActivity::DetachEntity(ZrEntity* entity)
{
    if (!entity)
        return false;
    m_kEntityDetaching.Invoke2Pointers(entity, this);
    if (m_kEntities.Remove(entity)) {
        const bool detached = entity->DetachFromActivity(false);
        if (detached)
            return true;
    }
    ZR_LOG_ERROR("Cannot detach %s from %s\n", entity->GetDebugName().CStr(), GetDebugName().CStr());
    return false;
}

void ZrActivity::DetachAllEntities()
{
    const u32 count = m_kEntities.GetMainCount();
    for (u32 i = 0; i < count && i < m_kEntities.GetMainCount(); ++i) {
        const ZrPriorityCollection::Entry& entry = m_kEntities.GetMainEntry(i);
        ZrEntity* entity = AsEntity(entry.m_pObject);
        m_kEntityDetaching.Invoke2Pointers(entity, this);
        if (!entry.IsLive() || entity->GetActivity() != this)
            continue;
        if (!entity->DetachFromActivity(true))
            ZR_LOG_ERROR("Cannot detach %s from %s\n", entity->GetDebugName().CStr(), GetDebugName().CStr());
    }
    m_kEntities.ClearMain();
}

bool ZrActivity::OnLevelAttach()
{
    if (m_pLevel && m_pLevel->GetGameplayInterpreter())
        m_pLevel->GetGameplayInterpreter()->RegisterObject(this, nullptr);
    return true;
}

bool ZrActivity::OnLevelDetach(bool bulk)
{
    if (m_pLevel && m_pLevel->GetGameplayInterpreter())
        m_pLevel->GetGameplayInterpreter()->UnregisterObject(this, nullptr);
    DetachAllComponents(bulk);
    DetachAllEntities();
    return true;
}

void ZrActivity::PreUpdateEntities(ZrUpdateContext&) {}

void ZrActivity::PostUpdateEntities(ZrUpdateContext&) {}

void ZrActivity::Update(ZrUpdateContext& context)
{
    const float levelTime = context.GetUpdateTime();
    const u64 levelCycles = context.GetUpdateCycles();
    const float levelDelta = context.GetUpdateTimeDelta();
    if (m_bUsesRealTime)
        context.SetUpdateTimeDelta(context.GetRealTimeDelta());
    m_fActivityTime += context.GetUpdateTimeDelta();
    context.SetUpdateTime(m_fActivityTime);
    UpdateComponents(context);
    PreUpdateEntities(context);
    m_kEntities.ForEachLive([&context](ZrObject* object) {
        ZrEntity* entity = AsEntity(object);
        if (entity->IsRunning())
            entity->Update(context);
    });
    PostUpdateEntities(context);
    context.RestoreUpdateTime(levelTime, levelCycles);
    context.SetUpdateTimeDelta(levelDelta);
}

ZrEntity* ZrActivity::FindEntityByName(const ZrString8& name) const
{
    return AsEntity(m_kEntities.FindByName(name));
}

u32 ZrActivity::CountMainEntries(u32 state) const
{
    u32 count = 0;
    for (u32 i = 0; i < m_kEntities.GetMainCount(); ++i)
        count += m_kEntities.GetMainEntry(i).GetState() == state ? 1 : 0;
    return count;
}

ZrEntity* ZrActivity::GetEntityById(u32 id) const
{
    for (u32 i = 0; i < m_kEntities.GetMainCount(); ++i) {
        const ZrPriorityCollection::Entry& entry = m_kEntities.GetMainEntry(i);
        if (entry.IsLive() && entry.m_pObject->m_uObjectId == id)
            return AsEntity(entry.m_pObject);
    }
    for (u32 i = 0; i < m_kEntities.GetPendingCount(); ++i) {
        const ZrPriorityCollection::Entry& entry = m_kEntities.GetPendingEntry(i);
        if (entry.IsLive() && entry.m_pObject->m_uObjectId == id)
            return AsEntity(entry.m_pObject);
    }
    return nullptr;
}

bool ZrActivity::SetEntityPriority(ZrEntity* entity, u32 priority)
{
    return entity && m_kEntities.SetPriority(entity, priority);
}

bool ZrActivity::GetEntityPriority(ZrEntity* entity, u32* priority) const
{
    return entity && m_kEntities.GetPriority(entity, priority);
}
