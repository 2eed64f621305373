// EnD3DXEffectShaderLib: the library of effect files, the loader's directory walk and compiles, the factory's cache
// by path with its device binding and lost/reset generations, the creation entries and the library's start-up.
//
// Sections: trace; library; loader; factory; creation entries and start-up.
#include "engine/dx9/EnD3DXEffectShaderLib.h"

#include "core/ZrBadFile.h"
#include "engine/dx9/EnD3DXEffectFile.h"
#include "engine/dx9/EnD3DXEffectParameter.h"
#include "engine/dx9/EnD3DXEffectShader.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/main/EnFile.h"
#include "engine/main/EnStaticDataManager.h"
#include "engine/material/shader/EnShaderFactory.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <strings.h>

namespace EnD3DXEffectShaderLibDetail
{
// Effect files are texts well below this; a larger file is refused rather than read.
constexpr u32 MAX_EFFECT_FILE_BYTES = 16u << 20;
// A link loop in the shader directories must not walk for ever.
constexpr u32 MAX_DIRECTORY_DEPTH = 16;
constexpr u32 PATH_SIZE = 260;

bool IsEffectExtension(const char* pcPath)
{
    const char* pcName = pcPath;
    for (const char* pc = pcPath; *pc; ++pc)
        if (*pc == '/' || *pc == '\\')
            pcName = pc + 1;
    const char* pcDot = std::strrchr(pcName, '.');
    return pcDot && (strcasecmp(pcDot, ".fx") == 0 || strcasecmp(pcDot, ".fxo") == 0 || strcasecmp(pcDot, ".fxl") == 0);
}

// The heap copy of an effect's error text.
char* CopyErrors(ID3DXBuffer* pkBuffer)
{
    if (!pkBuffer)
        return nullptr;
    const u32 uSize = u32(pkBuffer->GetBufferSize());
    char* pc = new (std::nothrow) char[uSize + 1];
    if (pc) {
        std::memcpy(pc, pkBuffer->GetBufferPointer(), uSize);
        pc[uSize] = '\0';
    }
    return pc;
}

// The Direct3D 9 renderer behind an engine renderer, told by its class record (a recording renderer shares the id).
EnDX9Renderer* AsDX9(EnRenderer* pkRenderer)
{
    return pkRenderer ? EnDynamicCast<EnDX9Renderer>(pkRenderer) : nullptr;
}

u32 g_uLibraryUses = 0;
bool g_bLibraryStarted = false;

void StartEffectLibrary()
{
    g_bLibraryStarted = true;
}

void StopEffectLibrary()
{
    if (!g_bLibraryStarted)
        return;
    g_bLibraryStarted = false;
    EnD3DXEffectParameter::FreeScratch();
    EnD3DXEffectLoader::Shutdown();
    EnD3DXEffectFactory::Shutdown();
}

EnLibraryRegistration g_kEffectLibrary(g_uLibraryUses, "EnD3DXEffectShader", &StartEffectLibrary, &StopEffectLibrary,
                                       "EnDX9Renderer EnMesh EnSluice EnMain");
} // namespace EnD3DXEffectShaderLibDetail

using namespace EnD3DXEffectShaderLibDetail;

//-----------------------------------------------------------------------------
// trace
//-----------------------------------------------------------------------------

EnD3DXEffectShaderLib::TraceHook EnD3DXEffectShaderLib::ms_pfnTrace = nullptr;
EnD3DXEffectShaderLib* EnD3DXEffectShaderLib::ms_pkInstance = nullptr;

void EnD3DXEffectShaderLib::Trace(const char* pcFormat, ...)
{
    if (!ms_pfnTrace || !pcFormat)
        return;
    char acLine[1024];
    va_list args;
    va_start(args, pcFormat);
    const int iWritten = std::vsnprintf(acLine, sizeof(acLine), pcFormat, args);
    va_end(args);
    if (iWritten < 0)
        acLine[0] = '\0';
    ms_pfnTrace(acLine);
}

//-----------------------------------------------------------------------------
// library
//-----------------------------------------------------------------------------

EnD3DXEffectShaderLib::EnD3DXEffectShaderLib() : EnShaderLibraryBase("EnD3DXEffectShaderLib")
{
    ms_pkInstance = this;
}

