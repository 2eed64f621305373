// ZrGuiMainMenuCustomizeKitPortionSubWindow: the kit-portion page (kind 24): shirt, shorts or socks lead to the kit
// layers, a random kit, the default kit, and Back, which makes the three companion kits once all three portions were
// entered. The random-kit generator lives here: palettes, base codes and the Park-Miller draws of the main menu's
// generator.
#pragma once

#include "screens/frontend/ZrGuiMainMenuButtonsSubWindow.h"
#include "screens/frontend/kiteditor/ZrKitEditorPlayerEntityComponent.h"

#include <vector>

class ZrGuiMainMenuCustomizeKitPortionSubWindow : public ZrGuiMainMenuButtonsSubWindow
{
public:
    static constexpr u32 KIND = 24;
    using KitCode = ZrKitEditorPlayerEntityComponent::GenerationCode;
    // The edited layer's "no layer".
    static constexpr i32 NO_LAYER = -2147483647 - 1;
    // XORed into the generator's number to start a generation's own steps.
    static constexpr u32 SEED_CONSTANT = 0x6B17C3A5u;
    static constexpr const char* NO_COLORS_MESSAGE = "No available colors for this kit, add some more";
    // Bounds of the palette and base-code settings (outside input).
    static constexpr u32 MAX_PALETTE_LINES = 1024;
    static constexpr u32 MAX_BASE_CODES = 256;

    explicit ZrGuiMainMenuCustomizeKitPortionSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    void BeginOpen(u32 transition) override;
    void OnButtonClicked(ZrGuiButton* button, i32 argument) override;
    void OnBack(ZrGuiButton*, i32) override;

    void OnRandom();
    void OnDefault();

    // Kit index 0 or 2 outfield, 1 or 3 goalkeeper; avoids colours similar to used when avoid is set. The draws
    // start from seed (one generation's starting value). False, the code unchanged and the message logged, when no
    // palette, colour or base code is available.
    static bool GenerateKit(KitCode& code, u32 kitIndex, const std::vector<ZrColorAlpha>& used, bool avoid, u32 seed);
    // The starting value of one generation: the main menu's generator XOR the constant.
    static u32 DrawSeed();
    // Kits 0, 2, 1, 3 from kit 0, each avoiding the main colours of those before.
    static void MakeCompanionKits(const u8* currentKit, const u8 (&kits)[4][KitCode::BYTES], u8 (&out)[4][KitCode::BYTES]);
    // The outfield palettes as the generator reads them (complete groups only, snapped to 5-6-5).
    static std::vector<std::vector<ZrColorAlpha>> ReadOutfieldPalettes();

private:
    void OnBackButtonEvent(ZrGuiWidget* widget, i32 value);
    void OnRandomEvent(ZrGuiWidget* widget, i32 value);
    void OnDefaultEvent(ZrGuiWidget* widget, i32 value);
    void DressAllPortions();

    ZrGuiButton* m_apEditButtons[3] = {};
    ZrGuiButton* m_pBackButton = nullptr;
    ZrGuiButton* m_pRandomButton = nullptr;
    ZrGuiButton* m_pDefaultButton = nullptr;
};
