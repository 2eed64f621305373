// ZrPortraitComponent: the portrait record's reflection, its uses and its update.
#include "world/ZrPortraitComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "rtti/ZrRttiClass.h"
#include "screens/club/ZrPortraitScene.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPortraitComponent, "ZrPortraitComponent", ZrEntityComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPortraitComponent,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT, nullptr)

ZrPortraitComponent::ZrPortraitComponent() = default;
ZrPortraitComponent::~ZrPortraitComponent() = default;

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
    if (data && data->HasPlayer())
        m_kPlayer = data->GetPlayerData();
    if (m_kScene) {
        m_kScene->UpdateScene();
        ++m_uSceneUpdates;
    }
}
