// ZrSceneBaker: the one scene baker, its requests' four steps (load, render, compress, export) ordered by
// workflows, the shared target, the bake state, and the request lists' immediate placeholder bakes.
#include "render/ZrSceneBaker.h"

#include "app/ZrRenderingServices.h"
#include "app/ZrTexture.h"
#include "core/ZrLogger.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnRenderer.h"
#include "engine/frame/EnSourceTexture.h"
#include "io/ZrFileSystem.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "platform/d3d9/ZrD3D9.h"
#include "render/ZrOneOffFrame.h"
#include "render/baking/ZrBakedTextureLoader.h"
#include "render/baking/ZrTextureBakerManager.h"
#include "render/baking/ZrTextureUtils.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrSceneClassIndex.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <thread>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSceneBaker, "ZrSceneBaker", ZrRttiVirtualObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrSceneBaker, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSceneBaker::Scene, "ZrSceneBaker::Scene", ZrObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrSceneBaker_Scene, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSceneBaker::Exporter, "ZrSceneBaker::Exporter", ZrObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrSceneBaker_Exporter, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSceneBakerDefaultExporter, "ZrSceneBakerDefaultExporter", ZrSceneBaker::Exporter,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrSceneBakerDefaultExporter, 6, nullptr)

namespace
{
EnTexture::FormatPreferences BakeTargetPreferences()
{
    EnTexture::FormatPreferences prefs;
    prefs.m_ePixelLayout = EnTexture::LAYOUT_COLOR_32;
    prefs.m_eAlphaFmt = EnTexture::ALPHA_FORMAT_SMOOTH;
    prefs.m_eMipMapped = EnTexture::MIPMAP_NO;
    return prefs;
}

ZrTask* NewSceneBakeTask(ZrTaskJob* job, u32 affinity)
{
    ZrTask* task = ZrTask::Create();
    if (task) {
        task->SetJob(job);
        task->SetAffinityMask(affinity);
    }
    return task;
}

// Submits a filled workflow through the context (or straight to the scheduler).
void SubmitThrough(ZrTaskContext* context, ZrTaskWorkflow* workflow)
{
    if (context) {
        context->SwitchWorkflow(workflow);
        context->EndWorkflow();
    } else if (ZrTaskScheduler* scheduler = ZrTaskScheduler::Get()) {
        scheduler->SubmitWorkflow(workflow);
    }
}

// The step waits for the oldest of the last steps once they are MAX_AHEAD; the newest joins them.
void FollowAtDistance(std::deque<ZrTaskWorkflow*>& last, ZrTaskWorkflow* step, ZrTaskWorkflow* newest)
{
    if (last.size() == ZrSceneBaker::MAX_AHEAD) {
        step->AddPredecessor(last.front());
        last.front()->Release();
        last.pop_front();
    }
    newest->AddRef();
    last.push_back(newest);
}

void CancelOrWait(ZrTaskWorkflow* workflow)
{
    if (!workflow)
        return;
    if (ZrTaskScheduler* scheduler = ZrTaskScheduler::Get())
        if (!scheduler->CancelWorkflow(workflow) && workflow->GetState() == ZrTaskWorkflow::STATE_PENDING)
            workflow->Wait();
}
} // namespace

//-----------------------------------------------------------------------------
// A request
//-----------------------------------------------------------------------------

class ZrSceneBaker::InternalRequest
{
public:
    explicit InternalRequest(ZrSceneBaker* owner) : m_pOwner(owner) {}
    ~InternalRequest();

    bool Initialize(const ZrBakingOptions& options, Scene* scene, Exporter* exporter, ZrTaskContext* context);
    bool IsFinished() const
    {
        return !ZrTaskScheduler::Get() || !m_pCompressExport ||
               m_pCompressExport->GetState() == ZrTaskWorkflow::STATE_DONE;
    }
    ZrTexture* GetTexture() const { return m_kTexture.Get(); }
    void RunInline();

private:
    void DoLoad();
    void LoadAndUpdate();
    void DoOpenGate() {}
    void DoRender();
    void DoCompress();
    void DoExport();

