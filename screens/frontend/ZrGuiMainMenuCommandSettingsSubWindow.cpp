// ZrGuiMainMenuCommandSettingsSubWindow: speeds on sliders, the key slots over the camera triggers' keyboard
// bindings, the capture of a new key and the keys' settings.
#include "screens/frontend/ZrGuiMainMenuCommandSettingsSubWindow.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/main/EnInputDevice.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiRadioButton.h"
#include "gui/ZrGuiSlider.h"
#include "platform/ZrPlatformInput.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "screens/frontend/ZrMainMenuTexts.h"

#include <cmath>
#include <string>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenuCommandSettingsSubWindow, "ZrGuiMainMenuCommandSettingsSubWindow",
                             ZrGuiMainMenuAnimatedSubWindow, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiMainMenuCommandSettingsSubWindow, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZR_SETTING_FLOAT(g_fGroundSpeedRangeMin, "ZR_GROUND_ORBIT_CAMERA_GROUND_SPEED_RANGE_MIN", ZrSettings::CATEGORY_USER_OPTION,
                 0.0f);
ZR_SETTING_FLOAT(g_fGroundSpeedRangeMax, "ZR_GROUND_ORBIT_CAMERA_GROUND_SPEED_RANGE_MAX", ZrSettings::CATEGORY_USER_OPTION,
                 100.0f);
ZR_SETTING_FLOAT(g_fZoomSpeedRangeMin, "ZR_GROUND_ORBIT_CAMERA_ZOOM_SPEED_RANGE_MIN", ZrSettings::CATEGORY_USER_OPTION,
                 0.0f);
ZR_SETTING_FLOAT(g_fZoomSpeedRangeMax, "ZR_GROUND_ORBIT_CAMERA_ZOOM_SPEED_RANGE_MAX", ZrSettings::CATEGORY_USER_OPTION,
                 10.0f);
ZR_SETTING_FLOAT(g_fRotationSpeedRangeMin, "ZR_GROUND_ORBIT_CAMERA_ROTATION_SPEED_RANGE_MIN",
                 ZrSettings::CATEGORY_USER_OPTION, 0.0f);
ZR_SETTING_FLOAT(g_fRotationSpeedRangeMax, "ZR_GROUND_ORBIT_CAMERA_ROTATION_SPEED_RANGE_MAX",
                 ZrSettings::CATEGORY_USER_OPTION, 100.0f);

