// ZrMatchPlayerLabelsManager: the names floating over the players nearest the ball, for each team, shown through the
// player-icons interface the screen hands in; an enable counter lets the HUD's names button and the match's phases
// switch them off and on.
#pragma once

#include "core/ZrRefPtr.h"
#include "match/ZrPlayerEntity.h"
#include "scene/ZrComponent.h"

class ZrGuiInterfacePlayerIcons;
class ZrMatchActivity;

class ZrMatchPlayerLabelsManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrMatchPlayerLabelsManager();
    ~ZrMatchPlayerLabelsManager() override;

    // False (logged) without a match activity in the level.
    bool OnTargetAttach() override;
    // Releases the labels interface.
    bool OnTargetDetach(bool bulk) override;

    // Labels each team's players nearest the ball, while enabled.
    void Update(ZrUpdateContext& context) override;

    void SetLabelsInterface(ZrGuiInterfacePlayerIcons* labels);
    ZrGuiInterfacePlayerIcons* GetLabelsInterface() const { return m_kLabels.Get(); }
    void Enable() { ++m_iEnableCount; }
    // Below zero every label goes.
    void Disable();
    bool IsEnabled() const { return m_iEnableCount >= 0; }
    // The screen's display flag: the labels are drawn only once the match is set up.
    void SetDisplayed(bool displayed) { m_bDisplayed = displayed; }
    bool IsDisplayed() const { return m_bDisplayed; }

    const std::vector<ZrRefPtr<ZrPlayerEntity>>& GetLabelled(u32 side) const { return m_akLabelled[side & 1]; }

    // The match commands' selected player (null: none): his label, now or once he gets one, shows its second line.
    void SetSelectedPlayer(ZrPlayerEntity* player);
    ZrPlayerEntity* GetSelectedPlayer() const { return m_kSelected.Get(); }

private:
    void UpdateTeamLabels(u32 side);
    void RemoveLabels(u32 side);
    void GiveLabel(ZrPlayerEntity* player);
    void TakeLabel(ZrPlayerEntity* player);
    bool IsLabelled(const ZrPlayerEntity* player) const;

    ZrRefPtr<ZrGuiInterfacePlayerIcons> m_kLabels;
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_akLabelled[2];
    ZrRefPtr<ZrMatchActivity> m_kActivity;
    ZrRefPtr<ZrPlayerEntity> m_kSelected;
    i32 m_iEnableCount = 0;
    bool m_bDisplayed = true;
};
