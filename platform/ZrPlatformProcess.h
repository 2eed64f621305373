// ZrPlatformProcess: process facts the core asks the OS for: debugger, physical memory, environment.
#pragma once

#include "platform/ZrTypes.h"

#include <string>
#include <vector>

// True when another process traces this one.
bool ZrPlatformIsDebuggerPresent();
// Physical page counts and the page size; false when the system will not tell.
bool ZrPlatformGetPhysicalPages(u64* totalPages, u64* availablePages, u64* pageSize);
// Page faults the process has taken so far (minor and major), for benchmarks that count first touches of memory;
// 0 when the system will not tell.
u64 ZrPlatformGetPageFaultCount();
// The most resident memory the process has held at once so far, in bytes, for benchmarks that compare peaks; 0 when
// the system will not tell.
u64 ZrPlatformGetPeakResidentBytes();
// The environment variable's UTF-8 value, or null when unset. The pointer is valid until the next set.
const char* ZrPlatformGetEnvironment(const char* name);
bool ZrPlatformSetEnvironment(const char* name, const char* value);
bool ZrPlatformUnsetEnvironment(const char* name);

enum EZrInstanceLock : u32
{
    ZR_INSTANCE_LOCK_ACQUIRED = 0,
    ZR_INSTANCE_LOCK_HELD = 1,   // another process holds it
    ZR_INSTANCE_LOCK_FAILED = 2, // the lock file could not be made; *handle stays -1
};
// An exclusive, non-blocking lock on the file of that name in $XDG_RUNTIME_DIR (else the user's cache folder);
// the kernel drops it when the process ends. *handle receives the descriptor of a held lock.
u32 ZrPlatformAcquireInstanceLock(const char* name, i64* handle);
void ZrPlatformReleaseInstanceLock(i64 handle);

// Runs arguments[0] (found on the PATH when it has no slash) with the arguments, in the folder, its environment
// changed by "NAME=value" entries (an entry without "=" unsets the name) and its standard output written to the file
// outputPath (null: discarded); waits for it. False (one line on stderr) when it could not be started. *exitCode gets
// its exit code, or -1 when a signal ended it; *cpuSeconds its user and system processor time.
bool ZrPlatformRunProcess(const std::vector<std::string>& arguments, const char* folder,
                          const std::vector<std::string>& environment, const char* outputPath, i32* exitCode,
                          double* cpuSeconds);

// Starts arguments[0] (found on the PATH) in the background, its standard output and error discarded; its process
// id, or -1 (one line on stderr) when it could not be started.
i64 ZrPlatformStartProcess(const std::vector<std::string>& arguments);
// True while the started process runs; false once it has ended (it is then reaped).
bool ZrPlatformIsProcessRunning(i64 process);
// Asks the started process to end (SIGTERM) and waits for it.
void ZrPlatformStopProcess(i64 process);
