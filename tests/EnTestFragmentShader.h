// EnTestFragmentShader: the test side of generated shaders: a constant map recording its entries (0; 32 for a repeated
// key, flags and object index; 64 for a mapping name outside its table), a shader accepting generated programs that records passes,
// flags, programs and samplers, and a renderer whose hooks make those shaders and compiling test program caches.
#pragma once

#include "engine/frame/EnRecordingRenderer.h"
#include "engine/material/EnFragmentMaterial.h"
#include "engine/material/EnShader.h"
#include "engine/material/shader/EnShaderConstantMap.h"
#include "tests/EnTestProgramCache.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

class EnTestConstantMap : public EnShaderConstantMap
{
public:
    enum EKind : u32
    {
        KIND_PREDEFINED,
        KIND_OBJECT,
        KIND_ATTRIBUTE,
        KIND_GLOBAL,
    };
    struct Entry
    {
        u32 m_eKind = 0;
        std::string m_kKey;
        std::string m_kVariable;
        u32 m_uFlags = 0;
        u32 m_uExtra = 0;
        u32 m_uDataSize = 0;
        u32 m_uStride = 0;
        const void* m_pvData = nullptr;
        u32 m_uObjectIndex = 0;
        u32 m_uObjectType = 0;
        u32 m_uCount = 0;
    };

    explicit EnTestConstantMap(u32 uProgramType) : EnShaderConstantMap(uProgramType) {}

    u32 AddPredefinedEntry(const char* pcKey, u32 uExtra, u32, const char* pcVariable) override
    {
        u32 uId = 0;
        u32 uNumber = 0;
        if (!LookUpPredefinedMapping(pcKey, uId, uNumber))
            return SHADER_ERROR_INVALID_MAPPING;
        Entry kEntry = Make(KIND_PREDEFINED, pcKey, pcVariable, 0);
        kEntry.m_uExtra = uExtra;
        return Store(kEntry);
    }
    u32 AddObjectEntry(const char* pcKey, u32, const char* pcVariable, u32 uObjectIndex, u32 eObjectType,
                       u32 uCount) override
    {
        u32 uId = 0;
        if (!LookUpObjectMapping(pcKey, uId))
            return SHADER_ERROR_INVALID_MAPPING;
        Entry kEntry = Make(KIND_OBJECT, pcKey, pcVariable, eObjectType);
        kEntry.m_uObjectIndex = uObjectIndex;
        kEntry.m_uObjectType = eObjectType;
        kEntry.m_uCount = uCount;
        return Store(kEntry);
    }
    u32 AddAttributeEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32, u32, const char* pcVariable, u32 uDataSize,
                          u32 uStride, const void* pvData, bool) override
    {
        return Store(Data(KIND_ATTRIBUTE, pcKey, uFlags, uExtra, pcVariable, uDataSize, uStride, pvData));
    }
    u32 AddGlobalEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32, u32, const char* pcVariable, u32 uDataSize,
                       u32 uStride, const void* pvData, bool) override
    {
        return Store(Data(KIND_GLOBAL, pcKey, uFlags, uExtra, pcVariable, uDataSize, uStride, pvData));
    }

    std::vector<Entry> m_kEntries;

private:
    static Entry Make(u32 eKind, const char* pcKey, const char* pcVariable, u32 uFlags)
    {
        Entry kEntry;
        kEntry.m_eKind = eKind;
        kEntry.m_kKey = pcKey ? pcKey : "";
        kEntry.m_kVariable = pcVariable ? pcVariable : "";
        kEntry.m_uFlags = uFlags;
        return kEntry;
    }
    static Entry Data(u32 eKind, const char* pcKey, u32 uFlags, u32 uExtra, const char* pcVariable, u32 uDataSize,
                      u32 uStride, const void* pvData)
    {
        Entry kEntry = Make(eKind, pcKey, pcVariable, uFlags);
        kEntry.m_uExtra = uExtra;
        kEntry.m_uDataSize = uDataSize;
        kEntry.m_uStride = uStride;
        kEntry.m_pvData = pvData;
        return kEntry;
    }
    u32 Store(const Entry& kEntry)
    {
        for (const Entry& kOld : m_kEntries)
            if (kOld.m_kKey == kEntry.m_kKey && kOld.m_uFlags == kEntry.m_uFlags &&
                kOld.m_uObjectIndex == kEntry.m_uObjectIndex)
                return SHADER_ERROR_ENTRY_ALREADY_PRESENT;
        m_kEntries.push_back(kEntry);
        return SHADER_ERROR_SUCCESS;
    }
};

