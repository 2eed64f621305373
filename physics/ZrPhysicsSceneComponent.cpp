// ZrPhysicsSceneComponent: a level's physics scene, initialised on attach, stepped per update, released on detach.
#include "physics/ZrPhysicsSceneComponent.h"

#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "app/ZrScreen.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "physics/ZrPhysXStream.h"
#include "physics/ZrPhysicsActor.h"
#include "physics/ZrPhysicsCloth.h"
#include "physics/ZrPhysicsModule.h"
#include "physics/ZrPhysicsObject.h"
#include "io/ZrStream.h"
#include "rtti/ZrCallbackList.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrScene.h"
#include "scene/ZrUpdateContext.h"

namespace
{
constexpr ZrConstString16 SCENE_KEY_NXU{u"nxu"};
constexpr ZrConstString16 SCENE_KEY_PATH{u"path"};
constexpr ZrConstString16 SCENE_KEY_SCENE{u"scene"};
constexpr ZrConstString16 SCENE_KEY_DEBUG_RENDER{u"debug_render"};
constexpr ZrConstString16 SCENE_KEY_VALUE{u"value"};
constexpr ZrConstString16 SCENE_KEY_PHYSICS_OBJECT{u"physics_object"};
constexpr ZrConstString16 SCENE_KEY_ID{u"id"};

// The level's answer to one named physics object: attached to the component's scene.
class ObjectLinkHandler : public ZrAbstractHandler
{
public:
    bool Handle(uintptr_t requester, uintptr_t target) override
    {
        ZrObject* owner = reinterpret_cast<ZrObject*>(requester);
        ZrObject* object = reinterpret_cast<ZrObject*>(target);
        if (!owner || !object || !ZrRttiClass::IsKindOf(owner->GetRtti(), ZrPhysicsSceneComponent::GetStaticRtti()) ||
            !ZrRttiClass::IsKindOf(object->GetRtti(), ZrPhysicsObject::GetStaticRtti()))
            return false;
        ZrPhysicsScene* scene = static_cast<ZrPhysicsSceneComponent*>(owner)->GetPhysicsScene();
        auto* physicsObject = static_cast<ZrPhysicsObject*>(object);
        // A level actor over one of the file's actors (the same file, read by the actor itself) takes the place of
        // the scene's own copy of it: the body exists once, named and tagged as the level says.
        const ZrPhysicsActor* actor = ZrRttiKindCast<ZrPhysicsActor>(physicsObject);
        ZrPhysXStreamScene* own = scene ? scene->GetStreamScene() : nullptr;
        ZrPhysXStreamActor* replaced =
            own && actor && actor->GetStreamActor() ? own->FindActor(actor->GetStreamActor()->GetId()) : nullptr;
        for (u32 i = replaced ? scene->GetPhysicsObjectCount() : 0; i-- > 0;) {
            ZrPhysicsActor* made = ZrRttiKindCast<ZrPhysicsActor>(scene->GetPhysicsObject(i));
            if (made && made != actor && made->GetStreamActor() == replaced)
                scene->DetachPhysicsObject(made);
        }
        // So does a level cloth over one of the file's cloths: the scene's own has no target mesh to be made from.
        const ZrPhysicsCloth* cloth = ZrRttiKindCast<ZrPhysicsCloth>(physicsObject);
        ZrPhysXStreamCloth* replacedCloth =
            own && cloth && cloth->GetStreamCloth() ? own->FindCloth(cloth->GetStreamCloth()->GetId()) : nullptr;
        for (u32 i = replacedCloth ? scene->GetPhysicsObjectCount() : 0; i-- > 0;) {
            ZrPhysicsCloth* made = ZrRttiKindCast<ZrPhysicsCloth>(scene->GetPhysicsObject(i));
            if (made && made != cloth && made->GetStreamCloth() == replacedCloth)
                scene->DetachPhysicsObject(made);
        }
        if (!scene || !scene->AttachPhysicsObject(physicsObject)) {
            ZR_LOG_ERROR("Cannot attach %s to %s\n", physicsObject->GetDebugName().CStr(),
                         scene ? scene->GetDebugName().CStr() : "no scene");
            return false;
        }
        return true;
    }
};

void BuildSceneComponent(ZrRttiGenericClass* type)
{
    using C = ZrPhysicsSceneComponent;
    ZrRttiRegisterMethod<C, &C::GetPhysicsScene>(type, "GetPhysicsScene");
}

void BuildSceneComponentDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrPhysicsSceneComponent::Descriptor;
    ZrRttiRegisterMethod<D, &D::GetNxuStreamPath>(type, "GetNxuStreamPath");
    ZrRttiRegisterMethod<D, &D::SetNxuStreamPath>(type, "SetNxuStreamPath");
    ZrRttiRegisterMethod<D, &D::GetNxuSceneId>(type, "GetNxuSceneId");
    ZrRttiRegisterMethod<D, &D::SetNxuSceneId>(type, "SetNxuSceneId");
    ZrRttiRegisterMethod<D, &D::GetPhysicsObject>(type, "GetPhysicsObject");
    ZrRttiRegisterMethod<D, &D::SetPhysicsObject>(type, "SetPhysicsObject");
    ZrRttiRegisterMethod<D, &D::GetNumPhysicsObject>(type, "GetNumPhysicsObject");
    ZrRttiRegisterMethod<D, &D::SetNumPhysicsObject>(type, "SetNumPhysicsObject");
    ZrRttiRegisterMethod<D, &D::GetDebugRenderEnabled>(type, "GetDebugRenderEnabled");
    ZrRttiRegisterMethod<D, &D::SetDebugRenderEnabled>(type, "SetDebugRenderEnabled");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsSceneComponent, "ZrPhysicsSceneComponent", ZrLevelComponent, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsSceneComponent,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             BuildSceneComponent)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsSceneComponent::Descriptor, "ZrPhysicsSceneComponent::Descriptor", ZrDescriptor,
                             RTTI_MODULE_PHYSICS, PHYSICS_CLASS_ZrPhysicsSceneComponent_Descriptor,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             BuildSceneComponentDescriptor)

