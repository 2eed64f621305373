// ZrScriptCacheManager: chains of shared script objects per normalised path, the preload stream buffer and the
// reading of script sources.
#include "rtti/ZrScriptCacheManager.h"

#include "core/ZrAllocator.h"
#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrScriptManager.h"

#include <lua.hpp>

#include <cstring>
#include <new>

ZrScriptCacheManager* ZrScriptCacheManager::s_pInstance = nullptr;
ZrScriptCacheManager::FileReader ZrScriptCacheManager::s_pFileReader = nullptr;

namespace
{
alignas(ZrScriptCacheManager) unsigned char s_aCacheManagerStorage[sizeof(ZrScriptCacheManager)];

void StartCache()
{
    ZrScriptCacheManager::Create();
}
void StopCache()
{
    ZrScriptCacheManager::Destroy();
}
struct ScriptCacheManagerSteps
{
    ScriptCacheManagerSteps()
    {
        ZrCoreLibraryModule::SetStartStep(ZrCoreLibraryModule::START_SCRIPT_CACHE_MANAGER, StartCache);
        ZrCoreLibraryModule::SetShutdownStep(ZrCoreLibraryModule::SHUTDOWN_SCRIPT_CACHE_MANAGER, StopCache);
    }
} s_kScriptCacheManagerSteps;

// An object handed to a script from a reference that dies here: the deferred-destruction queue keeps it alive
// until the script's own reference (added when it is pushed) exists.
ZrScriptObject* KeepForScript(ZrRefPtr<ZrScriptObject> object)
{
    ZrScriptObject* raw = object.Get();
    ZrScriptManager* manager = ZrScriptManager::Get();
    if (raw && manager) {
        ZrRefObject::AddRef(raw);
        manager->DeferDestroy(raw, raw->GetRtti(), REF_MODE_REF_OBJECT);
    }
    return raw;
}

} // namespace

// The cache manager's own descriptor names ZrPath, so it is defined with the file layer (io/).
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrScriptCacheManager::ScriptObject, "ZrScriptCacheManager::ScriptObject", ZrScriptObject,
                             RTTI_MODULE_CORE, 127, 7, nullptr)

ZrScriptCacheManager::ScriptObject::~ScriptObject()
{
    m_kNext.Release();
}

void ZrScriptCacheManager::Create()
{
    if (!s_pInstance)
        s_pInstance = new (s_aCacheManagerStorage) ZrScriptCacheManager();
}

void ZrScriptCacheManager::Destroy()
{
    if (!s_pInstance)
        return;
    ZrScriptCacheManager* manager = s_pInstance;
    s_pInstance = nullptr;
    manager->~ZrScriptCacheManager();
}

ZrScriptCacheManager::ZrScriptCacheManager() = default;

ZrScriptCacheManager::~ZrScriptCacheManager()
{
    SetStreamBufferEnabled(false);
    m_kCache.clear();
}

ZrPath ZrScriptCacheManager::Normalized(const ZrPath& path)
{
    if (!path.IsRelative())
        return path;
    ZrPath base;
    ZrPath resolved;
    if (ZrPath::GetBaseDirectory(base) && base.IsValid() && !base.IsEmpty())
        resolved = ZrPath::Resolve(base, path);
    // Without a base directory every relative path would resolve to one invalid key and share its scripts.
    if (!resolved.IsValid() || resolved.IsEmpty())
        resolved = path;
    resolved.Normalize();
    return resolved;
}

ZrRefPtr<ZrScriptObject> ZrScriptCacheManager::Load(const ZrPath& path, const char* name, bool exclusive)
{
    ZrPath key = path;
    bool caching = m_uCaching.load() != 0;
    if (caching) {
        key = Normalized(path);
        ZrMutexScope lock(m_kMutex);
        auto it = m_kCache.find(key);
        if (it != m_kCache.end() && it->second.m_kFirst) {
            ZrRefPtr<ScriptObject> first = it->second.m_kFirst;
            if (exclusive) {
                it->second.m_kFirst = first->m_kNext;
                first->m_kNext.Release();
            }
            return ZrRefPtr<ZrScriptObject>(first.Get());
        }
    }
    void* block = ZrAllocator::Alloc(sizeof(ScriptObject), alignof(ScriptObject));
    if (!block)
        return ZrRefPtr<ZrScriptObject>();
    ZrRefPtr<ScriptObject> object(new (block) ScriptObject(name));
    if (!object->Load(path)) {
        ZrString8 narrow;
        narrow.FromString16(path.ToString16());
        ZR_LOG_ERROR("Unable to load the script $ %s\n", narrow.CStr());
        return ZrRefPtr<ZrScriptObject>();
    }
    if (caching && !exclusive) {
        ZrMutexScope lock(m_kMutex);
        auto it = m_kCache.find(key);
        if (it != m_kCache.end()) {
            object->m_kNext = it->second.m_kFirst;
            it->second.m_kFirst = object;
        } else {
            m_kCache.emplace(key, Entry{key, object});
        }
    }
    return ZrRefPtr<ZrScriptObject>(object.Get());
}

