// ZrPlayerStatsPortrait: the portrait picture's texture, its binding and the portrait scene's source.
#include "screens/match/ZrPlayerStatsPortrait.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrTask.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "core/ZrTaskWorkflowGroup.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderView.h"
#include "engine/frame/EnRenderer.h"
#include "gui/ZrFlashMovie.h"
#include "render/ZrCullingProcess.h"
#include "render/ZrOneOffFrame.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneFileLoadJob.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "world/ZrPortraitComponent.h"

#include <cstdio>

ZrPlayerStatsPortrait::ZrPlayerStatsPortrait() = default;

ZrPlayerStatsPortrait::~ZrPlayerStatsPortrait()
{
    Shutdown();
}

ZrString16 ZrPlayerStatsPortrait::PlayerRowId(u32 player)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", player ? player : 0xFFFFFFFFu);
    return ZrString16().FromUtf8(text);
}

bool ZrPlayerStatsPortrait::Initialize(ZrFlashMovie* movie, EnRenderer* renderer)
{
    m_spTexture = nullptr;
    m_uWidth = m_uHeight = 0;
    if (!movie || !movie->GetImageSize(ZrConstString8(PICTURE), m_uWidth, m_uHeight)) {
        ZR_LOG_ERROR("ZrGuiInterfaceGameHUD::InternalInit error: could not get the texture size of \"%s\"\n", PICTURE);
        m_uWidth = m_uHeight = 0;
    }
    if (m_uWidth == 0 || m_uHeight == 0) {
        ZR_LOG_ERROR("ZrPlayerStatsPortrait: the picture \"%s\" is %u x %u: no portrait is drawn\n", PICTURE, m_uWidth,
                     m_uHeight);
        return false;
    }
    if (!renderer)
        return false;
    EnTexture::FormatPreferences prefs;
    prefs.m_ePixelLayout = 6;
    prefs.m_eAlphaFmt = 2;
    prefs.m_eMipMapped = 2;
    m_spTexture = EnRenderedTexture::Create(m_uWidth, m_uHeight, renderer, prefs, 256);
    return m_spTexture != nullptr;
}

void ZrPlayerStatsPortrait::ReleasePortrait()
{
    if (m_kComponent)
        m_kComponent->RemoveUse();
    m_kComponent = nullptr;
    if (m_pGroup) {
        // The worker still reads the job: it ends before the job goes.
        m_pGroup->WaitAll();
        m_pGroup->Clear();
        m_pGroup->Release();
        m_pGroup = nullptr;
    }
    m_pLoad.reset();
    m_bLoadDone.store(false);
}

void ZrPlayerStatsPortrait::SetPlayer(ZrFlashMovie* movie, u32 player, ZrEntity* entity)
{
    if (movie && m_spTexture)
        movie->SetImage(ZrConstString8(PICTURE), m_spTexture);
    if (!player)
        return;
    ReleasePortrait();
    if (entity) {
        auto* component = static_cast<ZrPortraitComponent*>(
            entity->GetComponentByRtti(ZrPortraitComponent::GetStaticRtti()));
        // A warning: the grounds' players are made without one, and the picture then only shows its loading panel.
        if (!component) {
            ZR_LOG_WARNING("ZrGuiInterfaceGameHUD::SetPlayer error: the player entity \"%s\" has no portrait "
                           "component\n",
                           entity->GetDebugName().CStr());
            return;
        }
        m_kComponent = component;
        component->AddUse();
        UpdateOnce();
        return;
    }
    m_pLoad = std::make_unique<ZrSceneFileLoadJob>();
    m_pLoad->SetPath(ZrPath(ZrString16().FromUtf8(PORTRAIT_FILE)));
    if (ZrParameterTable* parameters = m_pLoad->GetParameters())
        parameters->SetParam(ZrString8("playerRowId"), PlayerRowId(player));
    ++m_uLoads;
    if (ZrTaskScheduler::Get()) {
        ZrTaskWorkflow* workflow = ZrTaskWorkflow::Create();
        ZrTask* task = workflow ? ZrTask::Create() : nullptr;
        if (task) {
            m_pGroup = ZrTaskWorkflowGroup::Create(true);
            task->SetJob(m_pLoad.get());
            task->SetAffinityMask(ZrTask::AFFINITY_WORKERS);
            workflow->AddTask(task);
            task->Release();
            if (m_pGroup)
                m_pGroup->AddWorkflow(workflow);
            workflow->Release();
            return;
        }
        if (workflow)
            workflow->Release();
    }
    // No workers: the load runs here; the next poll ends it.
    m_pLoad->Run();
}

