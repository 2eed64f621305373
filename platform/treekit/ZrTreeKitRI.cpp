// ZrTreeKitRI: geometry buffers and HLSL techniques of the kit over the Direct3D 9 device interface.
#include "platform/treekit/ZrTreeKitRI.h"

#include "platform/d3d9/ZrD3D9.h"
#include "platform/d3d9/ZrD3DXEffect.h"

#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace ZrTreeKit
{
namespace
{
template <class T>
void ReleaseObject(T*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}
} // namespace

//-----------------------------------------------------------------------------
// geometry buffers
//-----------------------------------------------------------------------------

CGeometryBufferRI::CGeometryBufferRI(bool dynamic, bool index32) : m_bDynamic(dynamic), m_bIndex32(index32) {}

CGeometryBufferRI::~CGeometryBufferRI()
{
    ReleaseObject(m_pDeclaration);
    ReleaseObject(m_pVertexBuffer);
    ReleaseObject(m_pIndexBuffer);
}

bool CGeometryBufferRI::SetVertexFormat(const D3DVERTEXELEMENT9* elements, u32 stride)
{
    IDirect3DDevice9* device = GetDevice();
    if (!device || !elements || stride == 0)
        return false;
    ReleaseObject(m_pDeclaration);
    m_uStride = stride;
    return device->CreateVertexDeclaration(elements, &m_pDeclaration) == D3D_OK;
}

bool CGeometryBufferRI::AppendVertices(const void* vertices, u32 count)
{
    if (m_uStride == 0 || (!vertices && count))
        return false;
    const size_t at = m_aStagedVertices.size();
    m_aStagedVertices.resize(at + size_t(count) * m_uStride);
    if (count)
        std::memcpy(m_aStagedVertices.data() + at, vertices, size_t(count) * m_uStride);
    return true;
}

bool CGeometryBufferRI::EndVertices()
{
    IDirect3DDevice9* device = GetDevice();
    if (!device || m_aStagedVertices.empty())
        return false;
    ReleaseObject(m_pVertexBuffer);
    const UINT bytes = UINT(m_aStagedVertices.size());
    // A 9Ex device has no managed pool: its buffers are dynamic ones of the default pool.
    if (device->CreateVertexBuffer(bytes, m_bDynamic ? D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY : D3DUSAGE_WRITEONLY, 0,
                                   m_bDynamic ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED, &m_pVertexBuffer, nullptr) != D3D_OK &&
        (m_bDynamic || device->CreateVertexBuffer(bytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT,
                                                  &m_pVertexBuffer, nullptr) != D3D_OK))
        return false;
    void* data = nullptr;
    if (m_pVertexBuffer->Lock(0, bytes, &data, 0) != D3D_OK || !data)
        return false;
    std::memcpy(data, m_aStagedVertices.data(), bytes);
    m_pVertexBuffer->Unlock();
    m_uVertices = bytes / m_uStride;
    m_aStagedVertices.clear();
    return true;
}

bool CGeometryBufferRI::OverwriteVertices(const void* vertices, u32 count, u32 offset)
{
    if (!m_pVertexBuffer) {
        ReportError("CGeometryBufferRI::OverwriteVertices, cannot be called until a VB is established with "
                    "AppendVertices() + EndVertices()");
        return false;
    }
    if (count == 0)
        return true;
    if (!vertices || offset > m_uVertices || count > m_uVertices - offset)
        return false;
    void* data = nullptr;
    if (m_pVertexBuffer->Lock(offset * m_uStride, count * m_uStride, &data, 0) != D3D_OK || !data)
        return false;
    std::memcpy(data, vertices, size_t(count) * m_uStride);
    m_pVertexBuffer->Unlock();
    return true;
}

bool CGeometryBufferRI::AppendIndices(const void* indices, u32 count)
{
    if (!indices && count)
        return false;
    const u32 size = m_bIndex32 ? 4 : 2;
    const size_t at = m_aStagedIndices.size();
    m_aStagedIndices.resize(at + size_t(count) * size);
    if (count)
        std::memcpy(m_aStagedIndices.data() + at, indices, size_t(count) * size);
    return true;
}

bool CGeometryBufferRI::EndIndices()
{
    IDirect3DDevice9* device = GetDevice();
    if (!device || m_aStagedIndices.empty())
        return false;
    ReleaseObject(m_pIndexBuffer);
    const UINT bytes = UINT(m_aStagedIndices.size());
    const D3DFORMAT format = m_bIndex32 ? D3DFMT_INDEX32 : D3DFMT_INDEX16;
    if (device->CreateIndexBuffer(bytes, D3DUSAGE_WRITEONLY, format, D3DPOOL_MANAGED, &m_pIndexBuffer, nullptr) !=
            D3D_OK &&
        device->CreateIndexBuffer(bytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, format, D3DPOOL_DEFAULT,
                                  &m_pIndexBuffer, nullptr) != D3D_OK)
        return false;
    void* data = nullptr;
    if (m_pIndexBuffer->Lock(0, bytes, &data, 0) != D3D_OK || !data)
        return false;
    std::memcpy(data, m_aStagedIndices.data(), bytes);
    m_pIndexBuffer->Unlock();
    m_uIndices = bytes / (m_bIndex32 ? 4 : 2);
    m_aStagedIndices.clear();
    return true;
}

bool CGeometryBufferRI::OverwriteIndices(const void* indices, u32 count, u32 offset)
{
    if (!m_pIndexBuffer || offset > m_uIndices || count > m_uIndices - offset || (!indices && count))
        return false;
    if (count == 0)
        return true;
    const u32 size = m_bIndex32 ? 4 : 2;
    void* data = nullptr;
    if (m_pIndexBuffer->Lock(offset * size, count * size, &data, 0) != D3D_OK || !data)
        return false;
    std::memcpy(data, indices, size_t(count) * size);
    m_pIndexBuffer->Unlock();
    return true;
}

void CGeometryBufferRI::ClearIndices()
{
    ReleaseObject(m_pIndexBuffer);
    m_aStagedIndices.clear();
    m_uIndices = 0;
}

bool CGeometryBufferRI::EnableFormat() const
{
    IDirect3DDevice9* device = GetDevice();
    return device && m_pDeclaration && device->SetVertexDeclaration(m_pDeclaration) == D3D_OK;
}

bool CGeometryBufferRI::BindVertexBuffer(u32 stream) const
{
    IDirect3DDevice9* device = GetDevice();
    return device && m_pVertexBuffer && device->SetStreamSource(stream, m_pVertexBuffer, 0, m_uStride) == D3D_OK;
}

void CGeometryBufferRI::UnbindVertexBuffer(u32 stream) const
{
    if (IDirect3DDevice9* device = GetDevice())
        device->SetStreamSource(stream, nullptr, 0, 0);
}

bool CGeometryBufferRI::BindIndexBuffer() const
{
    IDirect3DDevice9* device = GetDevice();
    return device && m_pIndexBuffer && device->SetIndices(m_pIndexBuffer) == D3D_OK;
}

void CGeometryBufferRI::UnbindIndexBuffer() const
{
    if (IDirect3DDevice9* device = GetDevice())
        device->SetIndices(nullptr);
}

//-----------------------------------------------------------------------------
// techniques
//-----------------------------------------------------------------------------

CShaderTechniqueDirectX9::~CShaderTechniqueDirectX9() { Release(); }

void CShaderTechniqueDirectX9::Release()
{
    ReleaseObject(m_pVertexShader);
    ReleaseObject(m_pPixelShader);
    m_aConstants.clear();
}

namespace
{
// One stage's compiled words and its constants' registers.
struct SCompiled
{
    std::vector<DWORD> m_aWords;
    std::vector<std::pair<std::string, int>> m_aRegisters;
};

bool Compile(const char* source, u32 length, const char* entry, const char* profile, SCompiled* out)
{
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    ID3DXConstantTable* table = nullptr;
    const HRESULT hr = D3DXCompileShader(source, length, nullptr, nullptr, entry, profile, 0, &code, &errors, &table);
    const bool ok = SUCCEEDED(hr) && code && code->GetBufferSize() >= sizeof(DWORD);
    if (!ok) {
        const char* text = errors && errors->GetBufferPointer() ? static_cast<const char*>(errors->GetBufferPointer())
                                                                : "no compiler text";
        ReportError("CShaderTechniqueDirectX9, '%s' does not compile: %s", entry, text);
    } else {
        const DWORD* words = static_cast<const DWORD*>(code->GetBufferPointer());
        out->m_aWords.assign(words, words + code->GetBufferSize() / sizeof(DWORD));
        D3DXCONSTANTTABLE_DESC desc{};
        if (table && table->GetDesc(&desc) == D3D_OK)
            for (UINT i = 0; i < desc.Constants; ++i) {
                D3DXCONSTANT_DESC c{};
                UINT count = 1;
                if (table->GetConstantDesc(table->GetConstant(nullptr, i), &c, &count) == D3D_OK && c.Name)
                    out->m_aRegisters.emplace_back(c.Name, int(c.RegisterIndex));
            }
    }
    ReleaseObject(table);
    ReleaseObject(code);
    ReleaseObject(errors);
    return ok;
}

// Every forest of every level compiles the same few programs: the compiled words are kept by source, entry and
// profile (a changed source is another key), so that a career's daily grounds do not compile them again.
class CCompiledCache
{
public:
    bool Find(const std::string& key, SCompiled* out)
    {
        std::lock_guard<std::mutex> lock(m_kMutex);
        for (const auto& entry : m_aEntries)
            if (entry.first == key) {
                *out = entry.second;
                return true;
            }
        return false;
    }
    void Keep(std::string key, const SCompiled& compiled)
    {
        std::lock_guard<std::mutex> lock(m_kMutex);
        if (m_aEntries.size() >= MAX_ENTRIES)
            m_aEntries.erase(m_aEntries.begin());
        m_aEntries.emplace_back(std::move(key), compiled);
    }

private:
    static constexpr size_t MAX_ENTRIES = 16;
    std::mutex m_kMutex;
    std::vector<std::pair<std::string, SCompiled>> m_aEntries;
};

CCompiledCache& CompiledCache()
{
    static CCompiledCache s_kCache;
    return s_kCache;
}

bool CompileKept(const char* source, u32 length, const char* entry, const char* profile, SCompiled* out)
{
    std::string key(profile);
    key.append(1, '\0').append(entry ? entry : "").append(1, '\0').append(source, length);
    if (CompiledCache().Find(key, out))
        return true;
    if (!Compile(source, length, entry, profile, out))
        return false;
    CompiledCache().Keep(std::move(key), *out);
    return true;
}
} // namespace

bool CShaderTechniqueDirectX9::Load(const char* path, const char* vertexEntry, const char* pixelEntry,
                                    CShaderLoader* loader, bool prefix)
{
    Release();
    IDirect3DDevice9* device = GetDevice();
    if (!device || !loader || !path) {
        ReportError("CShaderTechniqueDirectX9::Load, no device or shader loader");
        return false;
    }
    char* source = nullptr;
    u32 length = 0;
    if (!loader->LoadSource(path, prefix, &source, &length) || !source) {
        ReportError("CShaderTechniqueDirectX9::Load, cannot read '%s'", path);
        return false;
    }
    const char* entries[2] = {vertexEntry, pixelEntry};
    const char* profiles[2] = {D3DXGetVertexShaderProfile(device), D3DXGetPixelShaderProfile(device)};
    bool ok = profiles[0] && profiles[1];
    for (int stage = 0; ok && stage < 2; ++stage) {
        SCompiled compiled;
        if (!CompileKept(source, length, entries[stage], profiles[stage], &compiled)) {
            ok = false;
            break;
        }
        const DWORD* words = compiled.m_aWords.data();
        ok = stage == 0 ? device->CreateVertexShader(words, &m_pVertexShader) == D3D_OK
                        : device->CreatePixelShader(words, &m_pPixelShader) == D3D_OK;
        if (!ok)
            break;
        for (const auto& reg : compiled.m_aRegisters) {
            SNamed* named = nullptr;
            for (SNamed& n : m_aConstants)
                if (std::strcmp(n.m_kName.c_str(), reg.first.c_str()) == 0)
                    named = &n;
            if (!named) {
                m_aConstants.push_back(SNamed());
                named = &m_aConstants[m_aConstants.size() - 1];
                named->m_kName.Set(reg.first.c_str());
            }
            (stage == 0 ? named->m_kConstant.m_iVertexRegister : named->m_kConstant.m_iPixelRegister) = reg.second;
        }
    }
    loader->FreeSource(source);
    if (!ok)
        Release();
    return ok;
}

bool CShaderTechniqueDirectX9::GetConstant(const char* name, SShaderConstant& constant) const
{
    for (const SNamed& n : m_aConstants)
        if (std::strcmp(n.m_kName.c_str(), name) == 0) {
            constant = n.m_kConstant;
            return true;
        }
    constant = SShaderConstant();
    return false;
}

bool CShaderTechniqueDirectX9::Bind() const
{
    IDirect3DDevice9* device = GetDevice();
    return device && IsLoaded() && device->SetVertexShader(m_pVertexShader) == D3D_OK &&
           device->SetPixelShader(m_pPixelShader) == D3D_OK;
}

void CShaderTechniqueDirectX9::UnBind()
{
    if (IDirect3DDevice9* device = GetDevice()) {
        device->SetVertexShader(nullptr);
        device->SetPixelShader(nullptr);
    }
}

bool CShaderTechniqueDirectX9::SetFloat4(const SShaderConstant& constant, const float* values)
{
    IDirect3DDevice9* device = GetDevice();
    if (!device || !constant.IsPresent())
        return false;
    bool ok = true;
    if (constant.m_iVertexRegister >= 0)
        ok = device->SetVertexShaderConstantF(UINT(constant.m_iVertexRegister), values, 1) == D3D_OK && ok;
    if (constant.m_iPixelRegister >= 0)
        ok = device->SetPixelShaderConstantF(UINT(constant.m_iPixelRegister), values, 1) == D3D_OK && ok;
    return ok;
}

bool CShaderTechniqueDirectX9::SetFloat4Array(const SShaderConstant& constant, const float* values, u32 count)
{
    IDirect3DDevice9* device = GetDevice();
    if (!device || !constant.IsPresent() || !values)
        return false;
    bool ok = true;
    if (constant.m_iVertexRegister >= 0)
        ok = device->SetVertexShaderConstantF(UINT(constant.m_iVertexRegister), values, count) == D3D_OK && ok;
    if (constant.m_iPixelRegister >= 0)
        ok = device->SetPixelShaderConstantF(UINT(constant.m_iPixelRegister), values, count) == D3D_OK && ok;
    return ok;
}

bool CShaderTechniqueDirectX9::SetMatrix(const SShaderConstant& constant, const Mat4& matrix)
{
    IDirect3DDevice9* device = GetDevice();
    if (!device || !constant.IsPresent())
        return false;
    // HLSL keeps a matrix by columns: register i holds column i of the row-vector matrix.
    float columns[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            columns[c * 4 + r] = matrix.m[r * 4 + c];
    bool ok = true;
    if (constant.m_iVertexRegister >= 0)
        ok = device->SetVertexShaderConstantF(UINT(constant.m_iVertexRegister), columns, 4) == D3D_OK && ok;
    if (constant.m_iPixelRegister >= 0)
        ok = device->SetPixelShaderConstantF(UINT(constant.m_iPixelRegister), columns, 4) == D3D_OK && ok;
    return ok;
}

bool CShaderTechniqueDirectX9::SetTexture(const SShaderConstant& sampler, IDirect3DBaseTexture9* texture)
{
    IDirect3DDevice9* device = GetDevice();
    return device && sampler.m_iPixelRegister >= 0 &&
           device->SetTexture(DWORD(sampler.m_iPixelRegister), texture) == D3D_OK;
}
} // namespace ZrTreeKit
