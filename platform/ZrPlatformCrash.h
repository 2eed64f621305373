// ZrPlatformCrash: fault signals, alternate signal stacks, the waiting dump thread, dump files and process spawning
// that the crash handler needs of the OS; nothing here allocates once a fault is being handled.
#pragma once

#include "platform/ZrTypes.h"

struct ZrPlatformCrashInfo
{
    static constexpr u32 MAX_FRAMES = 64;
    static constexpr u32 REGISTER_COUNT = 23; // the x86-64 general registers of the signal context

    i32 m_iSignal;
    i32 m_iCode;
    u64 m_uFaultAddress;
    u64 m_uThreadId;
    u64 m_auRegisters[REGISTER_COUNT];
    u64 m_uProgramCounter;
    u64 m_uStackPointer;
    u64 m_uFramePointer;
    u32 m_uFrameCount;
    u64 m_auFrames[MAX_FRAMES]; // program counters, the faulting one first
};

// Runs on the dump thread while the faulting thread waits; true when the crash was handled.
using ZrPlatformCrashCallback = bool (*)(const ZrPlatformCrashInfo* info);

// Installs the fault signals (SEGV, BUS, ILL, FPE, ABRT) with an alternate stack for the calling thread and starts the
// dump thread, which sleeps on a pipe. Once is enough; later calls only replace the callback.
bool ZrPlatformCrashInstall(ZrPlatformCrashCallback callback);
bool ZrPlatformCrashIsInstalled();
// From now on every fault takes the default action (the reporter process handles none of its own).
void ZrPlatformCrashSetBusy();
// Gives the calling thread its own alternate signal stack (begin) or releases it (end).
void ZrPlatformCrashThreadStack(bool ending);

// One memory range for the dump.
struct ZrPlatformDumpRegion
{
    const void* m_pAddress;
    u64 m_uSize;
};

// Writes the project's own dump ("BTVDUMP1", little-endian records: signal, registers, frames, stack bytes, the given
// regions, the memory map; full adds the pages of the writable mappings up to 64 GiB that have memory behind them, at
// most 1 GiB of one mapping and 4 GiB in all). Unreadable memory is skipped, never touched.
bool ZrPlatformCrashWriteDump(const char* path, const ZrPlatformCrashInfo* info, const ZrPlatformDumpRegion* regions,
                              u32 regionCount, bool full);

// Dump record kinds.
enum EZrDumpRecord : u32
{
    ZR_DUMP_SIGNAL = 1,
    ZR_DUMP_REGISTERS = 2,
    ZR_DUMP_FRAMES = 3,
    ZR_DUMP_STACK = 4,
    ZR_DUMP_REGION = 5,
    ZR_DUMP_MEMORY_MAP = 6,
    ZR_DUMP_WRITABLE = 7,
};

// A new empty file "<folder>/<prefix>XXXXXX" made by mkstemp; folder null = $TMPDIR or "/tmp". False when the name
// does not fit in size bytes or the file cannot be created.
bool ZrPlatformMakeTempFile(const char* folder, const char* prefix, char* out, u32 size);
// Opens (creating) a file for appending; -1 on failure. Write and close go with it.
i32 ZrPlatformCrashOpenAppend(const char* path);
bool ZrPlatformCrashWrite(i32 file, const void* bytes, u64 count);
void ZrPlatformCrashClose(i32 file);
bool ZrPlatformCrashDelete(const char* path);
// The executable's full path; false when it cannot be read or does not fit.
bool ZrPlatformGetExecutablePath(char* out, u32 size);
bool ZrPlatformGetCurrentDirectory(char* out, u32 size);

// Starts program with the argument array (argv[0] included, null-terminated) through posix_spawn, no shell; the
// working directory is changed in the child when given. wait: waits and answers whether the child exited with 0.
bool ZrPlatformSpawn(const char* program, const char* const* argv, const char* workingDir, bool wait);

using ZrPlatformLineSink = void (*)(const char* line, void* user);
using ZrPlatformIsolatedWork = void (*)(ZrPlatformLineSink emit, void* emitUser, void* user);
// Runs work in a copy of the process made without fork handlers, so that a broken heap or a lock held by a stopped
// thread can only stop the copy, never the caller. Each line the copy emits (without line feeds, at most 4,095
// characters) reaches sink here; the copy is killed after timeoutMs. Returns the number of lines delivered, 0 also
// when no copy could be made.
u32 ZrPlatformCrashRunIsolated(ZrPlatformIsolatedWork work, void* user, ZrPlatformLineSink sink, void* sinkUser,
                               u32 timeoutMs);

// Symbol of a program counter through dladdr: module path and function name with its start, either may be null.
bool ZrPlatformDescribeAddress(u64 pc, const char** module, const char** function, u64* functionStart);

[[noreturn]] void ZrPlatformCrashExit(i32 code);
