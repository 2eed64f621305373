// ZrGuiInterfaceTacticalEditor: the tactical editor's loading, visibility, states and pad sub-zones, and its 2D
// layout's tokens, formation arrows and buttons.
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"

#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrPath.h"
#include "data/ZrDataTables.h"
#include "game/app/ZrGameApplication.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiPlayerIcon.h"
#include "rtti/ZrRttiClass.h"
#include "screens/match/tactics/ZrTacticRecords.h"
#include "screens/match/tactics/ZrTacticalEditorFormationSlotsPanel.h"
#include "screens/match/tactics/ZrTacticalEditorOpponentAnalysis.h"
#include "screens/match/tactics/ZrTacticalEditorPitch.h"
#include "screens/match/tactics/ZrTacticalEditorPlayerListsPanel.h"
#include "screens/match/tactics/ZrTacticalEditorPlayerOptionsPanel.h"
#include "screens/match/tactics/ZrTacticalEditorSecondaryMenu.h"
#include "screens/match/tactics/ZrTacticalEditorTakersMenu.h"
#include "screens/match/tactics/ZrTacticalEditorSubPanel.h"
#include "screens/match/tactics/ZrTacticalEditorWarningBox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <vector>

namespace
{
// The pitch the pieces stand on, until the pitch target volume model gives its own.
constexpr f32 PITCH_LENGTH = 105.0f;
constexpr f32 PITCH_WIDTH = 68.0f;

struct StateRow
{
    i32 m_iDisplayMode;
    ZrGuiInterfaceTacticalEditor::EPanel m_ePanel;
};
using E = ZrGuiInterfaceTacticalEditor;
constexpr StateRow STATES[E::STATE_COUNT] = {
    {0, E::PANEL_NONE},          {0, E::PANEL_LOAD},          {0, E::PANEL_SAVE},
    {1, E::PANEL_SETTINGS_MENU}, {3, E::PANEL_SETTINGS_MENU}, {2, E::PANEL_SETTINGS_MENU},
    {5, E::PANEL_SETTINGS_MENU}, {4, E::PANEL_SETTINGS_MENU}, {6, E::PANEL_SETTINGS_MENU},
    {7, E::PANEL_SETTINGS_MENU}, {8, E::PANEL_SPECIAL_ROLES}, {1, E::PANEL_SUBSTITUTIONS},
    {0, E::PANEL_OPPONENT_ANALYSIS}, {0, E::PANEL_NONE},
};
constexpr u32 SUB_ZONE_MASKS[E::STATE_COUNT] = {1, 1, 1, 3, 3, 3, 3, 3, 3, 2, 2, 0, 0, 0};

ZrInputTriggerName s_kEditorPadSelect("SELECT");
ZrInputTriggerName s_kEditorPadY("PAD_Y");
ZrInputTriggerName s_kEditorPadCancel("CANCEL");
ZrInputTriggerName s_kEditorPadUp("MENU_UP");
ZrInputTriggerName s_kEditorPadDown("MENU_DOWN");
ZrInputTriggerName s_kEditorPadLeft("MENU_LEFT");
ZrInputTriggerName s_kEditorPadRight("MENU_RIGHT");
ZrInputTriggerName s_kEditorPadUpHeld("MENU_UP_PRESSED");
ZrInputTriggerName s_kEditorPadDownHeld("MENU_DOWN_PRESSED");
ZrInputTriggerName s_kEditorPadLeftHeld("MENU_LEFT_PRESSED");
ZrInputTriggerName s_kEditorPadRightHeld("MENU_RIGHT_PRESSED");
ZrInputTriggerName s_kEditorWheel("MENU_WHEEL");
// A held direction carries a piece this far a update, in pitch fractions.
constexpr f32 EDITOR_CARRY_STEP = 0.02f;

constexpr const char16_t* EDITOR_LAYOUT = u"Flash\\Gui\\TacticalEditor\\ZrGuiTacticalEditor2d.xml";
constexpr const char16_t* EDITOR_SUBSTITUTIONS_LAYOUT = u"Flash\\Gui\\TacticalEditor\\TacticalEditorSubstitutionsMenu.xml";
constexpr const char16_t* EDITOR_ANALYSIS_LAYOUT = u"Flash\\Gui\\TacticalEditor\\TacticalEditorOpponentAnalysis.xml";
constexpr const char16_t* EDITOR_LOAD_LAYOUT = u"Flash\\Gui\\TacticalEditor\\TacticalEditorLoad.xml";
constexpr const char16_t* EDITOR_SAVE_LAYOUT = u"Flash\\Gui\\TacticalEditor\\TacticalEditorSave.xml";
constexpr const char16_t* EDITOR_SETTINGS_LAYOUT = u"Flash\\Gui\\TacticalEditor\\TacticalEditorSettingsMenu.xml";
constexpr const char16_t* EDITOR_PLAYER_OPTIONS_LAYOUT = u"Flash\\Gui\\TacticalEditor\\ZrGuiMenuMarking.xml";

ZrString8 EditorChildName(const char* stem, u32 i)
{
    char name[32];
    std::snprintf(name, sizeof(name), "%s%u", stem, i);
    return ZrString8(name);
}

// The stock formations (type 0) in table order.
std::vector<ZrFormationData> EditorStockFormations()
{
    std::vector<ZrFormationData> out;
    const ZrFormationsSettingsDataTable* table = ZrFormationsSettingsDataTable::GetBound();
    for (u32 slot = 0, slots = table ? table->GetRowCount() : 0; slot < slots; ++slot) {
        const ZrDbRowRef row = table->GetRowAt(slot);
        if (!row.IsEmpty() && ZrFormationData(row.m_uRecord).GetType() == 0)
            out.push_back(ZrFormationData(row.m_uRecord));
    }
    return out;
}

// The stock formation of the working tactic's shape (its eleven places), one named by a text key first; -1 when none
// has it. Several rows may share a shape (a replaced current tactic keeps its places).
i32 FindEditorStockShape(const std::vector<ZrFormationData>& stock, const ZrFormationData& working)
{
    i32 found = -1;
    for (size_t i = 0; i < stock.size(); ++i)
        if (stock[i].HasSameCoordinates(working)) {
            const ZrString8 name = ZrNarrow(ZrFormationsSettingsDataTable::GetName(stock[i].GetRecord()));
            if (name.Length() > 3 && std::strncmp(name.CStr(), "ZR_", 3) == 0)
                return static_cast<i32>(i);
            if (found < 0)
                found = static_cast<i32>(i);
        }
    return found;
}
} // namespace

