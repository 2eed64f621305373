// EnDX9FragmentShader: the Direct3D 9 shader of a fragment material: passes with the material's generated programs
// and their constant maps, and the descriptor it was made for. Least form: no texture stages yet (a generated
// program with samplers is refused), no alpha-blend overrides.
#pragma once

#include "engine/dx9/EnD3DShader.h"

class EnMaterialDescriptor;

class EnDX9FragmentShader : public EnD3DShader
{
public:
    static constexpr EnRTTI ms_RTTI{"EnDX9FragmentShader", &EnD3DShader::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    explicit EnDX9FragmentShader(EnMaterialDescriptor* pkDescriptor);
    ~EnDX9FragmentShader() override;

    bool AcceptsGeneratedPrograms() const override { return true; }
    bool AppendRenderPass(u32& uPass) override;
    // Vertex programs (type 0) and pixel programs (type 1) of this renderer's kind; an invalid pass is false.
    bool SetGPUProgram(u32 uPass, EnGPUProgram* pkProgram, u32& uProgramType) override;
    // Kind 0 the pass's vertex map, 1 its pixel map, made empty when absent.
    EnShaderConstantMap* GetShaderConstantMap(u32 uPass, u32 uProgramType, u32 uMap) override;
    bool AppendTextureSampler(u32 uPass, u32& uSampler, const char* pcSemantic, const char* pcVariable,
                              u32 uObjectIndex) override;
    EnShaderInstanceDescriptor* GetShaderInstanceDescriptor() override { return &m_kInstance; }

private:
    EnFragmentShaderInstanceDescriptor m_kInstance;
};
