// ZrPortraitScene: the people's animation components of a portrait bake.
#include "screens/club/ZrPortraitScene.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "screens/club/ZrPresentationPlayerDress.h"
#include "world/ZrPersonEntity.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPortraitScene, "ZrPortraitScene", ZrSceneBakerDefaultScene, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPortraitScene, 6, nullptr)

ZrPortraitScene::ZrPortraitScene() = default;

ZrPortraitScene::ZrPortraitScene(const ZrPath& path, ZrTaskContext* context) : ZrSceneBakerDefaultScene(path, context)
{
}

ZrPortraitScene::~ZrPortraitScene()
{
    m_kAnimations.clear();
}

bool ZrPortraitScene::TakeLoadedScene(ZrScene* scene)
{
    m_kAnimations.clear();
    if (!ZrSceneBakerDefaultScene::TakeLoadedScene(scene))
        return false;
    for (const ZrRefPtr<ZrEntity>& entity : m_kEntities) {
        // A footballer of the kit model wears the kit of the player the bake names.
        ZrPresentationPlayerDress::DressFromParameters(entity.Get(), m_kParameters.Get());
        ZrPersonEntity* person = ZrRttiKindCast<ZrPersonEntity>(entity.Get());
        if (!person)
            continue;
        ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(person);
        if (!animation) {
            ZrRefPtr<ZrPersonAnimationComponent> made(new ZrPersonAnimationComponent());
            if (!person->AttachComponent(made.Get()))
                continue;
            animation = made.Get();
        }
        m_kAnimations.emplace_back(animation);
    }
    return true;
}

bool ZrPortraitScene::SetAnimationFrame(f32 frame)
{
    bool ready = true;
    for (const ZrRefPtr<ZrPersonAnimationComponent>& animation : m_kAnimations)
        ready = animation->ShowFrame(frame) && ready;
    return ready;
}

void ZrPortraitScene::SetPlayer(const ZrPlayerData& player)
{
    for (const ZrRefPtr<ZrPersonAnimationComponent>& animation : m_kAnimations)
        animation->SetPlayer(player);
}
