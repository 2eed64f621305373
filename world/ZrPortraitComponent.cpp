// ZrPortraitComponent: the portrait record's reflection, its uses and its update.
#include "world/ZrPortraitComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrErrorContext.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "screens/club/ZrPortraitScene.h"

namespace
{
constexpr ZrConstString16 NAME_SCENE{u"scene"};
constexpr ZrConstString16 NAME_PATH{u"path"};
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPortraitComponent, "ZrPortraitComponent", ZrEntityComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPortraitComponent,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT, nullptr)

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPortraitComponent::Descriptor, "ZrPortraitComponent::Descriptor", ZrDescriptor,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPortraitComponent_Descriptor, 6, nullptr)

bool ZrPortraitComponent::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    ZrXmlNode* scene = nullptr;
    if (!node || !node->GetRequiredChild(NAME_SCENE, &stream, &scene))
        return false;
    if (!stream.ReadPathAttribute(scene, NAME_PATH, m_kScenePath, &m_strScenePathText))
        return false;
    m_pStreamOwner = stream.GetScene();
    return true;
}

bool ZrPortraitComponent::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return false;
    ZrRefPtr<ZrXmlNode> scene = node->AddChild(NAME_SCENE);
    return scene && stream.WritePathAttribute(scene.Get(), NAME_PATH, m_kScenePath, m_strScenePathText);
}

ZrPortraitComponent::ZrPortraitComponent() = default;
ZrPortraitComponent::~ZrPortraitComponent() = default;

void ZrPortraitComponent::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrPortraitComponent::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrEntityComponent::StreamInit(descriptor, context))
        return false;
    if (!descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())) {
        if (context)
            context->ReportError(ZrString8("%1 needs a ZrPortraitComponent::Descriptor").Arg(GetDebugName()));
        return false;
    }
    const auto* own = static_cast<const Descriptor*>(descriptor);
    m_kScene = new ZrPortraitScene(own->m_kScenePath, nullptr);
    return true;
}

void ZrPortraitComponent::SetPortraitScene(ZrPortraitScene* scene)
{
    m_kScene = scene;
}

void ZrPortraitComponent::Update(ZrUpdateContext& context)
{
    ZrEntityComponent::Update(context);
    if (m_uUseCount == 0)
        return;
    const ZrComponentsTarget* owner = GetOwner();
    const auto* data = owner ? static_cast<const ZrPlayerDataComponent*>(
                                   owner->GetComponentByRtti(ZrPlayerDataComponent::GetStaticRtti()))
                             : nullptr;
    if (data && data->HasPlayer()) {
        m_kPlayer = data->GetPlayerData();
        if (m_kScene)
            m_kScene->SetPlayer(m_kPlayer);
    }
    if (m_kScene) {
        m_kScene->UpdateScene();
        ++m_uSceneUpdates;
    }
}