    ZrSceneBaker* m_pOwner;
    ZrRefPtr<ZrBakingOptions> m_kOptions;
    ZrRefPtr<Scene> m_kScene;
    ZrRefPtr<Exporter> m_kExporter;
    ZrRefPtr<ZrTexture> m_kTexture;
    EnPointer<ExtraData> m_spState;
    ZrTaskWorkflow* m_pLoad = nullptr;
    // Submitted once the load ended, after the bakes the load began: the render waits for both.
    ZrTaskWorkflow* m_pGate = nullptr;
    ZrTaskWorkflow* m_pRender = nullptr;
    ZrTaskWorkflow* m_pCompressExport = nullptr;
    EnPointer<EnViewRenderClick> m_spClick;
    EnPointer<EnRenderedTexture> m_spTarget;
    EnPointer<EnRenderTargetGroup> m_spGroup;
    EnPointer<EnPixelData> m_spRendered;
    EnPointer<EnPixelData> m_spCompressed;
    // The size drawn: the effective size, raised to multiples of 4 for DXT.
    u32 m_uWidth = 0;
    u32 m_uHeight = 0;
    std::atomic<bool> m_bGood{false};
    ZrTaskMemberJob<InternalRequest> m_kLoadJob{this, &InternalRequest::DoLoad};
    ZrTaskMemberJob<InternalRequest> m_kGateJob{this, &InternalRequest::DoOpenGate};
    ZrTaskMemberJob<InternalRequest> m_kRenderJob{this, &InternalRequest::DoRender};
    ZrTaskMemberJob<InternalRequest> m_kCompressJob{this, &InternalRequest::DoCompress};
    ZrTaskMemberJob<InternalRequest> m_kExportJob{this, &InternalRequest::DoExport};
};

ZrSceneBaker::InternalRequest::~InternalRequest()
{
    const bool finished = IsFinished();
    // The gate after the load: a running load submits it before it ends.
    for (ZrTaskWorkflow* workflow : {m_pCompressExport, m_pRender, m_pLoad, m_pGate})
        CancelOrWait(workflow);
    // Only once no step runs: a running load goes on with its scene, an export with its exporter.
    m_kScene = nullptr;
    m_kExporter = nullptr;
    // Done only when the picture is there: a failed step leaves the request gone, not done.
    if (m_spState && !(finished && m_bGood.load()))
        m_spState->m_uState.store(STATE_GONE);
    for (ZrTaskWorkflow** workflow : {&m_pCompressExport, &m_pRender, &m_pLoad, &m_pGate})
        if (*workflow) {
            (*workflow)->Release();
            *workflow = nullptr;
        }
}

