// ZrMesh: construction from engine objects and scene files, LOD masks and visibility contexts, render priorities and
// the mesh's material.
#include "scene/ZrMesh.h"

#include "app/ZrDeferredRelease.h"
#include "app/ZrEsfManager.h"
#include "core/ZrLogger.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnNode.h"
#include "engine/mesh/EnMesh.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrEngineUtils.h"
#include "scene/ZrEsf.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"

#include <cmath>

namespace
{
EnFixedString* s_pEditablePoly = nullptr;
EnFixedString* s_pRenderPriority = nullptr;
u8 s_uCameraLodContext = 0;
u8 s_uShadowLodContext = 0;

void BuildMesh(ZrRttiGenericClass* type)
{
    using C = ZrMesh;
    ZrRttiRegisterMethod<C, &C::GetModel>(type, "GetModel");
    ZrRttiRegisterMethod<C, &C::GetMaterial>(type, "GetMaterial");
    ZrRttiRegisterMethod<C, &C::SetMaterial>(type, "SetMaterial");
    ZrRttiRegisterMethod<C, &C::IsVisible>(type, "IsVisible");
    ZrRttiRegisterMethod<C, &C::SetVisible>(type, "SetVisible");
    ZrRttiRegisterMethod<C, &C::SetVisibleLod>(type, "SetVisibleLod");
    ZrRttiRegisterMethod<C, &C::IsCameraLodEnabled>(type, "IsCameraLodEnabled");
    ZrRttiRegisterMethod<C, &C::IsShadowLodEnabled>(type, "IsShadowLodEnabled");
    ZrRttiRegisterMethod<C, &C::SetCameraLodEnabled>(type, "SetCameraLodEnabled");
    ZrRttiRegisterMethod<C, &C::SetShadowLodEnabled>(type, "SetShadowLodEnabled");
    ZrRttiRegisterMethod<C, &C::SetCameraLodMask>(type, "SetCameraLodMask");
    ZrRttiRegisterMethod<C, &C::SetShadowLodMask>(type, "SetShadowLodMask");
    ZrRttiRegisterMethod<C, &C::GetCameraLodMask>(type, "GetCameraLodMask");
    ZrRttiRegisterMethod<C, &C::GetShadowLodMask>(type, "GetShadowLodMask");
    ZrRttiRegisterMethod<C, &C::InvalidateCameraLodMask>(type, "InvalidateCameraLodMask");
    ZrRttiRegisterMethod<C, &C::InvalidateShadowLodMask>(type, "InvalidateShadowLodMask");
    ZrRttiRegisterMethod<C, &C::IsCameraLodMaskValid>(type, "IsCameraLodMaskValid");
    ZrRttiRegisterMethod<C, &C::IsShadowLodMaskValid>(type, "IsShadowLodMaskValid");
}

// Engine objects leave through the deferred release, so that work in flight never sees a freed object.
void GiveUp(EnPointer<EnAVObject>& object)
{
    if (!object)
        return;
    if (ZrDeferredRelease* release = ZrDeferredRelease::Instance())
        release->Defer(object);
    object = nullptr;
}

const EnFixedString& RenderPriorityName()
{
    static const EnFixedString s_kNone;
    return s_pRenderPriority ? *s_pRenderPriority : s_kNone;
}

bool Covers(u8 hidden, u8 mask)
{
    return (hidden & mask) == 0;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMesh, "ZrMesh", ZrObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrMesh, 6, BuildMesh)

ZrMesh::ZrMesh() = default;

ZrMesh::ZrMesh(EnAVObject* object, bool clone, bool copyWorldTransform)
{
    if (!object)
        return;
    if (clone) {
        EnCloningProcess process(EnCloningProcess::COPY_EXACT, '$');
        m_spObject = static_cast<EnAVObject*>(object->CloneWithProcess(process));
        SetRenderPriority(m_spObject, GetRenderPriority(object));
    } else {
        m_spObject = object;
    }
    if (copyWorldTransform) {
        EnTransform world = object->GetWorldTransform();
        world.m_fScale = std::fabs(world.m_fScale);
        m_spObject->SetLocalTransform(world);
    }
    const EnFixedString& name = m_spObject->GetName();
    const bool editable = s_pEditablePoly && name == *s_pEditablePoly;
    if (editable && m_spObject->GetParent())
        SetName(ZrString8(m_spObject->GetParent()->GetName().GetString()));
    else
        SetName(ZrString8(name.GetString()));
}

ZrMesh::~ZrMesh()
{
    // A material shared through bindings may outlive the mesh: it must not keep pointing at it.
    if (m_kMaterial)
        m_kMaterial->ForgetMesh(this);
    GiveUp(m_spObject);
    m_kMaterial = nullptr;
    ZrMaterial::NotePropertyChange();
}

ZrRefPtr<ZrMesh> ZrMesh::LoadFromPath(const ZrString8& name, const ZrPath& path, bool clone, bool copyWorldTransform)
{
    ZrRefPtr<ZrEsf> esf = ZrEsfManager::Find(path);
    if (!esf) {
        ZR_LOG_ERROR("Cannot load %s\n", ZrToUtf8(path).CStr());
        return nullptr;
    }
    return LoadFromEsf(name, esf.Get(), clone, copyWorldTransform);
}

ZrRefPtr<ZrMesh> ZrMesh::LoadFromEsf(const ZrString8& name, ZrEsf* esf, bool clone, bool copyWorldTransform)
{
    EnAVObject* named = esf ? esf->FindObjectByName(name.CStr()) : nullptr;
    EnMesh* mesh = static_cast<EnMesh*>(ZrEngineUtils::FindFirstMesh(named));
    if (!mesh) {
        ZR_LOG_ERROR("Cannot find mesh \"%s\" in %s\n", name.CStr(), esf ? ZrToUtf8(esf->GetPath()).CStr() : "");
        return nullptr;
    }
    ZrRefPtr<ZrMesh> created(new ZrMesh(mesh, clone, copyWorldTransform));
    if (mesh != named) {
        created->SetName(name);
        created->GetEngineObject()->SetName(named->GetName());
    }
    return created;
}

//-----------------------------------------------------------------------------
// Material
//-----------------------------------------------------------------------------

ZrMaterial* ZrMesh::GetMaterial()
{
    if (!m_kMaterial) {
        m_kMaterial = new ZrMaterial;
        m_kMaterial->SetMesh(this);
        ZrMaterial::NotePropertyChange();
    }
    return m_kMaterial.Get();
}

bool ZrMesh::SetMaterial(ZrMaterial* material)
{
    if (material && material->SetMesh(this)) {
        m_kMaterial = material;
        ZrMaterial::NotePropertyChange();
        return true;
    }
    if (m_kMaterial) {
        ZR_LOG_WARNING("Trying to restore the original material of %s\n", GetDebugName().CStr());
        m_kMaterial->SetMesh(this);
    }
    return false;
}

//-----------------------------------------------------------------------------
// Visibility and levels of detail
//-----------------------------------------------------------------------------

u8 ZrMesh::GetHiddenMask() const
{
    return m_spObject ? u8(~ZrSceneGraphNode::VisibilityFromFlags(m_spObject->GetFlags())) : 0;
}

bool ZrMesh::IsVisible() const
{
    return Covers(GetHiddenMask(), 0x80);
}

void ZrMesh::SetVisible(bool visible)
{
    SetVisibilityBits(0x80, visible);
}

void ZrMesh::SetVisibilityBits(u8 bits, bool visible)
{
    if (!m_spObject)
        return;
    const u8 hidden = GetHiddenMask();
    if (Covers(hidden, bits) == visible)
        return;
    const u8 camera = ZrNodeVisibility::GetCameraMask();
    const u8 shadow = ZrNodeVisibility::GetShadowMask();
    const bool wasShown = Covers(hidden, shadow) || Covers(hidden, camera);
    const u8 after = visible ? u8(hidden & ~bits) : u8(hidden | bits);
    m_spObject->SetFlags(ZrSceneGraphNode::FlagsWithVisibility(m_spObject->GetFlags(), u8(~after)));
    const bool isShown = Covers(after, shadow) || Covers(after, camera);
    if (m_pOwner && !wasShown && isShown && m_pOwner->GetSceneGraph())
        m_pOwner->GetSceneGraph()->RequestUpdate(ZrSceneGraph::UPDATE_TRANSFORMS);
}

void ZrMesh::SetVisibleLod(u32 lod)
{
    const bool camera = IsCameraLodEnabled(lod);
    const bool shadow = IsShadowLodEnabled(lod);
    SetVisibilityBits(s_uCameraLodContext, camera);
    SetVisibilityBits(s_uShadowLodContext, shadow);
    if (m_spObject)
        m_spObject->SetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE, camera || shadow);
}

