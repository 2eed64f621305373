// ZrSceneInstance: its descriptor, enabling and disabling through module changes, listeners, and the reflection.
#include "scene/ZrSceneInstance.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "io/ZrStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrLinkGroup.h"
#include "app/ZrEntity.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrSceneNames.h"

#include <algorithm>

namespace
{
void BuildSceneInstance(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrSceneInstance, &ZrSceneInstance::Prop_GetTranslation>(type, "Prop_GetTranslation");
    ZrRttiRegisterMethod<ZrSceneInstance, &ZrSceneInstance::Prop_SetTranslation>(type, "Prop_SetTranslation");
    ZrRttiRegisterMethod<ZrSceneInstance, &ZrSceneInstance::Prop_GetRotation>(type, "Prop_GetRotation");
    ZrRttiRegisterMethod<ZrSceneInstance, &ZrSceneInstance::Prop_SetRotation>(type, "Prop_SetRotation");
    ZrRttiRegisterMethod<ZrSceneInstance, &ZrSceneInstance::Prop_GetScale>(type, "Prop_GetScale");
    ZrRttiRegisterMethod<ZrSceneInstance, &ZrSceneInstance::Prop_SetScale>(type, "Prop_SetScale");
}

void BuildSceneInstanceDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrSceneInstance::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetEnabled>(type, "Prop_GetEnabled");
    ZrRttiRegisterMethod<D, &D::Prop_SetEnabled>(type, "Prop_SetEnabled");
    ZrRttiRegisterMethod<D, &D::Prop_GetPath>(type, "Prop_GetPath");
    ZrRttiRegisterMethod<D, &D::Prop_SetPath>(type, "Prop_SetPath");
    ZrRttiRegisterMethod<D, &D::Prop_GetTranslation>(type, "Prop_GetTranslation");
    ZrRttiRegisterMethod<D, &D::Prop_SetTranslation>(type, "Prop_SetTranslation");
    ZrRttiRegisterMethod<D, &D::Prop_GetRotation>(type, "Prop_GetRotation");
    ZrRttiRegisterMethod<D, &D::Prop_SetRotation>(type, "Prop_SetRotation");
    ZrRttiRegisterMethod<D, &D::Prop_GetScale>(type, "Prop_GetScale");
    ZrRttiRegisterMethod<D, &D::Prop_SetScale>(type, "Prop_SetScale");
}

bool SameVector(const ZrVec3& a, const ZrVec3& b)
{
    return a.GetX() == b.GetX() && a.GetY() == b.GetY() && a.GetZ() == b.GetZ();
}

bool SameMatrix(const ZrMat3& a, const ZrMat3& b)
{
    for (u32 i = 0; i < 9; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSceneInstance, "ZrSceneInstance", ZrObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrSceneInstance, 6, BuildSceneInstance)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSceneInstance::Descriptor, "ZrSceneInstance::Descriptor", ZrDescriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrSceneInstance_Descriptor, 6,
                             BuildSceneInstanceDescriptor)

//-----------------------------------------------------------------------------
// ZrSceneInstance::Descriptor
//-----------------------------------------------------------------------------

ZrSceneInstance::Descriptor::Descriptor() : m_kTranslation(0.0f, 0.0f, 0.0f), m_kRotation(ZrMat3::IDENTITY) {}

void ZrSceneInstance::Descriptor::Prop_SetPath(const ZrPath& path)
{
    m_kScenePath = path;
    m_strScenePathRaw.Clear();
}

bool ZrSceneInstance::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream)) {
        ZR_LOG_ERROR("ZrSceneInstance::Descriptor: the parent's load failed\n");
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!stream.ReadPathAttribute(node, ZrSceneNames::NAME_SCENE_PATH, m_kScenePath, &m_strScenePathRaw))
        return false;
    if (ZrXmlNode* child = node->FindChild(ZrSceneNames::NAME_TRANSLATION)) {
        if (!stream.ReadVectorAttribute(child, ZrSceneNames::NAME_VALUE, m_kTranslation))
            return false;
    }
    if (ZrXmlNode* child = node->FindChild(ZrSceneNames::NAME_ROTATION)) {
        if (!stream.ReadRotationAttribute(child, ZrSceneNames::NAME_VALUE, m_kRotation))
            return false;
    }
    if (ZrXmlNode* child = node->FindChild(ZrSceneNames::NAME_SCALE)) {
        if (!stream.ReadFloatAttribute(child, ZrSceneNames::NAME_VALUE, m_fScale))
            return false;
    }
    if (node->HasAttribute(ZrSceneNames::NAME_ENABLED) &&
        !stream.ReadBoolAttribute(node, ZrSceneNames::NAME_ENABLED, m_bEnabled, &m_strEnabledRaw))
        return false;
    return true;
}

