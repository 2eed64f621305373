// EnD3DShaderProgram: the programs' lifetimes: the device reference, the Direct3D objects released through the
// renderer's deferred release, and the re-creation by the creator after a device reset.
#include "engine/dx9/EnD3DShaderProgram.h"

#include "engine/dx9/EnD3DProgramCreator.h"
#include "engine/dx9/EnD3DShaderConstantMap.h"
#include "engine/dx9/EnD3DProgramFactory.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9Renderer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace
{
constexpr u32 RELEASE_KIND_OBJECT = 5;

std::mutex s_kProgramsLock;
std::vector<EnD3DShaderProgram*> s_kPrograms; // every live program
} // namespace

EnD3DShaderProgram::EnD3DShaderProgram(u32 uProgramType, EnDX9Renderer* pkRenderer)
    : EnGPUProgram(uProgramType), m_pkRenderer(pkRenderer), m_pkDevice(pkRenderer ? pkRenderer->GetD3DDevice() : nullptr)
{
    if (m_pkDevice)
        m_pkDevice->AddRef();
    std::lock_guard<std::mutex> kGuard(s_kProgramsLock);
    s_kPrograms.push_back(this);
}

EnD3DShaderProgram::~EnD3DShaderProgram()
{
    {
        std::lock_guard<std::mutex> kGuard(s_kProgramsLock);
        auto it = std::find(s_kPrograms.begin(), s_kPrograms.end(), this);
        if (it != s_kPrograms.end())
            s_kPrograms.erase(it);
    }
    ReleaseObject(m_pkDevice);
    m_pkDevice = nullptr;
}

void EnD3DShaderProgram::DetachAll(EnDX9Renderer* pkRenderer)
{
    std::vector<EnD3DShaderProgram*> kMine;
    {
        std::lock_guard<std::mutex> kGuard(s_kProgramsLock);
        for (EnD3DShaderProgram* pk : s_kPrograms)
            if (pk->m_pkRenderer == pkRenderer)
                kMine.push_back(pk);
    }
    for (EnD3DShaderProgram* pk : kMine) {
        pk->HandleDeviceLost();
        pk->ReleaseObject(pk->m_pkDevice);
        pk->m_pkDevice = nullptr;
        pk->m_pkRenderer = nullptr;
    }
}

void EnD3DShaderProgram::SetCode(u32 uSize, const void* pvCode)
{
    if (!pvCode || !uSize) {
        m_kCode.clear();
        return;
    }
    m_kCode.assign(static_cast<const u8*>(pvCode), static_cast<const u8*>(pvCode) + uSize);
}

void EnD3DShaderProgram::ReleaseObject(IUnknown* pkObject)
{
    if (!pkObject)
        return;
    if (m_pkRenderer)
        EnDX9Renderer::ReleaseThrough(m_pkRenderer, pkObject, RELEASE_KIND_OBJECT);
    else
        pkObject->Release();
}

//-----------------------------------------------------------------------------
// constants
//-----------------------------------------------------------------------------

namespace
{
enum EBankKind : u32
{
    KIND_FLOAT = 0,
    KIND_INT = 1,
    KIND_BOOL = 2,
};

// A 4x4 of row-major floats, transposed.
void Transpose4(const f32* pfIn, f32* pfOut)
{
    for (u32 r = 0; r < 4; ++r)
        for (u32 c = 0; c < 4; ++c)
            pfOut[c * 4 + r] = pfIn[r * 4 + c];
}

// The entry's own data as whole registers (zero-padded), or the caller's.
const void* SourceOf(const EnShaderConstantMapEntry* pkEntry, const void* pvData, u32& uCount, std::vector<u32>& kPadded)
{
    if (pvData && uCount)
        return pvData;
    const void* pv = pvData ? pvData : pkEntry->GetData();
    const u32 uSize = pkEntry->GetDataSize();
    if (!pv || !uSize)
        return nullptr;
    uCount = (uSize + 15) / 16;
    if (uSize % 16 == 0)
        return pv;
    kPadded.assign(size_t(uCount) * 4, 0);
    std::memcpy(kPadded.data(), pv, uSize);
    return kPadded.data();
}
} // namespace