void ZrMesh::SetCameraLodEnabled(u32 lod, bool enabled)
{
    if (lod >= MAX_LODS)
        return;
    m_uLodWord = enabled ? (m_uLodWord | (1u << lod)) : (m_uLodWord & ~(1u << lod));
}

void ZrMesh::SetShadowLodEnabled(u32 lod, bool enabled)
{
    if (lod >= MAX_LODS)
        return;
    const u32 bit = 1u << (16 + lod);
    m_uLodWord = enabled ? (m_uLodWord | bit) : (m_uLodWord & ~bit);
}

//-----------------------------------------------------------------------------
// Render priority
//-----------------------------------------------------------------------------

i32 ZrMesh::GetRenderPriority(EnAVObject* object)
{
    if (!object || RenderPriorityName().IsNull())
        return 0;
    EnExtraData* extra = object->GetExtraData(RenderPriorityName());
    if (!extra && object->GetParent())
        extra = object->GetParent()->GetExtraData(RenderPriorityName());
    EnIntegerExtraData* value = EnDynamicCast<EnIntegerExtraData>(extra);
    return value ? value->GetValue() : 0;
}

void ZrMesh::SetRenderPriority(EnAVObject* object, i32 priority)
{
    if (!object || RenderPriorityName().IsNull())
        return;
    if (priority == 0) {
        object->RemoveExtraData(RenderPriorityName());
        return;
    }
    if (EnIntegerExtraData* value = EnDynamicCast<EnIntegerExtraData>(object->GetExtraData(RenderPriorityName()))) {
        value->SetValue(priority);
        return;
    }
    EnIntegerExtraData* value = new EnIntegerExtraData(priority);
    value->SetName(RenderPriorityName());
    if (!object->AddExtraData(RenderPriorityName(), value))
        delete value;
}

