// ZrObject: base of every named object of a level or scene; for now the fields its debug name reads.
#pragma once

#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrRttiClass.h"

#include <atomic>

class ZrObject : public ZrRefObjectShutdown
{
public:
    static constexpr u32 NO_OBJECT_ID = 0xFFFFFFFFu;

    ZrObject() : m_uObjectId(NextObjectId()) {}
    ZrObject(const ZrObject& other) : ZrRefObjectShutdown(other), m_uObjectId(NextObjectId()) {}
    ZrObject& operator=(const ZrObject&) = delete;

    // "%1-%2" with the class name and the decimal object id, or "%1-%2 (%3)" with the name when there is one.
    ZrString8 GetDebugName() const
    {
        ZrRttiVirtualClass* type = GetRtti();
        const char* className = type ? type->GetTypeName() : "";
        if (m_strName.IsEmpty())
            return ZrString8("%1-%2").Arg(className).Arg(m_uObjectId);
        return ZrString8("%1-%2 (%3)").Arg(className).Arg(m_uObjectId).Arg(m_strName);
    }

    const ZrString8& GetName() const { return m_strName; }

    // Ids come from one process-wide counter; the first object gets 1 and NO_OBJECT_ID is never handed out.
    static u32 NextObjectId()
    {
        u32 id = s_uObjectIdCounter.fetch_add(1) + 1;
        if (id == NO_OBJECT_ID)
            id = s_uObjectIdCounter.fetch_add(1) + 1;
        return id;
    }

    void* m_pWeakReference = nullptr; // handed out on first request, once weak references land
    u32 m_uObjectId;
    ZrString8 m_strName;

    static inline std::atomic<u32> s_uObjectIdCounter{0};
};
