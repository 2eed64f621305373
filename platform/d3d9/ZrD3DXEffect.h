// ZrD3DXEffect: the D3DX 9 shader and effect entry points and interfaces the Direct3D 9 renderer's shaders call,
// under their published names. Declared here; the shader compiler's device code defines them (none may be called
// before it does).
#pragma once

#include "platform/d3d9/ZrD3DX.h"

using D3DXHANDLE = const char*;
using LPCSTR = const char*;

struct D3DXMACRO
{
    LPCSTR Name;
    LPCSTR Definition;
};
struct D3DXSEMANTIC
{
    UINT Usage;
    UINT UsageIndex;
};
enum D3DXINCLUDE_TYPE : u32
{
    D3DXINC_LOCAL = 0,
    D3DXINC_SYSTEM = 1,
};
enum D3DXREGISTER_SET : u32
{
    D3DXRS_BOOL = 0,
    D3DXRS_INT4 = 1,
    D3DXRS_FLOAT4 = 2,
    D3DXRS_SAMPLER = 3,
};
enum D3DXPARAMETER_CLASS : u32
{
    D3DXPC_SCALAR = 0,
    D3DXPC_VECTOR = 1,
    D3DXPC_MATRIX_ROWS = 2,
    D3DXPC_MATRIX_COLUMNS = 3,
    D3DXPC_OBJECT = 4,
    D3DXPC_STRUCT = 5,
};
enum D3DXPARAMETER_TYPE : u32
{
    D3DXPT_VOID = 0,
    D3DXPT_BOOL = 1,
    D3DXPT_INT = 2,
    D3DXPT_FLOAT = 3,
    D3DXPT_STRING = 4,
    D3DXPT_TEXTURE = 5,
    D3DXPT_TEXTURE1D = 6,
    D3DXPT_TEXTURE2D = 7,
    D3DXPT_TEXTURE3D = 8,
    D3DXPT_TEXTURECUBE = 9,
    D3DXPT_SAMPLER = 10,
    D3DXPT_SAMPLER1D = 11,
    D3DXPT_SAMPLER2D = 12,
    D3DXPT_SAMPLER3D = 13,
    D3DXPT_SAMPLERCUBE = 14,
    D3DXPT_PIXELSHADER = 15,
    D3DXPT_VERTEXSHADER = 16,
};
enum : u32
{
    D3DXSHADER_DEBUG = 0x1,
    D3DXSHADER_SKIPVALIDATION = 0x2,
    D3DXSHADER_SKIPOPTIMIZATION = 0x4,
    D3DXSHADER_PACKMATRIX_ROWMAJOR = 0x8,
    D3DXSHADER_PACKMATRIX_COLUMNMAJOR = 0x10,
    D3DXSHADER_PARTIALPRECISION = 0x20,
    D3DXSHADER_AVOID_FLOW_CONTROL = 0x200,
    D3DXSHADER_PREFER_FLOW_CONTROL = 0x400,
    D3DXSHADER_ENABLE_BACKWARDS_COMPATIBILITY = 0x1000,
    D3DXSHADER_OPTIMIZATION_LEVEL3 = 0x8000,
    D3DXCONSTTABLE_LARGEADDRESSAWARE = 0x20000,
    D3DXFX_DONOTSAVESTATE = 0x1,
    D3DXFX_DONOTSAVESHADERSTATE = 0x2,
    D3DXFX_DONOTSAVESAMPLERSTATE = 0x4,
    D3DXFX_NOT_CLONEABLE = 0x800,
    D3DXFX_LARGEADDRESSAWARE = 0x20000,
};

struct D3DXCONSTANTTABLE_DESC
{
    LPCSTR Creator;
    DWORD Version;
    UINT Constants;
};
struct D3DXCONSTANT_DESC
{
    LPCSTR Name;
    D3DXREGISTER_SET RegisterSet;
    UINT RegisterIndex;
    UINT RegisterCount;
    D3DXPARAMETER_CLASS Class;
    D3DXPARAMETER_TYPE Type;
    UINT Rows, Columns, Elements, StructMembers, Bytes;
    const void* DefaultValue;
};
struct D3DXEFFECT_DESC
{
    LPCSTR Creator;
    UINT Parameters, Techniques, Functions;
};
struct D3DXPARAMETER_DESC
{
    LPCSTR Name;
    LPCSTR Semantic;
    D3DXPARAMETER_CLASS Class;
    D3DXPARAMETER_TYPE Type;
    UINT Rows, Columns, Elements, Annotations, StructMembers;
    DWORD Flags;
    UINT Bytes;
};
struct D3DXTECHNIQUE_DESC
{
    LPCSTR Name;
    UINT Passes, Annotations;
};
struct D3DXPASS_DESC
{
    LPCSTR Name;
    UINT Annotations;
    const DWORD* pVertexShaderFunction;
    const DWORD* pPixelShaderFunction;
};

// The engine's include handler.
class ID3DXInclude
{
public:
    virtual HRESULT Open(D3DXINCLUDE_TYPE type, LPCSTR fileName, const void* parentData, const void** data,
                         UINT* bytes) = 0;
    virtual HRESULT Close(const void* data) = 0;

protected:
    virtual ~ID3DXInclude() = default;
};

