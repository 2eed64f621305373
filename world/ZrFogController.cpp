// ZrFogController, ZrFogPoint: the descriptor, the property on the level's objects, the trees' distances and the
// fog point's blend.
#include "world/ZrFogController.h"

#include "app/ZrCamera.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "core/ZrDelegateList.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "engine/main/EnAVObject.h"
#include "render/trees/ZrTreesManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"
#include "scene/ZrUpdateContext.h"

namespace
{
constexpr u16 FOG_FLAGS = 6;
const ZrConstString16 ATTRIBUTE_NOT_FOG_TAG(u"not_fog_tag");
const ZrConstString16 ATTRIBUTE_ENABLED(u"enabled");
const ZrConstString16 ATTRIBUTE_LINEAR(u"linear_fog_function");

EnAVObject* SceneRoot(const ZrSceneObject* object)
{
    const ZrSceneGraphNode* root = object ? object->GetSceneGraphRoot() : nullptr;
    return root ? root->GetEngineObject() : nullptr;
}

void PropertiesChanged(ZrSceneObject* object)
{
    if (ZrSceneGraph* graph = object->GetSceneGraph())
        graph->RequestUpdate(ZrSceneGraph::UPDATE_PROPERTIES);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFogController, "ZrFogController", ZrEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrFogController, FOG_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFogController::Descriptor, "ZrFogController::Descriptor", ZrEntity::Descriptor,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrFogController_Descriptor, FOG_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFogPoint, "ZrFogPoint", ZrInterpolationPoint, RTTI_MODULE_GAME, CLASS_INDEX_ZrFogPoint,
                             FOG_FLAGS, nullptr)

//-----------------------------------------------------------------------------
// ZrFogController::Descriptor
//-----------------------------------------------------------------------------

bool ZrFogController::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrEntity::Descriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    return node && stream.ReadStringAttribute(node, ATTRIBUTE_NOT_FOG_TAG, m_strNotFogTag) &&
           stream.ReadBoolAttribute(node, ATTRIBUTE_ENABLED, m_bEnabled) &&
           stream.ReadBoolAttribute(node, ATTRIBUTE_LINEAR, m_bLinearFogFunction);
}

bool ZrFogController::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrEntity::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return false;
    ZrGameStream::WriteStringAttribute(node, ATTRIBUTE_NOT_FOG_TAG, m_strNotFogTag);
    ZrGameStream::WriteBoolAttribute(node, ATTRIBUTE_ENABLED, m_bEnabled);
    ZrGameStream::WriteBoolAttribute(node, ATTRIBUTE_LINEAR, m_bLinearFogFunction);
    return true;
}

//-----------------------------------------------------------------------------
// ZrFogController
//-----------------------------------------------------------------------------

ZrFogController::ZrFogController() : m_spFogProperty(new EnFogProperty())
{
}

ZrFogController::~ZrFogController()
{
    if (m_pSubscribedLevel)
        m_pSubscribedLevel->GetObjectAttachedDelegates().Remove(ZrDelegate(this, &OnObjectAttached));
}

bool ZrFogController::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrEntity::StreamInit(descriptor, context))
        return false;
    m_pTreesManager = ZrTreesManager::GetInstance();
    const Descriptor* own = descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())
                                ? static_cast<const Descriptor*>(descriptor)
                                : nullptr;
    if (own)
        m_strNotFogTag = own->m_strNotFogTag;
    SetEnabled(own && own->m_bEnabled);
    SetDepth(0.5f);
    SetColor(ZrColor(1.0f, 1.0f, 1.0f));
    SetFogFunction(own && own->m_bLinearFogFunction);
    return true;
}

void ZrFogController::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

void ZrFogController::SetEnabled(bool enabled)
{
    m_bEnabled = enabled;
    m_spFogProperty->SetFog(enabled);
    if (m_kCamera && !enabled && m_pTreesManager) {
        m_pTreesManager->SetFogStart(m_kCamera->GetFar());
        m_pTreesManager->SetFogEnd(m_kCamera->GetFar());
    }
}

