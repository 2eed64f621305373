// ZrD3DXShaderCompile: the stand-in of D3DX's HLSL compiler: an HLSL text, its entry point, profile, macros and
// includes in; success, the compiler's log, SPIR-V words with Direct3D 9 registers, the constant table and the
// semantics out (glslang); the program's GLSL 330 form for the OpenGL device (SPIRV-Cross).
#pragma once

#include "platform/ZrTypes.h"

#include <functional>
#include <string>
#include <vector>

// A macro as D3DX takes them: an array ended by an entry whose name is null.
struct ZrD3DXShaderMacro
{
    const char* m_pcName;
    const char* m_pcDefinition;
};

enum EZrD3DXProgramType : u32
{
    ZR_D3DX_PROGRAM_VERTEX = 0,
    ZR_D3DX_PROGRAM_PIXEL = 1,
    ZR_D3DX_PROGRAM_GEOMETRY = 2,
    ZR_D3DX_PROGRAM_UNKNOWN = 0xFFFFFFFF,
};

// One constant or sampler that the compiled program reads.
struct ZrD3DXShaderVariable
{
    std::string m_kName;
    bool m_bSampler = false;
    // Byte offset in the program's constant block (-1 for a sampler); the register is the offset in float4 units,
    // or for a sampler its number in the order met.
    i32 m_iOffset = -1;
    u32 m_uRegister = 0;
    // Elements of an array, 1 otherwise.
    u32 m_uArraySize = 1;
    // The GL type code the reflection reports (0x8B52 for vec4 ...).
    u32 m_uTypeCode = 0;
};

// One entry of the constant table, with Direct3D 9's register sets (0 bool, 1 int4, 2 float4, 3 sampler), classes
// (0 scalar, 1 vector, 2 matrix rows, 3 matrix columns, 4 object) and types (1 bool, 2 int, 3 float, 10-14 samplers).
struct ZrD3DXShaderConstant
{
    std::string m_kName;
    u32 m_uRegisterSet = 2;
    u32 m_uRegisterIndex = 0;
    u32 m_uRegisterCount = 1;
    u32 m_uClass = 0;
    u32 m_uType = 3;
    u32 m_uRows = 1;
    u32 m_uColumns = 1;
    u32 m_uElements = 1;
    std::vector<float> m_kDefault; // the initializer's numbers, empty without one
};

// A vertex input or stage output by Direct3D 9's usage codes (0 POSITION ... 5 TEXCOORD, 10 COLOR, 11 FOG, 12 DEPTH).
struct ZrD3DXShaderSemantic
{
    u32 m_uUsage = 0;
    u32 m_uUsageIndex = 0;
    u32 m_uComponents = 4;
};

// Everything a compiled program carries: what the code blob stores.
struct ZrD3DXShaderProgram
{
    std::string m_kProfile;
    u32 m_uFlags = 0;
    std::vector<u32> m_kSpirv;
    std::vector<ZrD3DXShaderConstant> m_kConstants; // the used constants, floats in declaration order
    std::vector<ZrD3DXShaderSemantic> m_kInputs;
    std::vector<ZrD3DXShaderSemantic> m_kOutputs;
    std::string m_kAssembly; // an assembled program keeps its text (and has no SPIR-V)
};

struct ZrD3DXShaderCompileResult
{
    bool m_bSuccess = false;
    std::string m_kLog;
    std::vector<u32> m_kSpirv;
    std::vector<ZrD3DXShaderVariable> m_kVariables;
    ZrD3DXShaderProgram m_kProgram;
};

// Serves "#include": true with the file's text; bSystem for the <> form.
using ZrD3DXShaderIncludeFunction = std::function<bool(bool bSystem, const char* pcName, std::string& kText)>;

// Compile options beside the text: D3DX's flags (D3DXSHADER_PACKMATRIX_ROWMAJOR is read) and the includes.
struct ZrD3DXShaderCompileOptions
{
    u32 m_uFlags = 0;
    ZrD3DXShaderIncludeFunction m_kInclude; // empty: every include fails
};

// A profile's Direct3D 9 facts: its version token (0xFFFE0300 for vs_3_0 ...) and register limits; false for a
// profile Direct3D 9 does not know.
struct ZrD3DXProfileInfo
{
    u32 m_uVersionToken = 0;
    u32 m_uFloatRegisters = 0;
    u32 m_uIntRegisters = 0;
    u32 m_uBoolRegisters = 0;
    u32 m_uSamplers = 0;
};
bool ZrD3DXGetProfileInfo(const char* pcProfile, ZrD3DXProfileInfo& kInfo);

// "vs_*" vertex, "ps_*" pixel, "gs_*" geometry, ignoring case; unknown otherwise.
u32 ZrD3DXProgramTypeOfProfile(const char* pcProfile);

// Compiles the text in the DX9-compatible mode (sampler2D, tex2D and their kin as D3DX reads them). The result's
// log holds the compiler's messages; a refused profile or an empty text fails with a log line of its own.
bool ZrD3DXCompileShaderText(const char* pcText, u32 uLength, const char* pcEntry, const char* pcProfile,
                             const ZrD3DXShaderMacro* pkMacros, ZrD3DXShaderCompileResult& kResult);
