// ZrGuiMainMenuCustomizeTeamMainSubWindow: the hub's buttons, the kit button's label and target, the confirm button
// that follows the kits, the kit clash test and its warning, Back's warning and the discard; the keep-or-customise
// page.
#include "screens/frontend/ZrGuiMainMenuCustomizeTeamMainSubWindow.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "data/ZrSquadData.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiPanel.h"
#include "rtti/ZrRttiClass.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"
#include "screens/frontend/kiteditor/ZrKitEditorLogoEntityComponent.h"

#include <cstring>

ZR_SETTING_BOOL(s_bUndressPlayerMode, "ZR_KIT_EDITOR_UNDRESS_PLAYER_MODE", ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_UCS2(s_kTextEditKits, "ZR_GUI_KIT_EDITOR_MAIN_EDIT_KITS_LABEL", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextCreateMainKit, "ZR_GUI_KIT_EDITOR_MAIN_CREATE_MAIN_KIT_LABEL", ZrSettings::CATEGORY_LOCALISED,
                u"");
ZR_SETTING_UCS2(s_kTextEditMainKit, "ZR_GUI_KIT_EDITOR_MAIN_EDIT_MAIN_KIT_LABEL", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextChangesLostTitle, "ZR_GUI_KIT_EDITOR_MAIN_CHANGES_LOST_TITLE", ZrSettings::CATEGORY_LOCALISED,
                u"");
ZR_SETTING_UCS2(s_kTextChangesLostBody, "ZR_GUI_KIT_EDITOR_MAIN_CHANGES_LOST_BODY", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextClashTitle, "ZR_GUI_KIT_EDITOR_MAIN_KIT_CLASH_TITLE", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextClashPlayers, "ZR_GUI_KIT_EDITOR_MAIN_KIT_CLASH_PLAYER_BODY", ZrSettings::CATEGORY_LOCALISED,
                u"");
ZR_SETTING_UCS2(s_kTextClashGoalkeepers, "ZR_GUI_KIT_EDITOR_MAIN_KIT_CLASH_GOALKEEPER_BODY",
                ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextClashMixed, "ZR_GUI_KIT_EDITOR_MAIN_KIT_CLASH_GOALKEEPERPLAYERS_BODY",
                ZrSettings::CATEGORY_LOCALISED, u"");

namespace
{
using Parameters = ZrMainMenuNewGameParametersWithEvents;
using Kit = ZrKitColorClash::Kit;

// The kit summary's primary and secondary colours and the primary's share (of 255).
constexpr u32 SUMMARY_PRIMARY = 2, SUMMARY_SECONDARY = 4, SUMMARY_SHARE = 6;
// The summary reads the first bytes of a kit code.
constexpr u32 SUMMARY_BYTES = 64;

ZrString16 HubText(const char* key)
{
    return ZrSettings::GetString16Unsafe(key);
}

f32 SettingOr(const char* key, f32 fallback)
{
    f32 value = fallback;
    return ZrSettings::GetFloat(key, ZrSettings::RIGHTS_MASK, &value) ? value : fallback;
}

f32 NearBound()
{
    return SettingOr("ZR_SIMULATION_KITCLASH_LOWERBOUND_COLORDISTANCE", 0.8f);
}

bool Near(const ZrColor& a, const ZrColor& b)
{
    return ZrKitColorClash::Distance(a, b) < NearBound();
}

// Any of the four cross distances below the bound.
bool KitsNear(const Kit& x, const Kit& y)
{
    return ZrKitColorClash::MinDistance(x, y) < NearBound();
}

// Both colours near, straight or crossed.
bool KitsMatch(const Kit& x, const Kit& y)
{
    return (Near(x.m_kFirst, y.m_kFirst) && Near(x.m_kSecond, y.m_kSecond)) ||
           (Near(x.m_kFirst, y.m_kSecond) && Near(x.m_kSecond, y.m_kFirst));
}

bool AllPortions(const Parameters& parameters)
{
    return (parameters.m_uEditedPortions & ZrGuiMainMenuCustomizeTeamMainSubWindow::ALL_PORTIONS) ==
           ZrGuiMainMenuCustomizeTeamMainSubWindow::ALL_PORTIONS;
}
} // namespace

ZrGuiMainMenuCustomizeTeamMainSubWindow::ZrGuiMainMenuCustomizeTeamMainSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuButtonsSubWindow(owner, BUTTON_BACK, MODE_PLAYER)
{
}

//-----------------------------------------------------------------------------
// the kit clash
//-----------------------------------------------------------------------------

Kit ZrGuiMainMenuCustomizeTeamMainSubWindow::KitColours(const u8* code)
{
    u8 summary[SUMMARY_BYTES];
    std::memcpy(summary, code, SUMMARY_BYTES);
    ZrSquadData::GenerateKitSummary(summary);
    Kit kit{ZrSquadData::DecodeKitColour(summary + SUMMARY_PRIMARY),
            ZrSquadData::DecodeKitColour(summary + SUMMARY_SECONDARY)};
    const f32 share = 100.0f - 100.0f * (static_cast<f32>(summary[SUMMARY_SHARE]) / 255.0f);
    ZrKitColorClash::IgnoreMinorColor(&kit.m_kFirst, &kit.m_kSecond, share);
    return kit;
}

u32 ZrGuiMainMenuCustomizeTeamMainSubWindow::ClashTest(const Kit (&kits)[4])
{
    if (KitsNear(kits[0], kits[2]))
        return CLASH_PLAYERS;
    if (KitsMatch(kits[1], kits[3]))
        return CLASH_GOALKEEPERS;
    if (KitsMatch(kits[1], kits[0]) || KitsMatch(kits[1], kits[2]) || KitsMatch(kits[3], kits[0]) ||
        KitsMatch(kits[3], kits[2]))
        return CLASH_GOALKEEPER_PLAYERS;
    return CLASH_NONE;
}

u32 ZrGuiMainMenuCustomizeTeamMainSubWindow::RunClashTest() const
{
    const Parameters* parameters = GetNewGameParameters();
    if (!parameters || !parameters->m_bCompanionKitsMade)
        return CLASH_NONE;
    const Kit kits[4] = {KitColours(parameters->m_aKits[0]), KitColours(parameters->m_aKits[1]),
                         KitColours(parameters->m_aKits[2]), KitColours(parameters->m_aKits[3])};
    return ClashTest(kits);
}

//-----------------------------------------------------------------------------
// the hub
//-----------------------------------------------------------------------------

bool ZrGuiMainMenuCustomizeTeamMainSubWindow::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuButtonsSubWindow::Initialize(mainWindow, childWindow))
        return false;
    ZrGuiPanel* clip = FindPanel("modifyMainClip", childWindow);
    if (!clip)
        return false;
    SetContentClip(clip);
    m_pNameButton = AddButton("teamNameChangeBtn", 19);
    m_pLogoButton = AddButton("logoDetailsBtn", 20);
    m_pKitButton = AddButton("kitBtn", 23);
    m_pPlayersButton = AddButton("customizePlayersBtn", 22);
    m_pConfirmButton = AddButton("customizeConfirmBtn", REQUEST_START_NEW_GAME);
    m_pBackButton = AddButton("modifyMainBackBtn", 16);
    return m_pNameButton && m_pLogoButton && m_pKitButton && m_pConfirmButton;
}

