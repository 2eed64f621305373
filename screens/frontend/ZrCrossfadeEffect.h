// ZrCrossfadeEffect: fades one model object into another over a duration (the players presentation's backgrounds).
// Least form: nothing is drawn, so a started crossfade has ended at once and tells its end.
#pragma once

#include "app/ZrEntity.h"
#include "core/ZrDelegateList.h"
#include "core/ZrRefPtr.h"

class ZrCrossfadeEffect : public ZrEntity
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The two objects and the duration in seconds (negative taken as 0); before Start.
    void SetObjects(ZrObject* from, ZrObject* to, f32 duration);
    // Tells m_kFinished once the fade is over (at once while nothing is drawn).
    void Start();
    ZrObject* GetFrom() const { return m_kFrom.Get(); }
    ZrObject* GetTo() const { return m_kTo.Get(); }
    f32 GetDuration() const { return m_fDuration; }
    u32 GetStartCount() const { return m_uStartCount; }

    ZrDelegateList m_kFinished;

private:
    ZrRefPtr<ZrObject> m_kFrom;
    ZrRefPtr<ZrObject> m_kTo;
    f32 m_fDuration = 0.0f;
    u32 m_uStartCount = 0;
};
