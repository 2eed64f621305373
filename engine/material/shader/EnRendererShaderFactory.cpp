// EnRendererShaderFactory: the shader and library maps, retrieval under the renderer's and the factory's locks, and
// the hand-over from a previous factory.
#include "engine/material/shader/EnRendererShaderFactory.h"

#include "engine/frame/EnRenderer.h"
#include "engine/main/EnShaderLibraryBase.h"
#include "engine/material/EnShader.h"

#include <cstdio>
#include <cstring>

namespace
{
// Holds the factory lock for a scope.
class FactoryLock
{
public:
    explicit FactoryLock(EnCriticalSection& lock) : m_kLock(lock) { m_kLock.Lock(); }
    ~FactoryLock() { m_kLock.Unlock(); }
    FactoryLock(const FactoryLock&) = delete;
    FactoryLock& operator=(const FactoryLock&) = delete;

private:
    EnCriticalSection& m_kLock;
};
} // namespace

u32 EnRendererShaderFactory::HashKey(const char* pcKey, u32 uBuckets)
{
    u32 h = 0;
    for (const unsigned char* pc = reinterpret_cast<const unsigned char*>(pcKey); *pc; ++pc)
        h = h * 33 + *pc;
    return uBuckets ? h % uBuckets : 0;
}

bool EnRendererShaderFactory::MakeKey(const char* pcName, u32 uImplementation, char (&acKey)[KEY_SIZE])
{
    if (!pcName || !*pcName)
        return false;
    const int iWritten = std::snprintf(acKey, KEY_SIZE, "%s%d", pcName, static_cast<int>(uImplementation));
    return iWritten > 0 && iWritten < static_cast<int>(KEY_SIZE);
}

//-----------------------------------------------------------------------------
// shaders
//-----------------------------------------------------------------------------

EnShader* EnRendererShaderFactory::FindKey(const char* pcKey) const
{
    for (const ShaderItem& kItem : m_kShaders[HashKey(pcKey, SHADER_BUCKETS)])
        if (kItem.m_strKey == pcKey)
            return kItem.m_pkShader;
    return nullptr;
}

void EnRendererShaderFactory::EraseKey(const char* pcKey)
{
    std::vector<ShaderItem>& kBucket = m_kShaders[HashKey(pcKey, SHADER_BUCKETS)];
    for (size_t i = 0; i < kBucket.size(); ++i)
        if (kBucket[i].m_strKey == pcKey) {
            kBucket.erase(kBucket.begin() + i);
            return;
        }
}

EnShader* EnRendererShaderFactory::FindShader(const char* pcName, u32 uImplementation)
{
    char acKey[KEY_SIZE];
    if (!MakeKey(pcName, uImplementation, acKey))
        return nullptr;
    // Under the lock even for the first look-up: another thread's insertion may be growing the bucket read.
    FactoryLock kLock(m_kLock);
    return FindKey(acKey);
}

void EnRendererShaderFactory::InsertShader(EnShader* pkShader, u32 uImplementation)
{
    char acKey[KEY_SIZE];
    if (!pkShader || !MakeKey(pkShader->GetName().GetString(), uImplementation, acKey))
        return;
    FactoryLock kLock(m_kLock);
    auto Enter = [this, pkShader](const char* pcKey) {
        EraseKey(pcKey);
        m_kShaders[HashKey(pcKey, SHADER_BUCKETS)].push_back({pcKey, pkShader});
    };
    Enter(acKey);
    if (IsBestImplementation(pkShader) &&
        MakeKey(pkShader->GetName().GetString(), BEST_IMPLEMENTATION, acKey))
        Enter(acKey);
}

void EnRendererShaderFactory::RemoveShader(const char* pcName, u32 uImplementation)
{
    char acKey[KEY_SIZE];
    FactoryLock kLock(m_kLock);
    if (MakeKey(pcName, uImplementation, acKey))
        EraseKey(acKey);
    if (MakeKey(pcName, BEST_IMPLEMENTATION, acKey))
        EraseKey(acKey);
}

void EnRendererShaderFactory::RemoveAllShaders()
{
    FactoryLock kLock(m_kLock);
    for (std::vector<ShaderItem>& kBucket : m_kShaders)
        kBucket.clear();
}

