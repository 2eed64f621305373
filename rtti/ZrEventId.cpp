// ZrEventId: the global event-id table filled by static construction, the core library's event ids and the
// descriptor with its script method.
#include "rtti/ZrEventId.h"

#include "rtti/ZrRttiClass.h"

namespace
{
// Constant-initialised: ids of any translation unit may be constructed first.
constinit ZrEventId* s_apTable[ZrEventId::TABLE_CAPACITY] = {};
constinit u32 s_uCount = 0;
constinit u32 s_uDropped = 0;

// Made only as static objects; the descriptor never creates, copies or destroys one.
constexpr u16 FLAGS_STATIC_ONLY = 15;

void BuildEventId(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrEventId, &ZrEventId::GetLabel>(type, "GetLabel");
}
} // namespace

ZrEventId g_kEventCoreInitialSettingsLoaded("ZR_CORE_INITIAL_SETTINGS_LOADED");
ZrEventId g_kEventCoreSettingsReloaded("ZR_CORE_SETTINGS_RELOADED");

ZrEventId::ZrEventId(const char* label) : m_pLabel(label)
{
    // No logger exists yet: the events manager reports the overflow when it is created.
    if (s_uCount < TABLE_CAPACITY)
        s_apTable[s_uCount++] = this;
    else
        ++s_uDropped;
}

u32 ZrEventId::GetCount()
{
    return s_uCount;
}

ZrEventId* ZrEventId::GetAt(u32 index)
{
    return index < s_uCount ? s_apTable[index] : nullptr;
}

u32 ZrEventId::GetDroppedCount()
{
    return s_uDropped;
}

ZR_RTTI_DEFINE_CLASS(ZrEventId, "ZrEventId", ZrRttiObject, RTTI_MODULE_CORE, 130, FLAGS_STATIC_ONLY, BuildEventId)
