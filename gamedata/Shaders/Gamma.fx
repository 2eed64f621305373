// Gamma.fx: the windowed brightness correction. One pass adds (fOffset, fOffset, fOffset, 0) to the frame with blend
// ONE/ONE; the correction click switches the blend to reverse subtract for a negative offset and sets |offset|.
// A global shader constant: the correction click sets it, no mesh carries it.
float fOffset < string VarType = "GLOBAL"; >;
float4x4 WorldViewProj : WORLDVIEWPROJECTION;

struct VsOutput
{
    float4 Position : POSITION;
};

VsOutput VsGamma(float4 Position : POSITION)
{
    VsOutput o;
    o.Position = mul(Position, WorldViewProj);
    return o;
}

float4 PsGamma() : COLOR0
{
    return float4(fOffset, fOffset, fOffset, 0.0);
}

technique Gamma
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
        VertexShader = compile vs_2_0 VsGamma();
        PixelShader = compile ps_2_0 PsGamma();
    }
}