// Made hidden: the owner shows it once it has loaded.
ZrGuiInterfaceTacticalEditor::ZrGuiInterfaceTacticalEditor()
{
    SetName(ZrString8("TacticalEditor"));
    ZrGuiInterface::SetVisible(false);
}

ZrGuiInterfaceTacticalEditor::~ZrGuiInterfaceTacticalEditor()
{
    BindLayout(false);
    for (ZrTacticalEditorSubPanel* panel : m_vSubPanels)
        panel->ForgetEditor();
}

void ZrGuiInterfaceTacticalEditor::Open(const ZrSquadData& squad, u32 view, u32 mode)
{
    m_uView = view;
    m_uMode = mode;
    ++m_uOpenCount;
    SetContext(squad, static_cast<i32>(view), mode);
    SetVisible(true);
}

void ZrGuiInterfaceTacticalEditor::SetContext(const ZrSquadData& squad, i32 situation, u32 openState)
{
    m_kSquad = squad;
    m_iSituation = situation;
    m_uOpenState = openState == STATE_SUBSTITUTIONS ? STATE_SUBSTITUTIONS : STATE_FORMATION;
}

void ZrGuiInterfaceTacticalEditor::Close()
{
    SetVisible(false);
    ApplyVisibility();
    m_kClosed.Invoke0();
}

void ZrGuiInterfaceTacticalEditor::Confirm()
{
    if (m_pRecords) {
        m_pRecords->Confirm();
        m_bConfirmed = true;
    }
    m_kClosed.Invoke0();
    SetVisible(false);
}

//-----------------------------------------------------------------------------
// The GUI manager's protocol
//-----------------------------------------------------------------------------

void ZrGuiInterfaceTacticalEditor::SetVisible(bool visible)
{
    m_bRequestedVisible = visible;
}

bool ZrGuiInterfaceTacticalEditor::Initialise()
{
    // The layout loads inline (one small movie); without a Flash manager (headless) the editor stays undrawn.
    SetStatus(ASYNCHRONOUS_LOADING);
    ZrGui2dInterface::SetVisible(false);
    if (!m_kLayout && ZrFlashManager::Get()) {
        m_kLayout = LoadGuiFile(ZrPath(EDITOR_LAYOUT));
        m_kSubstitutionsLayout = LoadGuiFile(ZrPath(EDITOR_SUBSTITUTIONS_LAYOUT));
        // The special roles menu is a second copy of the same layout.
        m_kSpecialRolesLayout = LoadGuiFile(ZrPath(EDITOR_SUBSTITUTIONS_LAYOUT));
        m_kAnalysisLayout = LoadGuiFile(ZrPath(EDITOR_ANALYSIS_LAYOUT));
        m_kSettingsLayout = LoadGuiFile(ZrPath(EDITOR_SETTINGS_LAYOUT));
        m_kLoadLayout = LoadGuiFile(ZrPath(EDITOR_LOAD_LAYOUT));
        // Over the pitch's tokens, under the boxes.
        m_kPlayerOptionsLayout = LoadGuiFile(ZrPath(EDITOR_PLAYER_OPTIONS_LAYOUT));
        // Last: its boxes stand over every other panel.
        m_kSaveLayout = LoadGuiFile(ZrPath(EDITOR_SAVE_LAYOUT));
    }
    SetStatus(LOADED);
    return false;
}

