// ZrCrossfadeEffect: the crossfade's descriptor and its start.
#include "screens/frontend/ZrCrossfadeEffect.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCrossfadeEffect, "ZrCrossfadeEffect", ZrEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrCrossfadeEffect, 6, nullptr)

void ZrCrossfadeEffect::SetObjects(ZrObject* from, ZrObject* to, f32 duration)
{
    m_kFrom = from;
    m_kTo = to;
    m_fDuration = duration > 0.0f ? duration : 0.0f;
}

void ZrCrossfadeEffect::Start()
{
    ++m_uStartCount;
    m_kFinished.Invoke0();
}
