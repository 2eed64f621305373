// ZrProcess: process-wide helpers: exit with a code, the process-exiting flag, debugger test and physical memory.
#pragma once

#include "core/ZrTypes.h"

class ZrProcess
{
public:
    // Sets the process-exiting flag and ends the process with the code.
    [[noreturn]] static void Exit(i32 code);
    static bool IsExiting();
    static void SetExiting();
    // A system started again after a shutdown is no longer exiting: its joins must wait for their threads.
    static void ClearExiting();

    static bool IsDebuggerPresent();
    // Available physical memory in bytes; 0xFFFFFFFF when it does not fit 32 bits, 0 when unknown.
    static u32 GetAvailablePhysicalMemory();
    // Stores the total physical memory (same clamping) for GetTotalPhysicalMemory; called at start-up.
    static void UpdateTotalPhysicalMemory();
    static u32 GetTotalPhysicalMemory();
    // pages x page size clamped to 32 bits as above.
    static u32 ClampMemorySize(u64 pages, u64 pageSize);
};
