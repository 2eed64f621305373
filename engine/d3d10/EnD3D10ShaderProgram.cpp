// EnD3D10ShaderProgram: programs, the program factory and the HLSL compiler of the Direct3D 10 renderer.
#include "engine/d3d10/EnD3D10ShaderProgram.h"

#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/material/shader/EnShaderFactory.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <vector>

namespace
{
// Every live program: the device objects they hold all belong to the one renderer's device.
std::mutex s_kProgramsLock;
std::vector<EnD3D10ShaderProgram*> s_kPrograms;
} // namespace

//-----------------------------------------------------------------------------
// programs
//-----------------------------------------------------------------------------

EnD3D10ShaderProgram::EnD3D10ShaderProgram(u32 uProgramType, EnD3D10HLSLProgramCreator* pkCreator,
                                           ID3D10Blob* pkByteCode)
    : EnGPUProgram(uProgramType), m_pkCreator(pkCreator), m_pkByteCode(pkByteCode)
{
    if (m_pkByteCode)
        m_pkByteCode->AddRef();
    std::lock_guard<std::mutex> kGuard(s_kProgramsLock);
    s_kPrograms.push_back(this);
}

EnD3D10ShaderProgram::~EnD3D10ShaderProgram()
{
    {
        std::lock_guard<std::mutex> kGuard(s_kProgramsLock);
        auto it = std::find(s_kPrograms.begin(), s_kPrograms.end(), this);
        if (it != s_kPrograms.end())
            s_kPrograms.erase(it);
    }
    if (m_pkReflection)
        m_pkReflection->Release();
    if (m_pkByteCode)
        m_pkByteCode->Release();
}

void EnD3D10ShaderProgram::ReleaseAllShaderObjects()
{
    std::lock_guard<std::mutex> kGuard(s_kProgramsLock);
    for (EnD3D10ShaderProgram* pkProgram : s_kPrograms)
        pkProgram->ReleaseShaderObject();
}

void EnD3D10ShaderProgram::SetReflection(ID3D10ShaderReflection* pkReflection, bool bRefresh)
{
    if (pkReflection)
        pkReflection->AddRef();
    if (m_pkReflection)
        m_pkReflection->Release();
    m_pkReflection = pkReflection;
    if (!bRefresh)
        return;
    m_kBufferNames.clear();
    m_kVariableNames.clear();
    D3D10_SHADER_DESC desc{};
    if (!m_pkReflection || m_pkReflection->GetDesc(&desc) != S_OK)
        return;
    for (u32 i = 0; i < desc.ConstantBuffers; ++i) {
        ID3D10ShaderReflectionConstantBuffer* pkBuffer = m_pkReflection->GetConstantBufferByIndex(i);
        D3D10_SHADER_BUFFER_DESC kBuffer{};
        if (!pkBuffer || pkBuffer->GetDesc(&kBuffer) != S_OK) {
            m_kBufferNames.emplace_back();
            continue;
        }
        m_kBufferNames.emplace_back(kBuffer.Name ? kBuffer.Name : "");
        for (u32 v = 0; v < kBuffer.Variables; ++v) {
            D3D10_SHADER_VARIABLE_DESC kVariable{};
            if (pkBuffer->GetVariableByIndex(v)->GetDesc(&kVariable) == S_OK && kVariable.Name)
                m_kVariableNames.emplace_back(kVariable.Name);
        }
    }
}

u32 EnD3D10ShaderProgram::GetVariableCount() const { return u32(m_kVariableNames.size()); }

const char* EnD3D10ShaderProgram::GetVariableName(u32 uIndex) const
{
    return uIndex < m_kVariableNames.size() ? m_kVariableNames[uIndex].c_str() : nullptr;
}

bool EnD3D10ShaderProgram::IsReady()
{
    if (HasShaderObject())
        return true;
    if (!m_pkCreator || !EnD3D10ShaderProgramFactory::GetInstance())
        return false;
    return m_pkCreator->Recreate(this);
}

