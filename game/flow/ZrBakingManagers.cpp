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
// A singleton slot: the object constructed in static storage, its pointer and the slot's state word.
template <class T> struct Slot
{
    void Create()
    {
        if (m_pObject)
            return;
        m_uState = 1;
        m_pObject = new (m_aStorage) T();
        m_uState = 2;
    }
    void Destroy()
    {
        if (!m_pObject)
            return;
        m_uState = 3;
        m_pObject->~T();
        m_pObject = nullptr;
        m_uState = 4;
    }

    alignas(T) unsigned char m_aStorage[sizeof(T)];
    T* m_pObject = nullptr;
    u32 m_uState = 0;
};

Slot<ZrPortraitBakingManager> s_kPortraits;
Slot<ZrPlayersPresentationBakingManager> s_kPresentations;
} // namespace

void ZrPortraitBakingManager::CreateInstance()
{
    s_kPortraits.Create();
}

void ZrPortraitBakingManager::DestroyInstance()
{
    s_kPortraits.Destroy();
}

ZrPortraitBakingManager* ZrPortraitBakingManager::Instance()
{
    return s_kPortraits.m_pObject;
}

u32 ZrPortraitBakingManager::GetSlotState()
{
    return s_kPortraits.m_uState;
}

void ZrPlayersPresentationBakingManager::CreateInstance()
{
    s_kPresentations.Create();
}

void ZrPlayersPresentationBakingManager::DestroyInstance()
{
    s_kPresentations.Destroy();
}

ZrPlayersPresentationBakingManager* ZrPlayersPresentationBakingManager::Instance()
{
    return s_kPresentations.m_pObject;
}

u32 ZrPlayersPresentationBakingManager::GetSlotState()
{
    return s_kPresentations.m_uState;
}
