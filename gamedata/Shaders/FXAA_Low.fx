// FXAA_Low.fx: fast approximate anti-aliasing of the click's input texture, 4 search steps each way along
// an edge (low quality). The pass copies every pixel whose neighbourhood has little contrast and blends the
// others across their edge.
//
// Formulas (luma L(c) = 0.299 r + 0.587 g + 0.114 b; M the pixel, N S E W its neighbours, NE NW SE SW the corners):
//   range = max(M, N, S, E, W) - min(M, N, S, E, W)
//   range < max(fQualityEdgeThresholdMin, max(M, N, S, E, W) * fQualityEdgeThreshold)  ->  the pixel unchanged
//   sub-pixel:  a = saturate(|(2 (N + S + E + W) + NE + NW + SE + SW) / 12 - M| / range)
//               sub = (3 a^2 - 2 a^3)^2 * fSubPixelAliasingRemoval
//   direction:  horizontal edge when
//               |N + S - 2 M| * 2 + |NE + SE - 2 E| + |NW + SW - 2 W| >= |E + W - 2 M| * 2 + |NE + NW - 2 N| + |SE + SW - 2 S|
//   side:       towards N (W) when |N - M| >= |S - M| (|W - M| >= |E - M|), else towards S (E); g the larger gradient,
//               Le the mean of M and the neighbour on that side
//   edge ends:  step along the edge (half a texel towards the side) up to 4 texels each way until the luma
//               there differs from Le by at least g / 4; dn, dp the distances found
//   edge:       e = 0.5 - min(dn, dp) / (dn + dp), 0 when the nearer end's luma lies on the same side of Le as M's
//   result:     the bilinear sample at the pixel's centre moved by max(e, sub) texels towards the side
//
// Two passes, because a software rasteriser runs both sides of a branch: the first makes the contrast test alone,
// copies every pixel and writes depth 1 (the cleared far value) where the pixel is unchanged, 0 where it needs the
// filter; the second, drawn at depth 1 with ZFunc Greater, runs the whole filter only where the first wrote 0 and
// leaves depth 1 there, so the target's depth reads as cleared afterwards. Without a depth buffer the second pass
// runs everywhere, and the whole filter gives the same pixels.
float2 avScreenSizeInv < string VarType = "GLOBAL"; >;
float fSubPixelAliasingRemoval < string VarType = "GLOBAL"; >;
float fQualityEdgeThreshold < string VarType = "GLOBAL"; >;
float fQualityEdgeThresholdMin < string VarType = "GLOBAL"; >;
float4x4 WorldViewProj : WORLDVIEWPROJECTION;

texture SourceTexture;

