// SlowMotionRadius6.fx: one pass of the slow-motion blur, 7 samples along the line from the blur centre.
//   d = uv - vBlurCenter,  s = d / |d| * fBlurSampleDist * min(1, 2 |d| fCenterDistBlurFactor)   (no blur at the centre)
//   b(p) = (1 - fCurrentStillWeight) * S(p) + fCurrentStillWeight * T(p)   (S the pass's input, T the stills)
//   blur = sum_(k = 0..6) fBlurSampleDecay^k * b(uv - k s) / sum_(k = 0..6) fBlurSampleDecay^k
//   out = S(uv) + fAmount * (blur - S(uv)),  alpha 1
float2 vBlurCenter < string VarType = "GLOBAL"; >;
float fBlurSampleDist < string VarType = "GLOBAL"; >;
float fBlurSampleDecay < string VarType = "GLOBAL"; >;
float fCenterDistBlurFactor < string VarType = "GLOBAL"; >;
float fCurrentStillWeight < string VarType = "GLOBAL"; >;
float fAmount < string VarType = "GLOBAL"; >;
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

texture StillTexture;

sampler2D StillSampler = sampler_state
{
    Texture = <StillTexture>;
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

float3 Mixed(float2 p)
{
    return (1.0 - fCurrentStillWeight) * tex2D(SourceSampler, p).rgb + fCurrentStillWeight * tex2D(StillSampler, p).rgb;
}

float4 PsSlowMotion(float2 uv : TEXCOORD0) : COLOR0
{
    float2 d = uv - vBlurCenter;
    float len = length(d);
    float2 s = len > 0.0 ? d / len * fBlurSampleDist * min(1.0, 2.0 * len * fCenterDistBlurFactor) : float2(0.0, 0.0);
    float3 sum = 0.0;
    float weights = 0.0;
    float w = 1.0;
    for (int k = 0; k < 7; ++k) {
        sum += w * Mixed(uv - s * k);
        weights += w;
        w *= fBlurSampleDecay;
    }
    float3 sharp = tex2D(SourceSampler, uv).rgb;
    return float4(sharp + fAmount * (sum / weights - sharp), 1.0);
}

technique SlowMotionRadius6
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        AlphaTestEnable = false;
        AlphaBlendEnable = false;
        VertexShader = compile vs_3_0 VsQuad();
        PixelShader = compile ps_3_0 PsSlowMotion();
    }
}
