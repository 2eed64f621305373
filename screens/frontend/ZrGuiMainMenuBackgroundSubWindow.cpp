// ZrGuiMainMenuBackgroundSubWindow: the column's buttons by mode, their reset and the click that leaves the page.
#include "screens/frontend/ZrGuiMainMenuBackgroundSubWindow.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrUrl.h"
#include "game/screens/ZrScreenTransitionLevelComponent.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiMainMenuSubWindowManager.h"
#include "gui/ZrGuiPanel.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/frontend/ZrMainMenuTexts.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenuBackgroundSubWindow, "ZrGuiMainMenuBackgroundSubWindow",
                             ZrGuiMainMenuSubWindow, RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiMainMenuBackgroundSubWindow,
                             ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZR_SETTING_BOOL(g_bKitEditorOnNewGame, "ZR_KIT_EDITOR_ON_NEW_GAME", ZrSettings::CATEGORY_USER_OPTION, false);
ZR_SETTING_FLOAT(g_fKitEditorFirstFadeInTime, "ZR_KIT_EDITOR_FIRST_FADE_IN_TIME", ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_ASCII(g_kMainMenuWebsiteLink, "ZR_GUI_MAIN_MENU_BACKGROUND_WEBSITE_LINK", ZrSettings::CATEGORY_TUNABLE, "");

namespace
{
constexpr u32 COLUMN_PROPERTY_FOCUS = 1;
constexpr u32 COLUMN_PROPERTY_HIGHLIGHT = 513;
constexpr u32 COLUMN_PROPERTY_FRAME_LABEL = 517;
} // namespace

const char* const ZrGuiMainMenuBackgroundSubWindow::BUTTON_NAMES[COLUMN_COUNT] = {
    "NewGameBtn", "LoadBtn", "SaveBtn", "SettingsBtn", "MatchOptionsBtn", "QuitBtn", "QuitBtn2"};
const i32 ZrGuiMainMenuBackgroundSubWindow::BUTTON_KINDS[COLUMN_COUNT] = {0, 2, 3, 5, 6, 13, 13};

ZrGuiMainMenuBackgroundSubWindow::ZrGuiMainMenuBackgroundSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuSubWindow(owner, 0)
{
}

bool ZrGuiMainMenuBackgroundSubWindow::InGame() const
{
    return GetOwner() && GetOwner()->GetVariant() != ZrGuiMainMenu::VARIANT_FRONT_END;
}

bool ZrGuiMainMenuBackgroundSubWindow::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuSubWindow::Initialize(mainWindow, childWindow))
        return false;
    // The website button is optional: no log when it is missing.
    m_pWebsiteButton = ZrRttiKindCast<ZrGuiButton>(mainWindow->FindChildByName(ZrString8("WebsiteButton"), true));
    ZrGuiButton* found[COLUMN_COUNT] = {};
    for (u32 i = 0; i < COLUMN_COUNT; ++i)
        if (!(found[i] = FindButton(BUTTON_NAMES[i], mainWindow, true)))
            return false;
    auto* animation = ZrRttiKindCast<ZrGuiMainMenuAnimationManager>(
        mainWindow->FindChildByName(ZrString8("animationManager"), true));
    if (!animation) {
        ZR_LOG_ERROR("Unable to find %s GUI widget\n", "animationManager");
        return false;
    }
    m_pAnimationManager = animation;
    // The column's own clip, when the window has one, shows only while the page is open: the other pages take its
    // place on the screen.
    if (auto* clip = ZrRttiKindCast<ZrGuiPanel>(mainWindow->FindChildByName(ZrString8("BackgroundClip"), false)))
        SetContentClip(clip);
    for (u32 i = 0; i < COLUMN_COUNT; ++i) {
        m_apButtons[i] = found[i];
        found[i]->EnableEventHandler(ZrBind<&ZrGuiMainMenuBackgroundSubWindow::OnColumnEvent>(this), true);
    }
    if (m_pWebsiteButton)
        m_pWebsiteButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuBackgroundSubWindow::OnWebsiteEvent>(this), true);
    return true;
}

void ZrGuiMainMenuBackgroundSubWindow::Shutdown()
{
    for (ZrGuiButton*& button : m_apButtons) {
        if (button)
            button->EnableEventHandler(ZrBind<&ZrGuiMainMenuBackgroundSubWindow::OnColumnEvent>(this), false);
        button = nullptr;
    }
    if (m_pWebsiteButton)
        m_pWebsiteButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuBackgroundSubWindow::OnWebsiteEvent>(this), false);
    m_pWebsiteButton = nullptr;
    m_pAnimationManager = nullptr;
    m_pClickedButton = nullptr;
    ZrGuiMainMenuSubWindow::Shutdown();
}