bool ZrSceneBaker::InternalRequest::Initialize(const ZrBakingOptions& options, Scene* scene, Exporter* exporter,
                                               ZrTaskContext* context)
{
    m_kScene.Reset(scene);
    m_kExporter.Reset(exporter);
    m_kOptions.Reset(new ZrBakingOptions(options));
    m_uWidth = m_kOptions->GetWidth();
    m_uHeight = m_kOptions->GetHeight();
    if (ZrBakingOptions::IsDxt(m_kOptions->GetFormat()) && (m_uWidth % 4 || m_uHeight % 4)) {
        const u32 w = (m_uWidth + 3) / 4 * 4, h = (m_uHeight + 3) / 4 * 4;
        ZR_LOG_WARNING("Portrait target is %dx%d. Increased resolution to %dx%d for better DXT compression.\n",
                       m_uWidth, m_uHeight, w, h);
        m_uWidth = w;
        m_uHeight = h;
    }
    ZrTextureUtils* utils = ZrTextureUtils::Get();
    if (!utils) {
        ZR_LOG_ERROR("ZrSceneBaker::InternalRequest::Initialize: ZrTextureUtils not initialized\n");
        return false;
    }
    EnPointer<EnSourceTexture> placeholder(utils->GetReplacementTexture(ZrTextureUtils::REPLACEMENT_BAKING));
    if (!placeholder) {
        ZR_LOG_ERROR("ZrSceneBaker::InternalRequest::Initialize: could not create a replacement texture "
                     "(EnSourceTexture)\n");
        return false;
    }
    m_spState = new ExtraData();
    placeholder->AddExtraData(m_spState->GetName(), m_spState);
    u64 estimate = u64(m_uWidth) * m_uHeight;
    switch (m_kOptions->GetFormat()) {
    case ZrBakingOptions::FORMAT_RGBA: estimate *= 4; break;
    case ZrBakingOptions::FORMAT_RGB: estimate *= 3; break;
    case ZrBakingOptions::FORMAT_DXT1C:
    case ZrBakingOptions::FORMAT_DXT1A: estimate /= 2; break;
    default: break;
    }
    m_kTexture = ZrTexture::FromEnTexture(placeholder, u32(estimate));
    if (!m_kTexture) {
        ZR_LOG_ERROR("ZrSceneBaker::InternalRequest::Initialize: could not create a replacement texture "
                     "(ZrTexture)\n");
        return false;
    }
    m_bGood = true;
    if (!ZrTaskScheduler::Get()) {
        RunInline();
        return true;
    }
    m_pLoad = ZrTaskWorkflow::Create();
    m_pGate = ZrTaskWorkflow::Create();
    m_pRender = ZrTaskWorkflow::Create();
    m_pCompressExport = ZrTaskWorkflow::Create();
    ZrTask* load = NewSceneBakeTask(&m_kLoadJob, ZrTask::AFFINITY_DEFAULT);
    ZrTask* gate = NewSceneBakeTask(&m_kGateJob, ZrTask::AFFINITY_DEFAULT);
    ZrTask* render = NewSceneBakeTask(&m_kRenderJob, ZrTask::AFFINITY_RENDERER);
    ZrTask* compress = NewSceneBakeTask(&m_kCompressJob, ZrTask::AFFINITY_DEFAULT);
    ZrTask* exportTask = NewSceneBakeTask(&m_kExportJob, ZrTask::AFFINITY_WORKERS);
    const bool made =
        m_pLoad && m_pGate && m_pRender && m_pCompressExport && load && gate && render && compress && exportTask;
    if (made) {
        m_pLoad->AddTask(load);
        m_pGate->AddTask(gate);
        m_pRender->AddTask(render);
        m_pCompressExport->AddTask(compress);
        m_pCompressExport->AddTask(exportTask);
        exportTask->AddDependency(compress);
        // The load first: a cancelled load cancels the render, which the unsubmitted gate would hide.
        m_pRender->AddPredecessor(m_pLoad);
        m_pRender->AddPredecessor(m_pGate);
        m_pCompressExport->AddPredecessor(m_pRender);
        if (context)
            for (ZrTask* task : {load, render, compress, exportTask})
                context->LinkTask(task, nullptr);
        if (context && context->GetCurrentWorkflow())
            context->GetCurrentWorkflow()->AddPredecessor(m_pCompressExport);
        // Render steps run one at a time, in request order.
        if (m_pOwner->m_pLastRender) {
            m_pRender->AddPredecessor(m_pOwner->m_pLastRender);
            m_pOwner->m_pLastRender->Release();
        }
        m_pRender->AddRef();
        m_pOwner->m_pLastRender = m_pRender;
        // Loads run one at a time too: a squad's scenes loaded side by side held every worker and met in the scene
        // files' shared stream pool.
        if (m_pOwner->m_pLastLoad) {
            m_pLoad->AddPredecessor(m_pOwner->m_pLastLoad);
            m_pOwner->m_pLastLoad->Release();
        }
        m_pLoad->AddRef();
        m_pOwner->m_pLastLoad = m_pLoad;
        // A load waits for the render, and a render for the compression, of the request a few places before it:
        // loaded scenes and full-size pictures never pile up however many requests come at once.
        FollowAtDistance(m_pOwner->m_kLastRenders, m_pLoad, m_pRender);
        FollowAtDistance(m_pOwner->m_kLastCompressions, m_pRender, m_pCompressExport);
    }
    for (ZrTask* task : {load, gate, render, compress, exportTask})
        if (task)
            task->Release();
    if (!made) {
        ZR_LOG_ERROR("ZrSceneBaker: the task system has no room for the bake\n");
        return false;
    }
    for (ZrTaskWorkflow* workflow : {m_pLoad, m_pRender, m_pCompressExport})
        SubmitThrough(context, workflow);
    return true;
}

