// ZrPlayersPresentationScene: the template behind the scene, the box viewport, the pose and the background click.
#include "screens/club/ZrPlayersPresentationScene.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrTextureManager.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrBakingCanvas.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "engine/frame/EnRenderer.h"
#include "engine/gfx/EnGFxMovie.h"
#include "gui/ZrFlashRenderedTexture.h"
#include "scene/ZrScene.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrPresentationPlayerDress.h"
#include "screens/frontend/ZrPlayersPresentationInformation.h"

#include <algorithm>

namespace
{
constexpr u32 CAT = ZrSettings::CATEGORY_TUNABLE;
} // namespace

ZR_SETTING_UCS2(s_strPresentationTemplateBackground, "ZR_GAME_PLAYERS_PRESENTATION_LOADING_TEMPLATE_BACKGROUND", CAT,
                u"FlashImages\\LoadingScreenTemplates\\LoadingScreenTemplate_%1.dds");
ZR_SETTING_UINT(s_uPresentationTemplateMax, "ZR_GAME_PLAYERS_PRESENTATION_LOADING_TEMPLATE_MAX", CAT, 12);
ZR_SETTING_UINT(s_uPresentationBoxLeft, "ZR_GAME_PLAYERS_PRESENTATION_LOADING_TEMPLATE_BOX_LEFT", CAT, 321);
ZR_SETTING_UINT(s_uPresentationBoxTop, "ZR_GAME_PLAYERS_PRESENTATION_LOADING_TEMPLATE_BOX_TOP", CAT, 241);
ZR_SETTING_UINT(s_uPresentationBoxWidth, "ZR_GAME_PLAYERS_PRESENTATION_LOADING_TEMPLATE_BOX_WIDTH", CAT, 1280);
ZR_SETTING_UINT(s_uPresentationBoxHeight, "ZR_GAME_PLAYERS_PRESENTATION_LOADING_TEMPLATE_BOX_HEIGHT", CAT, 720);
// Declared with the scene; nothing reads them.
ZR_SETTING_FLOAT(s_fPresentationCameraFovy, "ZR_GAME_PLAYERS_PRESENTATION_CAMERA_FOVY", CAT, 34.5f);
ZR_SETTING_FLOAT(s_fPresentationCameraNear, "ZR_GAME_PLAYERS_PRESENTATION_CAMERA_NEAR", CAT, 1.5f);
ZR_SETTING_FLOAT(s_fPresentationCameraFar, "ZR_GAME_PLAYERS_PRESENTATION_CAMERA_FAR", CAT, 1000.0f);

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayersPresentationScene, "ZrPlayersPresentationScene", ZrSceneBakerDefaultScene,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayersPresentationScene, 6, nullptr)

