// ZrTacticalEditorPitch: the pieces, drags and drop rules of the tactical editor's pitch.
#include "screens/match/tactics/ZrTacticalEditorPitch.h"

#include "core/ZrLogger.h"
#include "data/ZrFormationInformation.h"
#include "screens/match/declarations/ZrMatchPresentationSettings.h"
#include "screens/match/tactics/ZrTacticRecords.h"

#include <cmath>

namespace
{
f32 SquaredDistance(const ZrVec3& a, const ZrVec3& b)
{
    const f32 x = a.m_fX - b.m_fX, y = a.m_fY - b.m_fY, z = a.m_fZ - b.m_fZ;
    return x * x + y * y + z * z;
}

// The special-role pieces' places (state 10), in role order.
constexpr f32 ROLE_POINTS[ZrTacticalEditorPitch::PIECES][2] = {
    {0.6f, 0.5f},   {0.8f, 0.28f},  {0.8f, 0.72f},  {0.25f, 0.05f}, {0.25f, 0.95f}, {0.75f, 0.05f},
    {0.75f, 0.95f}, {0.96f, 0.05f}, {0.96f, 0.95f}, {0.9f, 0.5f},   {0.5f, 0.5f}};
constexpr u32 PITCH_STATE_FORMATION = 3;
constexpr u32 PITCH_STATE_PASSING = 4;
constexpr u32 PITCH_STATE_ATTACKING = 5;
constexpr u32 STATE_SPECIAL_ROLES = 10;
constexpr u32 PITCH_STATE_SUBSTITUTIONS = 11;
} // namespace

ZrTacticalEditorPitch::ZrTacticalEditorPitch(ZrTacticRecords* records, const ZrVec3& origin, const ZrMat3& rotation,
                                             f32 length, f32 width)
    : m_pRecords(records), m_kOrigin(origin), m_kRotation(rotation), m_fLength(length), m_fWidth(width)
{
}

bool ZrTacticalEditorPitch::CreateMovableObjects()
{
    m_vPieces.clear();
    const ZrFormationData tactic = m_pRecords->GetWorkingTactic();
    for (u32 i = 0; i < PIECES; ++i)
        m_vPieces.push_back(std::make_unique<ZrMovableObject>(m_kOrigin, m_kRotation, m_fLength, m_fWidth, tactic));
    m_pGhost = std::make_unique<ZrMovableObject>(m_kOrigin, m_kRotation, m_fLength, m_fWidth, tactic);
    m_pGhost->SetRingColour(g_kGameMovableObjectSwapColor);
    SetGhostPlayer(0);
    return true;
}

void ZrTacticalEditorPitch::PlacePieces()
{
    const ZrFormationData tactic = m_pRecords->GetWorkingTactic();
    if (m_uEditorState == STATE_SPECIAL_ROLES) {
        for (u32 i = 0; i < m_vPieces.size(); ++i) {
            ZrMovableObject& piece = *m_vPieces[i];
            piece.SetFixed(true);
            piece.SetPlacedBySlot(false);
            piece.SetPlayer(tactic.GetSetPieceTaker(i));
            piece.SetEnabled(piece.GetPlayer() != 0);
            piece.SetPosition(ZrVec2(ROLE_POINTS[i][0], ROLE_POINTS[i][1]));
        }
        return;
    }
    const ZrPlayerList& field = m_pRecords->GetFieldPlayers();
    for (u32 i = 0; i < m_vPieces.size(); ++i) {
        ZrMovableObject& piece = *m_vPieces[i];
        piece.SetPlacedBySlot(true);
        piece.SetFixed(i == 0);
        piece.SetTactic(tactic);
        piece.SetSlot(i);
        const u32 player = i < field.size() ? field[i].GetRecord() : 0;
        piece.SetPlayer(player);
        piece.SetEnabled(player != 0);
        piece.ClearGrabOffsets();
        piece.SetPosition(tactic.GetPositionCoordinates(i));
    }
}

