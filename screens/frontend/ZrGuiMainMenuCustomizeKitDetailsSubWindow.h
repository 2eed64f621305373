// ZrGuiMainMenuCustomizeKitDetailsSubWindow: the kit-details page (kind 26): the pattern and colour of one layer of
// the edited portion, chosen from a paged grid of kit thumbnails (15 a page) and the colour picker, previewed on the
// player. ZrGuiMainMenuCustomizeKitTypeSubWindow (kind 23) beside it: which of the team's four kits to edit.
#pragma once

#include "screens/frontend/ZrGuiMainMenuButtonsSubWindow.h"
#include "screens/frontend/kiteditor/ZrKitEditorPlayerEntityComponent.h"

#include <vector>

class ZrGuiColorPicker;
class ZrGuiLabel;
class ZrGuiRadioKitIconButton;

class ZrGuiMainMenuCustomizeKitTypeSubWindow : public ZrGuiMainMenuButtonsSubWindow
{
public:
    static constexpr u32 KIND = 23;

    explicit ZrGuiMainMenuCustomizeKitTypeSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    void BeginOpen(u32 transition) override;
    void OnButtonClicked(ZrGuiButton* button, i32 argument) override;
    void OnBack(ZrGuiButton*, i32) override { SetRequest(18); }

private:
    // Kit buttons 0 to 3.
    ZrGuiButton* m_apKitButtons[4] = {};
    ZrGuiButton* m_pBackButton = nullptr;
};

class ZrGuiMainMenuCustomizeKitDetailsSubWindow : public ZrGuiMainMenuKitEditorSubWindow
{
public:
    static constexpr u32 KIND = 26;
    static constexpr u32 SLOTS = 15;
    using KitCode = ZrKitEditorPlayerEntityComponent::GenerationCode;

    struct KitDetailGroup
    {
        std::vector<u32> m_kPatterns;
        std::vector<ZrString16> m_kNames;
        ZrString16 m_strLabel;
    };

    explicit ZrGuiMainMenuCustomizeKitDetailsSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    void OnMenuCompleted() override;
    void BeginOpen(u32 transition) override;
    void OnOpened() override;
    void TargetPlayer() override;
    void GetViewSettings(ZrVec3& position, ZrMat3& orientation, Viewport& viewport) override;
    void OnBack(ZrGuiButton*, i32) override { SetRequest(25); }
    void OnConfirm(ZrGuiButton*, i32) override;

    // Appends the three portions' groups from their settings (names from the language texts).
    void BuildGroups();
    // The current kit code with the choice applied to layer edited layer + 1.
    void ApplyChoice(KitCode& code) const;
    // Slot i checked; a picker choice; the page buttons.
    void OnSlotChecked(u32 slot);
    void OnColorChosen(u32 index);
    void OnPreviousPage();
    void OnNextPage();

    const KitDetailGroup& GetGroup(u32 portion) const { return m_akGroups[portion < 3 ? portion : 2]; }
    u32 GetFirstVisible() const { return m_uFirstVisible; }
    u32 GetSelected() const { return m_uSelected; }
    u32 GetColorIndex() const { return m_uColorIndex; }
    const std::vector<ZrColorAlpha>& GetPalette() const { return m_kPalette; }

private:
    void OnSlotEvent(ZrGuiWidget* widget, i32 value);
    void OnPickerEvent(ZrGuiWidget* widget, i32 value);
    void OnPreviousEvent(ZrGuiWidget* widget, i32 value);
    void OnNextEvent(ZrGuiWidget* widget, i32 value);
    void SetUpPortion();
    void Refresh();
    void DrawThumbnails();
    void DrawStates();
    void DrawPageLabel();
    void Preview();
    const KitDetailGroup* CurrentGroup() const { return m_uPortion < 3 && m_bPortionSet ? &m_akGroups[m_uPortion] : nullptr; }

    ZrGuiColorPicker* m_pPicker = nullptr;
    ZrGuiRadioKitIconButton* m_apSlots[SLOTS] = {};
    ZrGuiButton* m_pPreviousButton = nullptr;
    ZrGuiButton* m_pNextButton = nullptr;
    ZrGuiLabel* m_pPagesLabel = nullptr;
    std::vector<ZrColorAlpha> m_kPalette;
    bool m_bUpdating = false;
    KitDetailGroup m_akGroups[3];
    u32 m_uColorIndex = 0;
    u32 m_uFirstVisible = 0;
    u32 m_uSelected = 0;
    KitCode m_kThumbnailCode;
    u32 m_uPortion = 0;
    bool m_bPortionSet = false;
};