void ZrSceneBaker::InternalRequest::RunInline()
{
    DoLoad();
    DoRender();
    DoCompress();
    DoExport();
}

void ZrSceneBaker::InternalRequest::DoLoad()
{
    // The textures the scene bakes while it loads are drawn baked, never as their placeholders.
    ZrBakedTextureLoader::SetFollowingWorkflow(m_pGate);
    LoadAndUpdate();
    ZrBakedTextureLoader::SetFollowingWorkflow(nullptr);
    if (m_pGate)
        if (ZrTaskScheduler* scheduler = ZrTaskScheduler::Get())
            scheduler->SubmitWorkflow(m_pGate);
}

void ZrSceneBaker::InternalRequest::LoadAndUpdate()
{
    if (!m_bGood)
        return;
    if (!m_kScene || !m_kScene->LoadScene()) {
        ZR_LOG_ERROR("ZrSceneBaker::InternalRequest::DoLoad: ZrSceneBaker::Request::LoadScene failure\n");
        m_bGood = false;
        return;
    }
    if (!m_kScene->UpdateScene()) {
        ZR_LOG_ERROR("ZrSceneBaker::InternalRequest::DoLoad: ZrSceneBaker::UpdateScene failure\n");
        m_bGood = false;
        return;
    }
    m_spClick = m_kScene->CreateViewRenderClick();
    if (!m_spClick) {
        ZR_LOG_ERROR("ZrSceneBaker::InternalRequest::DoLoad: ZrSceneBaker::Request::CreateViewRenderClick\n");
        m_bGood = false;
        return;
    }
    const ZrColorAlpha& c = m_kOptions->GetBackgroundColor();
    EnColorA background;
    background.m_fR = c.GetR();
    background.m_fG = c.GetG();
    background.m_fB = c.GetB();
    background.m_fA = (!m_kOptions->HasAlpha() && c.GetA() <= 1.0f - FLT_EPSILON) ? 1.0f : c.GetA();
    m_spClick->SetBackgroundColor(background);
    m_spClick->SetUseRendererBackgroundColor(false);
}

void ZrSceneBaker::InternalRequest::DoRender()
{
    if (!m_bGood)
        return;
    EnRenderer* renderer = EnRenderer::GetRenderer();
    ZrTextureBakerManager* manager = ZrTextureBakerManager::Get();
    if (!renderer) {
        ZR_LOG_ERROR("ZrSceneBaker::InternalRequest::DoRender: renderer is not initialized\n");
        m_bGood = false;
        return;
    }
    if (!manager) {
        ZR_LOG_ERROR("ZrSceneBaker::InternalRequest::DoRender: ZrTextureBakerManager is not initialized\n");
        m_bGood = false;
        return;
    }
    EnRenderedTexture* target = m_pOwner->m_spSharedTexture;
    EnRenderTargetGroup* group = m_pOwner->m_spSharedGroup;
    if (!target || !group) {
        m_spTarget = EnRenderedTexture::Create(m_uWidth, m_uHeight, renderer, BakeTargetPreferences());
        if (!m_spTarget) {
            ZR_LOG_ERROR("ZrSceneBaker::InternalRequest::DoRender: could not create temporary texture\n");
            m_bGood = false;
            return;
        }
        m_spGroup = EnRenderTargetGroup::Create(m_spTarget->GetBuffer(), renderer, true, false);
        if (!m_spGroup) {
            ZR_LOG_ERROR("ZrSceneBaker::InternalRequest::DoRender: could not create renderer target group\n");
            m_bGood = false;
            m_spTarget = nullptr;
            return;
        }
        target = m_spTarget;
        group = m_spGroup;
    }
    m_spClick->SetRenderTargetGroup(group);
    EnPointer<EnDefaultClickRenderStep> step(new EnDefaultClickRenderStep());
    ZrDrawOneOffFrame(step, m_spClick);
    m_spRendered = manager->GetRenderedPixelData(target);
    m_spClick->SetRenderTargetGroup(nullptr);
    // The OpenGL device drew into a freed target when the next one came at its address at once: the baker keeps
    // the last temporary target until the next render has made its own.
    m_pOwner->m_spRecentTarget = m_spTarget;
    m_pOwner->m_spRecentGroup = m_spGroup;
    m_spTarget = nullptr;
    m_spGroup = nullptr;
    m_kScene = nullptr;
    m_spClick = nullptr;
}

