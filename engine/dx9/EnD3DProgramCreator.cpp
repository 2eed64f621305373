// EnD3DProgramCreator: programs from HLSL, assembly and precompiled code: the code is loaded, the device makes the
// Direct3D object, and the program is set up in the order its users rely on; every failure is reported once.
//
// Sections: shared creation; HLSL; assembly; precompiled code.
#include "engine/dx9/EnD3DProgramCreator.h"

#include "engine/dx9/EnD3DHLSLIncludeHandler.h"
#include "engine/dx9/EnD3DProgramFactory.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/main/EnFile.h"
#include "engine/main/EnSharedString.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "platform/d3d9/ZrD3DXShaderCompile.h"

#include <cstring>
#include <new>

EnDX9Renderer* EnD3DProgramCreator::ms_pkRenderer = nullptr;

namespace
{
constexpr u32 MAX_PROGRAM_FILE_BYTES = 16u << 20;
constexpr DWORD ASSEMBLY_FLAG_MASK = D3DXSHADER_DEBUG | D3DXSHADER_SKIPVALIDATION;

const char* Text(ID3DXBuffer* pkBuffer)
{
    return pkBuffer && pkBuffer->GetBufferSize() ? static_cast<const char*>(pkBuffer->GetBufferPointer()) : nullptr;
}

// What every high-level program compiled for this renderer sees defined: the generated shaders' type block picks
// Direct3D's row layout of the bone matrices by it.
const D3DXMACRO HLSL_MACROS[] = {{"DIRECT3D", "1"}, {nullptr, nullptr}};

// The renderer's macros (merged by the renderer, valid until its next merge) and flags of a kind; high-level
// programs get DIRECT3D beside them.
struct MacroList
{
    const D3DXMACRO* m_pkMacros = nullptr;
    DWORD m_uFlags = 0;

    MacroList(EnDX9Renderer* pkRenderer, const char* pcKind, bool bHighLevel = false)
    {
        if (!pkRenderer) {
            m_pkMacros = bHighLevel ? HLSL_MACROS : nullptr;
            return;
        }
        m_pkMacros = pkRenderer->GetD3DXMacros(pcKind, bHighLevel ? HLSL_MACROS : nullptr);
        m_uFlags = pkRenderer->GetGlobalShaderMacroSettings()->GetCompileFlags();
        if (EnShaderMacroSettings* pk = pkRenderer->GetShaderMacroSettings(pcKind, false))
            m_uFlags |= pk->GetCompileFlags();
    }
};

void CopyBuffer(ID3DXBuffer* pkBuffer, std::vector<u8>& kOut)
{
    const u8* pu = static_cast<const u8*>(pkBuffer->GetBufferPointer());
    kOut.assign(pu, pu + pkBuffer->GetBufferSize());
}

// The directory part of a path (with its separator) and the file part.
void SplitPath(const char* pcPath, std::string& kDirectory, std::string& kFile)
{
    const std::string k = pcPath;
    const size_t uAt = k.find_last_of("/\\");
    kDirectory = uAt == std::string::npos ? std::string() : k.substr(0, uAt + 1);
    kFile = uAt == std::string::npos ? k : k.substr(uAt + 1);
}
} // namespace

//-----------------------------------------------------------------------------
// Shared creation
//-----------------------------------------------------------------------------

IDirect3DDevice9* EnD3DProgramCreator::Device()
{
    return ms_pkRenderer ? ms_pkRenderer->GetD3DDevice() : nullptr;
}

u32 EnD3DProgramCreator::GetShaderCreationFlags() const
{
    if (!ms_pkRenderer)
        return 0;
    EnShaderMacroSettings* pk = ms_pkRenderer->GetShaderMacroSettings(Kind(), false);
    return pk ? pk->GetCompileFlags() : 0;
}

void EnD3DProgramCreator::SetShaderCreationFlags(u32 uFlags)
{
    if (ms_pkRenderer)
        if (EnShaderMacroSettings* pk = ms_pkRenderer->GetShaderMacroSettings(Kind(), true))
            pk->SetCompileFlags(uFlags);
}

