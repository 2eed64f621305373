// RenderImpostor.fx: the impostor quads of an impostor set. Each instance comes as four vertices at its pivot with
// (u, v, slot) coordinates. The vertex program moves each corner by the clip-space offset of its corner of the slot
// box's screen rectangle (the pass sets them: TL and TR at the rectangle's lower clip y, BL and BR at its upper one)
// and picks the slot's cell of the atlas: fSlots holds the grid's columns and rows, slot k = row * n + column, row 0
// at the bottom of the target as the slot views lay it out. Texels the pass cleared (alpha 0) are dropped.
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
float2 avQuadOffsetTL < string VarType = "ATTRIBUTE"; >;
float2 avQuadOffsetTR < string VarType = "ATTRIBUTE"; >;
float2 avQuadOffsetBL < string VarType = "ATTRIBUTE"; >;
float2 avQuadOffsetBR < string VarType = "ATTRIBUTE"; >;
float2 fSlots < string VarType = "ATTRIBUTE"; >;

texture BaseMap < string NTM = "base"; >;

sampler2D BaseSampler = sampler_state
{
    Texture = <BaseMap>;
    // Nearest texels: a linear filter would blend the pass's magenta background into the figures' edges.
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

VsOutput VsImpostor(float3 Position : POSITION, float3 TexCoord : TEXCOORD0)
{
    VsOutput o;
    o.Position = mul(float4(Position, 1.0), WorldViewProj);
    // v = 0 is a cell's top row of texels: the rectangle's upper clip y.
    float2 upper = lerp(avQuadOffsetBL, avQuadOffsetBR, TexCoord.x);
    float2 lower = lerp(avQuadOffsetTL, avQuadOffsetTR, TexCoord.x);
    o.Position.xy += lerp(upper, lower, TexCoord.y);
    float n = max(fSlots.x, 1.0);
    float row = floor((TexCoord.z + 0.5) / n);
    float column = TexCoord.z - row * n;
    o.TexCoord = float2((column + TexCoord.x) / n, 1.0 - (row + 1.0 - TexCoord.y) / n);
    return o;
}

float4 PsImpostor(float2 TexCoord : TEXCOORD0) : COLOR0
{
    float4 c = tex2D(BaseSampler, TexCoord);
    clip(c.a - 0.5);
    return float4(c.rgb, 1.0);
}

technique RenderImpostor
{
    pass P0
    {
        // The depth test's function too: the state the previous draw left (the sky's Always) would let a row of
        // quads behind paint over the row in front.
        ZEnable = true;
        ZWriteEnable = true;
        ZFunc = LessEqual;
        CullMode = None;
        AlphaTestEnable = false;
        AlphaBlendEnable = false;
        VertexShader = compile vs_3_0 VsImpostor();
        PixelShader = compile ps_3_0 PsImpostor();
    }
}