void ZrSceneBaker::InternalRequest::DoCompress()
{
    if (!m_bGood)
        return;
    if (!ZrTextureUtils::Get()) {
        ZR_LOG_ERROR("ZrSceneBaker::InternalRequest::DoCompress: ZrTextureUtils is not initialized\n");
        m_bGood = false;
        return;
    }
    ZrTextureUtils::ECompressFormat format = ZrTextureUtils::COMPRESS_DXT1;
    switch (m_kOptions->GetFormat()) {
    case ZrBakingOptions::FORMAT_RGBA: format = ZrTextureUtils::COMPRESS_RGBA; break;
    case ZrBakingOptions::FORMAT_RGB: format = ZrTextureUtils::COMPRESS_RGB; break;
    case ZrBakingOptions::FORMAT_DXT3: format = ZrTextureUtils::COMPRESS_DXT3; break;
    case ZrBakingOptions::FORMAT_DXT5: format = ZrTextureUtils::COMPRESS_DXT5; break;
    default: break;
    }
    const u32 quality = m_kOptions->GetQuality() == ZrBakingOptions::QUALITY_HIGH      ? 1
                        : m_kOptions->GetQuality() == ZrBakingOptions::QUALITY_HIGHEST ? 2
                                                                                       : 0;
    m_spCompressed = ZrTextureUtils::CompressPixelData(m_spRendered, format, quality);
    m_spRendered = nullptr;
    if (!m_spCompressed) {
        ZR_LOG_ERROR("ZrSceneBaker::InternalRequest::DoCompress: CompressPixelData failed\n");
        m_bGood = false;
        return;
    }
    ZrTextureUtils::SetTexturePixelData(m_kTexture.Get(), m_spCompressed);
    m_spState->m_uState.store(STATE_DONE);
}

void ZrSceneBaker::InternalRequest::DoExport()
{
    if (!m_bGood || !m_kExporter || !m_kOptions->IsExportEnabled())
        return;
    if (!m_kExporter->ExportTexture(m_spCompressed)) {
        ZR_LOG_ERROR("ZrSceneBaker::InternalRequest::DoExport: Export failed\n");
        m_bGood = false;
    }
    m_spCompressed = nullptr;
}

//-----------------------------------------------------------------------------
// The baker
//-----------------------------------------------------------------------------

ZrSceneBaker* ZrSceneBaker::s_pInstance = nullptr;

ZrSceneBaker::ZrSceneBaker() = default;

ZrSceneBaker::~ZrSceneBaker()
{
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    ZrTaskJobSlot* slot =
        scheduler && (!m_kRequests.empty() || m_pLastRender || m_pLastLoad || !m_kLastRenders.empty() ||
                      !m_kLastCompressions.empty())
            ? scheduler->CreateJobSlot(ZrTaskScheduler::MAIN_THREAD_KIND_MASK | ZrTaskScheduler::RENDERER_KIND_MASK)
            : nullptr;
    if (slot) {
        // A running load may wait on work only the main thread does (a movie's texture is made on the device's
        // thread), and the game's own main-thread tasks are no longer run at shutdown: the requests are let go on
        // a thread of their own while this one runs that work, so that neither waits on the other for ever.
        std::atomic<bool> released{false};
        std::thread closer([this, &released] {
            ReleaseRequests();
            released.store(true);
        });
        while (!released.load())
            if (!scheduler->RunTasks(slot, 1))
                ZrSleep(1);
        closer.join();
        scheduler->DestroyJobSlot(slot);
    } else {
        ReleaseRequests();
    }
    DropSharedTarget();
}

