// ZrGuiInterfacePenaltyKickers: the user's choice of the shoot-out's kickers for one team; its done list is called
// once the kickers are chosen. The choice itself: the side's players on the pitch listed, picked into the order at
// the selected slot or after the last kicker, slots cleared back into the list; closing puts the players left, best
// shoot-out value first, after the chosen ones and gives the team that order.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrRefPtr.h"
#include "gui/ZrGuiInterface.h"
#include "platform/ZrTypes.h"

#include <vector>

class ZrPlayerEntity;
class ZrTeamComponent;

class ZrGuiInterfacePenaltyKickers : public ZrGuiInterface
{
public:
    static constexpr u32 VISIBLE_SLOTS = 5;

    explicit ZrGuiInterfacePenaltyKickers(u32 team);
    // Keeps the side and asks it for its default order at once. A null team lists nobody.
    explicit ZrGuiInterfacePenaltyKickers(ZrTeamComponent* team);
    ~ZrGuiInterfacePenaltyKickers() override;
    u32 GetTeam() const { return m_uTeam; }

    // Lists the team's players whose line is not 4, 5 or 6, in the team's order; all are available.
    void FillPlayerList();
    // The listed player of the row joins the order; a row out of range or a player already chosen changes nothing.
    void OnPlayerRowChosen(u32 row);
    // Inserted at the selected slot while it holds a kicker, else appended; the selection ends.
    void ChoosePlayer(ZrPlayerEntity* player);
    // Visible slot k (0 to 4): the selection moves there, or ends when it was there already.
    void OnSlotButton(u32 slot);
    // Visible slot k's kicker goes back to the available players; the selection stays.
    void OnCloseButton(u32 slot);
    // The scroll bar moved to the position.
    void OnScrolled(i32 position) { m_uScrollOffset = position < 0 ? 0 : position; }
    // The players left, best shoot-out value first, follow the chosen ones into the team's order; the done list runs.
    void CompleteOrder();

    //--- what the slots and the scroll bar show
    // The kicker in visible slot k; null when the slot is empty.
    ZrPlayerEntity* GetSlotKicker(u32 slot) const;
    // Only filled slots and the first empty one can be selected.
    bool IsSlotEnabled(u32 slot) const;
    bool IsSlotSelected(u32 slot) const
    {
        return m_iSelectedSlot >= 0 && u32(m_iSelectedSlot) == m_uScrollOffset + slot;
    }
    bool IsScrollEnabled() const { return m_apChosen.size() > VISIBLE_SLOTS; }
    u32 GetScrollPage() const { return VISIBLE_SLOTS; }
    u32 GetScrollRange() const { return IsScrollEnabled() ? u32(m_apChosen.size() - VISIBLE_SLOTS) : 0; }
    // Whether the list row's player can be chosen.
    bool IsRowEnabled(u32 row) const;

    const std::vector<ZrPlayerEntity*>& GetChosen() const { return m_apChosen; }
    const std::vector<ZrPlayerEntity*>& GetAvailable() const { return m_apAvailable; }
    const std::vector<ZrPlayerEntity*>& GetListed() const { return m_apListed; }
    i32 GetSelectedSlot() const { return m_iSelectedSlot; }

    ZrDelegateList m_kDone;

private:
    u32 m_uTeam;
    ZrRefPtr<ZrTeamComponent> m_kTeam;
    // Not owned: players belong to the match.
    std::vector<ZrPlayerEntity*> m_apChosen;
    std::vector<ZrPlayerEntity*> m_apAvailable;
    std::vector<ZrPlayerEntity*> m_apListed;
    i32 m_iSelectedSlot = -1;
    u32 m_uScrollOffset = 0;
};
