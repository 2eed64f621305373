// ZrBakedTextureLoader: the key, the cache look-up, the placeholder and the render, compress and save tasks.
#include "render/baking/ZrBakedTextureLoader.h"

#include "app/ZrGameStream.h"
#include "app/ZrTextureManager.h"
#include "core/ZrLogger.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "engine/frame/EnSourceTexture.h"
#include "render/baking/ZrTextureBakerManager.h"
#include "render/baking/ZrTextureUtils.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneClassIndex.h"

#include <cstdio>

namespace
{
// The loader's own element carries the baker's attributes; its class and file have names of their own.
constexpr ZrConstString16 BAKER_ATTRIBUTE_CLASS{u"baker_class"};
constexpr ZrConstString16 BAKER_ATTRIBUTE_PATH{u"baker_path"};

void BuildLoaderDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrBakedTextureLoader::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetBaker>(type, "Prop_GetBaker");
    ZrRttiRegisterMethod<D, &D::Prop_SetBaker>(type, "Prop_SetBaker");
}

ZrTask* NewBakeTask(ZrTaskJob* job, u32 affinity)
{
    ZrTask* task = ZrTask::Create();
    if (task) {
        task->SetJob(job);
        task->SetAffinityMask(affinity);
    }
    return task;
}

// Layered bakes compress RGB as RGBA: the level targets always carry alpha.
ZrTextureUtils::ECompressFormat CompressFormatOf(ZrBakingOptions::Format format)
{
    switch (format) {
    case ZrBakingOptions::FORMAT_DXT1C:
    case ZrBakingOptions::FORMAT_DXT1A: return ZrTextureUtils::COMPRESS_DXT1;
    case ZrBakingOptions::FORMAT_DXT3: return ZrTextureUtils::COMPRESS_DXT3;
    case ZrBakingOptions::FORMAT_DXT5: return ZrTextureUtils::COMPRESS_DXT5;
    default: return ZrTextureUtils::COMPRESS_RGBA;
    }
}

u32 QualityOf(ZrBakingOptions::QualityHint quality)
{
    return quality == ZrBakingOptions::QUALITY_HIGH ? 1 : quality == ZrBakingOptions::QUALITY_HIGHEST ? 2 : 0;
}

thread_local ZrTaskWorkflow* t_pFollowingWorkflow = nullptr;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBakedTextureLoader, "ZrBakedTextureLoader", ZrTextureLoader, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrBakedTextureLoader, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBakedTextureLoader::Descriptor, "ZrBakedTextureLoader::Descriptor", ZrDescriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrBakedTextureLoader_Descriptor, 6,
                             BuildLoaderDescriptor)

bool ZrBakedTextureLoader::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrRefPtr<ZrObject> object = stream.LoadObject(stream.GetCurrentLoadNode(), BAKER_ATTRIBUTE_CLASS, BAKER_ATTRIBUTE_PATH,
                                                  ZrTextureBaker::GetStaticRtti(), ZrTextureBaker::GetStaticRtti());
    if (!object)
        return false;
    m_kBaker.Reset(static_cast<ZrTextureBaker*>(object.Get()));
    return true;
}

bool ZrBakedTextureLoader::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    return !m_kBaker || stream.SaveObject(stream.GetCurrentSaveNode(), m_kBaker.Get(), BAKER_ATTRIBUTE_CLASS,
                                          BAKER_ATTRIBUTE_PATH);
}

ZrBakedTextureLoader::ZrBakedTextureLoader() = default;

ZrBakedTextureLoader::~ZrBakedTextureLoader()
{
    if (m_kWorker.m_pWorkflow) {
        if (ZrTaskScheduler* scheduler = ZrTaskScheduler::Get())
            if (!scheduler->CancelWorkflow(m_kWorker.m_pWorkflow))
                m_kWorker.m_pWorkflow->Wait();
        ZrTextureBakerManager::RemoveBake(m_kWorker.m_pWorkflow);
        m_kWorker.m_pWorkflow->Release();
        m_kWorker.m_pWorkflow = nullptr;
    }
}

