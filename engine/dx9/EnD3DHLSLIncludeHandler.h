// EnD3DHLSLIncludeHandler: the HLSL compiler's "#include" reader: files from the include directory of the program
// being compiled, read whole through the engine's file layer. Names that are absolute or climb out with ".." are
// refused, so a program text cannot reach files outside its directory.
#pragma once

#include "platform/d3d9/ZrD3DXEffect.h"

#include <string>

class EnD3DHLSLIncludeHandler : public ID3DXInclude
{
public:
    // The include directory ends in a separator or is empty; the origin is the file that asked, for the messages.
    EnD3DHLSLIncludeHandler(const char* pcIncludeDirectory, const char* pcOriginFile, bool bRecoverable);
    ~EnD3DHLSLIncludeHandler() override = default;

    HRESULT Open(D3DXINCLUDE_TYPE eType, LPCSTR pcFileName, const void* pvParentData, const void** ppvData,
                 UINT* puBytes) override;
    HRESULT Close(const void* pvData) override;

    // A relative name without ".." parts, drive letters or leading separators.
    static bool IsSafeName(const char* pcFileName);
    // The files opened and not yet closed.
    u32 GetOpenCount() const { return m_uOpen; }

private:
    std::string m_kDirectory;
    std::string m_kOrigin;
    bool m_bRecoverable;
    u32 m_uOpen = 0;
};
