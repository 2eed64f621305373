// ZrPitchUtility: the pitch utility's instance.
#include "match/ZrPitchUtility.h"

namespace
{
ZrPitchUtility* s_pPitches = nullptr;
}

ZrPitchUtility* ZrPitchUtility::CreateInstance()
{
    if (s_pPitches)
        return nullptr;
    s_pPitches = new ZrPitchUtility();
    return s_pPitches;
}

void ZrPitchUtility::DestroyInstance()
{
    delete s_pPitches;
    s_pPitches = nullptr;
}

ZrPitchUtility* ZrPitchUtility::Instance()
{
    return s_pPitches;
}
