// ZrGuiMainMenuSelectNationSubWindow: the new career's nation page (kind 15): the selectable nations are radio buttons
// on two continent panels switched by two arrows; the choice goes into the new-game parameters and Confirm leads to
// the squad page.
#pragma once

#include "db/ZrDbRowRef.h"
#include "screens/frontend/kiteditor/ZrGuiMainMenuKitEditorSubWindow.h"

#include <vector>

class ZrGuiMultiIcon;
class ZrGuiRadioButton;

class ZrGuiMainMenuSelectNationSubWindow : public ZrGuiMainMenuKitEditorSubWindow
{
public:
    static constexpr u32 KIND = 15;
    static constexpr i32 CONTINENT_EUROPE = 0;
    static constexpr i32 CONTINENT_AMERICA = 1;
    // The button each continent selects when it is shown, by position in icon order.
    static constexpr u32 EUROPE_DEFAULT_POSITION = 1;
    static constexpr u32 AMERICA_DEFAULT_POSITION = 9;

    struct NationButton
    {
        ZrGuiRadioButton* m_pButton;
        ZrDbRowRef m_kNation;
    };

    explicit ZrGuiMainMenuSelectNationSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    void OnMenuCompleted() override { BuildNationButtons(); }
    void BeginOpen(u32 transition) override;
    void OnParametersAttached(ZrMainMenuNewGameParametersWithEvents* parameters) override;
    void OnParametersDetached(ZrMainMenuNewGameParametersWithEvents* parameters) override;
    void OnBack(ZrGuiButton*, i32) override;
    void OnConfirm(ZrGuiButton*, i32) override;

    // The Nations rows whose icon index is above 0, by icon index.
    static std::vector<ZrDbRowRef> ListSelectableNations();
    const std::vector<NationButton>& GetNationButtons() const { return m_kButtons; }
    ZrDbRowRef GetSelectedNation() const { return m_kSelected; }
    u32 GetContinentIndex() const { return m_uContinentIndex; }
    i32 GetContinent() const { return m_aiContinents[m_uContinentIndex]; }
    // Previous (0) or next (1) continent with a nation to choose, wrapping.
    void StepContinent(i32 direction);
    // Whether the continent's panel holds a nation's button.
    bool HasNations(i32 continent) const;

private:
    void BuildNationButtons();
    void ForgetNationButtons();
    void SelectPosition(u32 position);
    void ShowContinent();
    // The position of the continent's first nation button, the number of buttons for none.
    u32 FirstPosition(i32 continent) const;
    // Each nation button shows its nation's name.
    void ShowNationNames();
    void ShowNation();
    void OnNationSelected(ZrGuiWidget* widget, i32 value);
    void OnArrow(ZrGuiWidget* widget, i32 value);
    static void OnNationChanged(void* object, void* parameters, void* unused);

    ZrGuiLabel* m_pNameLabel = nullptr;
    ZrGuiMultiIcon* m_pFlag = nullptr;
    ZrGuiWidget* m_pEuropePanel = nullptr;
    ZrGuiWidget* m_pAmericaPanel = nullptr;
    ZrGuiLabel* m_pContinentLabel = nullptr;
    ZrGuiButton* m_pLeftArrow = nullptr;
    ZrGuiButton* m_pRightArrow = nullptr;
    std::vector<NationButton> m_kButtons;
    i32 m_aiContinents[2] = {CONTINENT_EUROPE, CONTINENT_AMERICA};
    u32 m_uContinentIndex = 0;
    ZrDbRowRef m_kSelected{0, 0};
};