EnD3DXEffectShaderLib::~EnD3DXEffectShaderLib()
{
    m_kSets.clear();
    for (EnD3DXEffectFile* pk : m_kFiles)
        delete pk;
    m_kFiles.clear();
    if (ms_pkInstance == this)
        ms_pkInstance = nullptr;
}

EnShader* EnD3DXEffectShaderLib::GetShader(EnRenderer* pkRenderer, const char* pcName, u32 uImplementation)
{
    EnDX9Renderer* pkDX9 = AsDX9(pkRenderer);
    if (!pkDX9)
        return nullptr;
    SetRenderer(pkRenderer);
    EnD3DXEffectTechniqueSet* pkSet = FindTechniqueSet(pcName);
    return pkSet ? pkSet->GetShader(pkDX9, uImplementation) : nullptr;
}

bool EnD3DXEffectShaderLib::ReleaseShader(EnShader* pkShader)
{
    return pkShader && ReleaseShaderByName(pkShader->GetName().GetString(), pkShader->GetImplementation());
}

bool EnD3DXEffectShaderLib::ReleaseShaderByName(const char* pcName, u32 uImplementation)
{
    EnD3DXEffectTechniqueSet* pkSet = FindTechniqueSet(pcName);
    EnD3DXEffectTechnique* pkTechnique = pkSet && uImplementation < pkSet->GetSize()
                                             ? pkSet->GetTechnique(uImplementation)
                                             : nullptr;
    return pkTechnique && pkTechnique->ReleaseShader();
}

void EnD3DXEffectShaderLib::SetRenderer(EnRenderer* pkRenderer)
{
    if (pkRenderer == GetRenderer())
        return;
    EnShaderLibraryBase::SetRenderer(pkRenderer);
    EnD3DXEffectFactory::SetRenderer(AsDX9(pkRenderer));
}

EnD3DXEffectFile* EnD3DXEffectShaderLib::FindEffectFile(const char* pcPath) const
{
    if (!pcPath)
        return nullptr;
    for (EnD3DXEffectFile* pk : m_kFiles)
        if (std::strcmp(pk->GetPath(), pcPath) == 0)
            return pk;
    return nullptr;
}

EnD3DXEffectTechniqueSet* EnD3DXEffectShaderLib::FindTechniqueSet(const char* pcName) const
{
    if (!pcName)
        return nullptr;
    for (const SetItem& k : m_kSets)
        if (k.m_kName == pcName)
            return k.m_pkSet;
    return nullptr;
}

bool EnD3DXEffectShaderLib::AddEffectFile(EnD3DXEffectFile* pkFile)
{
    if (!pkFile)
        return false;
    if (FindEffectFile(pkFile->GetPath())) {
        Trace("File %s already in list??\n", pkFile->GetPath());
        return false;
    }
    m_kFiles.push_back(pkFile);
    if (!GetLibraryInfo())
        SetLibraryInfo(new EnShaderLibraryInfo);
    EnShaderLibraryInfo* pkInfo = GetLibraryInfo();
    for (EnShaderTechniquesInfo* pkDesc = pkFile->GetFirstShaderDesc(); pkDesc; pkDesc = pkFile->GetNextShaderDesc()) {
        pkInfo->AddShaderInfo(pkDesc);
        for (u32 r = 0; r < EnShaderInfo::RANGE_COUNT; ++r)
            if (pkDesc->GetMinimum(r) <= pkDesc->GetMaximum(r)) {
                pkInfo->AddToRange(r, pkDesc->GetMinimum(r));
                pkInfo->AddToRange(r, pkDesc->GetMaximum(r));
            }
        pkInfo->SetFlags(pkDesc->GetFlags());
    }
    // The file added last wins a shader name: ".fxl" over ".fxo" over ".fx" by the collection order.
    for (EnD3DXEffectTechnique* pk = pkFile->GetFirstTechnique(); pk; pk = pkFile->GetNextTechnique()) {
        const char* pcName = pk->GetShaderName();
        EnD3DXEffectTechniqueSet* pkSet = pkFile->GetTechniqueSet(pcName);
        auto it = std::find_if(m_kSets.begin(), m_kSets.end(), [pcName](const SetItem& k) { return k.m_kName == pcName; });
        if (it != m_kSets.end())
            it->m_pkSet = pkSet;
        else
            m_kSets.push_back({pcName, pkSet});
    }
    return true;
}

