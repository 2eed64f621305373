// ZrD3D9FixedFunction: Direct3D 9's fixed-function pipeline as GLSL stages that link with programmable ones by
// semantic names (transforms, eight lights with material and colour sources, coordinate generation and texture
// transforms, vertex fog; eight texture stages), and the packing of the device state into their uniform arrays.
#include "platform/d3d9/ZrD3D9Device.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
const char* const VERTEX_BODY = R"(
in vec4 A_POSITION0;
in vec3 A_NORMAL0;
in vec4 A_COLOR0;
in vec4 A_COLOR1;
in vec4 A_TEXCOORD0;
in vec4 A_TEXCOORD1;
in vec4 A_TEXCOORD2;
in vec4 A_TEXCOORD3;
in vec4 A_TEXCOORD4;
in vec4 A_TEXCOORD5;
in vec4 A_TEXCOORD6;
in vec4 A_TEXCOORD7;
uniform vec4 ZrFfVs[126];
vec4 V_COLOR0;
vec4 V_COLOR1;
float V_FOG0;
vec4 V_TEXCOORD0;
vec4 V_TEXCOORD1;
vec4 V_TEXCOORD2;
vec4 V_TEXCOORD3;
vec4 V_TEXCOORD4;
vec4 V_TEXCOORD5;
vec4 V_TEXCOORD6;
vec4 V_TEXCOORD7;
vec4 Mul(vec4 v, int at)
{
    return v.x * ZrFfVs[at] + v.y * ZrFfVs[at + 1] + v.z * ZrFfVs[at + 2] + v.w * ZrFfVs[at + 3];
}
// A material colour from its source (0 material, 1 diffuse, 2 specular vertex colour); a colour the vertices
// lack falls back to the material's.
vec4 Source(float which, vec4 material)
{
    if (ZrFfVs[12].z == 0.0)
        return material;
    if (which == 1.0 && ZrFfVs[12].x != 0.0)
        return A_COLOR0;
    if (which == 2.0 && ZrFfVs[12].y != 0.0)
        return A_COLOR1;
    return material;
}
vec4 Coordinates(int set)
{
    if (set == 0) return A_TEXCOORD0;
    if (set == 1) return A_TEXCOORD1;
    if (set == 2) return A_TEXCOORD2;
    if (set == 3) return A_TEXCOORD3;
    if (set == 4) return A_TEXCOORD4;
    if (set == 5) return A_TEXCOORD5;
    if (set == 6) return A_TEXCOORD6;
    return A_TEXCOORD7;
}
vec4 Stage(int stage, vec3 position, vec3 normal)
{
    int at = 86 + stage * 5;
    vec4 s = ZrFfVs[at]; // coordinate set, generation, transform count, projected
    vec4 c;
    vec3 eye = normalize(-position);
    if (s.y == 1.0) {
        c = vec4(normal, 1.0);
    } else if (s.y == 2.0) {
        c = vec4(position, 1.0);
    } else if (s.y == 3.0) {
        c = vec4(2.0 * dot(normal, eye) * normal - eye, 1.0);
    } else if (s.y == 4.0) {
        vec3 r = 2.0 * dot(normal, eye) * normal - eye;
        float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
        c = vec4(r.x / m + 0.5, r.y / m + 0.5, 0.0, 1.0);
    } else {
        int set = int(s.x);
        c = Coordinates(set);
        // Two-component coordinates meet the matrix as (u, v, 1, 0): its third row translates them.
        float n = ZrFfVs[124 + set / 4][set - (set / 4) * 4];
        if (n == 1.0) c = vec4(c.x, 1.0, 0.0, 0.0);
        else if (n == 2.0) c = vec4(c.xy, 1.0, 0.0);
        else if (n == 3.0) c = vec4(c.xyz, 1.0);
    }
    if (s.z != 0.0) {
        c = c.x * ZrFfVs[at + 1] + c.y * ZrFfVs[at + 2] + c.z * ZrFfVs[at + 3] + c.w * ZrFfVs[at + 4];
        if (s.w != 0.0) {
            float q = s.z == 2.0 ? c.y : (s.z == 3.0 ? c.z : c.w);
            c = vec4(c.xy, 0.0, q);
        }
    }
    return c;
}
void zr_main()
{
    vec4 flags = ZrFfVs[11];  // pretransformed, lighting, has normal, normalize
    vec4 flags2 = ZrFfVs[12]; // has colour 0, has colour 1, colour vertex, specular
    vec4 c0 = flags2.x != 0.0 ? A_COLOR0 : vec4(1.0);
    vec4 c1 = flags2.y != 0.0 ? A_COLOR1 : vec4(0.0);
    vec3 position;
    if (flags.x != 0.0) {
        vec4 vp = ZrFfVs[21];
        float w = A_POSITION0.w != 0.0 ? 1.0 / A_POSITION0.w : 1.0;
        vec2 ndc = vec2((A_POSITION0.x - vp.x) / vp.z * 2.0 - 1.0, 1.0 - (A_POSITION0.y - vp.y) / vp.w * 2.0);
        gl_Position = vec4(ndc * w, A_POSITION0.z * w, w);
        position = vec3(0.0, 0.0, A_POSITION0.z);
    } else {
        vec4 p = vec4(A_POSITION0.xyz, 1.0);
        gl_Position = Mul(p, 0);
        position = Mul(p, 4).xyz;
    }
    vec3 normal = vec3(0.0, 0.0, 1.0);
    if (flags.z != 0.0) {
        normal = (A_NORMAL0.x * ZrFfVs[8] + A_NORMAL0.y * ZrFfVs[9] + A_NORMAL0.z * ZrFfVs[10]).xyz;
        if (flags.w != 0.0 && length(normal) > 0.0)
            normal = normalize(normal);
    }
    if (flags.y != 0.0 && flags.x == 0.0) {
        vec4 src = ZrFfVs[13];
        vec4 md = Source(src.x, ZrFfVs[14]);
        vec4 ma = Source(src.y, ZrFfVs[15]);
        vec4 ms = Source(src.z, ZrFfVs[16]);
        vec4 me = Source(src.w, ZrFfVs[17]);
        float power = ZrFfVs[18].x;
        vec3 ambient = ZrFfVs[19].rgb;
        vec3 diffuse = vec3(0.0);
        vec3 specular = vec3(0.0);
        for (int i = 0; i < 8; ++i) {
            int at = 22 + i * 8;
            vec4 kind = ZrFfVs[at]; // type, range, falloff, enabled
            if (kind.w == 0.0)
                continue;
            vec3 l;
            float atten = 1.0;
            float spot = 1.0;
            if (kind.x == 3.0) {
                l = -normalize(ZrFfVs[at + 5].xyz);
            } else {
                vec3 d = ZrFfVs[at + 4].xyz - position;
                float dist = length(d);
                l = dist > 0.0 ? d / dist : vec3(0.0, 0.0, 1.0);
                vec4 att = ZrFfVs[at + 6];
                atten = dist > kind.y ? 0.0 : 1.0 / max(att.x + att.y * dist + att.z * dist * dist, 1e-6);
                if (kind.x == 2.0) {
                    vec4 cone = ZrFfVs[at + 7]; // cos(theta / 2), cos(phi / 2)
                    float rho = dot(normalize(-ZrFfVs[at + 5].xyz), l);
                    spot = rho > cone.x ? 1.0 : (rho <= cone.y ? 0.0 :
                           pow(max((rho - cone.y) / max(cone.x - cone.y, 1e-6), 0.0), kind.z));
                }
            }
            float f = atten * spot;
            ambient += ZrFfVs[at + 3].rgb * f;
            float nl = max(dot(normal, l), 0.0);
            diffuse += ZrFfVs[at + 1].rgb * nl * f;
            if (flags2.w != 0.0 && nl > 0.0) {
                vec3 h = ZrFfVs[18].y != 0.0 ? normalize(normalize(-position) + l) : normalize(vec3(0.0, 0.0, 1.0) + l);
                specular += ZrFfVs[at + 2].rgb * pow(max(dot(normal, h), 0.0), power) * f;
            }
        }
        V_COLOR0 = clamp(vec4(me.rgb + ma.rgb * ambient + md.rgb * diffuse, md.a), 0.0, 1.0);
        V_COLOR1 = clamp(vec4(ms.rgb * specular, ms.a), 0.0, 1.0);
    } else {
        V_COLOR0 = c0;
        V_COLOR1 = c1;
    }
    // Vertex fog by the distance from the eye (or its depth).
    vec4 fog = ZrFfVs[20]; // start, end, density, mode (0 none, 1 exp, 2 exp2, 3 linear)
    float d = ZrFfVs[18].w != 0.0 ? length(position) : abs(position.z);
    V_FOG0 = fog.w == 1.0 ? exp(-fog.z * d) : (fog.w == 2.0 ? exp(-(fog.z * d) * (fog.z * d)) :
             (fog.w == 3.0 ? (fog.y - d) / max(fog.y - fog.x, 1e-6) : 1.0));
    V_FOG0 = clamp(V_FOG0, 0.0, 1.0);
    V_TEXCOORD0 = Stage(0, position, normal);
    V_TEXCOORD1 = Stage(1, position, normal);
    V_TEXCOORD2 = Stage(2, position, normal);
    V_TEXCOORD3 = Stage(3, position, normal);
    V_TEXCOORD4 = Stage(4, position, normal);
    V_TEXCOORD5 = Stage(5, position, normal);
    V_TEXCOORD6 = Stage(6, position, normal);
    V_TEXCOORD7 = Stage(7, position, normal);
}
)";

