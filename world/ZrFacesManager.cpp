// ZrFacesManager: the one faces manager.
#include "world/ZrFacesManager.h"

#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "io/ZrFileStream.h"
#include "io/ZrFileSystem.h"
#include "scene/ZrCachedResourceManager.h"

#include <cmath>

ZrFacesManager* ZrFacesManager::s_pInstance = nullptr;

bool ZrFacesManager::Create()
{
    if (!s_pInstance)
        s_pInstance = new ZrFacesManager();
    return s_pInstance != nullptr;
}

void ZrFacesManager::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

void ZrFacesManager::BuildGammaTable(u8* table)
{
    // Single precision throughout, so that every build gives the same bytes.
    const f32 exponent = 1.1818181f;
    for (u32 i = 0; i < 256; ++i) {
        const f32 x = static_cast<f32>(i) / 255.0f;
        const f32 power = powf(x, exponent);
        const f32 scaled = 255.0f * power;
        table[i] = static_cast<u8>(scaled);
    }
}

u8 ZrFacesManager::ApplyGamma(f32 value) const
{
    // NaN clamps to 0 as well.
    const f32 clamped = value >= 0.0f ? (value <= 255.0f ? value : 255.0f) : 0.0f;
    return m_auGamma[static_cast<u32>(clamped)];
}

template <class Record>
ZrRefPtr<Record> ZrFacesManager::Load(Cache<Record>& cache, const ZrPath& path, const char* kind)
{
    {
        ZrMutexScope lock(cache.m_kMutex);
        auto found = cache.m_kRecords.find(path);
        if (found != cache.m_kRecords.end())
            return found->second;
    }
    // Read outside the lock: another thread may read the same file meanwhile, and the first record stored wins.
    const ZrString8 name = ZrNarrow(path.ToString16());
    ZrRefPtr<ZrFileStream> stream(new ZrFileStream(path, ZrFileStream::READ_ONLY));
    if (!stream->IsOpened() || !stream->IsSuccess()) {
        ZR_LOG_ERROR("Cannot open an %s file: %s\n", kind, name.CStr());
        return ZrRefPtr<Record>();
    }
    ZrRefPtr<Record> record(new Record);
    if (!record->Read(*stream)) {
        ZR_LOG_ERROR("Cannot load an %s file: %s\n", kind, name.CStr());
        return ZrRefPtr<Record>();
    }
    ZrMutexScope lock(cache.m_kMutex);
    auto inserted = cache.m_kRecords.emplace(path, record);
    return inserted.first->second;
}

ZrRefPtr<ZrFaceCoords> ZrFacesManager::LoadFaceCoords(const ZrPath& path)
{
    return Load(m_kCoords, path, "FG");
}

ZrRefPtr<ZrFaceShapeModes> ZrFacesManager::LoadFaceShapeModes(const ZrPath& path)
{
    return Load(m_kShapes, path, "EGM");
}

ZrRefPtr<ZrFaceTextureModes> ZrFacesManager::LoadFaceTextureModes(const ZrPath& path)
{
    return Load(m_kTextures, path, "EGT");
}

u32 ZrFacesManager::GetCachedRecordCount()
{
    u32 count = 0;
    {
        ZrMutexScope lock(m_kCoords.m_kMutex);
        count += u32(m_kCoords.m_kRecords.size());
    }
    {
        ZrMutexScope lock(m_kShapes.m_kMutex);
        count += u32(m_kShapes.m_kRecords.size());
    }
    ZrMutexScope lock(m_kTextures.m_kMutex);
    return count + u32(m_kTextures.m_kRecords.size());
}

bool ZrFacesManager::CleanFacesCache(bool deleteFiles)
{
    {
        ZrMutexScope lock(m_kCoords.m_kMutex);
        m_kCoords.m_kRecords.clear();
    }
    {
        ZrMutexScope lock(m_kShapes.m_kMutex);
        m_kShapes.m_kRecords.clear();
    }
    {
        ZrMutexScope lock(m_kTextures.m_kMutex);
        m_kTextures.m_kRecords.clear();
    }
    if (!deleteFiles)
        return true;
    // Only the faces' own files of a cache folder: an output folder set elsewhere must never lose other files.
    if (m_kOutputFolder.IsEmpty() || !ZrCachedResourceManager::IsOnCacheOrUserDrive(m_kOutputFolder)) {
        ZR_LOG_ERROR("ZrFacesManager::CleanFacesCache: %s is not a cache folder; nothing is deleted\n",
                     ZrNarrow(m_kOutputFolder.ToString16()).CStr());
        return false;
    }
    bool all = true;
    ZrPath folder = m_kOutputFolder;
    folder.EnsureTrailingSeparator();
    for (const char16_t* pattern : {u"Mesh-*.esf", u"Texture-*.esf"}) {
        ZrPath search = folder;
        search.Append(ZrPath(pattern));
        ZrFileSystem::FileFoundList found;
        ZrFileSystem::FindFiles(search, ZrFileSystem::KIND_FILE, found);
        for (u32 i = 0; i < found.Count(); ++i) {
            ZrPath file = folder;
            file.Append(found[i].m_kName);
            all = ZrFileSystem::DeleteFile(file) && all;
        }
    }
    return all;
}