bool EnD3DProgramCreator::ReadWholeFile(const char* pcPath, bool bRecoverable, std::vector<u8>& kOut)
{
    EnFile* pkFile = EnFile::Create(pcPath, EnFile::READ_ONLY, 32768);
    if (!pkFile || !pkFile->IsGood()) {
        delete pkFile;
        EnShaderFactory::ReportError(1, bRecoverable, "Invalid shader file %s\n", pcPath);
        return false;
    }
    const u32 uSize = pkFile->GetFileSize();
    if (uSize > MAX_PROGRAM_FILE_BYTES) {
        delete pkFile;
        EnShaderFactory::ReportError(1, bRecoverable, "Invalid shader file %s\n", pcPath);
        return false;
    }
    kOut.assign(size_t(uSize) + 4, 0);
    const u32 uRead = uSize ? pkFile->Read(kOut.data(), uSize) : 0;
    delete pkFile;
    if (uRead != uSize) {
        kOut.clear();
        kOut.shrink_to_fit();
        return false;
    }
    return true;
}

EnD3DVertexShader* EnD3DProgramCreator::MakeVertex(Loaded& kLoaded, const char* pcFile, const char* pcName,
                                                    const char* pcEntry, const char* pcTarget,
                                                    EnShaderDeclaration* pkDeclaration, u32 uUsage, bool bRecoverable)
{
    const bool bHLSL = MakesHLSLPrograms(kLoaded);
    EnD3DVertexShader* pkProgram = bHLSL ? static_cast<EnD3DVertexShader*>(new EnD3DHLSLVertexShader(ms_pkRenderer))
                                         : new EnD3DVertexShader(ms_pkRenderer);
    pkProgram->IncRefCount();
    IDirect3DDevice9* pkDevice = Device();
    IDirect3DVertexShader9* pkShader = nullptr;
    const HRESULT hr = pkDevice ? pkDevice->CreateVertexShader(reinterpret_cast<const DWORD*>(kLoaded.m_kCode.data()),
                                                               &pkShader)
                                : D3DERR_INVALIDCALL;
    if (FAILED(hr)) {
        EnShaderFactory::ReportError(1, bRecoverable, "Failed to create vertex shader\nError 0x%08x\n", u32(hr));
        EnShaderFactory::ReportError(1, bRecoverable, "Failed CreateVertexShader call on %s\n", pcName ? pcName : "");
        if (kLoaded.m_pkTable)
            kLoaded.m_pkTable->Release();
        pkProgram->DecRefCount();
        return nullptr;
    }
    pkProgram->SetName(pcName);
    pkProgram->SetProgramFileName(pcFile);
    pkProgram->SetCode(u32(kLoaded.m_kCode.size()), kLoaded.m_kCode.data());
    pkProgram->SetCreator(this);
    pkProgram->SetVertexShader(pkShader);
    pkProgram->SetUsage(uUsage);
    if (!bHLSL || std::strcmp(Kind(), "hlsl") != 0)
        pkProgram->SetShaderDeclaration(pkDeclaration);
    if (bHLSL) {
        EnD3DHLSLVertexShader* pkHLSL = static_cast<EnD3DHLSLVertexShader*>(pkProgram);
        pkHLSL->SetEntryPoint(pcEntry);
        pkHLSL->SetShaderTarget(pcTarget);
        pkHLSL->SetConstantTable(kLoaded.m_pkTable);
    }
    if (kLoaded.m_pkTable)
        kLoaded.m_pkTable->Release();
    kLoaded.m_pkTable = nullptr;
    // The caller owns the one reference.
    return pkProgram;
}

