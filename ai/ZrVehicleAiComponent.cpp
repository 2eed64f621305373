// ZrVehicleAiComponent: the vehicle's path records and their setters.
#include "ai/ZrVehicleAiComponent.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrVehicleAiComponent, "ZrVehicleAiComponent", ZrMobileAiComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrVehicleAiComponent, 6, nullptr)

ZrVehicleAiComponent::ZrVehicleAiComponent() { ResetToState(&WaitState(), 0.0f, 0.0f); }

bool ZrVehicleAiComponent::GoWait(bool immediate)
{
    (void)immediate;
    EnterState(&WaitState(), GetClock());
    return true;
}

void ZrVehicleAiComponent::TakePath(PathRecord& record, const Path* path)
{
    if (path && !path->empty()) {
        record.m_vPoints = *path;
        record.m_kTarget = path->back().m_kPosition;
    } else {
        record.m_vPoints.clear();
    }
}

ZrVehicleAiComponent::PathRecord& ZrVehicleAiComponent::SetCurrentPath(const void* data, const Path* path, u8 flag)
{
    m_kPrevious = m_kCurrent;
    m_pPreviousData = m_pCurrentData;
    m_pCurrentData = data;
    m_fElapsedTime = m_fSegmentTime;
    m_fLastTurnTime = m_fSegmentTime;
    TakePath(m_kCurrent, path);
    m_kCurrent.m_uFlag = flag;
    RefreshAnimation();
    m_kCurrent.m_iLevel = PATH_SET_LEVEL;
    m_kCurrent.m_iCounter = 0;
    return m_kCurrent;
}

ZrVehicleAiComponent::PathRecord& ZrVehicleAiComponent::SetQueuedPath(const Path* path, const void* data, u8 flag)
{
    m_pQueuedData = data;
    TakePath(m_kQueued, path);
    m_kQueued.m_uFlag = flag;
    m_kQueued.m_iLevel = PATH_SET_LEVEL;
    m_kQueued.m_iCounter = 0;
    return m_kQueued;
}
