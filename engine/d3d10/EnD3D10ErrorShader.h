// EnD3D10ErrorShader: what the Direct3D 10 renderer draws a mesh with when its material gives no working shader:
// one pass compiled from text held here, positions transformed by WorldViewProj and painted in one light colour
// drawn anew (from the shader's own seedable generator) for every draw.
#pragma once

#include "core/ZrCrtRand.h"
#include "engine/d3d10/EnD3D10Pass.h"

class EnD3D10ErrorShader : public EnD3D10Shader
{
public:
    static constexpr EnRTTI ms_RTTI{"EnD3D10ErrorShader", &EnD3D10Shader::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    // One pass, the name "EnD3D10ErrorShader", its name's default implementation.
    EnD3D10ErrorShader();
    // The base's, then the programs and their constant map; true even when a program did not compile (the
    // compiler reported it and the pass lacks it).
    bool Initialize() override;
    // Red, green and blue each Next() / 32767 x 0.5 + 0.5, in that order; alpha stays 1.
    u32 SetupTransformations(void* pvCall) override;

    const f32* GetMaterialColor() const { return m_afColor; }
    void SeedColors(u32 uSeed) { m_kRand.Seed(uSeed); }
    static const char* GetVertexText();
    static const char* GetPixelText();

private:
    void CreatePrograms();

    f32 m_afColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    ZrCrtRand m_kRand;
};
