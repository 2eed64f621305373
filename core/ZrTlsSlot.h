// ZrTlsSlot: one pointer per thread behind a process-wide slot object; slots are made as statics.
#pragma once

#include "platform/ZrTypes.h"

class ZrTlsSlot
{
public:
    ZrTlsSlot();
    ~ZrTlsSlot();
    ZrTlsSlot(const ZrTlsSlot&) = delete;
    ZrTlsSlot& operator=(const ZrTlsSlot&) = delete;

    // The calling thread's value, null until it sets one (and null when the OS gave no index).
    void* Get() const;
    void Set(void* value);
    bool IsValid() const { return m_uValid != 0; }

    // Head of the list of every live slot, newest first.
    static ZrTlsSlot* GetFirst();
    ZrTlsSlot* GetNext() const { return m_pNext; }

private:
    u32 m_uIndex = 0;
    ZrTlsSlot* m_pNext = nullptr;
    u32 m_uValid = 0;
};
