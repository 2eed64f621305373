// ZrDbLoadWorkers: a few threads that share the record work of a large image load with the loading thread.
#pragma once

#include "platform/ZrTypes.h"

class ZrDbLoadWorkers
{
public:
    using Job = void (*)(void* context, u32 index);

    static constexpr u32 MAX_WORKERS = 7;
    // Runs of fewer jobs stay on the calling thread: a woken worker arrives too late to pay for itself, and what
    // the workers convert lies in other caches when the loading thread reads it next. A default world's main
    // image (1.4 MB) makes about 50 record chunks: it is shared, and its load wakes the workers in time.
    static constexpr u32 SHARED_FROM = 16;

    // Calls job(context, i) once for every i below count, on the calling thread and the workers, and returns when
    // every call has returned. Jobs of one run must not depend on each other's order. Without the thread system,
    // on one processor, for fewer jobs than SetSharedFrom gives, or while another thread runs jobs, every call is
    // made on the calling thread.
    static void Run(Job job, void* context, u32 count);
    // A load that will run about this many jobs soon wakes the workers it needs first, so that they are running
    // when the jobs come.
    static void WakeUp(u32 jobs);
    // Stops and joins the workers (they start again on the next run); also done when the thread system stops.
    static void Stop();
    // The workers running now, for tests.
    static u32 GetWorkerCount();
    // Runs use at most this many workers (0: the calling thread alone); fewer threads start from then on. For
    // benchmarks that compare with fewer threads.
    static void SetWorkerLimit(u32 limit);
    // Runs share their jobs from this many on (at least 2; SHARED_FROM unless set), for tests of shared runs on
    // small images.
    static void SetSharedFrom(u32 jobs);
};
