// EnTestProgramCache: a program cache for tests and fuzzing whose payload is the program's source text (a 32-bit
// length bounded by the bytes left, then the bytes), with the Direct3D 9 names. Programs are kept as given, or, in
// compiling mode, compiled through EnShaderCompiler (entry "Main"), their unused uniforms dropped and failures marked.
#pragma once

#include "engine/main/EnFile.h"
#include "engine/material/EnGPUProgramCache.h"
#include "engine/material/EnShaderCompiler.h"

#include <cstring>
#include <string>
#include <vector>

class EnTestProgram : public EnGPUProgram
{
public:
    EnTestProgram(u32 uType, std::string kText) : EnGPUProgram(uType), m_kText(std::move(kText)) {}
    const std::string& GetText() const { return m_kText; }
    void AddVariable(const std::string& kName) { m_kVariables.push_back(kName); }
    u32 GetVariableCount() const override { return static_cast<u32>(m_kVariables.size()); }
    const char* GetVariableName(u32 u) const override
    {
        return u < m_kVariables.size() ? m_kVariables[u].c_str() : nullptr;
    }

private:
    std::string m_kText;
    std::vector<std::string> m_kVariables;
};

class EnTestProgramCache : public EnGPUProgramCache
{
public:
    // Payloads longer than this are refused on reading.
    static constexpr u32 MAX_PAYLOAD = 1u << 20;

    EnTestProgramCache(u32 uVersion, bool bAutoWrite, const char* pcProfile = "ps_2_0", bool bLocked = false,
                       bool bCompile = false)
        : EnGPUProgramCache(uVersion, bAutoWrite, bLocked), m_bCompile(bCompile)
    {
        SetShaderProfile(pcProfile);
        AddValidProfile(pcProfile);
    }

    const char* GetShadingLanguage() const override { return "hlsl"; }
    const char* GetPlatformName() const override { return m_pcPlatform; }
    void SetPlatformName(const char* pcPlatform) { m_pcPlatform = pcPlatform; }

    EnGPUProgram* GenerateProgram(const char* pcName, const char* pcText, UniformArray& kUniforms) override
    {
        if (IsLocked() || !pcText)
            return nullptr;
        ++m_uGenerated;
        EnTestProgram* pkProgram = new EnTestProgram(EnShaderCompiler::GetProgramType(GetShaderProfile()), pcText);
        EnPointer<EnGPUProgram> spProgram = pkProgram;
        if (m_bCompile) {
            EnShaderCompiler::Result kResult;
            if (!EnShaderCompiler::Compile(pcText, "Main", GetShaderProfile(), nullptr, kResult)) {
                MarkProgramFailed(pcName);
                return nullptr;
            }
            for (const EnShaderCompiler::Variable& kVariable : kResult.m_kVariables)
                pkProgram->AddVariable(kVariable.m_kName);
            RemoveUnusedUniforms(pkProgram, kUniforms);
        }
        CacheEntry* pkEntry = new CacheEntry();
        EnPointer<CacheEntry> spEntry = pkEntry;
        pkEntry->m_spProgram = spProgram;
        for (u32 i = 0; i < kUniforms.GetCount(); ++i)
            pkEntry->m_kUniforms.Add(kUniforms.GetAt(i));
        if (GetAutoWrite())
            AppendEntry(pkEntry, pcName);
        return AddCachedProgram(pcName, spProgram, &kUniforms)->m_spProgram;
    }

    bool WriteProgramData(EnFile* pkFile, EnGPUProgram* pkProgram) override
    {
        const auto* pkTest = static_cast<const EnTestProgram*>(pkProgram);
        if (!pkTest)
            return false;
        const u32 uLength = static_cast<u32>(pkTest->GetText().size());
        return WriteU32(pkFile, uLength) && pkFile->Write(pkTest->GetText().data(), uLength) == uLength;
    }

    bool ReadProgramData(EnFile* pkFile, const char*, EnPointer<EnGPUProgram>& spProgram, bool bSkip) override
    {
        u32 uLength = 0;
        if (!ReadU32(pkFile, uLength) || uLength > MAX_PAYLOAD || uLength > BytesLeft(pkFile))
            return false;
        std::string kText(uLength, '\0');
        if (uLength != 0 && pkFile->Read(kText.data(), uLength) != uLength)
            return false;
        ++m_uPayloadsRead;
        if (!bSkip)
            spProgram = new EnTestProgram(0, std::move(kText));
        return true;
    }

    u32 m_uGenerated = 0;
    u32 m_uPayloadsRead = 0;

private:
    bool m_bCompile;
    const char* m_pcPlatform = "DX9";
};

// Bytes of a cache file as the test cache writes them, for corrupt and foreign files.
class EnTestCacheFileBuilder
{
public:
    EnTestCacheFileBuilder& Header(u32 uFormat = 7, const char* pcPlatform = "DX9", const char* pcLanguage = "hlsl",
                                   const char* pcProfile = "ps_2_0", u8 uFlag = 1)
    {
        m_kBytes.append("EnGPUProgram Cache File", 24);
        m_kBytes.push_back(static_cast<char>(uFlag));
        U32(uFormat);
        Text(pcPlatform);
        Text(pcLanguage);
        return Text(pcProfile);
    }
    EnTestCacheFileBuilder& U32(u32 uValue)
    {
        for (u32 i = 0; i < 4; ++i)
            m_kBytes.push_back(static_cast<char>((uValue >> (8 * i)) & 0xFF));
        return *this;
    }
    EnTestCacheFileBuilder& Text(const char* pcText)
    {
        if (!pcText)
            return U32(0);
        const u32 uLength = static_cast<u32>(std::strlen(pcText)) + 1;
        U32(uLength);
        m_kBytes.append(pcText, uLength);
        return *this;
    }
    EnTestCacheFileBuilder& Failure(u32 uVersion, const char* pcName)
    {
        U32(uVersion);
        Text(pcName);
        m_kBytes.push_back(1);
        return *this;
    }
    // A compiled record whose uniforms are named by their variables.
    EnTestCacheFileBuilder& Program(u32 uVersion, const char* pcName, const std::string& kPayload,
                                    std::initializer_list<const char*> kVariables = {})
    {
        U32(uVersion);
        Text(pcName);
        m_kBytes.push_back(0);
        U32(static_cast<u32>(kPayload.size()));
        m_kBytes += kPayload;
        U32(static_cast<u32>(kVariables.size()));
        for (const char* pcVariable : kVariables) {
            Text("float4");
            Text("");
            Text(nullptr);
            Text(pcVariable);
            Text("0,0,0,0");
            U32(1).U32(2).U32(0).U32(0);
        }
        return *this;
    }
    EnTestCacheFileBuilder& Raw(const std::string& kBytes)
    {
        m_kBytes += kBytes;
        return *this;
    }
    const std::string& Bytes() const { return m_kBytes; }

private:
    std::string m_kBytes;
};
