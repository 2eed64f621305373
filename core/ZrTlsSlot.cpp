// ZrTlsSlot: OS thread-local indices linked into one list; the list lock is a spin flag since slots are made at static init.
#include "core/ZrTlsSlot.h"

#include "core/ZrLogger.h"
#include "platform/ZrPlatformThread.h"

#include <atomic>

namespace
{
// A spin flag, not a ZrMutex: slots are built during static initialisation, before any lock machinery is up.
std::atomic<bool> s_bListBusy{false};
ZrTlsSlot* s_pFirst = nullptr;

void LockList()
{
    while (s_bListBusy.exchange(true, std::memory_order_acquire)) {
    }
}

void UnlockList()
{
    s_bListBusy.store(false, std::memory_order_release);
}
} // namespace

ZrTlsSlot::ZrTlsSlot()
{
    if (ZrPlatformTlsAlloc(&m_uIndex))
        m_uValid = 1;
    else
        ZR_LOG_ERROR("ZrTlsSlot: the system has no thread-local index left\n");
    LockList();
    m_pNext = s_pFirst;
    s_pFirst = this;
    UnlockList();
}

ZrTlsSlot::~ZrTlsSlot()
{
    LockList();
    for (ZrTlsSlot** link = &s_pFirst; *link; link = &(*link)->m_pNext) {
        if (*link == this) {
            *link = m_pNext;
            break;
        }
    }
    UnlockList();
    if (m_uValid)
        ZrPlatformTlsFree(m_uIndex);
    m_uValid = 0;
}

void* ZrTlsSlot::Get() const
{
    return m_uValid ? ZrPlatformTlsGet(m_uIndex) : nullptr;
}

void ZrTlsSlot::Set(void* value)
{
    if (m_uValid)
        ZrPlatformTlsSet(m_uIndex, value);
}

ZrTlsSlot* ZrTlsSlot::GetFirst()
{
    LockList();
    ZrTlsSlot* first = s_pFirst;
    UnlockList();
    return first;
}
