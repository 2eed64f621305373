// EnDX9ShaderFactory: the shader and library maps, retrieval under the factory and renderer locks, the renderer
// hand-over, and the Direct3D 9 library's start-up and shut-down.
#include "engine/dx9/EnDX9ShaderFactory.h"

#include "engine/dx9/EnD3DProgramCreator.h"
#include "engine/dx9/EnD3DProgramFactory.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/main/EnShaderLibraryBase.h"
#include "engine/material/EnShader.h"

#include <cstdio>
#include <cstring>

EnDX9ShaderFactory* EnDX9ShaderFactory::ms_pkFactory = nullptr;
bool EnDX9ShaderFactory::ms_bStarted = false;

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

u32 EnDX9ShaderFactory::HashKey(const char* pcKey, u32 uBuckets)
{
    u32 h = 0;
    for (const unsigned char* pc = reinterpret_cast<const unsigned char*>(pcKey); *pc; ++pc)
        h = h * 33 + *pc;
    return uBuckets ? h % uBuckets : 0;
}

bool EnDX9ShaderFactory::MakeKey(const char* pcName, u32 uImplementation, char (&acKey)[KEY_SIZE])
{
    if (!pcName || !*pcName)
        return false;
    const int iWritten = std::snprintf(acKey, KEY_SIZE, "%s%d", pcName, static_cast<int>(uImplementation));
    return iWritten > 0 && iWritten < static_cast<int>(KEY_SIZE);
}

//-----------------------------------------------------------------------------
// life
//-----------------------------------------------------------------------------

EnDX9ShaderFactory::EnDX9ShaderFactory() : m_kShaders(SHADER_BUCKETS), m_kLibraries(LIBRARY_BUCKETS) {}

EnDX9ShaderFactory* EnDX9ShaderFactory::CreateShaderFactory()
{
    if (!ms_pkFactory) {
        ms_pkFactory = new EnDX9ShaderFactory;
        ms_pkFactory->IncRefCount();
        if (!EnShaderFactory::GetInstance())
            EnShaderFactory::SetInstance(ms_pkFactory);
    }
    return ms_pkFactory;
}

void EnDX9ShaderFactory::DestroyShaderFactory()
{
    EnDX9ShaderFactory* pkFactory = ms_pkFactory;
    ms_pkFactory = nullptr;
    if (pkFactory)
        pkFactory->DecRefCount();
}

EnDX9ShaderFactory::~EnDX9ShaderFactory()
{
    RemoveAllShaders();
    RemoveAllLibraries();
    m_pkRenderer = nullptr;
    if (ms_pkFactory == this)
        ms_pkFactory = nullptr;
}

//-----------------------------------------------------------------------------
// shaders
//-----------------------------------------------------------------------------

EnShader* EnDX9ShaderFactory::FindKey(const char* pcKey) const
{
    for (const ShaderItem& kItem : m_kShaders[HashKey(pcKey, SHADER_BUCKETS)])
        if (kItem.m_strKey == pcKey)
            return kItem.m_pkShader;
    return nullptr;
}

void EnDX9ShaderFactory::EraseKey(const char* pcKey)
{
    std::vector<ShaderItem>& kBucket = m_kShaders[HashKey(pcKey, SHADER_BUCKETS)];
    for (size_t i = 0; i < kBucket.size(); ++i)
        if (kBucket[i].m_strKey == pcKey) {
            kBucket.erase(kBucket.begin() + i);
            return;
        }
}

EnShader* EnDX9ShaderFactory::FindShader(const char* pcName, u32 uImplementation)
{
    char acKey[KEY_SIZE];
    return MakeKey(pcName, uImplementation, acKey) ? FindKey(acKey) : nullptr;
}

void EnDX9ShaderFactory::InsertShader(EnShader* pkShader, u32 uImplementation)
{
    char acKey[KEY_SIZE];
    if (!pkShader || !MakeKey(pkShader->GetName().GetString(), uImplementation, acKey))
        return;
    auto Enter = [this, pkShader](const char* pcKey) {
        EraseKey(pcKey);
        m_kShaders[HashKey(pcKey, SHADER_BUCKETS)].push_back({pcKey, pkShader});
    };
    Enter(acKey);
    if (IsBestImplementation(pkShader) &&
        MakeKey(pkShader->GetName().GetString(), BEST_IMPLEMENTATION, acKey))
        Enter(acKey);
}