EnDX9ShaderConstantCache* EnD3DShaderProgram::GetConstantCache() const
{
    EnDX9RenderStateCache* pk = m_pkRenderer ? m_pkRenderer->GetRenderStateCache() : nullptr;
    return pk ? pk->GetShaderConstantCache() : nullptr;
}

bool EnD3DShaderProgram::WriteRegisters(u32 eBankKind, u32 uRegister, const void* pvData, u32 uCount) const
{
    EnDX9ShaderConstantCache* pkCache = GetConstantCache();
    if (!pkCache || !pvData)
        return false;
    const bool bPixel = GetProgramType() == PROGRAM_PIXEL;
    switch (eBankKind) {
    case KIND_INT:
        return bPixel ? pkCache->SetPixelShaderConstantI(uRegister, static_cast<const i32*>(pvData), uCount)
                      : pkCache->SetVertexShaderConstantI(uRegister, static_cast<const i32*>(pvData), uCount);
    case KIND_BOOL: {
        // One word a register, taken from the first component of each four-word source register.
        std::vector<BOOL> kBools(uCount);
        const u32* pu = static_cast<const u32*>(pvData);
        for (u32 i = 0; i < uCount; ++i)
            kBools[i] = pu[i * 4] ? 1 : 0;
        return bPixel ? pkCache->SetPixelShaderConstantB(uRegister, kBools.data(), uCount)
                      : pkCache->SetVertexShaderConstantB(uRegister, kBools.data(), uCount);
    }
    default:
        return bPixel ? pkCache->SetPixelShaderConstantF(uRegister, static_cast<const f32*>(pvData), uCount)
                      : pkCache->SetVertexShaderConstantF(uRegister, static_cast<const f32*>(pvData), uCount);
    }
}

bool EnD3DShaderProgram::WriteByRegister(EnShaderConstantMapEntry* pkEntry, const void* pvData, u32 uCount) const
{
    if (!pkEntry || pkEntry->GetRegister() == EnShaderConstantMapEntry::NO_REGISTER)
        return false;
    std::vector<u32> kPadded;
    const void* pv = SourceOf(pkEntry, pvData, uCount, kPadded);
    if (!pv)
        return false;
    u32 uWanted = pkEntry->GetRegisterCount() ? pkEntry->GetRegisterCount() : 1;
    if (uWanted > uCount)
        uWanted = uCount;
    const u32 uType = pkEntry->GetValueType();
    const u32 eKind = uType == EnD3DShaderConstantMap::VALUE_BOOL           ? KIND_BOOL
                      : uType == EnD3DShaderConstantMap::VALUE_UNSIGNED_INT ? KIND_INT
                                                                            : KIND_FLOAT;
    return WriteRegisters(eKind, pkEntry->GetRegister(), pv, uWanted);
}

bool EnD3DShaderProgram::WriteArrayByRegister(EnShaderConstantMapEntry* pkEntry, const void* pvData, u32 uCount,
                                              u32 uRegistersPerElement, const u16* puIndices, u32 uLimit,
                                              bool bTranspose) const
{
    if (!pkEntry || !pvData || !uRegistersPerElement || pkEntry->GetRegister() == EnShaderConstantMapEntry::NO_REGISTER)
        return false;
    const f32* pf = static_cast<const f32*>(pvData);
    bool bOk = true;
    f32 afElement[16];
    for (u32 i = 0; i < uCount && i < uLimit; ++i) {
        const f32* pfSource = pf + size_t(puIndices ? puIndices[i] : i) * uRegistersPerElement * 4;
        if (bTranspose && uRegistersPerElement == 4) {
            Transpose4(pfSource, afElement);
            pfSource = afElement;
        }
        if (!WriteRegisters(KIND_FLOAT, pkEntry->GetRegister() + i * uRegistersPerElement, pfSource,
                            uRegistersPerElement)) {
            bOk = false;
            break;
        }
    }
    return bOk;
}

