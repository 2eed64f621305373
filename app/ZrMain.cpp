// ZrMain: the process entry of btv; starts what is built so far, shuts it down and exits.
#include "core/ZrLogger.h"

int main(int, char**)
{
    ZrLogger::Create();
    ZrLogger::Destroy();
    return 0;
}
