// ZrAudioObject: the reflected classes of the audio scene object and its descriptor, and the link that hangs the
// object under another scene object.
#include "media/audio/ZrAudioObject.h"

#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "engine/main/EnNode.h"
#include "media/audio/ZrAudioClassIndex.h"
#include "rtti/ZrCallbackList.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraphNode.h"

namespace
{
constexpr ZrConstString16 NAME_ATTACH_TO_LINK{u"attach_to_link"};
constexpr ZrConstString16 NAME_LINK{u"link"};

// The script methods in registration order; each calls the subclass's operation.
void BuildAudioObject(ZrRttiGenericClass* type)
{
    using A = ZrAudioObject;
    ZrRttiRegisterMethod<A, &A::SetMuted>(type, "SetMuted");
    ZrRttiRegisterMethod<A, &A::IsMuted>(type, "IsMuted");
    ZrRttiRegisterMethod<A, &A::SetPaused>(type, "SetPaused");
    ZrRttiRegisterMethod<A, &A::IsPaused>(type, "IsPaused");
}

// Answers the link of the requesting audio object to its named object; unlinking leaves the node where it is.
class LinkHandler : public ZrAbstractHandler
{
public:
    bool Handle(uintptr_t requester, uintptr_t target) override
    {
        ZrObject* owner = reinterpret_cast<ZrObject*>(requester);
        if (!owner || !ZrRttiClass::IsKindOf(owner->GetRtti(), ZrAudioObject::GetStaticRtti()))
            return false;
        return static_cast<ZrAudioObject*>(owner)->AttachToLinked(reinterpret_cast<ZrObject*>(target));
    }
};
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAudioObject, "ZrAudioObject", ZrSceneObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrAudioObject, ZR_RTTI_FLAGS_NEVER_CREATED, BuildAudioObject)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAudioObject::Descriptor, "ZrAudioObject::Descriptor", ZrSceneObject::Descriptor,
                             RTTI_MODULE_AUDIO, CLASS_INDEX_ZrAudioObjectDescriptor, 6, nullptr)

bool ZrAudioObject::Descriptor::StreamLoadAttributes(ZrGameStream& stream)
{
    if (!ZrSceneObject::Descriptor::StreamLoadAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    m_bAttachToLink = false;
    m_strLinkName.Clear();
    if (node->HasAttribute(NAME_ATTACH_TO_LINK) && !stream.ReadBoolAttribute(node, NAME_ATTACH_TO_LINK, m_bAttachToLink))
        return false;
    return !node->HasAttribute(NAME_LINK) || stream.ReadStringAttribute(node, NAME_LINK, m_strLinkName);
}

bool ZrAudioObject::Descriptor::StreamSaveAttributes(ZrGameStream& stream)
{
    if (!ZrSceneObject::Descriptor::StreamSaveAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_bAttachToLink)
        ZrGameStream::WriteBoolAttribute(node, NAME_ATTACH_TO_LINK, true);
    if (!m_strLinkName.IsEmpty())
        ZrGameStream::WriteStringAttribute(node, NAME_LINK, m_strLinkName);
    return true;
}

void ZrAudioObject::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrAudioObject::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrSceneObject::StreamInit(descriptor, context))
        return false;
    if (!descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        return true;
    const Descriptor* own = static_cast<const Descriptor*>(descriptor);
    ZrLinkProvider* provider = context ? context->GetLinkProvider() : nullptr;
    if (!own->m_bAttachToLink || own->m_strLinkName.IsEmpty() || !provider)
        return true;
    ZrRefPtr<ZrCallbackList> handler(new ZrCallbackList());
    handler->PushBack(new LinkHandler(), LINK_KIND_LINK);
    provider->RequestLink(this, handler.Get(), ZrLinkProvider::Vector<ZrString8>{own->m_strLinkName}, 0);
    return true;
}

bool ZrAudioObject::AttachToLinked(ZrObject* target)
{
    if (!target || target == this)
        return false;
    ZrSceneObject* linked = nullptr;
    if (ZrRttiClass::IsKindOf(target->GetRtti(), ZrEntity::GetStaticRtti()))
        linked = static_cast<ZrEntity*>(target)->GetSceneObject();
    else
        linked = ZrSceneObject::DynamicCast(target);
    ZrSceneGraphNode* parentRoot = linked ? linked->GetSceneGraphRoot() : nullptr;
    ZrSceneGraphNode* ownRoot = GetSceneGraphRoot();
    EnNode* parent = parentRoot ? EnDynamicCast<EnNode>(parentRoot->GetEngineObject()) : nullptr;
    if (!parent || !ownRoot || !ownRoot->GetEngineObject())
        return false;
    parent->AttachChild(ownRoot->GetEngineObject(), false);
    return true;
}