void ZrTacticalEditorPitch::ShowPieces(u32 count)
{
    m_uPiecesInUse = count;
    m_bDropTargetsShown = false;
    for (u32 i = 0; i < m_vPieces.size(); ++i) {
        ZrMovableObject& piece = *m_vPieces[i];
        const bool enabled = i < count && piece.GetPlayer() != 0;
        piece.SetEnabled(enabled);
        piece.ShowBase(enabled && m_pRecords->IsPlayerSelectable(piece.GetPlayer()));
        piece.ShowRing(false);
        piece.ShowTarget(false);
    }
}

bool ZrTacticalEditorPitch::IsUsable(const ZrMovableObject& piece) const
{
    return piece.IsEnabled() && piece.GetPlayer() != 0 && m_pRecords->IsPlayerSelectable(piece.GetPlayer());
}

void ZrTacticalEditorPitch::HighlightDropTargets(bool show)
{
    // Every cursor move of a drag asks again; the rings stand until they are hidden.
    if (show && m_bDropTargetsShown)
        return;
    m_bDropTargetsShown = show;
    for (const auto& piece : m_vPieces) {
        if (piece->IsFixed() || !IsUsable(*piece))
            continue;
        piece->ShowRing(show);
        if (show)
            piece->SetRingColour(g_kGameMovableObjectValidColor);
    }
}

void ZrTacticalEditorPitch::SetGhostPlayer(u32 player)
{
    m_pGhost->SetPlayer(player);
    m_pGhost->ShowBase(player != 0);
    m_pGhost->ShowRing(player != 0);
}

void ZrTacticalEditorPitch::ShowGhostAtSlot(u32 player)
{
    if (!player) {
        SetGhostPlayer(0);
        return;
    }
    const ZrFormationData tactic = m_pRecords->GetWorkingTactic();
    const u32 slot = tactic.GetPositionOfPlayer(player);
    if (slot < ZrFormationData::PITCH_POSITIONS)
        m_pGhost->SetPosition(tactic.GetPositionCoordinates(slot));
}

void ZrTacticalEditorPitch::AssignFieldPlayers()
{
    const ZrPlayerList& field = m_pRecords->GetFieldPlayers();
    for (u32 i = 0; i < m_vPieces.size(); ++i) {
        const u32 player = i < field.size() ? field[i].GetRecord() : 0;
        m_vPieces[i]->SetPlayer(player);
        m_vPieces[i]->SetEnabled(player != 0);
    }
}

//-----------------------------------------------------------------------------
// The pointer
//-----------------------------------------------------------------------------

void ZrTacticalEditorPitch::OnButtonPressed(const ZrVec3& point, ZrMovableObject* picked, bool target)
{
    m_kPressed = point;
    m_bPressed = true;
    m_pPicked = picked;
    m_bPickedTarget = target;
}

void ZrTacticalEditorPitch::OnButtonReleased()
{
    m_kPressed = ZrVec3(0.0f, 0.0f, 0.0f);
    m_bPressed = false;
    m_pPicked = nullptr;
    if (m_uDragMode != DRAG_NONE)
        Drop();
}

void ZrTacticalEditorPitch::SetPaused(bool paused)
{
    m_bPaused = paused;
    if (paused && m_uDragMode != DRAG_NONE)
        Drop();
}

void ZrTacticalEditorPitch::OnCursorMoved(const ZrVec3& point)
{
    if (m_bPaused)
        return;
    switch (m_uDragMode) {
    case DRAG_MOVE: {
        m_pDragged->SetBasePosition(point);
        ZrMovableObject* other = nullptr;
        ValidateDrop(m_pDragged, &other);
        m_pDragged->SetHighlight(2);
        break;
    }
    case DRAG_RUN:
        m_pDragged->MoveTargetTo(point, true, g_fGameTacticalEditorMaxMovementDistance);
        m_pDragged->SetHighlight(1);
        m_pDragged->SetAttackIconState(2);
        break;
    case DRAG_PASS:
        m_pDragged->ShowTarget(true);
        m_pDragged->MovePassTarget(point, true);
        m_pDragged->SetHighlight(1);
        m_pDragged->SetPassIconState(GetPassTarget() ? 4 : 3);
        break;
    default:
        TryStartDrag(point);
        break;
    }
}