void ZrGuiInterfaceTacticalEditor::MarkCompleted()
{
    // The tactics are read when the editor opens: loading the club grounds must not write the squad's tactic.
    BindLayout(true);
    // Each menu over its copy of the layout's window, hidden until its state opens it.
    const auto make = [this](ZrGuiMovie* layout, auto& menu) {
        using Menu = typename std::remove_reference_t<decltype(menu)>::element_type;
        if (!layout || menu)
            return false;
        ZrGuiObject* root = layout->FindChildByName(ZrConstString8("Substitutions"), true);
        if (!root) {
            ZR_LOG_ERROR("%s", "The substitutions menu's layout has no \"Substitutions\" window\n");
            return false;
        }
        menu = std::make_unique<Menu>(this, root);
        menu->FindChildren();
        menu->BindHandlers(true);
        menu->SetVisible(false);
        return true;
    };
    if (make(m_kSubstitutionsLayout.Get(), m_pOwnSubstitutions))
        SetSubstitutionsPanel(m_pOwnSubstitutions.get());
    if (make(m_kSpecialRolesLayout.Get(), m_pOwnSpecialRoles))
        SetSpecialRolesPanel(m_pOwnSpecialRoles.get());
    if (m_kAnalysisLayout && !m_pOwnAnalysis) {
        if (ZrGuiObject* root = m_kAnalysisLayout->FindChildByName(ZrConstString8("OpponentAnalysis"), true)) {
            // Its children are read when the editor first shows it after opening: the squad is known then.
            m_pOwnAnalysis = std::make_unique<ZrTacticalEditorOpponentAnalysis>(this, root);
            m_pOwnAnalysis->SetVisible(false);
            SetOpponentAnalysisPanel(m_pOwnAnalysis.get());
        } else {
            ZR_LOG_ERROR("%s", "The opponent analysis layout has no \"OpponentAnalysis\" window\n");
        }
    }
    if (m_kSettingsLayout && !m_pOwnSettings) {
        if (ZrGuiObject* root = m_kSettingsLayout->FindChildByName(ZrConstString8("SettingsMenu"), true)) {
            m_pOwnSettings = std::make_unique<ZrTacticalEditorSecondaryMenu>(this, root);
            m_pOwnSettings->FindChildren();
            m_pOwnSettings->BindHandlers(true);
            m_pOwnSettings->SetVisible(false);
            SetSettingsMenu(m_pOwnSettings.get());
        } else {
            ZR_LOG_ERROR("%s", "The settings menu's layout has no \"SettingsMenu\" window\n");
        }
    }
    if (m_kLoadLayout && !m_pOwnLoad) {
        if (ZrGuiObject* root = m_kLoadLayout->FindChildByName(ZrConstString8("Load"), true)) {
            m_pOwnLoad = std::make_unique<ZrTacticalEditorLoadPanel>(this, root);
            m_pOwnLoad->FindChildren();
            m_pOwnLoad->BindHandlers(true);
            m_pOwnLoad->SetVisible(false);
            SetPanels(m_pOwnLoad.get(), m_pSavePanel, m_pMessageBox, m_pConfirmBox);
        } else {
            ZR_LOG_ERROR("%s", "The load panel's layout has no \"Load\" window\n");
        }
    }
    if (m_kPlayerOptionsLayout && !m_pOwnPlayerOptions) {
        if (ZrGuiObject* root = m_kPlayerOptionsLayout->FindChildByName(ZrConstString8("PlayerOptions"), true)) {
            m_pOwnPlayerOptions = std::make_unique<ZrTacticalEditorPlayerOptionsPanel>(this, root);
            m_pOwnPlayerOptions->FindChildren();
            m_pOwnPlayerOptions->BindHandlers(true);
            m_pOwnPlayerOptions->SetVisible(false);
            SetPlayerOptionsPanel(m_pOwnPlayerOptions.get());
        } else {
            ZR_LOG_ERROR("%s", "The player options layout has no \"PlayerOptions\" window\n");
        }
    }
    if (m_kSaveLayout && !m_pOwnSave) {
        ZrGuiObject* save = m_kSaveLayout->FindChildByName(ZrConstString8("Save"), true);
        ZrGuiObject* message = m_kSaveLayout->FindChildByName(ZrConstString8("Message"), true);
        ZrGuiObject* confirm = m_kSaveLayout->FindChildByName(ZrConstString8("Confirm"), true);
        if (save && message && confirm) {
            m_pOwnSave = std::make_unique<ZrTacticalEditorSavePanel>(this, save);
            m_pOwnMessage = std::make_unique<ZrTacticalEditorMessageBox>(this, message);
            m_pOwnConfirm = std::make_unique<ZrTacticalEditorConfirmBox>(this, confirm);
            ZrTacticalEditorSubPanel* const panels[] = {m_pOwnSave.get(), m_pOwnMessage.get(), m_pOwnConfirm.get()};
            for (ZrTacticalEditorSubPanel* panel : panels) {
                panel->FindChildren();
                panel->BindHandlers(true);
                panel->SetVisible(false);
            }
            SetPanels(m_pLoadPanel, m_pOwnSave.get(), m_pOwnMessage.get(), m_pOwnConfirm.get());
        } else {
            ZR_LOG_ERROR("%s", "The save panel's layout lacks its \"Save\", \"Message\" or \"Confirm\" window\n");
        }
    }
    ResetScale();
    ZrGuiInterface::MarkCompleted();
}

void ZrGuiInterfaceTacticalEditor::ResetScale()
{
    ZrGui2dInterface::ResetScale();
    if (m_kLayout)
        m_kLayout->SetViewportAligned(this, ALIGN_MIDDLE | ALIGN_CENTRE, 1.0f, 0.0f, 0.0f);
    for (ZrGuiMovie* menu : {m_kSubstitutionsLayout.Get(), m_kSpecialRolesLayout.Get(), m_kAnalysisLayout.Get(),
                             m_kSettingsLayout.Get(), m_kLoadLayout.Get(), m_kPlayerOptionsLayout.Get(),
                             m_kSaveLayout.Get()})
        if (menu)
            menu->SetViewportAligned(this, ALIGN_MIDDLE | ALIGN_CENTRE, 1.0f, 0.0f, 0.0f);
}

void ZrGuiInterfaceTacticalEditor::Detach()
{
    BindLayout(false);
    ZrGui2dInterface::Detach();
}

//-----------------------------------------------------------------------------
// The drawn editor
//-----------------------------------------------------------------------------

ZrGuiPlayerIcon* ZrGuiInterfaceTacticalEditor::GetToken(u32 piece) const
{
    return m_kLayout && piece < ZrTacticalEditorPitch::PIECES
               ? ZrRttiKindCast<ZrGuiPlayerIcon>(m_kLayout->FindChildByName(EditorChildName("Token", piece), true))
               : nullptr;
}

void ZrGuiInterfaceTacticalEditor::BindLayout(bool bind)
{
    if (!m_kLayout || bind == m_bLayoutBound)
        return;
    m_bLayoutBound = bind;
    const ZrGuiHandler dragged = ZrBind<&ZrGuiInterfaceTacticalEditor::OnTokenDragged>(this);
    const ZrGuiHandler over = ZrBind<&ZrGuiInterfaceTacticalEditor::OnTokenOver>(this);
    const ZrGuiHandler out = ZrBind<&ZrGuiInterfaceTacticalEditor::OnTokenOut>(this);
    for (u32 i = 0; i < ZrTacticalEditorPitch::PIECES; ++i)
        if (ZrGuiPlayerIcon* token = GetToken(i)) {
            if (bind) {
                token->AddDragEndHandler(dragged, 0xFFFFFFFFu);
                token->AddPointerOverHandler(over, 0xFFFFFFFFu);
                token->AddPointerOutHandler(out, 0xFFFFFFFFu);
            } else {
                token->RemoveDragEndHandler(dragged);
                token->RemovePointerOverHandler(over, 0xFFFFFFFFu);
                token->RemovePointerOutHandler(out, 0xFFFFFFFFu);
            }
        }
    const struct
    {
        const char* m_pName;
        ZrGuiHandler m_kHandler;
    } buttons[] = {{"PreviousFormation", ZrBind<&ZrGuiInterfaceTacticalEditor::OnPreviousFormation>(this)},
                   {"NextFormation", ZrBind<&ZrGuiInterfaceTacticalEditor::OnNextFormation>(this)},
                   {"SubstitutionsButton", ZrBind<&ZrGuiInterfaceTacticalEditor::OnPageButton>(this)},
                   {"SpecialRolesButton", ZrBind<&ZrGuiInterfaceTacticalEditor::OnPageButton>(this)},
                   {"OpponentAnalysisButton", ZrBind<&ZrGuiInterfaceTacticalEditor::OnPageButton>(this)},
                   {"SettingsButton", ZrBind<&ZrGuiInterfaceTacticalEditor::OnPageButton>(this)},
                   {"Confirm", ZrBind<&ZrGuiInterfaceTacticalEditor::OnConfirm>(this)},
                   {"Cancel", ZrBind<&ZrGuiInterfaceTacticalEditor::OnCancel>(this)}};
    for (const auto& b : buttons)
        if (auto* button = ZrRttiKindCast<ZrGuiButton>(m_kLayout->FindChildByName(ZrString8(b.m_pName), true))) {
            if (bind)
                button->AddButtonHandler(516, b.m_kHandler);
            else
                button->RemoveButtonHandler(516, b.m_kHandler);
        }
}

