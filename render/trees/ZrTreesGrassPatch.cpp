// ZrTreesGrassPatch.cpp: `ZrTreesGrassPiece`, the grass patch's reflected classes, its two flags and its hand-over
// to the grass generator.
#include "render/trees/ZrTreesGrassPatch.h"

#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "engine/main/EnAVObject.h"
#include "render/trees/ZrTreesGrassGenerator.h"
#include "render/trees/ZrTreesManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrEngineUtils.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"

namespace
{
constexpr u32 GRASS_CLASS_INDEX_PIECE_DESCRIPTOR = 30;
constexpr u32 GRASS_CLASS_INDEX_PIECE = 31;
constexpr ZrConstString16 GRASS_NAME_IS_FROM_TEXTURE{u"isFromTexture"};
constexpr ZrConstString16 GRASS_NAME_CALCULATE_EXTENTS{u"calculateExtents"};
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTreesGrassPiece, "ZrTreesGrassPiece", ZrEntity, RTTI_MODULE_TREES,
                             GRASS_CLASS_INDEX_PIECE, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTreesGrassPiece::Descriptor, "ZrTreesGrassPiece::Descriptor", ZrEntity::Descriptor,
                             RTTI_MODULE_TREES, GRASS_CLASS_INDEX_PIECE_DESCRIPTOR, 6, nullptr)

bool ZrTreesGrassPiece::Descriptor::StreamLoadAttributes(ZrGameStream& stream)
{
    if (!ZrEntity::Descriptor::StreamLoadAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    // A missing or unreadable flag reads as false.
    m_bIsFromTexture = false;
    m_bCalculateExtents = false;
    if (node && node->HasAttribute(GRASS_NAME_IS_FROM_TEXTURE) &&
        !stream.ReadBoolAttribute(node, GRASS_NAME_IS_FROM_TEXTURE, m_bIsFromTexture))
        m_bIsFromTexture = false;
    if (node && node->HasAttribute(GRASS_NAME_CALCULATE_EXTENTS) &&
        !stream.ReadBoolAttribute(node, GRASS_NAME_CALCULATE_EXTENTS, m_bCalculateExtents))
        m_bCalculateExtents = false;
    return true;
}

bool ZrTreesGrassPiece::Descriptor::StreamSaveAttributes(ZrGameStream& stream)
{
    if (!ZrEntity::Descriptor::StreamSaveAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    ZrGameStream::WriteBoolAttribute(node, GRASS_NAME_IS_FROM_TEXTURE, m_bIsFromTexture);
    ZrGameStream::WriteBoolAttribute(node, GRASS_NAME_CALCULATE_EXTENTS, m_bCalculateExtents);
    return true;
}

void ZrTreesGrassPiece::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrTreesGrassPiece::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrEntity::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())) {
        const Descriptor* own = static_cast<const Descriptor*>(descriptor);
        m_bIsFromTexture = own->m_bIsFromTexture;
        m_bCalculateExtents = own->m_bCalculateExtents;
    }
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    if (manager && manager->GetGrassGenerator())
        manager->GetGrassGenerator()->AddPiece(this);
    return true;
}

void ZrTreesGrassPiece::OnUpdate(ZrUpdateContext& context)
{
    ZrEntity::OnUpdate(context);
    m_bReady = true;
}

EnMesh* ZrTreesGrassPiece::FindMesh()
{
    if (m_spMesh)
        return m_spMesh;
    ZrSceneObject* object = GetSceneObject();
    ZrSceneGraphNode* root = object ? object->GetSceneGraphRoot() : nullptr;
    EnAVObject* engine = root ? root->GetEngineObject() : nullptr;
    if (!engine)
        return nullptr;
    engine->Update(0.0f);
    return EnDynamicCast<EnMesh>(ZrEngineUtils::FindFirstMesh(engine));
}