namespace
{
f32 BoxAspect()
{
    return s_uPresentationBoxHeight ? f32(s_uPresentationBoxWidth) / f32(s_uPresentationBoxHeight) : 1.0f;
}

// Draws the template over the whole target, then the scene into the camera's box.
class BackgroundClick : public EnViewRenderClick
{
public:
    BackgroundClick(EnTexture* background, const std::vector<ZrRefPtr<ZrPlayersPresentationInformation>>& boards)
        : m_spBackground(background), m_kBoards(boards)
    {
    }
    void PerformRendering(u32 frameId) override
    {
        // The board as the presentation shows it once opened, drawn on the device's thread (its movie's). A movie
        // draws through a target group of its own, so the bake's target is taken up again after it (not cleared).
        EnRenderer* renderer = EnRenderer::GetRenderer();
        EnRenderTargetGroup* target =
            renderer && renderer->IsRenderTargetGroupActive() ? renderer->GetCurrentRenderTargetGroup() : nullptr;
        for (const auto& board : m_kBoards) {
            board->ShowOpened(true);
            if (ZrFlashRenderedTexture* movie = board->GetMovie()) {
                movie->AdvanceNow();
                if (EnGFxTextureMovie* bridge = movie->GetBridgeTextureMovie())
                    bridge->DisplayNow();
            }
            board->RefreshMeshes();
        }
        if (target && !(renderer->IsRenderTargetGroupActive() && renderer->GetCurrentRenderTargetGroup() == target)) {
            if (renderer->IsRenderTargetGroupActive())
                renderer->EndUsingRenderTargetGroup();
            renderer->BeginUsingRenderTargetGroup(target, 0);
        }
        if (ZrBakingCanvas* canvas = ZrBakingCanvas::GetInstance()) {
            static const ZrBakingCanvas::TexturedVertex QUAD[4] = {{0, 0, 0, 1, 1, 1, 1, 0, 0},
                                                                   {0, 1, 0, 1, 1, 1, 1, 0, 1},
                                                                   {1, 0, 0, 1, 1, 1, 1, 1, 0},
                                                                   {1, 1, 0, 1, 1, 1, 1, 1, 1}};
            if (canvas->Begin()) {
                canvas->SetCamera(nullptr);
                canvas->SetDepthMode(2);
                canvas->SetAlphaBlending(false);
                canvas->DrawTextured(ZrBakingCanvas::TRIANGLE_STRIP, 4, QUAD, m_spBackground);
                canvas->End();
            }
            ZrBakingCanvas::ClearError(canvas);
        }
        EnViewRenderClick::PerformRendering(frameId);
    }

private:
    EnPointer<EnTexture> m_spBackground;
    std::vector<ZrRefPtr<ZrPlayersPresentationInformation>> m_kBoards;
};
} // namespace

ZrPlayersPresentationScene::ZrPlayersPresentationScene() : m_fAspect(BoxAspect()) {}

ZrPlayersPresentationScene::ZrPlayersPresentationScene(const ZrPath& scene, ZrParameterTable* bakeParameters)
    : ZrSceneBakerDefaultScene(scene, nullptr), m_fAspect(BoxAspect())
{
    m_kParameters.Reset(bakeParameters);
}

ZrPlayersPresentationScene::~ZrPlayersPresentationScene()
{
    m_kBackground = nullptr;
}

void ZrPlayersPresentationScene::SetPose(ZrLabel8 first, ZrLabel8 second, f32 time)
{
    m_kPoseFirst = first;
    m_kPoseSecond = second;
    m_fPoseTime = time;
}

void ZrPlayersPresentationScene::SetOutputSize(u32 width, u32 height)
{
    m_uOutputWidth = width;
    m_uOutputHeight = height;
    m_fAspect = BoxAspect();
}

u32 ZrPlayersPresentationScene::ChooseTemplate(u32 seed)
{
    ZrRandUint generator(i32(seed ^ 123459876u));
    const u32 count = std::max(1u, u32(s_uPresentationTemplateMax));
    return generator.Next() % count + 1;
}

ZrPath ZrPlayersPresentationScene::MakeTemplatePath(u32 number)
{
    return ZrPath(ZrString16(s_strPresentationTemplateBackground).Arg(number, 2, 10, u'0'));
}

ZrEntity* ZrPlayersPresentationScene::FindPlayerModel() const
{
    const ZrString8 name("Player_Model");
    for (const ZrRefPtr<ZrEntity>& entity : m_kEntities)
        if (entity->GetName() == name)
            return entity.Get();
    return nullptr;
}