EnD3D10GeometryShader::EnD3D10GeometryShader(EnD3D10HLSLProgramCreator* pkCreator, ID3D10Blob* pkByteCode,
                                             ID3D10GeometryShader* pkShader)
    : EnD3D10ShaderProgram(PROGRAM_GEOMETRY, pkCreator, pkByteCode)
{
    SetShaderObject(pkShader);
}

void EnD3D10GeometryShader::SetShaderObject(ID3D10GeometryShader* pkShader)
{
    if (pkShader)
        pkShader->AddRef();
    ReleaseShaderObject();
    m_pkShader = pkShader;
}

void EnD3D10GeometryShader::ReleaseShaderObject()
{
    if (m_pkShader)
        m_pkShader->Release();
    m_pkShader = nullptr;
}

void EnD3D10GeometryShader::SetStreamOutputDeclaration(const D3D10_SO_DECLARATION_ENTRY* pkEntries, u32 uCount,
                                                       u32 uStride)
{
    if (uCount != m_kEntries.size()) {
        m_kEntries.clear();
        m_kSemantics.clear();
        m_uStride = 0;
    }
    if (!pkEntries || uCount == 0 || uStride == 0)
        return;
    CopyStreamOutputDeclaration(pkEntries, uCount, uStride);
}

void EnD3D10GeometryShader::CopyStreamOutputDeclaration(const D3D10_SO_DECLARATION_ENTRY* pkEntries, u32 uCount,
                                                        u32 uStride)
{
    m_kSemantics.assign(uCount, std::string());
    m_kEntries.assign(pkEntries, pkEntries + uCount);
    for (u32 i = 0; i < uCount; ++i) {
        m_kSemantics[i] = pkEntries[i].SemanticName ? pkEntries[i].SemanticName : "";
        m_kEntries[i].SemanticName = m_kSemantics[i].c_str();
    }
    m_uStride = uStride;
}

//-----------------------------------------------------------------------------
// the HLSL compiler
//-----------------------------------------------------------------------------

namespace
{
ID3D10Device* Device()
{
    EnD3D10Renderer* pkRenderer = EnD3D10Renderer::GetRenderer();
    return pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
}

const char* const KIND_NAMES[] = {"vertex", "pixel", "geometry"};

// The program takes the reflection of its byte code; a failed reflection leaves it without names.
void Reflect(EnD3D10ShaderProgram* pkProgram, ID3D10Blob* pkCode)
{
    ID3D10ShaderReflection* pkReflection = nullptr;
    if (D3D10ReflectShader(pkCode->GetBufferPointer(), pkCode->GetBufferSize(), &pkReflection) == S_OK) {
        pkProgram->SetReflection(pkReflection, true);
        pkReflection->Release();
    }
}
} // namespace

bool EnD3D10HLSLProgramCreator::Compile(u32 uType, const char* pcText, const char* pcFile,
                                        const D3D10_SHADER_MACRO* pkMacros, ID3D10Include* pkInclude,
                                        const char* pcEntry, const char* pcProfile, u32 uFlags, ID3D10Blob*& pkCode)
{
    pkCode = nullptr;
    ID3D10Device* pkDevice = Device();
    if (!pkDevice || !pcText)
        return false;
    if (!pcEntry || !*pcEntry)
        pcEntry = "main";
    if (!pcProfile || !*pcProfile)
        pcProfile = uType == EnGPUProgram::PROGRAM_VERTEX  ? D3D10GetVertexShaderProfile(pkDevice)
                    : uType == EnGPUProgram::PROGRAM_PIXEL ? D3D10GetPixelShaderProfile(pkDevice)
                                                           : D3D10GetGeometryShaderProfile(pkDevice);
    // The renderer's global and "hlsl" macros join the caller's, and DIRECT3D, as on Direct3D 9: the generated
    // shaders' type block picks Direct3D's layout of the bone matrices by it (without it a skinned program failed).
    if (EnD3D10Renderer* pkRenderer = EnD3D10Renderer::GetRenderer())
        pkMacros = pkRenderer->GetShaderMacros("hlsl", pkMacros);
    std::vector<D3D10_SHADER_MACRO> kMacros;
    bool bDirect3D = false;
    for (const D3D10_SHADER_MACRO* pk = pkMacros; pk && pk->Name; ++pk) {
        kMacros.push_back(*pk);
        bDirect3D = bDirect3D || std::strcmp(pk->Name, "DIRECT3D") == 0;
    }
    if (!bDirect3D)
        kMacros.push_back({"DIRECT3D", "1"});
    kMacros.push_back({nullptr, nullptr});
    pkMacros = kMacros.data();
    ID3D10Blob* pkErrors = nullptr;
    const HRESULT hr = D3DX10CompileFromMemory(pcText, std::strlen(pcText), pcFile, pkMacros, pkInclude, pcEntry,
                                               pcProfile, uFlags | m_uLanguageFlags, 0, nullptr, &pkCode, &pkErrors,
                                               nullptr);
    if (hr != S_OK || !pkCode) {
        if (pkErrors)
            EnShaderFactory::ReportError(1, true, "Failed to compile %s shader %s in file %s\nError: %s\n",
                                         KIND_NAMES[uType], pcEntry, pcFile ? pcFile : "",
                                         static_cast<const char*>(pkErrors->GetBufferPointer()));
        if (pkErrors)
            pkErrors->Release();
        if (pkCode)
            pkCode->Release();
        pkCode = nullptr;
        return false;
    }
    if (pkErrors)
        pkErrors->Release();
    return true;
}

