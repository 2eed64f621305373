// ZrArrowEntity: the arrow's shape, its groups and its colour.
#include "screens/match/commands/ZrArrowEntity.h"

#include "app/ZrGameClassIndex.h"
#include "career/settings/ZrCareerWorldSettings.h"
#include "core/ZrString.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrTransform.h"

#include <algorithm>
#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrArrowEntity, "ZrArrowEntity", ZrEntity, RTTI_MODULE_GAME, CLASS_INDEX_ZrArrowEntity, 6,
                             nullptr)

namespace
{
// The groups the type shows, hidden otherwise.
constexpr u8 GROUP_VISIBILITY = 0x80;
const char* const PASS_BANDS[6] = {"Arrow_Start_R", "Arrow_Middle_R", "Arrow_End_R",
                                   "Arrow_Start_L", "Arrow_Middle_L", "Arrow_End_L"};
const char* const GO_TO_BANDS[4] = {"GoTo_Start_R", "GoTo_End_R", "GoTo_Start_L", "GoTo_End_L"};
const char* const PASS_HEAD[3] = {"Arrow_Head_Tip", "Arrow_Head_R", "Arrow_Head_L"};
const char* const GO_TO_HEAD[3] = {"GoTo_Head_Tip", "GoTo_Head_R", "GoTo_Head_L"};
const char* const MARKING_BANDS[4] = {"Marking_Start_R", "Marking_End_R", "Marking_Start_L", "Marking_End_L"};
// Columns d, side and up of a row-major matrix.
ZrMat3 FromColumns(const ZrVec3& a, const ZrVec3& b, const ZrVec3& c)
{
    return ZrMat3(a.m_fX, b.m_fX, c.m_fX, a.m_fY, b.m_fY, c.m_fY, a.m_fZ, b.m_fZ, c.m_fZ);
}

ZrVec3 Normalised(const ZrVec3& v)
{
    const f32 length = std::sqrt(v.SquaredLength());
    return length > 0.0f ? ZrVec3(v.m_fX / length, v.m_fY / length, v.m_fZ / length) : v;
}

// a x b (ZrVec3::Cross takes the left factor as its argument).
ZrVec3 CrossOf(const ZrVec3& a, const ZrVec3& b)
{
    ZrVec3 out;
    b.Cross(a, out);
    return out;
}

ZrVec3 Add(const ZrVec3& a, const ZrVec3& b, f32 k) { return ZrVec3(a.m_fX + k * b.m_fX, a.m_fY + k * b.m_fY, a.m_fZ + k * b.m_fZ); }
} // namespace

ZrArrowEntity::ZrArrowEntity() = default;
ZrArrowEntity::~ZrArrowEntity() = default;

i32 ZrArrowEntity::TypeFromArrowKind(i32 kind)
{
    switch (kind) {
    case 1:
        return TYPE_GO_TO;
    case 2:
        return TYPE_MARKING;
    case 3:
        return TYPE_PASS;
    default:
        return TYPE_TARGET;
    }
}

ZrMat3 ZrArrowEntity::BuildEndRotation(const ZrVec3& direction)
{
    const ZrVec3 d = Normalised(direction);
    const ZrVec3 r = std::fabs(d.m_fX) >= 0.9f ? ZrVec3(0.0f, 0.0f, 1.0f) : ZrVec3(1.0f, 0.0f, 0.0f);
    const ZrVec3 dr = CrossOf(d, r);
    return FromColumns(r, Normalised(dr), Normalised(CrossOf(r, dr)));
}

