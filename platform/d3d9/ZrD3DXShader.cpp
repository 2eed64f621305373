// ZrD3DXShader: D3DX's shader entry points over the compile path: compiling and assembling into code blobs, the
// constant table, version and input semantics of a blob, and the shader profiles of a device's caps.
#include "platform/ZrPlatformFile.h"
#include "platform/d3d9/ZrD3D9Device.h"
#include "platform/d3d9/ZrD3DX.h"
#include "platform/d3d9/ZrD3DXEffect.h"
#include "platform/d3d9/ZrD3DXShaderCompile.h"

#include <atomic>
#include <cctype>
#include <cstring>
#include <new>

namespace
{
HRESULT MakeBuffer(const void* data, size_t size, ID3DXBuffer** out)
{
    if (!out)
        return D3D_OK;
    *out = nullptr;
    ID3DXBuffer* buffer = nullptr;
    const HRESULT hr = D3DXCreateBuffer(DWORD(size), &buffer);
    if (FAILED(hr))
        return hr;
    if (size)
        std::memcpy(buffer->GetBufferPointer(), data, size);
    *out = buffer;
    return D3D_OK;
}

class ZrD3DXConstantTable final : public ZrD3DXObject<ID3DXConstantTable>
{
public:
    ZrD3DXConstantTable(ZrD3DXShaderProgram program, std::vector<u32> blob)
        : m_kProgram(std::move(program)), m_kBlob(std::move(blob))
    {
    }
    void* GetBufferPointer() override { return m_kBlob.data(); }
    DWORD GetBufferSize() override { return DWORD(m_kBlob.size() * 4); }
    HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* desc) override
    {
        if (!desc)
            return D3DERR_INVALIDCALL;
        desc->Creator = "Btv HLSL compiler";
        desc->Version = m_kBlob.empty() ? 0 : m_kBlob[0];
        desc->Constants = UINT(m_kProgram.m_kConstants.size());
        return D3D_OK;
    }
    HRESULT GetConstantDesc(D3DXHANDLE handle, D3DXCONSTANT_DESC* desc, UINT* count) override
    {
        const ZrD3DXShaderConstant* c = Find(handle);
        if (!c || !desc)
            return D3DERR_INVALIDCALL;
        desc->Name = c->m_kName.c_str();
        desc->RegisterSet = D3DXREGISTER_SET(c->m_uRegisterSet);
        desc->RegisterIndex = c->m_uRegisterIndex;
        desc->RegisterCount = c->m_uRegisterCount;
        desc->Class = D3DXPARAMETER_CLASS(c->m_uClass);
        desc->Type = D3DXPARAMETER_TYPE(c->m_uType);
        desc->Rows = c->m_uRows;
        desc->Columns = c->m_uColumns;
        desc->Elements = c->m_uElements;
        desc->StructMembers = 0;
        desc->Bytes = c->m_uRegisterSet == D3DXRS_SAMPLER ? 4 : c->m_uRows * c->m_uColumns * c->m_uElements * 4;
        desc->DefaultValue = c->m_kDefault.empty() ? nullptr : c->m_kDefault.data();
        if (count)
            *count = 1;
        return D3D_OK;
    }
    D3DXHANDLE GetConstant(D3DXHANDLE parent, UINT index) override
    {
        if (parent || index >= m_kProgram.m_kConstants.size())
            return nullptr;
        return m_kProgram.m_kConstants[index].m_kName.c_str();
    }
    D3DXHANDLE GetConstantByName(D3DXHANDLE parent, LPCSTR name) override
    {
        if (parent || !name)
            return nullptr;
        const ZrD3DXShaderConstant* c = Find(name);
        return c ? c->m_kName.c_str() : nullptr;
    }

private:
    // A handle is one of the table's name pointers, or a name.
    const ZrD3DXShaderConstant* Find(D3DXHANDLE handle) const
    {
        if (!handle)
            return nullptr;
        for (const ZrD3DXShaderConstant& c : m_kProgram.m_kConstants)
            if (c.m_kName.c_str() == handle)
                return &c;
        for (const ZrD3DXShaderConstant& c : m_kProgram.m_kConstants)
            if (c.m_kName == handle)
                return &c;
        return nullptr;
    }
    ZrD3DXShaderProgram m_kProgram;
    std::vector<u32> m_kBlob;
};

