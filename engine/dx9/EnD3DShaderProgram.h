// EnD3DShaderProgram: one compiled Direct3D 9 vertex or pixel program: its code, its Direct3D object and, for
// HLSL programs, the constant table; made and re-made by the program creators.
#pragma once

#include "engine/material/EnGPUProgram.h"
#include "platform/d3d9/ZrD3DXEffect.h"

#include <string>
#include <vector>

class EnShaderConstantMapEntry;
class EnD3DProgramCreator;
class EnDX9Renderer;
class EnDX9ShaderConstantCache;
class EnShaderDeclaration;

class EnD3DShaderProgram : public EnGPUProgram
{
public:
    static constexpr EnRTTI ms_RTTI{"EnD3DShaderProgram", &EnClassRecords::EnGPUProgram};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    // Takes a reference on the renderer's device (none without a renderer).
    EnD3DShaderProgram(u32 uProgramType, EnDX9Renderer* pkRenderer);
    ~EnD3DShaderProgram() override;

    const char* GetName() const { return m_kName.empty() ? nullptr : m_kName.c_str(); }
    // A null or empty value clears.
    void SetName(const char* pcName) { m_kName = pcName ? pcName : ""; }
    const char* GetProgramFileName() const { return m_kFileName.empty() ? nullptr : m_kFileName.c_str(); }
    void SetProgramFileName(const char* pcName) { m_kFileName = pcName ? pcName : ""; }
    u32 GetCodeSize() const { return u32(m_kCode.size()); }
    const u8* GetCode() const { return m_kCode.empty() ? nullptr : m_kCode.data(); }
    void SetCode(u32 uSize, const void* pvCode);
    EnD3DProgramCreator* GetCreator() const { return m_pkCreator; }
    void SetCreator(EnD3DProgramCreator* pkCreator) { m_pkCreator = pkCreator; }
    EnDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    IDirect3DDevice9* GetDevice() const { return m_pkDevice; }

    // A renderer going away: each of its programs drops its Direct3D objects and forgets renderer and device, so
    // that programs kept by meshes outlive it safely.
    static void DetachAll(EnDX9Renderer* pkRenderer);

    // Drops the Direct3D object (and the HLSL constant table); the reset asks the creator to re-make them.
    virtual void HandleDeviceLost() {}
    virtual bool HandleDeviceReset() { return true; }

    // Writes an entry's value into the constant cache of the next draw. Data defaults to the entry's own; uCount is
    // the registers the data holds (0: the entry's own data, its size in registers), and no more are read.
    virtual bool SetShaderConstant(EnShaderConstantMapEntry* /*pkEntry*/, const void* /*pvData*/ = nullptr,
                                   u32 /*uCount*/ = 0)
    {
        return false;
    }
    // uCount elements of uRegistersPerElement float registers each, element i from source element puIndices[i]
    // (i without indices), written one after the other from the entry's register.
    virtual bool SetShaderConstantArray(EnShaderConstantMapEntry* /*pkEntry*/, const void* /*pvData*/, u32 /*uCount*/,
                                        u32 /*uRegistersPerElement*/, const u16* /*puIndices*/ = nullptr)
    {
        return false;
    }

protected:
    EnDX9ShaderConstantCache* GetConstantCache() const;
    // The register-based writes the HLSL programs share once a variable is resolved.
    bool WriteRegisters(u32 eBankKind, u32 uRegister, const void* pvData, u32 uCount) const;
    bool WriteByRegister(EnShaderConstantMapEntry* pkEntry, const void* pvData, u32 uCount) const;
    bool WriteArrayByRegister(EnShaderConstantMapEntry* pkEntry, const void* pvData, u32 uCount, u32 uRegistersPerElement,
                              const u16* puIndices, u32 uLimit, bool bTranspose) const;
    // HLSL: resolves the entry's variable in the table (once) and writes by the variable's register set.
    bool WriteResolved(ID3DXConstantTable* pkTable, EnShaderConstantMapEntry* pkEntry, const void* pvData, u32 uCount,
                       const char* pcClass) const;
    bool WriteResolvedArray(ID3DXConstantTable* pkTable, EnShaderConstantMapEntry* pkEntry, const void* pvData, u32 uCount,
                            u32 uRegistersPerElement, const u16* puIndices, const char* pcClass) const;
    bool Resolve(ID3DXConstantTable* pkTable, EnShaderConstantMapEntry* pkEntry, const char* pcText, u32& uClass) const;

protected:
    // Releases through the renderer's deferred release when there is one.
    void ReleaseObject(IUnknown* pkObject);