void ZrGuiMainMenuBackgroundSubWindow::BeginOpen(u32 transition)
{
    const bool first = m_bFirstOpen;
    if (m_bFirstOpen) {
        m_bFirstOpen = false;
        // The front end's first page to open lifts the cover off the background; the menu's manager may have
        // started the same fade already, which then runs on unchanged.
        ZrGuiMainMenu* menu = GetOwner();
        auto* fade = menu && menu->GetVariant() == ZrGuiMainMenu::VARIANT_FRONT_END
                         ? ZrRttiKindCast<ZrScreenTransitionLevelComponent>(menu->GetScreenTransition())
                         : nullptr;
        if (fade) {
            fade->SetFadeTime(g_fKitEditorFirstFadeInTime * 1000.0f);
            fade->StartFade(ZrScreenTransitionLevelComponent::FADE_IN);
        }
    }
    if (m_pWebsiteButton)
        m_pWebsiteButton->SetVisible(!g_kMainMenuWebsiteLink.IsEmpty());
    ResetButtons();
    ZrGuiMainMenuSubWindow::BeginOpen(transition);
    if (m_pAnimationManager)
        m_pAnimationManager->CallFlashMethod(first ? METHOD_INTRO : METHOD_RETURN, nullptr, 0);
}

void ZrGuiMainMenuBackgroundSubWindow::OnOpened()
{
    ZrGuiMainMenuSubWindow::OnOpened();
    const bool inGame = InGame();
    if (inGame && m_pAnimationManager)
        m_pAnimationManager->CallFlashMethod(METHOD_RETURN, nullptr, 0);
    ApplyColumn();
    ResetButtons();
}

void ZrGuiMainMenuBackgroundSubWindow::ApplyColumn()
{
    const bool inGame = InGame();
    const bool inMatch = GetOwner() && GetOwner()->GetVariant() == ZrGuiMainMenu::VARIANT_MATCH;
    const bool shown[COLUMN_COUNT] = {true, true, inGame, true, inMatch, !inMatch, inMatch};
    for (u32 i = 0; i < COLUMN_COUNT; ++i)
        if (m_apButtons[i])
            m_apButtons[i]->SetVisible(shown[i]);
    // A caption key, not a shown text: the button sends it again when its movie announces it and on each language
    // refresh, so a running game's menu never falls back to the layout's "New game".
    if (m_apButtons[COLUMN_NEW_GAME])
        m_apButtons[COLUMN_NEW_GAME]->SetTextKey(ZrConstString8(inGame ? "ZR_GUI_MAIN_MENU_BACKGROUND_RESUME_GAME"
                                                                        : "ZR_GUI_MAIN_MENU_BACKGROUND_NEW_GAME"));
}

void ZrGuiMainMenuBackgroundSubWindow::OnClosed()
{
    ZrGuiMainMenuSubWindow::OnClosed();
    if (m_pWebsiteButton)
        m_pWebsiteButton->SetDisabled(false);
}

void ZrGuiMainMenuBackgroundSubWindow::ResetButtons()
{
    for (ZrGuiButton* button : m_apButtons) {
        if (!button)
            continue;
        button->SetDisabled(false);
        button->SetFlashPropertyBool(COLUMN_PROPERTY_HIGHLIGHT, false);
        button->SetFlashPropertyBool(COLUMN_PROPERTY_FOCUS, false);
        button->SetFlashPropertyString8(COLUMN_PROPERTY_FRAME_LABEL,
                                        ZrConstString8(button == m_pClickedButton ? "out" : "up"));
    }
    m_bBusy = false;
    m_pClickedButton = nullptr;
}

void ZrGuiMainMenuBackgroundSubWindow::OnColumnEvent(ZrGuiWidget* widget, i32 value)
{
    if (value != 0 || m_bBusy)
        return;
    u32 index = COLUMN_COUNT;
    for (u32 i = 0; i < COLUMN_COUNT; ++i)
        if (m_apButtons[i] == widget)
            index = i;
    if (index == COLUMN_COUNT)
        return;
    for (ZrGuiButton* button : m_apButtons)
        button->SetDisabled(true);
    if (m_pAnimationManager)
        m_pAnimationManager->SetFocussed(true);
    m_bBusy = true;
    ZrGuiButton* clicked = m_apButtons[index];
    clicked->SetFlashPropertyString8(COLUMN_PROPERTY_FRAME_LABEL, ZrConstString8("release"));
    m_pClickedButton = clicked;
    i32 request = BUTTON_KINDS[index];
    if (index == COLUMN_NEW_GAME)
        request = InGame()             ? REQUEST_BACK_TO_GAME
                  : g_bKitEditorOnNewGame    ? 14
                                             : REQUEST_START_NEW_GAME;
    SetRequest(request);
}

void ZrGuiMainMenuBackgroundSubWindow::OnWebsiteEvent(ZrGuiWidget*, i32)
{
    // The store's overlay shows it when the store client is active (its open hook).
    ZrUrl(ZrString8(g_kMainMenuWebsiteLink).CStr()).OpenExternally();
}