//-----------------------------------------------------------------------------
// loader
//-----------------------------------------------------------------------------

EnD3DXEffectLoader* EnD3DXEffectLoader::ms_pkInstance = nullptr;

EnD3DXEffectLoader* EnD3DXEffectLoader::GetInstance()
{
    if (ms_pkInstance) {
        ms_pkInstance->m_kFiles.clear();
        return ms_pkInstance;
    }
    ms_pkInstance = new (std::nothrow) EnD3DXEffectLoader;
    return ms_pkInstance;
}

void EnD3DXEffectLoader::Shutdown()
{
    delete ms_pkInstance;
    ms_pkInstance = nullptr;
}

bool EnD3DXEffectLoader::LoadDirectory(EnD3DXEffectShaderLib* pkLibrary, const char* pcDirectory, bool bRecurse)
{
    for (const char* pcExtension : {".FX", ".FXO", ".FXL"})
        AddFilesInDirectory(pcDirectory, pcExtension, bRecurse, m_kFiles);
    return LoadFiles(pkLibrary);
}

u32 EnD3DXEffectLoader::AddFilesInDirectory(const char* pcDirectory, const char* pcExtension, bool bRecurse,
                                            std::vector<std::string>& kList, u32 uDepth)
{
    if (!pcDirectory || !*pcDirectory || !pcExtension || !*pcExtension || uDepth > MAX_DIRECTORY_DEPTH)
        return 0;
    std::string kBase(pcDirectory, std::min<size_t>(std::strlen(pcDirectory), PATH_SIZE - 1));
    std::replace(kBase.begin(), kBase.end(), '/', '\\');
    if (kBase.back() != '\\')
        kBase += '\\';
    const std::string kPattern = kBase + "*";
    if (kPattern.size() >= PATH_SIZE)
        return 0;
    // Entries in name order, so the load order never depends on the file system's.
    std::vector<EnFindEntry> kEntries;
    EnFindEntry kEntry{};
    void* pvSearch = EnFile::FindFirst(kPattern.c_str(), &kEntry);
    if (!pvSearch)
        return 0;
    do
        kEntries.push_back(kEntry);
    while (EnFile::FindNext(pvSearch, &kEntry));
    EnFile::FindClose(pvSearch);
    std::sort(kEntries.begin(), kEntries.end(),
              [](const EnFindEntry& a, const EnFindEntry& b) { return std::strcmp(a.m_acName, b.m_acName) < 0; });
    u32 uCount = 0;
    for (const EnFindEntry& k : kEntries) {
        const std::string kPath = kBase + k.m_acName;
        if (k.m_uKind == EN_PATH_DIRECTORY) {
            if (!bRecurse || std::strcmp(k.m_acName, ".") == 0 || std::strcmp(k.m_acName, "..") == 0)
                continue;
            // A folder named as an effect stands where an effect file was.
            if (IsEffectExtension(k.m_acName)) {
                ZrReportBadFile(kPath.c_str(), "a folder stands in its place");
                continue;
            }
            const std::string kSub = kPath + "\\";
            EnD3DXEffectShaderLib::Trace("    Recurse directory %s\n", kSub.c_str());
            uCount += AddFilesInDirectory(kSub.c_str(), pcExtension, bRecurse, kList, uDepth + 1);
        } else if (CheckFile(kPath.c_str(), pcExtension, kList)) {
            ++uCount;
        }
    }
    return uCount;
}

bool EnD3DXEffectLoader::CheckFile(const char* pcPath, const char* pcExtension, std::vector<std::string>& kList)
{
    if (!pcPath || !*pcPath || !pcExtension)
        return false;
    const char* pcName = pcPath;
    for (const char* pc = pcPath; *pc; ++pc)
        if (*pc == '/' || *pc == '\\')
            pcName = pc + 1;
    const char* pcDot = std::strrchr(pcName, '.');
    if (!pcDot || std::strlen(pcDot) > 255 || strcasecmp(pcDot, pcExtension) != 0)
        return false;
    EnD3DXEffectShaderLib::Trace("        Found %s File %s\n", pcExtension, pcPath);
    kList.push_back(pcPath);
    return true;
}