ZrRefPtr<ZrScriptObject> ZrScriptCacheManager::LoadScriptObject(const ZrPath& path, const char* name)
{
    return Load(path, name, false);
}

ZrRefPtr<ZrScriptObject> ZrScriptCacheManager::LoadScriptObjectExclusive(const ZrPath& path, const char* name)
{
    return Load(path, name, true);
}

void ZrScriptCacheManager::ReturnScriptObjectExclusive(const ZrPath& path, ZrScriptObject* object)
{
    if (!object || m_uCaching.load() == 0)
        return;
    if (!ZrRttiClass::IsKindOf(object->GetRtti(), ScriptObject::GetStaticRtti())) {
        ZR_LOG_ERROR("ZrScriptCacheManager::ReturnScriptObjectExclusive: the object was not loaded by the cache\n");
        return;
    }
    ScriptObject* cached = static_cast<ScriptObject*>(object);
    ZrPath key = Normalized(path);
    ZrMutexScope lock(m_kMutex);
    auto it = m_kCache.find(key);
    if (it != m_kCache.end()) {
        if (it->second.m_kFirst.Get() == cached)
            return;
        cached->m_kNext = it->second.m_kFirst;
        it->second.m_kFirst = cached;
    } else {
        m_kCache.emplace(key, Entry{key, ZrRefPtr<ScriptObject>(cached)});
    }
}

void ZrScriptCacheManager::Release(const ZrPath& path)
{
    ZrPath key = Normalized(path);
    Entry removed;
    {
        ZrMutexScope lock(m_kMutex);
        auto it = m_kCache.find(key);
        if (it == m_kCache.end())
            return;
        removed.m_kFirst = it->second.m_kFirst;
        m_kCache.erase(it);
    }
    // The chain dies outside the lock: closing states may run scripts' finalizers.
}

void ZrScriptCacheManager::RemoveObject(ZrScriptObject* object)
{
    ZrRefPtr<ScriptObject> keep;
    ZrMutexScope lock(m_kMutex);
    for (auto it = m_kCache.begin(); it != m_kCache.end(); ++it) {
        ScriptObject* previous = nullptr;
        for (ScriptObject* current = it->second.m_kFirst.Get(); current; current = current->m_kNext.Get()) {
            if (current != object) {
                previous = current;
                continue;
            }
            keep = current; // dies after the lock is released
            if (!previous) {
                if (current->m_kNext)
                    it->second.m_kFirst = current->m_kNext;
                else
                    m_kCache.erase(it);
            } else {
                previous->m_kNext = current->m_kNext;
            }
            current->m_kNext.Release();
            return;
        }
    }
}

void ZrScriptCacheManager::FlushCache()
{
    if (ZrScriptManager* manager = ZrScriptManager::Get())
        manager->CollectAllGarbage();
    PathMap<Entry> old;
    {
        ZrMutexScope lock(m_kMutex);
        old.swap(m_kCache);
    }
}

void ZrScriptCacheManager::DisableCaching()
{
    if (m_uCaching.exchange(0) != 0)
        FlushCache();
}

void ZrScriptCacheManager::SetStreamBufferEnabled(bool enabled)
{
    ZrMutexScope lock(m_kMutex);
    if (enabled && !m_pBuffer) {
        m_pBuffer = static_cast<u8*>(ZrAllocator::Alloc(STREAM_BUFFER_SIZE, 16));
        m_uBufferCapacity = m_pBuffer ? STREAM_BUFFER_SIZE : 0;
        m_uBufferUsed = 0;
    } else if (!enabled && m_pBuffer) {
        ZrAllocator::Free(m_pBuffer);
        m_pBuffer = nullptr;
        m_uBufferCapacity = 0;
        m_uBufferUsed = 0;
        m_kBufferMap.clear();
    }
}

