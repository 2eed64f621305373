// EnD3D10GPUProgramCache: generated programs compiled through the Direct3D 10 program factory, their byte code kept
// in cache files; a cache file is read with every size checked against the bytes left.
#include "engine/d3d10/EnD3D10GPUProgramCache.h"

#include "engine/d3d10/EnD3D10ShaderProgram.h"
#include "engine/main/EnFile.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr u32 MAX_CLASS_NAME = 256;
constexpr u32 MAX_CODE_BYTES = 16u << 20;
constexpr u32 COMPILE_FLAGS = 0x1000;
constexpr size_t CACHE_PATH_CHARS = 260;
} // namespace

EnD3D10GPUProgramCache::EnD3D10GPUProgramCache(u32 uStamp, const char* pcDirectory, u32 uProgramType,
                                               const char* pcProfile, const char* pcMaterialName, bool bAutoWrite,
                                               bool bWriteSources, bool bLocked, bool bLoad)
    : EnGPUProgramCache(uStamp, bAutoWrite, bLocked), m_uProgramType(uProgramType), m_bWriteSources(bWriteSources),
      m_kMaterialName(SafeName(pcMaterialName))
{
    const char* pc = pcProfile ? pcProfile : "";
    SetShaderProfile(pc);
    const EnFixedString kProfile(pc);
    char acFile[CACHE_PATH_CHARS];
    std::snprintf(acFile, sizeof(acFile), "%s_%s_%s.cache", m_kMaterialName.c_str(), SafeName(pc).c_str(),
                  GetPlatformName());
    SetFileName(acFile);
    if (pcDirectory && *pcDirectory)
        SetWorkingDirectory(pcDirectory);
    if (uProgramType == EnGPUProgram::PROGRAM_VERTEX) {
        if (kProfile.EqualsNoCase("vs_4_0"))
            AddValidProfile("vs_4_0");
        if (kProfile.EqualsNoCase("gs_4_0"))
            AddValidProfile("gs_4_0");
    } else if (uProgramType == EnGPUProgram::PROGRAM_PIXEL && kProfile.EqualsNoCase("ps_4_0")) {
        AddValidProfile("ps_4_0");
    }
    if (bLoad && pcDirectory && *pcDirectory)
        Load();
}

std::string EnD3D10GPUProgramCache::SourcePath(const char* pcName) const
{
    const char* pcDirectory = GetWorkingDirectory().GetString() ? GetWorkingDirectory().GetString() : "";
    char acPath[CACHE_PATH_CHARS * 2];
    if (m_uProgramType == EnGPUProgram::PROGRAM_PIXEL)
        std::snprintf(acPath, sizeof(acPath), "%s\\%s\\%s-P.%s", pcDirectory, m_kMaterialName.c_str(),
                      SafeName(pcName).c_str(), GetProgramFileExtension());
    else
        // Geometry programs take the "-P" suffix too.
        std::snprintf(acPath, sizeof(acPath), "%s\\%s\\Shader%04u-%s.%s", pcDirectory, m_kMaterialName.c_str(),
                      GetProgramCount() + GetFailureCount(),
                      m_uProgramType == EnGPUProgram::PROGRAM_VERTEX ? "V" : "P", GetProgramFileExtension());
    return acPath;
}

bool EnD3D10GPUProgramCache::WriteProgramSource(const char* pcPath, const char* pcText)
{
    if (!pcPath || !pcText || !EnsureWorkingDirectory())
        return false;
    // The last separator of either kind: the working directory may be written with the other one.
    std::string kFolder = pcPath;
    const size_t uCut = kFolder.find_last_of("/\\");
    if (uCut != std::string::npos) {
        kFolder.resize(uCut);
        if (!EnFile::DirectoryExists(kFolder.c_str()))
            EnFile::CreateDirectoryRecursive(kFolder.c_str());
    }
    EnFile* pkFile = EnFile::Create(pcPath, EnFile::WRITE_ONLY, 32768);
    const u32 uLength = u32(std::strlen(pcText));
    const bool bWritten = pkFile && pkFile->IsGood() && pkFile->Write(pcText, uLength) == uLength;
    delete pkFile;
    return bWritten;
}

