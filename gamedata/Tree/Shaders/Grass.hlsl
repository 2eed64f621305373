// Grass.hlsl: the grass blades (GrassVertex, GrassPixel) and the terrain passes of the grass map
// (EngineTerrainVertex, EngineTerrainPixel), read by the grass render interface.
//
// What the terrain technique writes, by g_fEngineTerrainStep (the grass generator decodes exactly this):
//   step 0: the height h = saturate((z - base) / range) (0 when range is 0), split over three bytes so that
//           h = R/255 + (G/255)/256 + (B/255)/65536: R = floor(255 h), G = floor(256 frac(255 h)),
//           B = round(256 frac(256 frac(255 h))) at most 255;
//   step 1: the vertex colour of slot A (density, size, type in red, green, blue);
//   step 2: the vertex colour of slot A (tint A);
//   step 3: the vertex colour of slot B (tint B).
// Alpha is 1 in every step. Depth falls with the height, so the highest patch wins under a "less" test.
//
// The blades: each vertex is a blade root with its corner id (0, 64, 128, 192) in TEXCOORD3.w and the top flag
// (255 for the upper corners) in TEXCOORD4.w. The corner's row of g_mGrassUnitBillboard is the unit corner turned
// to the camera; width scales its sideways part and the blade height its upward part. Colour = texture × tint ×
// (ambient + diffuse × max(0, N·L)) with N = normalize(perturbation, 1); where a tint B is present the blade
// takes it by the terrain match (bottom value at the root, top value at the tip). Alpha fades out from
// g_vGrassInfo.x over g_vGrassInfo.y of view depth.

float4x4 g_mGrassUnitBillboard;
float4 g_vGrassInfo;       // fade start, fade length, terrain match top, terrain match bottom
float4 g_vLightDir;        // towards the light
float4 g_vMaterialAmbient;
float4 g_vMaterialDiffuse;
float4x4 g_mModelView;     // world (blades) or map texels (terrain) to clip space
sampler2D samGrassBlades;
float4 g_fEngineTerrainStep;

struct GrassOut
{
    float4 Pos : POSITION;
    float2 UV : TEXCOORD0;
    float4 Color : COLOR0;
    float Fade : TEXCOORD1;
};

GrassOut GrassVertex(float4 Root : POSITION, float2 UV : TEXCOORD0, float Height : TEXCOORD1,
                     float2 Perturb : TEXCOORD2, float4 TintA : TEXCOORD3, float4 TintB : TEXCOORD4)
{
    GrassOut o;
    float c = TintA.w / 64.0;
    float4 corner = c < 0.5 ? g_mGrassUnitBillboard[0]
                  : (c < 1.5 ? g_mGrassUnitBillboard[1] : (c < 2.5 ? g_mGrassUnitBillboard[2] : g_mGrassUnitBillboard[3]));
    float3 up = g_mGrassUnitBillboard[0].xyz - g_mGrassUnitBillboard[3].xyz;
    float top = TintB.w / 255.0;
    float3 offset = Root.w * (corner.xyz - top * up) + Height * top * up;
    o.Pos = mul(float4(Root.xyz + offset, 1.0), g_mModelView);
    o.UV = UV;
    float3 n = normalize(float3(Perturb, 1.0));
    float3 light = g_vMaterialAmbient.rgb + g_vMaterialDiffuse.rgb * max(0.0, dot(n, g_vLightDir.xyz));
    float3 a = TintA.rgb / 255.0;
    float3 b = TintB.rgb / 255.0;
    float match = lerp(g_vGrassInfo.w, g_vGrassInfo.z, top);
    float3 tint = (b.r + b.g + b.b) > 0.0 ? lerp(a, b, match) : a;
    o.Color = float4(tint * light, 1.0);
    o.Fade = saturate(1.0 - (o.Pos.w - g_vGrassInfo.x) / max(g_vGrassInfo.y, 0.0001));
    return o;
}

float4 GrassPixel(float2 UV : TEXCOORD0, float4 Color : COLOR0, float Fade : TEXCOORD1) : COLOR0
{
    float4 t = tex2D(samGrassBlades, UV);
    return float4(t.rgb * Color.rgb, t.a * Fade);
}

struct TerrainOut
{
    float4 Pos : POSITION;
    float4 ColorA : TEXCOORD0;
    float4 ColorB : TEXCOORD1;
    float Height : TEXCOORD2;
};

TerrainOut EngineTerrainVertex(float4 Pos : POSITION, float4 Normal : TEXCOORD0, float4 ColorA : TEXCOORD1,
                               float4 HeightBaseRange : TEXCOORD2, float4 ColorB : TEXCOORD3)
{
    TerrainOut o;
    float h = HeightBaseRange.y > 0.0 ? saturate((Pos.z - HeightBaseRange.x) / HeightBaseRange.y) : 0.0;
    o.Pos = mul(float4(Pos.xy, 0.0, 1.0), g_mModelView);
    o.Pos.z = (0.5 - 0.45 * h) * o.Pos.w;
    o.ColorA = ColorA;
    o.ColorB = ColorB;
    o.Height = h;
    return o;
}

float4 EngineTerrainPixel(float4 ColorA : TEXCOORD0, float4 ColorB : TEXCOORD1, float Height : TEXCOORD2) : COLOR0
{
    float step = g_fEngineTerrainStep.x;
    if (step < 0.5)
    {
        float v = Height * 255.0;
        float r = floor(v);
        float e1 = (v - r) * 256.0;
        float g = floor(e1);
        float b = min(floor((e1 - g) * 256.0 + 0.5), 255.0);
        return float4(r / 255.0, g / 255.0, b / 255.0, 1.0);
    }
    if (step < 2.5)
        return float4(ColorA.rgb, 1.0);
    return float4(ColorB.rgb, 1.0);
}