class ID3DXConstantTable : public ID3DXBuffer
{
public:
    virtual HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* desc) = 0;
    virtual HRESULT GetConstantDesc(D3DXHANDLE constant, D3DXCONSTANT_DESC* desc, UINT* count) = 0;
    virtual D3DXHANDLE GetConstant(D3DXHANDLE parent, UINT index) = 0;
    virtual D3DXHANDLE GetConstantByName(D3DXHANDLE parent, LPCSTR name) = 0;
};

// The engine's state manager receives the effect's state changes.
constexpr GUID IID_ID3DXEffectStateManager{0x79AAB587, 0x6DBC, 0x4FA7, {0x82, 0xDE, 0x37, 0xFA, 0x17, 0x81, 0xC5, 0xCE}};
class ID3DXEffectStateManager : public IUnknown
{
public:
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
    virtual HRESULT SetMaterial(const D3DMATERIAL9* material) = 0;
    virtual HRESULT SetLight(DWORD index, const D3DLIGHT9* light) = 0;
    virtual HRESULT LightEnable(DWORD index, BOOL enable) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) = 0;
    virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
    virtual HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) = 0;
    virtual HRESULT SetNPatchMode(float segments) = 0;
    virtual HRESULT SetFVF(DWORD fvf) = 0;
    virtual HRESULT SetVertexShader(IDirect3DVertexShader9* shader) = 0;
    virtual HRESULT SetVertexShaderConstantF(UINT start, const float* data, UINT count) = 0;
    virtual HRESULT SetVertexShaderConstantI(UINT start, const int* data, UINT count) = 0;
    virtual HRESULT SetVertexShaderConstantB(UINT start, const BOOL* data, UINT count) = 0;
    virtual HRESULT SetPixelShader(IDirect3DPixelShader9* shader) = 0;
    virtual HRESULT SetPixelShaderConstantF(UINT start, const float* data, UINT count) = 0;
    virtual HRESULT SetPixelShaderConstantI(UINT start, const int* data, UINT count) = 0;
    virtual HRESULT SetPixelShaderConstantB(UINT start, const BOOL* data, UINT count) = 0;
};

// An optional face of a state manager, asked for through QueryInterface: a stamp per constant bank (vertex float,
// integer, boolean, then pixel float, integer, boolean) that changes whenever a register of the bank may have
// changed, and is never the same for two managers or banks. An effect that sent a value and finds the stamp as it
// left it leaves the send out: the manager would have dropped it as equal. 0: unknown, send.
constexpr GUID IID_ZrD3DXConstantStamps{0x5B1E7C42, 0x93A0, 0x4C1D, {0x9E, 0x27, 0x61, 0x0B, 0xD4, 0x3A, 0x8F, 0x15}};
class ZrD3DXConstantStamps
{
public:
    virtual u64 GetConstantStamp(u32 uBank) const = 0;

protected:
    virtual ~ZrD3DXConstantStamps() = default;
};

constexpr GUID IID_ID3DXBaseEffect{0x017C18AC, 0x103F, 0x4417, {0x8C, 0x51, 0x6B, 0xF9, 0xEF, 0x1E, 0x56, 0xBE}};
class ID3DXBaseEffect : public IUnknown
{
public:
    virtual HRESULT GetDesc(D3DXEFFECT_DESC* desc) = 0;
    virtual HRESULT GetParameterDesc(D3DXHANDLE parameter, D3DXPARAMETER_DESC* desc) = 0;
    virtual HRESULT GetTechniqueDesc(D3DXHANDLE technique, D3DXTECHNIQUE_DESC* desc) = 0;
    virtual HRESULT GetPassDesc(D3DXHANDLE pass, D3DXPASS_DESC* desc) = 0;
    virtual D3DXHANDLE GetParameter(D3DXHANDLE parent, UINT index) = 0;
    virtual D3DXHANDLE GetParameterByName(D3DXHANDLE parent, LPCSTR name) = 0;
    virtual D3DXHANDLE GetTechnique(UINT index) = 0;
    virtual D3DXHANDLE GetTechniqueByName(LPCSTR name) = 0;
    virtual D3DXHANDLE GetPass(D3DXHANDLE technique, UINT index) = 0;
    virtual D3DXHANDLE GetAnnotation(D3DXHANDLE object, UINT index) = 0;
    virtual D3DXHANDLE GetAnnotationByName(D3DXHANDLE object, LPCSTR name) = 0;
    virtual HRESULT SetValue(D3DXHANDLE parameter, const void* data, UINT bytes) = 0;
    virtual HRESULT SetBool(D3DXHANDLE parameter, BOOL value) = 0;
    virtual HRESULT GetBool(D3DXHANDLE parameter, BOOL* value) = 0;
    virtual HRESULT SetInt(D3DXHANDLE parameter, INT value) = 0;
    virtual HRESULT GetInt(D3DXHANDLE parameter, INT* value) = 0;
    virtual HRESULT SetFloat(D3DXHANDLE parameter, float value) = 0;
    virtual HRESULT GetFloat(D3DXHANDLE parameter, float* value) = 0;
    virtual HRESULT SetFloatArray(D3DXHANDLE parameter, const float* values, UINT count) = 0;
    virtual HRESULT GetFloatArray(D3DXHANDLE parameter, float* values, UINT count) = 0;
    virtual HRESULT SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector) = 0;
    virtual HRESULT GetVector(D3DXHANDLE parameter, D3DXVECTOR4* vector) = 0;
    virtual HRESULT SetVectorArray(D3DXHANDLE parameter, const D3DXVECTOR4* vectors, UINT count) = 0;
    virtual HRESULT GetVectorArray(D3DXHANDLE parameter, D3DXVECTOR4* vectors, UINT count) = 0;
    virtual HRESULT SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix) = 0;
    virtual HRESULT GetMatrix(D3DXHANDLE parameter, D3DXMATRIX* matrix) = 0;
    virtual HRESULT SetMatrixTranspose(D3DXHANDLE parameter, const D3DXMATRIX* matrix) = 0;
    virtual HRESULT GetMatrixTranspose(D3DXHANDLE parameter, D3DXMATRIX* matrix) = 0;
    virtual HRESULT SetMatrixTransposeArray(D3DXHANDLE parameter, const D3DXMATRIX* matrices, UINT count) = 0;
    virtual HRESULT SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture) = 0;
    virtual HRESULT GetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9** texture) = 0;
    virtual HRESULT SetString(D3DXHANDLE parameter, LPCSTR value) = 0;
    virtual HRESULT GetString(D3DXHANDLE parameter, LPCSTR* value) = 0;
};