class EnTestFragmentShader : public EnShader
{
public:
    struct Sampler
    {
        std::string m_kSemantic;
        std::string m_kVariable;
        u32 m_uObjectIndex;
    };
    struct Pass
    {
        EnPointer<EnGPUProgram> m_aspPrograms[3];
        EnPointer<EnTestConstantMap> m_aspMaps[3];
        std::vector<Sampler> m_kSamplers;
        bool m_bAlphaOverride = false;
        bool m_bAlphaBlend = false;
        bool m_bUsePreviousSrc = false;
        bool m_bUsePreviousDest = false;
        u32 m_uSrcBlend = 0;
        u32 m_uDestBlend = 0;
    };

    explicit EnTestFragmentShader(EnMaterialDescriptor* pkDescriptor) { m_kInstance.SetDescriptor(pkDescriptor); }
    ~EnTestFragmentShader() override { --ms_iLive; }

    bool AcceptsGeneratedPrograms() const override { return m_bAccepts; }
    bool AppendRenderPass(u32& uPass) override
    {
        const u32 uAsked = m_uAppendCalls++;
        if (m_kRefusedAppends.count(uAsked))
            return false;
        uPass = static_cast<u32>(m_kPasses.size());
        m_kPasses.emplace_back();
        return true;
    }
    bool SetAlphaOverride(u32 uPass, bool bAlphaBlend, bool bPreviousSrc, u32 uSource, bool bPreviousDest,
                          u32 uDestination) override
    {
        if (uPass >= m_kPasses.size() || m_bRefuseAlpha)
            return false;
        Pass& kPass = m_kPasses[uPass];
        kPass.m_bAlphaOverride = true;
        kPass.m_bAlphaBlend = bAlphaBlend;
        kPass.m_bUsePreviousSrc = bPreviousSrc;
        kPass.m_bUsePreviousDest = bPreviousDest;
        kPass.m_uSrcBlend = uSource;
        kPass.m_uDestBlend = uDestination;
        return true;
    }
    bool SetRenderStateFlag(u32 uFlag) override
    {
        m_uRenderStateFlag = uFlag;
        return true;
    }
    bool SetGPUProgram(u32 uPass, EnGPUProgram* pkProgram, u32& uProgramType) override
    {
        if (uPass >= m_kPasses.size() || !pkProgram || pkProgram->GetProgramType() >= 3 || m_bRefusePrograms)
            return false;
        uProgramType = pkProgram->GetProgramType();
        m_kPasses[uPass].m_aspPrograms[uProgramType] = pkProgram;
        if (!m_bNoMaps)
            m_kPasses[uPass].m_aspMaps[uProgramType] = new EnTestConstantMap(uProgramType);
        return true;
    }
    EnShaderConstantMap* GetShaderConstantMap(u32 uPass, u32 uProgramType, u32 uMap) override
    {
        if (uPass >= m_kPasses.size() || uProgramType >= 3 || uMap != 0)
            return nullptr;
        return m_kPasses[uPass].m_aspMaps[uProgramType];
    }
    bool AppendTextureSampler(u32 uPass, u32& uSampler, const char* pcSemantic, const char* pcVariable,
                              u32 uObjectIndex) override
    {
        if (uPass >= m_kPasses.size())
            return false;
        std::vector<Sampler>& kSamplers = m_kPasses[uPass].m_kSamplers;
        uSampler = static_cast<u32>(kSamplers.size());
        kSamplers.push_back({pcSemantic ? pcSemantic : "", pcVariable ? pcVariable : "", uObjectIndex});
        return true;
    }
    EnShaderInstanceDescriptor* GetShaderInstanceDescriptor() override { return &m_kInstance; }
    u32 FirstPass() override { return static_cast<u32>(m_kPasses.size()); }
    bool SetupGeometry(EnRenderObject* pkObject, void* pvInstance) override
    {
        ++m_uSetupCalls;
        return m_pfnSetupGeometry ? m_pfnSetupGeometry(pkObject, pvInstance) : m_bSetupGeometry;
    }

