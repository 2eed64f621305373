// ZrEsfManager: the scene-file cache's loader, the pooled engine streams and the texture policy.
#include "app/ZrEsfManager.h"

#include "app/ZrTextureManager.h"
#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/main/EnStream.h"
#include "io/ZrBadFilePath.h"
#include "io/ZrFileStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

#include <new>

ZR_SETTING_UCS2(s_strExternalTexturePath, "ZR_ENGINE_APP_EXTERNALTEXTURE_PATH", ZrSettings::CATEGORY_TUNABLE,
                u"Textures");

// Never created through its descriptor: one instance, made by Create.
ZR_RTTI_DEFINE_CLASS(ZrEsfManager, "ZrEsfManager", ZrRttiObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrEsfManager, 15,
                     nullptr)

ZrEsfManager* ZrEsfManager::s_pInstance = nullptr;

namespace
{
// A pooled stream with the stack's link word in front.
struct PooledStream
{
    ZrLockFreeNode m_kLink;
    EnStream* m_pStream;
};
} // namespace

//-----------------------------------------------------------------------------
// ZrEsfTexturePolicy
//-----------------------------------------------------------------------------

ZrPath ZrEsfTexturePolicy::ResolveTexturePath(const char* name, const ZrPath& folder)
{
    if (!name || !name[0])
        return ZrPath(static_cast<const char16_t*>(nullptr));
    ZrString16 text;
    text.FromUtf8(name);
    ZrPath path(text);
    if (path.IsValid() && path.IsRelative() && !folder.IsEmpty()) {
        ZrPath joined = folder;
        joined.Append(path);
        return joined;
    }
    return path;
}

EnObject* ZrEsfTexturePolicy::GetTexture(const char* pcName, EnObject* pkRequester)
{
    ZrTextureManager* textures = ZrTextureManager::Instance();
    if (!textures)
        return nullptr;
    ZrEsfManager* esf = ZrEsfManager::Instance();
    const ZrPath path = ResolveTexturePath(pcName, esf ? esf->GetExternalTextureFolder() : ZrPath());
    if (!path.IsValid())
        return nullptr;
    ZrRefPtr<ZrTexture> texture;
    if (!m_bBackground) {
        texture = textures->LoadTexture(path, ZrTextureManager::LT_SILENT);
    } else {
        // A name with no file gets no stand-in: the stream goes on with the texture its file describes.
        const i64 size = ZrTextureManager::GetTextureFileSize(path);
        if (textures->IsTextureCached(path) || size >= 0)
            texture = textures->LoadTextureAsync(path, nullptr, size);
    }
    EnTexture* engine = texture ? texture->GetEnTexture() : nullptr;
    // As every palette: the requester is never its own answer.
    return engine == pkRequester ? nullptr : engine;
}

//-----------------------------------------------------------------------------
// ZrEsfManager
//-----------------------------------------------------------------------------

ZrEsfManager::ZrEsfManager() : m_kExternalTextureFolder(ZrString16(s_strExternalTexturePath))
{
}

ZrEsfManager::~ZrEsfManager()
{
    m_kCache.RemoveAll();
    ReleasePools();
}

void ZrEsfManager::ReleasePools()
{
    for (ZrLockFreeStack& pool : m_akPools) {
        auto* node = static_cast<PooledStream*>(pool.TakeAll());
        while (node) {
            auto* next = reinterpret_cast<PooledStream*>(node->m_kLink.m_pNext);
            delete node->m_pStream;
            ZrAllocator::Free(node);
            node = next;
        }
    }
}

bool ZrEsfManager::Create()
{
    if (s_pInstance)
        return true;
    void* block = ZrAllocator::AllocNoFail(sizeof(ZrEsfManager), alignof(ZrEsfManager));
    s_pInstance = new (block) ZrEsfManager();
    return true;
}