bool ZrSceneInstance::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!stream.WritePathAttribute(node, ZrSceneNames::NAME_SCENE_PATH, m_kScenePath, m_strScenePathRaw))
        return false;
    if (!SameVector(m_kTranslation, ZrVec3(0.0f, 0.0f, 0.0f)))
        ZrGameStream::WriteVectorAttribute(node->AddChild(ZrSceneNames::NAME_TRANSLATION).Get(),
                                           ZrSceneNames::NAME_VALUE, m_kTranslation);
    if (!SameMatrix(m_kRotation, ZrMat3::IDENTITY))
        ZrGameStream::WriteMatrixAttribute(node->AddChild(ZrSceneNames::NAME_ROTATION).Get(), ZrSceneNames::NAME_VALUE,
                                           m_kRotation);
    if (m_fScale != 1.0f)
        ZrGameStream::WriteFloatAttribute(node->AddChild(ZrSceneNames::NAME_SCALE).Get(), ZrSceneNames::NAME_VALUE,
                                          m_fScale);
    ZrGameStream::WriteBoolAttribute(node, ZrSceneNames::NAME_ENABLED, m_bEnabled, m_strEnabledRaw);
    return true;
}

//-----------------------------------------------------------------------------
// ZrSceneInstance
//-----------------------------------------------------------------------------

ZrSceneInstance::ZrSceneInstance() : m_kLinkGroup(new ZrLinkGroup())
{
}

ZrSceneInstance::~ZrSceneInstance()
{
    // A module that outlives its instance must not keep pointing at it.
    if (m_kActiveModule && m_kActiveModule->GetOwner() == this)
        m_kActiveModule->SetOwner(nullptr);
}

void ZrSceneInstance::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrSceneInstance::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrObject::StreamInit(descriptor, context))
        return false;
    if (!ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())) {
        if (context)
            context->ReportError(ZrString8("%1 needs a ZrSceneInstance::Descriptor").Arg(GetDebugName()));
        return false;
    }
    const Descriptor* own = static_cast<const Descriptor*>(descriptor);
    m_kLocal = ZrTransform(own->m_kRotation, own->m_kTranslation, own->m_fScale);
    m_kRelative = m_kParent.Inverse() * m_kLocal;
    m_kScenePath = own->m_kScenePath;
    ZrLinkProvider* provider = context ? context->GetLinkProvider() : nullptr;
    if (provider)
        m_kSceneContext = provider->GetTaskContext();
    return !own->m_bEnabled || Enable(provider);
}

bool ZrSceneInstance::Enable(ZrLinkProvider* provider)
{
    if (m_kActiveModule)
        return true;
    ZrRefPtr<ZrScene> fallback;
    if (!provider) {
        fallback = new ZrScene(m_kSceneContext.Get());
        provider = fallback.Get();
    }
    ZrRefPtr<ZrLinkProvider::Module> module;
    if (!provider->LoadModule(module, m_kSceneContext.Get(), m_kScenePath))
        return false;
    return SetModule(this, module.Get());
}

bool ZrSceneInstance::Disable()
{
    return SetModule(this, nullptr);
}

void ZrSceneInstance::AddListener(ZrSceneInstanceListener* listener)
{
    m_kListeners.push_back(listener);
    if (m_kActiveModule)
        listener->OnModuleActivated(m_kActiveModule.Get());
}

void ZrSceneInstance::RemoveListener(ZrSceneInstanceListener* listener, bool tell)
{
    if (tell && m_kActiveModule)
        listener->OnModuleLeaving(m_kActiveModule.Get());
    auto found = std::find(m_kListeners.begin(), m_kListeners.end(), listener);
    if (found != m_kListeners.end())
        m_kListeners.erase(found);
}

bool ZrSceneInstance::SetModule(ZrSceneInstance* instance, ZrLinkProvider::Module* module)
{
    ZrLinkProvider::Module* old = instance->m_kActiveModule.Get();
    if (module == old)
        return true;
    if (old && !old->GetOwner()) {
        ZR_LOG_ERROR("ZrLinkProvider::SetModule error: the old active module for \"%s\" has no owner\n",
                     instance->GetName().CStr());
        return false;
    }
    // Checked before anything changes, so that a refused module is never made active.
    if (module && module->GetOwner()) {
        ZrObject* owner = module->GetOwner();
        ZR_LOG_ERROR("ZrLinkProvider::SetModule error: the new active module for \"%s\" is already owned by \"%s\"\n",
                     instance->GetName().CStr(), owner->GetName().CStr());
        return false;
    }
    if (old) {
        ZrRefPtr<ZrLinkProvider::Module> leaving(old);
        old->SetOwner(nullptr);
        for (ZrSceneInstanceListener* listener : ZrLinkProvider::Vector<ZrSceneInstanceListener*>(instance->m_kListeners))
            listener->OnModuleLeaving(old);
        for (u32 i = 0; i < old->GetElementCount(); ++i)
            instance->m_kLinkGroup->RemoveElement(old->GetElement(i));
        instance->m_kActiveModule = nullptr;
    }
    instance->m_kActiveModule = module;
    if (module) {
        module->SetOwner(instance);
        for (ZrSceneInstanceListener* listener : ZrLinkProvider::Vector<ZrSceneInstanceListener*>(instance->m_kListeners))
            listener->OnModuleActivated(module);
        for (u32 i = 0; i < module->GetElementCount(); ++i)
            instance->m_kLinkGroup->AddElement(module->GetElement(i));
    }
    return true;
}

