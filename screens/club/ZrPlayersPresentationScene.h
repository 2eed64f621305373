// ZrPlayersPresentationScene: the bake scene of a player's presentation picture: the default bake scene drawn into
// the box of a loading-screen template (the template's picture behind it), with "Player_Model" frozen in its pose.
#pragma once

#include "app/ZrTexture.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "render/ZrSceneBakerDefaultScene.h"

#include <vector>

class ZrEntity;
class ZrPlayersPresentationInformation;

class ZrPlayersPresentationScene : public ZrSceneBakerDefaultScene
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrPlayersPresentationScene();
    // The scene to load and the bake's parameter set (its values fill the scene's references; may be null).
    ZrPlayersPresentationScene(const ZrPath& scene, ZrParameterTable* bakeParameters);
    ~ZrPlayersPresentationScene() override;

    void SetPose(ZrLabel8 first, ZrLabel8 second, f32 time);
    f32 GetPoseTime() const { return m_fPoseTime; }
    // The baked size; the aspect becomes the template box's.
    void SetOutputSize(u32 width, u32 height);
    // The template is drawn from a generator of its own with this seed, never from the game's generators, so that
    // a bake (on a worker, at whatever time) leaves the game's random sequence alone.
    void SetTemplateSeed(u32 seed) { m_uTemplateSeed = seed; }
    // 1 .. ZR_GAME_PLAYERS_PRESENTATION_LOADING_TEMPLATE_MAX for the seed.
    static u32 ChooseTemplate(u32 seed);
    static ZrPath MakeTemplatePath(u32 number);

    // The base load, the template behind a sized output and the camera's viewport on its box, the frustum at the
    // scene's aspect, and "Player_Model" set playing its pose; false when the template does not load.
    bool LoadScene() override;
    // The base update, then "Player_Model" and what is attached to it at the pose's time; the information board
    // is found.
    bool UpdateScene() override;
    // With a template: a click that draws the information board's movie into its texture (nothing else draws it
    // in a bake), then the template over the whole target, then the scene.
    EnPointer<EnViewRenderClick> CreateViewRenderClick() override;

    ZrTexture* GetBackground() const { return m_kBackground.Get(); }
    u32 GetOutputWidth() const { return m_uOutputWidth; }
    u32 GetOutputHeight() const { return m_uOutputHeight; }
    f32 GetAspect() const { return m_fAspect; }
    u32 GetTemplateNumber() const { return m_uTemplate; }
    ZrEntity* GetPlayerModel() const { return m_pPlayerModel; }
    const std::vector<ZrRefPtr<ZrPlayersPresentationInformation>>& GetBoards() const { return m_kBoards; }

private:
    ZrEntity* FindPlayerModel() const;

    ZrRefPtr<ZrTexture> m_kBackground;
    u32 m_uOutputWidth = 0;
    u32 m_uOutputHeight = 0;
    f32 m_fAspect;
    ZrLabel8 m_kPoseFirst;
    ZrLabel8 m_kPoseSecond;
    f32 m_fPoseTime = 0.0f;
    u32 m_uTemplateSeed = 0;
    u32 m_uTemplate = 0;
    ZrEntity* m_pPlayerModel = nullptr;
    std::vector<ZrRefPtr<ZrPlayersPresentationInformation>> m_kBoards;
};