bool EnD3D10HLSLProgramCreator::CreateVertexShaderFromText(const char* pcText, const char* pcFile,
                                                           const D3D10_SHADER_MACRO* pkMacros,
                                                           ID3D10Include* pkInclude, const char* pcEntry,
                                                           const char* pcProfile, u32 uFlags,
                                                           EnD3D10VertexShader*& pkOut)
{
    pkOut = nullptr;
    ID3D10Blob* pkCode = nullptr;
    if (!Compile(EnGPUProgram::PROGRAM_VERTEX, pcText, pcFile, pkMacros, pkInclude, pcEntry, pcProfile, uFlags,
                 pkCode))
        return false;
    const bool bMade = CreateVertexShaderFromByteCode(pkCode, pkOut);
    pkCode->Release();
    return bMade;
}

bool EnD3D10HLSLProgramCreator::CreateVertexShaderFromByteCode(ID3D10Blob* pkCode, EnD3D10VertexShader*& pkOut)
{
    pkOut = nullptr;
    ID3D10Device* pkDevice = Device();
    ID3D10VertexShader* pkShader = nullptr;
    if (!pkDevice || !pkCode ||
        pkDevice->CreateVertexShader(pkCode->GetBufferPointer(), pkCode->GetBufferSize(), &pkShader) != S_OK)
        return false;
    pkOut = new EnD3D10VertexShader(this, pkCode, pkShader);
    pkShader->Release();
    Reflect(pkOut, pkCode);
    return true;
}

bool EnD3D10HLSLProgramCreator::CreatePixelShaderFromText(const char* pcText, const char* pcFile,
                                                          const D3D10_SHADER_MACRO* pkMacros,
                                                          ID3D10Include* pkInclude, const char* pcEntry,
                                                          const char* pcProfile, u32 uFlags,
                                                          EnD3D10PixelShader*& pkOut)
{
    pkOut = nullptr;
    ID3D10Blob* pkCode = nullptr;
    if (!Compile(EnGPUProgram::PROGRAM_PIXEL, pcText, pcFile, pkMacros, pkInclude, pcEntry, pcProfile, uFlags,
                 pkCode))
        return false;
    const bool bMade = CreatePixelShaderFromByteCode(pkCode, pkOut);
    pkCode->Release();
    return bMade;
}

bool EnD3D10HLSLProgramCreator::CreatePixelShaderFromByteCode(ID3D10Blob* pkCode, EnD3D10PixelShader*& pkOut)
{
    pkOut = nullptr;
    ID3D10Device* pkDevice = Device();
    ID3D10PixelShader* pkShader = nullptr;
    if (!pkDevice || !pkCode ||
        pkDevice->CreatePixelShader(pkCode->GetBufferPointer(), pkCode->GetBufferSize(), &pkShader) != S_OK)
        return false;
    pkOut = new EnD3D10PixelShader(this, pkCode, pkShader);
    pkShader->Release();
    Reflect(pkOut, pkCode);
    return true;
}