void ZrTacticalEditorPitch::TryStartDrag(const ZrVec3& point)
{
    if (!m_bPressed || !m_pPicked || m_uDragMode != DRAG_NONE ||
        (!m_bFormationDragging && !m_bAttackingRuns && !m_bPassing))
        return;
    if (point.m_fX == m_kPressed.m_fX && point.m_fY == m_kPressed.m_fY && point.m_fZ == m_kPressed.m_fZ)
        return;
    ZrMovableObject* piece = m_pPicked;
    if (!IsUsable(*piece))
        return;
    if (m_bFormationDragging && !m_bPickedTarget && !piece->IsFixed()) {
        BeginMoveDrag(piece);
        piece->SetBaseGrabOffset(m_kPressed);
    } else if (m_bAttackingRuns) {
        m_uDragMode = DRAG_RUN;
        m_pDragged = piece;
        if (m_bPickedTarget)
            piece->SetTargetGrabOffset(m_kPressed);
        for (const auto& p : m_vPieces)
            p->SetHighlight(2);
    } else if (m_bPassing) {
        m_uDragMode = DRAG_PASS;
        m_pDragged = piece;
        piece->SetTargetGrabOffset(m_kPressed);
        piece->AttachTargetTo(nullptr);
        for (const auto& p : m_vPieces)
            p->SetHighlight(2);
    } else {
        return;
    }
    OnCursorMoved(point);
}

void ZrTacticalEditorPitch::TakeSnapshot(const ZrMovableObject& piece, DragSnapshot* snapshot) const
{
    const ZrFormationData tactic = m_pRecords->GetWorkingTactic();
    const ZrPlayerList& unavailable = m_pRecords->GetUnavailablePlayers();
    snapshot->m_vPlaces.clear();
    snapshot->m_uSlot = ZrFormationData::NO_POSITION;
    for (u32 slot = 0; slot < ZrFormationData::PITCH_POSITIONS; ++slot) {
        const u32 player = tactic.GetPlayerOfPosition(slot);
        if (!player)
            continue;
        if (player == piece.GetPlayer()) {
            snapshot->m_uSlot = slot;
            continue;
        }
        bool ignored = false;
        for (const ZrPlayerData& p : unavailable)
            ignored |= p.GetRecord() == player;
        if (!ignored)
            snapshot->m_vPlaces.push_back(tactic.GetPositionCoordinates(slot));
    }
    if (snapshot->m_uSlot < ZrFormationData::PITCH_POSITIONS)
        snapshot->m_kSlotPoint = piece.ToWorld(tactic.GetPositionCoordinates(snapshot->m_uSlot));
    snapshot->m_bValid = true;
}

void ZrTacticalEditorPitch::BeginMoveDrag(ZrMovableObject* piece)
{
    m_uDragMode = DRAG_MOVE;
    m_pDragged = piece;
    TakeSnapshot(*piece, &m_kSnapshot);
    m_kDragStart = piece->GetWorldPosition();
    if (m_uEditorState == 3 || m_uEditorState == 11) {
        HighlightDropTargets(true);
        ShowGhostAtSlot(piece->GetPlayer());
    }
    PlaySound("SOUND_BOXPLACE");
}

//-----------------------------------------------------------------------------
// The rules
//-----------------------------------------------------------------------------