void ZrGuiMainMenuCustomizeTeamMainSubWindow::Shutdown()
{
    m_pNameButton = m_pLogoButton = m_pKitButton = m_pPlayersButton = m_pConfirmButton = m_pBackButton = nullptr;
    m_bClashWarning = false;
    ZrGuiMainMenuButtonsSubWindow::Shutdown();
}

void ZrGuiMainMenuCustomizeTeamMainSubWindow::BeginOpen(u32 transition)
{
    ZrGuiMainMenuButtonsSubWindow::BeginOpen(transition);
    Parameters* parameters = GetNewGameParameters();
    if (!parameters)
        return;
    // The crest beside the footballer is the team's: the crest pages set the logo's code only while they preview.
    if (ZrKitEditorLogoEntityComponent* logo = GetLogoComponent()) {
        using LogoCode = ZrKitEditorLogoEntityComponent::GenerationCode;
        static_assert(sizeof(LogoCode::m_auData) == sizeof(parameters->m_aLogo), "a logo code is the parameters' logo");
        LogoCode code;
        std::memcpy(code.m_auData, parameters->m_aLogo, sizeof(code.m_auData));
        logo->SetLogoGenerationCode(code);
    }
    if (!s_bUndressPlayerMode && !parameters->m_bCompanionKitsMade)
        parameters->SetCompanionKitsMade(true);
    const char* label = parameters->m_bCompanionKitsMade ? "ZR_GUI_KIT_EDITOR_MAIN_EDIT_KITS_LABEL"
                        : AllPortions(*parameters)       ? "ZR_GUI_KIT_EDITOR_MAIN_CREATE_MAIN_KIT_LABEL"
                                                         : "ZR_GUI_KIT_EDITOR_MAIN_EDIT_MAIN_KIT_LABEL";
    if (m_pKitButton)
        m_pKitButton->SetPropertyString(ZrGuiButton::PROPERTY_CAPTION, HubText(label));
}

void ZrGuiMainMenuCustomizeTeamMainSubWindow::OnOpened()
{
    ZrGuiMainMenuButtonsSubWindow::OnOpened();
    RefreshConfirm();
}

void ZrGuiMainMenuCustomizeTeamMainSubWindow::RefreshConfirm()
{
    const Parameters* parameters = GetNewGameParameters();
    if (!parameters || !m_pConfirmButton)
        return;
    const bool enabled = parameters->m_bCompanionKitsMade || AllPortions(*parameters);
    m_pConfirmButton->SetDisabled(!enabled);
    if (!enabled)
        m_pConfirmButton->SetPropertyString(517, ZrConstString16(u"unselected"));
}

