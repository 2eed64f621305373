// ZrArrowEntity: the command a player was given, drawn on the pitch from the player (the source) to a target entity
// or point: a curved pass arrow (type 0), a straight "go to" band (1), a marking line with its marker (2) or a plain
// target marker (3). The model's named groups are shown by the type; each update places the band nodes in world
// space (the arrow itself at the origin) and the marker at the target.
#pragma once

#include "app/ZrEntity.h"
#include "core/ZrColor.h"
#include "core/ZrMat3.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"

class ZrUpdateContext;

class ZrArrowEntity : public ZrEntity
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EType : i32
    {
        TYPE_PASS = 0,
        TYPE_GO_TO = 1,
        TYPE_MARKING = 2,
        TYPE_TARGET = 3,
    };
    // The band nodes one update moves: at most six, in the order start-right, (middle-right), end-right,
    // start-left, (middle-left), end-left.
    static constexpr u32 MAX_BANDS = 6;
    struct Shape
    {
        u32 m_uBandCount = 0;
        const char* m_apBandNames[MAX_BANDS] = {};
        ZrVec3 m_avBandPositions[MAX_BANDS];
        ZrMat3 m_kBandRotation = ZrMat3::IDENTITY;
        // The marker ("Target" or "Marking"), or null for none.
        const char* m_pMarker = nullptr;
        f32 m_fMarkerScale = 1.0f;
        bool m_bScalesMarker = false;
        // The pass arrow's middle point height and fraction, kept for the callers that check them.
        f32 m_fMiddleHeight = 0.0f;
        f32 m_fMiddleFraction = 0.0f;
        // A zero-length band (target at the source): the bands are hidden instead of pointing anywhere.
        bool m_bDegenerate = false;
        // The arrowhead of a pass or a run: its base across the band's end, two band widths wide, its tip a band
        // width beyond (tip, right, left); none for the other types.
        const char* m_apHeadNames[3] = {};
        ZrVec3 m_avHeadPositions[3];
    };

    ZrArrowEntity();
    ~ZrArrowEntity() override;

    // The arrow kind of a command definition's text ("RUN" 1, "MARK" 2, "PASS" 3, else 0) as the arrow type:
    // 1 go-to, 2 marking, 3 pass arrow, anything else the target marker.
    static i32 TypeFromArrowKind(i32 kind);
    // The nodes' places for the type from S to T, with the tunables read now.
    static Shape ComputeShape(i32 type, const ZrVec3& source, const ZrVec3& target);
    // The rotation whose columns are r, normalise(d x r) and normalise(r x (d x r)), r the x axis or, for a
    // direction mostly along x, the z axis.
    static ZrMat3 BuildEndRotation(const ZrVec3& direction);

    // Stores the type and shows the groups it draws ("Pass_Arrow" 0, "GoTo" 1, "MarkingLine" and "Marking" 2,
    // "Target" 3), hiding the others; a group missing from the model is skipped.
    void SetArrowType(i32 type);
    i32 GetArrowType() const { return m_iArrowType; }
    // Emittance and diffuse of every mesh's material of the model.
    void SetColour(const ZrColor& colour);
    void SetEndRotation(const ZrVec3& direction) { m_kEndRotation = BuildEndRotation(direction); }
    void ResetEndRotation() { m_kEndRotation = ZrMat3::IDENTITY; }
    const ZrMat3& GetEndRotation() const { return m_kEndRotation; }
    void SetSource(ZrEntity* source) { m_kSource = source; }
    void SetTargetEntity(ZrEntity* target) { m_kTarget = target; }
    void SetTargetPosition(const ZrVec3& position) { m_vTargetPosition = position; }
    ZrEntity* GetSource() const { return m_kSource.Get(); }
    ZrEntity* GetTargetEntity() const { return m_kTarget.Get(); }
    // The target entity's translation unless it is none or the arrow itself, else the target position.
    ZrVec3 GetTargetPoint() const;

    bool DetachFromLevel(bool value) override;
    void OnUpdate(ZrUpdateContext& context) override;
    // The update's shaping alone (the test and the interface call it after moving a player).
    void UpdateShape();

private:
    ZrRefPtr<ZrEntity> m_kSource;
    ZrRefPtr<ZrEntity> m_kTarget;
    ZrVec3 m_vTargetPosition{0.0f, 0.0f, 0.0f};
    ZrMat3 m_kEndRotation = ZrMat3::IDENTITY;
    i32 m_iArrowType = 0;
    u32 m_uReserved = 0;
};