EnD3DPixelShader* EnD3DProgramCreator::MakePixel(Loaded& kLoaded, const char* pcFile, const char* pcName,
                                                  const char* pcEntry, const char* pcTarget, bool bRecoverable)
{
    const bool bHLSL = MakesHLSLPrograms(kLoaded);
    EnD3DPixelShader* pkProgram = bHLSL ? static_cast<EnD3DPixelShader*>(new EnD3DHLSLPixelShader(ms_pkRenderer))
                                        : new EnD3DPixelShader(ms_pkRenderer);
    pkProgram->IncRefCount();
    IDirect3DDevice9* pkDevice = Device();
    IDirect3DPixelShader9* pkShader = nullptr;
    const HRESULT hr = pkDevice ? pkDevice->CreatePixelShader(reinterpret_cast<const DWORD*>(kLoaded.m_kCode.data()),
                                                              &pkShader)
                                : D3DERR_INVALIDCALL;
    if (FAILED(hr)) {
        EnShaderFactory::ReportError(1, bRecoverable, "Failed to create pixel shader\nError 0x%08x\n", u32(hr));
        EnShaderFactory::ReportError(1, bRecoverable, "Failed CreatePixelShader call on %s\n", pcName ? pcName : "");
        if (kLoaded.m_pkTable)
            kLoaded.m_pkTable->Release();
        pkProgram->DecRefCount();
        return nullptr;
    }
    pkProgram->SetName(pcName);
    pkProgram->SetProgramFileName(pcFile);
    pkProgram->SetCode(u32(kLoaded.m_kCode.size()), kLoaded.m_kCode.data());
    pkProgram->SetCreator(this);
    pkProgram->SetPixelShader(pkShader);
    if (bHLSL) {
        EnD3DHLSLPixelShader* pkHLSL = static_cast<EnD3DHLSLPixelShader*>(pkProgram);
        pkHLSL->SetEntryPoint(pcEntry);
        pkHLSL->SetShaderTarget(pcTarget);
        pkHLSL->SetConstantTable(kLoaded.m_pkTable);
    }
    if (kLoaded.m_pkTable)
        kLoaded.m_pkTable->Release();
    kLoaded.m_pkTable = nullptr;
    return pkProgram;
}

EnD3DVertexShader* EnD3DProgramCreator::CreateVertexShaderFromFile(const char* pcFile, const char* pcName,
                                                                    const char* pcEntry, const char* pcTarget,
                                                                    EnShaderDeclaration* pkDeclaration, u32 uUsage,
                                                                    bool bRecoverable)
{
    const char* pcEntryPoint = pcEntry && *pcEntry ? pcEntry : "main";
    const char* pcProfile = pcTarget && *pcTarget ? pcTarget : D3DXGetVertexShaderProfile(Device());
    Loaded kLoaded;
    if (!LoadFile(pcFile, pcEntryPoint, pcProfile, EnGPUProgram::PROGRAM_VERTEX, bRecoverable, kLoaded))
        return nullptr;
    return MakeVertex(kLoaded, pcFile, pcName, pcEntryPoint, pcProfile, pkDeclaration, uUsage, bRecoverable);
}

EnD3DVertexShader* EnD3DProgramCreator::CreateVertexShaderFromBuffer(const void* pvBuffer, u32 uSize,
                                                                      const char* pcName, const char* pcEntry,
                                                                      const char* pcTarget,
                                                                      EnShaderDeclaration* pkDeclaration, u32 uUsage,
                                                                      bool bRecoverable)
{
    const char* pcEntryPoint = pcEntry && *pcEntry ? pcEntry : "main";
    const char* pcProfile = pcTarget && *pcTarget ? pcTarget : D3DXGetVertexShaderProfile(Device());
    Loaded kLoaded;
    if (!LoadBuffer(pvBuffer, uSize, pcEntryPoint, pcProfile, EnGPUProgram::PROGRAM_VERTEX, bRecoverable, kLoaded))
        return nullptr;
    return MakeVertex(kLoaded, nullptr, pcName, pcEntryPoint, pcProfile, pkDeclaration, uUsage, bRecoverable);
}