void ZrGuiMainMenuCustomizeTeamMainSubWindow::OnButtonClicked(ZrGuiButton* button, i32 argument)
{
    if (button && button == m_pBackButton) {
        OnBack(button, argument);
        return;
    }
    Parameters* parameters = GetNewGameParameters();
    if (!parameters)
        return;
    if (button == m_pNameButton || button == m_pLogoButton || button == m_pKitButton || button == m_pPlayersButton)
        parameters->SetCustomiseTeam(true);
    if (button == m_pKitButton) {
        if (parameters->m_bCompanionKitsMade) {
            ZrGuiMainMenuButtonsSubWindow::OnButtonClicked(button, argument);
            return;
        }
        if (AllPortions(*parameters)) {
            parameters->SetEditedPortions(0);
            parameters->SetTeamModified(true);
        } else {
            parameters->SetCurrentKitIndex(0);
            parameters->SetCurrentKit(parameters->m_aKits[0]);
        }
        SetRequest(24);
        return;
    }
    if (button == m_pLogoButton) {
        parameters->SetEditedPortion(Parameters::PORTION_LOGO);
        ZrGuiMainMenuButtonsSubWindow::OnButtonClicked(button, argument);
        return;
    }
    if (button == m_pConfirmButton) {
        if (!parameters->m_bCompanionKitsMade && !AllPortions(*parameters))
            return;
        const u32 clash = RunClashTest();
        if (clash == CLASH_NONE) {
            ZrGuiMainMenuButtonsSubWindow::OnButtonClicked(button, argument);
            return;
        }
        m_bClashWarning = true;
        const char* bodies[] = {"", "ZR_GUI_KIT_EDITOR_MAIN_KIT_CLASH_PLAYER_BODY",
                                "ZR_GUI_KIT_EDITOR_MAIN_KIT_CLASH_GOALKEEPER_BODY",
                                "ZR_GUI_KIT_EDITOR_MAIN_KIT_CLASH_GOALKEEPERPLAYERS_BODY"};
        ShowPopup(HubText("ZR_GUI_KIT_EDITOR_MAIN_KIT_CLASH_TITLE"), HubText(bodies[clash]),
                  POPUP_CONFIRM | POPUP_CANCEL);
        return;
    }
    ZrGuiMainMenuButtonsSubWindow::OnButtonClicked(button, argument);
}

void ZrGuiMainMenuCustomizeTeamMainSubWindow::Discard()
{
    if (Parameters* parameters = GetNewGameParameters()) {
        parameters->SetEditedPortions(ALL_PORTIONS);
        parameters->SetTeamModified(false);
        parameters->SetCompanionKitsMade(false);
        parameters->SetCustomiseTeam(false);
    }
    SetRequest(16);
}

void ZrGuiMainMenuCustomizeTeamMainSubWindow::OnBack(ZrGuiButton*, i32)
{
    const Parameters* parameters = GetNewGameParameters();
    if (parameters && parameters->m_bTeamModified && !parameters->m_bDefaultsRestored) {
        m_bClashWarning = false;
        ShowPopup(HubText("ZR_GUI_KIT_EDITOR_MAIN_CHANGES_LOST_TITLE"), HubText("ZR_GUI_KIT_EDITOR_MAIN_CHANGES_LOST_BODY"),
                  POPUP_CONFIRM | POPUP_CANCEL);
        return;
    }
    Discard();
}

void ZrGuiMainMenuCustomizeTeamMainSubWindow::OnPopupClosed(u32 result)
{
    ZrGuiMainMenuButtonsSubWindow::OnPopupClosed(result);
    RefreshConfirm();
    // Only a confirmation acts: cancelled or dismissed, the hub stays.
    if (result != POPUP_RESULT_CONFIRM)
        return;
    if (m_bClashWarning)
        SetRequest(REQUEST_START_NEW_GAME);
    else
        Discard();
}

//-----------------------------------------------------------------------------
// keep or customise
//-----------------------------------------------------------------------------

ZrGuiMainMenuConfirmOrCustomizeTeamSubWindow::ZrGuiMainMenuConfirmOrCustomizeTeamSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuButtonsSubWindow(owner, BUTTON_BACK, MODE_PLAYER)
{
}

bool ZrGuiMainMenuConfirmOrCustomizeTeamSubWindow::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuButtonsSubWindow::Initialize(mainWindow, childWindow))
        return false;
    ZrGuiPanel* clip = FindPanel("choiceClip", childWindow);
    if (!clip)
        return false;
    SetContentClip(clip);
    m_pKeepButton = AddButton("choiceKeepTeamBtn", REQUEST_START_NEW_GAME);
    m_pCustomizeButton = AddButton("choiceCustomizeBtn", 18);
    m_pBackButton = AddButton("choiceClipBackBtn", 16);
    return m_pKeepButton && m_pCustomizeButton && m_pBackButton;
}

void ZrGuiMainMenuConfirmOrCustomizeTeamSubWindow::OnButtonClicked(ZrGuiButton* button, i32 argument)
{
    ZrGuiMainMenuButtonsSubWindow::OnButtonClicked(button, argument);
    // The customise button is number 1; keep (0) and back change nothing.
    if (button == m_pCustomizeButton)
        if (ZrMainMenuNewGameParametersWithEvents* parameters = GetNewGameParameters())
            parameters->SetCustomiseTeam(true);
}