//-----------------------------------------------------------------------------
// Class-wide state
//-----------------------------------------------------------------------------

void ZrMesh::CreateStatic()
{
    // A module started again without its shutdown keeps the names it made.
    if (!s_pEditablePoly)
        s_pEditablePoly = new EnFixedString("Editable Poly");
    if (!s_pRenderPriority)
        s_pRenderPriority = new EnFixedString("RenderPriority");
    // Contexts are never given back: a module started again keeps the ones it took.
    if (!s_uCameraLodContext)
        s_uCameraLodContext = ZrNodeVisibility::AllocateVisibilityContext(true, false);
    if (!s_uShadowLodContext)
        s_uShadowLodContext = ZrNodeVisibility::AllocateVisibilityContext(false, true);
    if (!s_uCameraLodContext || !s_uShadowLodContext)
        ZR_LOG_ERROR("ZrMesh::CreateStatic error - no more visibility contexts available\n");
}

void ZrMesh::DestroyStatic()
{
    delete s_pEditablePoly;
    delete s_pRenderPriority;
    s_pEditablePoly = nullptr;
    s_pRenderPriority = nullptr;
}

u8 ZrMesh::GetCameraLodContext()
{
    return s_uCameraLodContext;
}

u8 ZrMesh::GetShadowLodContext()
{
    return s_uShadowLodContext;
}