bool EnD3DShaderProgram::Resolve(ID3DXConstantTable* pkTable, EnShaderConstantMapEntry* pkEntry, const char* pcText,
                                 u32& uClass) const
{
    if (pkEntry->GetVariableName().IsNull())
        pkEntry->SetVariableName(pkEntry->GetKey());
    const char* pcVariable = pkEntry->GetVariableName().GetString();
    D3DXHANDLE hConstant = pcVariable ? pkTable->GetConstantByName(nullptr, pcVariable) : nullptr;
    D3DXCONSTANT_DESC kDesc{};
    UINT uDescs = 1;
    if (!hConstant || FAILED(pkTable->GetConstantDesc(hConstant, &kDesc, &uDescs))) {
        EnDX9Debug("%s - %s - variable %s not found\n", pcText, GetName() ? GetName() : "",
                   pcVariable ? pcVariable : "");
        return false;
    }
    if (!pkEntry->IsResolved())
        pkEntry->SetResolved(u8(kDesc.RegisterSet), kDesc.RegisterIndex, kDesc.RegisterCount);
    uClass = kDesc.Class;
    return true;
}

bool EnD3DShaderProgram::WriteResolved(ID3DXConstantTable* pkTable, EnShaderConstantMapEntry* pkEntry, const void* pvData,
                                       u32 uCount, const char* pcClass) const
{
    if (!pkTable || !m_pkDevice || !pkEntry)
        return false;
    char acText[64];
    std::snprintf(acText, sizeof(acText), "%s::SetShaderConstant", pcClass);
    u32 uClass = 0;
    if (!Resolve(pkTable, pkEntry, acText, uClass))
        return false;
    std::vector<u32> kPadded;
    const void* pv = SourceOf(pkEntry, pvData, uCount, kPadded);
    if (!pv)
        return false;
    const u32 uType = pkEntry->GetValueType();
    const u32 uSet = pkEntry->GetRegisterSet();
    const u32 uRegister = pkEntry->GetRegister();
    const u32 uTarget = pkEntry->GetRegisterCount() ? pkEntry->GetRegisterCount() : 1;
    if (uType == EnD3DShaderConstantMap::VALUE_BOOL || uType == EnD3DShaderConstantMap::VALUE_UNSIGNED_INT) {
        const bool bBool = uType == EnD3DShaderConstantMap::VALUE_BOOL;
        if (uSet == D3DXRS_FLOAT4) {
            // One number in float registers: the first component of the first register, the rest zero.
            u32 u = 0;
            std::memcpy(&u, pv, 4);
            f32 af[4] = {bBool ? (u ? 1.0f : 0.0f) : f32(u), 0.0f, 0.0f, 0.0f};
            return WriteRegisters(KIND_FLOAT, uRegister, af, 1);
        }
        if (bBool && uSet == D3DXRS_BOOL)
            return WriteRegisters(KIND_BOOL, uRegister, pv, uTarget < uCount ? uTarget : uCount);
        if (!bBool && uSet == D3DXRS_INT4)
            return WriteRegisters(KIND_INT, uRegister, pv, uTarget < uCount ? uTarget : uCount);
        return false;
    }
    if (uType == EnD3DShaderConstantMap::VALUE_MATRIX3 || uType == EnD3DShaderConstantMap::VALUE_MATRIX4) {
        // Engine matrices are row-major 4x4s; a column-major variable holds their columns, a row-major one
        // their rows as they are.
        const u32 uMatrices = pkEntry->GetMappingKind() == EnShaderConstantMap::CATEGORY_OBJECT
                                  ? pkEntry->GetObjectElementCount()
                                  : 1;
        const u32 uStride = (uType == EnD3DShaderConstantMap::VALUE_MATRIX3 || uTarget == 3) ? 3 : 4;
        const u32 uPerMatrix = uTarget / uMatrices ? uTarget / uMatrices : 1;
        const f32* pf = static_cast<const f32*>(pv);
        bool bOk = false;
        f32 af[16];
        for (u32 m = 0; m < uMatrices && (m + 1) * 4 <= uCount; ++m) {
            if (uClass == D3DXPC_MATRIX_ROWS)
                std::memcpy(af, pf + m * 16, 64);
            else
                Transpose4(pf + m * 16, af);
            bOk = WriteRegisters(KIND_FLOAT, uRegister + uStride * m, af, uPerMatrix < 4 ? uPerMatrix : 4);
            if (!bOk)
                break;
        }
        return bOk;
    }
    return WriteRegisters(KIND_FLOAT, uRegister, pv, uTarget < uCount ? uTarget : uCount);
}

