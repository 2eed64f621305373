// ZrReplayTimeLineComponent: the component's reflection and the settings it keeps.
#include "animation/ZrReplayTimeLineComponent.h"

#include "rtti/ZrRttiClass.h"
#include "scene/ZrSceneClassIndex.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrReplayTimeLineComponent, "ZrReplayTimeLineComponent", ZrEntityComponent,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrReplayTimeLineComponent, 6, nullptr)

void ZrReplayTimeLineComponent::SetOptimizerSettings(u32 flags, f32 direction, f32 orientation, f32 distance)
{
    m_uFlags = flags;
    m_fDirection = direction;
    m_fOrientation = orientation;
    m_fDistance = distance;
}