EnD3DPixelShader* EnD3DProgramCreator::CreatePixelShaderFromFile(const char* pcFile, const char* pcName,
                                                                  const char* pcEntry, const char* pcTarget,
                                                                  bool bRecoverable)
{
    const char* pcEntryPoint = pcEntry && *pcEntry ? pcEntry : "main";
    const char* pcProfile = pcTarget && *pcTarget ? pcTarget : D3DXGetPixelShaderProfile(Device());
    Loaded kLoaded;
    if (!LoadFile(pcFile, pcEntryPoint, pcProfile, EnGPUProgram::PROGRAM_PIXEL, bRecoverable, kLoaded))
        return nullptr;
    return MakePixel(kLoaded, pcFile, pcName, pcEntryPoint, pcProfile, bRecoverable);
}

EnD3DPixelShader* EnD3DProgramCreator::CreatePixelShaderFromBuffer(const void* pvBuffer, u32 uSize,
                                                                    const char* pcName, const char* pcEntry,
                                                                    const char* pcTarget, bool bRecoverable)
{
    const char* pcEntryPoint = pcEntry && *pcEntry ? pcEntry : "main";
    const char* pcProfile = pcTarget && *pcTarget ? pcTarget : D3DXGetPixelShaderProfile(Device());
    Loaded kLoaded;
    if (!LoadBuffer(pvBuffer, uSize, pcEntryPoint, pcProfile, EnGPUProgram::PROGRAM_PIXEL, bRecoverable, kLoaded))
        return nullptr;
    return MakePixel(kLoaded, nullptr, pcName, pcEntryPoint, pcProfile, bRecoverable);
}

bool EnD3DProgramCreator::RecreateVertexShader(EnD3DVertexShader* pkProgram)
{
    IDirect3DDevice9* pkDevice = Device();
    if (!pkProgram || !pkProgram->GetCode() || !pkDevice)
        return false;
    IDirect3DVertexShader9* pkShader = nullptr;
    if (FAILED(pkDevice->CreateVertexShader(reinterpret_cast<const DWORD*>(pkProgram->GetCode()), &pkShader)))
        return false;
    pkProgram->SetVertexShader(pkShader);
    if (EnD3DHLSLVertexShader* pkHLSL = dynamic_cast<EnD3DHLSLVertexShader*>(pkProgram)) {
        ID3DXConstantTable* pkTable = nullptr;
        if (SUCCEEDED(D3DXGetShaderConstantTable(reinterpret_cast<const DWORD*>(pkProgram->GetCode()), &pkTable))) {
            pkHLSL->SetConstantTable(pkTable);
            pkTable->Release();
        }
    }
    return true;
}

bool EnD3DProgramCreator::RecreatePixelShader(EnD3DPixelShader* pkProgram)
{
    IDirect3DDevice9* pkDevice = Device();
    if (!pkProgram || !pkProgram->GetCode() || !pkDevice)
        return false;
    IDirect3DPixelShader9* pkShader = nullptr;
    if (FAILED(pkDevice->CreatePixelShader(reinterpret_cast<const DWORD*>(pkProgram->GetCode()), &pkShader)))
        return false;
    pkProgram->SetPixelShader(pkShader);
    if (EnD3DHLSLPixelShader* pkHLSL = dynamic_cast<EnD3DHLSLPixelShader*>(pkProgram)) {
        ID3DXConstantTable* pkTable = nullptr;
        if (SUCCEEDED(D3DXGetShaderConstantTable(reinterpret_cast<const DWORD*>(pkProgram->GetCode()), &pkTable))) {
            pkHLSL->SetConstantTable(pkTable);
            pkTable->Release();
        }
    }
    return true;
}

//-----------------------------------------------------------------------------
// HLSL
//-----------------------------------------------------------------------------

EnD3DProgramCreatorHLSL& EnD3DProgramCreatorHLSL::Get()
{
    static EnD3DProgramCreatorHLSL s_k;
    return s_k;
}

