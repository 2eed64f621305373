// ZrPlayerFactory: the player creation jobs' lists.
#include "world/ZrPlayerFactory.h"

std::vector<u32>* ZrPlayerFactory::s_pPending = nullptr;
std::vector<u32>* ZrPlayerFactory::s_pFinished = nullptr;

bool ZrPlayerFactory::CreateJobLists()
{
    if (!s_pPending)
        s_pPending = new std::vector<u32>();
    if (!s_pFinished)
        s_pFinished = new std::vector<u32>();
    return s_pPending && s_pFinished;
}

void ZrPlayerFactory::DestroyJobLists()
{
    delete s_pPending;
    delete s_pFinished;
    s_pPending = nullptr;
    s_pFinished = nullptr;
}

void ZrPlayerFactory::DestroyPendingJobs()
{
    if (s_pPending)
        s_pPending->clear();
}

void ZrPlayerFactory::ClearFinishedJobs()
{
    if (s_pFinished)
        s_pFinished->clear();
}