void ZrGuiInterfaceTacticalEditor::RefreshTokens()
{
    if (!m_kLayout)
        return;
    for (u32 i = 0; i < ZrTacticalEditorPitch::PIECES; ++i) {
        ZrGuiPlayerIcon* token = GetToken(i);
        ZrMovableObject* piece = m_pPitch ? m_pPitch->GetPiece(i) : nullptr;
        if (!token)
            continue;
        // As the piece's base: a player who may not be picked (sent off in a match) has no token.
        const bool shown = piece && i < m_pPitch->GetPiecesInUse() && piece->IsEnabled() && piece->IsBaseShown();
        token->SetVisible(shown);
        if (!shown)
            continue;
        const ZrVec2 at = piece->GetPosition();
        token->PlaceAt(at.m_fX, at.m_fY);
        // The piece an options panel stands beside shows selected.
        token->SetFlashPropertyBool(513, IsTokenSelected(piece));
        if (auto* name = ZrRttiKindCast<ZrGuiLabel>(token->FindChildByName(EditorChildName("Name", i), true)))
            name->SetText(piece->GetPlayer() ? ZrPlayersDataTable::GetSurname(piece->GetPlayer()) : ZrString16());
    }
    // The stock formation of that shape by its name's text, else the working tactic's lines.
    if (auto* label = ZrRttiKindCast<ZrGuiLabel>(m_kLayout->FindChildByName(ZrString8("FormationName"), true))) {
        const std::vector<ZrFormationData> stock = EditorStockFormations();
        const i32 shape = m_pRecords ? FindEditorStockShape(stock, m_pRecords->GetWorkingTactic()) : -1;
        const ZrString16 name = shape >= 0 ? ZrFormationsSettingsDataTable::GetName(stock[size_t(shape)].GetRecord())
                                           : ZrString16();
        const ZrString8 key = ZrNarrow(name);
        if (key.Length() > 3 && std::strncmp(key.CStr(), "ZR_", 3) == 0)
            label->SetTextId(key);
        else if (shape >= 0 && !name.IsEmpty())
            label->SetText(name);
        else
            label->SetText(m_pRecords ? m_pRecords->GetWorkingTactic().GetModuleText() : ZrString16());
    }
}

bool ZrGuiInterfaceTacticalEditor::ChooseFormation(i32 step)
{
    if (!m_pRecords || !m_pPitch || m_pRecords->GetWorkingTactic().IsNull())
        return false;
    const std::vector<ZrFormationData> stock = EditorStockFormations();
    if (stock.empty())
        return false;
    const i32 count = static_cast<i32>(stock.size());
    const i32 at = FindEditorStockShape(stock, m_pRecords->GetWorkingTactic());
    // The next one in the step's direction of another shape; from outside the stock shapes the first (forward) or the
    // last (back) one.
    i32 next = -1;
    for (i32 k = at < 0 ? 0 : 1; k <= count && next < 0; ++k) {
        const i32 i = at < 0 ? (step > 0 ? k : count - 1 - k) : ((at + step * k) % count + count) % count;
        if (i >= 0 && i < count && !stock[size_t(i)].HasSameCoordinates(m_pRecords->GetWorkingTactic()))
            next = i;
    }
    if (next < 0)
        return false;
    m_pRecords->SelectFormation(stock[static_cast<size_t>(next)], ZrTacticRecords::APPLY_KEEP_PLAYERS, true);
    m_pPitch->PlacePieces();
    m_pPitch->ShowPieces(ZrTacticalEditorPitch::PIECES);
    RefreshTokens();
    return true;
}

void ZrGuiInterfaceTacticalEditor::OnTokenDragged(ZrGuiWidget* widget, i32)
{
    ZrMovableObject* piece = nullptr;
    ZrGuiPlayerIcon* token = nullptr;
    for (u32 i = 0; i < ZrTacticalEditorPitch::PIECES && !piece; ++i)
        if (GetToken(i) == widget) {
            token = GetToken(i);
            piece = m_pPitch ? m_pPitch->GetPiece(i) : nullptr;
        }
    if (piece && token) {
        // The token's drag is the pitch's move drag from where the piece stands to where the token was left.
        const ZrVec3 from = piece->GetWorldPosition();
        const ZrVec3 to = piece->ToWorld(ZrVec2(token->GetDropX(), token->GetDropY()));
        m_pPitch->OnButtonPressed(from, piece, false);
        m_pPitch->OnCursorMoved(ZrVec3((from.m_fX + to.m_fX) * 0.5f, (from.m_fY + to.m_fY) * 0.5f, to.m_fZ));
        m_pPitch->OnCursorMoved(to);
        m_pPitch->OnButtonReleased();
    }
    // Refused or swapped, each token goes where its piece now stands.
    RefreshTokens();
}

void ZrGuiInterfaceTacticalEditor::OnTokenOver(ZrGuiWidget* widget, i32)
{
    // Hover and click belong to the formation and the substitutions.
    if (!m_pPitch || !m_bHoverAndClick)
        return;
    for (u32 i = 0; i < ZrTacticalEditorPitch::PIECES; ++i)
        if (GetToken(i) == widget)
            m_pPitch->SetHoveredPiece(m_pPitch->GetPiece(i));
}

void ZrGuiInterfaceTacticalEditor::OnTokenOut(ZrGuiWidget* widget, i32)
{
    if (!m_pPitch)
        return;
    for (u32 i = 0; i < ZrTacticalEditorPitch::PIECES; ++i)
        if (GetToken(i) == widget && m_pPitch->GetHoveredPiece() == m_pPitch->GetPiece(i))
            m_pPitch->SetHoveredPiece(nullptr);
}