// The codes of a stage's first three vectors as a GLSL literal.
std::string Literal(const float* v)
{
    std::string text = "vec4(";
    for (int i = 0; i < 4; ++i) {
        char number[32];
        std::snprintf(number, sizeof(number), "%.1f", double(v[i]));
        text += number;
        text += i < 3 ? ", " : ")";
    }
    return text;
}

// Without packed: every stage reads its codes from the uniforms (one program for every state). With packed: the
// codes are literals and the chain stops at the first disabled stage, so the compiler folds each stage to its own
// operation; the constants and the texture factor stay uniforms.
std::string PixelBody(const float* packed = nullptr)
{
    std::string s = R"(
uniform vec4 ZrFfPs[34];
uniform sampler2D ZrPsSampler0;
uniform sampler2D ZrPsSampler1;
uniform sampler2D ZrPsSampler2;
uniform sampler2D ZrPsSampler3;
uniform sampler2D ZrPsSampler4;
uniform sampler2D ZrPsSampler5;
uniform sampler2D ZrPsSampler6;
uniform sampler2D ZrPsSampler7;
uniform samplerCube ZrPsCube0;
uniform samplerCube ZrPsCube1;
uniform samplerCube ZrPsCube2;
uniform samplerCube ZrPsCube3;
uniform samplerCube ZrPsCube4;
uniform samplerCube ZrPsCube5;
uniform samplerCube ZrPsCube6;
uniform samplerCube ZrPsCube7;
vec4 V_COLOR0;
vec4 V_COLOR1;
vec4 V_TEXCOORD0;
vec4 V_TEXCOORD1;
vec4 V_TEXCOORD2;
vec4 V_TEXCOORD3;
vec4 V_TEXCOORD4;
vec4 V_TEXCOORD5;
vec4 V_TEXCOORD6;
vec4 V_TEXCOORD7;
layout(location = 0) out vec4 P_COLOR0;
vec4 Coordinates(float set)
{
    if (set == 0.0) return V_TEXCOORD0;
    if (set == 1.0) return V_TEXCOORD1;
    if (set == 2.0) return V_TEXCOORD2;
    if (set == 3.0) return V_TEXCOORD3;
    if (set == 4.0) return V_TEXCOORD4;
    if (set == 5.0) return V_TEXCOORD5;
    if (set == 6.0) return V_TEXCOORD6;
    return V_TEXCOORD7;
}
vec4 Arg(float code, vec4 diffuse, vec4 current, vec4 texel, vec4 temp, vec4 constant)
{
    int a = int(code);
    int which = a - (a / 16) * 16;
    vec4 v = which == 0 ? diffuse : which == 1 ? current : which == 2 ? texel : which == 3 ? ZrFfPs[32] :
             which == 4 ? V_COLOR1 : which == 5 ? temp : constant;
    if ((a / 32) - (a / 64) * 2 == 1)
        v = vec4(v.a);
    if ((a / 16) - (a / 32) * 2 == 1)
        v = vec4(1.0) - v;
    return v;
}
vec4 Op(float code, vec4 a1, vec4 a2, vec4 a0, vec4 diffuse, vec4 current, vec4 texel)
{
    int op = int(code);
    if (op == 2) return a1;
    if (op == 3) return a2;
    if (op == 4) return a1 * a2;
    if (op == 5) return a1 * a2 * 2.0;
    if (op == 6) return a1 * a2 * 4.0;
    if (op == 7) return a1 + a2;
    if (op == 8) return a1 + a2 - 0.5;
    if (op == 9) return (a1 + a2 - 0.5) * 2.0;
    if (op == 10) return a1 - a2;
    if (op == 11) return a1 + a2 - a1 * a2;
    if (op == 12) return a1 * diffuse.a + a2 * (1.0 - diffuse.a);
    if (op == 13) return a1 * texel.a + a2 * (1.0 - texel.a);
    if (op == 14) return a1 * ZrFfPs[32].a + a2 * (1.0 - ZrFfPs[32].a);
    if (op == 15) return a1 + a2 * (1.0 - texel.a);
    if (op == 16) return a1 * current.a + a2 * (1.0 - current.a);
    if (op == 18) return vec4(a1.rgb + a1.a * a2.rgb, a1.a);
    if (op == 19) return vec4(a1.rgb * a2.rgb + a1.a, a1.a);
    if (op == 20) return vec4((1.0 - a1.a) * a2.rgb + a1.rgb, a1.a);
    if (op == 21) return vec4((1.0 - a1.rgb) * a2.rgb + a1.a, a1.a);
    if (op == 24) return vec4(clamp(dot(a1.rgb - 0.5, a2.rgb - 0.5) * 4.0, 0.0, 1.0));
    if (op == 25) return a0 + a1 * a2;
    if (op == 26) return a0 * a1 + (1.0 - a0) * a2;
    return a1;
}
void zr_main()
{
    vec4 diffuse = V_COLOR0;
    vec4 current = diffuse;
    vec4 temp = vec4(0.0);
    bool on = true;
)";
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i), at = std::to_string(i * 4);
        if (packed && packed[i * 16] == 1.0f)
            break;
        const std::string c = packed ? Literal(packed + i * 16) : "ZrFfPs[" + at + "]";
        const std::string a = packed ? Literal(packed + i * 16 + 4) : "ZrFfPs[" + at + " + 1]";
        const std::string m = packed ? Literal(packed + i * 16 + 8) : "ZrFfPs[" + at + " + 2]";
        s += std::string(packed ? "" : "    if (on && ZrFfPs[" + at + "].x == 1.0) on = false;\n") +
             "    if (on) {\n"
             "        vec4 c = " + c + ";\n"
             "        vec4 a = " + a + ";\n"
             "        vec4 m = " + m + "; // result, coordinate set, dimensions, projected\n"
             "        vec4 k = ZrFfPs[" + at + " + 3];\n"
             "        vec4 tc = Coordinates(m.y);\n"
             "        vec4 texel = m.z == 6.0 ? texture(ZrPsCube" + n + ", tc.xyz) : (m.z == 2.0 ? (m.w != 0.0 ? "
             "textureProj(ZrPsSampler" + n + ", tc) : texture(ZrPsSampler" + n + ", tc.xy)) : vec4(0.0, 0.0, 0.0, 1.0));\n"
             "        vec4 rc = clamp(Op(c.x, Arg(c.y, diffuse, current, texel, temp, k), Arg(c.z, diffuse, current, "
             "texel, temp, k), Arg(c.w, diffuse, current, texel, temp, k), diffuse, current, texel), 0.0, 1.0);\n"
             "        vec4 ra = a.x == 1.0 ? current : clamp(Op(a.x, Arg(a.y, diffuse, current, texel, temp, k), "
             "Arg(a.z, diffuse, current, texel, temp, k), Arg(a.w, diffuse, current, texel, temp, k), diffuse, "
             "current, texel), 0.0, 1.0);\n"
             "        vec4 r = vec4(rc.rgb, ra.a);\n"
             "        if (m.x == 5.0) temp = r; else current = r;\n"
             "    }\n";
    }
    if (!packed)
        s += "    if (ZrFfPs[33].x != 0.0)\n";
    if (!packed || packed[33 * 4] != 0.0f)
        s += "        current.rgb = clamp(current.rgb + V_COLOR1.rgb, 0.0, 1.0);\n";
    s += "    P_COLOR0 = current;\n}\n";
    return s;
}

