// EnD3DXEffectInclude: the effect loader's "#include" reader: names relative to the directory of the effect file
// being compiled (set before each compile), read whole through the engine's file layer. Absolute names and names
// that climb out with ".." are refused, so an effect cannot reach files outside the shader directories.
#pragma once

#include "platform/d3d9/ZrD3DXEffect.h"

#include <string>

class EnD3DXEffectInclude : public ID3DXInclude
{
public:
    EnD3DXEffectInclude() = default;
    ~EnD3DXEffectInclude() override = default;

    // Keeps the drive and directory of the path (everything up to its last separator).
    void SetBaseDirectory(const char* pcPath);
    const std::string& GetBaseDirectory() const { return m_kBase; }

    // E_FAIL, with nothing handed out, for a refused name or a file that cannot be read.
    HRESULT Open(D3DXINCLUDE_TYPE eType, LPCSTR pcFileName, const void* pvParentData, const void** ppvData,
                 UINT* puBytes) override;
    HRESULT Close(const void* pvData) override;

    u32 GetOpenCount() const { return m_uOpen; }

private:
    std::string m_kBase;
    u32 m_uOpen = 0;
};
