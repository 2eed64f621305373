// ZrTextureManager: the single instance, the loader behind the cache (".dds" first, then ".esf") and the end-of-load
// list.
#include "app/ZrTextureManager.h"

#include "app/ZrRenderingServices.h"
#include "core/ZrBadFile.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrTask.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "engine/frame/EnDdsImageFileReader.h"
#include "engine/frame/EnRenderer.h"
#include "engine/frame/EnSourceTexture.h"
#include "io/ZrFileStream.h"
#include "io/ZrBadFilePath.h"
#include "io/ZrStream.h"
#include "render/baking/ZrTextureUtils.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

#include <algorithm>
#include <atomic>
#include <vector>

ZrTextureManager* ZrTextureManager::s_pInstance = nullptr;

namespace
{
ZR_SETTING_BOOL(s_bDummyTexture, "ZR_TEXTURE_MANAGER_ENABLE_DUMMY_TEXTURE", ZrSettings::CATEGORY_TUNABLE, false);

ZrRttiEnumeratorType s_kFlagsType("ZrTextureManager::LoadTextureFlags", 4, RTTI_MODULE_ENGINE,
                                  CLASS_INDEX_ZrTextureManager_LoadTextureFlags);

struct FlagName
{
    ZrTextureManager::LoadTextureFlags m_eFlag;
    const char* m_pName;
};
const FlagName FLAG_NAMES[] = {
    {ZrTextureManager::LT_SILENT, "LT_SILENT"},
    {ZrTextureManager::LT_FLUSH_END_LOAD, "LT_FLUSH_END_LOAD"},
    {ZrTextureManager::LT_STREAM_IS_ESF, "LT_STREAM_IS_ESF"},
    {ZrTextureManager::LT_STREAM_IS_DDS, "LT_STREAM_IS_DDS"},
};

void BuildTextureManager(ZrRttiGenericClass* type)
{
    using C = ZrTextureManager;
    ZrRttiRegisterStaticFunction<&C::Create>(type, "Create");
    ZrRttiRegisterStaticFunction<&C::Destroy>(type, "Destroy");
    ZrRttiRegisterStaticFunction<&C::IsInitialized>(type, "IsInitialized");
    ZrRttiRegisterStaticFunction<&C::Instance>(type, "Instance");
    ZrRttiRegisterMethod<C, &C::ScriptLoadTexture>(type, "LoadTexture");
    ZrRttiRegisterMethod<C, &C::IsTextureCached>(type, "IsTextureCached");
    for (const FlagName& row : FLAG_NAMES)
        ZrRttiRegisterConstant(type, row.m_pName, &row.m_eFlag, &s_kFlagsType);
}

// Opens the path with its extension replaced; null unless it opens readable.
ZrRefPtr<ZrFileStream> OpenWithExtension(const ZrPath& path, const char16_t* extension)
{
    ZrPath file(path);
    if (!file.SetExtension(extension))
        return ZrRefPtr<ZrFileStream>();
    ZrRefPtr<ZrFileStream> stream(new ZrFileStream(file, ZrFileStream::READ_ONLY));
    if (!stream->IsOpened() || !stream->IsReadable())
        return ZrRefPtr<ZrFileStream>();
    return stream;
}
// Without drawing a picture is never decoded, yet a damaged file is told as where it is drawn: its header and the
// bytes it says it holds are checked, nothing more.
void CheckDdsFile(ZrStream& stream, const ZrPath& path)
{
    constexpr u64 MAX_CHECKED_BYTES = u64(1) << 28;
    const u64 size = stream.GetSize();
    std::vector<u8> bytes(size_t(std::min(size, MAX_CHECKED_BYTES)));
    const bool read = !bytes.empty() && stream.Read(bytes.data(), bytes.size()) == bytes.size();
    EnDdsHeader header;
    const bool whole = read && EnDdsImageFileReader::ReadHeader(bytes.data(), bytes.size(), header) &&
                       EnSourceTexture::GetImageSize(header.m_kShape) != 0 &&
                       EnSourceTexture::GetImageSize(header.m_kShape) <= bytes.size() - EnDdsImageFileReader::DATA_OFFSET;
    if (!whole) {
        ZrPath file(path);
        file.SetExtension(u"dds");
        ZrReportBadFile(ZrToUtf8(file).CStr(), "it is not a DDS image");
    }
}

// What a texture loaded in the background shows until its picture is there: one white texel.
EnSourceTexture* MakeLoadingTexture()
{
    static const u8 WHITE[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    EnSourceTexture::Shape shape;
    shape.m_uWidth = shape.m_uHeight = 1;
    shape.m_kFormat.FromMasks(EnPixelFormat::FORMAT_RGBA, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
    return EnSourceTexture::Create(shape, WHITE, sizeof(WHITE), EnTexture::ms_kDefaultPreferences);
}
} // namespace

struct ZrTextureManager::BackgroundLoad : public ZrTaskJob
{
    // Whoever claims the load first reads the file: a worker, or the finish when no worker has begun.
    void Invoke() override
    {
        if (m_bClaimed.exchange(true))
            return;
        // The picture goes into the stand-in, whose renderer data the finish makes: a renderer on this thread would
        // take the pixels and drop them.
        EnSourceTexture::DeferRendererDataScope defer;
        Request request{LT_SILENT, nullptr};
        m_kLoaded = m_pOwner->LoadFromDisk(m_kPath, request);
    }
    // Until no worker runs the load: a queued one is taken off its queue (and runs on the caller at Invoke).
    void WaitForWorker()
    {
        if (!m_pWorkflow)
            return;
        ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
        if (!scheduler || !scheduler->CancelWorkflow(m_pWorkflow))
            m_pWorkflow->Wait();
        m_pWorkflow->Release();
        m_pWorkflow = nullptr;
    }

    ZrTextureManager* m_pOwner = nullptr;
    ZrPath m_kPath;
    ZrRefPtr<ZrTexture> m_kTexture; // the cached handle
    ZrRefPtr<ZrTexture> m_kLoaded;  // the worker's own texture; null when no file opened
    ZrTaskWorkflow* m_pWorkflow = nullptr;
    std::atomic<bool> m_bClaimed{false};
};

ZrRttiGenericType* ZrRttiType<ZrTextureManager::LoadTextureFlags>::Get()
{
    return &s_kFlagsType;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTextureManager, "ZrTextureManager", ZrRttiObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrTextureManager, ZR_RTTI_FLAGS_NEVER_CREATED, BuildTextureManager)

bool ZrTextureManager::Create()
{
    if (!s_pInstance)
        s_pInstance = new ZrTextureManager;
    return true;
}

void ZrTextureManager::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

ZrTextureManager::~ZrTextureManager()
{
    // No worker may read for a manager that is gone; what they read is dropped.
    std::vector<BackgroundLoad*> loads;
    {
        ZrMutexScope guard(m_kBackgroundLock);
        loads.swap(m_kBackgroundLoads);
    }
    for (BackgroundLoad* load : loads) {
        load->WaitForWorker();
        delete load;
    }
    std::vector<ZrRefPtr<ZrTexture>> released;
    {
        ZrMutexScope guard(m_kUpdateLock);
        released.swap(m_kRendererReleases);
    }
    released.clear();
    ZrMutexScope guard(m_kEndOfLoadLock);
    m_kEndOfLoad.clear();
}

ZrRefPtr<ZrTexture> ZrTextureManager::LoadTexture(const ZrPath& path, u32 flags, ZrTaskContext*)
{
    Request request{flags, nullptr};
    return m_kCache.GetOrLoad(path, &request);
}

ZrRefPtr<ZrTexture> ZrTextureManager::LoadTexture(const ZrPath& path, ZrStream* stream, u32 flags, ZrTaskContext*)
{
    Request request{flags, stream};
    return m_kCache.GetOrLoad(path, &request);
}

ZrRefPtr<ZrTexture> ZrTextureManager::LoadTextureAsync(const ZrPath& path, EnTexture* shownUntilLoaded, i64 fileSize)
{
    if (ZrRefPtr<ZrTexture> cached = GetCachedTexture(path))
        return cached;
    EnPointer<EnTexture> shown(shownUntilLoaded);
    if (!shown)
        shown = MakeLoadingTexture();
    if (!shown)
        return ZrRefPtr<ZrTexture>();
    ZrRefPtr<ZrTexture> texture(new ZrTexture);
    texture->SetTexture(path, shown, fileSize > 0 ? u32(std::min<i64>(fileSize, 0xFFFFFFFE)) : 1);
    // Another thread's entry of the same path may have come meanwhile: the first one stays.
    ZrRefPtr<ZrTexture> cached = m_kCache.Insert(path, texture.Get());
    if (cached.Get() != texture.Get())
        return cached;

    auto* load = new BackgroundLoad;
    load->m_pOwner = this;
    load->m_kPath = path;
    load->m_kTexture = texture;
    // Without a task system the finish reads the file.
    if (ZrTaskScheduler* scheduler = ZrTaskScheduler::Get()) {
        ZrTaskWorkflow* workflow = ZrTaskWorkflow::Create();
        ZrTask* task = workflow ? ZrTask::Create() : nullptr;
        if (task) {
            task->SetJob(load);
            task->SetAffinityMask(ZrTask::AFFINITY_WORKERS);
            workflow->AddTask(task);
            task->Release();
            load->m_pWorkflow = workflow;
            if (!scheduler->SubmitWorkflow(workflow)) {
                load->m_pWorkflow = nullptr;
                workflow->Release();
            }
        } else if (workflow) {
            workflow->Release();
        }
    }
    ZrMutexScope guard(m_kBackgroundLock);
    m_kBackgroundLoads.push_back(load);
    return texture;
}

u32 ZrTextureManager::FinishBackgroundLoads()
{
    std::vector<BackgroundLoad*> loads;
    {
        ZrMutexScope guard(m_kBackgroundLock);
        if (m_kBackgroundLoads.empty())
            return 0;
        loads.swap(m_kBackgroundLoads);
    }
    EnRenderer* renderer = EnRenderer::GetRenderer();
    for (BackgroundLoad* load : loads) {
        load->WaitForWorker();
        load->Invoke();
        ZrTexture* texture = load->m_kTexture.Get();
        EnTexture* loaded = load->m_kLoaded ? load->m_kLoaded->GetEnTexture() : nullptr;
        EnSourceTexture* target = EnDynamicCast<EnSourceTexture>(texture->GetEnTexture());
        EnSourceTexture* source = EnDynamicCast<EnSourceTexture>(loaded);
        if (target && source && (source->HasPixelData() || source->GetPersistentData())) {
            // In place: whoever took the shown texture (a scene file's mesh) draws the picture.
            target->SetPixelData(source->GetPixelData());
            target->SetPersistentData(source->GetPersistentData());
            if (renderer) {
                renderer->LockRenderer();
                renderer->PurgeTexture(target);
                target->CreateRendererData();
                renderer->UnlockRenderer();
            }
        } else if (loaded) {
            // No picture to move (a file that did not read gives the replacement): the handle shows what a plain
            // load gives.
            texture->SetTexture(load->m_kPath, loaded, load->m_kLoaded->GetEstimatedSize());
        }
        if (load->m_kLoaded) {
            texture->SetEstimatedSize(load->m_kLoaded->GetEstimatedSize());
        } else if (GetCachedTexture(load->m_kPath).Get() == texture) {
            // No file: later requests look again, as for a texture never found.
            Forget(load->m_kPath);
        }
        delete load;
    }
    return u32(loads.size());
}

u32 ZrTextureManager::GetBackgroundLoadCount()
{
    ZrMutexScope guard(m_kBackgroundLock);
    return u32(m_kBackgroundLoads.size());
}

i64 ZrTextureManager::GetTextureFileSize(const ZrPath& path)
{
    ZrRefPtr<ZrFileStream> file = OpenWithExtension(path, u"dds");
    if (!file)
        file = OpenWithExtension(path, u"esf");
    return file ? i64(file->GetSize()) : -1;
}

void ZrTextureManager::QueueRendererDataUpdate(ZrTexture* texture)
{
    if (!texture)
        return;
    ZrMutexScope guard(m_kUpdateLock);
    m_kRendererUpdates.emplace_back(texture);
}

u32 ZrTextureManager::UpdateRendererData()
{
    std::vector<ZrRefPtr<ZrTexture>> queued;
    {
        ZrMutexScope guard(m_kUpdateLock);
        queued.swap(m_kRendererUpdates);
    }
    EnRenderer* renderer = EnRenderer::GetRenderer();
    u32 rebuilt = 0;
    for (ZrRefPtr<ZrTexture>& texture : queued) {
        EnSourceTexture* source = EnDynamicCast<EnSourceTexture>(texture->GetEnTexture());
        if (!source || !renderer)
            continue;
        // Under the renderer's lock, so no draw takes the texture between the two; the texture-data lock is the
        // innermost one (the renderer's, the texture manager's, then it), and making the data takes it itself.
        renderer->LockRenderer();
        // The renderer lets a static texture's pixels go once it has made its data from them: without pixels the
        // data was made from the newest ones already (a draw came first, or the texture was queued twice), and
        // purging it would leave the engine's missing-texture placeholder.
        ZrTextureUtils::EnterTextureDataLock();
        const bool current = !source->GetPixelData() && !source->GetPersistentData() && source->GetRendererData();
        ZrTextureUtils::LeaveTextureDataLock();
        bool made = false;
        if (!current) {
            renderer->PurgeTexture(source);
            made = source->CreateRendererData();
        }
        renderer->UnlockRenderer();
        rebuilt += made ? 1 : 0;
    }
    std::vector<ZrRefPtr<ZrTexture>> released;
    {
        ZrMutexScope guard(m_kUpdateLock);
        released.swap(m_kRendererReleases);
    }
    return rebuilt;
}

void ZrTextureManager::ReleaseOnRenderingThread(ZrRefPtr<ZrTexture>& texture)
{
    if (!texture)
        return;
    ZrMutexScope guard(m_kUpdateLock);
    m_kRendererReleases.push_back(texture);
    texture = nullptr;
}

u32 ZrTextureManager::GetQueuedReleaseCount()
{
    ZrMutexScope guard(m_kUpdateLock);
    return u32(m_kRendererReleases.size());
}

u32 ZrTextureManager::GetQueuedUpdateCount()
{
    ZrMutexScope guard(m_kUpdateLock);
    return u32(m_kRendererUpdates.size());
}

ZrTexture* ZrTextureManager::ScriptLoadTexture(const ZrPath& path, u32 flags)
{
    // The cache keeps the texture alive for the script.
    return LoadTexture(path, flags).Get();
}

ZrRefPtr<ZrTexture> ZrTextureManager::GetCachedTexture(const ZrPath& path)
{
    if (!m_kCache.Contains(path))
        return ZrRefPtr<ZrTexture>();
    // A cached path answers without the loader running.
    Request request{LT_SILENT, nullptr};
    return m_kCache.GetOrLoad(path, &request);
}

ZrRefPtr<ZrTexture> ZrTextureManager::LoadFromDisk(const ZrPath& path, Request& request)
{
    ZrRefPtr<ZrStream> stream(request.m_pStream);
    if (!stream) {
        request.m_uFlags &= ~(LT_STREAM_IS_ESF | LT_STREAM_IS_DDS);
        ZrRefPtr<ZrFileStream> file = OpenWithExtension(path, u"dds");
        if (file) {
            request.m_uFlags |= LT_STREAM_IS_DDS;
        } else if ((file = OpenWithExtension(path, u"esf"))) {
            request.m_uFlags |= LT_STREAM_IS_ESF;
        } else {
            if (!(request.m_uFlags & LT_SILENT))
                ZR_LOG_ERROR("Cannot load %s: file not found\n", ZrToUtf8(path).CStr());
            ZrPath folder(path);
            if (folder.SetExtension(u"dds"))
                ZrReportBadFileAt(folder, "it cannot be opened");
            return ZrRefPtr<ZrTexture>();
        }
        stream.Reset(file.Get());
    }
    ZrRefPtr<ZrTexture> texture(new ZrTexture);
    if (s_bDummyTexture && (request.m_uFlags & LT_STREAM_IS_DDS))
        CheckDdsFile(*stream, path);
    if (s_bDummyTexture) {
        EnPointer<EnTexture> dummy;
        if (ZrTextureUtils* utils = ZrTextureUtils::Get())
            dummy = utils->GetReplacementTexture(ZrTextureUtils::REPLACEMENT_DUMMY);
        texture->SetTexture(path, dummy ? dummy.Get() : ZrRenderingServices::Get().GetDummyTexture(), 1);
    }
    else
        texture->Load(stream.Get(), path, request.m_uFlags);
    if (request.m_uFlags & LT_FLUSH_END_LOAD) {
        ZrMutexScope guard(m_kEndOfLoadLock);
        m_kEndOfLoad.push_back({path, texture});
    }
    return texture;
}

void ZrTextureManager::FlushEndOfLoad()
{
    std::vector<Pending, ZrScriptStlAllocator<Pending>> pending;
    {
        ZrMutexScope guard(m_kEndOfLoadLock);
        pending.swap(m_kEndOfLoad);
    }
    for (Pending& entry : pending)
        m_kCache.Insert(entry.m_kPath, entry.m_kTexture.Get());
}

u32 ZrTextureManager::GetEndOfLoadCount()
{
    ZrMutexScope guard(m_kEndOfLoadLock);
    return u32(m_kEndOfLoad.size());
}
