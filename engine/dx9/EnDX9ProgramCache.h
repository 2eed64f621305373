// EnDX9ProgramCache: the Direct3D 9 cache of programs that generated materials produce: compiles their HLSL through
// the program factory, optionally dumps the sources, and keeps compiled code in "<name>_<profile>_DX9.cache".
#pragma once

#include "engine/material/EnGPUProgramCache.h"

#include <string>

class EnDX9ProgramCache : public EnGPUProgramCache
{
public:
    static constexpr EnRTTI ms_RTTI{"EnDX9ProgramCache", &EnGPUProgramCache::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    // The name is the base's SafeName in file and dump names.
    EnDX9ProgramCache(u32 uVersion, const char* pcDirectory, u32 uProgramType, const char* pcProfile,
                      const char* pcCacheName, bool bAutoWrite, bool bWriteSources, bool bLocked, bool bLoad);

    const char* GetShadingLanguage() const override { return "hlsl"; }
    const char* GetPlatformName() const override { return "DX9"; }
    EnGPUProgram* GenerateProgram(const char* pcName, const char* pcText, UniformArray& kUniforms) override;
    bool WriteProgramData(EnFile* pkFile, EnGPUProgram* pkProgram) override;
    bool ReadProgramData(EnFile* pkFile, const char* pcName, EnPointer<EnGPUProgram>& spProgram, bool bSkip) override;

    u32 GetProgramType() const { return m_uProgramType; }
    const std::string& GetCacheName() const { return m_kCacheName; }
    // The cache profile's compatible profiles, itself first; none for a profile of the other kind.
    static std::vector<std::string> CompatibleProfiles(u32 uProgramType, const char* pcProfile);

private:
    u32 m_uProgramType;
    bool m_bWriteSources;
    std::string m_kCacheName;
};
