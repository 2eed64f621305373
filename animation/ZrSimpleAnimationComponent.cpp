// ZrSimpleAnimationComponent: the sequence table's authoring data, its script methods and the starts through the
// owner's controller manager.
#include "animation/ZrSimpleAnimationComponent.h"

#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrEngineControllerSequence.h"
#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "app/ZrSequenceManager.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "io/ZrStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneClassIndex.h"

namespace
{
constexpr ZrConstString16 NAME_SIMPLE_TAG{u"tag"};
constexpr ZrConstString16 NAME_SIMPLE_CUMULATIVE{u"cumulative"};
constexpr ZrConstString16 NAME_SIMPLE_PLAY_ON_ATTACH{u"play_on_attach"};
constexpr ZrConstString16 NAME_SIMPLE_SEQUENCE{u"sequence"};

void BuildSimpleAnimationComponent(ZrRttiGenericClass* type)
{
    using C = ZrSimpleAnimationComponent;
    ZrRttiRegisterMethod<C, &C::GetSequencePath>(type, "GetSequencePath");
    ZrRttiRegisterMethod<C, &C::SetSequencePath>(type, "SetSequencePath");
    ZrRttiRegisterMethod<C, &C::StartSequence>(type, "StartSequence");
    ZrRttiRegisterMethod<C, &C::StartSequenceByPath>(type, "StartSequenceByPath");
    ZrRttiRegisterMethod<C, &C::StopSequence>(type, "StopSequence");
    ZrRttiRegisterMethod<C, &C::IsPlaying>(type, "IsPlaying");
    ZrRttiRegisterMethod<C, &C::GetActiveSequence>(type, "GetActiveSequence");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSimpleAnimationComponent, "ZrSimpleAnimationComponent", ZrEntityComponent,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrSimpleAnimationComponent, 6,
                             BuildSimpleAnimationComponent)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSimpleAnimationComponent::Descriptor, "ZrSimpleAnimationComponent::Descriptor",
                             ZrDescriptor, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrSimpleAnimationComponent_Descriptor, 6,
                             nullptr)

//-----------------------------------------------------------------------------
// ZrSimpleAnimationComponent::Descriptor
//-----------------------------------------------------------------------------

bool ZrSimpleAnimationComponent::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return false;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        ZrXmlNode* child = node->GetChild(i);
        SequenceInfo info;
        if (child->HasAttribute(NAME_SIMPLE_TAG) && !stream.ReadStringAttribute(child, NAME_SIMPLE_TAG, info.m_strTag))
            return false;
        if (child->HasAttribute(NAME_SIMPLE_CUMULATIVE) &&
            !stream.ReadBoolAttribute(child, NAME_SIMPLE_CUMULATIVE, info.m_bCumulative))
            return false;
        if (child->HasAttribute(NAME_SIMPLE_PLAY_ON_ATTACH) &&
            !stream.ReadBoolAttribute(child, NAME_SIMPLE_PLAY_ON_ATTACH, info.m_bPlayOnAttach))
            return false;
        if (child->HasAttribute(NAME_SIMPLE_SEQUENCE) &&
            !stream.ReadPathAttribute(child, NAME_SIMPLE_SEQUENCE, info.m_kPath))
            return false;
        const ZrLabel8 tag = info.m_strTag.IsEmpty() ? ZrLabel8() : ZrLabel8(info.m_strTag);
        m_kSequences[tag.m_uValue] = info;
    }
    return true;
}

bool ZrSimpleAnimationComponent::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return false;
    for (const auto& [label, info] : m_kSequences) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(NAME_SIMPLE_SEQUENCE);
        ZrGameStream::WriteBoolAttribute(child.Get(), NAME_SIMPLE_CUMULATIVE, info.m_bCumulative);
        ZrGameStream::WriteBoolAttribute(child.Get(), NAME_SIMPLE_PLAY_ON_ATTACH, info.m_bPlayOnAttach);
        if (!stream.WritePathAttribute(child.Get(), NAME_SIMPLE_SEQUENCE, info.m_kPath))
            return false;
        // The text, since loading hashes it; a tag known only by its label (set by a script) keeps its number.
        if (!info.m_strTag.IsEmpty())
            ZrGameStream::WriteStringAttribute(child.Get(), NAME_SIMPLE_TAG, info.m_strTag);
        else if (label != 0)
            ZrGameStream::WriteStringAttribute(child.Get(), NAME_SIMPLE_TAG, ZrString8("%1").Arg(label));
    }
    return true;
}

//-----------------------------------------------------------------------------
// ZrSimpleAnimationComponent
//-----------------------------------------------------------------------------

ZrSimpleAnimationComponent::ZrSimpleAnimationComponent()
{
    SetHasUpdateWork(false);
}

ZrSimpleAnimationComponent::~ZrSimpleAnimationComponent() = default;

bool ZrSimpleAnimationComponent::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrEntityComponent::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        m_kSequences = static_cast<const Descriptor*>(descriptor)->m_kSequences;
    return true;
}

