// ZrShaderGate: the syntax gate of generated programs: compiles a text as the renderers' HLSL programs are compiled
// (DIRECT3D defined, entry "Main", a profile of the program's type) so that tests check names, types and syntax.
#pragma once

#include "engine/material/EnShaderCompiler.h"

// Program types: 0 vertex, 1 pixel, 2 geometry.
inline bool ZrShaderGate(const char* pcText, u32 uProgramType, EnShaderCompiler::Result& kResult)
{
    static const char* const PROFILES[] = {"vs_3_0", "ps_3_0", "gs_4_0"};
    static const EnShaderCompiler::Macro MACROS[] = {{"DIRECT3D", "1"}, {nullptr, nullptr}};
    const char* pcProfile = uProgramType < 3 ? PROFILES[uProgramType] : "unknown";
    return EnShaderCompiler::Compile(pcText, "Main", pcProfile, MACROS, kResult);
}
