// ZrProcess: process-wide helpers: exit with a code, the process-exiting flag, debugger test, physical memory and
// the PATH variable.
#pragma once

#include "core/ZrString.h"
#include "platform/ZrTypes.h"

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

    // The environment's "PATH" as UTF-16; empty when it is unset or not UTF-8 (one warning line then).
    static ZrString16 GetPathVariable();
    // Sets "PATH" to the text (up to its first NUL unit) in UTF-8; false (one line) when the text holds a lone
    // surrogate, which no UTF-8 value can carry, or the environment refuses it. The old value then stays.
    static bool SetPathVariable(const ZrStringBase16& text);
};
