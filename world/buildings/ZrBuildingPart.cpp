// ZrBuildingPart: the parts' mesh lists, their fades over the materials' alpha and the walls' facing test.
#include "world/buildings/ZrBuildingPart.h"

#include "app/ZrCamera.h"
#include "core/ZrLogger.h"
#include "engine/main/EnExtraData.h"
#include "engine/mesh/EnMesh.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrUpdateContext.h"
#include "world/buildings/ZrBuildingConstants.h"
#include "world/buildings/ZrBuildingModel.h"

#include <cmath>

namespace
{
// The first engine mesh of the subtree, depth first with the children visited from the last to the first.
EnAVObject* FirstMesh(EnAVObject* object, u32 depth = 0)
{
    if (!object || depth > 512)
        return nullptr;
    if (EnDynamicCast<EnMesh>(object))
        return object;
    if (EnNode* node = EnDynamicCast<EnNode>(object))
        for (u32 i = node->GetArrayCount(); i-- > 0;)
            if (EnAVObject* found = FirstMesh(node->GetAt(i), depth + 1))
                return found;
    return nullptr;
}
} // namespace

ZrBuildingPartMesh::ZrBuildingPartMesh(EnAVObject* object) : ZrMesh(object, false, false)
{
    ZrMaterial* material = GetMaterial();
    if (!material)
        return;
    m_fBaseAlpha = material->GetAlpha();
    m_bBaseBlending = material->IsAlphaBlendingEnabled();
    if (m_bBaseBlending && (material->GetSrcBlendFunc() != ZrMaterial::BLEND_SRC_ALPHA ||
                            material->GetDstBlendFunc() != ZrMaterial::BLEND_INV_SRC_ALPHA))
        ZR_LOG_WARNING("%s uses an unsupported blending mode\n", GetName().CStr());
    if (material->GetTextureApplyMode() != ZrMaterial::APPLY_MODULATE)
        ZR_LOG_WARNING("%s uses an unsupported texture apply mode\n", GetName().CStr());
}

ZrBuildingPart::~ZrBuildingPart() = default;

bool ZrBuildingPart::AddMesh(EnAVObject* subtree, std::vector<ZrRefPtr<ZrBuildingPartMesh>>& list)
{
    EnAVObject* engine = FirstMesh(subtree);
    if (!engine)
        return true;
    ZrRefPtr<ZrBuildingPartMesh> mesh(new ZrBuildingPartMesh(engine));
    if (!m_pOwner || !m_pOwner->AttachMesh(mesh.Get(), nullptr, false)) {
        ZR_LOG_WARNING("Cannot attach a mesh to a %s of %s\n", GetClassName(),
                       m_pOwner ? m_pOwner->GetDebugName().CStr() : "");
        return false;
    }
    list.push_back(mesh);
    return true;
}

bool ZrBuildingPart::Initialize(EnNode* node)
{
    m_eState = STATE_VISIBLE;
    m_spNode = node;
    m_spInteriorNode = nullptr;
    if (!node)
        return false;
    const EnFixedString& interiors = ZrBuildingConstants::GetInteriorsName();
    for (u32 i = 0; i < node->GetArrayCount(); ++i) {
        EnAVObject* child = node->GetAt(i);
        if (!child)
            continue;
        EnNode* childNode = EnDynamicCast<EnNode>(child);
        if (childNode && child->GetName() == interiors) {
            if (m_spInteriorNode) {
                ZR_LOG_ERROR("Found multiple interior nodes in a %s of %s", GetClassName(),
                             m_pOwner ? m_pOwner->GetDebugName().CStr() : "");
                return false;
            }
            m_spInteriorNode = childNode;
            for (u32 j = 0; j < childNode->GetArrayCount(); ++j)
                if (!AddMesh(childNode->GetAt(j), m_kInternal))
                    return false;
        } else if (!AddMesh(child, m_kExternal)) {
            return false;
        }
    }
    return true;
}

void ZrBuildingPart::ShowExternal(bool show)
{
    const u8 context = ZrBuildingConstants::GetVisibilityContext();
    for (const auto& mesh : m_kExternal)
        mesh->SetVisibilityBits(context, show);
}

void ZrBuildingPart::ShowInternal(bool show)
{
    const u8 context = ZrBuildingConstants::GetVisibilityContext();
    for (const auto& mesh : m_kInternal)
        mesh->SetVisibilityBits(context, show);
}

void ZrBuildingPart::SetState(EState state)
{
    switch (state) {
    case STATE_VISIBLE:
        ShowExternal(true);
        ShowInternal(true);
        break;
    case STATE_HIDDEN:
        ShowExternal(false);
        ShowInternal(false);
        break;
    case STATE_FADEIN:
        m_uRequest = REQUEST_FADEIN;
        break;
    case STATE_FADEOUT:
        m_uRequest = REQUEST_FADEOUT;
        break;
    }
}

void ZrBuildingPart::Hide()
{
    ShowExternal(false);
    ShowInternal(false);
    m_eState = STATE_HIDDEN;
    m_uRequest = REQUEST_NONE;
}