bool EnD3DXEffectLoader::LoadFiles(EnD3DXEffectShaderLib* pkLibrary)
{
    EnRenderer* pkRenderer = EnRenderer::GetRenderer();
    if (pkRenderer)
        pkRenderer->LockRenderer();
    // Only the listed paths decide what is loaded: a file already in the library under the same path is refused by
    // AddEffectFile, and same-named shaders resolve by the load order.
    const std::vector<std::string> kFiles = m_kFiles;
    for (const std::string& kPath : kFiles) {
        EnD3DXEffectShaderLib::Trace("Attempting to load %s\n", kPath.c_str());
        EnD3DXEffectFile* pkFile = EnD3DXEffectFactory::GetOrLoadEffectFile(kPath.c_str());
        if (pkFile) {
            EnD3DXEffectShaderLib::Trace("Loaded %s\n", kPath.c_str());
            if (pkLibrary)
                pkLibrary->AddEffectFile(pkFile);
        } else {
            EnD3DXEffectShaderLib::Trace("Failed to load %s\n", kPath.c_str());
        }
    }
    if (pkRenderer)
        pkRenderer->UnlockRenderer();
    return true;
}

char* EnD3DXEffectLoader::ReadFile(const char* pcPath, u32& uSize)
{
    uSize = 0;
    EnFile* pkFile = pcPath ? EnFile::Create(pcPath, EnFile::READ_ONLY, 0x8000) : nullptr;
    if (!pkFile || !pkFile->IsGood()) {
        delete pkFile;
        return nullptr;
    }
    const u32 uBytes = pkFile->GetFileSize();
    char* pc = uBytes && uBytes <= MAX_EFFECT_FILE_BYTES ? new (std::nothrow) char[uBytes + 1] : nullptr;
    const u32 uRead = pc ? pkFile->Read(pc, uBytes) : 0;
    delete pkFile;
    if (!pc || uRead != uBytes) {
        delete[] pc;
        return nullptr;
    }
    pc[uBytes] = '\0';
    uSize = uBytes;
    return pc;
}

ID3DXEffect* EnD3DXEffectLoader::CreateEffect(IDirect3DDevice9* pkDevice, const char* pcData, u32 uSize, u32 uFlags,
                                              const D3DXMACRO* pkMacros, char** ppcErrors, ID3DXInclude* pkInclude)
{
    if (!pkDevice)
        return nullptr;
    EnDX9Renderer* pkRenderer = EnDX9Renderer::GetDX9Renderer();
    const D3DXMACRO* pkDefines = pkRenderer ? pkRenderer->GetD3DXMacros("fx", pkMacros) : pkMacros;
    ID3DXEffect* pkEffect = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    const HRESULT hr = D3DXCreateEffect(pkDevice, pcData, uSize, pkDefines, pkInclude, uFlags, nullptr, &pkEffect,
                                        &pkErrors);
    if (FAILED(hr)) {
        if (ppcErrors)
            *ppcErrors = CopyErrors(pkErrors);
        if (pkErrors)
            pkErrors->Release();
        return nullptr;
    }
    if (pkErrors)
        pkErrors->Release();
    return pkEffect;
}

ID3DXEffectCompiler* EnD3DXEffectLoader::CompileEffect(const char* pcData, u32 uSize, u32 uFlags,
                                                       const D3DXMACRO* pkMacros, char** ppcErrors,
                                                       ID3DXInclude* pkInclude)
{
    EnDX9Renderer* pkRenderer = EnDX9Renderer::GetDX9Renderer();
    const D3DXMACRO* pkDefines = pkRenderer ? pkRenderer->GetD3DXMacros("fx", pkMacros) : pkMacros;
    ID3DXEffectCompiler* pkCompiler = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    const HRESULT hr = D3DXCreateEffectCompiler(pcData, uSize, pkDefines, pkInclude, uFlags, &pkCompiler, &pkErrors);
    if (FAILED(hr)) {
        if (ppcErrors)
            *ppcErrors = CopyErrors(pkErrors);
        if (pkErrors)
            pkErrors->Release();
        return nullptr;
    }
    if (pkErrors)
        pkErrors->Release();
    return pkCompiler;
}