void EnDX9ShaderFactory::RemoveShader(const char* pcName, u32 uImplementation)
{
    char acKey[KEY_SIZE];
    if (MakeKey(pcName, uImplementation, acKey))
        EraseKey(acKey);
    if (MakeKey(pcName, BEST_IMPLEMENTATION, acKey))
        EraseKey(acKey);
}

void EnDX9ShaderFactory::RemoveAllShaders()
{
    for (std::vector<ShaderItem>& kBucket : m_kShaders)
        kBucket.clear();
}

u32 EnDX9ShaderFactory::GetShaderCount() const
{
    u32 uCount = 0;
    for (const std::vector<ShaderItem>& kBucket : m_kShaders)
        uCount += u32(kBucket.size());
    return uCount;
}

bool EnDX9ShaderFactory::IsBestImplementation(const EnShader* pkShader)
{
    return pkShader && pkShader->GetBestImplementation();
}

EnShader* EnDX9ShaderFactory::RetrieveShader(const char* pcName, u32 uImplementation, bool bReportErrors)
{
    if (!m_pkRenderer)
        return nullptr;
    if (!pcName || !*pcName) {
        EnShaderFactory::ReportError(1, false, "Attempting to RetrieveShader w/out a valid name!\n");
        return nullptr;
    }
    if (EnShader* pkFound = FindShader(pcName, uImplementation))
        return pkFound;
    EnShader* pkShader = nullptr;
    // The renderer's lock before the factory's, as a draw that meets a new shader holds them.
    m_pkRenderer->LockRenderer();
    {
        FactoryLock kLock(m_kLock);
        // Another thread may have made it meanwhile.
        pkShader = FindShader(pcName, uImplementation);
        if (!pkShader) {
            for (EnShaderLibraryBase* pkLibrary = GetFirstLibrary(); pkLibrary && !pkShader;
                 pkLibrary = GetNextLibrary())
                pkShader = pkLibrary->GetShader(m_pkRenderer, pcName, uImplementation);
            if (pkShader)
                InsertShader(pkShader, uImplementation);
        }
    }
    m_pkRenderer->UnlockRenderer();
    if (!pkShader && bReportErrors)
        EnShaderFactory::ReportError(1, false, "Failed to find shader %s, Implementation %d\n", pcName,
                                     static_cast<int>(uImplementation));
    return pkShader;
}

bool EnDX9ShaderFactory::ReleaseShader(EnShader* pkShader)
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

bool EnDX9ShaderFactory::ReleaseShaderByName(const char* pcName, u32 uImplementation)
{
    if (!pcName || !*pcName)
        return false;
    return ReleaseShader(FindShader(pcName, uImplementation));
}

//-----------------------------------------------------------------------------
// libraries
//-----------------------------------------------------------------------------

void EnDX9ShaderFactory::InsertLibrary(EnShaderLibraryBase* pkLibrary)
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

EnShaderLibraryBase* EnDX9ShaderFactory::FindLibrary(const char* pcName)
{
    if (!pcName)
        return nullptr;
    for (const LibraryItem& kItem : m_kLibraries[HashKey(pcName, LIBRARY_BUCKETS)])
        if (kItem.m_strName == pcName)
            return kItem.m_pkLibrary;
    return nullptr;
}

void EnDX9ShaderFactory::EraseLibrary(u32 uBucket, u32 uItem)
{
    EnShaderLibraryBase* pkLibrary = m_kLibraries[uBucket][uItem].m_pkLibrary;
    m_kLibraries[uBucket].erase(m_kLibraries[uBucket].begin() + uItem);
    m_uCursorBucket = 0;
    m_uCursorItem = 0;
    pkLibrary->DecRefCount();
}

void EnDX9ShaderFactory::RemoveLibrary(const char* pcName)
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

void EnDX9ShaderFactory::RemoveAllLibraries()
{
    for (u32 b = 0; b < LIBRARY_BUCKETS; ++b)
        while (!m_kLibraries[b].empty())
            EraseLibrary(b, u32(m_kLibraries[b].size() - 1));
    m_uCursorBucket = 0;
    m_uCursorItem = 0;
}

u32 EnDX9ShaderFactory::GetLibraryCount() const
{
    u32 uCount = 0;
    for (const std::vector<LibraryItem>& kBucket : m_kLibraries)
        uCount += u32(kBucket.size());
    return uCount;
}

