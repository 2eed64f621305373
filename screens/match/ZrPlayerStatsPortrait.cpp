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
#include "gui/ZrGuiInterface.h"
#include "render/ZrCullingProcess.h"
#include "render/ZrOneOffFrame.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneFileLoadJob.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrPortraitScene.h"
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
    u32 width = 0, height = 0;
    if (!movie || !movie->GetImageSize(ZrConstString8(PICTURE), width, height)) {
        ZR_LOG_ERROR("ZrGuiInterfaceGameHUD::InternalInit error: could not get the texture size of \"%s\"\n", PICTURE);
        width = height = 0;
    }
    return CreateTexture(width, height, renderer);
}

bool ZrPlayerStatsPortrait::CreateTexture(u32 width, u32 height, EnRenderer* renderer)
{
    m_spClick = nullptr;
    m_spTarget = nullptr;
    m_spTexture = nullptr;
    m_uWidth = m_uHeight = 0;
    if (width == 0 || height == 0) {
        ZR_LOG_ERROR("ZrPlayerStatsPortrait: the picture \"%s\" is %u x %u: no portrait is drawn\n", PICTURE, width,
                     height);
        return false;
    }
    if (!renderer)
        return false;
    m_uWidth = width;
    m_uHeight = height;
    EnTexture::FormatPreferences prefs;
    prefs.m_ePixelLayout = 6;
    prefs.m_eAlphaFmt = 2;
    prefs.m_eMipMapped = 2;
    m_spTexture = EnRenderedTexture::Create(m_uWidth, m_uHeight, renderer, prefs, 256);
    return m_spTexture != nullptr;
}

void ZrPlayerStatsPortrait::ReleasePortrait()
{
    Pause();
    m_spClick = nullptr;
    m_spView = nullptr;
    m_kCamera = nullptr;
    m_kSceneObjects.clear();
    m_bViewBuilt = false;
    if (m_kComponent)
        m_kComponent->RemoveUse();
    m_kComponent = nullptr;
    m_kObjectLoad.Release();
    m_kSceneLoad.Release();
}