ID3DXBaseEffect* EnD3DXEffectLoader::CreateEffectFromFile(IDirect3DDevice9* pkDevice, const char* pcPath, u32 uFlags,
                                                          const D3DXMACRO* pkMacros, char** ppcErrors)
{
    if (!pkDevice)
        return CompileEffectFromFile(pcPath, uFlags, pkMacros, ppcErrors);
    u32 uSize = 0;
    char* pcData = ReadFile(pcPath, uSize);
    if (!pcData)
        return nullptr;
    m_kLock.Lock();
    m_kInclude.SetBaseDirectory(pcPath);
    ID3DXEffect* pkEffect = CreateEffect(pkDevice, pcData, uSize, uFlags, pkMacros, ppcErrors, &m_kInclude);
    m_kLock.Unlock();
    FreeFile(pcData);
    return pkEffect;
}

ID3DXBaseEffect* EnD3DXEffectLoader::CompileEffectFromFile(const char* pcPath, u32 uFlags, const D3DXMACRO* pkMacros,
                                                           char** ppcErrors)
{
    u32 uSize = 0;
    char* pcData = ReadFile(pcPath, uSize);
    if (!pcData)
        return nullptr;
    m_kLock.Lock();
    m_kInclude.SetBaseDirectory(pcPath);
    ID3DXEffectCompiler* pkCompiler = CompileEffect(pcData, uSize, uFlags, pkMacros, ppcErrors, &m_kInclude);
    m_kLock.Unlock();
    FreeFile(pcData);
    return pkCompiler;
}

//-----------------------------------------------------------------------------
// factory
//-----------------------------------------------------------------------------

EnD3DXEffectFactory* EnD3DXEffectFactory::ms_pkInstance = nullptr;
EnDX9Renderer* EnD3DXEffectFactory::ms_pkRenderer = nullptr;
IDirect3DDevice9* EnD3DXEffectFactory::ms_pkDevice = nullptr;

EnD3DXEffectFactory::EnD3DXEffectFactory() = default;

EnD3DXEffectFactory::~EnD3DXEffectFactory()
{
    ReleaseAllEffects();
    m_kFiles.clear();
    if (ms_pkInstance == this)
        ms_pkInstance = nullptr;
}

EnD3DXEffectFactory* EnD3DXEffectFactory::GetInstance(bool bCreate)
{
    if (!ms_pkInstance && bCreate) {
        ms_pkInstance = new (std::nothrow) EnD3DXEffectFactory;
        if (ms_pkInstance && EnRenderer::GetRenderer())
            AddMacros();
    }
    return ms_pkInstance;
}

void EnD3DXEffectFactory::Shutdown()
{
    delete ms_pkInstance;
    ms_pkInstance = nullptr;
    if (ms_pkRenderer) {
        if (ms_pkDevice)
            ms_pkDevice->Release();
        ms_pkDevice = nullptr;
        ms_pkRenderer = nullptr;
    }
}

EnD3DXEffectFile* EnD3DXEffectFactory::GetEffectFile(const char* pcPath) const
{
    if (!pcPath)
        return nullptr;
    for (const Item& k : m_kFiles)
        if (k.m_kPath == pcPath)
            return k.m_pkFile;
    return nullptr;
}

void EnD3DXEffectFactory::InsertEffectFile(EnD3DXEffectFile* pkFile)
{
    if (!pkFile)
        return;
    RemoveEffectFile(pkFile->GetPath());
    m_kFiles.push_back({pkFile->GetPath(), pkFile});
}

void EnD3DXEffectFactory::RemoveEffectFile(const char* pcPath)
{
    if (!pcPath)
        return;
    m_kFiles.erase(std::remove_if(m_kFiles.begin(), m_kFiles.end(), [pcPath](const Item& k) { return k.m_kPath == pcPath; }),
                   m_kFiles.end());
}