EnGPUProgram* EnD3D10GPUProgramCache::GenerateProgram(const char* pcName, const char* pcText, UniformArray& kUniforms)
{
    if (IsLocked() || !pcText || !*pcText)
        return nullptr;
    const std::string kPath = SourcePath(pcName);
    const char* pcProfile = GetShaderProfile().GetString();
    EnPointer<EnGPUProgram> spProgram;
    bool bMade = false;
    if (m_uProgramType == EnGPUProgram::PROGRAM_VERTEX) {
        EnD3D10VertexShader* pk = nullptr;
        bMade = EnD3D10ShaderProgramFactory::CreateVertexShaderFromText(pcText, kPath.c_str(), nullptr, nullptr, "Main",
                                                                        pcProfile, COMPILE_FLAGS, pcName, pk);
        spProgram = pk;
        if (pk)
            pk->DecRefCount();
    } else if (m_uProgramType == EnGPUProgram::PROGRAM_PIXEL) {
        EnD3D10PixelShader* pk = nullptr;
        bMade = EnD3D10ShaderProgramFactory::CreatePixelShaderFromText(pcText, kPath.c_str(), nullptr, nullptr, "Main",
                                                                       pcProfile, COMPILE_FLAGS, pcName, pk);
        spProgram = pk;
        if (pk)
            pk->DecRefCount();
    } else {
        EnD3D10GeometryShader* pk = nullptr;
        bMade = EnD3D10ShaderProgramFactory::CreateGeometryShaderFromText(
            pcText, kPath.c_str(), nullptr, nullptr, "Main", pcProfile, COMPILE_FLAGS, pcName, pk);
        spProgram = pk;
        if (pk)
            pk->DecRefCount();
    }
    if (m_bWriteSources)
        WriteProgramSource(kPath.c_str(), pcText);
    if (!bMade || !spProgram) {
        kUniforms.RemoveAll();
        return nullptr;
    }
    return StoreGeneratedProgram(pcName, spProgram, kUniforms);
}

bool EnD3D10GPUProgramCache::WriteProgramData(EnFile* pkFile, EnGPUProgram* pkProgram)
{
    const EnD3D10ShaderProgram* pk = dynamic_cast<const EnD3D10ShaderProgram*>(pkProgram);
    ID3D10Blob* pkCode = pk ? pk->GetByteCode() : nullptr;
    if (!pkCode || !pkFile)
        return false;
    const u32 uSize = u32(pkCode->GetBufferSize());
    if (!WriteString(pkFile, pk->GetRTTI()->GetName()) || !WriteU32(pkFile, uSize))
        return false;
    return pkFile->Write(pkCode->GetBufferPointer(), uSize) == uSize;
}

bool EnD3D10GPUProgramCache::ReadProgramData(EnFile* pkFile, const char* pcName, EnPointer<EnGPUProgram>& spProgram,
                                             bool bSkip)
{
    spProgram = nullptr;
    char acClass[MAX_CLASS_NAME];
    if (!pkFile || !ReadString(pkFile, acClass, sizeof(acClass)))
        return false;
    u32 uType = 3;
    if (std::strcmp(acClass, "EnD3D10VertexShader") == 0)
        uType = EnGPUProgram::PROGRAM_VERTEX;
    else if (std::strcmp(acClass, "EnD3D10GeometryShader") == 0)
        uType = EnGPUProgram::PROGRAM_GEOMETRY;
    else if (std::strcmp(acClass, "EnD3D10PixelShader") == 0)
        uType = EnGPUProgram::PROGRAM_PIXEL;
    else
        return false;
    u32 uSize = 0;
    if (!ReadU32(pkFile, uSize) || uSize > BytesLeft(pkFile) || uSize > MAX_CODE_BYTES || uSize == 0)
        return false;
    if (bSkip)
        return pkFile->Seek(i64(uSize), EnFile::SEEK_FROM_CURRENT);
    ID3D10Blob* pkCode = nullptr;
    if (D3D10CreateBlob(uSize, &pkCode) != S_OK)
        return false;
    if (pkFile->Read(pkCode->GetBufferPointer(), uSize) != uSize) {
        pkCode->Release();
        return false;
    }
    char acFile[CACHE_PATH_CHARS];
    std::snprintf(acFile, sizeof(acFile), "%s.%s", SafeName(pcName).c_str(), GetProgramFileExtension());
    // Byte code that makes no program (no device, or not a program) leaves the entry without one.
    if (uType == EnGPUProgram::PROGRAM_VERTEX) {
        EnD3D10VertexShader* pk = nullptr;
        EnD3D10ShaderProgramFactory::CreateVertexShaderFromByteCode(pkCode, acFile, pcName, pk);
        spProgram = pk;
        if (pk)
            pk->DecRefCount();
    } else if (uType == EnGPUProgram::PROGRAM_PIXEL) {
        EnD3D10PixelShader* pk = nullptr;
        EnD3D10ShaderProgramFactory::CreatePixelShaderFromByteCode(pkCode, acFile, pcName, pk);
        spProgram = pk;
        if (pk)
            pk->DecRefCount();
    } else {
        EnD3D10GeometryShader* pk = nullptr;
        EnD3D10ShaderProgramFactory::CreateGeometryShaderFromByteCode(pkCode, acFile, nullptr, 0, 0, pcName, pk);
        spProgram = pk;
        if (pk)
            pk->DecRefCount();
    }
    pkCode->Release();
    return true;
}
