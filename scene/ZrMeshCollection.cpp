// ZrMeshCollection: filling models from mesh loaders and scene files, the loaders' placement of their meshes, the
// descriptors' XML forms and the bit reader for scripts.
//
// Sections: 1. reflection; 2. base and bit reader; 3. mesh loaders; 4. default collection; 5. scene-file collection.
#include "scene/ZrMeshCollection.h"

#include "app/ZrEsfManager.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "engine/main/EnAVObject.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrEsf.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrTransform.h"

#include <cmath>

//-----------------------------------------------------------------------------
// 1. Reflection
//-----------------------------------------------------------------------------

namespace
{
constexpr ZrConstString16 NAME_MESH{u"mesh"};
constexpr ZrConstString16 NAME_MATERIAL{u"material"};
constexpr ZrConstString16 NAME_PARENT{u"parent"};
constexpr i32 NO_RENDER_PRIORITY = ZrModel::NO_RENDER_PRIORITY;

void BuildCollection(ZrRttiGenericClass*)
{
}

void BuildResult(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrMeshLoaderResult, &ZrMeshLoaderResult::GetMesh>(type, "GetMesh");
    ZrRttiRegisterMethod<ZrMeshLoaderResult, &ZrMeshLoaderResult::GetSceneGraph>(type, "GetSceneGraph");
}

void BuildLoader(ZrRttiGenericClass*)
{
}

void BuildLoaderDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrMeshLoader::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetMaterial>(type, "Prop_GetMaterial");
    ZrRttiRegisterMethod<D, &D::Prop_SetMaterial>(type, "Prop_SetMaterial");
    ZrRttiRegisterMethod<D, &D::Prop_GetRenderPriority>(type, "Prop_GetRenderPriority");
    ZrRttiRegisterMethod<D, &D::Prop_SetRenderPriority>(type, "Prop_SetRenderPriority");
    ZrRttiRegisterMethod<D, &D::Prop_GetCameraLodEnabled>(type, "Prop_GetCameraLodEnabled");
    ZrRttiRegisterMethod<D, &D::Prop_SetCameraLodEnabled>(type, "Prop_SetCameraLodEnabled");
    ZrRttiRegisterMethod<D, &D::Prop_GetShadowLodEnabled>(type, "Prop_GetShadowLodEnabled");
    ZrRttiRegisterMethod<D, &D::Prop_SetShadowLodEnabled>(type, "Prop_SetShadowLodEnabled");
    ZrRttiRegisterMethod<D, &D::Prop_GetNumCameraLodEnabled>(type, "Prop_GetNumCameraLodEnabled");
    ZrRttiRegisterMethod<D, &D::Prop_GetNumShadowLodEnabled>(type, "Prop_GetNumShadowLodEnabled");
}

void BuildDefaultLoaderDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrDefaultMeshLoader::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetEsfPath>(type, "Prop_GetEsfPath");
    ZrRttiRegisterMethod<D, &D::Prop_SetEsfPath>(type, "Prop_SetEsfPath");
    ZrRttiRegisterMethod<D, &D::Prop_GetMeshName>(type, "Prop_GetMeshName");
    ZrRttiRegisterMethod<D, &D::Prop_SetMeshName>(type, "Prop_SetMeshName");
}

void BuildDefaultCollectionDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrDefaultMeshCollection::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetSizeMeshLoader>(type, "Prop_GetSizeMeshLoader");
    ZrRttiRegisterMethod<D, &D::Prop_SetSizeMeshLoader>(type, "Prop_SetSizeMeshLoader");
    ZrRttiRegisterMethod<D, &D::Prop_GetMeshLoader>(type, "Prop_GetMeshLoader");
    ZrRttiRegisterMethod<D, &D::Prop_SetMeshLoader>(type, "Prop_SetMeshLoader");
}

void BuildEsfCollectionDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrEsfMeshCollection::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetEsfPath>(type, "Prop_GetEsfPath");
    ZrRttiRegisterMethod<D, &D::Prop_SetEsfPath>(type, "Prop_SetEsfPath");
    ZrRttiRegisterMethod<D, &D::Prop_GetEsfPathFormat>(type, "Prop_GetEsfPathFormat");
    ZrRttiRegisterMethod<D, &D::Prop_SetEsfPathFormat>(type, "Prop_SetEsfPathFormat");
    ZrRttiRegisterMethod<D, &D::Prop_GetImportRootName>(type, "Prop_GetImportRootName");
    ZrRttiRegisterMethod<D, &D::Prop_SetImportRootName>(type, "Prop_SetImportRootName");
    ZrRttiRegisterMethod<D, &D::Prop_GetCloneNeeded>(type, "Prop_GetCloneNeeded");
    ZrRttiRegisterMethod<D, &D::Prop_SetCloneNeeded>(type, "Prop_SetCloneNeeded");
}

void Report(ZrErrorContext* context, const ZrStringBase8& text)
{
    if (context)
        context->ReportError(text);
}

// An optional integer attribute that may be negative (a render priority below the default).
bool ReadSignedAttribute(ZrGameStream& stream, ZrXmlNode* node, const ZrStringBase16& attribute, i32& out)
{
    return stream.ReadSignedIntegerAttribute(node, attribute, out);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMeshCollection, "ZrMeshCollection", ZrObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrMeshCollection, 6, BuildCollection)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMeshLoaderResult, "ZrMeshLoaderResult", ZrRefObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrMeshLoaderResult, 6, BuildResult)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMeshLoader, "ZrMeshLoader", ZrResourceLoader, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrMeshLoader, ZR_RTTI_FLAGS_NEVER_CREATED, BuildLoader)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMeshLoader::Descriptor, "ZrMeshLoader::Descriptor", ZrDescriptor, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrMeshLoader_Descriptor, 6, BuildLoaderDescriptor)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDefaultMeshLoader, "ZrDefaultMeshLoader", ZrMeshLoader, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrDefaultMeshLoader, 6, BuildLoader)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDefaultMeshLoader::Descriptor, "ZrDefaultMeshLoader::Descriptor",
                             ZrMeshLoader::Descriptor, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrDefaultMeshLoader_Descriptor,
                             6, BuildDefaultLoaderDescriptor)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDefaultMeshCollection, "ZrDefaultMeshCollection", ZrMeshCollection,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrDefaultMeshCollection, 6, BuildCollection)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDefaultMeshCollection::Descriptor, "ZrDefaultMeshCollection::Descriptor",
                             ZrDescriptor, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrDefaultMeshCollection_Descriptor, 6,
                             BuildDefaultCollectionDescriptor)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEsfMeshCollection, "ZrEsfMeshCollection", ZrMeshCollection, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrEsfMeshCollection, 6, BuildCollection)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEsfMeshCollection::Descriptor, "ZrEsfMeshCollection::Descriptor", ZrDescriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrEsfMeshCollection_Descriptor, 6,
                             BuildEsfCollectionDescriptor)

//-----------------------------------------------------------------------------
// 2. Base and bit reader
//-----------------------------------------------------------------------------

bool ZrMeshCollection::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    m_kDescriptor = descriptor;
    return ZrObject::StreamInit(descriptor, context);
}

bool ZrMeshCollection::LoadInto(ZrModel*, ZrErrorContext*)
{
    m_kDescriptor = nullptr;
    return true;
}

u32 ZrMeshCollection::GetValueFromBuffer(const u8* buffer, u32 size, u32 bitOffset, u32 bitCount)
{
    // Offsets and counts come from scripts.
    if (bitCount < 1 || bitCount > 32 || !buffer || u64(bitOffset) + bitCount > u64(size) * 8) {
        ZR_LOG_ERROR("ZrMeshCollection::GetValueFromBuffer error - %u bits at bit %u do not lie in %u bytes\n",
                     bitCount, bitOffset, size);
        return 0;
    }
    u32 value = 0;
    for (u32 i = 0; i < bitCount; ++i) {
        const u32 bit = bitOffset + i;
        value = (value << 1) | ((buffer[bit / 8] >> (7 - bit % 8)) & 1u);
    }
    return value;
}