ZrD3DXGlslStage MakeVertex()
{
    ZrD3DXGlslStage s;
    s.m_bVertex = true;
    s.m_uMajorVersion = 0;
    s.m_kBody = VERTEX_BODY;
    s.m_kVaryings = {{"V_COLOR0", 4}, {"V_COLOR1", 4}, {"V_FOG0", 1}};
    for (int i = 0; i < 8; ++i)
        s.m_kVaryings.push_back({"V_TEXCOORD" + std::to_string(i), 4});
    s.m_kAttributes = {"A_POSITION0", "A_NORMAL0", "A_COLOR0", "A_COLOR1"};
    for (int i = 0; i < 8; ++i)
        s.m_kAttributes.push_back("A_TEXCOORD" + std::to_string(i));
    return s;
}

ZrD3DXGlslStage MakePixel(const float* packed = nullptr)
{
    ZrD3DXGlslStage s;
    s.m_bVertex = false;
    s.m_uMajorVersion = 0; // the fog stage follows
    s.m_kBody = PixelBody(packed);
    s.m_kVaryings = {{"V_COLOR0", 4}, {"V_COLOR1", 4}};
    for (int i = 0; i < 8; ++i)
        s.m_kVaryings.push_back({"V_TEXCOORD" + std::to_string(i), 4});
    s.m_bWritesColor0 = true;
    return s;
}