    EnMaterialDescriptor* GetDescriptor() const { return m_kInstance.GetDescriptor(); }

    std::vector<Pass> m_kPasses;
    std::set<u32> m_kRefusedAppends;
    u32 m_uAppendCalls = 0;
    u32 m_uRenderStateFlag = 0xFFFFFFFF;
    u32 m_uSetupCalls = 0;
    bool m_bAccepts = true;
    bool m_bRefuseAlpha = false;
    bool m_bRefusePrograms = false;
    bool m_bNoMaps = false;
    bool m_bSetupGeometry = true;
    std::function<bool(EnRenderObject*, void*)> m_pfnSetupGeometry;
    static inline int ms_iLive = 0;

private:
    EnFragmentShaderInstanceDescriptor m_kInstance;

    struct Counter
    {
        Counter() { ++ms_iLive; }
    } m_kCounter;
};

// Makes test fragment shaders and, per fragment material, compiling test caches for vertex ("vs_3_0") and pixel
// ("ps_3_0") programs named "%s_%s_DX9.cache" after the material and profile, rooted in the given directory.
class EnTestFragmentRenderer : public EnRecordingRenderer
{
public:
    EnTestFragmentRenderer() : EnRecordingRenderer(16, 16) {}

    EnShader* CreateFragmentShader(EnMaterialDescriptor* pkDescriptor) override
    {
        ++m_uShadersMade;
        return new EnTestFragmentShader(pkDescriptor);
    }
    EnShader* CreateShadowWriteShader(EnMaterialDescriptor* pkDescriptor) override
    {
        ++m_uShadowWriteShadersMade;
        return new EnTestFragmentShader(pkDescriptor);
    }
    void SetupProgramCache(EnFragmentMaterial* pkMaterial, u32, const char* pcDirectory) override
    {
        if (!pkMaterial)
            return;
        static const struct
        {
            u32 m_uType;
            const char* m_pcProfile;
        } STAGES[] = {{EnFragmentMaterial::PROGRAM_VERTEX, "vs_3_0"}, {EnFragmentMaterial::PROGRAM_PIXEL, "ps_3_0"}};
        for (const auto& kStage : STAGES) {
            EnPointer<EnTestProgramCache> spCache = new EnTestProgramCache(
                pkMaterial->GetProgramVersion(kStage.m_uType), true, kStage.m_pcProfile, false, true);
            const char* pcName = pkMaterial->GetName().GetString();
            spCache->SetFileName((std::string(pcName ? pcName : "") + "_" + kStage.m_pcProfile + "_DX9.cache").c_str());
            const char* pcRoot = pcDirectory ? pcDirectory : m_kDirectory.c_str();
            if (pcRoot && pcRoot[0])
                spCache->SetWorkingDirectory(pcRoot);
            if (m_bLoadCaches && !spCache->GetWorkingDirectory().IsNull())
                spCache->Load();
            m_kCaches.push_back(spCache);
            pkMaterial->SetProgramCache(spCache, kStage.m_uType);
        }
    }

    std::string m_kDirectory;
    bool m_bLoadCaches = true;
    u32 m_uShadersMade = 0;
    u32 m_uShadowWriteShadersMade = 0;
    std::vector<EnPointer<EnTestProgramCache>> m_kCaches;
};
