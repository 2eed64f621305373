// ZrObjectGroup: the members read from its descriptor, their initialisation and the classes' reflection.
#include "scene/ZrObjectGroup.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"

namespace
{
void BuildObjectGroupDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrObjectGroup::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetNumObject>(type, "Prop_GetNumObject");
    ZrRttiRegisterMethod<D, &D::Prop_SetNumObject>(type, "Prop_SetNumObject");
    ZrRttiRegisterMethod<D, &D::Prop_GetObjectA>(type, "Prop_GetObjectA");
    ZrRttiRegisterMethod<D, &D::Prop_SetObject>(type, "Prop_SetObject");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectGroup, "ZrObjectGroup", ZrLinkGroup, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrObjectGroup, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectGroup::Descriptor, "ZrObjectGroup::Descriptor", ZrLinkGroup::Descriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrObjectGroup_Descriptor, 6, BuildObjectGroupDescriptor)

bool ZrObjectGroup::Descriptor::StreamLoadChild(ZrGameStream& stream, ZrXmlNode* child)
{
    if (!ZrSameText(child->GetName(), ZrSceneNames::NAME_OBJECT))
        return ZrLinkGroup::Descriptor::StreamLoadChild(stream, child);
    ZrRefPtr<ZrObject> object = stream.LoadObject(child, ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH,
                                                  ZrObject::GetStaticRtti(), nullptr);
    if (!object)
        return false;
    m_kObjects.push_back(object);
    return true;
}

bool ZrObjectGroup::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrLinkGroup::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    for (const ZrRefPtr<ZrObject>& object : m_kObjects) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(ZrSceneNames::NAME_OBJECT);
        if (!stream.SaveObject(child.Get(), object.Get(), ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH))
            return false;
    }
    return true;
}

void ZrObjectGroup::Descriptor::Prop_SetNumObject(u32 count)
{
    if (count > MAX_OBJECT_COUNT) {
        ZR_LOG_ERROR("ZrObjectGroup::Descriptor::Prop_SetNumObject - count %u is out of range\n", count);
        return;
    }
    m_kObjects.resize(count);
}

ZrObject* ZrObjectGroup::Descriptor::Prop_GetObjectA(u32 index) const
{
    return index < m_kObjects.size() ? m_kObjects[index].Get() : nullptr;
}

void ZrObjectGroup::Descriptor::Prop_SetObject(ZrObject* object, u32 index)
{
    if (index >= m_kObjects.size()) {
        ZR_LOG_ERROR("ZrObjectGroup::Descriptor::Prop_SetObject - index %u is out of range\n", index);
        return;
    }
    m_kObjects[index] = object;
}

ZrObjectGroup::~ZrObjectGroup() = default;

bool ZrObjectGroup::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    for (const ZrRefPtr<ZrObject>& member : m_kMembers)
        RemoveElement(member.Get());
    if (!ZrLinkGroup::StreamInit(descriptor, context))
        return false;
    m_kMembers.clear();
    if (!ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        return true;
    for (const ZrRefPtr<ZrObject>& object : static_cast<const Descriptor*>(descriptor)->m_kObjects) {
        if (!object) {
            if (context)
                context->ReportError(
                    ZrConstString8("Error during initialization of object group: NULL object pointer found"));
            return false;
        }
        m_kMembers.push_back(object);
        AddElement(object.Get());
    }
    return true;
}

void ZrObjectGroup::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}
