// ZrPhysicsEventsListenerComponent: a scene's contact pairs handed to a script function.
#include "physics/ZrPhysicsEventsListenerComponent.h"

#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "physics/ZrPhysicsContactPair.h"
#include "physics/ZrPhysicsModule.h"
#include "physics/ZrPhysicsSceneComponent.h"
#include "io/ZrStream.h"
#include "rtti/ZrCallbackList.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrScriptCacheManager.h"
#include "scene/ZrScene.h"

namespace
{
constexpr ZrConstString16 NAME_SCRIPT{u"script"};
constexpr ZrConstString16 NAME_PHYSICS_SCENE{u"physics_scene"};
constexpr ZrConstString16 NAME_ON_CONTACT{u"on_contact"};

// The level's answer to the scene name: a scene component gives its scene, a physics scene itself.
class SceneLinkHandler : public ZrAbstractHandler
{
public:
    bool Handle(uintptr_t requester, uintptr_t target) override
    {
        ZrObject* owner = reinterpret_cast<ZrObject*>(requester);
        ZrObject* object = reinterpret_cast<ZrObject*>(target);
        if (!owner || !object ||
            !ZrRttiClass::IsKindOf(owner->GetRtti(), ZrPhysicsEventsListenerComponent::GetStaticRtti()))
            return false;
        auto* listener = static_cast<ZrPhysicsEventsListenerComponent*>(owner);
        if (ZrRttiClass::IsKindOf(object->GetRtti(), ZrPhysicsSceneComponent::GetStaticRtti())) {
            listener->SetPhysicsScene(static_cast<ZrPhysicsSceneComponent*>(object)->GetPhysicsScene());
            return true;
        }
        if (ZrRttiClass::IsKindOf(object->GetRtti(), ZrPhysicsScene::GetStaticRtti())) {
            listener->SetPhysicsScene(static_cast<ZrPhysicsScene*>(object));
            return true;
        }
        return false;
    }
};

void BuildListener(ZrRttiGenericClass* type)
{
    using C = ZrPhysicsEventsListenerComponent;
    ZrRttiRegisterMethod<C, &C::GetPhysicsScene>(type, "GetPhysicsScene");
    ZrRttiRegisterMethod<C, &C::SetPhysicsScene>(type, "SetPhysicsScene");
    ZrRttiRegisterMethod<C, &C::GetScriptObject>(type, "GetScriptObject");
    ZrRttiRegisterMethod<C, &C::SetScriptObject>(type, "SetScriptObject");
    ZrRttiRegisterMethod<C, &C::GetOnContactFunctionName>(type, "GetOnContactFunctionName");
    ZrRttiRegisterMethod<C, &C::SetOnContactFunctionName>(type, "SetOnContactFunctionName");
}

void BuildListenerDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrPhysicsEventsListenerComponent::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetPhysicsSceneName>(type, "Prop_GetPhysicsSceneName");
    ZrRttiRegisterMethod<D, &D::Prop_SetPhysicsSceneName>(type, "Prop_SetPhysicsSceneName");
    ZrRttiRegisterMethod<D, &D::Prop_GetScriptPath>(type, "Prop_GetScriptPath");
    ZrRttiRegisterMethod<D, &D::Prop_SetScriptPath>(type, "Prop_SetScriptPath");
    ZrRttiRegisterMethod<D, &D::Prop_GetOnContactFunctionName>(type, "Prop_GetOnContactFunctionName");
    ZrRttiRegisterMethod<D, &D::Prop_SetOnContactFunctionName>(type, "Prop_SetOnContactFunctionName");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsEventsListenerComponent, "ZrPhysicsEventsListenerComponent", ZrComponent,
                             RTTI_MODULE_PHYSICS, PHYSICS_CLASS_ZrPhysicsEventsListenerComponent,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             BuildListener)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsEventsListenerComponent::Descriptor,
                             "ZrPhysicsEventsListenerComponent::Descriptor", ZrDescriptor, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsEventsListenerComponent_Descriptor,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             BuildListenerDescriptor)

