// EnDX9ProgramCache: generated programs compiled through the program factory, their code kept in cache files; cache
// files are read with every size checked against the bytes left.
#include "engine/dx9/EnDX9ProgramCache.h"

#include "engine/dx9/EnD3DProgramCreator.h"
#include "engine/dx9/EnD3DProgramFactory.h"
#include "engine/main/EnFile.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace
{
struct CompatibleRow
{
    const char* pcProfile;
    const char* apcCompatible[7];
};
const CompatibleRow VERTEX_ROWS[] = {
    {"vs_1_1", {"vs_1_1"}},
    {"vs_2_0", {"vs_2_0", "vs_1_1"}},
    {"vs_2_a", {"vs_2_a", "vs_2_0", "vs_1_1"}},
    {"vs_3_0", {"vs_3_0", "vs_2_a", "vs_2_0", "vs_1_1"}},
};
const CompatibleRow PIXEL_ROWS[] = {
    {"ps_1_1", {"ps_1_1"}},
    {"ps_1_2", {"ps_1_2", "ps_1_1"}},
    {"ps_1_3", {"ps_1_3", "ps_1_2", "ps_1_1"}},
    {"ps_1_4", {"ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
    {"ps_2_0", {"ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
    {"ps_2_a", {"ps_2_a", "ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
    {"ps_2_b", {"ps_2_b", "ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
    {"ps_3_0", {"ps_3_0", "ps_2_a", "ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
};

bool SameNoCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

constexpr u32 MAX_CLASS_NAME = 256;
constexpr u32 MAX_CODE_BYTES = 16u << 20;
constexpr size_t CACHE_PATH_CHARS = 260;
} // namespace

std::vector<std::string> EnDX9ProgramCache::CompatibleProfiles(u32 uProgramType, const char* pcProfile)
{
    std::vector<std::string> k;
    if (!pcProfile)
        return k;
    const CompatibleRow* pkRows = uProgramType == EnGPUProgram::PROGRAM_VERTEX ? VERTEX_ROWS : PIXEL_ROWS;
    const size_t uRows = uProgramType == EnGPUProgram::PROGRAM_VERTEX ? std::size(VERTEX_ROWS) : std::size(PIXEL_ROWS);
    for (size_t r = 0; r < uRows; ++r)
        if (SameNoCase(pkRows[r].pcProfile, pcProfile)) {
            for (const char* pc : pkRows[r].apcCompatible)
                if (pc)
                    k.push_back(pc);
            break;
        }
    return k;
}

EnDX9ProgramCache::EnDX9ProgramCache(u32 uVersion, const char* pcDirectory, u32 uProgramType, const char* pcProfile,
                                     const char* pcCacheName, bool bAutoWrite, bool bWriteSources, bool bLocked,
                                     bool bLoad)
    : EnGPUProgramCache(uVersion, bAutoWrite, bLocked), m_uProgramType(uProgramType), m_bWriteSources(bWriteSources),
      m_kCacheName(SafeName(pcCacheName))
{
    SetShaderProfile(pcProfile ? pcProfile : "");
    char acFile[CACHE_PATH_CHARS];
    std::snprintf(acFile, sizeof(acFile), "%s_%s_%s.cache", m_kCacheName.c_str(), pcProfile ? pcProfile : "",
                  GetPlatformName());
    SetFileName(acFile);
    if (pcDirectory && *pcDirectory)
        SetWorkingDirectory(pcDirectory);
    for (const std::string& k : CompatibleProfiles(uProgramType, pcProfile))
        AddValidProfile(k.c_str());
    if (bLoad && pcDirectory && *pcDirectory)
        Load();
}

EnGPUProgram* EnDX9ProgramCache::GenerateProgram(const char* pcName, const char* pcText, UniformArray& kUniforms)
{
    if (IsLocked() || !pcText)
        return nullptr;
    char acDump[CACHE_PATH_CHARS];
    const int iWritten = std::snprintf(acDump, sizeof(acDump),
                                       m_uProgramType == EnGPUProgram::PROGRAM_VERTEX ? "%s\\%s\\Shader%04u-V.%s"
                                                                                      : "%s\\%s\\Shader%04u-P.%s",
                                       GetWorkingDirectory().GetString() ? GetWorkingDirectory().GetString() : "",
                                       m_kCacheName.c_str(), GetProgramCount() + GetFailureCount(),
                                       GetShadingLanguage());
    if (iWritten < 0 || size_t(iWritten) >= sizeof(acDump))
        return nullptr;
    // Messages name the dump; its lines start at 2 so that the first line of the source is line 2 of the dump.
    std::string kText = std::string("#line 2 \"") + acDump + "\"\n" + pcText;
    EnPointer<EnGPUProgram> spProgram;
    if (m_uProgramType == EnGPUProgram::PROGRAM_VERTEX) {
        EnD3DVertexShader* pk = EnD3DProgramFactory::CreateVertexProgramFromBuffer(
            kText.c_str(), u32(kText.size()), acDump, acDump, "Main", GetShaderProfile().GetString(), nullptr, 0, true);
        spProgram = pk;
        if (pk)
            pk->DecRefCount();
    } else {
        EnD3DPixelShader* pk = EnD3DProgramFactory::CreatePixelProgramFromBuffer(
            kText.c_str(), u32(kText.size()), acDump, acDump, "Main", GetShaderProfile().GetString(), true);
        spProgram = pk;
        if (pk)
            pk->DecRefCount();
    }
    if (m_bWriteSources && EnsureWorkingDirectory()) {
        std::string kFolder = std::string(GetWorkingDirectory().GetString()) + "\\" + m_kCacheName;
        EnFile::CreateDirectoryRecursive(kFolder.c_str());
        EnFile* pkFile = EnFile::Create(acDump, EnFile::WRITE_ONLY, 32768);
        if (pkFile && pkFile->IsGood())
            pkFile->Write(kText.data(), u32(kText.size()));
        delete pkFile;
    }
    if (!spProgram) {
        MarkProgramFailed(pcName);
        kUniforms.RemoveAll();
        return nullptr;
    }
    RemoveUnusedUniforms(spProgram, kUniforms);
    return StoreGeneratedProgram(pcName, spProgram, kUniforms);
}

bool EnDX9ProgramCache::WriteProgramData(EnFile* pkFile, EnGPUProgram* pkProgram)
{
    const EnD3DShaderProgram* pk = dynamic_cast<const EnD3DShaderProgram*>(pkProgram);
    if (!pk || !pkFile)
        return false;
    if (!WriteString(pkFile, pk->GetRTTI()->GetName()) || !WriteU32(pkFile, pk->GetCodeSize()))
        return false;
    return pk->GetCodeSize() == 0 || pkFile->Write(pk->GetCode(), pk->GetCodeSize()) == pk->GetCodeSize();
}

bool EnDX9ProgramCache::ReadProgramData(EnFile* pkFile, const char* pcName, EnPointer<EnGPUProgram>& spProgram,
                                        bool bSkip)
{
    spProgram = nullptr;
    char acClass[MAX_CLASS_NAME];
    if (!pkFile || !ReadString(pkFile, acClass, sizeof(acClass)))
        return false;
    const bool bVertex = std::strcmp(acClass, "EnD3DHLSLVertexShader") == 0;
    if (!bVertex && std::strcmp(acClass, "EnD3DHLSLPixelShader") != 0)
        return false;
    u32 uSize = 0;
    if (!ReadU32(pkFile, uSize) || uSize > BytesLeft(pkFile) || uSize > MAX_CODE_BYTES)
        return false;
    if (bSkip)
        return pkFile->Seek(i64(uSize), EnFile::SEEK_FROM_CURRENT);
    ID3DXBuffer* pkCode = nullptr;
    if (FAILED(D3DXCreateBuffer(uSize, &pkCode)))
        return false;
    if (uSize && pkFile->Read(pkCode->GetBufferPointer(), uSize) != uSize) {
        pkCode->Release();
        return false;
    }
    const char* pcProfile = GetShaderProfile().GetString();
    if (bVertex) {
        EnD3DVertexShader* pk = EnD3DProgramCreatorHLSL::Get().CreateVertexShaderFromCompiledBuffer(
            pkCode, pcName, "Main", pcProfile, nullptr, 0, false);
        if (pk) {
            EnD3DProgramFactory::AddVertexProgram(pk);
            spProgram = pk;
            pk->DecRefCount();
        }
    } else {
        EnD3DPixelShader* pk =
            EnD3DProgramCreatorHLSL::Get().CreatePixelShaderFromCompiledBuffer(pkCode, pcName, "Main", pcProfile, false);
        if (pk) {
            EnD3DProgramFactory::AddPixelProgram(pk);
            spProgram = pk;
            pk->DecRefCount();
        }
    }
    pkCode->Release();
    return true;
}