constexpr GUID IID_ID3DXEffect{0xF6CEB4B3, 0x4E4C, 0x40DD, {0xB8, 0x83, 0x8D, 0x8D, 0xE5, 0xEA, 0x0C, 0xD5}};
class ID3DXEffect : public ID3DXBaseEffect
{
public:
    virtual BOOL IsParameterUsed(D3DXHANDLE parameter, D3DXHANDLE technique) = 0;
    virtual HRESULT ValidateTechnique(D3DXHANDLE technique) = 0;
    virtual HRESULT SetStateManager(ID3DXEffectStateManager* manager) = 0;
    virtual HRESULT SetTechnique(D3DXHANDLE technique) = 0;
    virtual HRESULT Begin(UINT* passes, DWORD flags) = 0;
    virtual HRESULT BeginPass(UINT pass) = 0;
    virtual HRESULT CommitChanges() = 0;
    virtual HRESULT EndPass() = 0;
    virtual HRESULT End() = 0;
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
};

constexpr GUID IID_ID3DXEffectCompiler{0x51B8A949, 0x1A31, 0x47E6, {0xBE, 0xA0, 0x4B, 0x30, 0xDB, 0x53, 0xF1, 0xE0}};
class ID3DXEffectCompiler : public ID3DXBaseEffect
{
public:
    virtual HRESULT CompileEffect(DWORD flags, ID3DXBuffer** effect, ID3DXBuffer** errors) = 0;
};

LPCSTR D3DXGetVertexShaderProfile(IDirect3DDevice9* device);
LPCSTR D3DXGetPixelShaderProfile(IDirect3DDevice9* device);
HRESULT D3DXCompileShader(LPCSTR source, UINT length, const D3DXMACRO* defines, ID3DXInclude* include,
                          LPCSTR function, LPCSTR profile, DWORD flags, ID3DXBuffer** shader, ID3DXBuffer** errors,
                          ID3DXConstantTable** constants);
HRESULT D3DXAssembleShader(LPCSTR source, UINT length, const D3DXMACRO* defines, ID3DXInclude* include, DWORD flags,
                           ID3DXBuffer** shader, ID3DXBuffer** errors);
HRESULT D3DXAssembleShaderFromFileA(LPCSTR path, const D3DXMACRO* defines, ID3DXInclude* include, DWORD flags,
                                    ID3DXBuffer** shader, ID3DXBuffer** errors);
HRESULT D3DXGetShaderConstantTable(const DWORD* function, ID3DXConstantTable** constants);
HRESULT D3DXGetShaderConstantTableEx(const DWORD* function, DWORD flags, ID3DXConstantTable** constants);
DWORD D3DXGetShaderVersion(const DWORD* function);
HRESULT D3DXGetShaderInputSemantics(const DWORD* function, D3DXSEMANTIC* semantics, UINT* count);
HRESULT D3DXCreateEffect(IDirect3DDevice9* device, const void* data, UINT length, const D3DXMACRO* defines,
                         ID3DXInclude* include, DWORD flags, IUnknown* pool, ID3DXEffect** effect,
                         ID3DXBuffer** errors);
HRESULT D3DXCreateEffectCompiler(LPCSTR data, UINT length, const D3DXMACRO* defines, ID3DXInclude* include,
                                 DWORD flags, ID3DXEffectCompiler** compiler, ID3DXBuffer** errors);
