// ZrSaveGameHelper: the save-slot manager of a program that has written no save slot yet.
#include "game/flow/ZrSaveGameHelper.h"

#include "core/ZrLibraryModule.h"

#include <new>

namespace
{
alignas(ZrSaveGameHelper) unsigned char s_aStorage[sizeof(ZrSaveGameHelper)];
} // namespace

ZrSaveGameHelper* ZrSaveGameHelper::s_pInstance = nullptr;
u32 ZrSaveGameHelper::s_uState = LIFE_STATE_CONSTRUCTED;

void ZrSaveGameHelper::CreateInstance()
{
    if (s_pInstance)
        return;
    s_uState = LIFE_STATE_STARTING;
    s_pInstance = new (s_aStorage) ZrSaveGameHelper();
    s_uState = LIFE_STATE_RUNNING;
}

void ZrSaveGameHelper::DestroyInstance()
{
    if (!s_pInstance)
        return;
    s_uState = LIFE_STATE_STOPPING;
    s_pInstance->~ZrSaveGameHelper();
    s_pInstance = nullptr;
    s_uState = LIFE_STATE_STOPPED;
}

i32 ZrSaveGameHelper::FindSaveSlot(bool) const
{
    return NO_SLOT;
}

bool ZrSaveGameHelper::LoadHeader(i32, u32*, bool*) const
{
    return false;
}

i32 ZrSaveGameHelper::PrepareNewCareerSlot()
{
    m_iCurrentSlot = 0;
    return m_iCurrentSlot;
}
