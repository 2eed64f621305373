// EnDX9FragmentShader: passes from the pool filled with generated programs and their constant maps.
#include "engine/dx9/EnDX9FragmentShader.h"

#include "core/ZrLogger.h"
#include "engine/dx9/EnD3DShaderConstantMap.h"
#include "engine/dx9/EnD3DShaderPass.h"
#include "engine/dx9/EnD3DShaderProgram.h"

EnDX9FragmentShader::EnDX9FragmentShader(EnMaterialDescriptor* pkDescriptor)
{
    m_kInstance.SetDescriptor(pkDescriptor);
}

EnDX9FragmentShader::~EnDX9FragmentShader() = default;

bool EnDX9FragmentShader::AppendRenderPass(u32& uPass)
{
    EnD3DShaderPass* pkPass = EnD3DShaderPass::CreateNewPass();
    if (!pkPass)
        return false;
    uPass = AddPass(pkPass);
    pkPass->DecRefCount();
    return true;
}

bool EnDX9FragmentShader::SetGPUProgram(u32 uPass, EnGPUProgram* pkProgram, u32& uProgramType)
{
    EnD3DShaderPass* pkPass = GetPass(uPass);
    if (!pkPass || !pkProgram)
        return false;
    for (const EnRTTI* pk = pkProgram->GetRTTI(); pk; pk = pk->GetBaseRTTI()) {
        if (pk == &EnD3DVertexShader::ms_RTTI) {
            pkPass->SetVertexProgram(static_cast<EnD3DVertexShader*>(pkProgram));
            uProgramType = EnGPUProgram::PROGRAM_VERTEX;
            return true;
        }
        if (pk == &EnD3DPixelShader::ms_RTTI) {
            pkPass->SetPixelProgram(static_cast<EnD3DPixelShader*>(pkProgram));
            uProgramType = EnGPUProgram::PROGRAM_PIXEL;
            return true;
        }
    }
    return false;
}

EnShaderConstantMap* EnDX9FragmentShader::GetShaderConstantMap(u32 uPass, u32 uProgramType, u32 uMap)
{
    EnD3DShaderPass* pkPass = GetPass(uPass);
    if (!pkPass || uMap != 0 || uProgramType > EnGPUProgram::PROGRAM_PIXEL)
        return nullptr;
    const bool bVertex = uProgramType == EnGPUProgram::PROGRAM_VERTEX;
    EnD3DShaderConstantMap* pkMap = bVertex ? pkPass->GetVertexConstantMap() : pkPass->GetPixelConstantMap();
    if (!pkMap) {
        EnPointer<EnD3DShaderConstantMap> spMap(new EnD3DShaderConstantMap(uProgramType));
        if (bVertex)
            pkPass->SetVertexConstantMap(spMap);
        else
            pkPass->SetPixelConstantMap(spMap);
        pkMap = spMap;
    }
    return pkMap;
}

bool EnDX9FragmentShader::AppendTextureSampler(u32, u32&, const char*, const char* pcVariable, u32)
{
    ZR_LOG_WARNING("EnDX9FragmentShader::AppendTextureSampler> sampler %s: no texture stages yet\n",
                   pcVariable ? pcVariable : "(unnamed)");
    return false;
}