ZrArrowEntity::Shape ZrArrowEntity::ComputeShape(i32 type, const ZrVec3& source, const ZrVec3& target)
{
    Shape shape;
    const ZrVec3 lift(0.0f, 0.0f, 0.1f);
    if (type == TYPE_TARGET) {
        shape.m_pMarker = "Target";
        shape.m_fMarkerScale = 0.4f;
        shape.m_bScalesMarker = true;
        return shape;
    }
    if (type != TYPE_PASS && type != TYPE_GO_TO && type != TYPE_MARKING)
        return shape;
    shape.m_pMarker = type == TYPE_MARKING ? "Marking" : (type == TYPE_PASS ? "Target" : nullptr);
    const ZrVec3 delta(target.m_fX - source.m_fX, target.m_fY - source.m_fY, target.m_fZ - source.m_fZ);
    const f32 l2 = delta.SquaredLength();
    const f32 k = std::max(1.0f, g_fArrowScaleFactor * l2);
    const f32 w = 0.5f * k;
    if (!(l2 > 0.0f)) {
        // A target at the source has no direction: hide the bands rather than normalise a zero vector.
        shape.m_bDegenerate = true;
        return shape;
    }
    const ZrVec3 d = Normalised(delta);
    const ZrVec3 side(d.m_fY, -d.m_fX, 0.0f);
    shape.m_kBandRotation = FromColumns(d, side, ZrVec3(0.0f, 0.0f, 1.0f));
    const ZrVec3 start = Add(source, lift, 1.0f);
    const ZrVec3 end = Add(target, lift, 1.0f);
    if (type != TYPE_MARKING) {
        // The head's base across the band's end, raised a little over it, its tip a band width beyond.
        const ZrVec3 base = Add(end, ZrVec3(0.0f, 0.0f, 0.01f), 1.0f);
        const ZrVec3 tip = Add(base, d, 2.0f * w);
        const ZrVec3 corners[3] = {tip, Add(base, side, -2.0f * w), Add(base, side, 2.0f * w)};
        for (u32 i = 0; i < 3; ++i) {
            shape.m_apHeadNames[i] = (type == TYPE_PASS ? PASS_HEAD : GO_TO_HEAD)[i];
            shape.m_avHeadPositions[i] = corners[i];
        }
    }
    if (type == TYPE_PASS) {
        shape.m_fMiddleHeight = std::min(g_fArrowMiddlePointHeightMaximum, l2 * g_fArrowMiddlePointHeightMultiplier);
        shape.m_fMiddleFraction = std::min(g_fArrowMiddlePointMaxDivider, l2 / g_fArrowMiddlePointDistanceDivider + 0.5f);
        const ZrVec3 middle(source.m_fX + shape.m_fMiddleFraction * delta.m_fX,
                            source.m_fY + shape.m_fMiddleFraction * delta.m_fY, source.m_fZ + shape.m_fMiddleHeight);
        const ZrVec3 points[3] = {start, middle, end};
        shape.m_uBandCount = 6;
        for (u32 i = 0; i < 3; ++i) {
            shape.m_apBandNames[i] = PASS_BANDS[i];
            shape.m_avBandPositions[i] = Add(points[i], side, -w);
            shape.m_apBandNames[3 + i] = PASS_BANDS[3 + i];
            shape.m_avBandPositions[3 + i] = Add(points[i], side, w);
        }
        shape.m_fMarkerScale = k;
        shape.m_bScalesMarker = true;
        return shape;
    }
    const char* const* names = type == TYPE_GO_TO ? GO_TO_BANDS : MARKING_BANDS;
    shape.m_uBandCount = 4;
    const ZrVec3 positions[4] = {Add(start, side, -w), Add(end, side, -w), Add(start, side, w), Add(end, side, w)};
    for (u32 i = 0; i < 4; ++i) {
        shape.m_apBandNames[i] = names[i];
        shape.m_avBandPositions[i] = positions[i];
    }
    return shape;
}

void ZrArrowEntity::SetArrowType(i32 type)
{
    m_iArrowType = type;
    const struct
    {
        const char* m_pName;
        bool m_bShown;
    } groups[] = {{"Pass_Arrow", type == TYPE_PASS},
                  {"Target", type == TYPE_TARGET},
                  {"GoTo", type == TYPE_GO_TO},
                  {"MarkingLine", type == TYPE_MARKING},
                  {"Marking", type == TYPE_MARKING}};
    for (const auto& group : groups)
        if (ZrSceneGraphNode* node = GetSceneGraphNode(ZrString8(group.m_pName)))
            node->SetVisible(group.m_bShown, GROUP_VISIBILITY);
}