bool EnD3DProgramCreatorHLSL::LoadFile(const char* pcFile, const char* pcEntry, const char* pcTarget, u32,
                                       bool bRecoverable, Loaded& kOut)
{
    if (!pcFile || !*pcFile) {
        EnShaderFactory::ReportError(1, bRecoverable, "Invalid shader file name\n");
        return false;
    }
    char acPath[260];
    if (!EnD3DProgramFactory::ResolveProgramFile(pcFile, acPath, sizeof(acPath))) {
        EnShaderFactory::ReportError(1, bRecoverable, "Failed to find shader program file %s\n", pcFile);
        return false;
    }
    const char* pcFound = acPath;
    MacroList kMacros(ms_pkRenderer, Kind(), true);
    std::string kDirectory, kName;
    SplitPath(pcFound, kDirectory, kName);
    // The source itself comes through the include handler, which reads below its directory only.
    EnD3DHLSLIncludeHandler kIncludes(kDirectory.c_str(), pcFile, bRecoverable);
    const void* pvSource = nullptr;
    UINT uBytes = 0;
    if (FAILED(kIncludes.Open(D3DXINC_LOCAL, kName.c_str(), nullptr, &pvSource, &uBytes)))
        return false;
    ID3DXBuffer* pkCode = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    const HRESULT hr = D3DXCompileShader(static_cast<const char*>(pvSource), uBytes, kMacros.m_pkMacros,
                                         &kIncludes, pcEntry, pcTarget, kMacros.m_uFlags, &pkCode, &pkErrors,
                                         &kOut.m_pkTable);
    kIncludes.Close(pvSource);
    if (FAILED(hr) || !pkCode) {
        const char* pcText = Text(pkErrors);
        EnShaderFactory::ReportError(1, bRecoverable, "Failed to compile shader %s in file %s\nError: %s\n", pcEntry,
                                     pcFile, pcText ? pcText : "NONE REPORTED");
        if (pkCode)
            pkCode->Release();
        if (pkErrors)
            pkErrors->Release();
        if (kOut.m_pkTable)
            kOut.m_pkTable->Release();
        kOut.m_pkTable = nullptr;
        return false;
    }
    CopyBuffer(pkCode, kOut.m_kCode);
    pkCode->Release();
    if (pkErrors)
        pkErrors->Release();
    return true;
}

bool EnD3DProgramCreatorHLSL::LoadBuffer(const void* pvBuffer, u32 uSize, const char* pcEntry, const char* pcTarget,
                                         u32, bool bRecoverable, Loaded& kOut)
{
    if (!pvBuffer || !uSize) {
        EnShaderFactory::ReportError(1, bRecoverable, "Invalid shader buffer\n");
        return false;
    }
    MacroList kMacros(ms_pkRenderer, Kind(), true);
    ID3DXBuffer* pkCode = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    const HRESULT hr = D3DXCompileShader(static_cast<const char*>(pvBuffer), uSize, kMacros.m_pkMacros, nullptr,
                                         pcEntry, pcTarget, kMacros.m_uFlags, &pkCode, &pkErrors, &kOut.m_pkTable);
    if (FAILED(hr) || !pkCode) {
        const char* pcText = Text(pkErrors);
        EnShaderFactory::ReportError(1, bRecoverable, "Failed to assemble shader %s from memory\nError: %s\n", pcEntry,
                                     pcText ? pcText : "NONE REPORTED");
        if (pkCode)
            pkCode->Release();
        if (pkErrors)
            pkErrors->Release();
        if (kOut.m_pkTable)
            kOut.m_pkTable->Release();
        kOut.m_pkTable = nullptr;
        return false;
    }
    CopyBuffer(pkCode, kOut.m_kCode);
    pkCode->Release();
    if (pkErrors)
        pkErrors->Release();
    return true;
}

