// ZrGuiMainMenuSettingsSubWindow: the hub's buttons, the tutorials switch and the buttons unusable by mode.
#include "screens/frontend/ZrGuiMainMenuSettingsSubWindow.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiPanel.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/frontend/ZrGuiMainMenuAudioSettingsSubWindow.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenuSettingsSubWindow, "ZrGuiMainMenuSettingsSubWindow",
                             ZrGuiMainMenuButtonsSubWindow, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiMainMenuSettingsSubWindow, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZR_SETTING_BOOL(g_bLanguageSelectionEnabled, "ZR_GAME_LANGUAGE_SELECTION_LANGUAGE_ENABLED",
                ZrSettings::CATEGORY_USER_OPTION, false);

namespace
{
constexpr u32 HUB_PROPERTY_FRAME_LABEL = 517;
constexpr const char* TIMED_TUTORIALS = "ZR_TIMED_TUTORIALS";
} // namespace

ZrGuiMainMenuSettingsSubWindow::ZrGuiMainMenuSettingsSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuButtonsSubWindow(owner, BUTTON_BACK_ARROW, MODE_NONE)
{
}

bool ZrGuiMainMenuSettingsSubWindow::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuButtonsSubWindow::Initialize(mainWindow, childWindow))
        return false;
    m_pClip = FindPanel("SettingsClip", childWindow);
    if (!m_pClip)
        return false;
    SetContentClip(m_pClip);
    auto* check = ZrRttiKindCast<ZrGuiCheckBox>(m_pClip->FindChildByName(ZrString8("ToggleTutorialsButton"), true));
    if (!check) {
        ZR_LOG_ERROR("Unable to find %s GUI widget\n", "ToggleTutorialsButton");
        return false;
    }
    m_pTutorialsCheckBox = check;
    bool tutorials = true;
    ZrSettings::GetBool(TIMED_TUTORIALS, ZrSettings::RIGHTS_MASK, &tutorials);
    check->SetChecked(tutorials);
    check->AddCheckHandler(ZrGuiCheckBox::EVENT_CHECKED,
                           ZrBind<&ZrGuiMainMenuSettingsSubWindow::OnTutorialsChanged>(this));
    m_pGameOptionsButton = AddButton("SettingsGameOptionsButton", 10);
    if (!m_pGameOptionsButton || !AddButton("SettingsCommandsButton", 9) ||
        !(m_pAudioButton = AddButton("SettingsAudioButton", 7)) || !AddButton("SettingsVideoButton", 8) ||
        !AddButton("SettingsCreditsButton", 12) || !AddButton("SettingsBackBtn", 1))
        return false;
    if (!g_bLanguageSelectionEnabled) {
        ZrFlashValue layout;
        m_pClip->GetFlashProperty(PROPERTY_LAYOUT, layout);
        m_pGameOptionsButton->SetVisible(false);
        m_pClip->SetFlashProperty(PROPERTY_LAYOUT, layout);
    }
    return true;
}

void ZrGuiMainMenuSettingsSubWindow::Shutdown()
{
    ZrGuiMainMenuButtonsSubWindow::Shutdown();
    if (m_pTutorialsCheckBox)
        m_pTutorialsCheckBox->RemoveCheckHandler(ZrGuiCheckBox::EVENT_CHECKED,
                                                 ZrBind<&ZrGuiMainMenuSettingsSubWindow::OnTutorialsChanged>(this));
    m_pTutorialsCheckBox = nullptr;
    m_pGameOptionsButton = m_pAudioButton = nullptr;
    m_pClip = nullptr;
}

void ZrGuiMainMenuSettingsSubWindow::CollectSavedSettings(std::vector<ZrString8>& keys)
{
    keys.assign(1, ZrString8(TIMED_TUTORIALS));
}

void ZrGuiMainMenuSettingsSubWindow::OnTutorialsChanged(ZrGuiWidget*, i32 value)
{
    ZrSettings::SetBool(TIMED_TUTORIALS, ZrSettings::RIGHTS_INSTALL, value != 0);
    m_kSettingsChanged.Invoke2Pointers(this, nullptr);
}

void ZrGuiMainMenuSettingsSubWindow::OnOpened()
{
    ZrGuiMainMenuButtonsSubWindow::OnOpened();
    const bool inGame = GetOwner() && GetOwner()->GetVariant() != ZrGuiMainMenu::VARIANT_FRONT_END;
    // Without an audio device the audio page has nothing to offer.
    auto* audio = ZrRttiKindCast<ZrGuiMainMenuAudioSettingsSubWindow>(GetOwner() ? GetOwner()->GetSubWindow(7) : nullptr);
    const bool noAudio = audio && !audio->HasDevices();
    const struct
    {
        ZrGuiButton* m_pButton;
        bool m_bUnusable;
    } rows[] = {{m_pGameOptionsButton, inGame}, {m_pAudioButton, noAudio}};
    for (const auto& row : rows)
        if (row.m_pButton && row.m_bUnusable) {
            row.m_pButton->SetDisabled(true);
            row.m_pButton->SetFlashPropertyString8(HUB_PROPERTY_FRAME_LABEL, ZrConstString8("unselected"));
        }
}

void ZrGuiMainMenuSettingsSubWindow::OnBack(ZrGuiButton*, i32)
{
    SetRequest(1);
}
