// RDownsampleX2Exp.fx: the luminance adaptation into a 1 x 1 target. Texture 0 is the 2 x 2 log-luminance level,
// texture 1 the previous adaptation (r: adapted luminance A, g: its velocity V; both 0 after the target's clear).
//   measured  M  = clamp(exp(sum_i afWeights[i] * r(c_i)), fLumMin, fLumMax)
//   velocity  V' = clamp(clamp(M - A, V - fLumAccMax, V + fLumAccMax), -fLumVelMax, fLumVelMax)
//   adapted   A' = clamp(A + V', fLumMin, fLumMax);  out = (A', V', 0, 1)
// Right after a reset both limits are fLumMax - fLumMin, so A' = M at once.
// avOffsets and afWeights: the click's sample kernel, packed (two offsets, four weights a register; sized for
// the largest kernel): the four samples at half a source texel around the destination pixel's corner, a
// quarter each.
float fLumMin < string VarType = "GLOBAL"; >;
float fLumMax < string VarType = "GLOBAL"; >;
float fLumVelMax < string VarType = "GLOBAL"; >;
float fLumAccMax < string VarType = "GLOBAL"; >;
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

texture PreviousTexture;

sampler2D PreviousSampler = sampler_state
{
    Texture = <PreviousTexture>;
    MinFilter = Point;
    MagFilter = Point;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

float4 PsAdapt(float2 uv : TEXCOORD0) : COLOR0
{
    float s = 0.0;
    s += afWeights[0].x * tex2D(SourceSampler, uv + avOffsets[0].xy).r;
    s += afWeights[0].y * tex2D(SourceSampler, uv + avOffsets[0].zw).r;
    s += afWeights[0].z * tex2D(SourceSampler, uv + avOffsets[1].xy).r;
    s += afWeights[0].w * tex2D(SourceSampler, uv + avOffsets[1].zw).r;
    float measured = clamp(exp(s), fLumMin, fLumMax);
    float4 previous = tex2D(PreviousSampler, float2(0.5, 0.5));
    float velocity = clamp(measured - previous.r, previous.g - fLumAccMax, previous.g + fLumAccMax);
    velocity = clamp(velocity, -fLumVelMax, fLumVelMax);
    float adapted = clamp(previous.r + velocity, fLumMin, fLumMax);
    return float4(adapted, velocity, 0.0, 1.0);
}

technique RDownsampleX2Exp
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        AlphaTestEnable = false;
        AlphaBlendEnable = false;
        VertexShader = compile vs_3_0 VsQuad();
        PixelShader = compile ps_3_0 PsAdapt();
    }
}