namespace
{
// The key rows are radio buttons: their caption is the text the movie shows.
constexpr u32 COMMAND_PROPERTY_TEXT = ZrGuiRadioButton::PROPERTY_CAPTION;
constexpr u32 COMMAND_PROPERTY_SELECTED = ZrGuiRadioButton::PROPERTY_SELECTED;
constexpr u32 COMMAND_EVENT_CLICK = 516;
constexpr f32 DEGREES_TO_RADIANS = 0.017453292f;
constexpr f32 RADIANS_TO_DEGREES = 57.29578f;
constexpr u32 KEY_F12 = 86;

const struct
{
    const char* m_pLabel;
    const char* m_pSlider;
    const char* m_pSetting;
    const f32* m_pMinimum;
    const f32* m_pMaximum;
    bool m_bDegrees;
    const char* m_pDefault;
} SPEEDS[ZrGuiMainMenuCommandSettingsSubWindow::SPEED_ROWS] = {
    {"cameraScrollingSpeedValue", "cameraScrollingSpeedSlider", "ZR_GROUND_ORBIT_CAMERA_MAX_GROUND_FOCAL_POINT_VELOCITY",
     &g_fGroundSpeedRangeMin, &g_fGroundSpeedRangeMax, false, "ZR_MAINMENU_COMMAND_DEFAULT_GROUND_FOCAL_POINT_VELOCITY"},
    {"cameraZoomSpeedValue", "cameraZoomSpeedSlider", "ZR_GROUND_ORBIT_CAMERA_MAX_ZOOM_SPEED", &g_fZoomSpeedRangeMin,
     &g_fZoomSpeedRangeMax, false, "ZR_MAINMENU_COMMAND_DEFAULT_ZOOM_SPEED"},
    {"cameraRotationSpeedValue", "cameraRotationSpeedSlider", "ZR_GROUND_ORBIT_CAMERA_MAX_ROTATION_SPEED",
     &g_fRotationSpeedRangeMin, &g_fRotationSpeedRangeMax, true, "ZR_MAINMENU_COMMAND_DEFAULT_ROTATION_SPEED"},
};

// Slots 0 to 9: trigger, which keyboard binding (0 first, 1 second), key field.
const struct
{
    const char* m_pTrigger;
    u32 m_uBinding;
    u32 m_uField;
} SLOTS[10] = {{"CAMERA_ROTATION", 0, 0},
               {"CAMERA_ROTATION", 0, 1},
               {"CAMERA_HORIZONTAL_MOVEMENT", 0, 0},
               {"CAMERA_HORIZONTAL_MOVEMENT", 0, 1},
               {"CAMERA_VERTICAL_MOVEMENT", 0, 1},
               {"CAMERA_VERTICAL_MOVEMENT", 0, 0},
               {"CAMERA_ROTATION", 1, 0},
               {"CAMERA_ROTATION", 1, 1},
               {"CAMERA_ZOOM", 0, 1},
               {"CAMERA_ZOOM", 0, 0}};

std::string SlotKey(u32 slot)
{
    return "ZR_GROUND_ORBIT_CAMERA_KEY_" + std::to_string(slot);
}

// An integer read by name; false when the key is missing or no integer.
bool ReadInt(const char* key, i32& out)
{
    const u32 type = ZrSettings::GetType(key);
    return (type == ZrSettings::TYPE_INT || type == ZrSettings::TYPE_UINT) &&
           ZrSettings::GetValue32(key, ZrSettings::RIGHTS_MASK, &out);
}

ZrInputBinding* KeyboardBinding(ZrInputTrigger* trigger, u32 which)
{
    if (!trigger)
        return nullptr;
    for (u32 i = 0; i < trigger->GetBindingCount(); ++i) {
        ZrInputBinding* binding = trigger->GetBinding(i);
        if (binding && binding->GetKind() == ZrInputBinding::KIND_KEYBOARD_AXIS && which-- == 0)
            return binding;
    }
    return nullptr;
}

u32 ReadField(const ZrInputBinding* binding, u32 field)
{
    return binding ? (field == 0 ? binding->m_uCode : binding->m_uCode2) : 0;
}

void WriteField(ZrInputBinding* binding, u32 field, u32 key)
{
    if (binding)
        (field == 0 ? binding->m_uCode : binding->m_uCode2) = key;
}

// Key ids outside 0 to 144 from the settings are ignored.
bool ValidKeyId(i32 key)
{
    return key >= 0 && key < i32(ZrGuiMainMenuCommandSettingsSubWindow::KEY_IDS);
}
} // namespace

ZrGuiMainMenuCommandSettingsSubWindow::ZrGuiMainMenuCommandSettingsSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuAnimatedSubWindow(owner, BUTTON_HOME | BUTTON_BACK | BUTTON_CONFIRM)
{
}

bool ZrGuiMainMenuCommandSettingsSubWindow::IsAllowedKey(u32 key)
{
    return !(key <= 11 || key == 57 || (key >= 59 && key <= 62) || key == 85 || key >= KEY_IDS);
}

bool ZrGuiMainMenuCommandSettingsSubWindow::GetKeyName(u32 key, ZrString16& out)
{
    char name[64];
    if (ZrPlatformGetKeyName(key, name, sizeof(name)) == 0)
        return false;
    out.FromUtf8(name);
    return true;
}