u32 EnRendererShaderFactory::GetShaderCount() const
{
    u32 uCount = 0;
    for (const std::vector<ShaderItem>& kBucket : m_kShaders)
        uCount += u32(kBucket.size());
    return uCount;
}

bool EnRendererShaderFactory::IsBestImplementation(const EnShader* pkShader)
{
    return pkShader && pkShader->GetBestImplementation();
}

EnShader* EnRendererShaderFactory::RetrieveShader(const char* pcName, u32 uImplementation, bool bReportErrors)
{
    if (!m_pkFactoryRenderer)
        return nullptr;
    if (!pcName || !*pcName) {
        EnShaderFactory::ReportError(1, false, "Attempting to RetrieveShader w/out a valid name!\n");
        return nullptr;
    }
    if (EnShader* pkFound = FindShader(pcName, uImplementation))
        return pkFound;
    EnShader* pkShader = nullptr;
    // The renderer's lock before the factory's, as a draw that meets a new shader holds them.
    m_pkFactoryRenderer->LockRenderer();
    {
        FactoryLock kLock(m_kLock);
        // Another thread may have made it meanwhile.
        pkShader = FindShader(pcName, uImplementation);
        if (!pkShader) {
            for (EnShaderLibraryBase* pkLibrary = GetFirstLibrary(); pkLibrary && !pkShader;
                 pkLibrary = GetNextLibrary())
                pkShader = pkLibrary->GetShader(m_pkFactoryRenderer, pcName, uImplementation);
            if (pkShader)
                InsertShader(pkShader, uImplementation);
        }
    }
    m_pkFactoryRenderer->UnlockRenderer();
    if (!pkShader && bReportErrors)
        EnShaderFactory::ReportError(1, false, "Failed to find shader %s, Implementation %d\n", pcName,
                                     static_cast<int>(uImplementation));
    return pkShader;
}

bool EnRendererShaderFactory::ReleaseShader(EnShader* pkShader)
{
    if (!pkShader)
        return false;
    const char* pcName = pkShader->GetName().GetString();
    const u32 uImplementation = pkShader->GetImplementation();
    if (FindShader(pcName, uImplementation) != pkShader)
        return false;
    bool bAccepted = false;
    {
        FactoryLock kLock(m_kLock);
        for (std::vector<LibraryItem>& kBucket : m_kLibraries) {
            for (LibraryItem& kItem : kBucket)
                if (kItem.m_pkLibrary->ReleaseShader(pkShader)) {
                    bAccepted = true;
                    break;
                }
            if (bAccepted)
                break;
        }
    }
    // The name outlives the shader a library may just have released.
    const std::string kName = pcName ? pcName : "";
    RemoveShader(kName.c_str(), uImplementation);
    return bAccepted;
}

bool EnRendererShaderFactory::ReleaseShaderByName(const char* pcName, u32 uImplementation)
{
    if (!pcName || !*pcName)
        return false;
    return ReleaseShader(FindShader(pcName, uImplementation));
}

//-----------------------------------------------------------------------------
// libraries
//-----------------------------------------------------------------------------

void EnRendererShaderFactory::InsertLibrary(EnShaderLibraryBase* pkLibrary)
{
    if (!pkLibrary || !pkLibrary->GetName())
        return;
    const char* pcName = pkLibrary->GetName();
    if (FindLibrary(pcName) == pkLibrary)
        return;
    RemoveLibrary(pcName);
    pkLibrary->IncRefCount();
    m_kLibraries[HashKey(pcName, LIBRARY_BUCKETS)].push_back({pcName, pkLibrary});
}

EnShaderLibraryBase* EnRendererShaderFactory::FindLibrary(const char* pcName)
{
    if (!pcName)
        return nullptr;
    for (const LibraryItem& kItem : m_kLibraries[HashKey(pcName, LIBRARY_BUCKETS)])
        if (kItem.m_strName == pcName)
            return kItem.m_pkLibrary;
    return nullptr;
}