bool ZrMeshCollection::ReadLodMask(ZrGameStream& stream, ZrXmlNode* node, const ZrStringBase16& attribute, i32& mask)
{
    mask = NO_LOD_MASK;
    if (!node->HasAttribute(attribute))
        return true;
    ZrString16 text;
    if (!stream.ReadRequiredAttribute(node, attribute, text))
        return false;
    u32 value = 0;
    u32 highest = 0;
    bool any = false;
    for (u32 i = 0; i < text.Length(); ++i) {
        const char16_t digit = text[text.Length() - 1 - i];
        if (digit != u'0' && digit != u'1') {
            stream.ReportError(ZrString8("The value of the attribute \"%1\" is not made of base-2 digits").Arg(attribute));
            return false;
        }
        if (digit == u'1') {
            highest = i;
            any = true;
            if (i < 15)
                value |= 1u << i;
        }
    }
    if (any && highest >= ZrMesh::MAX_LODS) {
        stream.ReportError(ZrString8("The maximum number of LODs supported by ZrMesh is %1. Found %2")
                               .Arg(ZrMesh::MAX_LODS)
                               .Arg(highest + 1));
        return false;
    }
    mask = i32(value);
    return true;
}

void ZrMeshCollection::WriteLodMask(ZrXmlNode* node, const ZrStringBase16& attribute, i32 mask)
{
    if (mask < 0)
        return;
    char digits[17];
    u32 count = 0;
    for (u32 i = 15; i-- > 0;)
        if (count || (u32(mask) & (1u << i)) || i == 0)
            digits[count++] = (u32(mask) & (1u << i)) ? '1' : '0';
    digits[count] = '\0';
    node->SetAttributeFromText(attribute, digits);
}

//-----------------------------------------------------------------------------
// 3. Mesh loaders
//-----------------------------------------------------------------------------

ZrMesh* ZrMeshLoaderResult::GetMesh() const
{
    return m_kMesh.Get();
}

ZrSceneGraph* ZrMeshLoaderResult::GetSceneGraph() const
{
    return m_kSceneGraph.Get();
}

ZrMaterial* ZrMeshLoader::Descriptor::Prop_GetMaterial() const
{
    return m_kMaterial.Get();
}

void ZrMeshLoader::Descriptor::Prop_SetMaterial(ZrMaterial* material)
{
    m_kMaterial = material;
}

void ZrMeshLoader::Descriptor::Prop_SetRenderPriority(i32 priority)
{
    m_iRenderPriority = priority;
    m_bRenderPriorityGiven = true;
}

void ZrMeshLoader::Descriptor::SetLodBit(i32& mask, bool enabled, u32 lod)
{
    if (lod >= ZrMesh::MAX_LODS)
        return;
    mask = enabled ? i32(u32(mask) | (1u << lod)) : i32(u32(mask) & ~(1u << lod));
}

bool ZrMeshLoader::Descriptor::StreamLoadAttributes(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoadAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    m_strParent = ZrString8();
    if (node->HasAttribute(NAME_PARENT) && !stream.ReadStringAttribute(node, NAME_PARENT, m_strParent))
        return false;
    if (node->HasAttribute(ZrSceneNames::NAME_PARENT_NODE) && !stream.ReadStringAttribute(node, ZrSceneNames::NAME_PARENT_NODE, m_strParent))
        return false;
    if (!ZrMeshCollection::ReadLodMask(stream, node, ZrSceneNames::NAME_LODS, m_iCameraLods) ||
        !ZrMeshCollection::ReadLodMask(stream, node, ZrSceneNames::NAME_SHADOW_LODS, m_iShadowLods))
        return false;
    m_bClone = true;
    if (node->HasAttribute(ZrSceneNames::NAME_CLONE) && !stream.ReadBoolAttribute(node, ZrSceneNames::NAME_CLONE, m_bClone))
        return false;
    m_bRenderPriorityGiven = node->HasAttribute(ZrSceneNames::NAME_RENDER_PRIORITY);
    return !m_bRenderPriorityGiven ||
           ReadSignedAttribute(stream, node, ZrSceneNames::NAME_RENDER_PRIORITY, m_iRenderPriority);
}