void ZrSceneBaker::ReleaseRequests()
{
    m_kRequests.clear();
    m_spRecentGroup = nullptr;
    m_spRecentTarget = nullptr;
    for (ZrTaskWorkflow** last : {&m_pLastRender, &m_pLastLoad})
        if (*last) {
            CancelOrWait(*last);
            (*last)->Release();
            *last = nullptr;
        }
    for (std::deque<ZrTaskWorkflow*>* last : {&m_kLastRenders, &m_kLastCompressions}) {
        for (ZrTaskWorkflow* workflow : *last) {
            CancelOrWait(workflow);
            workflow->Release();
        }
        last->clear();
    }
}

bool ZrSceneBaker::Create()
{
    if (!s_pInstance)
        s_pInstance = new ZrSceneBaker();
    return s_pInstance != nullptr;
}

void ZrSceneBaker::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

bool ZrSceneBaker::DrawsPictures()
{
    if (EnDX9Renderer::GetDX9Renderer())
        return ZrD3D9GetDeviceKind() == ZR_D3D9_DEVICE_GL;
    return RunsDirect3D10Bakes() && ZrD3D10GetDeviceKind() == ZR_D3D10_DEVICE_GL;
}

bool ZrSceneBaker::RunsBakes()
{
    // The engine's test: the recording renderer answers the Direct3D 9 kind and has no device.
    return EnDX9Renderer::GetDX9Renderer() != nullptr || RunsDirect3D10Bakes();
}

bool ZrSceneBaker::RunsDirect3D10Bakes()
{
    // By class, not by kind: a renderer only answering the Direct3D 10 kind has no device to bake on.
    return EnDynamicCast<EnD3D10Renderer>(EnRenderer::GetRenderer()) != nullptr;
}

bool ZrSceneBaker::IsRequestRunning(const ZrTexture* texture) const
{
    return std::any_of(m_kRequests.begin(), m_kRequests.end(), [texture](const std::unique_ptr<InternalRequest>& r) {
        return r->GetTexture() == texture && !r->IsFinished();
    });
}

bool ZrSceneBaker::WaitForRequests(const std::vector<ZrRefPtr<ZrTexture>>& textures)
{
    auto running = [this, &textures] {
        u32 count = 0;
        for (const auto& request : m_kRequests)
            if (!request->IsFinished() &&
                std::any_of(textures.begin(), textures.end(),
                            [&request](const ZrRefPtr<ZrTexture>& t) { return t.Get() == request->GetTexture(); }))
                ++count;
        return count;
    };
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    u32 left = scheduler ? running() : 0;
    if (left == 0)
        return true;
    ZrTaskJobSlot* slot =
        scheduler->CreateJobSlot(ZrTaskScheduler::MAIN_THREAD_KIND_MASK | ZrTaskScheduler::RENDERER_KIND_MASK);
    if (!slot)
        return false;
    // The guard counts idle rounds since the last request ended, not the whole wait: a slow machine finishes each
    // picture late but finishes it, and the save must hold every one.
    u32 idle = 0;
    while (left != 0 && idle < MAX_WAIT_ROUNDS) {
        if (!scheduler->RunTasks(slot, 1)) {
            ZrSleep(1);
            ++idle;
        }
        const u32 now = running();
        if (now < left)
            idle = 0;
        left = now;
    }
    const bool done = left == 0;
    scheduler->DestroyJobSlot(slot);
    if (!done)
        ZR_LOG_WARNING("%s", "ZrSceneBaker::WaitForRequests: the pictures are still baking; they wait for a later "
                             "save\n");
    return done;
}

void ZrSceneBaker::DestroyFinishedRequests()
{
    std::vector<std::unique_ptr<InternalRequest>> kept;
    for (std::unique_ptr<InternalRequest>& request : m_kRequests)
        if (!request->IsFinished())
            kept.push_back(std::move(request));
    m_kRequests.swap(kept);
}

void ZrSceneBaker::ReleaseIdleTarget()
{
    DestroyFinishedRequests();
    if (!m_kRequests.empty())
        return;
    m_spRecentGroup = nullptr;
    m_spRecentTarget = nullptr;
}