// The blob's length is unknown to these callers: the end token bounds it.
constexpr u32 MAX_BLOB_WORDS = 1u << 22;

bool ReadBlob(const DWORD* function, ZrD3DXShaderProgram& program)
{
    if (!function)
        return false;
    const u32 length = ZrD3DXShaderBlobLength(reinterpret_cast<const u32*>(function), MAX_BLOB_WORDS);
    return length && ZrD3DXReadShaderBlob(reinterpret_cast<const u32*>(function), length, program);
}

std::vector<ZrD3DXShaderMacro> Macros(const D3DXMACRO* defines)
{
    std::vector<ZrD3DXShaderMacro> macros;
    for (const D3DXMACRO* m = defines; m && m->Name; ++m)
        macros.push_back({m->Name, m->Definition});
    macros.push_back({nullptr, nullptr});
    return macros;
}

ZrD3DXShaderIncludeFunction Includes(ID3DXInclude* include)
{
    if (!include)
        return {};
    return [include](bool system, const char* name, std::string& text) {
        const void* data = nullptr;
        UINT bytes = 0;
        if (FAILED(include->Open(system ? D3DXINC_SYSTEM : D3DXINC_LOCAL, name, nullptr, &data, &bytes)) || !data)
            return false;
        text.assign(static_cast<const char*>(data), bytes);
        include->Close(data);
        return true;
    };
}
} // namespace

LPCSTR D3DXGetVertexShaderProfile(IDirect3DDevice9* device)
{
    D3DCAPS9 caps{};
    if (!device || FAILED(device->GetDeviceCaps(&caps)))
        return nullptr;
    const u32 major = (caps.VertexShaderVersion >> 8) & 0xFF;
    if (major >= 3)
        return "vs_3_0";
    if (major == 2)
        return caps.VS20Caps.NumTemps >= 13 ? "vs_2_a" : "vs_2_0";
    return major == 1 ? "vs_1_1" : nullptr;
}

LPCSTR D3DXGetPixelShaderProfile(IDirect3DDevice9* device)
{
    D3DCAPS9 caps{};
    if (!device || FAILED(device->GetDeviceCaps(&caps)))
        return nullptr;
    const u32 major = (caps.PixelShaderVersion >> 8) & 0xFF, minor = caps.PixelShaderVersion & 0xFF;
    if (major >= 3)
        return "ps_3_0";
    if (major == 2)
        return "ps_2_0";
    if (major == 1)
        return minor >= 4 ? "ps_1_4" : minor == 3 ? "ps_1_3" : minor == 2 ? "ps_1_2" : "ps_1_1";
    return nullptr;
}

HRESULT D3DXCompileShader(LPCSTR source, UINT length, const D3DXMACRO* defines, ID3DXInclude* include,
                          LPCSTR function, LPCSTR profile, DWORD flags, ID3DXBuffer** shader, ID3DXBuffer** errors,
                          ID3DXConstantTable** constants)
{
    if (shader)
        *shader = nullptr;
    if (errors)
        *errors = nullptr;
    if (constants)
        *constants = nullptr;
    if (!source || !function || !profile)
        return D3DERR_INVALIDCALL;
    ZrD3DXProfileInfo info;
    ZrD3DXShaderCompileResult result;
    ZrD3DXShaderCompileOptions options;
    options.m_uFlags = flags;
    options.m_kInclude = Includes(include);
    const std::vector<ZrD3DXShaderMacro> macros = Macros(defines);
    bool ok = false;
    if (!ZrD3DXGetProfileInfo(profile, info))
        result.m_kLog = std::string("error: ") + profile + " is no Direct3D 9 profile\n";
    else
        ok = ZrD3DXCompileShaderText(source, length, function, profile, macros.data(), options, result);
    if (!result.m_kLog.empty())
        MakeBuffer(result.m_kLog.c_str(), result.m_kLog.size() + 1, errors);
    if (!ok)
        return E_FAIL;
    std::vector<u32> blob = ZrD3DXWriteShaderBlob(result.m_kProgram);
    if (blob.empty())
        return E_FAIL;
    HRESULT hr = MakeBuffer(blob.data(), blob.size() * 4, shader);
    if (FAILED(hr))
        return hr;
    if (constants) {
        *constants = new (std::nothrow) ZrD3DXConstantTable(result.m_kProgram, blob);
        if (!*constants)
            return E_OUTOFMEMORY;
    }
    return D3D_OK;
}