u32 ZrTacticalEditorPitch::ValidateDrop(ZrMovableObject* piece, ZrMovableObject** other)
{
    *other = nullptr;
    piece->ShowRing(true);
    HighlightDropTargets(true);
    DragSnapshot fresh;
    const DragSnapshot* snapshot = &m_kSnapshot;
    if (!m_kSnapshot.m_bValid || piece != m_pDragged) {
        TakeSnapshot(*piece, &fresh);
        snapshot = &fresh;
    }
    const f32 swap = g_fGameTacticalEditorPlayersSwapRadius * g_fGameTacticalEditorPlayersSwapRadius;
    const f32 block = g_fGameTacticalEditorPlayersBlockRadius * g_fGameTacticalEditorPlayersBlockRadius;
    const f32 fixedBlock =
        g_fGameTacticalEditorPlayersFixedObjectBlockRadius * g_fGameTacticalEditorPlayersFixedObjectBlockRadius;
    if (snapshot->m_uSlot < ZrFormationData::PITCH_POSITIONS &&
        SquaredDistance(piece->GetWorldPosition(), snapshot->m_kSlotPoint) > swap)
        SetGhostPlayer(piece->GetPlayer());
    else
        SetGhostPlayer(0);
    // A swap leaves both pieces on their places, so the nearest movable piece within the swap radius wins over a
    // block by any other piece: else a drop onto a team-mate would swap or be refused by the pieces' order alone.
    ZrMovableObject* swapWith = nullptr;
    ZrMovableObject* blockedBy = nullptr;
    f32 nearest = swap;
    for (const auto& candidate : m_vPieces) {
        ZrMovableObject* o = candidate.get();
        if (o == piece || !IsUsable(*o))
            continue;
        const f32 d = SquaredDistance(piece->GetWorldPosition(), o->GetWorldPosition());
        if (!o->IsFixed() && d < nearest) {
            swapWith = o;
            nearest = d;
        } else if (!blockedBy && ((o->IsFixed() && d < fixedBlock) || (!o->IsFixed() && d < block))) {
            blockedBy = o;
        }
    }
    if (swapWith) {
        piece->SetRingColour(g_kGameMovableObjectSwapColor);
        SetGhostPlayer(swapWith->GetPlayer());
        *other = swapWith;
        return DROP_SWAP;
    }
    if (blockedBy) {
        piece->SetRingColour(g_kGameMovableObjectBlockedColor);
        *other = blockedBy;
        return DROP_BLOCKED;
    }
    const ZrFormationInformation* boxes = ZrFormationInformation::Instance();
    if (boxes && boxes->IsBoxAvailable(piece->GetPosition(), snapshot->m_vPlaces.data(),
                                       static_cast<u32>(snapshot->m_vPlaces.size()))) {
        piece->SetRingColour(g_kGameMovableObjectValidColor);
        return DROP_VALID;
    }
    piece->SetRingColour(g_kGameMovableObjectBlockedColor);
    return DROP_NO_ROOM;
}

void ZrTacticalEditorPitch::Drop()
{
    ZrMovableObject* piece = m_pDragged;
    if (!piece) {
        m_uDragMode = DRAG_NONE;
        return;
    }
    const ZrFormationData tactic = m_pRecords->GetWorkingTactic();
    const u32 slot = tactic.GetPositionOfPlayer(piece->GetPlayer());
    if (m_uDragMode == DRAG_MOVE) {
        ZrMovableObject* other = nullptr;
        const u32 result = ValidateDrop(piece, &other);
        piece->ClearGrabOffsets();
        if (result == DROP_VALID) {
            tactic.SetPositionCoordinates(piece->GetPosition(), slot);
            PlaySound("SOUND_OK");
        } else if (result == DROP_SWAP) {
            piece->SetBasePosition(m_kDragStart);
            m_pRecords->SwapPlayers(piece->GetPlayer(), other->GetPlayer());
            AssignFieldPlayers();
            PlaySound("SOUND_BOXPLACE");
        } else {
            piece->SetBasePosition(m_kDragStart);
            PlaySound("SOUND_BOXERASE");
        }
        HighlightDropTargets(false);
        piece->ShowRing(false);
        piece->SetHighlight(1);
        SetGhostPlayer(0);
    } else if (m_uDragMode == DRAG_RUN) {
        const f32 attach = g_fGuiInterfaceTacticalEditorMaximumAttachDistance;
        if (SquaredDistance(piece->GetWorldTargetPosition(), piece->GetWorldPosition()) > attach * attach) {
            tactic.SetAttackingZonePosition(piece->GetTargetPosition(), slot);
            piece->ClearGrabOffsets();
        } else {
            ClearAttackTarget(piece);
        }
        for (const auto& p : m_vPieces)
            p->SetHighlight(1);
        piece->SetAttackIconState(1);
    } else if (m_uDragMode == DRAG_PASS) {
        ZrMovableObject* mate = GetPassTarget();
        if (mate) {
            piece->AttachTargetTo(mate);
            tactic.SetPassingTarget(mate->GetPosition(), slot, mate->GetSlot());
        } else {
            ClearPassTarget(piece);
        }
        piece->ShowTarget(false);
        piece->ClearGrabOffsets();
        for (const auto& p : m_vPieces)
            p->SetHighlight(1);
        piece->SetPassIconState(1);
    }
    m_uDragMode = DRAG_NONE;
    m_pDragged = nullptr;
    m_kSnapshot.m_bValid = false;
}

