// Blur1DRadius0.fx: one direction of the bloom's Gaussian blur, 1 samples.
//   out = sum_(k = -0..0) afWeights[k + 0] * c(uv + avOffsets[k + 0]),  the weights exp(-k^2 / (2 sigma^2)) normalised
//   to 1 and the offsets k texels along the pass (the click's kernel, packed two offsets and four weights a register)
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

float4 PsBlur(float2 uv : TEXCOORD0) : COLOR0
{
    float4 c = 0.0;
    c += afWeights[0].x * tex2D(SourceSampler, uv + avOffsets[0].xy);
    return c;
}

technique Blur1DRadius0
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        AlphaTestEnable = false;
        AlphaBlendEnable = false;
        VertexShader = compile vs_3_0 VsQuad();
        PixelShader = compile ps_3_0 PsBlur();
    }
}