void ZrArrowEntity::SetColour(const ZrColor& colour)
{
    ZrModel* model = ZrRttiKindCast<ZrModel>(GetSceneObject());
    if (!model)
        return;
    for (ZrMesh* mesh : model->GetMeshes()) {
        if (ZrMaterial* material = mesh ? mesh->GetMaterial() : nullptr) {
            material->SetEmittanceColor(colour);
            material->SetDiffuseColor(colour);
        }
    }
}

ZrVec3 ZrArrowEntity::GetTargetPoint() const
{
    const ZrEntity* target = m_kTarget.Get();
    return target && target != this ? target->GetTranslation() : m_vTargetPosition;
}

bool ZrArrowEntity::DetachFromLevel(bool value)
{
    m_kSource = nullptr;
    m_kTarget = nullptr;
    return ZrEntity::DetachFromLevel(value);
}

void ZrArrowEntity::OnUpdate(ZrUpdateContext& context)
{
    ZrEntity::OnUpdate(context);
    UpdateShape();
}

void ZrArrowEntity::UpdateShape()
{
    if (!m_kSource)
        return;
    const ZrVec3 target = GetTargetPoint();
    const Shape shape = ComputeShape(m_iArrowType, m_kSource->GetTranslation(), target);
    if (m_iArrowType >= TYPE_PASS && m_iArrowType <= TYPE_MARKING) {
        // The bands of a zero-length arrow hide; a later update with a length shows them again.
        const char* const* names =
            m_iArrowType == TYPE_PASS ? PASS_BANDS : (m_iArrowType == TYPE_GO_TO ? GO_TO_BANDS : MARKING_BANDS);
        const u32 count = m_iArrowType == TYPE_PASS ? 6 : 4;
        for (u32 i = 0; i < count; ++i) {
            const char* name = names[i];
            if (ZrSceneGraphNode* node = GetSceneGraphNode(ZrString8(name)))
                node->SetVisible(!shape.m_bDegenerate, GROUP_VISIBILITY);
        }
        // The band's mesh follows its nodes without being under them: its group hides with them.
        const char* line = m_iArrowType == TYPE_PASS ? "Pass_Arrow" : (m_iArrowType == TYPE_GO_TO ? "GoTo" : "MarkingLine");
        if (ZrSceneGraphNode* group = GetSceneGraphNode(ZrString8(line)))
            group->SetVisible(!shape.m_bDegenerate, GROUP_VISIBILITY);
        for (u32 i = 0; i < shape.m_uBandCount; ++i) {
            if (ZrSceneGraphNode* node = GetSceneGraphNode(ZrString8(shape.m_apBandNames[i]))) {
                node->SetLocalRotation(shape.m_kBandRotation);
                node->SetLocalTranslation(shape.m_avBandPositions[i]);
            }
        }
        for (u32 i = 0; i < 3 && shape.m_apHeadNames[i]; ++i) {
            if (ZrSceneGraphNode* node = GetSceneGraphNode(ZrString8(shape.m_apHeadNames[i]))) {
                node->SetLocalRotation(shape.m_kBandRotation);
                node->SetLocalTranslation(shape.m_avHeadPositions[i]);
            }
        }
        // The node positions are world positions.
        SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
        SetRotation(ZrMat3::IDENTITY);
    }
    ZrSceneGraphNode* marker = shape.m_pMarker ? GetSceneGraphNode(ZrString8(shape.m_pMarker)) : nullptr;
    if (!marker)
        return;
    if (shape.m_bScalesMarker)
        marker->SetLocalScale(shape.m_fMarkerScale);
    marker->SetLocalTranslation(ZrVec3(target.m_fX, target.m_fY, target.m_fZ + 0.1f));
    marker->SetLocalRotation(m_kEndRotation);
}
