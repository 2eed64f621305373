// ZrPortraitScene: the bake scene of a player portrait: the default bake scene that also keeps the animation
// component of every person in it, so that a live portrait can be asked to show one frame of the pose.
#pragma once

#include "core/ZrRefPtr.h"
#include "data/ZrPlayerData.h"
#include "render/ZrSceneBakerDefaultScene.h"

#include <vector>

class ZrPersonAnimationComponent;

class ZrPortraitScene : public ZrSceneBakerDefaultScene
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrPortraitScene();
    ZrPortraitScene(const ZrPath& path, ZrTaskContext* context);
    ~ZrPortraitScene() override;

    // The base's taking of the loaded scene (its load here or a worker's), then each footballer is dressed in the
    // kit of the player the "playerRowId" parameter names and each person's animation component (made and
    // attached when it has none) is kept.
    bool TakeLoadedScene(ZrScene* scene) override;
    // Every kept component shows the frame; true only when all report ready.
    bool SetAnimationFrame(f32 frame);
    const std::vector<ZrRefPtr<ZrPersonAnimationComponent>>& GetAnimations() const { return m_kAnimations; }
    // Every kept animation component is given the player.
    void SetPlayer(const ZrPlayerData& player);

private:
    std::vector<ZrRefPtr<ZrPersonAnimationComponent>> m_kAnimations;
};