EnD3DXEffectFile* EnD3DXEffectFactory::GetOrLoadEffectFile(const char* pcPath)
{
    EnD3DXEffectFactory* pkFactory = GetInstance(true);
    if (!pcPath || !*pcPath)
        return nullptr;
    if (pkFactory) {
        if (EnD3DXEffectFile* pkFile = pkFactory->GetEffectFile(pcPath)) {
            if ((pkFile->GetEffect() && pkFile->IsCreatedOnDevice()) || !ms_pkRenderer)
                return pkFile;
            LoadEffectFile(pcPath, pkFile);
            return pkFile;
        }
    }
    EnD3DXEffectFile* pkFile = nullptr;
    if (!LoadEffectFile(pcPath, pkFile) || !pkFile)
        return nullptr;
    // Parsed without a device: only the parsed content is kept.
    if (!pkFile->IsCreatedOnDevice())
        pkFile->ReleaseEffect();
    if (pkFactory)
        pkFactory->InsertEffectFile(pkFile);
    return pkFile;
}

bool EnD3DXEffectFactory::LoadEffectFile(const char* pcPath, EnD3DXEffectFile*& pkFile)
{
    if (!pcPath || !*pcPath) {
        EnShaderFactory::ReportError(1, false, "Missing D3D Effect file name\n");
        return false;
    }
    if (!IsEffectExtension(pcPath)) {
        pkFile = nullptr;
        EnShaderFactory::ReportError(1, false, "Invalid D3D Effect file %s\n", pcPath);
        return false;
    }
    char acFull[PATH_SIZE];
    if (!FindEffectFile(pcPath, acFull, sizeof(acFull))) {
        EnShaderFactory::ReportError(1, false, "Failed to find D3D Effect file %s\n", pcPath);
        return false;
    }
    EnRenderer* pkRenderer = EnRenderer::GetRenderer();
    const u32 uFlags = pkRenderer ? pkRenderer->GetShaderCompileFlags("fx", 0) : 0;
    EnD3DXEffectLoader* pkLoader = EnD3DXEffectLoader::PeekInstance() ? EnD3DXEffectLoader::PeekInstance()
                                                                      : EnD3DXEffectLoader::GetInstance();
    char* pcErrors = nullptr;
    ID3DXBaseEffect* pkEffect =
        pkLoader ? pkLoader->CreateEffectFromFile(ms_pkDevice, acFull, uFlags, nullptr, &pcErrors) : nullptr;
    if (!pkEffect) {
        ZrReportBadFile(acFull, pcErrors && *pcErrors ? "it does not compile as an effect"
                                                      : "it is empty or cannot be read");
        EnShaderFactory::ReportError(1, false, "Failed to compile D3D Effect using Temp Device:\n %s\n",
                                     pcErrors ? pcErrors : "");
        EnD3DXEffectLoader::FreeFile(pcErrors);
        pkFile = nullptr;
        return false;
    }
    EnD3DXEffectLoader::FreeFile(pcErrors);
    if (!pkFile) {
        pkFile = new EnD3DXEffectFile;
        pkFile->SetPath(pcPath);
    }
    pkFile->SetEffect(pkEffect, ms_pkDevice);
    return true;
}

bool EnD3DXEffectFactory::FindEffectFile(const char* pcPath, char* pcOut, u32 uSize)
{
    if (pcPath && EnFile::GetPathKind(pcPath) == EN_PATH_FILE && std::strlen(pcPath) < uSize) {
        std::strcpy(pcOut, pcPath);
        return true;
    }
    EnShaderFactory::ReportError(1, false, ms_pkInstance ? "Invalid or no D3D Effect directory\n"
                                                         : "No valid D3D Effect factory\n");
    return false;
}

void EnD3DXEffectFactory::SetRenderer(EnDX9Renderer* pkRenderer)
{
    if (pkRenderer == ms_pkRenderer)
        return;
    if (pkRenderer) {
        SetTemporaryDevice(pkRenderer->GetD3DDevice());
        ms_pkRenderer = pkRenderer;
        if (ms_pkInstance)
            AddMacros();
        else
            GetInstance(true);
        return;
    }
    if (ms_pkDevice) {
        ms_pkDevice->Release();
        ms_pkDevice = nullptr;
        if (ms_pkInstance)
            ms_pkInstance->ReleaseAllEffects();
    }
    ms_pkRenderer = nullptr;
}

void EnD3DXEffectFactory::SetTemporaryDevice(IDirect3DDevice9* pkDevice)
{
    if (pkDevice == ms_pkDevice)
        return;
    if (ms_pkDevice)
        ms_pkDevice->Release();
    ms_pkDevice = pkDevice;
    if (ms_pkDevice)
        ms_pkDevice->AddRef();
    if (ms_pkInstance)
        ms_pkInstance->ReleaseAllEffects();
}