void Put(float* out, u32 at, float x, float y, float z, float w)
{
    out[at * 4 + 0] = x;
    out[at * 4 + 1] = y;
    out[at * 4 + 2] = z;
    out[at * 4 + 3] = w;
}
void PutColor(float* out, u32 at, const D3DCOLORVALUE& c)
{
    Put(out, at, c.r, c.g, c.b, c.a);
}
void PutArgb(float* out, u32 at, DWORD c)
{
    Put(out, at, float((c >> 16) & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f, float(c & 0xFF) / 255.0f,
        float(c >> 24) / 255.0f);
}
void Multiply(const float* a, const float* b, float* out)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[r * 4 + k] * b[k * 4 + c];
            out[r * 4 + c] = sum;
        }
}
float AsFloat(DWORD d)
{
    float f;
    std::memcpy(&f, &d, 4);
    return f;
}
} // namespace

const ZrD3DXGlslStage& ZrD3D9FixedVertexStage()
{
    static const ZrD3DXGlslStage s_k = MakeVertex();
    return s_k;
}

const ZrD3DXGlslStage& ZrD3D9FixedPixelStage()
{
    static const ZrD3DXGlslStage s_k = MakePixel();
    return s_k;
}

void ZrD3D9FixedPixelKey(const float* packed, std::string& key)
{
    // The stages' codes up to the first disabled one and the specular switch, one byte each (every code is below
    // 256): what the specialised program bakes in. Written into the caller's buffer, which keeps its capacity.
    key.clear();
    for (int i = 0; i < 8; ++i) {
        const bool disabled = packed[i * 16] == 1.0f;
        for (int v = 0; v < (disabled ? 1 : 12); ++v)
            key.push_back(char(u8(int(packed[i * 16 + v]))));
        if (disabled)
            break;
    }
    key.push_back(packed[33 * 4] != 0.0f ? 's' : '-');
}

