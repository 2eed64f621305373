// ZrIds: the animation database's instance.
#include "animation/ZrIds.h"

namespace
{
ZrIds* s_pIds = nullptr;
}

ZrIds* ZrIds::CreateInstance()
{
    if (s_pIds)
        return nullptr;
    s_pIds = new ZrIds();
    return s_pIds;
}

void ZrIds::DestroyInstance()
{
    delete s_pIds;
    s_pIds = nullptr;
}

ZrIds* ZrIds::Instance()
{
    return s_pIds;
}
