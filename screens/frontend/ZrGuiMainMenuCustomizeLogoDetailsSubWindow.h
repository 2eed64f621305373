// ZrGuiMainMenuCustomizeLogoDetailsSubWindow: the logo-details page (kind 21): the symbol and colour of one logo layer,
// symbols in up to nine groups (each with a drawing shift) shown 15 a page as logo thumbnails, previewed on the 3D
// logo; the logo twin of the kit-details page.
#pragma once

#include "screens/frontend/kiteditor/ZrGuiMainMenuKitEditorSubWindow.h"
#include "screens/frontend/kiteditor/ZrKitEditorLogoEntityComponent.h"

#include <vector>

class ZrGuiColorPicker;
class ZrGuiLabel;
class ZrGuiRadioButton;
class ZrGuiRadioLogoButton;

class ZrGuiMainMenuCustomizeLogoDetailsSubWindow : public ZrGuiMainMenuKitEditorSubWindow
{
public:
    static constexpr u32 KIND = 21;
    static constexpr u32 SLOTS = 15;
    static constexpr u32 GROUPS = 9;
    using LogoCode = ZrKitEditorLogoEntityComponent::GenerationCode;

    struct LogoDetailGroup
    {
        i32 m_iShift = 0;
        std::vector<u32> m_kSymbols;
        std::vector<ZrString16> m_kNames;
        ZrString16 m_strLabel;
    };

    explicit ZrGuiMainMenuCustomizeLogoDetailsSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    void OnMenuCompleted() override;
    void BeginOpen(u32 transition) override;
    void OnOpened() override;
    void TargetLogo() override;
    void OnBack(ZrGuiButton*, i32) override { SetRequest(20); }
    void OnConfirm(ZrGuiButton*, i32) override;

    void BuildGroups();
    void ApplyChoice(LogoCode& code) const;
    void OnSlotChecked(u32 slot);
    void OnGroupChecked(u32 group);
    void OnColorChosen(u32 index);
    void OnPreviousPage();
    void OnNextPage();
    // The symbol a thumbnail draws for symbol n: n plus the shift of the first group that lists it.
    u32 DrawnSymbol(u32 symbol) const;

    const LogoDetailGroup& GetGroup(u32 group) const { return m_akGroups[group < GROUPS ? group : 0]; }
    u32 GetCurrentGroup() const { return m_uGroup; }
    u32 GetFirstVisible() const { return m_uFirstVisible; }
    u32 GetSelected() const { return m_uSelected; }
    const LogoCode& GetThumbnailCode() const { return m_kThumbnailCode; }

private:
    void OnSlotEvent(ZrGuiWidget* widget, i32 value);
    void OnGroupEvent(ZrGuiWidget* widget, i32 value);
    void OnPickerEvent(ZrGuiWidget* widget, i32 value);
    void OnPreviousEvent(ZrGuiWidget* widget, i32 value);
    void OnNextEvent(ZrGuiWidget* widget, i32 value);
    void Refresh();
    void DrawGroupStates();
    void DrawThumbnails();
    void DrawStates();
    void DrawPageLabel();
    void Preview();

    ZrGuiColorPicker* m_pPicker = nullptr;
    ZrGuiRadioLogoButton* m_apSlots[SLOTS] = {};
    ZrGuiRadioButton* m_apGroupButtons[GROUPS] = {};
    ZrGuiButton* m_pPreviousButton = nullptr;
    ZrGuiButton* m_pNextButton = nullptr;
    ZrGuiLabel* m_pPagesLabel = nullptr;
    std::vector<ZrColorAlpha> m_kPalette;
    LogoDetailGroup m_akGroups[GROUPS];
    LogoCode m_kThumbnailCode;
    u32 m_uColorIndex = 0;
    u32 m_uGroup = 0;
    u32 m_uFirstVisible = 0;
    u32 m_uSelected = 0;
    bool m_bUpdatingSymbols = false;
    bool m_bUpdatingGroups = false;
};