void ZrGuiInterfaceTacticalEditor::OnPreviousFormation(ZrGuiWidget*, i32)
{
    ChooseFormation(-1);
}

void ZrGuiInterfaceTacticalEditor::OnNextFormation(ZrGuiWidget*, i32)
{
    ChooseFormation(1);
}

void ZrGuiInterfaceTacticalEditor::OnPageButton(ZrGuiWidget* widget, i32)
{
    // The layout's page buttons open the panels the editor's states show; each panel's back returns here.
    const struct
    {
        const char* m_pName;
        u32 m_uState;
    } pages[] = {{"SubstitutionsButton", STATE_SUBSTITUTIONS},
                 {"SpecialRolesButton", STATE_SPECIAL_ROLES},
                 {"OpponentAnalysisButton", STATE_OPPONENT_ANALYSIS},
                 {"SettingsButton", STATE_PASSING}};
    for (const auto& page : pages)
        if (widget && m_kLayout && widget == m_kLayout->FindChildByName(ZrConstString8(page.m_pName), true))
            ChangeState(page.m_uState);
}

void ZrGuiInterfaceTacticalEditor::OnConfirm(ZrGuiWidget*, i32)
{
    Confirm();
}

void ZrGuiInterfaceTacticalEditor::OnCancel(ZrGuiWidget*, i32)
{
    Close();
}

//-----------------------------------------------------------------------------
// The sub-panels and the tactics they change
//-----------------------------------------------------------------------------

void ZrGuiInterfaceTacticalEditor::AddSubPanel(ZrTacticalEditorSubPanel* panel)
{
    if (panel && std::find(m_vSubPanels.begin(), m_vSubPanels.end(), panel) == m_vSubPanels.end())
        m_vSubPanels.push_back(panel);
}

void ZrGuiInterfaceTacticalEditor::RemoveSubPanel(ZrTacticalEditorSubPanel* panel)
{
    m_vSubPanels.erase(std::remove(m_vSubPanels.begin(), m_vSubPanels.end(), panel), m_vSubPanels.end());
    const auto forget = [panel](auto*& held) {
        if (static_cast<ZrTacticalEditorSubPanel*>(held) == panel)
            held = nullptr;
    };
    forget(m_pLoadPanel);
    forget(m_pSavePanel);
    forget(m_pMessageBox);
    forget(m_pConfirmBox);
    forget(m_pSettingsMenu);
    forget(m_pSubstitutionsPanel);
    forget(m_pSpecialRolesPanel);
    forget(m_pOpponentAnalysisPanel);
    forget(m_pPlayerOptionsPanel);
}

void ZrGuiInterfaceTacticalEditor::SetSettingsMenu(ZrTacticalEditorSecondaryMenu* menu)
{
    m_pSettingsMenu = menu;
    AddSubPanel(menu);
}

void ZrGuiInterfaceTacticalEditor::SetSubstitutionsPanel(ZrTacticalEditorPlayerListsPanel* panel)
{
    m_pSubstitutionsPanel = panel;
    AddSubPanel(panel);
}

void ZrGuiInterfaceTacticalEditor::SetSpecialRolesPanel(ZrTacticalEditorSpecialRolesMenu* panel)
{
    m_pSpecialRolesPanel = panel;
    AddSubPanel(panel);
}

void ZrGuiInterfaceTacticalEditor::SetOpponentAnalysisPanel(ZrTacticalEditorOpponentAnalysis* panel)
{
    m_pOpponentAnalysisPanel = panel;
    AddSubPanel(panel);
}

void ZrGuiInterfaceTacticalEditor::SetPlayerOptionsPanel(ZrTacticalEditorPlayerOptionsPanel* panel)
{
    m_pPlayerOptionsPanel = panel;
    AddSubPanel(panel);
}

void ZrGuiInterfaceTacticalEditor::ApplyWheel(f32 wheel)
{
    if (wheel == 0.0f)
        return;
    if (m_pLoadPanel)
        m_pLoadPanel->OnMouseWheel(wheel);
    if (m_pSavePanel)
        m_pSavePanel->OnMouseWheel(wheel);
    if (m_pSpecialRolesPanel)
        m_pSpecialRolesPanel->OnMouseWheel(wheel);
}

void ZrGuiInterfaceTacticalEditor::ResetSubPanels()
{
    for (ZrTacticalEditorSubPanel* panel : m_vSubPanels)
        panel->SetVisible(false);
}

void ZrGuiInterfaceTacticalEditor::SetPanels(ZrTacticalEditorLoadPanel* load, ZrTacticalEditorSavePanel* save,
                                             ZrTacticalEditorMessageBox* message, ZrTacticalEditorConfirmBox* confirm)
{
    m_pLoadPanel = load;
    m_pSavePanel = save;
    m_pMessageBox = message;
    m_pConfirmBox = confirm;
    AddSubPanel(load);
    AddSubPanel(save);
    AddSubPanel(message);
    AddSubPanel(confirm);
}

void ZrGuiInterfaceTacticalEditor::SelectFormation(const ZrFormationData& formation, u32 mode, bool positionsOnly)
{
    if (!m_pRecords || formation.IsNull())
        return;
    m_pRecords->SelectFormation(formation, mode, positionsOnly);
    if (m_pPitch) {
        m_pPitch->PlacePieces();
        m_pPitch->ShowPieces(ZrTacticalEditorPitch::PIECES);
    }
    RefreshTokens();
}

ZrFormationData ZrGuiInterfaceTacticalEditor::CreateTacticRecord()
{
    return m_pRecords ? m_pRecords->CreateTacticRecord() : ZrFormationData();
}

bool ZrGuiInterfaceTacticalEditor::SaveTacticAs(const ZrFormationData& tactic, const ZrStringBase16& name)
{
    return m_pRecords && m_pRecords->SaveTacticAs(tactic, name, nullptr);
}

void ZrGuiInterfaceTacticalEditor::RemoveTactic(const ZrFormationData& tactic)
{
    if (!m_pRecords)
        return;
    m_pRecords->RemoveTactic(tactic);
    if (m_pLoadPanel && m_pLoadPanel->IsVisible())
        m_pLoadPanel->Refresh();
}

void ZrGuiInterfaceTacticalEditor::FilterTactics()
{
    if (m_pRecords)
        m_pRecords->FilterTactics();
}

