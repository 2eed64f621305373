// ZrPortraitBar: the bar of the squad's portraits on the club grounds' HUD. Least form: it keeps its squad and
// movie, the player view flag, the selection marks and the pause, and holds the six delegate lists the HUD connects
// (portrait pointed, pointing ended, portrait chosen, selection changed, a fifth list, player view closed), and
// its portraits as (player id, entity) slots with the focus request.
#pragma once

#include "app/ZrEntity.h"
#include "core/ZrDelegateList.h"
#include "core/ZrRefPtr.h"
#include "data/ZrSquadData.h"
#include "rtti/ZrRefObject.h"

#include <vector>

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
    void Shutdown()
    {
        m_pMovie = nullptr;
        m_kPortraits.clear();
    }
    void Refresh(ZrObject* level) { m_pLevel = level; ++m_uRefreshes; }
    void SetPaused(bool paused) { m_bPaused = paused; }
    bool IsPaused() const { return m_bPaused; }
    bool IsPlayerViewOpen() const { return m_bPlayerViewOpen; }
    void SetPlayerViewOpen(bool open) { m_bPlayerViewOpen = open; }
    void ClearSelectionMarks() { m_iMarked = -1; }
    void MarkSlot(i32 slot) { m_iMarked = slot; }
    i32 GetMarkedSlot() const { return m_iMarked; }
    u32 GetRefreshCount() const { return m_uRefreshes; }

    // The list indices, in the bar's order.
    enum EList : u32
    {
        LIST_POINTED,
        LIST_POINTING_ENDED,
        LIST_CHOSEN,
        LIST_SELECTION_CHANGED,
        LIST_FIFTH,
        LIST_VIEW_CLOSED,
        LIST_COUNT,
    };
    void AddPortrait(u32 player, ZrEntity* entity) { m_kPortraits.push_back({player, entity}); }
    u32 GetPortraitCount() const { return u32(m_kPortraits.size()); }
    u32 GetPlayerId(u32 slot) const { return slot < m_kPortraits.size() ? m_kPortraits[slot].m_uPlayer : 0; }
    bool FindPlayerIndex(u32 player, u32& slot) const
    {
        for (u32 i = 0; i < m_kPortraits.size(); ++i)
            if (m_kPortraits[i].m_uPlayer == player) {
                slot = i;
                return true;
            }
        return false;
    }
    ZrEntity* GetPlayerEntity(u32 slot) const
    {
        return slot < m_kPortraits.size() ? m_kPortraits[slot].m_kEntity.Get() : nullptr;
    }
    bool RequestPlayerFocus(u32 slot)
    {
        if (slot >= m_kPortraits.size())
            return false;
        m_iFocused = i32(slot);
        return true;
    }
    i32 GetFocusedSlot() const { return m_iFocused; }

    ZrDelegateList m_akLists[LIST_COUNT];

private:
    struct Portrait
    {
        u32 m_uPlayer;
        ZrRefPtr<ZrEntity> m_kEntity;
    };
    std::vector<Portrait> m_kPortraits;
    i32 m_iFocused = -1;
    ZrSquadData m_kSquad;
    ZrGuiObject* m_pMovie = nullptr;
    ZrObject* m_pLevel = nullptr;
    i32 m_iMarked = -1;
    u32 m_uRefreshes = 0;
    bool m_bPaused = false;
    bool m_bPlayerViewOpen = false;
};
