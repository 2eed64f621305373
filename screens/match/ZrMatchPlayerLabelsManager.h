// ZrMatchPlayerLabelsManager: the names floating over the players nearest the ball, shown through the player-icons
// interface the screen hands in; an enable counter lets the HUD's names button and the match's phases switch them
// off and on. Choosing the players needs the match's players near a ball and comes with them.
#pragma once

#include "core/ZrRefPtr.h"
#include "gui/ZrGuiInterface.h"
#include "scene/ZrComponent.h"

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

    void SetLabelsInterface(ZrGuiInterface* labels) { m_kLabels = labels; }
    ZrGuiInterface* GetLabelsInterface() const { return m_kLabels.Get(); }
    void Enable() { ++m_iEnableCount; }
    void Disable() { --m_iEnableCount; }
    bool IsEnabled() const { return m_iEnableCount >= 0; }
    // The screen's display flag: the labels are drawn only once the match is set up.
    void SetDisplayed(bool displayed) { m_bDisplayed = displayed; }
    bool IsDisplayed() const { return m_bDisplayed; }

private:
    ZrRefPtr<ZrGuiInterface> m_kLabels;
    ZrRefPtr<ZrMatchActivity> m_kActivity;
    i32 m_iEnableCount = 0;
    bool m_bDisplayed = true;
};
