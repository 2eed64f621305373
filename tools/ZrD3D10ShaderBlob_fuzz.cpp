// ZrD3D10ShaderBlob_fuzz: libFuzzer target for Direct3D 10's byte-code container that program caches and shader
// files feed: no read past the input, a container that reads writes back to one that reads the same, and its
// reflection answers every index; its SPIR-V translates to GLSL or fails with a reason.
#include "platform/d3d10/ZrD3D10.h"
#include "platform/d3d10/ZrD3D10Shader.h"
#include "platform/d3d9/ZrD3DXShaderCompile.h"
#include "tests/ZrFuzzCheck.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::vector<u8> bytes(data, data + size);
    ZrD3DXSM4Program program;
    if (!ZrD3D10ReadShaderBlob(bytes.data(), bytes.size(), program))
        return 0;
    // Written back, it reads as the same program (flags read as true or false come back as 1 or 0).
    const std::vector<u8> again = ZrD3D10WriteShaderBlob(program);
    ZrD3DXSM4Program back;
    ZR_FUZZ_CHECK(again.size() <= bytes.size() && ZrD3D10ReadShaderBlob(again.data(), again.size(), back));
    ZR_FUZZ_CHECK(ZrD3D10WriteShaderBlob(back) == again);
    ID3D10ShaderReflection* reflection = nullptr;
    ZR_FUZZ_CHECK(D3D10ReflectShader(bytes.data(), bytes.size(), &reflection) == S_OK && reflection);
    D3D10_SHADER_DESC desc;
    ZR_FUZZ_CHECK(reflection->GetDesc(&desc) == S_OK);
    for (UINT i = 0; i <= desc.ConstantBuffers; ++i) {
        ID3D10ShaderReflectionConstantBuffer* cb = reflection->GetConstantBufferByIndex(i);
        D3D10_SHADER_BUFFER_DESC cbDesc;
        if (cb->GetDesc(&cbDesc) != S_OK)
            continue;
        for (UINT j = 0; j <= cbDesc.Variables; ++j) {
            D3D10_SHADER_VARIABLE_DESC v;
            D3D10_SHADER_TYPE_DESC t;
            cb->GetVariableByIndex(j)->GetDesc(&v);
            cb->GetVariableByIndex(j)->GetType()->GetDesc(&t);
        }
    }
    D3D10_SHADER_INPUT_BIND_DESC bind;
    D3D10_SIGNATURE_PARAMETER_DESC parameter;
    for (UINT i = 0; i <= desc.BoundResources; ++i)
        reflection->GetResourceBindingDesc(i, &bind);
    for (UINT i = 0; i <= desc.InputParameters; ++i)
        reflection->GetInputParameterDesc(i, &parameter);
    reflection->Release();
    // The OpenGL device translates what it is given; mixed-type buffers take the int rewrite of the SPIR-V.
    ZrD3DXGlslStageSM4 stage;
    std::string error;
    ZR_FUZZ_CHECK(ZrD3DXTranslateSM4ToGlsl(program, stage, error) || !error.empty());
    return 0;
}
