// ZrGuiMainMenuCustomizeColorSubWindow: the colour page (kind 27): one colour of the kit (a portion's base, the shirt
// or shorts text and its outline) or of the logo (base, outline) picked from the editor palette; the player or the
// logo shows each pick at once, Confirm writes it into the working code, Back drops it.
#pragma once

#include "screens/frontend/kiteditor/ZrGuiMainMenuKitEditorSubWindow.h"
#include "screens/frontend/kiteditor/ZrKitEditorLogoEntityComponent.h"
#include "screens/frontend/kiteditor/ZrKitEditorPlayerEntityComponent.h"

#include <vector>

class ZrGuiColorPicker;

class ZrGuiMainMenuCustomizeColorSubWindow : public ZrGuiMainMenuKitEditorSubWindow
{
public:
    static constexpr u32 KIND = 27;
    using KitCode = ZrKitEditorPlayerEntityComponent::GenerationCode;
    using LogoCode = ZrKitEditorLogoEntityComponent::GenerationCode;
    // The edited-layer selectors the layer pages set before they open this page.
    static constexpr i32 LAYER_BASE = -1;
    static constexpr i32 LAYER_OUTLINE = -2;
    static constexpr i32 LAYER_TEXT = -3;
    enum EPaletteKind : u32
    {
        PALETTE_NONE = 0,
        // The palette and a transparent entry that switches a kit text outline off.
        PALETTE_WITH_TRANSPARENT = 1,
        PALETTE_ONLY = 2,
    };

    explicit ZrGuiMainMenuCustomizeColorSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    void BeginOpen(u32 transition) override;
    void BeginClose(u32 transition) override;
    i32 GetEditorMode() override;
    void GetViewSettings(ZrVec3& position, ZrMat3& orientation, Viewport& viewport) override;
    void TargetPlayer() override;
    void TargetLogo() override;
    void OnBack(ZrGuiButton*, i32) override;
    void OnConfirm(ZrGuiButton*, i32) override;

    // The colour the (portion, layer) selector names, read from and written into a code.
    static ZrColorAlpha ReadKitColor(const KitCode& code, u32 portion, i32 layer);
    static void WriteKitColor(KitCode& code, u32 portion, i32 layer, const ZrColorAlpha& color);
    static ZrColorAlpha ReadLogoColor(const LogoCode& code, i32 layer);
    static void WriteLogoColor(LogoCode& code, i32 layer, const ZrColorAlpha& color);

    // Picker selection k.
    void OnColorChosen(u32 index);
    const std::vector<ZrColorAlpha>& GetPalette() const { return m_kPalette; }
    u32 GetColorIndex() const { return m_uColorIndex; }
    ZrGuiColorPicker* GetPicker() const { return m_pPicker; }

private:
    void OnPickerEvent(ZrGuiWidget* widget, i32 value);
    bool IsLogo() const;
    void SetUpPalette();
    void Preview();
    i32 BackRequest() const;

    ZrGuiColorPicker* m_pPicker = nullptr;
    std::vector<ZrColorAlpha> m_kPalette;
    u32 m_uColorIndex = 0;
    u32 m_uPaletteKind = PALETTE_NONE;
};
