// Tree.hlsl: the trees' branches, leaf cards and billboards (TreeVertex, TreePixel) and their shadow casters
// (TreeShadowVertex, TreeShadowPixel), read by the kit's forest render interface.
//
// Each vertex holds its world position at rest, its normal, its texture coordinate and in TEXCOORD1 its wind reach
// r (the model's sway amplitude × the instance's scale, 0 for trunks and billboards) and its wind phase p (radians).
// Wind: position + g_vWind.xyz × r × sin(g_vWind.w + p), where g_vWind.xyz is the wind direction × strength and
// g_vWind.w the forest's wind angle at the current time.
//
// Colour = texture × part colour × (ambient + diffuse × max(0, N·L) × lit) × light scalar, each channel clamped to
// 1; L points towards the light. Then linear fog by the view depth d (clip w): colour × f + fog × (1 - f),
// f = saturate((end - d) / (end - start)) when g_vFog.z is 1. Alpha is the texture's (the device's alpha test cuts).
//
// lit is 1 without shadows (g_vShadow.x = 0). With them, the split of the pixel is the count of the split distances
// below d; its matrix takes the world position to the map: uv = 0.5 × xy / w + 0.5 with v turned over, depth
// z / w; lit is 0 where the map's red channel holds less than that depth - g_vShadow.y and the pixel lies inside
// the split's viewport (g_avShadowViewports: (uv + zw) × xy within [0, 1]), else 1.
//
// The casters write red = z / w + g_vShadow.y of the split camera (the same depth the receivers compare), green,
// blue 1, alpha the texture's so that cut-away leaf texels cast no shadow.

float4x4 g_mViewProjection; // world to clip, the kit's row-vector matrix
float4 g_vLightDir;         // towards the light
float4 g_vAmbient;          // rgb, w the light scalar
float4 g_vDiffuse;
float4 g_vPartColour;
float4 g_vFog;              // start, end, on (1) or off (0)
float4 g_vFogColour;
float4 g_vWind;
float4 g_vShadow;           // on, depth bias
float4x4 g_amSplitMatrices[4];
float4 g_vSplitDistances;
float4 g_avShadowViewports[4];
sampler2D samDiffuse : register(s0);
sampler2D samShadowMap : register(s6);

struct TreeOut
{
    float4 Pos : POSITION;
    float2 UV : TEXCOORD0;
    float4 World : TEXCOORD1;   // xyz the swayed position, w the view depth
    float2 LightFog : TEXCOORD2; // max(0, N·L), fog factor
};

float3 Sway(float3 position, float2 wind)
{
    return position + g_vWind.xyz * (wind.x * sin(g_vWind.w + wind.y));
}

TreeOut TreeVertex(float3 Position : POSITION, float3 Normal : NORMAL, float2 UV : TEXCOORD0,
                   float2 Wind : TEXCOORD1)
{
    TreeOut o;
    float3 world = Sway(Position, Wind);
    o.Pos = mul(float4(world, 1.0), g_mViewProjection);
    o.UV = UV;
    o.World = float4(world, o.Pos.w);
    float nl = max(0.0, dot(normalize(Normal), g_vLightDir.xyz));
    float fog = g_vFog.z > 0.5 ? saturate((g_vFog.y - o.Pos.w) / (g_vFog.y - g_vFog.x)) : 1.0;
    o.LightFog = float2(nl, fog);
    return o;
}

float ShadowLit(float3 world, float depth)
{
    if (g_vShadow.x < 0.5)
        return 1.0;
    float slice = dot(float4(g_vSplitDistances < depth), float4(1.0, 1.0, 1.0, 1.0));
    int i = (int)min(slice, 3.0);
    float4 p = mul(float4(world, 1.0), g_amSplitMatrices[i]);
    float2 uv = 0.5 * p.xy / p.w + float2(0.5, 0.5);
    uv.y = 1.0 - uv.y;
    float lightDepth = saturate(p.z / p.w);
    float4 viewport = g_avShadowViewports[i];
    float2 test = (uv + viewport.zw) * viewport.xy;
    float2 outside = abs(saturate(test) - test);
    if (outside.x > 0.00001 || outside.y > 0.00001)
        return 1.0;
    return tex2D(samShadowMap, uv).r >= lightDepth - g_vShadow.y ? 1.0 : 0.0;
}

float4 TreePixel(float2 UV : TEXCOORD0, float4 World : TEXCOORD1, float2 LightFog : TEXCOORD2) : COLOR0
{
    float4 t = tex2D(samDiffuse, UV);
    float lit = ShadowLit(World.xyz, World.w);
    float3 light = g_vAmbient.rgb + g_vDiffuse.rgb * (LightFog.x * lit);
    float3 colour = saturate(t.rgb * g_vPartColour.rgb * light * g_vAmbient.w);
    colour = colour * LightFog.y + g_vFogColour.rgb * (1.0 - LightFog.y);
    return float4(colour, t.a);
}

struct ShadowOut
{
    float4 Pos : POSITION;
    float2 UV : TEXCOORD0;
    float2 Depth : TEXCOORD1;
};

ShadowOut TreeShadowVertex(float3 Position : POSITION, float3 Normal : NORMAL, float2 UV : TEXCOORD0,
                           float2 Wind : TEXCOORD1)
{
    ShadowOut o;
    o.Pos = mul(float4(Sway(Position, Wind), 1.0), g_mViewProjection);
    o.UV = UV;
    o.Depth = o.Pos.zw;
    return o;
}

float4 TreeShadowPixel(float2 UV : TEXCOORD0, float2 Depth : TEXCOORD1) : COLOR0
{
    float4 t = tex2D(samDiffuse, UV);
    return float4(Depth.x / Depth.y + g_vShadow.y, 1.0, 1.0, t.a);
}