bool EnD3DShaderProgram::WriteResolvedArray(ID3DXConstantTable* pkTable, EnShaderConstantMapEntry* pkEntry,
                                            const void* pvData, u32 uCount, u32 uRegistersPerElement,
                                            const u16* puIndices, const char* pcClass) const
{
    if (!pkTable || !m_pkDevice || !pkEntry || !uRegistersPerElement)
        return false;
    char acText[64];
    std::snprintf(acText, sizeof(acText), "%s::SetShaderConstantArray", pcClass);
    u32 uClass = 0;
    if (!Resolve(pkTable, pkEntry, acText, uClass))
        return false;
    const u32 uLimit = pkEntry->GetRegisterCount() / uRegistersPerElement;
    return WriteArrayByRegister(pkEntry, pvData, uCount, uRegistersPerElement, puIndices, uLimit,
                                uClass == D3DXPC_MATRIX_COLUMNS);
}

//-----------------------------------------------------------------------------
// pixel programs
//-----------------------------------------------------------------------------

EnD3DPixelShader::~EnD3DPixelShader()
{
    EnD3DProgramFactory::RemovePixelProgram(this);
    EnD3DPixelShader::HandleDeviceLost();
}

void EnD3DPixelShader::SetPixelShader(IDirect3DPixelShader9* pkShader)
{
    if (m_pkPixelShader && m_pkPixelShader != pkShader)
        ReleaseObject(m_pkPixelShader);
    m_pkPixelShader = pkShader;
}

void EnD3DPixelShader::HandleDeviceLost()
{
    if (!m_pkPixelShader)
        return;
    // Unbound first (through the state cache, which remembers it), so that nothing holds a released shader.
    if (m_pkRenderer && m_pkRenderer->GetRenderStateCache())
        m_pkRenderer->GetRenderStateCache()->SetPixelShader(nullptr);
    else if (m_pkDevice)
        m_pkDevice->SetPixelShader(nullptr);
    ReleaseObject(m_pkPixelShader);
    m_pkPixelShader = nullptr;
}

bool EnD3DPixelShader::HandleDeviceReset()
{
    if (m_pkPixelShader)
        return true;
    return m_pkCreator && m_pkCreator->RecreatePixelShader(this);
}

//-----------------------------------------------------------------------------
// vertex programs
//-----------------------------------------------------------------------------

EnD3DVertexShader::~EnD3DVertexShader()
{
    EnD3DProgramFactory::RemoveVertexProgram(this);
    EnD3DVertexShader::HandleDeviceLost();
}

void EnD3DVertexShader::SetVertexShader(IDirect3DVertexShader9* pkShader)
{
    if (m_pkVertexShader && m_pkVertexShader != pkShader)
        ReleaseObject(m_pkVertexShader);
    m_pkVertexShader = pkShader;
}

void EnD3DVertexShader::HandleDeviceLost()
{
    if (!m_pkVertexShader)
        return;
    if (m_pkRenderer && m_pkRenderer->GetRenderStateCache())
        m_pkRenderer->GetRenderStateCache()->SetVertexShader(nullptr);
    else if (m_pkDevice)
        m_pkDevice->SetVertexShader(nullptr);
    ReleaseObject(m_pkVertexShader);
    m_pkVertexShader = nullptr;
}

bool EnD3DVertexShader::HandleDeviceReset()
{
    if (m_pkVertexShader)
        return true;
    return m_pkCreator && m_pkCreator->RecreateVertexShader(this);
}
