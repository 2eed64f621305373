// EnD3D10GPUProgramCache: the Direct3D 10 cache of the programs that generated materials produce, one per material
// and stage: compiles their HLSL through the program factory, optionally dumps the sources, and keeps the byte code
// in "<material>_<profile>_D3D10.cache". Names reach file names only as one safe component.
#pragma once

#include "engine/material/EnGPUProgramCache.h"

#include <string>

class EnD3D10GPUProgramCache : public EnGPUProgramCache
{
public:
    EnD3D10GPUProgramCache(u32 uStamp, const char* pcDirectory, u32 uProgramType, const char* pcProfile,
                           const char* pcMaterialName, bool bAutoWrite, bool bWriteSources, bool bLocked, bool bLoad);

    const char* GetShadingLanguage() const override { return "hlsl"; }
    const char* GetPlatformName() const override { return "D3D10"; }
    const char* GetProgramFileExtension() const { return "hlsl"; }
    EnGPUProgram* GenerateProgram(const char* pcName, const char* pcText, UniformArray& kUniforms) override;
    bool WriteProgramData(EnFile* pkFile, EnGPUProgram* pkProgram) override;
    bool ReadProgramData(EnFile* pkFile, const char* pcName, EnPointer<EnGPUProgram>& spProgram, bool bSkip) override;
    // The text without its terminating zero, its folder made when missing.
    bool WriteProgramSource(const char* pcPath, const char* pcText);

    u32 GetProgramType() const { return m_uProgramType; }
    const std::string& GetMaterialName() const { return m_kMaterialName; }
    // Where GenerateProgram compiles (and dumps) the program of that name.
    std::string SourcePath(const char* pcName) const;

private:
    u32 m_uProgramType;
    bool m_bWriteSources;
    std::string m_kMaterialName;
};
