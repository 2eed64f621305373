// ZrMeshMaterialBinding: reading, writing and applying the bindings of a model's meshes to their materials.
#include "scene/ZrMeshMaterialBinding.h"

#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"

namespace
{
constexpr ZrConstString16 BINDING_ELEMENT{u"material"};
constexpr ZrConstString16 BINDING_MESH{u"mesh"};
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrMeshMaterialBinding, "ZrMeshMaterialBinding", ZrRttiObject, RTTI_MODULE_ENGINE,
                     CLASS_INDEX_ZrMeshMaterialBinding, 0, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrMeshMaterialBindings, "ZrMeshMaterialBindings", ZrRttiObject, RTTI_MODULE_ENGINE,
                     CLASS_INDEX_ZrMeshMaterialBindings, 0, nullptr)

bool ZrMeshMaterialBinding::StreamLoad(ZrMeshMaterialBinding& binding, ZrGameStream& stream)
{
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (node->HasAttribute(ZrSceneNames::NAME_TAG)) {
        ZrString16 text;
        if (!stream.ReadRequiredAttribute(node, ZrSceneNames::NAME_TAG, text))
            return false;
        if (!ZrTagList::Parse(binding.m_kTags, text)) {
            stream.ReportError(ZrString8("Error parsing tags from attribute %1 with value \"%2\"")
                                   .Arg(ZrSceneNames::NAME_TAG)
                                   .Arg(text));
            return false;
        }
    }
    if (!stream.CheckNodeName(node, BINDING_ELEMENT) ||
        !stream.ReadStringAttribute(node, BINDING_MESH, binding.m_strMeshName))
        return false;
    ZrRefPtr<ZrObject> material = stream.LoadObject(node, ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH,
                                                    ZrMaterial::GetStaticRtti(), ZrMaterial::GetStaticRtti());
    if (!material)
        return false;
    binding.m_kMaterial = static_cast<ZrMaterial*>(material.Get());
    return true;
}

bool ZrMeshMaterialBinding::StreamSave(const ZrMeshMaterialBinding& binding, ZrGameStream& stream)
{
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    ZrGameStream::WriteStringAttribute(node, BINDING_MESH, binding.m_strMeshName);
    if (!binding.m_kTags.IsEmpty())
        node->SetAttribute(ZrSceneNames::NAME_TAG, ZrTagList::ToString(binding.m_kTags));
    return !binding.m_kMaterial ||
           stream.SaveObject(node, binding.m_kMaterial.Get(), ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH);
}

bool ZrMeshMaterialBindings::StreamLoad(ZrMeshMaterialBindings& list, ZrGameStream& stream, bool clear)
{
    if (clear)
        list.m_kBindings.clear();
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    for (u32 i = node->GetChildCount(); i-- > 0;) {
        ZrXmlNode* child = node->GetChild(i);
        // The descriptor's parameters have their own element.
        if (child->GetName() == ZrSceneNames::NAME_PARAMS)
            continue;
        ZrMeshMaterialBinding binding;
        stream.PushLoadNode(child);
        const bool read = ZrMeshMaterialBinding::StreamLoad(binding, stream);
        stream.PopLoadNode();
        if (!read)
            return false;
        list.m_kBindings.push_back(binding);
    }
    return true;
}

bool ZrMeshMaterialBindings::StreamSave(const ZrMeshMaterialBindings& list, ZrGameStream& stream)
{
    for (auto it = list.m_kBindings.rbegin(); it != list.m_kBindings.rend(); ++it) {
        ZrRefPtr<ZrXmlNode> child = stream.GetCurrentSaveNode()->AddChild(BINDING_ELEMENT);
        stream.PushSaveNode(child.Get());
        const bool written = ZrMeshMaterialBinding::StreamSave(*it, stream);
        stream.PopSaveNode();
        if (!written)
            return false;
    }
    return true;
}

bool ZrMeshMaterialBindings::Apply(const ZrMeshMaterialBindings& list, ZrModel* model, ZrErrorContext* context)
{
    for (const ZrMeshMaterialBinding& binding : list.m_kBindings) {
        ZrMesh* mesh = model ? model->GetMeshByName(binding.m_strMeshName) : nullptr;
        if (!mesh) {
            if (context)
                context->ReportError(ZrString8("Cannot find a ZrMesh: \"%1\"").Arg(binding.m_strMeshName));
            return false;
        }
        if (!mesh->SetMaterial(binding.m_kMaterial.Get())) {
            if (context)
                context->ReportError(ZrString8("Cannot apply %1 to %2")
                                         .Arg(binding.m_kMaterial ? binding.m_kMaterial->GetDebugName() : ZrString8())
                                         .Arg(mesh->GetDebugName()));
            return false;
        }
        if (!binding.m_kTags.IsEmpty())
            mesh->SetTags(binding.m_kTags);
    }
    return true;
}