bool ZrMeshLoader::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    m_kMaterial = nullptr;
    if (ZrXmlNode* material = node->FindChild(NAME_MATERIAL)) {
        ZrRefPtr<ZrObject> object = stream.LoadObject(material, ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH,
                                                      ZrMaterial::GetStaticRtti(), ZrMaterial::GetStaticRtti());
        if (!object)
            return false;
        m_kMaterial = static_cast<ZrMaterial*>(object.Get());
    }
    EnTransform transform = ZrTransform().ToEngine();
    u32 given = 0;
    if (!stream.ReadTransform(node, transform, given))
        return false;
    const ZrTransform read = ZrTransform::FromEngine(transform);
    m_uTransformGiven = given;
    m_vTranslation = read.m_vTranslation;
    m_mRotation = read.m_mRotation;
    m_fScale = read.m_fScale;
    return true;
}

bool ZrMeshLoader::Descriptor::StreamSaveAttributes(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSaveAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!m_strParent.IsEmpty())
        ZrGameStream::WriteStringAttribute(node, NAME_PARENT, m_strParent);
    if (m_bRenderPriorityGiven)
        node->SetAttributeOrNumber(ZrSceneNames::NAME_RENDER_PRIORITY, ZrConstString16(), m_iRenderPriority);
    if (m_iCameraLods != ZrMeshCollection::NO_LOD_MASK)
        ZrMeshCollection::WriteLodMask(node, ZrSceneNames::NAME_LODS, m_iCameraLods);
    if (m_iShadowLods != ZrMeshCollection::NO_LOD_MASK)
        ZrMeshCollection::WriteLodMask(node, ZrSceneNames::NAME_SHADOW_LODS, m_iShadowLods);
    ZrGameStream::WriteBoolAttribute(node, ZrSceneNames::NAME_CLONE, m_bClone);
    return true;
}

bool ZrMeshLoader::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_kMaterial) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(NAME_MATERIAL);
        if (!stream.SaveObject(child.Get(), m_kMaterial.Get(), ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH))
            return false;
    }
    ZrTransform transform;
    transform.m_vTranslation = m_vTranslation;
    transform.m_mRotation = m_mRotation;
    transform.m_fScale = m_fScale;
    ZrGameStream::WriteTransform(node, transform.ToEngine(), m_uTransformGiven);
    return true;
}

ZrRefPtr<ZrMeshLoaderResult> ZrMeshLoader::Load(void* loadValue)
{
    Descriptor* descriptor =
        m_kDescriptor && ZrRttiClass::IsKindOf(m_kDescriptor->GetRtti(), Descriptor::GetStaticRtti())
            ? static_cast<Descriptor*>(m_kDescriptor.Get())
            : nullptr;
    ZrRefPtr<ZrMeshLoaderResult> result = CreateMesh(loadValue);
    if (!result || !result->m_kMesh)
        return nullptr;
    ZrMesh* mesh = result->m_kMesh.Get();
    if (descriptor) {
        if (descriptor->m_kMaterial && !mesh->SetMaterial(descriptor->m_kMaterial.Get())) {
            ZR_LOG_ERROR("Cannot apply %s to %s\n", descriptor->m_kMaterial->GetDebugName().CStr(),
                         mesh->GetDebugName().CStr());
            return nullptr;
        }
        if (descriptor->m_iCameraLods >= 0)
            mesh->SetCameraLodMask(u32(descriptor->m_iCameraLods));
        else
            mesh->InvalidateCameraLodMask();
        if (descriptor->m_iShadowLods >= 0)
            mesh->SetShadowLodMask(u32(descriptor->m_iShadowLods));
        else
            mesh->InvalidateShadowLodMask();
        if (descriptor->m_bRenderPriorityGiven)
            ZrMesh::SetRenderPriority(mesh->GetEngineObject(), descriptor->m_iRenderPriority);
        mesh->SetTags(descriptor->m_kTags);
        if (EnAVObject* engine = mesh->GetEngineObject()) {
            ZrTransform local = descriptor->m_strParent.IsEmpty() ? ZrTransform::FromEngine(engine->GetLocalTransform())
                                                                  : ZrTransform();
            if (descriptor->m_uTransformGiven & GIVEN_ROTATION)
                local.m_mRotation = descriptor->m_mRotation;
            if (descriptor->m_uTransformGiven & GIVEN_TRANSLATION)
                local.m_vTranslation = descriptor->m_vTranslation;
            if (descriptor->m_uTransformGiven & GIVEN_SCALE)
                local.m_fScale = std::fabs(descriptor->m_fScale);
            engine->SetLocalTransform(local.ToEngine());
        }
    }
    m_kDescriptor = nullptr;
    return result;
}

