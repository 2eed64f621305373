// AccumulateStills.fx: the new frame blended into the stills.
//   T' = fTimeDecay * S + (1 - fTimeDecay) * T   (S the frame, T the stills; by source-alpha blending, alpha = fTimeDecay)
float fTimeDecay < string VarType = "GLOBAL"; >;
float4x4 WorldViewProj : WORLDVIEWPROJECTION;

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

float4 PsAccumulate(float2 uv : TEXCOORD0) : COLOR0
{
    return float4(tex2D(SourceSampler, uv).rgb, fTimeDecay);
}

technique AccumulateStills
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        AlphaTestEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        VertexShader = compile vs_2_0 VsQuad();
        PixelShader = compile ps_2_0 PsAccumulate();
    }
}