std::vector<ZrFormationData> ZrGuiInterfaceTacticalEditor::GetLoadList() const
{
    return m_pRecords ? m_pRecords->GetSavedTactics().Records() : std::vector<ZrFormationData>();
}

std::vector<ZrFormationData> ZrGuiInterfaceTacticalEditor::GetSaveList() const
{
    return m_pRecords ? m_pRecords->GetSavedTacticsCopy().Records() : std::vector<ZrFormationData>();
}

bool ZrGuiInterfaceTacticalEditor::ReadTactics()
{
    if (m_kSquad.IsNull()) {
        ZrGameApplication* application = ZrGameApplication::Instance();
        m_kSquad = ZrSquadData(application ? application->GetUserCurrentSquad().m_uRecord : 0);
    }
    if (m_kSquad.IsNull())
        return false;
    // No panel may keep a piece of the pitch about to go.
    if (m_pPlayerOptionsPanel)
        m_pPlayerOptionsPanel->AttachToPiece(nullptr, 0.0f);
    m_pPitch.reset();
    m_pRecords = std::make_unique<ZrTacticRecords>(m_kSquad, m_iSituation, m_pLevel);
    if (!m_pRecords->ReadTactics())
        return false;
    ZrMat3 identity;
    identity.RotZ(0.0f);
    m_pPitch = std::make_unique<ZrTacticalEditorPitch>(m_pRecords.get(), ZrVec3(0.0f, 0.0f, 0.0f), identity,
                                                       PITCH_LENGTH, PITCH_WIDTH);
    m_pPitch->SetEditorState(m_uState);
    if (!m_pPitch->CreateMovableObjects())
        ZR_LOG_ERROR("Failed to initialise movable objects");
    m_pRecords->SelectFormation(m_pRecords->GetWorkingTactic(), ZrTacticRecords::APPLY_REPAIR, false);
    m_pPitch->PlacePieces();
    return true;
}

void ZrGuiInterfaceTacticalEditor::Update()
{
    // The movie takes the pointer and keys only with the mouse, or with the pad on the menu.
    if (IsKeyboardMouseInputMode() || m_uSubZone == SUB_ZONE_MENU)
        ZrGui2dInterface::Update();
    if (GetStatus() == COMPLETED && m_bRequestedVisible != IsVisible())
        ApplyVisibility();
    if (m_uPendingPlayer) {
        if (m_uState == STATE_SUBSTITUTIONS) {
            m_uSelectedSubstitute = m_uPendingPlayer;
            m_uPendingPlayer = 0;
        } else {
            ChangeState(STATE_SUBSTITUTIONS);
        }
    }
    if (IsVisible())
        ApplyWheel(s_kEditorWheel.GetValue());
    if (IsVisible() && !IsKeyboardMouseInputMode()) {
        PadInput input;
        input.m_bSelect = s_kEditorPadSelect.GetBoolValue();
        input.m_bPadY = s_kEditorPadY.GetBoolValue();
        input.m_bCancel = s_kEditorPadCancel.GetBoolValue();
        input.m_bUp = s_kEditorPadUp.GetBoolValue();
        input.m_bDown = s_kEditorPadDown.GetBoolValue();
        input.m_bLeft = s_kEditorPadLeft.GetBoolValue();
        input.m_bRight = s_kEditorPadRight.GetBoolValue();
        input.m_bUpHeld = s_kEditorPadUpHeld.GetBoolValue();
        input.m_bDownHeld = s_kEditorPadDownHeld.GetBoolValue();
        input.m_bLeftHeld = s_kEditorPadLeftHeld.GetBoolValue();
        input.m_bRightHeld = s_kEditorPadRightHeld.GetBoolValue();
        HandlePadInput(input);
    }
}

void ZrGuiInterfaceTacticalEditor::HandlePadInput(const PadInput& input)
{
    if (!IsVisible() || IsKeyboardMouseInputMode() || IsPaused())
        return;
    if (m_bSubZoneJustActivated) {
        m_bSubZoneJustActivated = false;
        return;
    }
    if (m_uSubZone == SUB_ZONE_MENU) {
        if (m_bSubZoneEntered) {
            // Everything else belongs to the menu movie.
            if (input.m_bCancel)
                m_bSubZoneEntered = false;
        } else if (input.m_bUp) {
            MoveSubZone(1);
        } else if (input.m_bDown) {
            MoveSubZone(2);
        } else if (input.m_bSelect) {
            m_bSubZoneEntered = true;
        }
    } else if (m_uSubZone == SUB_ZONE_PITCH) {
        HandlePitchPad(input);
    }
    ShowPadSelection();
}