namespace
{
// The code of a buffer, with zero words after it, when it ends within the buffer and carries a table.
bool LoadCompiled(ID3DXBuffer* pkCode, std::vector<u8>& kCode, ID3DXConstantTable** ppkTable)
{
    *ppkTable = nullptr;
    if (!pkCode || pkCode->GetBufferSize() < 8)
        return false;
    kCode.assign(size_t(pkCode->GetBufferSize()) + 4, 0);
    std::memcpy(kCode.data(), pkCode->GetBufferPointer(), pkCode->GetBufferSize());
    if (!ZrD3DXShaderBlobLength(reinterpret_cast<const u32*>(kCode.data()), u32(kCode.size() / 4)))
        return false;
    return SUCCEEDED(D3DXGetShaderConstantTable(reinterpret_cast<const DWORD*>(kCode.data()), ppkTable));
}
} // namespace

EnD3DVertexShader* EnD3DProgramCreatorHLSL::CreateVertexShaderFromCompiledBuffer(
    ID3DXBuffer* pkCode, const char* pcName, const char* pcEntry, const char* pcTarget,
    EnShaderDeclaration* pkDeclaration, u32 uUsage, bool bRecoverable)
{
    Loaded kLoaded;
    if (!LoadCompiled(pkCode, kLoaded.m_kCode, &kLoaded.m_pkTable))
        return nullptr;
    return MakeVertex(kLoaded, nullptr, pcName, pcEntry, pcTarget, pkDeclaration, uUsage, bRecoverable);
}

EnD3DPixelShader* EnD3DProgramCreatorHLSL::CreatePixelShaderFromCompiledBuffer(ID3DXBuffer* pkCode,
                                                                              const char* pcName,
                                                                              const char* pcEntry,
                                                                              const char* pcTarget, bool bRecoverable)
{
    Loaded kLoaded;
    if (!LoadCompiled(pkCode, kLoaded.m_kCode, &kLoaded.m_pkTable))
        return nullptr;
    return MakePixel(kLoaded, nullptr, pcName, pcEntry, pcTarget, bRecoverable);
}

//-----------------------------------------------------------------------------
// Assembly
//-----------------------------------------------------------------------------

EnD3DProgramCreatorAsm& EnD3DProgramCreatorAsm::Get()
{
    static EnD3DProgramCreatorAsm s_k;
    return s_k;
}

bool EnD3DProgramCreatorAsm::LoadFile(const char* pcFile, const char*, const char*, u32, bool bRecoverable,
                                      Loaded& kOut)
{
    if (!pcFile || !*pcFile) {
        EnShaderFactory::ReportError(1, bRecoverable, "Invalid shader file name\n");
        return false;
    }
    char acPath[260];
    if (!EnD3DProgramFactory::ResolveProgramFile(pcFile, acPath, sizeof(acPath))) {
        EnShaderFactory::ReportError(1, bRecoverable, "Failed to find shader program file %s\n", pcFile);
        return false;
    }
    const char* pcFound = acPath;
    MacroList kMacros(ms_pkRenderer, Kind());
    ID3DXBuffer* pkCode = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    const HRESULT hr = D3DXAssembleShaderFromFileA(pcFound, kMacros.m_pkMacros, nullptr,
                                                   kMacros.m_uFlags & ASSEMBLY_FLAG_MASK, &pkCode, &pkErrors);
    if (FAILED(hr) || !pkCode) {
        const char* pcText = Text(pkErrors);
        EnShaderFactory::ReportError(1, bRecoverable, "Failed to assemble shader %s\nError: %s\n", pcFile,
                                     pcText ? pcText : "NONE REPORTED");
        if (pkCode)
            pkCode->Release();
        if (pkErrors)
            pkErrors->Release();
        return false;
    }
    CopyBuffer(pkCode, kOut.m_kCode);
    pkCode->Release();
    if (pkErrors)
        pkErrors->Release();
    return true;
}