ZrPhysicsSceneComponent::ZrPhysicsSceneComponent()
{
    SetRunning(true);
    SetPreUpdateEnabled(true);
}

bool ZrPhysicsSceneComponent::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return false;
    m_kNxuStreamPath = ZrPath();
    m_strNxuStreamPathText = ZrString16();
    m_strNxuSceneId = ZrString8();
    m_bDebugRenderEnabled = false;
    m_kPhysicsObjects.clear();
    if (ZrXmlNode* nxu = node->FindChild(SCENE_KEY_NXU))
        if (!stream.ReadPathAttribute(nxu, SCENE_KEY_PATH, m_kNxuStreamPath, &m_strNxuStreamPathText) ||
            !stream.ReadStringAttribute(nxu, SCENE_KEY_SCENE, m_strNxuSceneId))
            return false;
    if (ZrXmlNode* debug = node->FindChild(SCENE_KEY_DEBUG_RENDER))
        if (!stream.ReadBoolAttribute(debug, SCENE_KEY_VALUE, m_bDebugRenderEnabled))
            return false;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        ZrXmlNode* child = node->GetChild(i);
        if (!child || child->GetName() != SCENE_KEY_PHYSICS_OBJECT)
            continue;
        ZrString8 id;
        if (!stream.ReadStringAttribute(child, SCENE_KEY_ID, id))
            return false;
        m_kPhysicsObjects.push_back(id);
    }
    return true;
}