    std::string m_kName;
    std::string m_kFileName;
    std::vector<u8> m_kCode;
    EnD3DProgramCreator* m_pkCreator = nullptr;
    EnDX9Renderer* m_pkRenderer;
    IDirect3DDevice9* m_pkDevice;
};

class EnD3DPixelShader : public EnD3DShaderProgram
{
public:
    static constexpr EnRTTI ms_RTTI{"EnD3DPixelShader", &EnD3DShaderProgram::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    explicit EnD3DPixelShader(EnDX9Renderer* pkRenderer) : EnD3DShaderProgram(PROGRAM_PIXEL, pkRenderer) {}
    ~EnD3DPixelShader() override;

    IDirect3DPixelShader9* GetPixelShader() const { return m_pkPixelShader; }
    // Takes over the caller's reference.
    void SetPixelShader(IDirect3DPixelShader9* pkShader);
    void HandleDeviceLost() override;
    bool HandleDeviceReset() override;
    bool SetShaderConstant(EnShaderConstantMapEntry* pkEntry, const void* pvData = nullptr, u32 uCount = 0) override
    {
        return WriteByRegister(pkEntry, pvData, uCount);
    }
    bool SetShaderConstantArray(EnShaderConstantMapEntry* pkEntry, const void* pvData, u32 uCount, u32 uRegistersPerElement,
                                const u16* puIndices = nullptr) override
    {
        return WriteArrayByRegister(pkEntry, pvData, uCount, uRegistersPerElement, puIndices, 0xFFFFFFFFu, false);
    }

protected:
    IDirect3DPixelShader9* m_pkPixelShader = nullptr;
};

class EnD3DVertexShader : public EnD3DShaderProgram
{
public:
    static constexpr EnRTTI ms_RTTI{"EnD3DVertexShader", &EnD3DShaderProgram::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    explicit EnD3DVertexShader(EnDX9Renderer* pkRenderer) : EnD3DShaderProgram(PROGRAM_VERTEX, pkRenderer) {}
    ~EnD3DVertexShader() override;

    u32 GetUsage() const { return m_uUsage; }
    void SetUsage(u32 uUsage) { m_uUsage = uUsage; }
    IDirect3DVertexShader9* GetVertexShader() const { return m_pkVertexShader; }
    void SetVertexShader(IDirect3DVertexShader9* pkShader);
    EnShaderDeclaration* GetShaderDeclaration() const { return m_pkDeclaration; }
    void SetShaderDeclaration(EnShaderDeclaration* pkDeclaration) { m_pkDeclaration = pkDeclaration; }
    void HandleDeviceLost() override;
    bool HandleDeviceReset() override;
    bool SetShaderConstant(EnShaderConstantMapEntry* pkEntry, const void* pvData = nullptr, u32 uCount = 0) override
    {
        return WriteByRegister(pkEntry, pvData, uCount);
    }
    bool SetShaderConstantArray(EnShaderConstantMapEntry* pkEntry, const void* pvData, u32 uCount, u32 uRegistersPerElement,
                                const u16* puIndices = nullptr) override
    {
        return WriteArrayByRegister(pkEntry, pvData, uCount, uRegistersPerElement, puIndices, 0xFFFFFFFFu, false);
    }

protected:
    u32 m_uUsage = 0;
    IDirect3DVertexShader9* m_pkVertexShader = nullptr;
    EnShaderDeclaration* m_pkDeclaration = nullptr;
};

// The HLSL programs add the entry point, the target profile and the constant table (one reference).
template <class Base>
class EnD3DHLSLProgram : public Base
{
public:
    explicit EnD3DHLSLProgram(EnDX9Renderer* pkRenderer) : Base(pkRenderer) {}
    ~EnD3DHLSLProgram() override { SetConstantTable(nullptr); }