bool ZrDefaultMeshLoader::Descriptor::StreamLoadAttributes(ZrGameStream& stream)
{
    if (!ZrMeshLoader::Descriptor::StreamLoadAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    return stream.ReadPathAttribute(node, ZrSceneNames::NAME_ESF, m_kEsfPath, &m_strEsfText) &&
           stream.ReadStringAttribute(node, ZrSceneNames::NAME_NAME, m_strMeshName);
}

bool ZrDefaultMeshLoader::Descriptor::StreamSaveAttributes(ZrGameStream& stream)
{
    if (!ZrMeshLoader::Descriptor::StreamSaveAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!stream.WritePathAttribute(node, ZrSceneNames::NAME_ESF, m_kEsfPath, m_strEsfText))
        return false;
    ZrGameStream::WriteStringAttribute(node, ZrSceneNames::NAME_NAME, m_strMeshName);
    return true;
}

void ZrDefaultMeshLoader::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

ZrRefPtr<ZrMeshLoaderResult> ZrDefaultMeshLoader::CreateMesh(void*)
{
    const Descriptor* descriptor = dynamic_cast<const Descriptor*>(m_kDescriptor.Get());
    if (!descriptor)
        return nullptr;
    ZrRefPtr<ZrMeshLoaderResult> result(new ZrMeshLoaderResult);
    result->m_kMesh = ZrMesh::LoadFromPath(descriptor->m_strMeshName, descriptor->m_kEsfPath, descriptor->m_bClone,
                                           true);
    return result;
}

ZrString8 ZrDefaultMeshLoader::GetDescription() const
{
    const Descriptor* descriptor = dynamic_cast<const Descriptor*>(m_kDescriptor.Get());
    if (!descriptor)
        return ZrString8();
    ZrString8 text = descriptor->m_strEsfText.IsEmpty() ? ZrToUtf8(descriptor->m_kEsfPath)
                                                        : ZrToUtf8(descriptor->m_strEsfText);
    text.Append(", ");
    text.Append(descriptor->m_strMeshName.CStr());
    return text;
}

//-----------------------------------------------------------------------------
// 4. Default collection
//-----------------------------------------------------------------------------

void ZrDefaultMeshCollection::Descriptor::Prop_SetSizeMeshLoader(u32 size)
{
    const size_t before = m_kLoaders.size();
    m_kLoaders.resize(size);
    for (size_t i = before; i < size; ++i)
        m_kLoaders[i] = new ZrDefaultMeshLoader;
}

ZrMeshLoader* ZrDefaultMeshCollection::Descriptor::Prop_GetMeshLoader(u32 index) const
{
    return index < m_kLoaders.size() ? m_kLoaders[index].Get() : nullptr;
}

void ZrDefaultMeshCollection::Descriptor::Prop_SetMeshLoader(ZrMeshLoader* loader, u32 index)
{
    if (index < m_kLoaders.size())
        m_kLoaders[index] = loader;
}

bool ZrDefaultMeshCollection::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    m_kLoaders.clear();
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        ZrXmlNode* child = node->GetChild(i);
        // The descriptor's parameters have their own element.
        if (child->GetName() == ZrSceneNames::NAME_PARAMS)
            continue;
        if (!stream.CheckNodeName(child, NAME_MESH))
            return false;
        ZrRefPtr<ZrObject> object = stream.LoadObject(child, ZrSceneNames::NAME_LOADER, ZrSceneNames::NAME_PATH,
                                                      ZrMeshLoader::GetStaticRtti(),
                                                      ZrDefaultMeshLoader::GetStaticRtti());
        if (!object)
            return false;
        m_kLoaders.push_back(ZrRefPtr<ZrMeshLoader>(static_cast<ZrMeshLoader*>(object.Get())));
    }
    return true;
}