bool ZrPhysicsSceneComponent::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return false;
    if (!m_kNxuStreamPath.IsEmpty()) {
        ZrRefPtr<ZrXmlNode> nxu = node->AddChild(SCENE_KEY_NXU);
        if (!stream.WritePathAttribute(nxu.Get(), SCENE_KEY_PATH, m_kNxuStreamPath, m_strNxuStreamPathText))
            return false;
        ZrGameStream::WriteStringAttribute(nxu.Get(), SCENE_KEY_SCENE, m_strNxuSceneId);
    }
    ZrRefPtr<ZrXmlNode> debug = node->AddChild(SCENE_KEY_DEBUG_RENDER);
    ZrGameStream::WriteBoolAttribute(debug.Get(), SCENE_KEY_VALUE, m_bDebugRenderEnabled);
    for (const ZrString8& id : m_kPhysicsObjects) {
        ZrRefPtr<ZrXmlNode> object = node->AddChild(SCENE_KEY_PHYSICS_OBJECT);
        ZrGameStream::WriteStringAttribute(object.Get(), SCENE_KEY_ID, id);
    }
    return true;
}

bool ZrPhysicsSceneComponent::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrLevelComponent::StreamInit(descriptor, context))
        return false;
    if (!descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        return true;
    const Descriptor& own = *static_cast<const Descriptor*>(descriptor);
    const auto fail = [context](const ZrString8& text) {
        if (context)
            context->ReportError(text);
        return false;
    };
    ZrRefPtr<ZrPhysXStreamScene> streamScene;
    if (own.m_kNxuStreamPath.IsValid() && !own.m_kNxuStreamPath.IsEmpty()) {
        ZrRefPtr<ZrPhysXStream> stream = new ZrPhysXStream;
        if (!stream->Load(own.m_kNxuStreamPath))
            return fail(stream->GetErrorText());
        streamScene = stream->FindScene(own.m_strNxuSceneId);
        if (!streamScene)
            return fail(ZrString8("Cannot find a \"%1\" scene in %2")
                            .Arg(own.m_strNxuSceneId)
                            .Arg(ZrNarrow(own.m_kNxuStreamPath.ToString16())));
    } else
        streamScene = ZrPhysXStreamScene::CreateEmpty(); // a scene the level fills itself
    m_spPhysicsScene = ZrPhysicsScene::Create(streamScene.Get(), false);
    if (!m_spPhysicsScene)
        return fail(ZrString8("Cannot create the physics scene wrapped by %1").Arg(GetDebugName()));
    m_spPhysicsScene->SetDebugRenderEnabled(own.m_bDebugRenderEnabled);
    ZrLinkProvider* provider = context ? context->GetLinkProvider() : nullptr;
    if (provider)
        for (const ZrString8& name : own.m_kPhysicsObjects) {
            ZrRefPtr<ZrCallbackList> handler(new ZrCallbackList());
            handler->PushBack(new ObjectLinkHandler(), LINK_KIND_LINK);
            ZrLinkProvider::Vector<ZrString8> names{name};
            provider->RequestLink(this, handler.Get(), names, 0);
        }
    return true;
}

void ZrPhysicsSceneComponent::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrPhysicsSceneComponent::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach() || !m_spPhysicsScene)
        return false;
    const bool initialized = m_spPhysicsScene->Initialize();
    if (!initialized)
        m_spPhysicsScene->Deinitialize();
    return initialized;
}

bool ZrPhysicsSceneComponent::OnTargetDetach(bool bulk)
{
    const bool released = m_spPhysicsScene && m_spPhysicsScene->Deinitialize();
    const bool detached = ZrLevelComponent::OnTargetDetach(bulk);
    return released && detached;
}

void ZrPhysicsSceneComponent::Update(ZrUpdateContext& context)
{
    const f32 step = context.GetUpdateTimeDelta();
    // Written so that a step that is not a number is skipped too.
    if (!m_spPhysicsScene || !(step > 0.0f))
        return;
    if (m_bStopsUnderLogicPause) {
        const ZrLevel* level = GetLevel();
        const ZrScreen* screen = level ? level->GetScreen() : nullptr;
        if (screen && screen->IsLogicPaused())
            return;
    }
    m_spPhysicsScene->Simulate(step);
    m_spPhysicsScene->FetchResults();
}