void ZrFogController::SetDepth(f32 depth)
{
    // Also a NaN depth becomes 0.
    const f32 d = depth > 0.0f ? depth : 0.0f;
    m_spFogProperty->SetDepth(d);
    if (m_kCamera && m_bEnabled && m_pTreesManager) {
        const f32 n = m_kCamera->GetNear(), f = m_kCamera->GetFar();
        m_pTreesManager->SetFogStart(f - d * (f - n));
        m_pTreesManager->SetFogEnd(f);
    }
}

f32 ZrFogController::GetDepth() const
{
    return m_spFogProperty->GetDepth();
}

void ZrFogController::SetColor(const ZrColor& color)
{
    m_spFogProperty->SetFogColor(EnColor(color.m_fR, color.m_fG, color.m_fB));
    if (m_pTreesManager) {
        const f32 colour[3] = {color.m_fR, color.m_fG, color.m_fB};
        m_pTreesManager->SetFogColour(colour);
    }
}

ZrColor ZrFogController::GetColor() const
{
    const EnColor& c = m_spFogProperty->GetFogColor();
    return ZrColor(c.m_fR, c.m_fG, c.m_fB);
}

void ZrFogController::SetFogFunction(bool linear)
{
    m_spFogProperty->SetFogFunction(linear ? EnFogProperty::FOG_Z_LINEAR : EnFogProperty::FOG_RANGE_SQ);
}

void ZrFogController::SetCamera(ZrCamera* camera)
{
    m_kCamera = camera;
    // The trees' distances follow the new camera at once.
    SetEnabled(m_bEnabled);
    SetDepth(GetDepth());
}

void ZrFogController::OnUpdate(ZrUpdateContext& context)
{
    ZrEntity::OnUpdate(context);
    if (context.GetCamera() && context.GetCamera() != m_kCamera.Get())
        SetCamera(context.GetCamera());
}

void ZrFogController::ApplyTo(ZrSceneObject* object) const
{
    EnAVObject* root = SceneRoot(object);
    if (!root)
        return;
    if (!m_strNotFogTag.IsEmpty() && ZrTagList::HasTag(object->GetTags(), ZrLabel8(m_strNotFogTag)))
        return;
    // An object with a fog of its own keeps it.
    if (root->GetProperty(EnProperty::FOG))
        return;
    root->AddProperty(m_spFogProperty);
    PropertiesChanged(object);
}

void ZrFogController::RemoveFrom(ZrSceneObject* object) const
{
    if (EnAVObject* root = SceneRoot(object)) {
        root->DetachProperty(m_spFogProperty);
        PropertiesChanged(object);
    }
}

void ZrFogController::OnObjectAttached(void* self, void* object, void*)
{
    static_cast<ZrFogController*>(self)->ApplyTo(static_cast<ZrSceneObject*>(object));
}

bool ZrFogController::AttachToLevel()
{
    ZrActivity* activity = GetActivity();
    ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    if (level && level != m_pSubscribedLevel) {
        level->GetObjectAttachedDelegates().Add(ZrDelegate(this, &OnObjectAttached));
        m_pSubscribedLevel = level;
        for (u32 i = 0; i < level->GetSceneObjectCount(); ++i)
            ApplyTo(level->GetSceneObject(i));
        if (!m_kCamera && level->GetActiveCamera())
            SetCamera(level->GetActiveCamera());
    }
    return ZrEntity::AttachToLevel();
}

bool ZrFogController::DetachFromLevel(bool value)
{
    if (ZrLevel* level = m_pSubscribedLevel) {
        level->GetObjectAttachedDelegates().Remove(ZrDelegate(this, &OnObjectAttached));
        m_pSubscribedLevel = nullptr;
        for (u32 i = 0; i < level->GetSceneObjectCount(); ++i)
            RemoveFrom(level->GetSceneObject(i));
    }
    return ZrEntity::DetachFromLevel(value);
}

//-----------------------------------------------------------------------------
// ZrFogPoint
//-----------------------------------------------------------------------------