bool EnD3D10HLSLProgramCreator::CreateGeometryShaderFromText(const char* pcText, const char* pcFile,
                                                             const D3D10_SHADER_MACRO* pkMacros,
                                                             ID3D10Include* pkInclude, const char* pcEntry,
                                                             const char* pcProfile, u32 uFlags,
                                                             EnD3D10GeometryShader*& pkOut)
{
    pkOut = nullptr;
    ID3D10Blob* pkCode = nullptr;
    if (!Compile(EnGPUProgram::PROGRAM_GEOMETRY, pcText, pcFile, pkMacros, pkInclude, pcEntry, pcProfile, uFlags,
                 pkCode))
        return false;
    const bool bMade = CreateGeometryShaderFromByteCode(pkCode, nullptr, 0, 0, pkOut);
    pkCode->Release();
    return bMade;
}

bool EnD3D10HLSLProgramCreator::CreateGeometryShaderFromByteCode(ID3D10Blob* pkCode,
                                                                 const D3D10_SO_DECLARATION_ENTRY* pkEntries,
                                                                 u32 uCount, u32 uStride,
                                                                 EnD3D10GeometryShader*& pkOut)
{
    pkOut = nullptr;
    ID3D10Device* pkDevice = Device();
    if (!pkDevice || !pkCode)
        return false;
    ID3D10GeometryShader* pkShader = nullptr;
    HRESULT hr;
    if (pkEntries && uCount > 0) {
        // Entries to more than the first slot take their strides from the declaration.
        for (u32 i = 0; i < uCount; ++i)
            if (pkEntries[i].OutputSlot != 0)
                uStride = 0;
        hr = pkDevice->CreateGeometryShaderWithStreamOutput(pkCode->GetBufferPointer(), pkCode->GetBufferSize(),
                                                            pkEntries, uCount, uStride, &pkShader);
    } else {
        hr = pkDevice->CreateGeometryShader(pkCode->GetBufferPointer(), pkCode->GetBufferSize(), &pkShader);
    }
    if (hr != S_OK)
        return false;
    pkOut = new EnD3D10GeometryShader(this, pkCode, pkShader);
    pkShader->Release();
    if (pkEntries && uCount > 0)
        pkOut->CopyStreamOutputDeclaration(pkEntries, uCount, uStride);
    Reflect(pkOut, pkCode);
    return true;
}

bool EnD3D10HLSLProgramCreator::RecreateVertexShader(EnD3D10VertexShader* pkProgram)
{
    ID3D10Device* pkDevice = Device();
    ID3D10VertexShader* pkShader = nullptr;
    ID3D10Blob* pkCode = pkProgram ? pkProgram->GetByteCode() : nullptr;
    if (!pkDevice || !pkCode ||
        pkDevice->CreateVertexShader(pkCode->GetBufferPointer(), pkCode->GetBufferSize(), &pkShader) != S_OK)
        return false;
    pkProgram->SetShaderObject(pkShader);
    pkShader->Release();
    return true;
}

bool EnD3D10HLSLProgramCreator::RecreatePixelShader(EnD3D10PixelShader* pkProgram)
{
    ID3D10Device* pkDevice = Device();
    ID3D10PixelShader* pkShader = nullptr;
    ID3D10Blob* pkCode = pkProgram ? pkProgram->GetByteCode() : nullptr;
    if (!pkDevice || !pkCode ||
        pkDevice->CreatePixelShader(pkCode->GetBufferPointer(), pkCode->GetBufferSize(), &pkShader) != S_OK)
        return false;
    pkProgram->SetShaderObject(pkShader);
    pkShader->Release();
    return true;
}

