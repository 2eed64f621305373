// ZrSceneBaker: the one scene baker.
#include "render/ZrSceneBaker.h"

ZrSceneBaker* ZrSceneBaker::s_pInstance = nullptr;

bool ZrSceneBaker::Create()
{
    if (!s_pInstance)
        s_pInstance = new ZrSceneBaker();
    return s_pInstance != nullptr;
}

void ZrSceneBaker::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}
