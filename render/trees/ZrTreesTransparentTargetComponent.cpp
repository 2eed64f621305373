// ZrTreesTransparentTargetComponent: the transparent target's reflected classes, its three attributes and the
// per-step visibility requests.
#include "render/trees/ZrTreesTransparentTargetComponent.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "core/ZrXmlNode.h"
#include "render/trees/ZrTreesManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneObject.h"

namespace
{
constexpr u32 TARGET_CLASS_INDEX_COMPONENT = 32;
constexpr u32 TARGET_CLASS_INDEX_DESCRIPTOR = 33;
constexpr ZrConstString16 TARGET_NAME_CHECK_ALL{u"CheckAllVertexes"};
constexpr ZrConstString16 TARGET_NAME_SCALE{u"ScaleBB"};
constexpr ZrConstString16 TARGET_NAME_DISTANCE{u"DistanceActive"};
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTreesTransparentTargetComponent, "ZrTreesTransparentTargetComponent",
                             ZrEntityComponent, RTTI_MODULE_TREES, TARGET_CLASS_INDEX_COMPONENT, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTreesTransparentTargetComponent::Descriptor,
                             "ZrTreesTransparentTargetComponent::Descriptor", ZrDescriptor, RTTI_MODULE_TREES,
                             TARGET_CLASS_INDEX_DESCRIPTOR, 6, nullptr)

bool ZrTreesTransparentTargetComponent::Descriptor::StreamLoadAttributes(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoadAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    m_bCheckAllVertexes = false;
    m_kScaleBB = ZrVec3(1, 1, 1);
    m_fDistanceActive = 0.0f;
    if (!node)
        return true;
    if (node->HasAttribute(TARGET_NAME_CHECK_ALL) &&
        !stream.ReadBoolAttribute(node, TARGET_NAME_CHECK_ALL, m_bCheckAllVertexes))
        m_bCheckAllVertexes = false;
    if (node->HasAttribute(TARGET_NAME_SCALE) && !stream.ReadVectorAttribute(node, TARGET_NAME_SCALE, m_kScaleBB))
        m_kScaleBB = ZrVec3(1, 1, 1);
    if (node->HasAttribute(TARGET_NAME_DISTANCE) &&
        !stream.ReadFloatAttribute(node, TARGET_NAME_DISTANCE, m_fDistanceActive))
        m_fDistanceActive = 0.0f;
    return true;
}

bool ZrTreesTransparentTargetComponent::Descriptor::StreamSaveAttributes(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSaveAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    ZrGameStream::WriteBoolAttribute(node, TARGET_NAME_CHECK_ALL, m_bCheckAllVertexes);
    ZrGameStream::WriteVectorAttribute(node, TARGET_NAME_SCALE, m_kScaleBB);
    ZrGameStream::WriteFloatAttribute(node, TARGET_NAME_DISTANCE, m_fDistanceActive);
    return true;
}

void ZrTreesTransparentTargetComponent::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrTreesTransparentTargetComponent::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrEntityComponent::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())) {
        const Descriptor* own = static_cast<const Descriptor*>(descriptor);
        m_bCheckAllVertexes = own->m_bCheckAllVertexes;
        m_kScaleBB = own->m_kScaleBB;
        m_fDistanceActiveSq = own->m_fDistanceActive * own->m_fDistanceActive;
    }
    return true;
}

void ZrTreesTransparentTargetComponent::Update(ZrUpdateContext&)
{
    ZrComponentsTarget* owner = GetOwner();
    if (!owner || !ZrRttiClass::IsKindOf(owner->GetRtti(), ZrEntity::GetStaticRtti()))
        return;
    ZrEntity* entity = static_cast<ZrEntity*>(owner);
    ZrSceneObject* model = entity->GetSceneObject();
    ZrSceneGraph* graph = model ? model->GetSceneGraph() : nullptr;
    ZrCollisionObject* collision = graph ? graph->GetCollisionObject(false) : nullptr;
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    if (!collision || !manager)
        return;
    if (m_fDistanceActiveSq > 0.0f) {
        ZrLevel* level = manager->GetLevel();
        ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
        if (!camera)
            return;
        const ZrVec3 c = camera->GetTranslation(), p = entity->GetTranslation();
        const f32 dx = c.m_fX - p.m_fX, dy = c.m_fY - p.m_fY, dz = c.m_fZ - p.m_fZ;
        if (dx * dx + dy * dy + dz * dz > m_fDistanceActiveSq)
            return;
    }
    const f32 scale[3] = {m_kScaleBB.m_fX, m_kScaleBB.m_fY, m_kScaleBB.m_fZ};
    for (u32 e = 0; e < collision->GetElementCount(); ++e)
        for (const ZrRefPtr<ZrBoundingVolume>& volume : ZrCollisionObject::GetVolumes(collision->GetElement(e), true))
            manager->TestVisibleInstances(volume.Get(), scale, m_bCheckAllVertexes);
}