void ZrSimpleAnimationComponent::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    Descriptor* descriptor = new Descriptor();
    descriptor->m_kSequences = m_kSequences;
    out = descriptor;
}

ZrEntity* ZrSimpleAnimationComponent::GetOwnerEntity() const
{
    return ZrEntity::DynamicCast(GetOwner());
}

bool ZrSimpleAnimationComponent::OnTargetAttach()
{
    if (!ZrEntityComponent::OnTargetAttach())
        return false;
    ZrEntity* owner = GetOwnerEntity();
    if (!owner)
        return true;
    const auto* model = ZrRttiKindCast<ZrModel>(owner->GetSceneObject());
    if (model && model->AreCollectionsPending()) {
        m_bAttachPending = true;
        SetHasUpdateWork(true);
        return true;
    }
    StartOnAttach();
    return true;
}

void ZrSimpleAnimationComponent::Update(ZrUpdateContext& context)
{
    ZrEntityComponent::Update(context);
    if (!m_bAttachPending)
        return;
    const ZrEntity* owner = GetOwnerEntity();
    const auto* model = owner ? ZrRttiKindCast<ZrModel>(owner->GetSceneObject()) : nullptr;
    if (model && model->AreCollectionsPending())
        return;
    m_bAttachPending = false;
    SetHasUpdateWork(false);
    StartOnAttach();
}

void ZrSimpleAnimationComponent::StartOnAttach()
{
    ZrEntity* owner = GetOwnerEntity();
    if (!owner)
        return;
    if (!owner->GetControllerManager())
        owner->CreateControllerManager(false);
    for (const auto& [label, info] : m_kSequences) {
        if (!info.m_bPlayOnAttach)
            continue;
        // A prop whose animation cannot start stands still: refusing it would make its whole level unloadable.
        if (!StartSequence(ZrLabel8::FromValue(label)))
            ZR_LOG_WARNING("ZrSimpleAnimationComponent: %s could not start its sequence on attach\n",
                           owner->GetName().CStr());
        return;
    }
}

bool ZrSimpleAnimationComponent::OnTargetDetach(bool bulk)
{
    m_kActive = nullptr;
    m_bAttachPending = false;
    if (ZrEntity* owner = GetOwnerEntity())
        owner->ReleaseControllerManager();
    return ZrEntityComponent::OnTargetDetach(bulk);
}

ZrPath ZrSimpleAnimationComponent::GetSequencePath(ZrLabel8 tag) const
{
    auto found = m_kSequences.find(tag.m_uValue);
    return found == m_kSequences.end() ? ZrPath() : found->second.m_kPath;
}

void ZrSimpleAnimationComponent::SetSequencePath(ZrLabel8 tag, const ZrPath& path)
{
    auto found = m_kSequences.find(tag.m_uValue);
    if (found != m_kSequences.end()) {
        found->second.m_kPath = path;
        return;
    }
    ZR_LOG_WARNING("%s", "ZrSimpleAnimationComponent::SetSequencePath: SequenceInfo not found\n");
    SequenceInfo info;
    info.m_kPath = path;
    m_kSequences[tag.m_uValue] = info;
}

bool ZrSimpleAnimationComponent::StartSequence(ZrLabel8 tag)
{
    ZrEntity* owner = GetOwnerEntity();
    auto found = m_kSequences.find(tag.m_uValue);
    if (!owner || found == m_kSequences.end())
        return false;
    ZrSequenceManager* sequences = ZrSequenceManager::Instance();
    ZrEngineControllerManager* manager = owner->GetControllerManager();
    if (!sequences || !manager)
        return false;
    ZrRefPtr<ZrEngineSequenceData> data = sequences->LoadSequence(found->second.m_kPath, owner->GetSceneGraph());
    if (!data)
        return false;
    manager->AddSequenceData(data.Get());
    m_kActive = manager->ActivateSequence(data.Get(), 0, 1.0f, 0.0f, -1.0f, 0.0f);
    return m_kActive != nullptr;
}

bool ZrSimpleAnimationComponent::StartSequenceByPath(ZrLabel8 tag, const ZrPath& path)
{
    SetSequencePath(tag, path);
    return StartSequence(tag);
}

bool ZrSimpleAnimationComponent::StopSequence()
{
    if (ZrEntity* owner = GetOwnerEntity()) {
        if (ZrEngineControllerManager* manager = owner->GetControllerManager()) {
            manager->DeactivateAll(0.0f);
            manager->RemoveAllSequences();
        }
    }
    m_kActive = nullptr;
    return true;
}

bool ZrSimpleAnimationComponent::IsPlaying() const
{
    return m_kActive && m_kActive->GetState() == ZrEngineControllerSequence::STATE_RUNNING;
}

ZrEngineControllerSequence* ZrSimpleAnimationComponent::GetActiveSequence() const
{
    return m_kActive.Get();
}