void EnRendererShaderFactory::EraseLibrary(u32 uBucket, u32 uItem)
{
    EnShaderLibraryBase* pkLibrary = m_kLibraries[uBucket][uItem].m_pkLibrary;
    m_kLibraries[uBucket].erase(m_kLibraries[uBucket].begin() + uItem);
    m_uCursorBucket = 0;
    m_uCursorItem = 0;
    pkLibrary->DecRefCount();
}

void EnRendererShaderFactory::RemoveLibrary(const char* pcName)
{
    if (!pcName)
        return;
    const u32 uBucket = HashKey(pcName, LIBRARY_BUCKETS);
    std::vector<LibraryItem>& kBucket = m_kLibraries[uBucket];
    for (u32 i = 0; i < kBucket.size(); ++i)
        if (kBucket[i].m_strName == pcName) {
            // Someone else still holds it: it stays registered.
            if (kBucket[i].m_pkLibrary->GetRefCount() == 1)
                EraseLibrary(uBucket, i);
            return;
        }
}

void EnRendererShaderFactory::RemoveAllLibraries()
{
    for (u32 b = 0; b < LIBRARY_BUCKETS; ++b)
        while (!m_kLibraries[b].empty())
            EraseLibrary(b, u32(m_kLibraries[b].size() - 1));
    m_uCursorBucket = 0;
    m_uCursorItem = 0;
}

u32 EnRendererShaderFactory::GetLibraryCount() const
{
    u32 uCount = 0;
    for (const std::vector<LibraryItem>& kBucket : m_kLibraries)
        uCount += u32(kBucket.size());
    return uCount;
}

EnShaderLibraryBase* EnRendererShaderFactory::GetFirstLibrary()
{
    m_uCursorBucket = 0;
    m_uCursorItem = 0;
    return GetNextLibrary();
}

EnShaderLibraryBase* EnRendererShaderFactory::GetNextLibrary()
{
    while (m_uCursorBucket < LIBRARY_BUCKETS) {
        const std::vector<LibraryItem>& kBucket = m_kLibraries[m_uCursorBucket];
        if (m_uCursorItem < kBucket.size())
            return kBucket[m_uCursorItem++].m_pkLibrary;
        ++m_uCursorBucket;
        m_uCursorItem = 0;
    }
    return nullptr;
}

bool EnRendererShaderFactory::MakeActive()
{
    EnShaderFactory* pkPrevious = EnShaderFactory::GetInstance();
    if (pkPrevious == this)
        return false;
    std::vector<EnPointer<EnShaderLibraryBase>> kLibraries;
    if (pkPrevious) {
        CopyCallbacksFrom(*pkPrevious);
        for (EnShaderLibraryBase* pkLibrary = pkPrevious->GetFirstLibrary(); pkLibrary;
             pkLibrary = pkPrevious->GetNextLibrary())
            kLibraries.emplace_back(pkLibrary);
        pkPrevious->RemoveAllLibraries();
    }
    EnShaderFactory::SetInstance(this);
    for (EnShaderLibraryBase* pkLibrary : kLibraries)
        InsertLibrary(pkLibrary);
    return true;
}

void EnRendererShaderFactory::ReinitializeShaders()
{
    if (!m_pkFactoryRenderer)
        return;
    for (std::vector<ShaderItem>& kBucket : m_kShaders)
        for (ShaderItem& kItem : kBucket)
            if (!kItem.m_pkShader->IsInitialized())
                kItem.m_pkShader->Initialize();
}

EnRendererShaderFactory::EnRendererShaderFactory() : m_kShaders(SHADER_BUCKETS), m_kLibraries(LIBRARY_BUCKETS) {}

EnRendererShaderFactory::~EnRendererShaderFactory()
{
    RemoveAllShaders();
    RemoveAllLibraries();
    m_pkFactoryRenderer = nullptr;
}

void EnRendererShaderFactory::SetFactoryRenderer(EnRenderer* pkRenderer, bool bMakeActive)
{
    if (bMakeActive)
        MakeActive();
    if (pkRenderer == m_pkFactoryRenderer)
        return;
    m_pkFactoryRenderer = pkRenderer;
    for (EnShaderLibraryBase* pkLibrary = GetFirstLibrary(); pkLibrary; pkLibrary = GetNextLibrary())
        pkLibrary->SetRenderer(pkRenderer);
}