HRESULT D3DXAssembleShader(LPCSTR source, UINT length, const D3DXMACRO*, ID3DXInclude*, DWORD flags,
                           ID3DXBuffer** shader, ID3DXBuffer** errors)
{
    if (shader)
        *shader = nullptr;
    if (errors)
        *errors = nullptr;
    if (!source)
        return D3DERR_INVALIDCALL;
    // The text keeps its profile as its first word ("vs_2_0", "ps.1.4").
    const std::string text(source, length);
    size_t at = 0;
    while (at < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[at]))) {
            ++at;
        } else if (text.compare(at, 2, "//") == 0 || text[at] == ';') {
            while (at < text.size() && text[at] != '\n')
                ++at;
        } else {
            break;
        }
    }
    std::string profile;
    while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_' ||
                                text[at] == '.'))
        profile += char(std::tolower(static_cast<unsigned char>(text[at++])));
    for (char& c : profile)
        if (c == '.')
            c = '_';
    ZrD3DXShaderProgram program;
    ZrD3DXProfileInfo info;
    if (!ZrD3DXGetProfileInfo(profile.c_str(), info)) {
        const std::string log = "error: the assembly text names no profile\n";
        MakeBuffer(log.c_str(), log.size() + 1, errors);
        return E_FAIL;
    }
    program.m_kProfile = profile;
    program.m_uFlags = flags;
    program.m_kAssembly = text;
    const std::vector<u32> blob = ZrD3DXWriteShaderBlob(program);
    return MakeBuffer(blob.data(), blob.size() * 4, shader);
}

HRESULT D3DXAssembleShaderFromFileA(LPCSTR path, const D3DXMACRO* defines, ID3DXInclude* include, DWORD flags,
                                    ID3DXBuffer** shader, ID3DXBuffer** errors)
{
    std::u16string wide;
    if (!path || !ZrD3DXWidePath(path, wide))
        return D3DERR_INVALIDCALL;
    const i64 file = ZrPlatformFileOpen(wide.c_str(), ZR_PLATFORM_FILE_READ, ZR_PLATFORM_OPEN_EXISTING);
    if (file == ZR_PLATFORM_INVALID_FILE)
        return D3DERR_NOTFOUND;
    u64 size = 0;
    std::string text;
    bool ok = ZrPlatformFileGetSize(file, &size) && size <= (16u << 20);
    if (ok) {
        text.resize(size_t(size));
        ok = size == 0 || ZrPlatformFileRead(file, text.data(), u32(size)) == size;
    }
    ZrPlatformFileClose(file);
    if (!ok)
        return D3DERR_INVALIDCALL;
    return D3DXAssembleShader(text.data(), UINT(text.size()), defines, include, flags, shader, errors);
}

HRESULT D3DXGetShaderConstantTableEx(const DWORD* function, DWORD, ID3DXConstantTable** constants)
{
    if (!constants)
        return D3DERR_INVALIDCALL;
    *constants = nullptr;
    ZrD3DXShaderProgram program;
    if (!ReadBlob(function, program))
        return D3DXERR_INVALIDDATA;
    const u32 length = ZrD3DXShaderBlobLength(reinterpret_cast<const u32*>(function), MAX_BLOB_WORDS);
    std::vector<u32> blob(function, function + length);
    *constants = new (std::nothrow) ZrD3DXConstantTable(std::move(program), std::move(blob));
    return *constants ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT D3DXGetShaderConstantTable(const DWORD* function, ID3DXConstantTable** constants)
{
    return D3DXGetShaderConstantTableEx(function, 0, constants);
}

DWORD D3DXGetShaderVersion(const DWORD* function)
{
    return function ? function[0] : 0;
}

HRESULT D3DXGetShaderInputSemantics(const DWORD* function, D3DXSEMANTIC* semantics, UINT* count)
{
    ZrD3DXShaderProgram program;
    if (!ReadBlob(function, program))
        return D3DXERR_INVALIDDATA;
    if (semantics)
        for (size_t i = 0; i < program.m_kInputs.size(); ++i)
            semantics[i] = {program.m_kInputs[i].m_uUsage, program.m_kInputs[i].m_uUsageIndex};
    if (count)
        *count = UINT(program.m_kInputs.size());
    return D3D_OK;
}