bool EnD3D10HLSLProgramCreator::RecreateGeometryShader(EnD3D10GeometryShader* pkProgram)
{
    ID3D10Device* pkDevice = Device();
    ID3D10GeometryShader* pkShader = nullptr;
    ID3D10Blob* pkCode = pkProgram ? pkProgram->GetByteCode() : nullptr;
    // Without its stream-output declaration, as the byte code alone gives.
    if (!pkDevice || !pkCode ||
        pkDevice->CreateGeometryShader(pkCode->GetBufferPointer(), pkCode->GetBufferSize(), &pkShader) != S_OK)
        return false;
    pkProgram->SetShaderObject(pkShader);
    pkShader->Release();
    return true;
}

bool EnD3D10HLSLProgramCreator::Recreate(EnD3D10ShaderProgram* pkProgram)
{
    switch (pkProgram ? pkProgram->GetProgramType() : 3u) {
    case EnGPUProgram::PROGRAM_VERTEX: return RecreateVertexShader(static_cast<EnD3D10VertexShader*>(pkProgram));
    case EnGPUProgram::PROGRAM_PIXEL: return RecreatePixelShader(static_cast<EnD3D10PixelShader*>(pkProgram));
    case EnGPUProgram::PROGRAM_GEOMETRY:
        return RecreateGeometryShader(static_cast<EnD3D10GeometryShader*>(pkProgram));
    default: return false;
    }
}

//-----------------------------------------------------------------------------
// the factory
//-----------------------------------------------------------------------------

EnD3D10ShaderProgramFactory* EnD3D10ShaderProgramFactory::ms_pkInstance = nullptr;