bool ZrPlayerStatsPortrait::PollLoad()
{
    if (!m_pLoad)
        return false;
    if (m_bLoadDone.load())
        return true;
    if (m_pGroup && !m_pGroup->Poll())
        return false;
    if (m_pGroup)
        m_pGroup->Clear();
    m_bLoadDone.store(true);
    if (!m_pLoad->IsLoaded())
        ZR_LOG_ERROR("ZrPlayerStatsPortrait: the portrait did not load from \"%s\"\n", PORTRAIT_FILE);
    return true;
}

void ZrPlayerStatsPortrait::UpdateOnce()
{
    if (!m_kComponent)
        return;
    ZrUpdateContext context;
    m_kComponent->Update(context);
}

bool ZrPlayerStatsPortrait::WaitLoad()
{
    if (m_pGroup && !m_bLoadDone.load())
        m_pGroup->WaitAll();
    return PollLoad();
}

bool ZrPlayerStatsPortrait::Draw()
{
    ZrScene* scene = m_pLoad && m_bLoadDone.load() && m_pLoad->IsLoaded() ? m_pLoad->GetScene() : nullptr;
    EnRenderer* renderer = EnRenderer::GetRenderer();
    if (!scene || !renderer || !m_spTexture)
        return false;
    ZrRendererManager* manager = ZrRendererManager::Get();
    EnPointer<En3DRenderView> view(
        new En3DRenderView(nullptr, manager ? manager->GetCullingProcess() : nullptr, false));
    bool camera = false;
    for (const ZrRefPtr<ZrObject>& element : scene->GetModuleElements()) {
        ZrObject* object = element.Get();
        if (ZrCamera* eye = ZrRttiKindCast<ZrCamera>(object)) {
            ZrCamera::SetPerspective(eye, eye->GetVerticalFov(), f32(m_uWidth) / f32(m_uHeight), eye->GetNear(),
                                     eye->GetFar());
            ZrUpdateContext context;
            eye->Update(context);
            view->SetCamera(eye->GetEnCamera());
            camera = true;
            continue;
        }
        ZrSceneObject* sceneObject = ZrRttiKindCast<ZrSceneObject>(object);
        if (!sceneObject)
            if (ZrEntity* entity = ZrRttiKindCast<ZrEntity>(object))
                sceneObject = entity->GetSceneObject();
        if (!sceneObject)
            continue;
        if (ZrSceneGraphNode* root = sceneObject->GetSceneGraphRoot())
            if (root->GetEngineObject())
                view->AppendScene(root->GetEngineObject());
        ZrUpdateContext context;
        sceneObject->Update(context);
    }
    if (!camera) {
        ZR_LOG_ERROR("ZrPlayerStatsPortrait: the portrait scene of \"%s\" has no camera\n", PORTRAIT_FILE);
        return false;
    }
    if (!m_spTarget) {
        m_spTarget = EnRenderTargetGroup::Create(m_spTexture->GetBuffer(), renderer, true, false);
        if (!m_spTarget)
            return false;
    }
    EnPointer<EnViewRenderClick> click = ZrCreateTransparentViewClick(view, m_spTarget);
    EnPointer<EnDefaultClickRenderStep> step(new EnDefaultClickRenderStep());
    ZrDrawOneOffFrame(step, click);
    click->SetRenderTargetGroup(nullptr);
    ++m_uDraws;
    return true;
}

void ZrPlayerStatsPortrait::Shutdown()
{
    ReleasePortrait();
    m_spTarget = nullptr;
    m_spTexture = nullptr;
}
