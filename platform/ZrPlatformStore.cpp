// ZrPlatformStore: the library slot; the client library itself is not part of this platform, so the slot stays empty
// unless a provider is installed.
#include "platform/ZrPlatformStore.h"

#include <atomic>

const char* const ZR_STORE_LIBRARY_NAME = "steam_api.dll";

const char* const ZR_STORE_ENTRY_POINT_NAMES[ZR_STORE_ENTRY_POINT_COUNT] = {
    "SteamAPI_Shutdown",         "SteamAPI_RunCallbacks",         "SteamClient",
    "SteamAPI_RegisterCallback", "SteamAPI_UnregisterCallback",   "SteamAPI_RegisterCallResult",
    "SteamAPI_UnregisterCallResult", "SteamAPI_GetHSteamUser",    "SteamAPI_GetHSteamPipe",
    "SteamAPI_InitSafe",
};

namespace
{
std::atomic<ZrPlatformStoreLookup> s_pLookup{nullptr};
} // namespace

void ZrPlatformStoreInstall(ZrPlatformStoreLookup lookup)
{
    s_pLookup.store(lookup);
}

bool ZrPlatformStoreIsLoaded()
{
    return s_pLookup.load() != nullptr;
}

ZrPlatformStoreProc ZrPlatformStoreGetEntryPoint(const char* name)
{
    ZrPlatformStoreLookup lookup = s_pLookup.load();
    return lookup && name ? lookup(name) : nullptr;
}
