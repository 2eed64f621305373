// ZrD3D10Shader: the byte-code container, D3D10CompileShader over the Shader Model 4 front end (includes served by
// the caller's ID3D10Include), and D3D10ReflectShader's reflection object read from the container.
#include "platform/d3d10/ZrD3D10Shader.h"

#include "platform/d3d10/ZrD3D10Device.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace
{
//-----------------------------------------------------------------------------
// the container
//-----------------------------------------------------------------------------

void Put(std::vector<u8>& out, u32 v)
{
    const u8 b[4] = {u8(v), u8(v >> 8), u8(v >> 16), u8(v >> 24)};
    out.insert(out.end(), b, b + 4);
}

void PutString(std::vector<u8>& out, const std::string& s)
{
    Put(out, u32(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

void PutParameters(std::vector<u8>& out, const std::vector<ZrD3DXSM4Parameter>& list)
{
    Put(out, u32(list.size()));
    for (const ZrD3DXSM4Parameter& p : list) {
        PutString(out, p.m_kSemantic);
        for (u32 v : {p.m_uIndex, p.m_uRegister, p.m_uSystemValue, p.m_uComponentType, p.m_uMask})
            Put(out, v);
    }
}

// A cursor that fails once anything would read past the end or past a bound.
struct Reader
{
    const u8* m_p;
    size_t m_uLength;
    size_t m_uAt = 0;
    bool m_bOk = true;

    size_t Left() const { return m_uLength - m_uAt; }
    u32 Word()
    {
        if (!m_bOk || Left() < 4) {
            m_bOk = false;
            return 0;
        }
        const u8* p = m_p + m_uAt;
        m_uAt += 4;
        return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24;
    }
    // A count of items of at least uMinBytes each, within the bound and the bytes left.
    u32 Count(u32 uMinBytes, u32 uMax)
    {
        const u32 n = Word();
        if (!m_bOk || n > uMax || u64(n) * uMinBytes > Left()) {
            m_bOk = false;
            return 0;
        }
        return n;
    }
    std::string String()
    {
        const u32 n = Word();
        if (!m_bOk || n > ZR_D3D10_SHADER_MAX_STRING || n > Left()) {
            m_bOk = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(m_p + m_uAt), n);
        m_uAt += n;
        return s;
    }
    void Parameters(std::vector<ZrD3DXSM4Parameter>& list)
    {
        const u32 n = Count(24, ZR_D3D10_SHADER_MAX_ITEMS);
        for (u32 i = 0; i < n && m_bOk; ++i) {
            ZrD3DXSM4Parameter p;
            p.m_kSemantic = String();
            p.m_uIndex = Word();
            p.m_uRegister = Word();
            p.m_uSystemValue = Word();
            p.m_uComponentType = Word();
            p.m_uMask = Word();
            list.push_back(p);
        }
    }
};
} // namespace

std::vector<u8> ZrD3D10WriteShaderBlob(const ZrD3DXSM4Program& program)
{
    std::vector<u8> out;
    Put(out, ZR_D3D10_SHADER_BLOB_MAGIC);
    Put(out, ZR_D3D10_SHADER_BLOB_VERSION);
    PutString(out, program.m_kProfile);
    Put(out, program.m_uFlags);
    Put(out, u32(program.m_kSpirv.size()));
    for (u32 w : program.m_kSpirv)
        Put(out, w);
    Put(out, u32(program.m_kConstantBuffers.size()));
    for (const ZrD3DXSM4ConstantBuffer& b : program.m_kConstantBuffers) {
        PutString(out, b.m_kName);
        Put(out, b.m_uSize);
        Put(out, u32(b.m_kVariables.size()));
        for (const ZrD3DXSM4Variable& v : b.m_kVariables) {
            PutString(out, v.m_kName);
            for (u32 x : {v.m_uOffset, v.m_uSize, v.m_uClass, v.m_uType, v.m_uRows, v.m_uColumns, v.m_uElements,
                          u32(v.m_bUsed)})
                Put(out, x);
        }
    }
    Put(out, u32(program.m_kResources.size()));
    for (const ZrD3DXSM4Resource& r : program.m_kResources) {
        PutString(out, r.m_kName);
        for (u32 x : {r.m_uType, r.m_uBindPoint, r.m_uBindCount, r.m_uDimension})
            Put(out, x);
    }
    PutParameters(out, program.m_kInputs);
    PutParameters(out, program.m_kOutputs);
    return out;
}

bool ZrD3D10ReadShaderBlob(const void* bytes, size_t length, ZrD3DXSM4Program& program)
{
    program = ZrD3DXSM4Program();
    if (!bytes)
        return false;
    Reader r{static_cast<const u8*>(bytes), length};
    if (r.Word() != ZR_D3D10_SHADER_BLOB_MAGIC || r.Word() != ZR_D3D10_SHADER_BLOB_VERSION || !r.m_bOk)
        return false;
    ZrD3DXSM4Program p;
    p.m_kProfile = r.String();
    p.m_uFlags = r.Word();
    const u32 words = r.Count(4, 0xFFFFFFFFu);
    p.m_kSpirv.reserve(words);
    for (u32 i = 0; i < words && r.m_bOk; ++i)
        p.m_kSpirv.push_back(r.Word());
    const u32 buffers = r.Count(12, ZR_D3D10_SHADER_MAX_ITEMS);
    for (u32 i = 0; i < buffers && r.m_bOk; ++i) {
        ZrD3DXSM4ConstantBuffer b;
        b.m_kName = r.String();
        b.m_uSize = r.Word();
        const u32 variables = r.Count(36, ZR_D3D10_SHADER_MAX_ITEMS);
        for (u32 j = 0; j < variables && r.m_bOk; ++j) {
            ZrD3DXSM4Variable v;
            v.m_kName = r.String();
            v.m_uOffset = r.Word();
            v.m_uSize = r.Word();
            v.m_uClass = r.Word();
            v.m_uType = r.Word();
            v.m_uRows = r.Word();
            v.m_uColumns = r.Word();
            v.m_uElements = r.Word();
            v.m_bUsed = r.Word() != 0;
            b.m_kVariables.push_back(v);
        }
        p.m_kConstantBuffers.push_back(b);
    }
    const u32 resources = r.Count(20, ZR_D3D10_SHADER_MAX_ITEMS);
    for (u32 i = 0; i < resources && r.m_bOk; ++i) {
        ZrD3DXSM4Resource x;
        x.m_kName = r.String();
        x.m_uType = r.Word();
        x.m_uBindPoint = r.Word();
        x.m_uBindCount = r.Word();
        x.m_uDimension = r.Word();
        p.m_kResources.push_back(x);
    }
    r.Parameters(p.m_kInputs);
    r.Parameters(p.m_kOutputs);
    if (!r.m_bOk || p.m_kSpirv.empty())
        return false;
    program = std::move(p);
    return true;
}

namespace
{
//-----------------------------------------------------------------------------
// blobs
//-----------------------------------------------------------------------------

class Blob final : public ZrD3D10Counted<ID3D10Blob, ZR_D3D10_OBJECT_BLOB>
{
public:
    explicit Blob(std::vector<u8> bytes) : m_kBytes(std::move(bytes)) {}
    HRESULT QueryInterface(REFIID riid, void** object) override { return AnswerUnknown(riid, object); }
    void* GetBufferPointer() override { return m_kBytes.data(); }
    SIZE_T GetBufferSize() override { return m_kBytes.size(); }

private:
    std::vector<u8> m_kBytes;
};

// The messages as a text blob ended by a zero; none for an empty text.
void GiveText(const std::string& text, ID3D10Blob** out)
{
    if (!out)
        return;
    *out = nullptr;
    if (text.empty())
        return;
    std::vector<u8> bytes(text.begin(), text.end());
    bytes.push_back(0);
    *out = new (std::nothrow) Blob(std::move(bytes));
}

//-----------------------------------------------------------------------------
// reflection
//-----------------------------------------------------------------------------

class Type final : public ID3D10ShaderReflectionType
{
public:
    Type() = default;
    explicit Type(const ZrD3DXSM4Variable* v) : m_pkVariable(v) {}
    ~Type() override = default;
    HRESULT GetDesc(D3D10_SHADER_TYPE_DESC* desc) override
    {
        if (!m_pkVariable || !desc)
            return E_FAIL;
        desc->Class = D3D10_SHADER_VARIABLE_CLASS(m_pkVariable->m_uClass);
        desc->Type = D3D10_SHADER_VARIABLE_TYPE(m_pkVariable->m_uType);
        desc->Rows = m_pkVariable->m_uRows;
        desc->Columns = m_pkVariable->m_uColumns;
        desc->Elements = m_pkVariable->m_uElements;
        desc->Members = 0;
        desc->Offset = 0;
        return S_OK;
    }

private:
    const ZrD3DXSM4Variable* m_pkVariable = nullptr;
};

class Variable final : public ID3D10ShaderReflectionVariable
{
public:
    Variable() = default;
    explicit Variable(const ZrD3DXSM4Variable* v) : m_pkVariable(v), m_kType(v) {}
    ~Variable() override = default;
    HRESULT GetDesc(D3D10_SHADER_VARIABLE_DESC* desc) override
    {
        if (!m_pkVariable || !desc)
            return E_FAIL;
        desc->Name = m_pkVariable->m_kName.c_str();
        desc->StartOffset = m_pkVariable->m_uOffset;
        desc->Size = m_pkVariable->m_uSize;
        desc->uFlags = m_pkVariable->m_bUsed ? D3D10_SVF_USED : 0;
        desc->DefaultValue = nullptr;
        return S_OK;
    }
    ID3D10ShaderReflectionType* GetType() override { return &m_kType; }

private:
    const ZrD3DXSM4Variable* m_pkVariable = nullptr;
    Type m_kType;
};

class ConstantBuffer final : public ID3D10ShaderReflectionConstantBuffer
{
public:
    ConstantBuffer() = default;
    explicit ConstantBuffer(const ZrD3DXSM4ConstantBuffer* b) : m_pkBuffer(b)
    {
        for (const ZrD3DXSM4Variable& v : b->m_kVariables)
            m_kVariables.push_back(std::make_unique<Variable>(&v));
    }
    ~ConstantBuffer() override = default;
    HRESULT GetDesc(D3D10_SHADER_BUFFER_DESC* desc) override
    {
        if (!m_pkBuffer || !desc)
            return E_FAIL;
        desc->Name = m_pkBuffer->m_kName.c_str();
        desc->Type = D3D10_CT_CBUFFER;
        desc->Variables = u32(m_pkBuffer->m_kVariables.size());
        desc->Size = m_pkBuffer->m_uSize;
        desc->uFlags = 0;
        return S_OK;
    }
    ID3D10ShaderReflectionVariable* GetVariableByIndex(UINT index) override
    {
        return index < m_kVariables.size() ? m_kVariables[index].get() : &s_kNone;
    }
    ID3D10ShaderReflectionVariable* GetVariableByName(const char* name) override
    {
        for (size_t i = 0; name && m_pkBuffer && i < m_pkBuffer->m_kVariables.size(); ++i)
            if (m_pkBuffer->m_kVariables[i].m_kName == name)
                return m_kVariables[i].get();
        return &s_kNone;
    }

private:
    static Variable s_kNone;
    const ZrD3DXSM4ConstantBuffer* m_pkBuffer = nullptr;
    std::vector<std::unique_ptr<Variable>> m_kVariables;
};
Variable ConstantBuffer::s_kNone;

class Reflection final : public ZrD3D10Counted<ID3D10ShaderReflection, ZR_D3D10_OBJECT_REFLECTION>
{
public:
    explicit Reflection(ZrD3DXSM4Program program) : m_kProgram(std::move(program))
    {
        for (const ZrD3DXSM4ConstantBuffer& b : m_kProgram.m_kConstantBuffers)
            m_kBuffers.push_back(std::make_unique<ConstantBuffer>(&b));
    }
    HRESULT QueryInterface(REFIID riid, void** object) override { return AnswerUnknown(riid, object); }
    HRESULT GetDesc(D3D10_SHADER_DESC* desc) override
    {
        if (!desc)
            return E_INVALIDARG;
        std::memset(desc, 0, sizeof *desc);
        // Direct3D 10's version word: the program type (0 pixel, 1 vertex, 2 geometry) at bit 16, then major, minor.
        const u32 type = ZrD3DXProgramTypeOfProfile(m_kProgram.m_kProfile.c_str());
        const std::string& profile = m_kProgram.m_kProfile;
        const u32 minor = profile.size() == 6 ? u32(profile[5] - '0') & 0xF : 0;
        desc->Version = (type == ZR_D3DX_PROGRAM_VERTEX ? 1u : type == ZR_D3DX_PROGRAM_PIXEL ? 0u : 2u) << 16 |
                        4u << 4 | minor;
        desc->Creator = "btv HLSL compiler";
        desc->Flags = m_kProgram.m_uFlags;
        desc->ConstantBuffers = u32(m_kProgram.m_kConstantBuffers.size());
        desc->BoundResources = u32(m_kProgram.m_kResources.size());
        desc->InputParameters = u32(m_kProgram.m_kInputs.size());
        desc->OutputParameters = u32(m_kProgram.m_kOutputs.size());
        desc->InstructionCount = u32(m_kProgram.m_kSpirv.size());
        return S_OK;
    }
    ID3D10ShaderReflectionConstantBuffer* GetConstantBufferByIndex(UINT index) override
    {
        return index < m_kBuffers.size() ? m_kBuffers[index].get() : &s_kNone;
    }
    ID3D10ShaderReflectionConstantBuffer* GetConstantBufferByName(const char* name) override
    {
        for (size_t i = 0; name && i < m_kProgram.m_kConstantBuffers.size(); ++i)
            if (m_kProgram.m_kConstantBuffers[i].m_kName == name)
                return m_kBuffers[i].get();
        return &s_kNone;
    }
    HRESULT GetResourceBindingDesc(UINT index, D3D10_SHADER_INPUT_BIND_DESC* desc) override
    {
        if (!desc || index >= m_kProgram.m_kResources.size())
            return E_INVALIDARG;
        const ZrD3DXSM4Resource& r = m_kProgram.m_kResources[index];
        std::memset(desc, 0, sizeof *desc);
        desc->Name = r.m_kName.c_str();
        desc->Type = D3D10_SHADER_INPUT_TYPE(r.m_uType);
        desc->BindPoint = r.m_uBindPoint;
        desc->BindCount = r.m_uBindCount;
        desc->Dimension = D3D10_SRV_DIMENSION(r.m_uDimension);
        desc->ReturnType = r.m_uType == D3D10_SIT_TEXTURE ? 5 : 0; // D3D10_RETURN_TYPE_FLOAT
        desc->NumSamples = r.m_uType == D3D10_SIT_TEXTURE ? 0xFFFFFFFFu : 0;
        return S_OK;
    }
    HRESULT GetInputParameterDesc(UINT index, D3D10_SIGNATURE_PARAMETER_DESC* desc) override
    {
        return Parameter(m_kProgram.m_kInputs, index, desc);
    }
    HRESULT GetOutputParameterDesc(UINT index, D3D10_SIGNATURE_PARAMETER_DESC* desc) override
    {
        return Parameter(m_kProgram.m_kOutputs, index, desc);
    }

private:
    static HRESULT Parameter(const std::vector<ZrD3DXSM4Parameter>& list, UINT index,
                             D3D10_SIGNATURE_PARAMETER_DESC* desc)
    {
        if (!desc || index >= list.size())
            return E_INVALIDARG;
        const ZrD3DXSM4Parameter& p = list[index];
        desc->SemanticName = p.m_kSemantic.c_str();
        desc->SemanticIndex = p.m_uIndex;
        desc->Register = p.m_uRegister;
        desc->SystemValueType = D3D10_NAME(p.m_uSystemValue);
        desc->ComponentType = D3D10_REGISTER_COMPONENT_TYPE(p.m_uComponentType);
        desc->Mask = BYTE(p.m_uMask);
        desc->ReadWriteMask = BYTE(p.m_uMask);
        return S_OK;
    }
    static ConstantBuffer s_kNone;
    ZrD3DXSM4Program m_kProgram;
    std::vector<std::unique_ptr<ConstantBuffer>> m_kBuffers;
};
ConstantBuffer Reflection::s_kNone;
} // namespace

HRESULT D3D10CompileShader(const char* source, SIZE_T length, const char* file, const D3D10_SHADER_MACRO* defines,
                           ID3D10Include* include, const char* function, const char* profile, UINT flags,
                           ID3D10Blob** shader, ID3D10Blob** errors)
{
    if (shader)
        *shader = nullptr;
    if (errors)
        *errors = nullptr;
    if (!shader)
        return E_INVALIDARG;
    ZrD3DXShaderCompileOptions options;
    options.m_uFlags = flags;
    if (include)
        options.m_kInclude = [include](bool system, const char* name, std::string& text) {
            const void* data = nullptr;
            UINT bytes = 0;
            if (include->Open(system ? D3D10_INCLUDE_SYSTEM : D3D10_INCLUDE_LOCAL, name, nullptr, &data, &bytes) !=
                    S_OK ||
                !data)
                return false;
            text.assign(static_cast<const char*>(data), bytes);
            include->Close(data);
            return true;
        };
    // The macro records have D3DX's layout: a name and a definition, ended by a null name.
    static_assert(sizeof(D3D10_SHADER_MACRO) == sizeof(ZrD3DXShaderMacro), "macro layouts differ");
    const ZrD3DXShaderMacro* macros = reinterpret_cast<const ZrD3DXShaderMacro*>(defines);
    ZrD3DXSM4Program program;
    std::string log;
    const bool ok = length <= 0x7FFFFFFF &&
                    ZrD3DXCompileShaderTextSM4(source, u32(length), function, profile, macros, options, program, log);
    if (!ok) {
        // glslang's messages name no file: the caller's name heads them.
        GiveText((file && *file ? std::string(file) + ": " : std::string()) + (log.empty() ? "error\n" : log), errors);
        return E_FAIL;
    }
    GiveText(log, errors);
    *shader = new (std::nothrow) Blob(ZrD3D10WriteShaderBlob(program));
    return *shader ? S_OK : E_OUTOFMEMORY;
}

HRESULT D3DX10CompileFromMemory(const char* source, SIZE_T length, const char* file, const D3D10_SHADER_MACRO* defines,
                                ID3D10Include* include, const char* function, const char* profile, UINT flags1, UINT,
                                void*, ID3D10Blob** shader, ID3D10Blob** errors, HRESULT* hresult)
{
    const HRESULT hr = D3D10CompileShader(source, length, file, defines, include, function, profile, flags1, shader,
                                          errors);
    if (hresult)
        *hresult = hr;
    return hr;
}

HRESULT D3D10ReflectShader(const void* shader, SIZE_T length, ID3D10ShaderReflection** reflector)
{
    if (!reflector)
        return E_INVALIDARG;
    *reflector = nullptr;
    ZrD3DXSM4Program program;
    if (!ZrD3D10ReadShaderBlob(shader, length, program)) {
        ZrD3D10Log("D3D10ReflectShader: not a readable program (%zu bytes)", size_t(length));
        return E_INVALIDARG;
    }
    *reflector = new (std::nothrow) Reflection(std::move(program));
    return *reflector ? S_OK : E_OUTOFMEMORY;
}