bool ZrDefaultMeshCollection::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    for (const ZrRefPtr<ZrMeshLoader>& loader : m_kLoaders) {
        ZrRefPtr<ZrXmlNode> child = stream.GetCurrentSaveNode()->AddChild(NAME_MESH);
        if (!stream.SaveObject(child.Get(), loader.Get(), ZrSceneNames::NAME_LOADER, ZrSceneNames::NAME_PATH))
            return false;
    }
    return true;
}

void ZrDefaultMeshCollection::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrDefaultMeshCollection::LoadInto(ZrModel* model, ZrErrorContext* context)
{
    const Descriptor* descriptor = dynamic_cast<const Descriptor*>(m_kDescriptor.Get());
    if (!model)
        return false;
    for (size_t i = 0; descriptor && i < descriptor->m_kLoaders.size(); ++i) {
        ZrMeshLoader* loader = descriptor->m_kLoaders[i].Get();
        if (!loader)
            continue;
        const ZrMeshLoader::Descriptor* placement =
            dynamic_cast<const ZrMeshLoader::Descriptor*>(loader->GetDescriptor());
        const ZrString8 parent = placement ? placement->m_strParent : ZrString8();
        ZrSceneGraph* graph = model->GetSceneGraph();
        ZrSceneGraphNode* target = parent.IsEmpty() ? model->GetSceneGraphRoot()
                                                    : (graph ? graph->GetNode(parent) : nullptr);
        if (!target) {
            Report(context, ZrString8("Cannot find a node called \"%1\" when processing %2\n")
                                .Arg(parent)
                                .Arg(loader->GetDebugName()));
            return false;
        }
        const ZrString8 description = loader->GetDescription();
        ZrRefPtr<ZrMeshLoaderResult> result = loader->Load(nullptr);
        if (!result || !result->m_kMesh) {
            Report(context, ZrString8("%1 cannot generate a mesh:\n%2")
                                .Arg(loader->GetRtti()->GetTypeName())
                                .Arg(description));
            return false;
        }
        if (!model->AttachMesh(result->m_kMesh.Get(), target, !result->m_kSceneGraph)) {
            Report(context, ZrString8("Cannot attach %1 to %2:\n%3")
                                .Arg(result->m_kMesh->GetDebugName())
                                .Arg(model->GetDebugName())
                                .Arg(description));
            return false;
        }
        if (result->m_kSceneGraph)
            model->AttachSceneGraph(result->m_kSceneGraph.Get());
    }
    return ZrMeshCollection::LoadInto(model, context);
}

//-----------------------------------------------------------------------------
// 5. Scene-file collection
//-----------------------------------------------------------------------------

bool ZrEsfMeshCollection::Descriptor::StreamLoadAttributes(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoadAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!stream.ReadPathAttribute(node, ZrSceneNames::NAME_ESF, m_kEsfPath, &m_strEsfText))
        return false;
    m_strRootName = ZrString8();
    if (node->HasAttribute(ZrSceneNames::NAME_ROOT) &&
        !stream.ReadStringAttribute(node, ZrSceneNames::NAME_ROOT, m_strRootName))
        return false;
    if (!ZrMeshCollection::ReadLodMask(stream, node, ZrSceneNames::NAME_LODS, m_iCameraLods) ||
        !ZrMeshCollection::ReadLodMask(stream, node, ZrSceneNames::NAME_SHADOW_LODS, m_iShadowLods))
        return false;
    m_iRenderPriority = NO_RENDER_PRIORITY;
    if (node->HasAttribute(ZrSceneNames::NAME_RENDER_PRIORITY) &&
        !ReadSignedAttribute(stream, node, ZrSceneNames::NAME_RENDER_PRIORITY, m_iRenderPriority))
        return false;
    m_bClone = true;
    return !node->HasAttribute(ZrSceneNames::NAME_CLONE) ||
           stream.ReadBoolAttribute(node, ZrSceneNames::NAME_CLONE, m_bClone);
}

