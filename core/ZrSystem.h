// ZrSystem: process start-up and shutdown around the library modules; the start stamp and the message-box callback.
#pragma once

#include "core/ZrMemoryPartition.h"
#include "platform/ZrTypes.h"

class ZrLibraryModule;

// Built by the entry function, copied by ZrSystem::Start.
struct ZrStartOptions
{
    ZrLibraryModule* m_pRootModule = nullptr;
    // Sets up a memory partition; kept for the entry function's callers, the start-up does not call it.
    bool (*m_pHeapInitializer)(ZrMemoryPartition* partition) = ZrInitSystemHeapPartition;
    u32 m_uReserved = 0;
    u32 m_uMainScratchStackSize = 65536;
};

class ZrSystem
{
public:
    enum EState : u32
    {
        STATE_NONE = 0,
        STATE_STARTING = 1,
        STATE_RUNNING = 2,
        STATE_STOPPING = 3,
        STATE_STOPPED = 4,
    };

    static constexpr u32 START_STAMP_LENGTH = 15; // "YYYYMMDD-HHMMSS"

    // Starts the allocator, then the root module and everything it depends on. Starting a started system does
    // nothing. Always true.
    static bool Start(const ZrStartOptions& options);
    // Shuts every module down, then the allocator; answers success unchanged.
    static bool Shutdown(bool success);

    static u32 GetState();
    static u64 GetStartCounter();
    static const ZrStartOptions& GetOptions();
    // "%04d%02d%02d-%02d%02d%02d" of the local time at start; empty before the first start.
    static const char16_t* GetStartStamp();
    // Writes the stamp form with a terminating zero into out (START_STAMP_LENGTH + 1 units).
    static void FormatStartStamp(u32 year, u32 month, u32 day, u32 hour, u32 minute, u32 second, char16_t* out);

    // The core's message box, installed by the entry as the logger's error callback. Until the window layer
    // exists it writes "Application message: <text>" to the standard error stream as UTF-8.
    static void ShowMessageBox(const char16_t* text, void* userData);
};