bool ZrGuiMainMenuCommandSettingsSubWindow::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuAnimatedSubWindow::Initialize(mainWindow, childWindow))
        return false;
    ZrGuiPanel* clip = FindPanel("commandsClip", childWindow);
    if (!clip)
        return false;
    SetContentClip(clip);
    for (u32 row = 0; row < SPEED_ROWS; ++row) {
        SpeedRow& r = m_akRows[row];
        r.m_pLabel = ZrRttiKindCast<ZrGuiLabel>(clip->FindChildByName(ZrString8(SPEEDS[row].m_pLabel), true));
        r.m_pSlider = ZrRttiKindCast<ZrGuiSlider>(clip->FindChildByName(ZrString8(SPEEDS[row].m_pSlider), true));
        if (!r.m_pLabel || !r.m_pSlider) {
            ZR_LOG_ERROR("Unable to find %s GUI widget\n", r.m_pLabel ? SPEEDS[row].m_pSlider : SPEEDS[row].m_pLabel);
            return false;
        }
        r.m_fMinimum = *SPEEDS[row].m_pMinimum;
        r.m_fRange = *SPEEDS[row].m_pMaximum - *SPEEDS[row].m_pMinimum;
        r.m_pSlider->AddValueHandler(ZrBind<&ZrGuiMainMenuCommandSettingsSubWindow::OnSliderEvent>(this));
    }
    m_pRevertButton = FindButton("commandsRevertBtn", clip, true);
    if (!m_pRevertButton)
        return false;
    m_pRevertButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuCommandSettingsSubWindow::OnRevertEvent>(this), true);
    AttachSlots();
    for (u32 slot = 0; slot < KEY_SLOTS; ++slot) {
        const std::string name = "bindTextInput" + std::to_string(slot + 1);
        auto* button = ZrRttiKindCast<ZrGuiRadioButton>(clip->FindChildByName(ZrString8(name.c_str()), true));
        if (!button) {
            ZR_LOG_ERROR("Unable to find %s GUI widget\n", name.c_str());
            return false;
        }
        m_akSlots[slot].m_pButton = button;
        button->AddButtonHandler(COMMAND_EVENT_CLICK,
                                 ZrBind<&ZrGuiMainMenuCommandSettingsSubWindow::OnKeyButtonEvent>(this),
                                 ZrGuiButton::DEFAULT_CLICK_MASK);
    }
    ReconcileWithSettings();
    return true;
}

void ZrGuiMainMenuCommandSettingsSubWindow::AttachSlots()
{
    ZrInputManager* input = ZrInputManager::Instance();
    for (u32 slot = 0; slot < 10; ++slot) {
        KeySlot& s = m_akSlots[slot];
        ZrInputTrigger* trigger = input ? input->FindTriggerByName(ZrString8(SLOTS[slot].m_pTrigger)) : nullptr;
        s.m_pBinding = KeyboardBinding(trigger, SLOTS[slot].m_uBinding);
        s.m_uField = SLOTS[slot].m_uField;
        s.m_uKey = ReadField(s.m_pBinding, s.m_uField);
    }
    ZrInputTrigger* legend =
        input ? input->FindTriggerByName(ZrString8("LAUNCHPADSCREEN_SCREEN_TOGGLE_LEGEND_MENU")) : nullptr;
    m_pLegendBinding = legend ? legend->GetBinding(0) : nullptr;
    m_akSlots[LEGEND_SLOT].m_pBinding = m_pLegendBinding;
    m_akSlots[LEGEND_SLOT].m_uField = 0;
    m_akSlots[LEGEND_SLOT].m_uKey = ReadField(m_pLegendBinding, 0);
}