bool ZrBuildingPart::IsFading() const
{
    return m_eState == STATE_FADEIN || m_eState == STATE_FADEOUT ||
           (m_eState == STATE_VISIBLE && m_uRequest == REQUEST_FADEOUT) ||
           (m_eState == STATE_HIDDEN && m_uRequest == REQUEST_FADEIN);
}

void ZrBuildingPart::SetBlending(bool enabled)
{
    for (auto* list : {&m_kExternal, &m_kInternal})
        for (const auto& mesh : *list)
            if (!mesh->GetBaseBlending())
                if (ZrMaterial* material = mesh->GetMaterial())
                    material->SetAlphaBlendingEnabled(enabled);
}

void ZrBuildingPart::SetAlphaShare(f32 share)
{
    for (auto* list : {&m_kExternal, &m_kInternal})
        for (const auto& mesh : *list)
            if (ZrMaterial* material = mesh->GetMaterial())
                material->SetAlpha(share * mesh->GetBaseAlpha());
}

f32 ZrBuildingPart::TurnedStart(f32 t) const
{
    // The fade turns back from the alpha it reached; one whose time ran out before an update saw it reached its end,
    // and the turn starts now (2t - end would lie ahead of t and lift the alpha above the material's own).
    return t <= m_fFadeEnd ? 2.0f * t - m_fFadeEnd : t;
}

void ZrBuildingPart::Update(ZrUpdateContext& context)
{
    const f32 t = context.GetUpdateTime();
    const u32 request = m_uRequest;
    m_uRequest = REQUEST_NONE;
    switch (m_eState) {
    case STATE_VISIBLE:
        if (request == REQUEST_FADEOUT) {
            m_fFadeStart = t;
            m_fFadeEnd = t + ZrBuildingConstants::GetPartFadeOutTime();
            m_eState = STATE_FADEOUT;
            SetBlending(true);
        }
        break;
    case STATE_HIDDEN:
        ShowInternal(false);
        if (request == REQUEST_FADEIN) {
            m_fFadeStart = t;
            m_fFadeEnd = t + ZrBuildingConstants::GetPartFadeInTime();
            m_eState = STATE_FADEIN;
            ShowExternal(true);
            ShowInternal(true);
        }
        break;
    case STATE_FADEIN:
        if (request == REQUEST_FADEOUT) {
            m_fFadeStart = TurnedStart(t);
            m_fFadeEnd = m_fFadeStart + ZrBuildingConstants::GetPartFadeOutTime();
            m_eState = STATE_FADEOUT;
        } else if (m_fFadeEnd < t) {
            // The alpha stays where the fade last set it: with blending off it no longer shows.
            SetBlending(false);
            m_eState = STATE_VISIBLE;
        } else {
            const f32 span = m_fFadeEnd - m_fFadeStart;
            SetAlphaShare(span > 0.0f ? (t - m_fFadeStart) / span : 1.0f);
        }
        break;
    case STATE_FADEOUT:
        if (request == REQUEST_FADEIN) {
            m_fFadeStart = TurnedStart(t);
            m_fFadeEnd = m_fFadeStart + ZrBuildingConstants::GetPartFadeInTime();
            m_eState = STATE_FADEIN;
        } else if (m_fFadeEnd < t) {
            ShowExternal(false);
            ShowInternal(false);
            m_eState = STATE_HIDDEN;
        } else {
            const f32 span = m_fFadeEnd - m_fFadeStart;
            SetAlphaShare(span > 0.0f ? 1.0f - (t - m_fFadeStart) / span : 0.0f);
        }
        break;
    }
}

bool ZrBuildingWall::Initialize(EnNode* node)
{
    if (!ZrBuildingPart::Initialize(node))
        return false;
    m_strWallName = ZrString8();
    if (EnStringExtraData* name =
            EnDynamicCast<EnStringExtraData>(node->GetExtraData(ZrBuildingConstants::GetWallNameName())))
        if (const char* text = name->GetValue().GetString())
            m_strWallName = ZrString8(text);
    return true;
}

f32 ZrBuildingWall::FacingValue(const EnMatrix3& rotation, f32 viewX, f32 viewY)
{
    const EnPoint3 axis = rotation.GetColumn(0);
    const f32 length = std::sqrt(viewX * viewX + viewY * viewY);
    if (length <= 0.0f)
        return 0.0f;
    return (axis.m_fX * viewX + axis.m_fY * viewY) / length;
}

void ZrBuildingWall::Update(ZrUpdateContext& context)
{
    if (!m_bOpen) {
        SetState(STATE_FADEIN);
    } else {
        const ZrCamera* camera = context.GetCamera();
        const ZrVec3 view = camera ? camera->GetWorldDirection() : ZrVec3(0.0f, 0.0f, 0.0f);
        const f32 facing = GetNode() ? FacingValue(GetNode()->GetWorldRotate(), view.m_fX, view.m_fY) : 0.0f;
        SetState(facing < ZrBuildingConstants::GetWallCosThreshold() ? STATE_FADEOUT : STATE_FADEIN);
    }
    ZrBuildingPart::Update(context);
}
