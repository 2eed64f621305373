// ZrTacticalEditorPitch: the tactical editor's pitch editing: the eleven pieces and the ghost standing at the
// working tactic's places, the drags that move a piece, its attacking run or its pass target, the drop rules (swap,
// block and formation-box room) and what a drop writes into the working tactic. The editor routes the pointer and
// the pad to it with the piece part the picker found under the cursor.
#pragma once

#include "core/ZrMat3.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "screens/match/tactics/ZrMovableObject.h"

#include <memory>
#include <vector>

class ZrTacticRecords;

class ZrTacticalEditorPitch
{
public:
    enum EDragMode : u32
    {
        DRAG_NONE = 0,
        DRAG_MOVE = 1,
        DRAG_RUN = 2,
        DRAG_PASS = 3,
    };
    enum EDropResult : u32
    {
        DROP_VALID = 0,
        DROP_BLOCKED = 1,
        DROP_NO_ROOM = 2,
        DROP_SWAP = 3,
    };
    // SelectNeighbourPiece's directions.
    enum EDirection : u32
    {
        DIRECTION_UP = 1,
        DIRECTION_DOWN = 2,
        DIRECTION_LEFT = 4,
        DIRECTION_RIGHT = 8,
    };
    static constexpr u32 PIECES = 11;

    // The pitch frame as the pieces take it (ZrMovableObject); the records outlive the pitch.
    ZrTacticalEditorPitch(ZrTacticRecords* records, const ZrVec3& origin, const ZrMat3& rotation, f32 length,
                          f32 width);

    // Eleven pieces and the ghost; the pieces stand where the working tactic's slots are.
    bool CreateMovableObjects();
    void PlacePieces();
    // Enables the first n pieces (bases shown only for players who may be used) and disables the others.
    void ShowPieces(u32 count);

    // The editor's state (3 and 11 show the drop rings and the ghost).
    void SetEditorState(u32 state) { m_uEditorState = state; }
    void SetFormationDragging(bool enabled) { m_bFormationDragging = enabled; }
    void SetAttackingRunsShown(bool shown) { m_bAttackingRuns = shown; }
    void SetPassingShown(bool shown) { m_bPassing = shown; }
    // The plinth modes: 0 formation, 1 passing, 2 attacking. Each piece in use whose player may be used shows its
    // stored pass (passing) or run (attacking) on its target, or neither (formation).
    enum EPlinthMode : u32
    {
        PLINTH_FORMATION = 0,
        PLINTH_PASSING = 1,
        PLINTH_ATTACKING = 2,
    };
    void ApplyPieceModes(u32 mode);
    // Every piece the highlight; the hovered piece highlight 2, the one it replaces 1 (null: none hovered).
    void SetPiecesHighlight(i32 highlight);
    void SetHoveredPiece(ZrMovableObject* piece);
    ZrMovableObject* GetHoveredPiece() const { return m_pHovered; }

    //--- the pointer (world points on the pitch plane)
    // The piece part under the cursor: null for none; target tells the target disc from the base.
    void OnButtonPressed(const ZrVec3& point, ZrMovableObject* picked, bool target);
    void OnCursorMoved(const ZrVec3& point);
    void OnButtonReleased();
    // A pause drops the drag under way.
    void SetPaused(bool paused);

    //--- the rules
    u32 ValidateDrop(ZrMovableObject* piece, ZrMovableObject** other);
    void Drop();
    // The usable team-mate whose base is nearest the dragged piece's target within the attach distance; never the
    // goalkeeper. Null (logged) without a drag.
    ZrMovableObject* GetPassTarget() const;
    void ClearAttackTarget(ZrMovableObject* piece);
    void ClearPassTarget(ZrMovableObject* piece);
    // The pad: the nearest piece in the direction becomes the selection.
    void SelectNeighbourPiece(u32 direction);
    // A piece activated (the pointer's right click, the pad's "SELECT"): in the passing and attacking states its pass
    // or run is removed. Answers the piece's player where the editor takes him (the formation state opens the
    // substitutions with him, the substitutions state selects him); 0 elsewhere and for no piece.
    u32 ActivatePiece(ZrMovableObject* piece);

    u32 GetDragMode() const { return m_uDragMode; }
    ZrMovableObject* GetDraggedPiece() const { return m_pDragged; }
    // Where the piece under drag stood when its drag began.
    const ZrVec3& GetDragStart() const { return m_kDragStart; }
    ZrMovableObject* GetPiece(u32 index) const { return index < m_vPieces.size() ? m_vPieces[index].get() : nullptr; }
    ZrMovableObject* GetGhost() const { return m_pGhost.get(); }
    ZrMovableObject* GetSelectedPiece() const { return m_pSelected; }
    u32 GetPiecesInUse() const { return m_uPiecesInUse; }
    // The GUI sound the last action asked for ("SOUND_OK", "SOUND_BOXPLACE", "SOUND_BOXERASE"); null for none.
    const char* GetLastSound() const { return m_pLastSound; }

private:
    bool IsUsable(const ZrMovableObject& piece) const;
    void HighlightDropTargets(bool show);
    void BeginMoveDrag(ZrMovableObject* piece);
    void TryStartDrag(const ZrVec3& point);
    void ShowGhostAtSlot(u32 player);
    void SetGhostPlayer(u32 player);
    // Each piece shows the field player of its slot again (after a swap).
    void AssignFieldPlayers();
    void PlaySound(const char* name) { m_pLastSound = name; }
    // What a move drag validates against, taken when it starts: the working tactic does not change meanwhile.
    struct DragSnapshot
    {
        bool m_bValid = false;
        u32 m_uSlot = 0;
        ZrVec3 m_kSlotPoint{0.0f, 0.0f, 0.0f};
        // The places of the other usable field players, which count for the boxes' room.
        std::vector<ZrVec2> m_vPlaces;
    };
    void TakeSnapshot(const ZrMovableObject& piece, DragSnapshot* snapshot) const;

    ZrTacticRecords* m_pRecords;
    ZrVec3 m_kOrigin;
    ZrMat3 m_kRotation;
    f32 m_fLength;
    f32 m_fWidth;
    std::vector<std::unique_ptr<ZrMovableObject>> m_vPieces;
    std::unique_ptr<ZrMovableObject> m_pGhost;
    ZrMovableObject* m_pDragged = nullptr;
    ZrMovableObject* m_pSelected = nullptr;
    ZrMovableObject* m_pHovered = nullptr;
    ZrMovableObject* m_pPicked = nullptr;
    ZrVec3 m_kPressed{0.0f, 0.0f, 0.0f};
    ZrVec3 m_kDragStart{0.0f, 0.0f, 0.0f};
    DragSnapshot m_kSnapshot;
    const char* m_pLastSound = nullptr;
    u32 m_uDragMode = DRAG_NONE;
    u32 m_uPiecesInUse = 0;
    u32 m_uEditorState = 0;
    bool m_bPickedTarget = false;
    bool m_bDropTargetsShown = false;
    bool m_bPressed = false;
    bool m_bPaused = false;
    bool m_bFormationDragging = true;
    bool m_bAttackingRuns = false;
    bool m_bPassing = false;
};