sampler2D SourceSampler = sampler_state
{
    Texture = <SourceTexture>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

// The same texture read texel by texel for the contrast test, whose taps fall on texel centres.
sampler2D PointSampler = sampler_state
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

VsOutput VsFxaa(float4 Position : POSITION, float2 TexCoord : TEXCOORD0)
{
    VsOutput o;
    o.Position = mul(Position, WorldViewProj);
    o.TexCoord = TexCoord;
    return o;
}

// The filter's quad at the far plane (z = w): depth 1 after the division.
VsOutput VsFxaaFar(float4 Position : POSITION, float2 TexCoord : TEXCOORD0)
{
    VsOutput o;
    o.Position = mul(Position, WorldViewProj);
    o.Position.z = o.Position.w;
    o.TexCoord = TexCoord;
    return o;
}

float Luma(float4 c)
{
    return dot(c.rgb, float3(0.299, 0.587, 0.114));
}

float LumaAt(float2 uv)
{
    return Luma(tex2Dlod(SourceSampler, float4(uv, 0.0, 0.0)));
}

float PointLumaAt(float2 uv)
{
    return Luma(tex2Dlod(PointSampler, float4(uv, 0.0, 0.0)));
}

struct MarkOutput
{
    float4 Colour : COLOR0;
    float Depth : DEPTH;
};

// The contrast test of the filter below, texel by texel: the pixel copied, depth 0 where the filter changes it.
MarkOutput PsFxaaMark(float2 uv : TEXCOORD0)
{
    float2 t = avScreenSizeInv;
    MarkOutput o;
    o.Colour = tex2Dlod(PointSampler, float4(uv, 0.0, 0.0));
    float m = Luma(o.Colour);
    float n = PointLumaAt(uv + float2(0.0, -t.y));
    float s = PointLumaAt(uv + float2(0.0, t.y));
    float e = PointLumaAt(uv + float2(t.x, 0.0));
    float w = PointLumaAt(uv + float2(-t.x, 0.0));
    float lumaMax = max(max(max(n, s), max(e, w)), m);
    float lumaMin = min(min(min(n, s), min(e, w)), m);
    o.Depth = lumaMax - lumaMin < max(fQualityEdgeThresholdMin, lumaMax * fQualityEdgeThreshold) ? 1.0 : 0.0;
    return o;
}

float4 PsFxaa(float2 uv : TEXCOORD0) : COLOR0
{
    float2 t = avScreenSizeInv;
    float4 centre = tex2Dlod(SourceSampler, float4(uv, 0.0, 0.0));
    float m = Luma(centre);
    float n = LumaAt(uv + float2(0.0, -t.y));
    float s = LumaAt(uv + float2(0.0, t.y));
    float e = LumaAt(uv + float2(t.x, 0.0));
    float w = LumaAt(uv + float2(-t.x, 0.0));
    float lumaMax = max(max(max(n, s), max(e, w)), m);
    float lumaMin = min(min(min(n, s), min(e, w)), m);
    float range = lumaMax - lumaMin;
    if (range < max(fQualityEdgeThresholdMin, lumaMax * fQualityEdgeThreshold))
        return centre;
    float ne = LumaAt(uv + float2(t.x, -t.y));
    float nw = LumaAt(uv + float2(-t.x, -t.y));
    float se = LumaAt(uv + float2(t.x, t.y));
    float sw = LumaAt(uv + float2(-t.x, t.y));

    float a = saturate(abs((2.0 * (n + s + e + w) + ne + nw + se + sw) / 12.0 - m) / range);
    float smooth = a * a * (3.0 - 2.0 * a);
    float sub = smooth * smooth * fSubPixelAliasingRemoval;

    float horizontal = abs(n + s - 2.0 * m) * 2.0 + abs(ne + se - 2.0 * e) + abs(nw + sw - 2.0 * w);
    float vertical = abs(e + w - 2.0 * m) * 2.0 + abs(ne + nw - 2.0 * n) + abs(se + sw - 2.0 * s);
    bool isHorizontal = horizontal >= vertical;
    float lumaNeg = isHorizontal ? n : w;
    float lumaPos = isHorizontal ? s : e;
    bool towardsNeg = abs(lumaNeg - m) >= abs(lumaPos - m);
    float gradient = max(abs(lumaNeg - m), abs(lumaPos - m));
    float lumaEdge = 0.5 * (m + (towardsNeg ? lumaNeg : lumaPos));
    float2 across = isHorizontal ? float2(0.0, t.y) : float2(t.x, 0.0);
    across = towardsNeg ? -across : across;
    float2 along = isHorizontal ? float2(t.x, 0.0) : float2(0.0, t.y);

    float2 edgeUv = uv + 0.5 * across;
    float dn = 4.0;
    float dp = 4.0;
    float endNeg = lumaEdge;
    float endPos = lumaEdge;
    bool doneNeg = false;
    bool donePos = false;
    for (int i = 1; i <= 4; ++i) {
        if (!doneNeg) {
            endNeg = LumaAt(edgeUv - along * i);
            if (abs(endNeg - lumaEdge) >= 0.25 * gradient) {
                doneNeg = true;
                dn = i;
            }
        }
        if (!donePos) {
            endPos = LumaAt(edgeUv + along * i);
            if (abs(endPos - lumaEdge) >= 0.25 * gradient) {
                donePos = true;
                dp = i;
            }
        }
    }
    float nearerEnd = dn < dp ? endNeg : endPos;
    float edgeOffset = 0.5 - min(dn, dp) / (dn + dp);
    if (((m - lumaEdge) < 0.0) == ((nearerEnd - lumaEdge) < 0.0))
        edgeOffset = 0.0;
    float offset = max(edgeOffset, sub);
    return tex2Dlod(SourceSampler, float4(uv + across * offset, 0.0, 0.0));
}

technique FXAA_Low
{
    pass Mark
    {
        ZEnable = true;
        ZFunc = Always;
        ZWriteEnable = true;
        CullMode = None;
        AlphaTestEnable = false;
        AlphaBlendEnable = false;
        VertexShader = compile vs_3_0 VsFxaa();
        PixelShader = compile ps_3_0 PsFxaaMark();
    }
    pass Filter
    {
        ZEnable = true;
        ZFunc = Greater;
        ZWriteEnable = true;
        CullMode = None;
        AlphaTestEnable = false;
        AlphaBlendEnable = false;
        VertexShader = compile vs_3_0 VsFxaaFar();
        PixelShader = compile ps_3_0 PsFxaa();
    }
}
