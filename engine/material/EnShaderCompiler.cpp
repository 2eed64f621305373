// EnShaderCompiler: compiles through the platform's compiler and reports a refused text once.
#include "engine/material/EnShaderCompiler.h"

#include "core/ZrLogger.h"

#include <cstring>

bool EnShaderCompiler::Compile(const char* pcText, const char* pcEntry, const char* pcProfile, const Macro* pkMacros,
                               Result& kResult)
{
    const u32 uLength = pcText ? u32(std::strlen(pcText)) : 0;
    if (ZrD3DXCompileShaderText(pcText, uLength, pcEntry, pcProfile, pkMacros, kResult))
        return true;
    const std::string& kLog = kResult.m_kLog;
    const size_t uBreak = kLog.find('\n');
    ZR_LOG_WARNING("EnShaderCompiler::Compile: the %s program does not compile: %s\n", pcProfile ? pcProfile : "(null)",
                   kLog.substr(0, uBreak).c_str());
    return false;
}