void ZrPlayerStatsPortrait::Load::Start(const ZrPath& path, u32 player)
{
    Release();
    m_pJob = std::make_unique<ZrSceneFileLoadJob>();
    m_pJob->SetPath(path);
    if (ZrParameterTable* parameters = m_pJob->GetParameters())
        parameters->SetParam(ZrString8("playerRowId"), PlayerRowId(player));
    // On the workers as the screens' layouts load (a scripted run loads at once, so that no worker's speed decides
    // the frame a later action sees).
    const ZrTaskScheduler* scheduler = ZrGuiInterface::AreLoadJobsOnWorkers() ? ZrTaskScheduler::Get() : nullptr;
    if (scheduler && scheduler->GetWorkerCount() > 0) {
        ZrTaskWorkflow* workflow = ZrTaskWorkflow::Create();
        ZrTask* task = workflow ? ZrTask::Create() : nullptr;
        if (task) {
            m_pGroup = ZrTaskWorkflowGroup::Create(true);
            task->SetJob(m_pJob.get());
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
    // Not on the workers: the load runs here; the next poll ends it.
    m_pJob->Run();
}

bool ZrPlayerStatsPortrait::Load::Poll()
{
    if (!m_pJob)
        return false;
    if (m_bDone)
        return true;
    if (m_pGroup && !m_pGroup->Poll())
        return false;
    if (m_pGroup)
        m_pGroup->Clear();
    m_bDone = true;
    return true;
}

bool ZrPlayerStatsPortrait::Load::Wait()
{
    if (m_pGroup && !m_bDone)
        m_pGroup->WaitAll();
    return Poll();
}

void ZrPlayerStatsPortrait::Load::Release()
{
    if (m_pGroup) {
        m_pGroup->WaitAll();
        m_pGroup->Clear();
        m_pGroup->Release();
        m_pGroup = nullptr;
    }
    m_pJob.reset();
    m_bDone = false;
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
        // His scene, dressed in his kit, is read by a worker; the main thread takes it when the load has ended
        // (another panel may have taken it meanwhile: the scene is his entity's).
        ZrPortraitScene* scene = component->GetPortraitScene();
        if (scene && !scene->GetLoadedScene()) {
            if (ZrParameterTable* parameters = scene->GetParameters())
                parameters->SetParam(ZrString8("playerRowId"), PlayerRowId(player));
            ++m_uSceneLoads;
            m_kSceneLoad.Start(scene->GetPath(), player);
        }
        return;
    }
    ++m_uLoads;
    m_kObjectLoad.Start(ZrPath(ZrString16().FromUtf8(PORTRAIT_FILE)), player);
}

bool ZrPlayerStatsPortrait::PollLoad()
{
    const bool ended = m_kObjectLoad.m_bDone;
    if (!m_kObjectLoad.Poll())
        return false;
    if (!ended && !m_kObjectLoad.m_pJob->IsLoaded())
        ZR_LOG_ERROR("ZrPlayerStatsPortrait: the portrait did not load from \"%s\"\n", PORTRAIT_FILE);
    return true;
}

void ZrPlayerStatsPortrait::TakeLoadedScene()
{
    ZrPortraitScene* scene = m_kComponent ? m_kComponent->GetPortraitScene() : nullptr;
    if (!scene || !m_kSceneLoad.Poll())
        return;
    if (!scene->GetLoadedScene() &&
        !(m_kSceneLoad.m_pJob->IsLoaded() && scene->TakeLoadedScene(m_kSceneLoad.m_pJob->GetScene())))
        ZR_LOG_ERROR("ZrPlayerStatsPortrait: the walking player's portrait scene did not load\n");
    m_kSceneLoad.Release();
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
    m_kSceneLoad.Wait();
    m_kObjectLoad.Wait();
    return PollLoad();
}

ZrCamera* ZrPlayerStatsPortrait::GetCamera() const
{
    if (m_kComponent && m_kComponent->GetPortraitScene())
        return m_kComponent->GetPortraitScene()->GetCamera();
    return m_kCamera.Get();
}

void ZrPlayerStatsPortrait::BuildLoadedView()
{
    m_bViewBuilt = true;
    const ZrSceneFileLoadJob* load = m_kObjectLoad.m_bDone ? m_kObjectLoad.m_pJob.get() : nullptr;
    ZrScene* scene = load && load->IsLoaded() ? load->GetScene() : nullptr;
    if (!scene)
        return;
    ZrRendererManager* manager = ZrRendererManager::Get();
    EnPointer<En3DRenderView> view(
        new En3DRenderView(nullptr, manager ? manager->GetCullingProcess() : nullptr, false));
    for (const ZrRefPtr<ZrObject>& element : scene->GetModuleElements()) {
        ZrObject* object = element.Get();
        if (ZrCamera* eye = ZrRttiKindCast<ZrCamera>(object)) {
            if (!m_kCamera) {
                m_kCamera.Reset(eye);
                view->SetCamera(eye->GetEnCamera());
            }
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
        m_kSceneObjects.emplace_back(sceneObject);
    }
    if (!m_kCamera) {
        ZR_LOG_ERROR("ZrPlayerStatsPortrait: the portrait scene of \"%s\" has no camera\n", PORTRAIT_FILE);
        m_kSceneObjects.clear();
        return;
    }
    m_spView = view;
}

En3DRenderView* ZrPlayerStatsPortrait::PrepareView()
{
    if (m_kComponent) {
        TakeLoadedScene();
        ZrPortraitScene* scene = m_kComponent->GetPortraitScene();
        return scene && scene->GetLoadedScene() && scene->GetCamera() ? scene->GetRenderView() : nullptr;
    }
    if (!m_bViewBuilt && m_kObjectLoad.m_bDone)
        BuildLoadedView();
    return m_spView;
}

void ZrPlayerStatsPortrait::UpdateScene(f32 seconds)
{
    ZrCamera* eye = GetCamera();
    if (eye)
        ZrCamera::SetPerspective(eye, eye->GetVerticalFov(), f32(m_uWidth) / f32(m_uHeight), eye->GetNear(),
                                 eye->GetFar());
    // The walking player's scene is brought up to date by his component.
    if (m_kComponent)
        return;
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(seconds);
    if (eye)
        eye->Update(context);
    for (const ZrRefPtr<ZrSceneObject>& object : m_kSceneObjects)
        object->Update(context);
}

EnViewRenderClick* ZrPlayerStatsPortrait::ClickFor(En3DRenderView* view)
{
    if (!m_spTarget) {
        EnRenderer* renderer = EnRenderer::GetRenderer();
        m_spTarget = renderer && m_spTexture ? EnRenderTargetGroup::Create(m_spTexture->GetBuffer(), renderer, true,
                                                                          false)
                                             : nullptr;
        if (!m_spTarget)
            return nullptr;
    }
    if (!m_spClick || m_spClick->GetViews().GetHeadPos() == nullptr ||
        m_spClick->GetViews().GetHeadPos()->m_pkElement != view) {
        Pause();
        m_spClick = ZrCreateTransparentViewClick(view, m_spTarget);
        m_spClick->SetPreProcessingCallback(&OnClickDrawn, this);
    }
    return m_spClick;
}

bool ZrPlayerStatsPortrait::OnClickDrawn(EnRenderClick*, void* portrait)
{
    ++static_cast<ZrPlayerStatsPortrait*>(portrait)->m_uDraws;
    return true;
}

bool ZrPlayerStatsPortrait::Draw()
{
    En3DRenderView* view = m_spTexture && EnRenderer::GetRenderer() ? PrepareView() : nullptr;
    if (!view)
        return false;
    UpdateScene(0.0f);
    return DrawOneOff(view);
}

bool ZrPlayerStatsPortrait::DrawOneOff(En3DRenderView* view)
{
    EnViewRenderClick* click = ClickFor(view);
    if (!click)
        return false;
    EnPointer<EnDefaultClickRenderStep> step(new EnDefaultClickRenderStep());
    ZrDrawOneOffFrame(step, click);
    return true;
}

bool ZrPlayerStatsPortrait::Update(f32 seconds)
{
    // First the view (the walking player's scene loads at its first use), then his component's update, which takes
    // his player and updates that scene, whether or not a picture is drawn.
    En3DRenderView* view = m_spTexture && EnRenderer::GetRenderer() ? PrepareView() : nullptr;
    UpdateOnce();
    if (!view)
        return false;
    UpdateScene(seconds);
    ZrRendererManager* manager = ZrRendererManager::Get();
    ZrRenderPass* pass = manager ? manager->GetRenderPass(ZrRendererManager::PASS_PRE_PROCESS) : nullptr;
    if (!pass)
        return DrawOneOff(view);
    EnViewRenderClick* click = ClickFor(view);
    if (!click)
        return false;
    // Between screens the manager empties its passes of what it did not make: the click comes back here.
    if (!IsClickInFrame())
        pass->AddClick(click);
    return true;
}

bool ZrPlayerStatsPortrait::IsClickInFrame() const
{
    ZrRendererManager* manager = ZrRendererManager::Get();
    ZrRenderPass* pass = manager ? manager->GetRenderPass(ZrRendererManager::PASS_PRE_PROCESS) : nullptr;
    if (!pass || !m_spClick)
        return false;
    for (auto* node = pass->GetRenderClicks().GetHeadPos(); node; node = node->m_pkNext)
        if (node->m_pkElement == m_spClick)
            return true;
    return false;
}

void ZrPlayerStatsPortrait::Pause()
{
    ZrRendererManager* manager = ZrRendererManager::Get();
    ZrRenderPass* pass = manager ? manager->GetRenderPass(ZrRendererManager::PASS_PRE_PROCESS) : nullptr;
    if (pass && m_spClick)
        while (pass->RemoveClick(m_spClick)) {
        }
}

void ZrPlayerStatsPortrait::Shutdown()
{
    ReleasePortrait();
    m_spClick = nullptr;
    m_spTarget = nullptr;
    m_spTexture = nullptr;
}