void ZrGuiMainMenuCommandSettingsSubWindow::ReconcileWithSettings()
{
    bool differed = false;
    for (u32 slot = 0; slot < 10; ++slot) {
        const std::string key = SlotKey(slot);
        i32 saved = 0;
        if (!ReadInt(key.c_str(), saved)) {
            // A slot without its trigger's binding (no input manager yet) has no key to keep.
            if (m_akSlots[slot].m_pBinding)
                ZrSettings::SetInt(key.c_str(), ZrSettings::RIGHTS_INSTALL, i32(m_akSlots[slot].m_uKey));
            continue;
        }
        if (!ValidKeyId(saved))
            continue;
        differed = differed || u32(saved) != m_akSlots[slot].m_uKey;
        m_akSlots[slot].m_uKey = u32(saved);
    }
    i32 legend = 0;
    if (ReadInt("ZR_LEGEND_SHORTCUT_KEY", legend) && ValidKeyId(legend)) {
        differed = differed || u32(legend) != ReadField(m_pLegendBinding, 0) ||
                   u32(legend) != ReadField(m_pLegendBinding, 1);
        m_akSlots[LEGEND_SLOT].m_uKey = u32(legend);
    } else {
        m_akSlots[LEGEND_SLOT].m_uKey = LEGEND_DEFAULT_KEY;
        ZrSettings::SetInt("ZR_LEGEND_SHORTCUT_KEY", ZrSettings::RIGHTS_INSTALL, LEGEND_DEFAULT_KEY);
        differed = true;
    }
    if (differed)
        ApplyKeys();
}

void ZrGuiMainMenuCommandSettingsSubWindow::Shutdown()
{
    ZrGuiMainMenuAnimatedSubWindow::Shutdown();
    for (SpeedRow& r : m_akRows) {
        if (r.m_pSlider)
            r.m_pSlider->RemoveValueHandler(ZrBind<&ZrGuiMainMenuCommandSettingsSubWindow::OnSliderEvent>(this));
        r = SpeedRow();
    }
    if (m_pRevertButton)
        m_pRevertButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuCommandSettingsSubWindow::OnRevertEvent>(this), false);
    m_pRevertButton = nullptr;
    for (KeySlot& s : m_akSlots) {
        if (s.m_pButton)
            s.m_pButton->RemoveButtonHandler(COMMAND_EVENT_CLICK,
                                             ZrBind<&ZrGuiMainMenuCommandSettingsSubWindow::OnKeyButtonEvent>(this),
                                             ZrGuiButton::DEFAULT_CLICK_MASK);
        s = KeySlot();
    }
    m_pLegendBinding = nullptr;
    m_iCapturing = -1;
}

void ZrGuiMainMenuCommandSettingsSubWindow::CollectSavedSettings(std::vector<ZrString8>& keys)
{
    keys.clear();
    for (const auto& row : SPEEDS)
        keys.emplace_back(row.m_pSetting);
    for (u32 slot = 0; slot < 10; ++slot)
        keys.emplace_back(SlotKey(slot).c_str());
    keys.emplace_back("ZR_LEGEND_SHORTCUT_KEY");
}

void ZrGuiMainMenuCommandSettingsSubWindow::ShowSpeed(u32 row, f32 shown)
{
    SpeedRow& r = m_akRows[row];
    if (r.m_pLabel) {
        const i32 value = i32(std::ceil(shown - 0.5f));
        r.m_pLabel->SetText(ZrString16().FromUtf8(std::to_string(value).c_str()));
    }
}

void ZrGuiMainMenuCommandSettingsSubWindow::BeginOpen(u32 transition)
{
    ZrGuiMainMenuAnimatedSubWindow::BeginOpen(transition);
    for (u32 row = 0; row < SPEED_ROWS; ++row) {
        SpeedRow& r = m_akRows[row];
        f32 value = 0.0f;
        ZrSettings::GetFloat(SPEEDS[row].m_pSetting, ZrSettings::RIGHTS_MASK, &value);
        r.m_fValue = value;
        const f32 shown = SPEEDS[row].m_bDegrees ? value * RADIANS_TO_DEGREES : value;
        ShowSpeed(row, shown);
        if (r.m_pSlider && r.m_fRange != 0.0f)
            r.m_pSlider->SetValue(i32((shown - r.m_fMinimum) * 100.0f / r.m_fRange));
    }
    for (u32 slot = 0; slot < KEY_SLOTS; ++slot)
        RefreshKeyText(slot);
}

