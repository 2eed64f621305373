// ZrMovableObject: one piece on the tactical editor's pitch: a base at a player's place, a target for his run or
// pass, their conversion between normalised pitch coordinates and the world, the clamping to the pitch, and the
// icons and name text its plinths and label show for the display mode, highlight and icon states. This form keeps
// the piece's state and geometry; the discs, arrows and movies that show it are not attached yet.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrMat3.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "data/ZrFormationData.h"
#include "platform/ZrTypes.h"

class ZrMovableObject
{
public:
    // The pitch frame: the world point of normalised (x, y) is origin + rotation (length x, width (1 - y) - width, 0).
    ZrMovableObject(const ZrVec3& origin, const ZrMat3& rotation, f32 length, f32 width,
                    const ZrFormationData& tactic);

    //--- coordinates
    // The normalised point is clamped to [0, 1] first.
    ZrVec3 ToWorld(const ZrVec2& point) const;
    ZrVec2 ToNormalised(const ZrVec3& point) const;
    ZrVec2 GetPosition() const { return ToNormalised(m_kBase); }
    ZrVec2 GetTargetPosition() const { return ToNormalised(m_kTarget); }
    const ZrVec3& GetWorldPosition() const { return m_kBase; }
    const ZrVec3& GetWorldTargetPosition() const { return m_kTarget; }
    f32 GetPitchLength() const { return m_fLength; }
    f32 GetPitchWidth() const { return m_fWidth; }

    //--- moving
    void SetPosition(const ZrVec2& point) { SetBasePosition(ToWorld(point)); }
    // The base (with its grab offset) inside the pitch edges, the target keeping its offset from the base; false
    // when the point had to be clamped.
    bool SetBasePosition(const ZrVec3& point);
    // The target clamped to the pitch and kept within the maximum distance of the base (a negative maximum: none).
    void MoveTargetTo(const ZrVec3& point, bool markRun, f32 maximum);
    void MoveTargetBy(const ZrVec2& step, f32 maximum);
    bool MovePassTarget(const ZrVec3& point, bool markPass);
    void SetBaseGrabOffset(const ZrVec3& point);
    void SetTargetGrabOffset(const ZrVec3& point);
    void ClearGrabOffsets();
    // The target back onto the base; the pass one also clears the pass flag and the attachment.
    void ResetTarget();
    void ResetPassTarget();
    // The target follows that piece's base (null: none).
    void AttachTargetTo(const ZrMovableObject* piece) { m_pAttachedTo = piece; }
    const ZrMovableObject* GetAttachedTo() const { return m_pAttachedTo; }

    //--- state
    void SetPlayer(u32 player) { m_uPlayer = player; }
    u32 GetPlayer() const { return m_uPlayer; }
    void SetTactic(const ZrFormationData& tactic) { m_kTactic = tactic; }
    void SetSlot(u32 slot) { m_uSlot = slot; }
    u32 GetSlot() const { return m_uSlot; }
    void SetFixed(bool fixed) { m_bFixed = fixed; }
    bool IsFixed() const { return m_bFixed; }
    void SetPlacedBySlot(bool placed) { m_bPlacedBySlot = placed; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetDisplayMode(i32 mode) { m_iDisplayMode = mode; }
    i32 GetDisplayMode() const { return m_iDisplayMode; }
    // A fixed piece always takes 2.
    void SetHighlight(i32 highlight) { m_iHighlight = m_bFixed ? 2 : highlight; }
    i32 GetHighlight() const { return m_iHighlight; }
    // The plinth's mode: 1 as made and when let go, 4 while a player options panel stands beside the piece.
    void SetPlinthMode(i32 mode) { m_iPlinthMode = mode; }
    i32 GetPlinthMode() const { return m_iPlinthMode; }
    void SetAttackIconState(i32 state) { m_iAttackIconState = state; }
    void SetPassIconState(i32 state) { m_iPassIconState = state; }
    void SetRunShown(bool shown) { m_bRunShown = shown; }
    bool IsRunShown() const { return m_bRunShown; }
    void SetPassShown(bool shown) { m_bPassShown = shown; }
    bool IsPassShown() const { return m_bPassShown; }
    void ShowRing(bool shown) { m_bRingShown = shown; }
    bool IsRingShown() const { return m_bRingShown; }
    void ShowBase(bool shown) { m_bBaseShown = shown; }
    bool IsBaseShown() const { return m_bBaseShown; }
    void ShowTarget(bool shown) { m_bTargetShown = shown; }
    bool IsTargetShown() const { return m_bTargetShown; }
    void SetRingColour(const ZrColor& colour) { m_kRingColour = colour; }
    const ZrColor& GetRingColour() const { return m_kRingColour; }

    //--- what the piece shows
    // The formation box's role under a piece placed by slot; else the player's first role (0 without one).
    u32 GetRole() const;
    u32 GetLine() const { return GetRole() & 3; }
    // The plinth icon table: (line 0..3, display mode 0..8, state 0..4).
    static u32 GetPlinthIcon(u32 line, i32 mode, i32 state);
    u32 GetBasePlinthIcon() const;
    u32 GetTargetPlinthIcon() const;
    // The label's name: a setting text id in some display modes, else the player's short name (empty without one).
    ZrString16 GetNameText() const;
    // The energy bar shows in display mode 1 with a player.
    bool IsEnergyShown() const { return m_iDisplayMode == 1 && m_uPlayer != 0; }

private:
    ZrVec3 m_kOrigin;
    ZrMat3 m_kRotation;
    f32 m_fLength;
    f32 m_fWidth;
    ZrFormationData m_kTactic;
    ZrVec3 m_kBase;
    ZrVec3 m_kTarget;
    ZrVec3 m_kBaseGrab{0.0f, 0.0f, 0.0f};
    ZrVec3 m_kTargetGrab{0.0f, 0.0f, 0.0f};
    const ZrMovableObject* m_pAttachedTo = nullptr;
    ZrColor m_kRingColour;
    u32 m_uPlayer = 0;
    u32 m_uSlot = 0;
    i32 m_iDisplayMode = 1;
    i32 m_iHighlight = 1;
    i32 m_iPlinthMode = 1;
    i32 m_iAttackIconState = 1;
    i32 m_iPassIconState = 1;
    bool m_bFixed = false;
    bool m_bPlacedBySlot = true;
    bool m_bEnabled = false;
    bool m_bRunShown = false;
    bool m_bPassShown = false;
    bool m_bRingShown = false;
    bool m_bBaseShown = false;
    bool m_bTargetShown = false;
};
