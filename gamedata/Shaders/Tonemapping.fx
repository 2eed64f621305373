// Tonemapping.fx: the HDR scene (texture 0) tone-mapped into the output with the adapted luminance A (texture 1, r).
//   s = c * fExposure / max(A, 1e-4);  out = s * (1 + s / fWhiteLumSqr) / (1 + s)  per channel, alpha 1
float fExposure < string VarType = "GLOBAL"; >;
float fWhiteLumSqr < string VarType = "GLOBAL"; >;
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

texture SceneTexture;

sampler2D SceneSampler = sampler_state
{
    Texture = <SceneTexture>;
    MinFilter = Point;
    MagFilter = Point;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

texture AdaptedTexture;

sampler2D AdaptedSampler = sampler_state
{
    Texture = <AdaptedTexture>;
    MinFilter = Point;
    MagFilter = Point;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

float4 PsTonemap(float2 uv : TEXCOORD0) : COLOR0
{
    float3 s = tex2D(SceneSampler, uv).rgb * (fExposure / max(tex2D(AdaptedSampler, float2(0.5, 0.5)).r, 0.0001));
    return float4(s * (1.0 + s / fWhiteLumSqr) / (1.0 + s), 1.0);
}

technique Tonemapping
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        AlphaTestEnable = false;
        AlphaBlendEnable = false;
        VertexShader = compile vs_3_0 VsQuad();
        PixelShader = compile ps_3_0 PsTonemap();
    }
}
