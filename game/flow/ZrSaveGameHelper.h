// ZrSaveGameHelper: the one save-slot manager: the current slot, the search for the latest valid save, slot headers
// and the slot of a new career. Until the save slots land it knows of no saved game: no slot is current, no slot is
// found and no header is read.
#pragma once

#include "core/ZrTypes.h"

class ZrSaveGameHelper
{
public:
    static constexpr i32 NO_SLOT = -1;

    // Made and published by the application-screens module's start, destroyed by its shutdown.
    static void CreateInstance();
    static void DestroyInstance();
    static ZrSaveGameHelper* Instance() { return s_pInstance; }
    static u32 GetInstanceState() { return s_uState; }

    i32 GetCurrentSlot() const { return m_iCurrentSlot; }
    void SetCurrentSlot(i32 slot) { m_iCurrentSlot = slot; }
    // The most recently written valid slot (latest) or the first valid one; NO_SLOT when none.
    i32 FindSaveSlot(bool latest) const;
    // The header's year and whether the game was saved during a match; false when the slot has no readable header.
    bool LoadHeader(i32 slot, u32* year, bool* savedDuringMatch) const;
    // The first free slot, else the oldest, emptied and made current; returns it.
    i32 PrepareNewCareerSlot();

private:
    i32 m_iCurrentSlot = NO_SLOT;

    static ZrSaveGameHelper* s_pInstance;
    static u32 s_uState;
};