namespace
{
bool NormalisePath(const char* pcPath, std::string& kOut)
{
    if (!pcPath || std::strlen(pcPath) > 259)
        return false;
    kOut = pcPath;
    std::replace(kOut.begin(), kOut.end(), '/', '\\');
    return true;
}

bool SameNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Lower(const std::string& k)
{
    std::string s = k;
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

bool EnD3D10ShaderProgramFactory::Create()
{
    if (!ms_pkInstance)
        ms_pkInstance = new EnD3D10ShaderProgramFactory;
    return true;
}

void EnD3D10ShaderProgramFactory::Destroy()
{
    delete ms_pkInstance;
    ms_pkInstance = nullptr;
}

EnD3D10ShaderProgramFactory::~EnD3D10ShaderProgramFactory()
{
    for (auto& kMap : m_akPrograms)
        for (auto& kEntry : kMap)
            kEntry.second->DecRefCount();
}

bool EnD3D10ShaderProgramFactory::AddProgramDirectory(const char* pcPath)
{
    std::string kPath;
    if (!ms_pkInstance || !NormalisePath(pcPath, kPath))
        return false;
    for (const std::string& k : ms_pkInstance->m_kDirectories)
        if (SameNoCase(k, kPath))
            return true;
    ms_pkInstance->m_kDirectories.push_back(kPath);
    return true;
}

bool EnD3D10ShaderProgramFactory::RemoveProgramDirectory(const char* pcPath)
{
    std::string kPath;
    if (!ms_pkInstance || !NormalisePath(pcPath, kPath))
        return false;
    std::vector<std::string>& k = ms_pkInstance->m_kDirectories;
    for (size_t i = 0; i < k.size(); ++i)
        if (SameNoCase(k[i], kPath)) {
            k.erase(k.begin() + long(i));
            break;
        }
    return true;
}

bool EnD3D10ShaderProgramFactory::RemoveAllProgramDirectories()
{
    if (!ms_pkInstance)
        return false;
    ms_pkInstance->m_kDirectories.clear();
    return true;
}

u32 EnD3D10ShaderProgramFactory::GetProgramDirectoryCount()
{
    return ms_pkInstance ? u32(ms_pkInstance->m_kDirectories.size()) : 0;
}

const char* EnD3D10ShaderProgramFactory::GetProgramDirectory(u32 uIndex)
{
    return ms_pkInstance && uIndex < ms_pkInstance->m_kDirectories.size()
               ? ms_pkInstance->m_kDirectories[uIndex].c_str()
               : nullptr;
}

bool EnD3D10ShaderProgramFactory::RegisterCompiler(const char* pcExtension, EnD3D10HLSLProgramCreator* pkCompiler)
{
    if (!ms_pkInstance || !pcExtension || std::strchr(pcExtension, '.') || std::strlen(pcExtension) > 256)
        return false;
    ms_pkInstance->m_kCompilers[Lower(pcExtension)] = pkCompiler;
    return true;
}

bool EnD3D10ShaderProgramFactory::UnregisterCompiler(EnD3D10HLSLProgramCreator* pkCompiler)
{
    if (!ms_pkInstance)
        return false;
    for (auto it = ms_pkInstance->m_kCompilers.begin(); it != ms_pkInstance->m_kCompilers.end();)
        it = it->second == pkCompiler ? ms_pkInstance->m_kCompilers.erase(it) : std::next(it);
    return true;
}

EnD3D10HLSLProgramCreator* EnD3D10ShaderProgramFactory::FindCompiler(const char* pcFile)
{
    if (!ms_pkInstance || !pcFile)
        return nullptr;
    // The extension of the name part: the last dot after the last separator.
    const std::string kFile = pcFile;
    const size_t uSlash = kFile.find_last_of("/\\:");
    const size_t uDot = kFile.rfind('.');
    if (uDot == std::string::npos || (uSlash != std::string::npos && uDot < uSlash))
        return nullptr;
    auto it = ms_pkInstance->m_kCompilers.find(Lower(kFile.substr(uDot + 1)));
    return it == ms_pkInstance->m_kCompilers.end() ? nullptr : it->second;
}

template <class TProgram, class TMake>
bool EnD3D10ShaderProgramFactory::CreateNamed(u32 uType, const void* pvSource, const char* pcFile, const char* pcName,
                                              TProgram*& pkOut, TMake&& make)
{
    pkOut = nullptr;
    if (!ms_pkInstance || !pvSource)
        return false;
    const std::string kName = pcName ? pcName : "";
    std::map<std::string, EnD3D10ShaderProgram*>& kMap = ms_pkInstance->m_akPrograms[uType];
    auto it = kMap.find(kName);
    if (it != kMap.end()) {
        pkOut = static_cast<TProgram*>(it->second);
        pkOut->IncRefCount();
        return true;
    }
    EnD3D10HLSLProgramCreator* pkCompiler = FindCompiler(pcFile);
    if (!pkCompiler || !make(pkCompiler, pkOut) || !pkOut)
        return false;
    pkOut->SetName(kName.c_str());
    // One reference the map's, one the caller's.
    pkOut->IncRefCount();
    pkOut->IncRefCount();
    kMap[kName] = pkOut;
    return true;
}

bool EnD3D10ShaderProgramFactory::CreateVertexShaderFromText(const char* pcText, const char* pcFile,
                                                             const D3D10_SHADER_MACRO* pkMacros,
                                                             ID3D10Include* pkInclude, const char* pcEntry,
                                                             const char* pcProfile, u32 uFlags, const char* pcName,
                                                             EnD3D10VertexShader*& pkOut)
{
    return CreateNamed(EnGPUProgram::PROGRAM_VERTEX, pcText, pcFile, pcName, pkOut,
                       [&](EnD3D10HLSLProgramCreator* c, EnD3D10VertexShader*& p) {
                           return c->CreateVertexShaderFromText(pcText, pcFile, pkMacros, pkInclude, pcEntry,
                                                                pcProfile, uFlags, p);
                       });
}

bool EnD3D10ShaderProgramFactory::CreateVertexShaderFromByteCode(ID3D10Blob* pkCode, const char* pcFile,
                                                                 const char* pcName, EnD3D10VertexShader*& pkOut)
{
    return CreateNamed(EnGPUProgram::PROGRAM_VERTEX, pkCode, pcFile, pcName, pkOut,
                       [&](EnD3D10HLSLProgramCreator* c, EnD3D10VertexShader*& p) {
                           return c->CreateVertexShaderFromByteCode(pkCode, p);
                       });
}

bool EnD3D10ShaderProgramFactory::CreatePixelShaderFromText(const char* pcText, const char* pcFile,
                                                            const D3D10_SHADER_MACRO* pkMacros,
                                                            ID3D10Include* pkInclude, const char* pcEntry,
                                                            const char* pcProfile, u32 uFlags, const char* pcName,
                                                            EnD3D10PixelShader*& pkOut)
{
    return CreateNamed(EnGPUProgram::PROGRAM_PIXEL, pcText, pcFile, pcName, pkOut,
                       [&](EnD3D10HLSLProgramCreator* c, EnD3D10PixelShader*& p) {
                           return c->CreatePixelShaderFromText(pcText, pcFile, pkMacros, pkInclude, pcEntry,
                                                               pcProfile, uFlags, p);
                       });
}

bool EnD3D10ShaderProgramFactory::CreatePixelShaderFromByteCode(ID3D10Blob* pkCode, const char* pcFile,
                                                                const char* pcName, EnD3D10PixelShader*& pkOut)
{
    return CreateNamed(EnGPUProgram::PROGRAM_PIXEL, pkCode, pcFile, pcName, pkOut,
                       [&](EnD3D10HLSLProgramCreator* c, EnD3D10PixelShader*& p) {
                           return c->CreatePixelShaderFromByteCode(pkCode, p);
                       });
}

bool EnD3D10ShaderProgramFactory::CreateGeometryShaderFromText(const char* pcText, const char* pcFile,
                                                               const D3D10_SHADER_MACRO* pkMacros,
                                                               ID3D10Include* pkInclude, const char* pcEntry,
                                                               const char* pcProfile, u32 uFlags, const char* pcName,
                                                               EnD3D10GeometryShader*& pkOut)
{
    return CreateNamed(EnGPUProgram::PROGRAM_GEOMETRY, pcText, pcFile, pcName, pkOut,
                       [&](EnD3D10HLSLProgramCreator* c, EnD3D10GeometryShader*& p) {
                           return c->CreateGeometryShaderFromText(pcText, pcFile, pkMacros, pkInclude, pcEntry,
                                                                  pcProfile, uFlags, p);
                       });
}

bool EnD3D10ShaderProgramFactory::CreateGeometryShaderFromByteCode(ID3D10Blob* pkCode, const char* pcFile,
                                                                   const D3D10_SO_DECLARATION_ENTRY* pkEntries,
                                                                   u32 uCount, u32 uStride, const char* pcName,
                                                                   EnD3D10GeometryShader*& pkOut)
{
    return CreateNamed(EnGPUProgram::PROGRAM_GEOMETRY, pkCode, pcFile, pcName, pkOut,
                       [&](EnD3D10HLSLProgramCreator* c, EnD3D10GeometryShader*& p) {
                           return c->CreateGeometryShaderFromByteCode(pkCode, pkEntries, uCount, uStride, p);
                       });
}

void EnD3D10ShaderProgramFactory::RemoveProgram(EnD3D10ShaderProgram* pkProgram)
{
    if (!ms_pkInstance || !pkProgram || pkProgram->GetProgramType() > 2)
        return;
    std::map<std::string, EnD3D10ShaderProgram*>& kMap = ms_pkInstance->m_akPrograms[pkProgram->GetProgramType()];
    auto it = kMap.find(pkProgram->GetName());
    if (it != kMap.end() && it->second == pkProgram) {
        kMap.erase(it);
        pkProgram->DecRefCount();
    }
}

void EnD3D10ShaderProgramFactory::RemoveAllPrograms()
{
    if (!ms_pkInstance)
        return;
    for (auto& kMap : ms_pkInstance->m_akPrograms) {
        std::map<std::string, EnD3D10ShaderProgram*> kGone;
        kGone.swap(kMap);
        for (auto& kEntry : kGone)
            kEntry.second->DecRefCount();
    }
}

u32 EnD3D10ShaderProgramFactory::GetProgramCount(u32 uProgramType)
{
    return ms_pkInstance && uProgramType < 3 ? u32(ms_pkInstance->m_akPrograms[uProgramType].size()) : 0;
}
