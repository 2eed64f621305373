// ZrD3DXShaderCompile: the stand-in of D3DX's HLSL compiler: an HLSL text, its entry point, profile and macros in;
// success, the compiler's log, SPIR-V words and the constants and samplers the program reads out (glslang).
#pragma once

#include "core/ZrTypes.h"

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

struct ZrD3DXShaderCompileResult
{
    bool m_bSuccess = false;
    std::string m_kLog;
    std::vector<u32> m_kSpirv;
    std::vector<ZrD3DXShaderVariable> m_kVariables;
};

// "vs_*" vertex, "ps_*" pixel, "gs_*" geometry, ignoring case; unknown otherwise.
u32 ZrD3DXProgramTypeOfProfile(const char* pcProfile);

// Compiles the text in the DX9-compatible mode (sampler2D, tex2D and their kin as D3DX reads them). The result's
// log holds the compiler's messages; a refused profile or an empty text fails with a log line of its own.
bool ZrD3DXCompileShaderText(const char* pcText, u32 uLength, const char* pcEntry, const char* pcProfile,
                             const ZrD3DXShaderMacro* pkMacros, ZrD3DXShaderCompileResult& kResult);

// The text with the call arguments that D3DX accepts with a warning and glslang refuses rewritten to D3DX's
// meaning: a vector passed for a scalar parameter gets ".x"; a scalar passed for a vector "out" parameter receives
// the first component through a temporary. Everything else (line breaks included) stays as it was.
std::string ZrD3DXRewriteCallArguments(const char* pcText, u32 uLength);