void ZrGuiInterfaceTacticalEditor::HandlePitchPad(const PadInput& input)
{
    if (!m_pPitch)
        return;
    if (!m_bSubZoneEntered) {
        if (input.m_bSelect) {
            m_bSubZoneEntered = true;
            if (!m_pPitch->GetSelectedPiece())
                m_pPitch->SelectNeighbourPiece(ZrTacticalEditorPitch::DIRECTION_UP);
        } else if (input.m_bCancel) {
            // Already in the formation state the change does nothing: the pad goes back to the menu itself.
            ChangeState(STATE_FORMATION);
            if (m_uSubZone != SUB_ZONE_MENU)
                ActivateSubZone(SUB_ZONE_MENU);
        } else if (input.m_bUp) {
            MoveSubZone(1);
        } else if (input.m_bDown) {
            MoveSubZone(2);
        }
        return;
    }
    ZrMovableObject* selected = m_pPitch->GetSelectedPiece();
    const bool formation = m_uState == STATE_FORMATION || m_uState == STATE_SUBSTITUTIONS;
    const bool targets = m_uState == STATE_PASSING || m_uState == STATE_ATTACKING;
    if (!m_bCarrying) {
        if (input.m_bCancel) {
            m_bSubZoneEntered = false;
        } else if (input.m_bPadY && selected && formation && !selected->IsFixed()) {
            // The carry is the pitch's move drag pressed where the piece stands; it begins once the carried point
            // has gone the drag's least distance.
            m_pPitch->OnButtonPressed(selected->GetWorldPosition(), selected, false);
            m_pCarried = selected;
            m_kCarryPoint = selected->GetPosition();
            m_bCarrying = true;
        } else if (input.m_bPadY && selected && targets) {
            BeginTargetCarry(selected);
        } else if (input.m_bSelect) {
            ActivatePiece(selected);
        } else if (input.m_bUp || input.m_bDown || input.m_bLeft || input.m_bRight) {
            m_pPitch->SelectNeighbourPiece(input.m_bUp     ? ZrTacticalEditorPitch::DIRECTION_UP
                                           : input.m_bDown ? ZrTacticalEditorPitch::DIRECTION_DOWN
                                           : input.m_bLeft ? ZrTacticalEditorPitch::DIRECTION_LEFT
                                                           : ZrTacticalEditorPitch::DIRECTION_RIGHT);
        }
        return;
    }
    const bool dragging = m_pPitch->GetDragMode() == ZrTacticalEditorPitch::DRAG_MOVE;
    const f32 dx = (input.m_bRightHeld ? EDITOR_CARRY_STEP : 0.0f) - (input.m_bLeftHeld ? EDITOR_CARRY_STEP : 0.0f);
    const f32 dy = (input.m_bDownHeld ? EDITOR_CARRY_STEP : 0.0f) - (input.m_bUpHeld ? EDITOR_CARRY_STEP : 0.0f);
    if (targets) {
        HandleTargetCarry(input, dx, dy);
        RefreshTokens();
        return;
    }
    if (input.m_bSelect) {
        ZrMovableObject* other = nullptr;
        const u32 result = dragging ? m_pPitch->ValidateDrop(m_pCarried, &other) : ZrTacticalEditorPitch::DROP_VALID;
        // Blocked or without room the piece stays carried.
        if (result == ZrTacticalEditorPitch::DROP_VALID || result == ZrTacticalEditorPitch::DROP_SWAP) {
            m_pPitch->OnButtonReleased();
            m_bCarrying = false;
        }
    } else if (input.m_bCancel) {
        // Back on the drag's start: the release there keeps the place it had.
        if (dragging)
            m_pPitch->OnCursorMoved(m_pPitch->GetDragStart());
        m_pPitch->OnButtonReleased();
        m_bCarrying = false;
    } else if (dx != 0.0f || dy != 0.0f) {
        m_kCarryPoint = ZrVec2(std::clamp(m_kCarryPoint.m_fX + dx, 0.0f, 1.0f), std::clamp(m_kCarryPoint.m_fY + dy, 0.0f, 1.0f));
        m_pPitch->OnCursorMoved(m_pCarried->ToWorld(m_kCarryPoint));
    }
    if (!m_bCarrying)
        m_pCarried = nullptr;
    RefreshTokens();
}

void ZrGuiInterfaceTacticalEditor::ActivatePiece(ZrMovableObject* piece)
{
    const u32 player = m_pPitch ? m_pPitch->ActivatePiece(piece) : 0;
    if (m_uState == STATE_FORMATION && player)
        m_uPendingPlayer = player;
    else if (m_uState == STATE_SUBSTITUTIONS && player)
        m_uSelectedSubstitute = player;
    else if (piece && m_pPlayerOptionsPanel && (m_uState == STATE_MENTALITY || m_uState == STATE_TACKLING))
        m_pPlayerOptionsPanel->Open(piece, piece->GetPosition().m_fX);
    else if (piece && !IsKeyboardMouseInputMode() && (m_uState == STATE_PASSING || m_uState == STATE_ATTACKING))
        BeginTargetCarry(piece);
}

void ZrGuiInterfaceTacticalEditor::BeginTargetCarry(ZrMovableObject* piece)
{
    if (!m_pPitch || !piece || m_bCarrying || (m_uState == STATE_ATTACKING && piece->IsFixed()))
        return;
    m_pPitch->OnButtonPressed(piece->GetWorldTargetPosition(), piece, true);
    m_pCarried = piece;
    m_kCarryPoint = piece->GetTargetPosition();
    m_bCarrying = true;
}

void ZrGuiInterfaceTacticalEditor::HandleTargetCarry(const PadInput& input, f32 dx, f32 dy)
{
    if (input.m_bSelect || input.m_bCancel) {
        // The release drops the drag as the pointer's would: a run far enough or a pass onto a team-mate stays.
        m_pPitch->OnButtonReleased();
        if (input.m_bCancel && m_uState == STATE_ATTACKING)
            m_pPitch->ClearAttackTarget(m_pCarried);
        else if (input.m_bCancel)
            m_pPitch->ClearPassTarget(m_pCarried);
        m_bCarrying = false;
        m_pCarried = nullptr;
        return;
    }
    if (dx == 0.0f && dy == 0.0f)
        return;
    m_kCarryPoint = ZrVec2(std::clamp(m_kCarryPoint.m_fX + dx, 0.0f, 1.0f), std::clamp(m_kCarryPoint.m_fY + dy, 0.0f, 1.0f));
    m_pPitch->OnCursorMoved(m_pCarried->ToWorld(m_kCarryPoint));
    // A run stops at its longest: the carried point stays on the target.
    if (m_pPitch->GetDragMode() == ZrTacticalEditorPitch::DRAG_RUN)
        m_kCarryPoint = m_pCarried->GetTargetPosition();
}

bool ZrGuiInterfaceTacticalEditor::IsPadSelected(const ZrMovableObject* piece) const
{
    return piece && m_pPitch && !IsKeyboardMouseInputMode() && m_uSubZone == SUB_ZONE_PITCH &&
           m_pPitch->GetSelectedPiece() == piece;
}

bool ZrGuiInterfaceTacticalEditor::IsTokenSelected(const ZrMovableObject* piece) const
{
    // As the piece's symbol: its highlight 4, an options panel beside it, or the pad's selection.
    return piece->GetHighlight() == 4 || piece->GetPlinthMode() == 4 || IsPadSelected(piece);
}

void ZrGuiInterfaceTacticalEditor::ShowPadSelection()
{
    for (u32 i = 0; i < ZrTacticalEditorPitch::PIECES; ++i)
        if (ZrGuiPlayerIcon* token = GetToken(i)) {
            const ZrMovableObject* piece = m_pPitch ? m_pPitch->GetPiece(i) : nullptr;
            token->SetFlashPropertyBool(513, piece && IsTokenSelected(piece));
        }
}