// The full compile: registers assigned as Direct3D 9 does (used constants first in declaration order, explicit
// registers kept; floats in c, ints in i, bools in b, samplers in s), the constant table from the reflection, the
// SPIR-V patched (POSITION, PSIZE and DEPTH outputs built in; inputs "A_<semantic>", varyings "V_<semantic>",
// pixel outputs "P_<semantic>"), the register limits of the profile checked.
bool ZrD3DXCompileShaderText(const char* pcText, u32 uLength, const char* pcEntry, const char* pcProfile,
                             const ZrD3DXShaderMacro* pkMacros, const ZrD3DXShaderCompileOptions& kOptions,
                             ZrD3DXShaderCompileResult& kResult);

// Usage codes and their names ("POSITION", "TEXCOORD", ...); a semantic text ("TEXCOORD3", "SV_Target") to usage
// and index, false for one Direct3D 9 has not.
const char* ZrD3DXUsageName(u32 uUsage);
bool ZrD3DXParseSemantic(const char* pcSemantic, u32& uUsage, u32& uIndex);

//-----------------------------------------------------------------------------
// the code blob
//-----------------------------------------------------------------------------
// Direct3D 9's version token, one or more comment blocks holding the versioned project chunk, the end token.
// Reading checks every size against the blob's length before use; another chunk version is refused.
std::vector<u32> ZrD3DXWriteShaderBlob(const ZrD3DXShaderProgram& kProgram);
bool ZrD3DXReadShaderBlob(const u32* puWords, u32 uWordCount, ZrD3DXShaderProgram& kProgram);
// The blob's length in words up to and with its end token, comment blocks skipped; 0 when none within uMaxWords.
u32 ZrD3DXShaderBlobLength(const u32* puWords, u32 uMaxWords);

//-----------------------------------------------------------------------------
// the OpenGL form
//-----------------------------------------------------------------------------
// One stage's GLSL 330 body: the program's main renamed "zr_main", its varyings as private globals that the pair's
// wrapper copies from and to vec4 interface variables ("ZV_<semantic>"), the register banks flattened to
// "Zr<Vs|Ps>Floats", "...Ints", "...Bools" arrays and the samplers named "Zr<Vs|Ps>Sampler<register>".
struct ZrD3DXGlslVarying
{
    std::string m_kName; // "V_TEXCOORD0"
    u32 m_uComponents = 4;
};
struct ZrD3DXGlslStage
{
    bool m_bVertex = true;
    std::string m_kBody;
    std::vector<ZrD3DXGlslVarying> m_kVaryings;
    u32 m_uFloatRegisters = 0, m_uIntRegisters = 0, m_uBoolRegisters = 0;
    std::vector<u32> m_kSamplers;           // registers
    std::vector<u32> m_kSamplerDimensions;  // 2, 3 or 6 (cube), per sampler
    std::vector<std::string> m_kAttributes; // "A_POSITION0" ...
    bool m_bWritesColor0 = false;
    u32 m_uMajorVersion = 3;
};
// False with the reason in kError (SPIRV-Cross's message) when the SPIR-V does not translate.
bool ZrD3DXTranslateToGlsl(const ZrD3DXShaderProgram& kProgram, ZrD3DXGlslStage& kStage, std::string& kError);
// The full texts of a linked pair: each stage's body with the wrapper main that meets the other stage by semantic
// names (a pixel input the vertex stage lacks reads 0), the half-pixel move of Direct3D 9, and in the pixel stage
// the alpha test and, below ps_3_0, fog ("ZrAlphaFunc", "ZrAlphaRef", "ZrFogMode", "ZrFogColor", "ZrFogRange").
void ZrD3DXLinkGlsl(const ZrD3DXGlslStage& kVertex, const ZrD3DXGlslStage& kPixel, std::string& kVertexText,
                    std::string& kPixelText);

// The text with the call arguments that D3DX accepts with a warning and glslang refuses rewritten to D3DX's
// meaning: a vector passed for a scalar parameter gets ".x"; a scalar passed for a vector "out" parameter receives
// the first component through a temporary. Everything else (line breaks included) stays as it was.
std::string ZrD3DXRewriteCallArguments(const char* pcText, u32 uLength);

