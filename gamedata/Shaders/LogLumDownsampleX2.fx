// LogLumDownsampleX2.fx: the first luminance step: the scene halved into the log of its luminance.
//   L(c) = dot(c.rgb, vLumWeights);  out.r = sum_i afWeights[i] * log(max(L(c_i), fLumMin))
// avOffsets and afWeights: the click's sample kernel, packed (two offsets, four weights a register; sized for
// the largest kernel): the four samples at half a source texel around the destination pixel's corner, a
// quarter each.
float3 vLumWeights < string VarType = "GLOBAL"; >;
float fLumMin < string VarType = "GLOBAL"; >;
float4 avOffsets[10] < string VarType = "GLOBAL"; >;
float4 afWeights[5] < string VarType = "GLOBAL"; >;
float4x4 WorldViewProj : WORLDVIEWPROJECTION;

struct VsOutput
{
    float4 Position : POSITION;
    float2 TexCoord : TEXCOORD0;
};

VsOutput VsQuad(float4 Position : POSITION, float2 TexCoord : TEXCOORD0)
{
    VsOutput o;
    o.Position = mul(Position, WorldViewProj);
    o.TexCoord = TexCoord;
    return o;
}

texture SourceTexture;

sampler2D SourceSampler = sampler_state
{
    Texture = <SourceTexture>;
    MinFilter = Point;
    MagFilter = Point;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

float LogLum(float2 uv)
{
    return log(max(dot(tex2D(SourceSampler, uv).rgb, vLumWeights), fLumMin));
}

float4 PsLogLum(float2 uv : TEXCOORD0) : COLOR0
{
    float s = 0.0;
    s += afWeights[0].x * LogLum(uv + avOffsets[0].xy);
    s += afWeights[0].y * LogLum(uv + avOffsets[0].zw);
    s += afWeights[0].z * LogLum(uv + avOffsets[1].xy);
    s += afWeights[0].w * LogLum(uv + avOffsets[1].zw);
    return float4(s, 0.0, 0.0, 1.0);
}

technique LogLumDownsampleX2
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        AlphaTestEnable = false;
        AlphaBlendEnable = false;
        VertexShader = compile vs_3_0 VsQuad();
        PixelShader = compile ps_3_0 PsLogLum();
    }
}
