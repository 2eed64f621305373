// ZrPlayerFactory: builds the player entities of a squad through creation jobs; the jobs wait in a pending list and
// move to a finished list. Headless no job is ever queued; the two lists exist while the application runs.
#pragma once

#include "core/ZrTypes.h"

#include <vector>

class ZrPlayerFactory
{
public:
    // The pending and finished job lists, made and destroyed by the game application.
    static bool CreateJobLists();
    static void DestroyJobLists();
    static bool HasJobLists() { return s_pPending != nullptr; }

    // Destroys the jobs not yet run and empties the finished list.
    static void DestroyPendingJobs();
    static void ClearFinishedJobs();
    static u32 GetPendingCount() { return s_pPending ? static_cast<u32>(s_pPending->size()) : 0; }
    static u32 GetFinishedCount() { return s_pFinished ? static_cast<u32>(s_pFinished->size()) : 0; }

private:
    static std::vector<u32>* s_pPending;
    static std::vector<u32>* s_pFinished;
};
