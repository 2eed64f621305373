// EnD3D10ErrorShader: its two programs, their constant map and the colour of each draw.
#include "engine/d3d10/EnD3D10ErrorShader.h"

#include "engine/d3d10/EnD3D10ShaderProgram.h"
#include "engine/material/EnShaderDeclaration.h"

namespace
{
const char VERTEX_TEXT[] = "row_major float4x4 WorldViewProj : WorldViewProj;\n"
                           "float4 MaterialColor;\n"
                           "struct VS_INPUT\n{\n    float3 LocalPos : POSITION0;\n};\n"
                           "struct VS_OUTPUT\n{\n    float4 ProjPos : SV_POSITION;\n    float4 Color : COLOR0;\n};\n"
                           "VS_OUTPUT VSMain(VS_INPUT In)\n{\n    VS_OUTPUT Out;\n"
                           "    Out.ProjPos = mul(float4(In.LocalPos, 1.0f), WorldViewProj);\n"
                           "    Out.Color = MaterialColor;\n    return Out;\n}\n";
const char PIXEL_TEXT[] = "struct PS_INPUT\n{\n    float4 ProjPos : SV_POSITION;\n    float4 InColor : COLOR0;\n};\n"
                          "float4 PSMain(PS_INPUT In) : SV_Target\n{\n    return In.InColor;\n}\n";
} // namespace

const char* EnD3D10ErrorShader::GetVertexText()
{
    return VERTEX_TEXT;
}

const char* EnD3D10ErrorShader::GetPixelText()
{
    return PIXEL_TEXT;
}

EnD3D10ErrorShader::EnD3D10ErrorShader()
{
    u32 uPass = 0;
    AppendRenderPass(uPass);
    SetName(EnFixedString("EnD3D10ErrorShader"));
    SetBestImplementation(true);
}

bool EnD3D10ErrorShader::Initialize()
{
    if (!EnD3D10Shader::Initialize())
        return false;
    m_afColor[0] = m_afColor[1] = m_afColor[2] = m_afColor[3] = 1.0f;
    // Positions only: a mesh binds to it whatever else it carries.
    EnShaderDeclaration::SetupErrorShaderDeclaration(this);
    CreatePrograms();
    return true;
}

void EnD3D10ErrorShader::CreatePrograms()
{
    EnD3D10Pass* pkPass = GetPass(0);
    if (!pkPass)
        return;
    EnD3D10VertexShader* pkVertex = nullptr;
    if (EnD3D10ShaderProgramFactory::CreateVertexShaderFromText(VERTEX_TEXT, ".vsh", nullptr, nullptr, "VSMain",
                                                                "vs_4_0", 0, "EnD3D10ErrorShader_VS", pkVertex) &&
        pkVertex) {
        pkPass->SetProgram(pkVertex);
        pkVertex->DecRefCount();
    }
    EnD3D10PixelShader* pkPixel = nullptr;
    if (EnD3D10ShaderProgramFactory::CreatePixelShaderFromText(PIXEL_TEXT, ".psh", nullptr, nullptr, "PSMain",
                                                               "ps_4_0", 0, "EnD3D10ErrorShader_PS", pkPixel) &&
        pkPixel) {
        pkPass->SetProgram(pkPixel);
        pkPixel->DecRefCount();
    }
    EnD3D10ShaderConstantMap* pkMap = pkPass->GetConstantMap(EnD3D10Pass::STAGE_VERTEX, 0);
    if (!pkMap || pkMap->GetEntry("WorldViewProj"))
        return;
    pkMap->AddPredefinedEntry("WorldViewProj", 0, 0, "WorldViewProj");
    // The colour is read where it lies, so every draw's new colour reaches the buffer.
    pkMap->AddEntry("MaterialColor", (EnShaderConstantMap::CATEGORY_CONSTANT << 28) | EnD3D10ShaderConstantMap::VALUE_POINT4,
                    0, 10, 1, "MaterialColor", 16, 4, m_afColor, false);
}

u32 EnD3D10ErrorShader::SetupTransformations(void* pvCall)
{
    for (u32 i = 0; i < 3; ++i)
        m_afColor[i] = f32(m_kRand.Next()) / 32767.0f * 0.5f + 0.5f;
    return EnD3D10Shader::SetupTransformations(pvCall);
}