ZrRefPtr<ZrBakedTextureLoader> ZrBakedTextureLoader::Create(ZrTextureBaker* baker)
{
    ZrRefPtr<ZrBakedTextureLoader> loader(new ZrBakedTextureLoader());
    ZrRefPtr<Descriptor> descriptor(new Descriptor());
    descriptor->m_kBaker.Reset(baker);
    loader->SetDescriptor(descriptor.Get());
    return loader;
}

void ZrBakedTextureLoader::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor());
}

bool ZrBakedTextureLoader::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrTextureLoader::StreamInit(descriptor, context))
        return false;
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    ZrTextureBaker* baker = own ? own->m_kBaker.Get() : nullptr;
    ZrScene* scene = dynamic_cast<ZrScene*>(context);
    ZrDescriptor* bakerDescriptor = baker && scene ? scene->GetDescriptor(baker) : nullptr;
    if (!bakerDescriptor)
        return true;
    // Ahead of the build, which passes over them then: the bake this material starts reads them on the renderer's
    // thread while the build goes on.
    if (!scene->InitializeAhead(baker, context))
        return false;
    for (u32 i = 0; i < baker->GetLayerCount(); ++i) {
        ZrTextureLayer* layer = baker->GetLayer(i);
        if (layer && !layer->GetDescriptor() && !scene->InitializeAhead(layer, context))
            return false;
    }
    return true;
}

void ZrBakedTextureLoader::MakeKey(const ZrTextureBaker& baker, ZrString16& key)
{
    const ZrColorAlpha c = baker.GetBakedBackgroundColor();
    static const char* const QUALITY_TAGS[] = {" dq", " hq", " hq+"};
    const u32 quality = baker.GetQuality() <= ZrBakingOptions::QUALITY_HIGHEST ? u32(baker.GetQuality()) : 0;
    char head[128];
    std::snprintf(head, sizeof(head), "%ux%u %u;%u;%u;%u %s%s", baker.GetWidth(), baker.GetHeight(),
                  u32(c.GetR() * 255.0f), u32(c.GetG() * 255.0f), u32(c.GetB() * 255.0f), u32(c.GetA() * 255.0f),
                  ZrBakingOptions::GetFormatName(baker.GetFormat()), QUALITY_TAGS[quality]);
    ZrString8 text(head);
    for (u32 i = 0; i < baker.GetLayerCount(); ++i)
        if (const ZrTextureLayer* layer = baker.GetLayer(i)) {
            text.Append("\n\t");
            layer->GetKey(text);
        }
    key = ZrString16().FromUtf8(text.CStr());
}

u32 ZrBakedTextureLoader::EstimateSize(const ZrBakingOptions& options)
{
    static const u32 BITS[] = {32, 24, 4, 4, 8, 8};
    const u32 format = options.GetFormat() <= ZrBakingOptions::FORMAT_DXT5 ? u32(options.GetFormat()) : 0;
    const u64 texels = u64(options.GetWidth()) * options.GetHeight() * 4 / 3;
    const u64 size = texels * BITS[format] / 8;
    return size > 0xFFFFFFFEu ? 0xFFFFFFFEu : u32(size);
}

ZrString8 ZrBakedTextureLoader::GetSourceName() const
{
    ZrString8 name("baked texture");
    if (const Descriptor* descriptor = dynamic_cast<const Descriptor*>(m_kDescriptor.Get()))
        if (descriptor->m_kBaker) {
            ZrString16 key;
            MakeKey(*descriptor->m_kBaker, key);
            name.Append(" ");
            name.Append(ZrToUtf8(key));
        }
    return name;
}