ZrRefPtr<ZrTexture> ZrSceneBaker::Request(const ZrBakingOptions& options, Scene* scene, Exporter* exporter,
                                          ZrTaskContext* context)
{
    DestroyFinishedRequests();
    std::unique_ptr<InternalRequest> request(new InternalRequest(this));
    if (!request->Initialize(options, scene, exporter, context))
        return ZrRefPtr<ZrTexture>();
    ZrRefPtr<ZrTexture> texture(request->GetTexture());
    m_kRequests.push_back(std::move(request));
    if (m_kRequests.size() == 1 && m_kRequests[0]->IsFinished()) {
        m_spRecentGroup = nullptr;
        m_spRecentTarget = nullptr;
    }
    return texture;
}

u32 ZrSceneBaker::GetBakeState(const ZrTexture* texture)
{
    EnTexture* engine = texture ? texture->GetEnTexture() : nullptr;
    EnExtraData* data = engine ? engine->GetExtraData(EnFixedString("ZrSceneBaker::ExtraData")) : nullptr;
    if (!data || data->GetRTTI() != &ExtraData::ms_RTTI)
        return STATE_DONE;
    return static_cast<ExtraData*>(data)->m_uState.load();
}

void ZrSceneBaker::CreateSharedTarget()
{
    EnRenderer* renderer = EnRenderer::GetRenderer();
    if (!renderer) {
        ZR_LOG_ERROR("ZrSceneBaker::EnableSharedTargetGroup: renderer is not initialized\n");
        return;
    }
    EnPointer<EnRenderedTexture> texture(EnRenderedTexture::Create(
        ZrBakingOptions::EffectiveSize(m_uSharedWidth), ZrBakingOptions::EffectiveSize(m_uSharedHeight), renderer,
        BakeTargetPreferences()));
    if (!texture) {
        ZR_LOG_ERROR("ZrSceneBaker::EnableSharedTargetGroup: could not create temporary texture\n");
        return;
    }
    EnPointer<EnRenderTargetGroup> group(EnRenderTargetGroup::Create(texture->GetBuffer(), renderer, false, true));
    if (!group) {
        ZR_LOG_ERROR("ZrSceneBaker::EnableSharedTargetGroup: could not create renderer target group\n");
        return;
    }
    m_spSharedTexture = texture;
    m_spSharedGroup = group;
}

void ZrSceneBaker::DropSharedTarget()
{
    m_spSharedGroup = nullptr;
    m_spSharedTexture = nullptr;
}

bool ZrSceneBaker::EnableSharedTargetGroup(u32 width, u32 height, ZrTaskContext* context)
{
    DestroyFinishedRequests();
    if (m_pLastRender)
        return false;
    m_uSharedWidth = width;
    m_uSharedHeight = height;
    if (!ZrTaskScheduler::Get()) {
        CreateSharedTarget();
        return true;
    }
    ZrTaskWorkflow* workflow = ZrTaskWorkflow::Create();
    ZrTask* task = NewSceneBakeTask(&m_kCreateSharedJob, ZrTask::AFFINITY_RENDERER);
    if (!workflow || !task) {
        if (task)
            task->Release();
        if (workflow)
            workflow->Release();
        return false;
    }
    workflow->AddTask(task);
    task->Release();
    m_pLastRender = workflow;
    SubmitThrough(context, workflow);
    return true;
}

bool ZrSceneBaker::DisableSharedTargetGroup(ZrTaskContext* context)
{
    DestroyFinishedRequests();
    if (!m_pLastRender)
        return false;
    if (!ZrTaskScheduler::Get()) {
        DropSharedTarget();
    } else {
        ZrTaskWorkflow* workflow = ZrTaskWorkflow::Create();
        ZrTask* task = NewSceneBakeTask(&m_kDropSharedJob, ZrTask::AFFINITY_RENDERER);
        if (!workflow || !task) {
            if (task)
                task->Release();
            if (workflow)
                workflow->Release();
            return false;
        }
        workflow->AddTask(task);
        task->Release();
        workflow->AddPredecessor(m_pLastRender);
        SubmitThrough(context, workflow);
        workflow->Release();
    }
    m_pLastRender->Release();
    m_pLastRender = nullptr;
    return true;
}