ZrMovableObject* ZrTacticalEditorPitch::GetPassTarget() const
{
    if (!m_pDragged) {
        ZR_LOG_ERROR("GetPassTarget must be used when an object is being dragged");
        return nullptr;
    }
    const f32 attach = g_fGuiInterfaceTacticalEditorMaximumAttachDistance;
    ZrMovableObject* best = nullptr;
    f32 bestDistance = attach * attach;
    for (const auto& candidate : m_vPieces) {
        ZrMovableObject* o = candidate.get();
        // A pass to the goalkeeper's slot does not count.
        if (o == m_pDragged || !IsUsable(*o) || o->GetSlot() == 0)
            continue;
        const f32 d = SquaredDistance(m_pDragged->GetWorldTargetPosition(), o->GetWorldPosition());
        if (d < bestDistance) {
            best = o;
            bestDistance = d;
        }
    }
    return best;
}

u32 ZrTacticalEditorPitch::ActivatePiece(ZrMovableObject* piece)
{
    if (!piece)
        return 0;
    switch (m_uEditorState) {
    case PITCH_STATE_FORMATION:
    case PITCH_STATE_SUBSTITUTIONS:
        return piece->GetPlayer();
    case PITCH_STATE_PASSING:
        ClearPassTarget(piece);
        break;
    case PITCH_STATE_ATTACKING:
        ClearAttackTarget(piece);
        break;
    default:
        break;
    }
    return 0;
}

void ZrTacticalEditorPitch::ApplyPieceModes(u32 mode)
{
    m_bPassing = mode == PLINTH_PASSING;
    m_bAttackingRuns = mode == PLINTH_ATTACKING;
    const ZrFormationData tactic = m_pRecords->GetWorkingTactic();
    for (u32 i = 0; i < m_uPiecesInUse && i < m_vPieces.size(); ++i) {
        ZrMovableObject* piece = m_vPieces[i].get();
        if (!IsUsable(*piece)) {
            piece->SetPassShown(false);
            piece->SetRunShown(false);
            piece->ShowTarget(false);
            continue;
        }
        if (mode == PLINTH_FORMATION) {
            piece->SetPassShown(false);
            piece->SetRunShown(false);
            piece->ShowTarget(false);
            continue;
        }
        const u32 slot = tactic.GetPositionOfPlayer(piece->GetPlayer());
        // A player without a slot keeps what his piece showed.
        if (slot >= ZrFormationData::PITCH_POSITIONS)
            continue;
        if (mode == PLINTH_PASSING) {
            u32 target = ZrFormationData::NO_POSITION;
            ZrVec2 place(0.0f, 0.0f);
            tactic.GetPassingTarget(slot, &target, &place);
            // A pass counts to a used slot other than the goalkeeper's whose player may be used.
            const ZrMovableObject* mate = nullptr;
            if (target != 0 && target < ZrFormationData::PITCH_POSITIONS && tactic.GetPlayerOfPosition(target))
                for (const auto& candidate : m_vPieces)
                    if (candidate->GetPlayer() == tactic.GetPlayerOfPosition(target) && IsUsable(*candidate))
                        mate = candidate.get();
            if (mate) {
                piece->AttachTargetTo(mate);
                piece->MovePassTarget(piece->ToWorld(place), false);
            } else {
                piece->ResetPassTarget();
                piece->MoveTargetTo(piece->ToWorld(tactic.GetPositionCoordinates(slot)), false, -1.0f);
            }
            piece->SetPassShown(mate != nullptr);
            piece->SetRunShown(false);
        } else {
            piece->AttachTargetTo(nullptr);
            ZrVec2 run(0.0f, 0.0f);
            const bool hasRun = tactic.GetAttackingZonePosition(slot, &run);
            if (hasRun)
                piece->MoveTargetTo(piece->ToWorld(run), false, -1.0f);
            piece->SetRunShown(hasRun);
            piece->SetPassShown(false);
        }
        piece->ShowTarget(true);
    }
}

