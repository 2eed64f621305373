// ZrGuiInterfaceTacticalEditor: the tactical editor's loading, visibility, states and pad sub-zones.
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"

#include "app/ZrInputManager.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "game/app/ZrGameApplication.h"
#include "screens/match/tactics/ZrTacticRecords.h"
#include "screens/match/tactics/ZrTacticalEditorPitch.h"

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
} // namespace

// Made hidden: the owner shows it once it has loaded.
ZrGuiInterfaceTacticalEditor::ZrGuiInterfaceTacticalEditor()
{
    ZrGuiInterface::SetVisible(false);
}

ZrGuiInterfaceTacticalEditor::~ZrGuiInterfaceTacticalEditor() = default;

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
    if (m_pRecords)
        m_pRecords->Confirm();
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
    // No panel layout is loaded yet, so the loading ends at once.
    SetStatus(ASYNCHRONOUS_LOADING);
    ZrGuiInterface::SetVisible(false);
    SetStatus(LOADED);
    return false;
}

void ZrGuiInterfaceTacticalEditor::MarkCompleted()
{
    // The tactics are read when the editor opens: loading the club grounds must not write the squad's tactic.
    ZrGuiInterface::MarkCompleted();
}

bool ZrGuiInterfaceTacticalEditor::ReadTactics()
{
    if (m_kSquad.IsNull()) {
        ZrGameApplication* application = ZrGameApplication::Instance();
        m_kSquad = ZrSquadData(application ? application->GetUserCurrentSquad().m_uRecord : 0);
    }
    if (m_kSquad.IsNull())
        return false;
    m_pPitch.reset();
    m_pRecords = std::make_unique<ZrTacticRecords>(m_kSquad, m_iSituation, m_pLevel);
    if (!m_pRecords->ReadTactics())
        return false;
    ZrMat3 identity;
    identity.RotZ(0.0f);
    m_pPitch = std::make_unique<ZrTacticalEditorPitch>(m_pRecords.get(), ZrVec3(0.0f, 0.0f, 0.0f), identity,
                                                       PITCH_LENGTH, PITCH_WIDTH);
    if (!m_pPitch->CreateMovableObjects())
        ZR_LOG_ERROR("Failed to initialise movable objects");
    m_pRecords->SelectFormation(m_pRecords->GetWorkingTactic(), ZrTacticRecords::APPLY_REPAIR, false);
    m_pPitch->PlacePieces();
    return true;
}

void ZrGuiInterfaceTacticalEditor::Update()
{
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
    ZrGuiInterface::SetVisible(m_bRequestedVisible);
    if (m_bRequestedVisible) {
        ++m_uShownCount;
        ReadTactics();
        // Away from a match the club life behind the panels is hidden while the editor is open.
        m_bClubLifeHidden = m_iSituation == 0;
        m_uState = STATE_CLOSED;
        ChangeState(m_uOpenState);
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
        if (m_pPitch)
            m_pPitch->ShowPieces(0);
        ++m_uClosedStateCount;
        if (m_pRecords)
            m_pRecords->OnClosing();
        return;
    }
    if (m_pPitch) {
        m_pPitch->ShowPieces(ZrTacticalEditorPitch::PIECES);
        m_pPitch->SetAttackingRunsShown(state == STATE_ATTACKING);
        m_pPitch->SetPassingShown(state == STATE_PASSING);
        m_pPitch->SetFormationDragging(state == STATE_FORMATION || state == STATE_SUBSTITUTIONS);
    }
    ApplyDisplayMode(STATES[state].m_iDisplayMode);
    m_bHoverAndClick = state == STATE_FORMATION || state == STATE_SUBSTITUTIONS;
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
    return true;
}

void ZrGuiInterfaceTacticalEditor::MoveSubZone(u32 direction)
{
    u32 target = m_uSubZone;
    if (direction == 2 && m_uSubZone < SUB_ZONE_UNUSED)
        target = m_uSubZone + 1;
    else if (direction == 1 && m_uSubZone > SUB_ZONE_MENU)
        target = m_uSubZone - 1;
    if (target != m_uSubZone && (GetSubZoneMask(m_uState) & (1u << target)) != 0)
        m_uSubZone = target;
}