void ZrGuiMainMenuCommandSettingsSubWindow::OnSliderEvent(ZrGuiWidget* widget, i32)
{
    for (u32 row = 0; row < SPEED_ROWS; ++row) {
        SpeedRow& r = m_akRows[row];
        if (r.m_pSlider != widget)
            continue;
        const f32 toShown = SPEEDS[row].m_bDegrees ? RADIANS_TO_DEGREES : 1.0f;
        if (r.m_pSlider->ReadDisabled()) {
            if (r.m_fRange != 0.0f)
                r.m_pSlider->SetValue(i32((r.m_fValue * toShown - r.m_fMinimum) * 100.0f / r.m_fRange));
            return;
        }
        const f32 shown = f32(r.m_pSlider->GetValue()) / 100.0f * r.m_fRange + r.m_fMinimum;
        r.m_fValue = SPEEDS[row].m_bDegrees ? shown * DEGREES_TO_RADIANS : shown;
        ShowSpeed(row, shown);
    }
}

void ZrGuiMainMenuCommandSettingsSubWindow::RefreshKeyText(u32 slot)
{
    ZrString16 name;
    if (m_akSlots[slot].m_pButton && GetKeyName(m_akSlots[slot].m_uKey, name))
        m_akSlots[slot].m_pButton->SetPropertyString(COMMAND_PROPERTY_TEXT, name);
}

bool ZrGuiMainMenuCommandSettingsSubWindow::IsKeyDown(u32 key) const
{
    ZrInputManager* input = ZrInputManager::Instance();
    EnInputKeyboard* keyboard = input ? input->GetKeyboard() : nullptr;
    return key != 0 && keyboard && keyboard->IsKeyDown(key);
}

void ZrGuiMainMenuCommandSettingsSubWindow::OnKeyButtonEvent(ZrGuiWidget* widget, i32)
{
    u32 slot = KEY_SLOTS;
    for (u32 i = 0; i < KEY_SLOTS; ++i)
        if (m_akSlots[i].m_pButton == widget)
            slot = i;
    if (slot == KEY_SLOTS)
        return;
    m_akSlots[slot].m_pButton->SetPropertyString(COMMAND_PROPERTY_TEXT,
                                                        ZrMainMenuText("ZR_GUI_MAIN_MENU_COMMANDS_WAIT_BUTTON"));
    m_iCapturing = i32(slot);
    for (ZrGuiWidget* w : {GetContentClip(), static_cast<ZrGuiWidget*>(GetFooterButton(BUTTON_HOME)),
                           static_cast<ZrGuiWidget*>(GetFooterButton(BUTTON_CONFIRM))})
        if (w)
            w->SetDisabled(true);
    for (u32 key = 0; key < KEY_IDS; ++key)
        m_abHeld[key] = IsKeyDown(key);
}

void ZrGuiMainMenuCommandSettingsSubWindow::EndCapture()
{
    const i32 slot = m_iCapturing;
    m_iCapturing = -1;
    if (slot >= 0 && m_akSlots[slot].m_pButton)
        m_akSlots[slot].m_pButton->SetFlashPropertyInt(COMMAND_PROPERTY_SELECTED, 0);
    for (ZrGuiWidget* w : {GetContentClip(), static_cast<ZrGuiWidget*>(GetFooterButton(BUTTON_HOME)),
                           static_cast<ZrGuiWidget*>(GetFooterButton(BUTTON_CONFIRM))})
        if (w)
            w->SetDisabled(false);
}

i32 ZrGuiMainMenuCommandSettingsSubWindow::Update()
{
    if (m_iCapturing >= 0) {
        for (u32 key = 2; key < KEY_IDS; ++key) {
            const bool down = IsKeyDown(key);
            // A key held when the capture began counts once it was released.
            if (m_abHeld[key]) {
                m_abHeld[key] = down;
                continue;
            }
            if (!down || !IsAllowedKey(key) || key == KEY_F12)
                continue;
            const u32 slot = u32(m_iCapturing);
            const u32 previous = m_akSlots[slot].m_uKey;
            for (u32 other = 0; other < KEY_SLOTS; ++other)
                if (other != slot && m_akSlots[other].m_uKey == key) {
                    m_akSlots[other].m_uKey = previous;
                    RefreshKeyText(other);
                }
            m_akSlots[slot].m_uKey = key;
            RefreshKeyText(slot);
            EndCapture();
            break;
        }
    }
    return ZrGuiMainMenuAnimatedSubWindow::Update();
}