ZrRefPtr<ZrTexture> ZrBakedTextureLoader::DoGenerateTexture(ZrTaskContext* context)
{
    const Descriptor* descriptor = dynamic_cast<const Descriptor*>(m_kDescriptor.Get());
    ZrTextureBaker* baker = descriptor ? descriptor->m_kBaker.Get() : nullptr;
    if (!baker)
        return ZrRefPtr<ZrTexture>();
    ZrTextureBakerManager* cache = ZrTextureBakerManager::Get();
    ZrTextureManager* textures = ZrTextureManager::Instance();
    ZrTextureUtils* utils = ZrTextureUtils::Get();
    if (!textures || !utils) {
        ZR_LOG_ERROR("ZrBakedTextureLoader: cannot bake without the bake manager, texture manager and utilities\n");
        return ZrRefPtr<ZrTexture>();
    }
    if (!cache) {
        // No renderer, so no bake manager and nothing drawn: the material keeps the bake's placeholder and loads.
        EnPointer<EnSourceTexture> placeholder(utils->GetReplacementTexture(ZrTextureUtils::REPLACEMENT_BAKING));
        if (!placeholder)
            return ZrRefPtr<ZrTexture>();
        ZrRefPtr<ZrTexture> unbaked(new ZrTexture());
        unbaked->SetTexture(ZrPath(), placeholder, EstimateSize(*baker));
        return unbaked;
    }
    if (m_kWorker.m_pWorkflow) {
        ZR_LOG_ERROR("ZrBakedTextureLoader: a bake of this loader is still running\n");
        return ZrRefPtr<ZrTexture>();
    }
    ZrString16 key;
    MakeKey(*baker, key);
    ZrPath path;
    if (ZrRefPtr<ZrStream> stream = cache->FindCachedFile(key, path)) {
        ZrRefPtr<ZrTexture> texture =
            textures->LoadTexture(path, stream.Get(), ZrTextureManager::LT_STREAM_IS_DDS, context);
        if (texture)
            return texture;
    }
    EnPointer<EnSourceTexture> placeholder(utils->GetReplacementTexture(ZrTextureUtils::REPLACEMENT_BAKING));
    if (!placeholder)
        return ZrRefPtr<ZrTexture>();
    ZrRefPtr<ZrTexture> fresh(new ZrTexture());
    fresh->SetTexture(path, placeholder, EstimateSize(*baker));
    ZrRefPtr<ZrTexture> texture = textures->RegisterTexture(path, fresh.Get());

    m_kWorker.m_kBaker.Reset(baker);
    m_kWorker.m_strKey = key;
    m_kWorker.m_kPath = path;
    m_kWorker.m_kTexture = texture;
    m_kWorker.m_kSelf.Reset(this);
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    if (!scheduler) {
        // Without workers the steps run here, in their order.
        for (u32 i = 0; i < baker->GetLayerCount(); ++i)
            baker->GetLayer(i)->LoadResources(context);
        RunInline();
        return texture;
    }
    ZrRefPtr<ZrTaskContext> own;
    if (!context) {
        own.Reset(new ZrTaskContext());
        context = own.Get();
    }
    ZrTaskWorkflow* workflow = ZrTaskWorkflow::Create();
    ZrTask* render = NewBakeTask(&m_kRenderJob, ZrTask::AFFINITY_RENDERER);
    ZrTask* compress = NewBakeTask(&m_kCompressJob, ZrTask::AFFINITY_DEFAULT);
    ZrTask* save = NewBakeTask(&m_kSaveJob, ZrTask::AFFINITY_WORKERS);
    if (!workflow || !render || !compress || !save) {
        ZR_LOG_ERROR("ZrBakedTextureLoader: the task system has no room for the bake\n");
        for (ZrTask* task : {render, compress, save})
            if (task)
                task->Release();
        if (workflow)
            workflow->Release();
        DropWorker();
        return texture;
    }
    context->SwitchWorkflow(workflow);
    for (ZrTask* task : {render, compress, save})
        context->LinkTask(task, nullptr);
    // Work the layers start (loading their pictures) comes before the render.
    ZrTask* previous = context->GetCurrentTask();
    if (previous)
        previous->AddRef();
    context->SetCurrentTask(render);
    for (u32 i = 0; i < baker->GetLayerCount(); ++i)
        baker->GetLayer(i)->LoadResources(context);
    context->SetCurrentTask(previous);
    if (previous)
        previous->Release();
    compress->AddDependency(render);
    save->AddDependency(compress);
    for (ZrTask* task : {render, compress, save}) {
        workflow->AddTask(task);
        task->Release();
    }
    workflow->AddRef();
    m_kWorker.m_pWorkflow = workflow;
    ZrTextureBakerManager::AddBake(workflow, this);
    if (t_pFollowingWorkflow)
        t_pFollowingWorkflow->AddPredecessor(workflow);
    context->EndWorkflow();
    workflow->Release();
    return texture;
}