void ZrGuiInterfaceTacticalEditor::SetPaused(bool paused)
{
    ZrGuiInterface::SetPaused(paused);
    if (m_pPitch)
        m_pPitch->SetPaused(paused);
}

void ZrGuiInterfaceTacticalEditor::ApplyVisibility()
{
    if (m_bRequestedVisible == IsVisible())
        return;
    ZrGui2dInterface::SetVisible(m_bRequestedVisible);
    if (m_bRequestedVisible) {
        ++m_uShownCount;
        ReadTactics();
        // Away from a match the club life behind the panels is hidden while the editor is open.
        m_bClubLifeHidden = m_iSituation == 0;
        m_uState = STATE_CLOSED;
        ChangeState(m_uOpenState);
        RefreshTokens();
    } else {
        ChangeState(STATE_CLOSED);
        m_bClubLifeHidden = false;
    }
}

//-----------------------------------------------------------------------------
// States and the pad
//-----------------------------------------------------------------------------

void ZrGuiInterfaceTacticalEditor::ApplyDisplayMode(i32 mode)
{
    for (u32 i = 0; m_pPitch && i < ZrTacticalEditorPitch::PIECES; ++i) {
        if (ZrMovableObject* piece = m_pPitch->GetPiece(i)) {
            piece->SetDisplayMode(mode);
            piece->SetHighlight(1);
        }
    }
}

void ZrGuiInterfaceTacticalEditor::ChangeState(u32 state)
{
    if (state == m_uState)
        return;
    if (state >= STATE_COUNT) {
        ZR_LOG_ERROR("ChangeTacticalEditorState called with a parameter");
        return;
    }
    // The page left keeps the choice made on it.
    if (m_pSettingsMenu && m_pSettingsMenu->IsVisible())
        m_pSettingsMenu->StoreSelectedSetting();
    const bool layoutChanges = state == STATE_SPECIAL_ROLES || m_uState == STATE_SPECIAL_ROLES;
    m_uState = state;
    if (m_pPitch) {
        m_pPitch->SetEditorState(state);
        m_pPitch->SetFormationDragging(false);
        if (layoutChanges)
            m_pPitch->PlacePieces();
    }
    m_eOpenPanel = STATES[state].m_ePanel;
    if (state == STATE_CLOSED) {
        ResetSubPanels();
        if (m_pPitch)
            m_pPitch->ShowPieces(0);
        ++m_uClosedStateCount;
        if (m_pRecords)
            m_pRecords->OnClosing();
        return;
    }
    if (m_pPitch) {
        m_pPitch->ShowPieces(ZrTacticalEditorPitch::PIECES);
        m_pPitch->SetHoveredPiece(nullptr);
        m_pPitch->ApplyPieceModes(state == STATE_PASSING     ? ZrTacticalEditorPitch::PLINTH_PASSING
                                  : state == STATE_ATTACKING ? ZrTacticalEditorPitch::PLINTH_ATTACKING
                                                             : ZrTacticalEditorPitch::PLINTH_FORMATION);
        m_pPitch->SetFormationDragging(state == STATE_FORMATION || state == STATE_SUBSTITUTIONS);
    }
    ApplyDisplayMode(STATES[state].m_iDisplayMode);
    m_bHoverAndClick = state == STATE_FORMATION || state == STATE_SUBSTITUTIONS;
    // The state's panel, every other one hidden.
    if (state == STATE_LOAD && m_pLoadPanel)
        m_pLoadPanel->Open();
    else if (state == STATE_SAVE && m_pSavePanel)
        m_pSavePanel->Open();
    else if (state >= STATE_FORMATION && state <= STATE_COUNTER_ATTACK && m_pSettingsMenu &&
             !(state == STATE_FORMATION && m_pSettingsMenu == m_pOwnSettings.get()))
        m_pSettingsMenu->Show();
    else if (state == STATE_SUBSTITUTIONS && m_pSubstitutionsPanel)
        m_pSubstitutionsPanel->Open();
    else if (state == STATE_SPECIAL_ROLES && m_pSpecialRolesPanel)
        m_pSpecialRolesPanel->Open();
    else if (state == STATE_OPPONENT_ANALYSIS && m_pOpponentAnalysisPanel) {
        // The editor's own panel reads the squad and its coming matches once per opening.
        if (m_pOpponentAnalysisPanel == m_pOwnAnalysis.get() && m_uAnalysisReadAt != m_uOpenCount) {
            m_pOwnAnalysis->BindHandlers(true);
            m_pOwnAnalysis->FindChildren();
            m_uAnalysisReadAt = m_uOpenCount;
        }
        m_pOpponentAnalysisPanel->Show();
    }
    else
        ResetSubPanels();
    if (state <= STATE_FORMATION)
        ActivateSubZone(SUB_ZONE_MENU);
    else if (state <= STATE_SPECIAL_ROLES)
        ActivateSubZone(SUB_ZONE_PITCH);
}

u32 ZrGuiInterfaceTacticalEditor::GetSubZoneMask(u32 state)
{
    return state < STATE_COUNT ? SUB_ZONE_MASKS[state] : 0;
}

bool ZrGuiInterfaceTacticalEditor::ActivateSubZone(u32 zone)
{
    if (IsKeyboardMouseInputMode())
        return false;
    if (zone > SUB_ZONE_UNUSED || (GetSubZoneMask(m_uState) & (1u << zone)) == 0) {
        ZR_LOG_ERROR("ZrGuiInterfaceTacticalEditor: Activating a disabled sub-zone(%d) for the current state(%d) \n",
                     static_cast<i32>(zone), static_cast<i32>(m_uState));
        return false;
    }
    m_uSubZone = zone;
    m_bSubZoneEntered = false;
    m_bSubZoneJustActivated = true;
    return true;
}

void ZrGuiInterfaceTacticalEditor::MoveSubZone(u32 direction)
{
    u32 target = m_uSubZone;
    if (direction == 2 && m_uSubZone < SUB_ZONE_UNUSED)
        target = m_uSubZone + 1;
    else if (direction == 1 && m_uSubZone > SUB_ZONE_MENU)
        target = m_uSubZone - 1;
    if (target != m_uSubZone && (GetSubZoneMask(m_uState) & (1u << target)) != 0) {
        m_uSubZone = target;
        m_bSubZoneEntered = false;
    }
}
