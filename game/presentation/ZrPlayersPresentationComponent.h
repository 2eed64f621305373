// ZrPlayersPresentationComponent: the level component that presents the user squad's players one at a time and
// prepares every player's presentation picture for the save slot. Least form: the squad's players, the baking of
// their pictures into the current slot, the filter of the presentation and the previous / next moves; the themed
// scenes, traits, transitions and slide show come with the presentation scenes.
#pragma once

#include "data/ZrPlayerData.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrTaskContext;

class ZrPlayersPresentationComponent : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The presented player's position.
    static constexpr i32 NO_PLAYER = -1;

    // The players of the user's current squad, in the squad's order.
    void CollectPlayers();
    // One presentation picture per player (its presentation record made when missing), exported into the current
    // slot; the count of bakes queued.
    u32 PrepareBaking(ZrTaskContext* context);
    // Shows the first player that passes the filter (0 every player); false with a warning when none does.
    bool Present(i32 filter);
    // Moves by one player, wrapping; ignored while no player is presented.
    void ShowPrevious() { Move(-1); }
    void ShowNext() { Move(1); }

    const std::vector<ZrPlayerData>& GetPlayers() const { return m_vPlayers; }
    i32 GetCurrentIndex() const { return m_iCurrent; }
    bool IsSlideShowOn() const { return m_bSlideShow; }

private:
    void Move(i32 step);

    std::vector<ZrPlayerData> m_vPlayers;
    i32 m_iCurrent = NO_PLAYER;
    i32 m_iFilter = 0;
    bool m_bSlideShow = false;
};