EnShaderLibraryBase* EnDX9ShaderFactory::GetFirstLibrary()
{
    m_uCursorBucket = 0;
    m_uCursorItem = 0;
    return GetNextLibrary();
}

EnShaderLibraryBase* EnDX9ShaderFactory::GetNextLibrary()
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

//-----------------------------------------------------------------------------
// program directories
//-----------------------------------------------------------------------------

const char* EnDX9ShaderFactory::GetFirstProgramDirectory(u32& uIterator)
{
    uIterator = 0;
    return GetNextProgramDirectory(uIterator);
}

const char* EnDX9ShaderFactory::GetNextProgramDirectory(u32& uIterator)
{
    if (!EnD3DProgramFactory::GetInstance() || uIterator >= EnD3DProgramFactory::GetProgramDirectoryCount())
        return nullptr;
    return EnD3DProgramFactory::GetProgramDirectory(uIterator++);
}

void EnDX9ShaderFactory::AddProgramDirectory(const char* pcPath)
{
    if (EnD3DProgramFactory::GetInstance())
        EnD3DProgramFactory::AddProgramDirectory(pcPath);
}

void EnDX9ShaderFactory::RemoveProgramDirectory(const char* pcPath)
{
    if (EnD3DProgramFactory::GetInstance())
        EnD3DProgramFactory::RemoveProgramDirectory(pcPath);
}

void EnDX9ShaderFactory::RemoveAllProgramDirectories()
{
    if (EnD3DProgramFactory::GetInstance())
        EnD3DProgramFactory::RemoveAllProgramDirectories();
}

//-----------------------------------------------------------------------------
// the renderer
//-----------------------------------------------------------------------------

bool EnDX9ShaderFactory::MakeActive()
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

void EnDX9ShaderFactory::SetRenderer(EnDX9Renderer* pkRenderer)
{
    MakeActive();
    if (pkRenderer == m_pkRenderer)
        return;
    m_pkRenderer = pkRenderer;
    for (EnShaderLibraryBase* pkLibrary = GetFirstLibrary(); pkLibrary; pkLibrary = GetNextLibrary())
        pkLibrary->SetRenderer(pkRenderer);
}

void EnDX9ShaderFactory::ReinitializeShaders()
{
    if (!m_pkRenderer)
        return;
    for (std::vector<ShaderItem>& kBucket : m_kShaders)
        for (ShaderItem& kItem : kBucket)
            if (!kItem.m_pkShader->IsInitialized())
                kItem.m_pkShader->Initialize();
}

//-----------------------------------------------------------------------------
// the library's start-up and shut-down
//-----------------------------------------------------------------------------

bool EnDX9ShaderFactory::LibraryStartup()
{
    if (ms_bStarted)
        return true;
    ms_bStarted = true;
    static const D3DFORMAT FORMATS[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5,
                                        D3DFMT_R5G6B5};
    for (D3DFORMAT eFormat : FORMATS)
        EnDX9Renderer::AddDisplayFormat(eFormat);
    CreateShaderFactory();
    // Registering makes the creator registry when it is missing.
    EnD3DProgramFactory::RegisterCreator("vsh", &EnD3DProgramCreatorAsm::Get());
    EnD3DProgramFactory::RegisterCreator("psh", &EnD3DProgramCreatorAsm::Get());
    EnD3DProgramFactory::RegisterCreator("vso", &EnD3DProgramCreatorObj::Get());
    EnD3DProgramFactory::RegisterCreator("pso", &EnD3DProgramCreatorObj::Get());
    EnD3DProgramFactory::RegisterCreator("hlsl", &EnD3DProgramCreatorHLSL::Get());
    return true;
}

void EnDX9ShaderFactory::LibraryShutdown()
{
    if (!ms_bStarted)
        return;
    ms_bStarted = false;
    EnD3DProgramFactory::UnregisterCreator(&EnD3DProgramCreatorHLSL::Get());
    EnD3DProgramFactory::UnregisterCreator(&EnD3DProgramCreatorObj::Get());
    EnD3DProgramFactory::UnregisterCreator(&EnD3DProgramCreatorAsm::Get());
    EnD3DProgramCreator::SetRenderer(nullptr);
    EnD3DProgramFactory::DestroyCreatorRegistry();
    if (ms_pkFactory && EnShaderFactory::GetInstance() == ms_pkFactory)
        EnShaderFactory::SetInstance(nullptr);
    DestroyShaderFactory();
    EnDX9Renderer::ShutdownDirect3D();
}