    const char* GetEntryPoint() const { return m_kEntry.c_str(); }
    void SetEntryPoint(const char* pc) { m_kEntry = pc ? pc : ""; }
    const char* GetShaderTarget() const { return m_kTarget.c_str(); }
    void SetShaderTarget(const char* pc) { m_kTarget = pc ? pc : ""; }
    ID3DXConstantTable* GetConstantTable() const { return m_pkTable; }
    // Takes a reference of its own.
    void SetConstantTable(ID3DXConstantTable* pkTable)
    {
        if (pkTable)
            pkTable->AddRef();
        if (m_pkTable)
            m_pkTable->Release();
        m_pkTable = pkTable;
    }
    u32 GetVariableCount() const override
    {
        D3DXCONSTANTTABLE_DESC kDesc{};
        return m_pkTable && SUCCEEDED(m_pkTable->GetDesc(&kDesc)) ? kDesc.Constants : 0;
    }
    const char* GetVariableName(u32 uIndex) const override
    {
        if (!m_pkTable)
            return nullptr;
        D3DXHANDLE hConstant = m_pkTable->GetConstant(nullptr, uIndex);
        D3DXCONSTANT_DESC kDesc{};
        UINT uCount = 1;
        return hConstant && SUCCEEDED(m_pkTable->GetConstantDesc(hConstant, &kDesc, &uCount)) ? kDesc.Name : nullptr;
    }
    void HandleDeviceLost() override
    {
        SetConstantTable(nullptr);
        Base::HandleDeviceLost();
    }
    bool SetShaderConstant(EnShaderConstantMapEntry* pkEntry, const void* pvData = nullptr, u32 uCount = 0) override
    {
        return this->WriteResolved(m_pkTable, pkEntry, pvData, uCount, ClassName());
    }
    bool SetShaderConstantArray(EnShaderConstantMapEntry* pkEntry, const void* pvData, u32 uCount, u32 uRegistersPerElement,
                                const u16* puIndices = nullptr) override
    {
        return this->WriteResolvedArray(m_pkTable, pkEntry, pvData, uCount, uRegistersPerElement, puIndices,
                                        ClassName());
    }

private:
    const char* ClassName() const
    {
        return this->GetProgramType() == EnGPUProgram::PROGRAM_PIXEL ? "EnD3DHLSLPixelShader" : "EnD3DHLSLVertexShader";
    }

    std::string m_kEntry;
    std::string m_kTarget;
    ID3DXConstantTable* m_pkTable = nullptr;
};

class EnD3DHLSLPixelShader final : public EnD3DHLSLProgram<EnD3DPixelShader>
{
public:
    static constexpr EnRTTI ms_RTTI{"EnD3DHLSLPixelShader", &EnD3DPixelShader::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    explicit EnD3DHLSLPixelShader(EnDX9Renderer* pkRenderer) : EnD3DHLSLProgram(pkRenderer) {}
};

class EnD3DHLSLVertexShader final : public EnD3DHLSLProgram<EnD3DVertexShader>
{
public:
    static constexpr EnRTTI ms_RTTI{"EnD3DHLSLVertexShader", &EnD3DVertexShader::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    explicit EnD3DHLSLVertexShader(EnDX9Renderer* pkRenderer) : EnD3DHLSLProgram(pkRenderer) {}
};