ZrD3DXGlslStage ZrD3D9MakeFixedPixelStage(const float* packed)
{
    return MakePixel(packed);
}

void ZrD3D9PackFixedVertex(const ZrD3D9State& s, const ZrD3D9FixedInputs& in, float* out)
{
    std::memset(out, 0, ZR_D3D9_FIXED_VERTEX_VECTORS * 16);
    const DWORD* rs = s.m_auRender;
    const float* world = &s.m_akTransform[D3DTS_WORLD]._11;
    const float* view = &s.m_akTransform[D3DTS_VIEW]._11;
    const float* projection = &s.m_akTransform[D3DTS_PROJECTION]._11;
    float wv[16], wvp[16];
    Multiply(world, view, wv);
    Multiply(wv, projection, wvp);
    std::memcpy(out, wvp, 64);
    std::memcpy(out + 16, wv, 64);
    // Normals by the inverse transpose of the 3 x 3 part (rows for the row-vector product).
    const float a = wv[0], b = wv[1], c = wv[2], d = wv[4], e = wv[5], f = wv[6], g = wv[8], h = wv[9], i = wv[10];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    const float inv = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
    // (M^-1)^T: the cofactor matrix over the determinant.
    Put(out, 8, (e * i - f * h) * inv, -(d * i - f * g) * inv, (d * h - e * g) * inv, 0.0f);
    Put(out, 9, -(b * i - c * h) * inv, (a * i - c * g) * inv, -(a * h - b * g) * inv, 0.0f);
    Put(out, 10, (b * f - c * e) * inv, -(a * f - c * d) * inv, (a * e - b * d) * inv, 0.0f);
    Put(out, 11, in.m_bPretransformed ? 1.0f : 0.0f, rs[D3DRS_LIGHTING] ? 1.0f : 0.0f, in.m_bNormal ? 1.0f : 0.0f,
        rs[D3DRS_NORMALIZENORMALS] ? 1.0f : 0.0f);
    Put(out, 12, in.m_bColor0 ? 1.0f : 0.0f, in.m_bColor1 ? 1.0f : 0.0f, rs[D3DRS_COLORVERTEX] ? 1.0f : 0.0f,
        rs[D3DRS_SPECULARENABLE] ? 1.0f : 0.0f);
    Put(out, 13, float(rs[D3DRS_DIFFUSEMATERIALSOURCE]), float(rs[D3DRS_AMBIENTMATERIALSOURCE]),
        float(rs[D3DRS_SPECULARMATERIALSOURCE]), float(rs[D3DRS_EMISSIVEMATERIALSOURCE]));
    PutColor(out, 14, s.m_kMaterial.Diffuse);
    PutColor(out, 15, s.m_kMaterial.Ambient);
    PutColor(out, 16, s.m_kMaterial.Specular);
    PutColor(out, 17, s.m_kMaterial.Emissive);
    // Vertex fog only when the table mode leaves it to the vertices.
    const u32 vertexFog = rs[D3DRS_FOGENABLE] && rs[D3DRS_FOGTABLEMODE] == 0 ? rs[D3DRS_FOGVERTEXMODE] : 0;
    Put(out, 18, s.m_kMaterial.Power, rs[D3DRS_LOCALVIEWER] ? 1.0f : 0.0f, 0.0f, rs[D3DRS_RANGEFOGENABLE] ? 1.0f : 0.0f);
    PutArgb(out, 19, rs[D3DRS_AMBIENT]);
    Put(out, 20, AsFloat(rs[D3DRS_FOGSTART]), AsFloat(rs[D3DRS_FOGEND]), AsFloat(rs[D3DRS_FOGDENSITY]),
        float(vertexFog));
    Put(out, 21, float(s.m_kViewport.X), float(s.m_kViewport.Y), float(s.m_kViewport.Width ? s.m_kViewport.Width : 1),
        float(s.m_kViewport.Height ? s.m_kViewport.Height : 1));
    // The enabled lights, in index order, at most eight; positions and directions in camera space.
    u32 slot = 0;
    for (const ZrD3D9LightSlot& l : s.m_kLights) {
        if (!l.m_bEnabled || slot >= 8)
            continue;
        const D3DLIGHT9& k = l.m_kLight;
        const u32 at = 22 + slot * 8;
        Put(out, at, float(k.Type), k.Range, k.Falloff, 1.0f);
        PutColor(out, at + 1, k.Diffuse);
        PutColor(out, at + 2, k.Specular);
        PutColor(out, at + 3, k.Ambient);
        const float p[3] = {k.Position.x, k.Position.y, k.Position.z};
        const float dir[3] = {k.Direction.x, k.Direction.y, k.Direction.z};
        float pv[3], dv[3];
        for (int col = 0; col < 3; ++col) {
            pv[col] = p[0] * view[col] + p[1] * view[4 + col] + p[2] * view[8 + col] + view[12 + col];
            dv[col] = dir[0] * view[col] + dir[1] * view[4 + col] + dir[2] * view[8 + col];
        }
        Put(out, at + 4, pv[0], pv[1], pv[2], 1.0f);
        Put(out, at + 5, dv[0], dv[1], dv[2], 0.0f);
        Put(out, at + 6, k.Attenuation0, k.Attenuation1, k.Attenuation2, 0.0f);
        Put(out, at + 7, std::cos(k.Theta * 0.5f), std::cos(k.Phi * 0.5f), 0.0f, 0.0f);
        ++slot;
    }
    for (u32 stage = 0; stage < 8; ++stage) {
        const DWORD* ts = s.m_auStage[stage];
        const u32 at = 86 + stage * 5;
        const DWORD index = ts[D3DTSS_TEXCOORDINDEX];
        const DWORD flags = ts[D3DTSS_TEXTURETRANSFORMFLAGS];
        Put(out, at, float(index & 7), float((index >> 16) & 0xF), float(flags & 0xFF),
            (flags & D3DTTFF_PROJECTED) ? 1.0f : 0.0f);
        std::memcpy(out + (at + 1) * 4, &s.m_akTransform[D3DTS_TEXTURE0 + stage]._11, 64);
    }
    for (u32 set = 0; set < 8; ++set)
        out[124 * 4 + set] = float(in.m_auTexCoordComponents[set]);
}

