// RDownsampleX2.fx: a luminance step: the red channel (log luminance) halved.
//   out.r = sum_i afWeights[i] * r(c_i)
// avOffsets and afWeights: the click's sample kernel, packed (two offsets, four weights a register; sized for
// the largest kernel): the four samples at half a source texel around the destination pixel's corner, a
// quarter each.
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

float4 PsRDown(float2 uv : TEXCOORD0) : COLOR0
{
    float s = 0.0;
    s += afWeights[0].x * tex2D(SourceSampler, uv + avOffsets[0].xy).r;
    s += afWeights[0].y * tex2D(SourceSampler, uv + avOffsets[0].zw).r;
    s += afWeights[0].z * tex2D(SourceSampler, uv + avOffsets[1].xy).r;
    s += afWeights[0].w * tex2D(SourceSampler, uv + avOffsets[1].zw).r;
    return float4(s, 0.0, 0.0, 1.0);
}

technique RDownsampleX2
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        AlphaTestEnable = false;
        AlphaBlendEnable = false;
        VertexShader = compile vs_3_0 VsQuad();
        PixelShader = compile ps_3_0 PsRDown();
    }
}