void ZrBakedTextureLoader::SetFollowingWorkflow(ZrTaskWorkflow* workflow)
{
    t_pFollowingWorkflow = workflow;
}

void ZrBakedTextureLoader::ReleaseCancelledBake(ZrTaskWorkflow* workflow)
{
    if (workflow == m_kWorker.m_pWorkflow)
        DropWorker();
}

void ZrBakedTextureLoader::RunInline()
{
    DoRender();
    DoCompress();
    DoSave();
}

void ZrBakedTextureLoader::DoRender()
{
    ZrTextureBakerManager* manager = ZrTextureBakerManager::Get();
    m_kWorker.m_spRendered =
        manager && m_kWorker.m_kBaker ? manager->BakeToPixelData(m_kWorker.m_kBaker.Get()) : EnPointer<EnPixelData>();
}

void ZrBakedTextureLoader::DoCompress()
{
    if (!m_kWorker.m_kBaker)
        return;
    m_kWorker.m_spCompressed = ZrTextureUtils::CompressPixelData(
        m_kWorker.m_spRendered, CompressFormatOf(m_kWorker.m_kBaker->GetFormat()),
        QualityOf(m_kWorker.m_kBaker->GetQuality()));
    if (m_kWorker.m_spCompressed) {
        ZrTextureUtils::SetTexturePixelData(m_kWorker.m_kTexture.Get(), m_kWorker.m_spCompressed);
        m_kWorker.m_spRendered = nullptr;
    }
}

void ZrBakedTextureLoader::DoSave()
{
    if (m_kWorker.m_spCompressed && m_kWorker.m_kBaker && m_kWorker.m_kBaker->IsExportEnabled() &&
        ZrTextureUtils::SaveTexture(m_kWorker.m_kPath, m_kWorker.m_spCompressed))
        ZrTextureBakerManager::ReportSaved(m_kWorker.m_strKey, m_kWorker.m_kPath);
    DropWorker();
}

void ZrBakedTextureLoader::DropWorker()
{
    m_kWorker.m_spCompressed = nullptr;
    m_kWorker.m_spRendered = nullptr;
    // The texture's last reference may be this one, and a worker may not delete its renderer data.
    if (ZrTextureManager* textures = ZrTextureManager::Instance())
        textures->ReleaseOnRenderingThread(m_kWorker.m_kTexture);
    m_kWorker.m_kTexture = nullptr;
    m_kWorker.m_kBaker = nullptr;
    if (m_kWorker.m_pWorkflow) {
        // Last use of the bake manager by this bake: its destruction may go on.
        ZrTextureBakerManager::RemoveBake(m_kWorker.m_pWorkflow);
        m_kWorker.m_pWorkflow->Release();
        m_kWorker.m_pWorkflow = nullptr;
    }
    // Last: this may be the loader's last reference.
    ZrRefPtr<ZrBakedTextureLoader> self;
    std::swap(self, m_kWorker.m_kSelf);
}
