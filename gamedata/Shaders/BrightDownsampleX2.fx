// BrightDownsampleX2.fx: the bloom's bright pass (no tone mapping) at half size.
//   c = sum_i afWeights[i] * c_i;  L = dot(c.rgb, vLumWeights);  out = c * max(L - fLumLowerThreshold, 0) / max(L, 1e-4)
// avOffsets and afWeights: the click's sample kernel, packed (two offsets, four weights a register; sized for
// the largest kernel): the four samples at half a source texel around the destination pixel's corner, a
// quarter each.
float3 vLumWeights < string VarType = "GLOBAL"; >;
float fLumLowerThreshold < string VarType = "GLOBAL"; >;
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

float4 PsBright(float2 uv : TEXCOORD0) : COLOR0
{
    float4 c = 0.0;
    c += afWeights[0].x * tex2D(SourceSampler, uv + avOffsets[0].xy);
    c += afWeights[0].y * tex2D(SourceSampler, uv + avOffsets[0].zw);
    c += afWeights[0].z * tex2D(SourceSampler, uv + avOffsets[1].xy);
    c += afWeights[0].w * tex2D(SourceSampler, uv + avOffsets[1].zw);
    float lum = dot(c.rgb, vLumWeights);
    float keep = max(lum - fLumLowerThreshold, 0.0) / max(lum, 0.0001);
    return float4(c.rgb * keep, 1.0);
}

technique BrightDownsampleX2
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        AlphaTestEnable = false;
        AlphaBlendEnable = false;
        VertexShader = compile vs_3_0 VsQuad();
        PixelShader = compile ps_3_0 PsBright();
    }
}