//-----------------------------------------------------------------------------
// the Shader Model 4 front end
//-----------------------------------------------------------------------------
// Direct3D 10's reading of HLSL (Texture2D.Sample, cbuffers, SV_* semantics) through the same glslang plumbing, and
// Direct3D 10's reflection of the result. Codes are Direct3D 10's: variable classes (0 scalar, 1 vector, 2 matrix
// rows, 3 matrix columns, 5 struct), variable types (1 bool, 2 int, 3 float, 19 uint), resource types (0 constant
// buffer, 2 texture, 3 sampler), view dimensions (2 1D, 4 2D, 8 3D, 9 cube), system values (0 none, 1 position,
// 6 vertex id, 8 instance id, 9 front face, 64 target, 65 depth), component types (1 uint, 2 int, 3 float).
struct ZrD3DXSM4Variable
{
    std::string m_kName;
    u32 m_uOffset = 0; // bytes into the buffer
    u32 m_uSize = 0;   // bytes up to the last component used, Direct3D 10's 16-byte rows counted
    u32 m_uClass = 0;
    u32 m_uType = 3;
    u32 m_uRows = 1;
    u32 m_uColumns = 1;
    u32 m_uElements = 0; // 0 for no array
    bool m_bUsed = true;
};
struct ZrD3DXSM4ConstantBuffer
{
    std::string m_kName;
    u32 m_uSize = 0; // bytes, whole 16-byte rows
    std::vector<ZrD3DXSM4Variable> m_kVariables;
};
struct ZrD3DXSM4Resource
{
    std::string m_kName;
    u32 m_uType = 0;
    u32 m_uBindPoint = 0;
    u32 m_uBindCount = 1;
    u32 m_uDimension = 0; // textures only
};
struct ZrD3DXSM4Parameter
{
    std::string m_kSemantic; // upper case, the index apart: "TEXCOORD", "SV_POSITION"
    u32 m_uIndex = 0;
    u32 m_uRegister = 0;
    u32 m_uSystemValue = 0;
    u32 m_uComponentType = 3;
    u32 m_uMask = 0xF;
};
struct ZrD3DXSM4Program
{
    std::string m_kProfile;
    u32 m_uFlags = 0;
    std::vector<u32> m_kSpirv;
    std::vector<ZrD3DXSM4ConstantBuffer> m_kConstantBuffers;
    std::vector<ZrD3DXSM4Resource> m_kResources; // constant buffers, textures, samplers, in that order
    std::vector<ZrD3DXSM4Parameter> m_kInputs;
    std::vector<ZrD3DXSM4Parameter> m_kOutputs;
};
// "vs_4_0", "vs_4_1" and the pixel and geometry kin, ignoring case.
bool ZrD3DXIsSM4Profile(const char* pcProfile);
// Shader Model 4 SPIR-V numbers textures and samplers from these, so that each kind has its own registers.
constexpr u32 ZR_D3DX_SM4_TEXTURE_BINDING_BASE = 1000;
constexpr u32 ZR_D3DX_SM4_SAMPLER_BINDING_BASE = 2000;
// Compiles in Shader Model 4 mode: flags bit 3 packs matrices row-major, bit 12 also reads Direct3D 9's samplers
// (sampler2D, tex2D); registers the text names are kept, the rest numbered per kind from the lowest free one in
// declaration order; the interface named by semantic in the SPIR-V ("A_<SEMANTIC><index>" vertex inputs, "V_..." varyings, "P_..." pixel outputs; SV_Position built in).
// False with the compiler's messages in kLog.
bool ZrD3DXCompileShaderTextSM4(const char* pcText, u32 uLength, const char* pcEntry, const char* pcProfile,
                                const ZrD3DXShaderMacro* pkMacros, const ZrD3DXShaderCompileOptions& kOptions,
                                ZrD3DXSM4Program& kProgram, std::string& kLog);
// Fills the program's constant buffers and resources from its SPIR-V (SPIRV-Cross); false with the reason.
bool ZrD3DXReflectSM4(ZrD3DXSM4Program& kProgram, std::string& kError);

// One Shader Model 4 stage as GLSL 330: as ZrD3DXTranslateToGlsl's stage, but each constant buffer a vec4 array
// "Zr<Vs|Ps>Cb<slot>" indexed by Direct3D 10's offsets, and each texture read with a sampler one combined sampler
// "Zr<Vs|Ps>Tex<texture>S<sampler>" ("...SN" for a read without sampler; the pairs listed for the device to bind).
struct ZrD3DXGlslTextureSampler
{
    u32 m_uTexture = 0;
    u32 m_uSampler = 0;
    u32 m_uDimension = 2; // 2, 3 or 6 (cube)
    std::string m_kName;
};
struct ZrD3DXGlslConstantBuffer
{
    u32 m_uSlot = 0;
    u32 m_uRegisters = 0;
    std::string m_kName;
};
struct ZrD3DXGlslStageSM4
{
    ZrD3DXGlslStage m_kStage;
    std::vector<ZrD3DXGlslConstantBuffer> m_kConstantBuffers;
    std::vector<ZrD3DXGlslTextureSampler> m_kTextureSamplers;
};
bool ZrD3DXTranslateSM4ToGlsl(const ZrD3DXSM4Program& kProgram, ZrD3DXGlslStageSM4& kStage, std::string& kError);
// The linked pair's texts: the varyings met by semantic names as ZrD3DXLinkGlsl does, without Direct3D 9's
// half-pixel move, alpha test and fog.
void ZrD3DXLinkGlslSM4(const ZrD3DXGlslStageSM4& kVertex, const ZrD3DXGlslStageSM4& kPixel,
                       std::string& kVertexText, std::string& kPixelText);