ZrFogPoint::ZrFogPoint() : ZrInterpolationPoint(2)
{
}

bool ZrFogPoint::Load(ZrGameStream& stream)
{
    if (!ZrInterpolationPoint::Load(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return false;
    if (ZrXmlNode* depth = node->FindChild(ZrSceneNames::NAME_DEPTH)) {
        if (!stream.ReadFloatAttribute(depth, ZrSceneNames::NAME_VALUE, m_fDepth))
            return false;
        m_uMask |= FLAG_DEPTH;
    }
    if (ZrXmlNode* color = node->FindChild(ZrSceneNames::NAME_COLOR)) {
        if (!stream.ReadColorAttribute(color, ZrSceneNames::NAME_VALUE, m_kColor))
            return false;
        m_uMask |= FLAG_COLOR;
    }
    return true;
}

bool ZrFogPoint::Save(ZrGameStream& stream)
{
    if (!ZrInterpolationPoint::Save(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return false;
    if (m_uMask & FLAG_DEPTH) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(ZrSceneNames::NAME_DEPTH);
        ZrGameStream::WriteFloatAttribute(child.Get(), ZrSceneNames::NAME_VALUE, m_fDepth);
    }
    if (m_uMask & FLAG_COLOR) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(ZrSceneNames::NAME_COLOR);
        ZrGameStream::WriteColorAttribute(child.Get(), ZrSceneNames::NAME_VALUE, m_kColor);
    }
    return true;
}

void ZrFogPoint::AddChangeFlags(const ZrInterpolationPoint& source, u32 bits)
{
    ZrInterpolationPoint::AddChangeFlags(source, bits);
    if (!ZrRttiClass::IsKindOf(source.GetRtti(), GetStaticRtti())) {
        ZR_LOG_ERROR("ZrFogPoint::Assign error: other interpolation point is not of type ZrFogPoint\n");
        return;
    }
    const ZrFogPoint& other = static_cast<const ZrFogPoint&>(source);
    m_fDepth = other.m_fDepth;
    m_kColor = other.m_kColor;
}

void ZrFogPoint::Capture(ZrObject* target)
{
    if (!target || !ZrRttiClass::IsKindOf(target->GetRtti(), ZrFogController::GetStaticRtti()))
        return;
    const ZrFogController* controller = static_cast<const ZrFogController*>(target);
    m_fDepth = controller->GetDepth();
    m_kColor = controller->GetColor();
}

void ZrFogPoint::Apply(ZrObject* target)
{
    if (!target || !ZrRttiClass::IsKindOf(target->GetRtti(), ZrFogController::GetStaticRtti()))
        return;
    ZrFogController* controller = static_cast<ZrFogController*>(target);
    if (m_uMask & FLAG_DEPTH)
        controller->SetDepth(m_fDepth);
    if (m_uMask & FLAG_COLOR)
        controller->SetColor(m_kColor);
}

void ZrFogPoint::BeginBlend()
{
    m_fDepth = 0.0f;
    m_kColor = ZrColor(0.0f, 0.0f, 0.0f);
}

void ZrFogPoint::Accumulate(const ZrInterpolationPoint& point, const f32* weights, u32 weightCount)
{
    if (!ZrRttiClass::IsKindOf(point.GetRtti(), GetStaticRtti())) {
        ZR_LOG_ERROR("ZrFogPoint::WeightedAdd error: other interpolation point is not of type ZrFogPoint\n");
        return;
    }
    if (!weights || weightCount == 0)
        return;
    const ZrFogPoint& other = static_cast<const ZrFogPoint&>(point);
    if (m_uMask & FLAG_DEPTH)
        m_fDepth += other.m_fDepth * weights[0];
    if (m_uMask & FLAG_COLOR) {
        const f32 w = weightCount == 1 ? weights[0] : weights[1];
        m_kColor.m_fR += other.m_kColor.m_fR * w;
        m_kColor.m_fG += other.m_kColor.m_fG * w;
        m_kColor.m_fB += other.m_kColor.m_fB * w;
    }
}
