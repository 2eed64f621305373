// ZrBakingManagers: the life states of the two baking managers. The game module makes and destroys their singletons.
#include "game/flow/ZrBakingManagers.h"

#include <new>

bool ZrBakingManager::Initialize()
{
    if (m_uState != 0)
        return false;
    m_uState = 1;
    m_uState = 2;
    return true;
}

void ZrBakingManager::Shutdown()
{
    if (m_uState != 2)
        return;
    m_uState = 3;
    ClearPendingBakes();
    m_uState = 4;
}

namespace
{
alignas(ZrPortraitBakingManager) unsigned char s_aPortraitStorage[sizeof(ZrPortraitBakingManager)];
ZrPortraitBakingManager* s_pPortrait = nullptr;
u32 s_uPortraitSlotState = 0;
} // namespace

void ZrPortraitBakingManager::CreateInstance()
{
    if (s_pPortrait)
        return;
    s_uPortraitSlotState = 1;
    s_pPortrait = new (s_aPortraitStorage) ZrPortraitBakingManager();
    s_uPortraitSlotState = 2;
}

void ZrPortraitBakingManager::DestroyInstance()
{
    if (!s_pPortrait)
        return;
    s_uPortraitSlotState = 3;
    s_pPortrait->~ZrPortraitBakingManager();
    s_pPortrait = nullptr;
    s_uPortraitSlotState = 4;
}

ZrPortraitBakingManager* ZrPortraitBakingManager::Instance()
{
    return s_pPortrait;
}

u32 ZrPortraitBakingManager::GetSlotState()
{
    return s_uPortraitSlotState;
}

namespace
{
alignas(ZrPlayersPresentationBakingManager) unsigned char s_aPresentationStorage[sizeof(ZrPlayersPresentationBakingManager)];
ZrPlayersPresentationBakingManager* s_pPresentation = nullptr;
u32 s_uPresentationSlotState = 0;
} // namespace

void ZrPlayersPresentationBakingManager::CreateInstance()
{
    if (s_pPresentation)
        return;
    s_uPresentationSlotState = 1;
    s_pPresentation = new (s_aPresentationStorage) ZrPlayersPresentationBakingManager();
    s_uPresentationSlotState = 2;
}

void ZrPlayersPresentationBakingManager::DestroyInstance()
{
    if (!s_pPresentation)
        return;
    s_uPresentationSlotState = 3;
    s_pPresentation->~ZrPlayersPresentationBakingManager();
    s_pPresentation = nullptr;
    s_uPresentationSlotState = 4;
}

ZrPlayersPresentationBakingManager* ZrPlayersPresentationBakingManager::Instance()
{
    return s_pPresentation;
}

u32 ZrPlayersPresentationBakingManager::GetSlotState()
{
    return s_uPresentationSlotState;
}