bool EnD3DProgramCreatorAsm::LoadBuffer(const void* pvBuffer, u32 uSize, const char*, const char*, u32,
                                        bool bRecoverable, Loaded& kOut)
{
    if (!pvBuffer || !uSize) {
        EnShaderFactory::ReportError(1, bRecoverable, "Invalid shader buffer\n");
        return false;
    }
    MacroList kMacros(ms_pkRenderer, Kind());
    ID3DXBuffer* pkCode = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    const HRESULT hr = D3DXAssembleShader(static_cast<const char*>(pvBuffer), uSize, kMacros.m_pkMacros, nullptr,
                                          kMacros.m_uFlags & ASSEMBLY_FLAG_MASK, &pkCode, &pkErrors);
    if (FAILED(hr) || !pkCode) {
        const char* pcText = Text(pkErrors);
        EnShaderFactory::ReportError(1, bRecoverable, "Failed to assemble shader from memory\nError: %s\n",
                                     pcText ? pcText : "NONE REPORTED");
        if (pkCode)
            pkCode->Release();
        if (pkErrors)
            pkErrors->Release();
        return false;
    }
    CopyBuffer(pkCode, kOut.m_kCode);
    pkCode->Release();
    if (pkErrors)
        pkErrors->Release();
    return true;
}

//-----------------------------------------------------------------------------
// Precompiled code
//-----------------------------------------------------------------------------

EnD3DProgramCreatorObj& EnD3DProgramCreatorObj::Get()
{
    static EnD3DProgramCreatorObj s_k;
    return s_k;
}

namespace
{
// Code from outside must end within its bytes: Direct3D's calls take no length.
bool Bounded(const std::vector<u8>& kCode)
{
    return kCode.size() >= 8 && ZrD3DXShaderBlobLength(reinterpret_cast<const u32*>(kCode.data()), u32(kCode.size() / 4)) != 0;
}

// A table when the code carries one.
void ReadTable(const std::vector<u8>& kCode, ID3DXConstantTable** ppkTable)
{
    *ppkTable = nullptr;
    if (kCode.size() < 8)
        return;
    if (FAILED(D3DXGetShaderConstantTable(reinterpret_cast<const DWORD*>(kCode.data()), ppkTable)))
        *ppkTable = nullptr;
}
} // namespace

bool EnD3DProgramCreatorObj::LoadFile(const char* pcFile, const char*, const char*, u32, bool bRecoverable,
                                      Loaded& kOut)
{
    if (!pcFile || !*pcFile) {
        EnShaderFactory::ReportError(1, bRecoverable, "Invalid shader file name\n");
        return false;
    }
    char acPath[260];
    if (!EnD3DProgramFactory::ResolveProgramFile(pcFile, acPath, sizeof(acPath))) {
        EnShaderFactory::ReportError(1, bRecoverable, "Failed to find shader program file %s\n", pcFile);
        return false;
    }
    const char* pcFound = acPath;
    if (!ReadWholeFile(pcFound, bRecoverable, kOut.m_kCode))
        return false;
    if (!Bounded(kOut.m_kCode)) {
        EnShaderFactory::ReportError(1, bRecoverable, "Invalid shader file %s\n", pcFound);
        return false;
    }
    ReadTable(kOut.m_kCode, &kOut.m_pkTable);
    return true;
}

bool EnD3DProgramCreatorObj::LoadBuffer(const void* pvBuffer, u32 uSize, const char*, const char*, u32,
                                        bool bRecoverable, Loaded& kOut)
{
    if (!pvBuffer || !uSize) {
        EnShaderFactory::ReportError(1, bRecoverable, "Invalid shader buffer\n");
        return false;
    }
    // Zero words after the code, so that a reader looking for the end token stops inside the buffer.
    kOut.m_kCode.assign(size_t(uSize) + 4, 0);
    std::memcpy(kOut.m_kCode.data(), pvBuffer, uSize);
    if (!Bounded(kOut.m_kCode)) {
        EnShaderFactory::ReportError(1, bRecoverable, "Invalid shader buffer\n");
        return false;
    }
    ReadTable(kOut.m_kCode, &kOut.m_pkTable);
    return true;
}