void ZrD3D9PackFixedPixel(const ZrD3D9State& s, bool fixedVertex, const u32* dimensions, float* out)
{
    std::memset(out, 0, ZR_D3D9_FIXED_PIXEL_VECTORS * 16);
    for (u32 stage = 0; stage < 8; ++stage) {
        const DWORD* ts = s.m_auStage[stage];
        const u32 at = stage * 4;
        Put(out, at, float(ts[D3DTSS_COLOROP]), float(ts[D3DTSS_COLORARG1]), float(ts[D3DTSS_COLORARG2]),
            float(ts[D3DTSS_COLORARG0]));
        Put(out, at + 1, float(ts[D3DTSS_ALPHAOP]), float(ts[D3DTSS_ALPHAARG1]), float(ts[D3DTSS_ALPHAARG2]),
            float(ts[D3DTSS_ALPHAARG0]));
        // The fixed vertex stage computes each stage's coordinates; a vertex program's are chosen by index.
        const float set = fixedVertex ? float(stage) : float(ts[D3DTSS_TEXCOORDINDEX] & 7);
        Put(out, at + 2, float(ts[D3DTSS_RESULTARG]), set, float(dimensions[stage]),
            (ts[D3DTSS_TEXTURETRANSFORMFLAGS] & D3DTTFF_PROJECTED) ? 1.0f : 0.0f);
        PutArgb(out, at + 3, ts[D3DTSS_CONSTANT]);
    }
    PutArgb(out, 32, s.m_auRender[D3DRS_TEXTUREFACTOR]);
    Put(out, 33, s.m_auRender[D3DRS_SPECULARENABLE] ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
}