void EnD3DXEffectFactory::AddMacros()
{
    EnRenderer* pkRenderer = ms_pkRenderer ? ms_pkRenderer : EnRenderer::GetRenderer();
    EnShaderMacroSettings* pkMacros = pkRenderer ? pkRenderer->GetShaderMacroSettings("fx", true) : nullptr;
    if (!pkMacros)
        return;
    pkMacros->AddMacro(EnFixedString("_DX9"), EnFixedString("1"));
    pkMacros->AddMacro(EnFixedString("ENGINE_USE_D3DX_FALLBACKS"), EnFixedString("1"));
}

void EnD3DXEffectFactory::ReleaseAllEffects()
{
    const std::vector<Item> kFiles = m_kFiles;
    for (const Item& k : kFiles)
        k.m_pkFile->ReleaseEffect();
}

void EnD3DXEffectFactory::HandleDeviceLost(i32 iGeneration)
{
    if (iGeneration == m_iLostGeneration)
        return;
    for (const Item& k : m_kFiles) {
        ID3DXEffect* pkEffect = nullptr;
        if (k.m_pkFile->IsCreatedOnDevice() && k.m_pkFile->GetEffect() &&
            SUCCEEDED(k.m_pkFile->GetEffect()->QueryInterface(IID_ID3DXEffect, reinterpret_cast<void**>(&pkEffect)))) {
            pkEffect->OnLostDevice();
            pkEffect->Release();
        }
    }
    m_iLostGeneration = iGeneration;
}

void EnD3DXEffectFactory::HandleDeviceReset(i32 iGeneration)
{
    if (iGeneration == m_iResetGeneration)
        return;
    for (const Item& k : m_kFiles) {
        ID3DXEffect* pkEffect = nullptr;
        if (k.m_pkFile->IsCreatedOnDevice() && k.m_pkFile->GetEffect() &&
            SUCCEEDED(k.m_pkFile->GetEffect()->QueryInterface(IID_ID3DXEffect, reinterpret_cast<void**>(&pkEffect)))) {
            pkEffect->OnResetDevice();
            pkEffect->Release();
        }
    }
    m_iResetGeneration = iGeneration;
}

//-----------------------------------------------------------------------------
// creation entries and start-up
//-----------------------------------------------------------------------------

EnD3DXEffectShaderLib* LoadD3DXEffectFiles(EnRenderer* pkRenderer, u32 uDirectoryCount,
                                           const char* const* ppcDirectories, bool bRecurse)
{
    if (!AsDX9(pkRenderer) || pkRenderer->GetRendererID() != EnDX9Renderer::RENDERER_ID)
        return nullptr;
    EnD3DXEffectShaderLib* pkLibrary = EnD3DXEffectShaderLib::GetInstance();
    const bool bNew = !pkLibrary;
    if (bNew)
        pkLibrary = new EnD3DXEffectShaderLib;
    if (!pkLibrary)
        return nullptr;
    pkLibrary->SetRenderer(pkRenderer);
    for (u32 i = 0; ppcDirectories && i < uDirectoryCount; ++i) {
        EnD3DXEffectLoader* pkLoader = EnD3DXEffectLoader::GetInstance();
        if (!pkLoader || !pkLoader->LoadDirectory(pkLibrary, ppcDirectories[i], bRecurse))
            EnD3DXEffectShaderLib::Trace("LoadD3DXEffectFiles failed on %s\n", ppcDirectories[i] ? ppcDirectories[i] : "");
    }
    if (pkLibrary->GetEffectFileCount() == 0) {
        if (pkLibrary->GetRefCount() == 0)
            delete pkLibrary;
        return nullptr;
    }
    return pkLibrary;
}

bool CreateD3DXEffectShaderLib(const char*, EnRenderer* pkRenderer, u32 uDirectoryCount,
                               const char* const* ppcDirectories, bool bRecurse, EnShaderLibraryBase*& pkLibrary)
{
    pkLibrary = nullptr;
    if (pkRenderer && !AsDX9(pkRenderer))
        return true;
    pkLibrary = LoadD3DXEffectFiles(pkRenderer, uDirectoryCount, ppcDirectories, bRecurse);
    return pkLibrary != nullptr;
}
