// ZrEventMessage: one posted event: its id, a priority, a free 32-bit parameter and a counted handle on its data.
#pragma once

#include "rtti/ZrRefObject.h"

class ZrEventId;

class ZrEventMessage : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    ZrEventMessage() = default;
    // What posters use: priority 0 and a handle on object (a reference when it is counted); object may be null.
    ZrEventMessage(const ZrEventId* eventId, ZrRttiVirtualObject* object);
    // Copies share the data: the handle adds one reference.
    ZrEventMessage(const ZrEventMessage&) = default;
    ZrEventMessage& operator=(const ZrEventMessage&) = default;

    void SetEventId(ZrEventId* eventId) { m_pEventId = eventId; }
    void SetEventData(ZrRefObjectBase* data);
    // Any reflected object with a vtable, counted or not.
    void SetData(ZrRttiVirtualObject* object);
    void SetPriority(i32 priority) { m_iPriority = priority; }
    void SetParameter(u32 parameter) { m_uParameter = parameter; }

    const ZrEventId* GetEventId() const { return m_pEventId; }
    i32 GetPriority() const { return m_iPriority; }
    u32 GetParameter() const { return m_uParameter; }
    // The data seen as its most-derived class; null when there is none.
    void* GetData() const { return m_kData.Get(); }

    const ZrEventId* m_pEventId = nullptr;
    i32 m_iPriority = 0;
    // Free for the poster; zero unless it sets one.
    u32 m_uParameter = 0;
    ZrObjectHandle m_kData;
};