//-----------------------------------------------------------------------------
// Transforms of the placed content
//-----------------------------------------------------------------------------

ZrSceneInstance* ZrSceneInstance::DynamicCast(ZrObject* object)
{
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), GetStaticRtti()))
        return nullptr;
    return static_cast<ZrSceneInstance*>(object);
}

void ZrSceneInstance::Prop_SetTranslation(const ZrVec3& translation)
{
    m_kLocal.m_vTranslation = translation;
    ApplyToModule();
}

void ZrSceneInstance::Prop_SetRotation(const ZrMat3& rotation)
{
    m_kLocal.m_mRotation = rotation;
    ApplyToModule();
}

void ZrSceneInstance::Prop_SetScale(float scale)
{
    m_kLocal.m_fScale = scale;
    ApplyToModule();
}

void ZrSceneInstance::ApplyToModule()
{
    m_kRelative = m_kParent.Inverse() * m_kLocal;
    if (!m_kActiveModule)
        return;
    for (u32 i = 0; i < m_kActiveModule->GetElementCount(); ++i)
        MultiplyLocalTransform(m_kLocal, m_kActiveModule->GetElement(i), false);
}

ZrSceneGraphNode* ZrSceneInstance::GetElementRootNode(ZrObject* element)
{
    if (!element)
        return nullptr;
    const ZrRttiGenericClass* type = element->GetRtti();
    if (ZrRttiClass::IsKindOf(type, ZrEntity::GetStaticRtti())) {
        ZrSceneObject* object = static_cast<ZrEntity*>(element)->GetSceneObject();
        return object ? object->GetSceneGraphRoot() : nullptr;
    }
    if (ZrRttiClass::IsKindOf(type, ZrSceneObject::GetStaticRtti()))
        return static_cast<ZrSceneObject*>(element)->GetSceneGraphRoot();
    if (ZrRttiClass::IsKindOf(type, ZrSceneGraph::GetStaticRtti()))
        return static_cast<ZrSceneGraph*>(element)->GetRootNode();
    return nullptr;
}

void ZrSceneInstance::AddLocalTransform(ZrObject* element)
{
    ZrSceneGraphNode* node = GetElementRootNode(element);
    if (!node)
        return;
    ZrRefPtr<ZrVirtualNodeTransformHandler> handler(new ZrVirtualNodeTransformHandler);
    m_kHandlers[node] = handler;
    node->AddTransformHandler(handler.Get(), true);
}

void ZrSceneInstance::RemoveLocalTransform(ZrObject* element)
{
    ZrSceneGraphNode* node = GetElementRootNode(element);
    if (!node)
        return;
    auto found = m_kHandlers.find(node);
    if (found == m_kHandlers.end()) {
        ZR_LOG_ERROR("ZrSceneInstance::Impl::RemoveLocalTransform error: could not find the handler for \"%s\" in the "
                     "map\n",
                     element->GetDebugName().CStr());
        return;
    }
    node->RemoveTransformHandler(found->second.Get());
    m_kHandlers.erase(found);
}

void ZrSceneInstance::MultiplyLocalTransform(const ZrTransform& transform, ZrObject* element, bool report)
{
    if (ZrSceneGraphNode* node = GetElementRootNode(element)) {
        ZrVirtualNodeTransformHandler* handler = ZrVirtualNodeTransformHandler::Cast(node->GetTransformHandler());
        if (handler) {
            handler->SetOffset(transform);
            handler->Apply();
        } else if (report) {
            ZR_LOG_ERROR("ZrSceneInstance::Impl::MultiplyLocalTransform error: the root scene graph node of \"%s\" "
                         "does not have a transform handler of type %s\n",
                         element->GetDebugName().CStr(), "ZrVirtualNodeTransformHandler");
        }
        return;
    }
    if (ZrSceneInstance* nested = DynamicCast(element)) {
        nested->m_kParent = transform;
        nested->m_kLocal = transform * nested->m_kRelative;
        if (nested->m_kActiveModule)
            for (u32 i = 0; i < nested->m_kActiveModule->GetElementCount(); ++i)
                MultiplyLocalTransform(nested->m_kLocal, nested->m_kActiveModule->GetElement(i), false);
    }
}
