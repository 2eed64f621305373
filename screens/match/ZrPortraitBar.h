// ZrPortraitBar: the bar of the squad's portraits on the club grounds' HUD. Least form: it keeps its squad and
// movie, the player view flag, the selection marks and the pause, and holds the six delegate lists the HUD connects
// (portrait pointed, pointing ended, portrait chosen, selection changed, a fifth list, player view closed).
#pragma once

#include "core/ZrDelegateList.h"
#include "data/ZrSquadData.h"
#include "rtti/ZrRefObject.h"

class ZrGuiObject;
class ZrObject;

class ZrPortraitBar : public ZrRefObject
{
public:
    // False without a movie to draw in.
    bool Initialise(const ZrSquadData& squad, ZrGuiObject* movie)
    {
        m_kSquad = squad;
        m_pMovie = movie;
        return movie != nullptr;
    }
    void Shutdown() { m_pMovie = nullptr; }
    void Refresh(ZrObject* level) { m_pLevel = level; ++m_uRefreshes; }
    void SetPaused(bool paused) { m_bPaused = paused; }
    bool IsPaused() const { return m_bPaused; }
    bool IsPlayerViewOpen() const { return m_bPlayerViewOpen; }
    void SetPlayerViewOpen(bool open) { m_bPlayerViewOpen = open; }
    void ClearSelectionMarks() { m_iMarked = -1; }
    void MarkSlot(i32 slot) { m_iMarked = slot; }
    i32 GetMarkedSlot() const { return m_iMarked; }
    u32 GetRefreshCount() const { return m_uRefreshes; }

    ZrDelegateList m_akLists[6];

private:
    ZrSquadData m_kSquad;
    ZrGuiObject* m_pMovie = nullptr;
    ZrObject* m_pLevel = nullptr;
    i32 m_iMarked = -1;
    u32 m_uRefreshes = 0;
    bool m_bPaused = false;
    bool m_bPlayerViewOpen = false;
};
