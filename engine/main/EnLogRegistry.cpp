// EnLogRegistry: slots and bindings under one lock; callbacks run outside it so they may log again.
#include "engine/main/EnLogRegistry.h"

#include "core/ZrMutex.h"

namespace
{
struct Slot
{
    char m_acFileName[256];
    EnLogCallback m_pfnCallback;
    void* m_pContext;

    bool InUse() const { return m_acFileName[0] != 0 || m_pfnCallback != nullptr; }
};

struct Binding
{
    bool m_bEnabled;
    i32 m_iSlot;
};

struct Registry
{
    ZrMutex m_kLock;
    Slot m_akSlots[EnLogRegistry::MAX_LOGS] = {};
    Binding m_akChannels[EnLogRegistry::MAX_CHANNELS] = {};
    u32 m_uInUse = 0;

    Registry()
    {
        for (Binding& binding : m_akChannels)
            binding = Binding{false, EnLogRegistry::NO_SLOT};
    }
};

Registry& Get()
{
    static Registry s_kRegistry;
    return s_kRegistry;
}
} // namespace

i32 EnLogRegistry::AddCallbackLog(EnLogCallback callback, void* context)
{
    if (!callback)
        return NO_SLOT;
    Registry& registry = Get();
    registry.m_kLock.Lock();
    i32 found = NO_SLOT;
    if (registry.m_uInUse < MAX_LOGS) {
        for (u32 i = 0; i < MAX_LOGS && found == NO_SLOT; ++i) {
            if (!registry.m_akSlots[i].InUse()) {
                registry.m_akSlots[i].m_pfnCallback = callback;
                registry.m_akSlots[i].m_pContext = context;
                ++registry.m_uInUse;
                found = static_cast<i32>(i);
            }
        }
    }
    registry.m_kLock.Unlock();
    return found;
}

void EnLogRegistry::RemoveLog(i32 slot)
{
    if (slot < 0 || slot >= static_cast<i32>(MAX_LOGS))
        return;
    Registry& registry = Get();
    registry.m_kLock.Lock();
    if (registry.m_akSlots[slot].InUse()) {
        registry.m_akSlots[slot] = Slot{};
        --registry.m_uInUse;
    }
    for (Binding& binding : registry.m_akChannels)
        if (binding.m_iSlot == slot)
            binding = Binding{false, NO_SLOT};
    registry.m_kLock.Unlock();
}

bool EnLogRegistry::BindChannel(u32 channel, i32 slot)
{
    if (channel >= MAX_CHANNELS || slot < NO_SLOT || slot >= static_cast<i32>(MAX_LOGS))
        return false;
    Registry& registry = Get();
    registry.m_kLock.Lock();
    registry.m_akChannels[channel] = Binding{slot != NO_SLOT, slot};
    registry.m_kLock.Unlock();
    return true;
}

bool EnLogRegistry::Log(u32 channel, const char* text)
{
    if (channel >= MAX_CHANNELS || !text)
        return false;
    Registry& registry = Get();
    registry.m_kLock.Lock();
    const Binding binding = registry.m_akChannels[channel];
    EnLogCallback callback = nullptr;
    void* context = nullptr;
    if (binding.m_bEnabled && binding.m_iSlot != NO_SLOT) {
        callback = registry.m_akSlots[binding.m_iSlot].m_pfnCallback;
        context = registry.m_akSlots[binding.m_iSlot].m_pContext;
    }
    registry.m_kLock.Unlock();
    if (!callback)
        return false;
    callback(channel, text, context);
    return true;
}

u32 EnLogRegistry::GetLogCount()
{
    Registry& registry = Get();
    registry.m_kLock.Lock();
    u32 count = registry.m_uInUse;
    registry.m_kLock.Unlock();
    return count;
}

void EnLogRegistry::Clear()
{
    Registry& registry = Get();
    registry.m_kLock.Lock();
    for (Slot& slot : registry.m_akSlots)
        slot = Slot{};
    for (Binding& binding : registry.m_akChannels)
        binding = Binding{false, NO_SLOT};
    registry.m_uInUse = 0;
    registry.m_kLock.Unlock();
}
