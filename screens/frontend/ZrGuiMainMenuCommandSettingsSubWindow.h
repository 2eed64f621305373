// ZrGuiMainMenuCommandSettingsSubWindow: the command page: the club camera's scrolling, zoom and rotation speeds and
// the keys of its ten camera inputs and of the legend, captured from the keyboard.
#pragma once

#include "screens/frontend/ZrGuiMainMenuSubWindow.h"

class ZrGuiRadioButton;
class ZrGuiSlider;
struct ZrInputBinding;

class ZrGuiMainMenuCommandSettingsSubWindow : public ZrGuiMainMenuAnimatedSubWindow
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 SPEED_ROWS = 3;
    static constexpr u32 KEY_SLOTS = 11;
    static constexpr u32 LEGEND_SLOT = 10;
    static constexpr u32 KEY_IDS = 145;
    static constexpr i32 LEGEND_DEFAULT_KEY = 63;

    explicit ZrGuiMainMenuCommandSettingsSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    void BeginOpen(u32 transition) override;
    i32 Update() override;
    void CollectSavedSettings(std::vector<ZrString8>& keys) override;
    void OnBack(ZrGuiButton* button, i32 argument) override;
    void OnConfirm(ZrGuiButton* button, i32 argument) override;
    void OnHome(ZrGuiButton*, i32) override { SetRequest(1); }

    i32 GetCapturingSlot() const { return m_iCapturing; }
    u32 GetSlotKey(u32 slot) const { return slot < KEY_SLOTS ? m_akSlots[slot].m_uKey : 0; }
    f32 GetSpeed(u32 row) const { return row < SPEED_ROWS ? m_akRows[row].m_fValue : 0.0f; }
    // Whether a key id may be bound: not escape, the digits, space, F1 to F4 or F11.
    static bool IsAllowedKey(u32 key);
    // The key's name for its button; false for an id without a key or a name.
    static bool GetKeyName(u32 key, ZrString16& out);

private:
    struct SpeedRow
    {
        ZrGuiLabel* m_pLabel = nullptr;
        ZrGuiSlider* m_pSlider = nullptr;
        f32 m_fMinimum = 0.0f;
        f32 m_fRange = 1.0f;
        f32 m_fValue = 0.0f;
    };
    struct KeySlot
    {
        ZrInputBinding* m_pBinding = nullptr;
        u32 m_uField = 0;
        u32 m_uKey = 0;
        ZrGuiRadioButton* m_pButton = nullptr;
    };

    void OnSliderEvent(ZrGuiWidget* widget, i32 value);
    void OnRevertEvent(ZrGuiWidget* widget, i32 value);
    void OnKeyButtonEvent(ZrGuiWidget* widget, i32 value);
    void AttachSlots();
    void ReconcileWithSettings();
    void RefreshKeyText(u32 slot);
    void ApplyKeys();
    void EndCapture();
    void ShowSpeed(u32 row, f32 shown);
    bool IsKeyDown(u32 key) const;

    SpeedRow m_akRows[SPEED_ROWS];
    KeySlot m_akSlots[KEY_SLOTS];
    ZrInputBinding* m_pLegendBinding = nullptr;
    ZrGuiButton* m_pRevertButton = nullptr;
    i32 m_iCapturing = -1;
    bool m_abHeld[KEY_IDS] = {};
};