bool ZrPhysicsEventsListenerComponent::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    ZrString8 scene;
    if (!node || !stream.ReadPathAttribute(node, NAME_SCRIPT, m_kScriptPath, &m_strScriptPathText) ||
        !stream.ReadStringAttribute(node, NAME_PHYSICS_SCENE, scene))
        return false;
    Prop_SetPhysicsSceneName(scene);
    m_strOnContactFunctionName = ZrString8();
    return !node->HasAttribute(NAME_ON_CONTACT) ||
           stream.ReadStringAttribute(node, NAME_ON_CONTACT, m_strOnContactFunctionName);
}

bool ZrPhysicsEventsListenerComponent::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node || !stream.WritePathAttribute(node, NAME_SCRIPT, m_kScriptPath, m_strScriptPathText))
        return false;
    ZrGameStream::WriteStringAttribute(node, NAME_PHYSICS_SCENE, m_strPhysicsSceneName);
    if (!m_strOnContactFunctionName.IsEmpty())
        ZrGameStream::WriteStringAttribute(node, NAME_ON_CONTACT, m_strOnContactFunctionName);
    return true;
}

ZrPhysicsEventsListenerComponent::~ZrPhysicsEventsListenerComponent()
{
    SetPhysicsScene(nullptr);
}

bool ZrPhysicsEventsListenerComponent::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrComponent::StreamInit(descriptor, context))
        return false;
    if (!descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())) {
        SetRunning(false);
        return true;
    }
    const Descriptor& own = *static_cast<const Descriptor*>(descriptor);
    // A descriptor made in code may name no script: the listener then only keeps its scene.
    if (!own.m_kScriptPath.IsEmpty()) {
        ZrScriptCacheManager* cache = ZrScriptCacheManager::Instance();
        ZrRefPtr<ZrScriptObject> script = cache ? cache->LoadScriptObject(own.m_kScriptPath, nullptr) : nullptr;
        if (!script) {
            if (context)
                context->ReportError(ZrString8("Cannot load a script: %1").Arg(own.m_kScriptPath.ToString16()));
            return false;
        }
        m_spScriptObject = script;
    }
    if (ZrLinkProvider* provider = context ? context->GetLinkProvider() : nullptr) {
        if (!own.m_kLinkNames.empty()) {
            ZrRefPtr<ZrCallbackList> handler(new ZrCallbackList());
            handler->PushBack(new SceneLinkHandler(), LINK_KIND_LINK);
            ZrLinkProvider::Vector<ZrString8> names(own.m_kLinkNames.begin(), own.m_kLinkNames.end());
            provider->RequestLink(this, handler.Get(), names, 0);
        }
    }
    m_strOnContactFunctionName = own.m_strOnContactFunctionName;
    SetRunning(false);
    return true;
}

void ZrPhysicsEventsListenerComponent::SetPhysicsScene(ZrPhysicsScene* scene)
{
    const ZrDelegate handler(this, &ZrPhysicsEventsListenerComponent::OnContact);
    if (m_spPhysicsScene)
        m_spPhysicsScene->GetContactDelegates().Remove(handler);
    m_spPhysicsScene = scene;
    if (m_spPhysicsScene)
        m_spPhysicsScene->GetContactDelegates().Add(handler);
}

void ZrPhysicsEventsListenerComponent::OnContact(void* listener, void*, void* record)
{
    auto* self = static_cast<ZrPhysicsEventsListenerComponent*>(listener);
    if (!self || !record || !self->m_spScriptObject || self->m_strOnContactFunctionName.IsEmpty())
        return;
    ZrPhysicsContactPair* pair = static_cast<ZrPhysicsContactPair*>(record);
    ZrRttiArg args[1];
    ZrRttiArg::SetResult(ZrRttiType<ZrPhysicsContactPair*>::Get(), &args[0], &pair);
    // The result is dropped; a failing or missing function is the script layer's to report, and the next record is
    // still delivered.
    self->m_spScriptObject->CallFunction(self->m_strOnContactFunctionName.CStr(), args, 1, nullptr, nullptr);
}

void ZrPhysicsEventsListenerComponent::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}