bool ZrPlayersPresentationScene::LoadScene()
{
    m_kBackground = nullptr;
    m_pPlayerModel = nullptr;
    if (!ZrSceneBakerDefaultScene::LoadScene())
        return false;
    ZrCamera* camera = m_kCamera.Get();
    if (camera && m_uOutputWidth && m_uOutputHeight) {
        ZrTextureManager* textures = ZrTextureManager::Instance();
        if (!textures) {
            ZR_LOG_ERROR("ZrPlayersPresentationScene::LoadScene: ZrTextureManager is not initialized\n");
            return false;
        }
        m_uTemplate = ChooseTemplate(m_uTemplateSeed);
        ZrRefPtr<ZrTaskContext> context(new ZrTaskContext());
        m_kBackground = textures->LoadTexture(MakeTemplatePath(m_uTemplate), ZrTextureManager::LT_FLUSH_END_LOAD,
                                              context.Get());
        if (!ZrSceneBaker::IsTextureComplete(m_kBackground.Get())) {
            m_kBackground = nullptr;
            return false;
        }
        const f32 w = f32(m_uOutputWidth), h = f32(m_uOutputHeight);
        camera->SetViewport(f32(s_uPresentationBoxLeft) / w, f32(s_uPresentationBoxLeft + s_uPresentationBoxWidth) / w,
                            1.0f - f32(s_uPresentationBoxTop) / h,
                            1.0f - f32(s_uPresentationBoxTop + s_uPresentationBoxHeight) / h);
    }
    if (camera)
        ZrCamera::SetPerspective(camera, camera->GetVerticalFov(), m_fAspect, camera->GetNear(), camera->GetFar());
    m_pPlayerModel = FindPlayerModel();
    // The player of "playerRowId" wears his club's kit.
    if (m_pPlayerModel)
        ZrPresentationPlayerDress::DressFromParameters(m_pPlayerModel, m_kParameters.Get());
    if (m_pPlayerModel) {
        // The per-bake reset: the model shows, whatever a previous use left.
        m_pPlayerModel->SetVisible(true);
        ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayerModel);
        if (animation)
            animation->PlayAnimation(m_kPoseFirst, m_kPoseSecond);
    }
    return true;
}

bool ZrPlayersPresentationScene::UpdateScene()
{
    if (!ZrSceneBakerDefaultScene::UpdateScene())
        return false;
    m_kBoards.clear();
    ZrObject* named = GetLoadedScene() ? GetLoadedScene()->FindObjectByName(ZrString8("PlayerInformation")) : nullptr;
    if (auto* board = named ? ZrRttiKindCast<ZrPlayersPresentationInformation>(named) : nullptr)
        m_kBoards.emplace_back(board);
    if (!m_pPlayerModel)
        return true;
    ZrUpdateContext context;
    context.SetUpdateTime(m_fPoseTime);
    context.SetCamera(m_kCamera.Get());
    m_pPlayerModel->Update(context);
    for (u32 i = 0; i < m_pPlayerModel->GetAttachmentCount(); ++i) {
        ZrEntityAttachment* attachment = m_pPlayerModel->GetAttachment(i);
        ZrEntity* child = attachment ? attachment->GetChild() : nullptr;
        if (!child)
            continue;
        child->Update(context);
        const bool known = std::any_of(m_kEntities.begin(), m_kEntities.end(),
                                       [child](const ZrRefPtr<ZrEntity>& e) { return e.Get() == child; });
        if (known)
            continue;
        m_kEntities.emplace_back(child);
        if (ZrSceneObject* object = child->GetSceneObject())
            if (ZrSceneGraphNode* node = object->GetSceneGraphRoot())
                if (node->GetEngineObject() && m_spView)
                    m_spView->AppendScene(node->GetEngineObject());
    }
    context.SetCamera(nullptr);
    return true;
}

EnPointer<EnViewRenderClick> ZrPlayersPresentationScene::CreateViewRenderClick()
{
    EnPointer<EnViewRenderClick> base = ZrSceneBakerDefaultScene::CreateViewRenderClick();
    if (!m_kBackground || !m_kBackground->GetEnTexture())
        return base;
    EnPointer<EnViewRenderClick> click(new BackgroundClick(m_kBackground->GetEnTexture(), m_kBoards));
    if (m_spView)
        click->AppendView(m_spView);
    click->SetProcessor(base->GetProcessor());
    click->SetBackgroundColor(base->GetBackgroundColor());
    click->SetClearMode(base->GetClearMode());
    click->SetUseRendererBackgroundColor(false);
    click->SetPreProcessingCallback(&PreProcessClick, nullptr);
    click->SetPostProcessingCallback(&PostProcessClick, nullptr);
    return click;
}