void ZrTacticalEditorPitch::SetPiecesHighlight(i32 highlight)
{
    for (const auto& piece : m_vPieces)
        piece->SetHighlight(highlight);
}

void ZrTacticalEditorPitch::SetHoveredPiece(ZrMovableObject* piece)
{
    if (piece == m_pHovered)
        return;
    if (m_pHovered)
        m_pHovered->SetHighlight(1);
    m_pHovered = piece;
    if (piece) {
        piece->SetHighlight(2);
        PlaySound("SOUND_MOVEIN");
    }
}

void ZrTacticalEditorPitch::ClearAttackTarget(ZrMovableObject* piece)
{
    const ZrFormationData tactic = m_pRecords->GetWorkingTactic();
    tactic.ClearAttackingZonePosition(tactic.GetPositionOfPlayer(piece->GetPlayer()));
    piece->SetRunShown(false);
    piece->ClearGrabOffsets();
    piece->ResetTarget();
}

void ZrTacticalEditorPitch::ClearPassTarget(ZrMovableObject* piece)
{
    const ZrFormationData tactic = m_pRecords->GetWorkingTactic();
    tactic.ClearPassingTarget(tactic.GetPositionOfPlayer(piece->GetPlayer()));
    piece->ClearGrabOffsets();
    piece->ResetPassTarget();
}

void ZrTacticalEditorPitch::SelectNeighbourPiece(u32 direction)
{
    if (m_vPieces.empty())
        return;
    if (!m_pSelected) {
        m_pSelected = m_vPieces[0].get();
        m_pSelected->SetHighlight(2);
        return;
    }
    const ZrVec2 from = m_pSelected->GetPosition();
    ZrMovableObject* best = nullptr;
    f32 bestScore = 0.0f;
    for (const auto& candidate : m_vPieces) {
        ZrMovableObject* o = candidate.get();
        if (o == m_pSelected || !IsUsable(*o))
            continue;
        const ZrVec2 at = o->GetPosition();
        const f32 dx = at.m_fX - from.m_fX, dy = at.m_fY - from.m_fY;
        bool inside = false;
        f32 score = 0.0f;
        if (direction == DIRECTION_UP || direction == DIRECTION_DOWN) {
            inside = direction == DIRECTION_UP ? dy <= -std::fabs(dx) / 1.5f : dy >= std::fabs(dx) / 1.5f;
            score = 6.0f * dx * dx + dy * dy;
        } else if (direction == DIRECTION_LEFT || direction == DIRECTION_RIGHT) {
            inside = std::fabs(dy) <= 1.5f * std::fabs(dx) && (direction == DIRECTION_LEFT ? dx < 0.0f : dx > 0.0f);
            score = dx * dx + 6.0f * dy * dy;
        }
        if (inside && score > 0.0f && (!best || score < bestScore)) {
            best = o;
            bestScore = score;
        }
    }
    if (!best)
        return;
    m_pSelected->SetHighlight(1);
    m_pSelected = best;
    m_pSelected->SetHighlight(2);
}