bool ZrScriptCacheManager::GetStreamBuffer(const ZrPath& path, const u8** bytes, u32* count)
{
    ZrMutexScope lock(m_kMutex);
    if (!m_pBuffer)
        return false;
    auto it = m_kBufferMap.find(path);
    if (it != m_kBufferMap.end()) {
        *bytes = m_pBuffer + it->second.m_uOffset;
        *count = it->second.m_uCount;
        return true;
    }
    if (!s_pFileReader)
        return false;
    u8* block = nullptr;
    u32 size = 0;
    if (s_pFileReader(path, &block, &size) != READ_OK)
        return false;
    bool fits = static_cast<u64>(m_uBufferUsed) + size < m_uBufferCapacity;
    if (fits) {
        std::memcpy(m_pBuffer + m_uBufferUsed, block, size);
        m_kBufferMap.emplace(path, BufferEntry{m_uBufferUsed, size});
        *bytes = m_pBuffer + m_uBufferUsed;
        *count = size;
        m_uBufferUsed += size;
    } else {
        ZR_LOG_ERROR("ZrScriptCacheManager::GetStreamBuffer: stream buffer is full!\n");
    }
    ZrAllocator::Free(block);
    return fits;
}

u32 ZrScriptCacheManager::GetChainLength(const ZrPath& path)
{
    ZrPath key = Normalized(path);
    ZrMutexScope lock(m_kMutex);
    auto it = m_kCache.find(key);
    u32 n = 0;
    if (it != m_kCache.end())
        for (ScriptObject* o = it->second.m_kFirst.Get(); o; o = o->m_kNext.Get())
            ++n;
    return n;
}

bool ZrScriptCacheManager::ReadScript(const ZrPath& path, u8** bytes, u32* count, bool* owned)
{
    *bytes = nullptr;
    *count = 0;
    *owned = false;
    const u8* buffered = nullptr;
    if (s_pInstance && s_pInstance->GetStreamBuffer(path, &buffered, count)) {
        *bytes = const_cast<u8*>(buffered);
        return true;
    }
    if (!s_pFileReader || s_pFileReader(path, bytes, count) != READ_OK)
        return false;
    *owned = true;
    return true;
}

int ZrScriptCacheManager::LoadScriptChunk(lua_State* state, const char* path)
{
    ZrString16 wide;
    wide.FromString8(ZrConstString8(path));
    ZrPath file(wide);
    ZrString8 chunkName;
    chunkName.FromString16(file.ToString16());
    const u8* buffered = nullptr;
    u32 count = 0;
    u8* block = nullptr;
    if (!(s_pInstance && s_pInstance->GetStreamBuffer(file, &buffered, &count)) && s_pFileReader) {
        EReadResult result = s_pFileReader(file, &block, &count);
        if (result == READ_IO_ERROR) {
            ZrAllocator::Free(block);
            lua_pushstring(state, "I/O error");
            return CHUNK_IO_ERROR;
        }
        if (result != READ_OK)
            count = 0; // a file that cannot be opened reads as an empty script
        buffered = block;
    }
    int status = ZrScriptManager::LoadChunk(state, buffered ? reinterpret_cast<const char*>(buffered) : "",
                                            buffered ? count : 0, chunkName.CStr());
    ZrAllocator::Free(block);
    return status;
}

ZrScriptObject* ZrScriptCacheManager::ScriptLoad(ZrPath* path, const char* name)
{
    return path ? KeepForScript(LoadScriptObject(*path, name)) : nullptr;
}

ZrScriptObject* ZrScriptCacheManager::ScriptLoadExclusive(ZrPath* path, const char* name)
{
    return path ? KeepForScript(LoadScriptObjectExclusive(*path, name)) : nullptr;
}

void ZrScriptCacheManager::ScriptReturnExclusive(ZrPath* path, ZrScriptObject* object)
{
    if (path)
        ReturnScriptObjectExclusive(*path, object);
}

void ZrScriptCacheManager::ScriptRelease(ZrPath* path)
{
    if (path)
        Release(*path);
}
