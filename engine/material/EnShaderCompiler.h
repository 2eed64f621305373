// EnShaderCompiler: the engine's face of the platform's HLSL compiler: a program text, entry point, profile and
// macros in; success, the compiler's log, the compiled words and the constants and samplers the program reads out.
#pragma once

#include "platform/d3d9/ZrD3DXShaderCompile.h"

class EnShaderCompiler
{
public:
    using Macro = ZrD3DXShaderMacro;       // an array ended by a null name
    using Result = ZrD3DXShaderCompileResult;
    using Variable = ZrD3DXShaderVariable;

    // Program type codes of the profiles: "vs_*" 0, "ps_*" 1, "gs_*" 2, UNKNOWN_PROGRAM otherwise.
    static constexpr u32 UNKNOWN_PROGRAM = ZR_D3DX_PROGRAM_UNKNOWN;
    static u32 GetProgramType(const char* pcProfile) { return ZrD3DXProgramTypeOfProfile(pcProfile); }

    // False, with one log line naming the profile and the compiler's first message, when the text does not compile.
    static bool Compile(const char* pcText, const char* pcEntry, const char* pcProfile, const Macro* pkMacros,
                        Result& kResult);
};