bool ZrSceneBakerDefaultExporter::ExportTexture(EnPixelData* pixels)
{
    if (!ZrTextureUtils::Get()) {
        ZR_LOG_ERROR("ZrSceneBakerDefaultExporter::ExportTexture: could not instantiate ZrTextureUtils\n");
        return false;
    }
    return ZrTextureUtils::SaveTexture(m_kPath, pixels);
}

bool ZrSceneBaker::IsTextureComplete(const ZrTexture* texture)
{
    if (!texture || !texture->GetEnTexture())
        return false;
    // A failed load keeps the stand-in texture with the estimated size 1.
    return texture->GetEnTexture() != ZrRenderingServices::Get().GetDummyTexture() && texture->GetEstimatedSize() > 1;
}

EnPointer<EnPixelData> ZrSceneBaker::MakePlaceholderPixels(ZrBakingOptions::Format format)
{
    const EnPixelFormat* pixelFormat = &EnPixelFormat::RGBA32;
    switch (format) {
    case ZrBakingOptions::FORMAT_RGB: pixelFormat = &EnPixelFormat::RGB24; break;
    case ZrBakingOptions::FORMAT_DXT1C:
    case ZrBakingOptions::FORMAT_DXT1A: pixelFormat = &EnPixelFormat::DXT1; break;
    case ZrBakingOptions::FORMAT_DXT3: pixelFormat = &EnPixelFormat::DXT3; break;
    case ZrBakingOptions::FORMAT_DXT5: pixelFormat = &EnPixelFormat::DXT5; break;
    default: break;
    }
    EnPointer<EnPixelData> pixels(new EnPixelData(4, 4, *pixelFormat, 1, 1));
    // Mid grey: the placeholder reads as "no picture yet" wherever it shows.
    if (u8* at = pixels->GetPixels(0, 0))
        std::memset(at, 0x80, pixels->GetSizeInBytes(0));
    return pixels;
}

bool ZrSceneBaker::WriteFileSafely(const ZrPath& path, const std::vector<u8>& bytes)
{
    if (ZrFileSystem::WriteFileReplacing(path, bytes.data(), bytes.size()))
        return true;
    ZR_LOG_ERROR("ZrSceneBaker: cannot write the baked picture %s\n", ZrToUtf8(path).CStr());
    return false;
}

//-----------------------------------------------------------------------------
// Request lists
//-----------------------------------------------------------------------------

ZrSceneBakeRequest* ZrSceneBakeRequestList::QueueBake(const ZrBakingOptions& options, const ZrString16& scene,
                                                      const ZrPath& output, ZrSceneBaker::Exporter* exporter,
                                                      ZrTaskContext*)
{
    std::unique_ptr<ZrSceneBakeRequest> request(new ZrSceneBakeRequest());
    request->m_kOptions = options;
    request->m_strScene = scene;
    request->m_kOutput = output;
    request->m_pExporter = exporter;
    // The bake is done at once: its picture is the placeholder of the format.
    const EnPointer<EnPixelData> picture = ZrSceneBaker::MakePlaceholderPixels(options.GetFormat());
    if (!output.IsEmpty() && !ZrTextureUtils::SaveTexture(output, picture)) {
        ZR_LOG_ERROR("ZrSceneBaker: cannot write the baked picture %s\n", ZrToUtf8(output).CStr());
        return nullptr;
    }
    if (exporter && !exporter->ExportTexture(picture))
        return nullptr;
    request->m_bCompleted = true;
    m_kRequests.push_back(std::move(request));
    return m_kRequests.back().get();
}

ZrSceneBakeRequest* ZrSceneBakeRequestList::QueueRequest(const ZrString16& scene)
{
    return QueueRequest(0, 0, scene);
}

ZrSceneBakeRequest* ZrSceneBakeRequestList::QueueRequest(u32 width, u32 height, const ZrString16& scene)
{
    std::unique_ptr<ZrSceneBakeRequest> request(new ZrSceneBakeRequest());
    request->m_kOptions.SetSize(width, height);
    request->m_strScene = scene;
    m_kRequests.push_back(std::move(request));
    return m_kRequests.back().get();
}
