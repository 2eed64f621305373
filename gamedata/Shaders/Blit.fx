// Blit.fx: a full-screen copy of the click's input texture, texel for pixel (point sampling; the screen transform
// carries Direct3D 9's half-pixel shift), no blending.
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

VsOutput VsBlit(float4 Position : POSITION, float2 TexCoord : TEXCOORD0)
{
    VsOutput o;
    o.Position = mul(Position, WorldViewProj);
    o.TexCoord = TexCoord;
    return o;
}

float4 PsBlit(float2 TexCoord : TEXCOORD0) : COLOR0
{
    return tex2D(SourceSampler, TexCoord);
}

technique Blit
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        AlphaTestEnable = false;
        AlphaBlendEnable = false;
        VertexShader = compile vs_2_0 VsBlit();
        PixelShader = compile ps_2_0 PsBlit();
    }
}