void ZrGuiMainMenuCommandSettingsSubWindow::ApplyKeys()
{
    for (u32 slot = 0; slot < 10; ++slot) {
        // Without its trigger's binding a slot holds no key read from anywhere: saving its empty key would bind
        // key 0 over the trigger's own key on the next start.
        if (!m_akSlots[slot].m_pBinding)
            continue;
        WriteField(m_akSlots[slot].m_pBinding, m_akSlots[slot].m_uField, m_akSlots[slot].m_uKey);
        ZrSettings::SetInt(SlotKey(slot).c_str(), ZrSettings::RIGHTS_INSTALL, i32(m_akSlots[slot].m_uKey));
    }
    WriteField(m_pLegendBinding, 0, m_akSlots[LEGEND_SLOT].m_uKey);
    WriteField(m_pLegendBinding, 1, m_akSlots[LEGEND_SLOT].m_uKey);
    ZrSettings::SetInt("ZR_LEGEND_SHORTCUT_KEY", ZrSettings::RIGHTS_INSTALL, i32(m_akSlots[LEGEND_SLOT].m_uKey));
}

void ZrGuiMainMenuCommandSettingsSubWindow::OnConfirm(ZrGuiButton*, i32)
{
    for (u32 row = 0; row < SPEED_ROWS; ++row)
        ZrSettings::SetFloat(SPEEDS[row].m_pSetting, ZrSettings::RIGHTS_INSTALL, m_akRows[row].m_fValue);
    ApplyKeys();
    m_kSettingsChanged.Invoke2Pointers(this, nullptr);
    SetRequest(5);
}

void ZrGuiMainMenuCommandSettingsSubWindow::OnBack(ZrGuiButton*, i32)
{
    if (m_iCapturing >= 0) {
        const u32 slot = u32(m_iCapturing);
        RefreshKeyText(slot);
        EndCapture();
        return;
    }
    SetRequest(5);
}

void ZrGuiMainMenuCommandSettingsSubWindow::OnRevertEvent(ZrGuiWidget*, i32)
{
    for (u32 slot = 0; slot < 10; ++slot) {
        i32 key = 0;
        const std::string name = "ZR_MAINMENU_COMMAND_DEFAULT_CAMERA_KEY_" + std::to_string(slot);
        if (ReadInt(name.c_str(), key) && ValidKeyId(key))
            m_akSlots[slot].m_uKey = u32(key);
        RefreshKeyText(slot);
    }
    m_akSlots[LEGEND_SLOT].m_uKey = LEGEND_DEFAULT_KEY;
    ZrSettings::SetInt("ZR_LEGEND_SHORTCUT_KEY", ZrSettings::RIGHTS_INSTALL, LEGEND_DEFAULT_KEY);
    RefreshKeyText(LEGEND_SLOT);
    for (u32 row = 0; row < SPEED_ROWS; ++row) {
        f32 value = 0.0f;
        if (ZrSettings::GetType(SPEEDS[row].m_pDefault) != ZrSettings::TYPE_FLOAT ||
            !ZrSettings::GetFloat(SPEEDS[row].m_pDefault, ZrSettings::RIGHTS_MASK, &value))
            continue;
        SpeedRow& r = m_akRows[row];
        r.m_fValue = value;
        const f32 shown = SPEEDS[row].m_bDegrees ? value * RADIANS_TO_DEGREES : value;
        ShowSpeed(row, shown);
        if (r.m_pSlider && r.m_fRange != 0.0f)
            r.m_pSlider->SetValue(i32((shown - r.m_fMinimum) * 100.0f / r.m_fRange));
    }
}
