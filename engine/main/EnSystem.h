// EnSystem: engine start-up and shutdown with their options, the high-resolution timer and the replaceable assertion
// and message handlers.
#pragma once

#include "engine/main/EnHostDescription.h"
#include "engine/main/EnMemAllocator.h"
#include "engine/main/EnOsThread.h"

using EnWorkerCountCallback = u32 (*)(const EnHostDescription* host);
using EnSubmitAffinityCallback = void (*)(EnAffinity* affinity);
using EnWorkerAffinityCallback = void (*)(u32 worker, u32 workerCount, EnAffinity* affinity);

class EnStartupOptions
{
public:
    // The caller's allocator, not owned.
    explicit EnStartupOptions(EnMemAllocator* allocator);
    // The default allocator (EnBlockPoolAllocator), owned.
    EnStartupOptions();
    ~EnStartupOptions();
    EnStartupOptions(const EnStartupOptions&) = delete;
    EnStartupOptions& operator=(const EnStartupOptions&) = delete;

    EnMemAllocator* m_pkAllocator;
    bool m_bOwnsAllocator;
    // Null keeps the task pool's default.
    EnWorkerCountCallback m_pfnWorkerCount = nullptr;
    EnSubmitAffinityCallback m_pfnSubmitAffinity = nullptr;
    EnWorkerAffinityCallback m_pfnWorkerAffinity = nullptr;
    bool m_bParallelExecution = true;
};

// Null options: default options that the engine owns and destroys at shutdown.
void EnEngineStartup(EnStartupOptions* options = nullptr);
void EnEngineShutdown();
bool EnIsEngineStarted();
// For a part that found the engine running and needs it longer than whoever started it: the next EnEngineShutdown
// only lets this hold go, so the engine stops with its last user. False when the engine is not running.
bool EnEngineHold();
// For a starter that leaves while others still hold the engine: the options it started with (and an allocator they
// own) are deleted by the engine when it stops, so the installed allocator outlives every hold.
void EnEngineAdoptOptions();
// Runs once per start; a second call does nothing.
void EnEngineStartSystem();
void EnEngineStopSystem();
const EnStartupOptions* EnGetStartupOptions();
// Null before start-up.
const EnHostDescription* EnGetHostDescription();

// Ticks per second of the performance counter: coarse enough that its low 32 bits do not wrap within seconds.
constexpr u64 EN_PERFORMANCE_FREQUENCY = 10000000;
// Low 32 bits of the counter.
u32 EnGetPerformanceCounter();
u64 EnGetPerformanceCounter64();
// Seconds since the first call, from the full 64-bit count so a long session keeps its resolution.
f32 EnGetElapsedSeconds();

// Answer true to go on; the default writes the text to stderr and ends the process with exit code 1 (abort).
using EnAssertHandler = bool (*)(const char* expression, const char* file, const char* function, i32 line);
using EnMessageHandler = i32 (*)(const char* text, const char* caption);
// Null restores the default.
void EnSetAssertHandler(EnAssertHandler handler);
void EnSetMessageHandler(EnMessageHandler handler);
EnAssertHandler EnGetAssertHandler();
EnMessageHandler EnGetMessageHandler();
bool EnDefaultAssertHandler(const char* expression, const char* file, const char* function, i32 line);
i32 EnDefaultMessageBox(const char* text, const char* caption);
// Formats the default handler's text into a 512-character buffer (for the handler and its tests).
void EnFormatAssertText(char* buffer, u32 size, const char* expression, const char* file, const char* function,
                        i32 line);
// Calls the installed handlers.
bool EnAssertFailed(const char* expression, const char* file, const char* function, i32 line);
i32 EnMessageBox(const char* text, const char* caption);

// The engine's debug output: takes a printf format and its arguments and discards them in this build.
void EnOutputDebugString(const char* format, ...) __attribute__((format(printf, 1, 2)));
