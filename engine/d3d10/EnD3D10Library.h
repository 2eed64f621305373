// EnD3D10Library: the process-wide binding of "D3D10.dll": its module and the 26 entry points taken by name, all at
// once, under the library lock; and the device creation the enumeration and the renderer share.
#pragma once

#include "platform/d3d10/ZrD3D10.h"

class EnD3D10Library
{
public:
    // Every name is bound or none: a missing one warns, unloads the module and answers false. Loaded: true.
    static bool Load();
    // Unloads the module; false when it was not loaded.
    static bool Release();
    static bool IsLoaded();
    // An entry point by its index in the names' order (null while not loaded).
    static void* GetEntry(u32 index);
    static constexpr u32 ENTRY_COUNT = 26;
    static const char* GetEntryName(u32 index);

    // A device for the adapter (null: none) of a driver type: loads the library (a failure warns and gives null);
    // the reference type goes without adapter unless the adapter is a PerfHUD one. Failures report error 4.
    static ID3D10Device* CreateDeviceForAdapter(IDXGIAdapter* adapter, u32 driverType, u32 flags);
    // Whether an adapter's description text holds "PerfHUD".
    static bool IsPerfHUD(IDXGIAdapter* adapter);

    // The renderer library's start-up and shut-down (registered as "EnD3D10Renderer" after "EnMesh EnSluice
    // EnMain"): each runs once per start; a second start, or a shut-down without a start, does nothing.
    static void LibraryStartup();
    static void LibraryShutdown();
    static bool IsLibraryStarted();
};