void ZrEsfManager::Destroy()
{
    if (!s_pInstance)
        return;
    s_pInstance->~ZrEsfManager();
    ZrAllocator::Free(s_pInstance);
    s_pInstance = nullptr;
}

EnStream* ZrEsfManager::AcquireStream(u32 pool)
{
    if (pool >= POOL_COUNT)
        return nullptr;
    if (auto* node = static_cast<PooledStream*>(m_akPools[pool].Pop())) {
        EnStream* stream = node->m_pStream;
        ZrAllocator::Free(node);
        return stream;
    }
    EnStream* stream = new EnStream;
    if (pool == 0)
        stream->SetTexturePalette(new ZrEsfTexturePolicy);
    return stream;
}

void ZrEsfManager::ReleaseStream(u32 pool, EnStream* stream)
{
    if (!stream)
        return;
    if (pool >= POOL_COUNT) {
        delete stream;
        return;
    }
    auto* node = static_cast<PooledStream*>(ZrAllocator::AllocNoFail(sizeof(PooledStream), alignof(PooledStream)));
    node->m_kLink.m_pNext = nullptr;
    node->m_pStream = stream;
    m_akPools[pool].Push(node);
}

i32 ZrEsfManager::Cache::GetSize(ZrEsf* esf)
{
    const u32 objects = esf->GetObjectCount();
    return objects == 0 ? 1 : i32(objects < u32(INT32_MAX) ? objects : INT32_MAX);
}

ZrRefPtr<ZrEsf> ZrEsfManager::Cache::Load(const ZrPath& path, void* context)
{
    ZrStream* open = static_cast<ZrStream*>(context);
    ZrRefPtr<ZrFileStream> file;
    if (!open) {
        file = new ZrFileStream(path, ZrFileStream::READ_ONLY);
        if (!file->IsOpened() || !file->IsReadable()) {
            ZR_LOG_ERROR("ZrEsfManager: cannot open %s for reading\n", ZrToUtf8(path).CStr());
            // A missing scene is its user's to tell; a folder in its place is damage.
            ZrReportBadFileAt(path, "it cannot be opened");
            return ZrRefPtr<ZrEsf>();
        }
        open = file.Get();
    }
    ZrRefPtr<ZrEsf> esf(new ZrEsf(path));
    // ZrEsf::Read logs the engine stream's reason when the file does not load.
    if (!LoadFromStream(esf.Get(), open)) {
        ZrReportBadFileAt(path, "it is not a scene file");
        return ZrRefPtr<ZrEsf>();
    }
    return esf;
}

ZrRefPtr<ZrEsf> ZrEsfManager::Find(const ZrPath& path)
{
    if (!s_pInstance)
        Create();
    return s_pInstance->m_kCache.GetOrLoad(path);
}

void ZrEsfManager::OnRendererDestroyed()
{
    if (!s_pInstance)
        return;
    s_pInstance->m_kCache.RemoveAll();
    // A pooled stream's palette holds every texture it has read, images of that renderer's device among them.
    s_pInstance->ReleasePools();
}

bool ZrEsfManager::LoadFromStream(ZrEsf* esf, ZrStream* stream)
{
    if (!s_pInstance)
        Create();
    EnStream* engine = s_pInstance->AcquireStream(0);
    const bool loaded = ZrEsf::Read(stream, esf, engine);
    s_pInstance->ReleaseStream(0, engine);
    return loaded;
}

void ZrEsfManager::LoadCached(const ZrPath& path, EnObject* object, ZrRefPtr<ZrEsf>& out, bool& inserted)
{
    if (!s_pInstance)
        Create();
    ZrRefPtr<ZrEsf> esf(new ZrEsf(path));
    esf->AddObject(object);
    ZrEsf::UpdateLoadedObjects(esf.Get());
    ZrRefPtr<ZrEsf> cached = s_pInstance->m_kCache.Insert(path, esf.Get());
    inserted = cached.Get() == esf.Get();
    out = cached ? cached : esf;
}
