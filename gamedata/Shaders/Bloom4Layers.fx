// Bloom4Layers.fx: the bloom composite, added to the tone-mapped frame (blend ONE/ONE); texture n (1 to 4) is
// layer n, the smallest first, read over the part fShader<n>Scale of the screen coordinates that it covers.
//   out = fBloomBlendFactor * sum_n c_n(uv * fShader<n>Scale)  (rgb; alpha 0)
float fBloomBlendFactor < string VarType = "GLOBAL"; >;
float2 fShader1Scale < string VarType = "GLOBAL"; >;
float2 fShader2Scale < string VarType = "GLOBAL"; >;
float2 fShader3Scale < string VarType = "GLOBAL"; >;
float2 fShader4Scale < string VarType = "GLOBAL"; >;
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

texture UnusedTexture;

sampler2D UnusedSampler = sampler_state
{
    Texture = <UnusedTexture>;
    MinFilter = Point;
    MagFilter = Point;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

texture Layer1Texture;

sampler2D Layer1Sampler = sampler_state
{
    Texture = <Layer1Texture>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

texture Layer2Texture;

sampler2D Layer2Sampler = sampler_state
{
    Texture = <Layer2Texture>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

texture Layer3Texture;

sampler2D Layer3Sampler = sampler_state
{
    Texture = <Layer3Texture>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

texture Layer4Texture;

sampler2D Layer4Sampler = sampler_state
{
    Texture = <Layer4Texture>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

float4 PsBloom(float2 uv : TEXCOORD0) : COLOR0
{
    float4 c = 0.0;
    c += tex2D(Layer1Sampler, uv * fShader1Scale);
    c += tex2D(Layer2Sampler, uv * fShader2Scale);
    c += tex2D(Layer3Sampler, uv * fShader3Scale);
    c += tex2D(Layer4Sampler, uv * fShader4Scale);
    return float4(c.rgb * fBloomBlendFactor, 0.0);
}

technique Bloom4Layers
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        AlphaTestEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = One;
        DestBlend = One;
        VertexShader = compile vs_3_0 VsQuad();
        PixelShader = compile ps_3_0 PsBloom();
    }
}