bool ZrEsfMeshCollection::Descriptor::StreamSaveAttributes(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSaveAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!stream.WritePathAttribute(node, ZrSceneNames::NAME_ESF, m_kEsfPath, m_strEsfText))
        return false;
    if (!m_strRootName.IsEmpty())
        ZrGameStream::WriteStringAttribute(node, ZrSceneNames::NAME_ROOT, m_strRootName);
    ZrMeshCollection::WriteLodMask(node, ZrSceneNames::NAME_LODS, m_iCameraLods);
    ZrMeshCollection::WriteLodMask(node, ZrSceneNames::NAME_SHADOW_LODS, m_iShadowLods);
    if (m_iRenderPriority != NO_RENDER_PRIORITY)
        node->SetAttributeOrNumber(ZrSceneNames::NAME_RENDER_PRIORITY, ZrConstString16(), m_iRenderPriority);
    ZrGameStream::WriteBoolAttribute(node, ZrSceneNames::NAME_CLONE, m_bClone);
    return true;
}

bool ZrEsfMeshCollection::Descriptor::StreamLoad(ZrGameStream& stream)
{
    return ZrDescriptor::StreamLoad(stream) && ZrMeshMaterialBindings::StreamLoad(m_kBindings, stream, true);
}

bool ZrEsfMeshCollection::Descriptor::StreamSave(ZrGameStream& stream)
{
    return ZrDescriptor::StreamSave(stream) && ZrMeshMaterialBindings::StreamSave(m_kBindings, stream);
}

void ZrEsfMeshCollection::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrEsfMeshCollection::LoadInto(ZrModel* model, ZrErrorContext* context)
{
    const Descriptor* descriptor = dynamic_cast<const Descriptor*>(m_kDescriptor.Get());
    if (!model || !descriptor)
        return false;
    ZrRefPtr<ZrEsf> esf = ZrEsfManager::Find(descriptor->m_kEsfPath);
    if (!esf) {
        Report(context, ZrString8("Cannot load %1").Arg(ZrToUtf8(descriptor->m_kEsfPath)));
        return false;
    }
    auto attach = [&](EnAVObject* object, const ZrString8& name) {
        if (model->AttachEngineObject(object, descriptor->m_iCameraLods, descriptor->m_iShadowLods,
                                      descriptor->m_iRenderPriority, descriptor->m_bClone))
            return true;
        Report(context, ZrString8("Cannot attach \"%1\" to %2").Arg(name).Arg(model->GetDebugName()));
        return false;
    };
    if (descriptor->m_strRootName.IsEmpty()) {
        for (u32 i = esf->GetObjectCount(); i-- > 0;) {
            EnAVObject* object = EnDynamicCast<EnAVObject>(esf->GetObjectAt(i));
            const char* name = object ? object->GetName().GetString() : nullptr;
            if (object && !attach(object, ZrString8(name ? name : "")))
                return false;
        }
    } else {
        EnAVObject* object = esf->FindObjectByName(descriptor->m_strRootName.CStr());
        if (!object) {
            Report(context, ZrString8("Cannot find object \"%1\" in %2")
                                .Arg(descriptor->m_strRootName)
                                .Arg(ZrToUtf8(descriptor->m_kEsfPath)));
            return false;
        }
        if (!attach(object, descriptor->m_strRootName))
            return false;
    }
    if (!ZrMeshMaterialBindings::Apply(descriptor->m_kBindings, model, context))
        return false;
    return ZrMeshCollection::LoadInto(model, context);
}
