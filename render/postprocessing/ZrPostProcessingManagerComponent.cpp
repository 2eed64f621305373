// ZrPostProcessingManagerComponent: registration with the post-processing manager, the authoring format and the
// classes' reflection.
#include "render/postprocessing/ZrPostProcessingManagerComponent.h"

#include "app/ZrGameStream.h"
#include "app/ZrPostProcessingManager.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"

namespace
{
const ZrConstString16 NAME_PP_EFFECT(u"effect");
const ZrConstString16 NAME_PP_ENABLED(u"enabled");
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPostProcessingManagerComponent, "ZrPostProcessingManagerComponent", ZrLevelComponent,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrPostProcessingManagerComponent, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPostProcessingManagerComponent::Descriptor,
                             "ZrPostProcessingManagerComponent::Descriptor", ZrDescriptor, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrPostProcessingManagerComponent_Descriptor, 6, nullptr)

bool ZrPostProcessingManagerComponent::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    m_aEffects.clear();
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return true;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        ZrXmlNode* child = node->GetChild(i);
        if (ZrSameText(child->GetName(), ZrSceneNames::NAME_PARAMS))
            continue;
        if (!ZrSameText(child->GetName(), NAME_PP_EFFECT)) {
            stream.ReportError(ZrString8("Found an unexpected <%1> node when parsing post-processing effects")
                                   .Arg(ZrToUtf8(child->GetName())));
            return false;
        }
        ZrRefPtr<ZrObject> object = stream.LoadObject(child, ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH,
                                                      ZrPostProcessingEffect::GetStaticRtti(), nullptr);
        if (!object)
            return false;
        bool enabled = true;
        if (child->HasAttribute(NAME_PP_ENABLED) && !stream.ReadBoolAttribute(child, NAME_PP_ENABLED, enabled))
            return false;
        auto* effect = static_cast<ZrPostProcessingEffect*>(object.Get());
        effect->SetEnabled(enabled);
        effect->SetDirty();
        m_aEffects.emplace_back(effect);
    }
    return true;
}

bool ZrPostProcessingManagerComponent::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    for (const ZrRefPtr<ZrPostProcessingEffect>& effect : m_aEffects) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(NAME_PP_EFFECT);
        if (!stream.SaveObject(child.Get(), effect.Get(), ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH))
            return false;
    }
    return true;
}

bool ZrPostProcessingManagerComponent::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    if (!ZrPostProcessingManager::IsCreated()) {
        ZR_LOG_ERROR("The post-processing effects manager is not initialized\n");
        return false;
    }
    for (const ZrRefPtr<ZrPostProcessingEffect>& effect : m_aEffects)
        ZrPostProcessingManager::Get()->AddEffect(effect.Get());
    return true;
}

bool ZrPostProcessingManagerComponent::OnTargetDetach(bool bulk)
{
    if (ZrPostProcessingManager* manager = ZrPostProcessingManager::Get())
        for (const ZrRefPtr<ZrPostProcessingEffect>& effect : m_aEffects)
            manager->RemoveEffect(effect.Get());
    return ZrLevelComponent::OnTargetDetach(bulk);
}

bool ZrPostProcessingManagerComponent::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrLevelComponent::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        m_aEffects = static_cast<const Descriptor*>(descriptor)->m_aEffects;
    return true;
}

void ZrPostProcessingManagerComponent::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}
