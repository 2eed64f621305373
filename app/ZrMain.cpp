// ZrMain: the process entry of btv; starts what is built so far, shuts it down and exits.
#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrScratchStack.h"

int main(int, char**)
{
    // Until the core start-up exists, the entry starts and stops the memory services itself.
    ZrAllocator::Start();
    ZrScratchStack::StartModule();
    ZrLogger::Create();
    ZrLogger::Destroy();
    ZrScratchStack::ShutdownModule();
    ZrAllocator::Shutdown();
    return 0;
}
