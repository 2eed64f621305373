// ZrBakingCanvasDx9: the pass state machine, the device state, the two programs and the draws on the Direct3D 9
// device (or handed to the recording renderer).
#include "render/ZrBakingCanvasDx9.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9ShaderConstantCache.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/dx9/EnDX9TextureDataManager.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "engine/main/EnCamera.h"
#include "platform/d3d9/ZrD3DXEffect.h"

#include <cstring>

namespace
{
constexpr u32 RENDERER_KIND_DX9 = 2;
constexpr u32 MAX_BLEND_FUNC = ZrDeviceBakingCanvas::MAX_BLEND_FUNC;

// Registers the canvas for its renderer kind during static initialisation.
struct Registration
{
    Registration() { ZrBakingCanvas::RegisterFactory(RENDERER_KIND_DX9, &ZrBakingCanvasDx9::Make); }
} s_kRegistration;

template <class T>
T* AllocateArray(u32 count)
{
    if (count == 0 || count > 0xFFFFFFFFu / sizeof(T))
        return nullptr;
    return static_cast<T*>(ZrAllocator::Alloc(u32(count * sizeof(T)), alignof(T) < 4 ? 4 : alignof(T)));
}

// The two programs: a position and a colour, and the textured one with a coordinate sampled through "TexSampler".
constexpr const char* PROGRAM_TEXT[2] = {
    "float4x4 g_ViewProj;\n"
    "struct VsIn { float3 Position : POSITION; float4 Color : COLOR0; };\n"
    "struct VsOut { float4 Position : POSITION; float4 Color : COLOR0; };\n"
    "VsOut VsMain(VsIn i)\n"
    "{\n"
    "    VsOut o;\n"
    "    o.Position = mul(float4(i.Position, 1.0), g_ViewProj);\n"
    "    o.Color = i.Color;\n"
    "    return o;\n"
    "}\n"
    "float4 PsMain(float4 Color : COLOR0) : COLOR0 { return Color; }\n",
    "float4x4 g_ViewProj;\n"
    "sampler2D TexSampler;\n"
    "struct VsIn { float3 Position : POSITION; float4 Color : COLOR0; float2 Uv : TEXCOORD0; };\n"
    "struct VsOut { float4 Position : POSITION; float4 Color : COLOR0; float2 Uv : TEXCOORD0; };\n"
    "VsOut VsMain(VsIn i)\n"
    "{\n"
    "    VsOut o;\n"
    "    o.Position = mul(float4(i.Position, 1.0), g_ViewProj);\n"
    "    o.Color = i.Color;\n"
    "    o.Uv = i.Uv;\n"
    "    return o;\n"
    "}\n"
    "float4 PsMain(float4 Color : COLOR0, float2 Uv : TEXCOORD0) : COLOR0\n"
    "{\n"
    "    return Color * tex2D(TexSampler, Uv);\n"
    "}\n",
};

// Engine blend codes (one, zero, source colour, ..., source alpha saturated) to Direct3D's.
constexpr u32 BLEND_TO_D3D[MAX_BLEND_FUNC + 1] = {
    D3DBLEND_ONE,       D3DBLEND_ZERO,         D3DBLEND_SRCCOLOR,  D3DBLEND_INVSRCCOLOR,
    D3DBLEND_DESTCOLOR, D3DBLEND_INVDESTCOLOR, D3DBLEND_SRCALPHA,  D3DBLEND_INVSRCALPHA,
    D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA, D3DBLEND_SRCALPHASAT,
};

constexpr D3DPRIMITIVETYPE TOPOLOGY[5] = {D3DPT_POINTLIST, D3DPT_LINELIST, D3DPT_LINESTRIP, D3DPT_TRIANGLELIST,
                                          D3DPT_TRIANGLESTRIP};

template <class T>
void ReleaseObject(T*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}

// D3DXCompileShader with no macros and no include handler; the compiler's text on failure.
ID3DXBuffer* CompileShader(const char* source, const char* profile, const char* entry, ID3DXConstantTable** table)
{
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    const HRESULT hr = D3DXCompileShader(source, UINT(std::strlen(source)), nullptr, nullptr, entry, profile, 0, &code,
                                         &errors, table);
    if (FAILED(hr) || !code) {
        const char* text = errors && errors->GetBufferPointer() ? static_cast<const char*>(errors->GetBufferPointer())
                                                                : "<no error message from DX>";
        ZR_LOG_ERROR("Cannot compile a shader:\n%s\n", text);
        ReleaseObject(code);
    }
    ReleaseObject(errors);
    return code;
}
} // namespace

ZrBakingCanvas* ZrBakingCanvasDx9::Make()
{
    return new ZrBakingCanvasDx9;
}

ZrBakingCanvasDx9::~ZrBakingCanvasDx9()
{
    ReleaseVariants();
}

void ZrBakingCanvasDx9::ReleaseVariants()
{
    for (Variant& variant : m_akVariants) {
        ReleaseObject(variant.m_pkDeclaration);
        ReleaseObject(variant.m_pkVertexShader);
        ReleaseObject(variant.m_pkPixelShader);
    }
}

bool ZrBakingCanvasDx9::Initialize()
{
    ReleaseVariants();
    m_pkDX9Renderer = EnDX9Renderer::GetDX9Renderer();
    if (m_pkDX9Renderer) {
        IDirect3DDevice9* device = m_pkDX9Renderer->GetD3DDevice();
        return device && InitVariant(device, 0) && InitVariant(device, 1);
    }
    m_pkRenderer = dynamic_cast<EnRecordingRenderer*>(EnRenderer::GetRenderer());
    return m_pkRenderer != nullptr;
}

bool ZrBakingCanvasDx9::InitVariant(IDirect3DDevice9* device, u32 variant)
{
    if (!device || variant > 1)
        return false;
    Variant& v = m_akVariants[variant];
    static const D3DVERTEXELEMENT9 COLORED[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
        D3DDECL_END()};
    static const D3DVERTEXELEMENT9 TEXTURED[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
        {0, 28, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END()};
    ReleaseObject(v.m_pkDeclaration);
    ReleaseObject(v.m_pkVertexShader);
    ReleaseObject(v.m_pkPixelShader);
    if (FAILED(device->CreateVertexDeclaration(variant ? TEXTURED : COLORED, &v.m_pkDeclaration)))
        return false;
    // The vertex program, then the pixel program, as the device's profiles allow.
    if (FAILED(device->TestCooperativeLevel())) {
        m_uError = ERROR_DEVICE_LOST;
        return false;
    }
    const char* vertexProfile = D3DXGetVertexShaderProfile(device);
    if (!vertexProfile) {
        ZR_LOG_ERROR("The target device does not support vertex shaders\n");
        return false;
    }
    ID3DXConstantTable* table = nullptr;
    ID3DXBuffer* code = CompileShader(PROGRAM_TEXT[variant], vertexProfile, "VsMain", &table);
    if (!code) {
        ReleaseObject(table);
        return false;
    }
    D3DXHANDLE handle = table ? table->GetConstantByName(nullptr, "g_ViewProj") : nullptr;
    D3DXCONSTANT_DESC desc{};
    UINT count = 1;
    if (handle && SUCCEEDED(table->GetConstantDesc(handle, &desc, &count)))
        v.m_uViewProjRegister = desc.RegisterIndex;
    ReleaseObject(table);
    const HRESULT vs = device->CreateVertexShader(static_cast<const DWORD*>(code->GetBufferPointer()), &v.m_pkVertexShader);
    ReleaseObject(code);
    if (FAILED(vs))
        return false;
    const char* pixelProfile = D3DXGetPixelShaderProfile(device);
    if (!pixelProfile) {
        ZR_LOG_ERROR("The target device does not support pixel shaders\n");
        return false;
    }
    code = CompileShader(PROGRAM_TEXT[variant], pixelProfile, "PsMain", nullptr);
    if (!code)
        return false;
    const HRESULT ps = device->CreatePixelShader(static_cast<const DWORD*>(code->GetBufferPointer()), &v.m_pkPixelShader);
    ReleaseObject(code);
    return SUCCEEDED(ps);
}

void ZrBakingCanvasDx9::ComputeTransform()
{
    f32* m = m_afTransform;
    std::memset(m_afTransform, 0, sizeof(m_afTransform));
    EnRenderTargetGroup* group = m_pkDX9Renderer->GetCurrentRenderTargetGroup();
    if (!group)
        group = m_pkDX9Renderer->GetDefaultRenderTargetGroup();
    f32 w = group ? f32(group->GetWidth(0)) : 0.0f;
    f32 h = group ? f32(group->GetHeight(0)) : 0.0f;
    if (w <= 0.0f || h <= 0.0f) {
        En2DBuffer* back = m_pkDX9Renderer->GetDefaultBackBuffer();
        w = back ? f32(back->GetWidth()) : 1.0f;
        h = back ? f32(back->GetHeight()) : 1.0f;
    }
    if (EnCamera* camera = m_kState.m_pkCamera) {
        // The camera's view and projection, as the renderer builds them, in the same register order.
        const EnRect& port = camera->GetViewPort();
        m_pkDX9Renderer->Do_SetCameraData(camera->GetWorldLocation(), camera->GetWorldDirection(),
                                          camera->GetWorldUpVector(), camera->GetWorldRightVector(),
                                          camera->GetViewFrustum(),
                                          EnRectF{port.m_fLeft, port.m_fRight, port.m_fTop, port.m_fBottom});
        const D3DMATRIX& view = m_pkDX9Renderer->GetViewMatrix();
        const D3DMATRIX& projection = m_pkDX9Renderer->GetProjectionMatrix();
        for (u32 c = 0; c < 4; ++c)
            for (u32 r = 0; r < 4; ++r) {
                f32 sum = 0.0f;
                for (u32 k = 0; k < 4; ++k)
                    sum += view.m[r][k] * projection.m[k][c];
                // Register c holds column c of view x projection: the row-vector transform read by columns.
                m[c * 4 + r] = sum;
            }
        return;
    }
    // 0 to 1 across the target onto clip space, with the half-pixel shift.
    m[0] = 2.0f;
    m[3] = -1.0f - 1.0f / w;
    m[5] = -2.0f;
    m[7] = 1.0f + 1.0f / h;
    m[15] = 1.0f;
}

bool ZrBakingCanvasDx9::PrepareDeviceDraw(u32 variant, EnTexture* texture)
{
    IDirect3DDevice9* device = m_pkDX9Renderer->GetD3DDevice();
    if (m_pkDX9Renderer->IsDeviceLost() || FAILED(device->TestCooperativeLevel()))
        return Fail(ERROR_DEVICE_LOST);
    const Variant& v = m_akVariants[variant];
    if (!v.m_pkDeclaration || !v.m_pkVertexShader || !v.m_pkPixelShader)
        return Fail(ERROR_BAD_ARGUMENT);
    EnDX9RenderStateCache* cache = m_pkDX9Renderer->GetRenderStateCache();
    cache->SetVertexDeclaration(v.m_pkDeclaration);
    cache->SetVertexShader(v.m_pkVertexShader);
    cache->SetPixelShader(v.m_pkPixelShader);
    ComputeTransform();
    // Through the constant cache, which skips writes of what it believes the device holds.
    EnDX9ShaderConstantCache* constants = cache->GetShaderConstantCache();
    if (!constants || !constants->SetVertexShaderConstantF(v.m_uViewProjRegister, m_afTransform, 4))
        return Fail(ERROR_BAD_ARGUMENT);
    cache->CommitShaderConstants();
    IDirect3DBaseTexture9* d3dTexture = nullptr;
    if (texture && m_pkDX9Renderer->GetTextureDataManager()) {
        bool changed = false, mipmapped = false, notPowerOfTwo = false;
        d3dTexture = m_pkDX9Renderer->GetTextureDataManager()->PrepareTexture(texture, changed, mipmapped,
                                                                              notPowerOfTwo);
        cache->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        cache->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        cache->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        cache->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        cache->SetSamplerState(0, D3DSAMP_MIPFILTER, mipmapped ? D3DTEXF_LINEAR : D3DTEXF_NONE);
        cache->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, 0);
        cache->SetSamplerState(0, D3DSAMP_MAXMIPLEVEL, 0);
    }
    cache->SetTexture(0, d3dTexture);
    const DeviceState& st = m_kState;
    cache->SetRenderState(D3DRS_ALPHABLENDENABLE, st.m_bAlphaBlending ? 1 : 0);
    cache->SetRenderState(D3DRS_SRCBLEND, BLEND_TO_D3D[st.m_uSrcBlend]);
    cache->SetRenderState(D3DRS_DESTBLEND, BLEND_TO_D3D[st.m_uDstBlend]);
    cache->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, st.m_bSeparateAlpha ? 1 : 0);
    if (st.m_bSeparateAlpha) {
        cache->SetRenderState(D3DRS_SRCBLENDALPHA, BLEND_TO_D3D[st.m_uAlphaSrcBlend]);
        cache->SetRenderState(D3DRS_DESTBLENDALPHA, BLEND_TO_D3D[st.m_uAlphaDstBlend]);
    }
    cache->SetRenderState(D3DRS_COLORWRITEENABLE, st.m_bAlphaWrite ? 0xFu : 0x7u);
    cache->SetRenderState(D3DRS_ZENABLE, st.m_uDepthMode == 2 ? 0 : 1);
    cache->SetRenderState(D3DRS_ZWRITEENABLE, st.m_uDepthMode == 0 ? 1 : 0);
    cache->SetRenderState(D3DRS_FILLMODE, st.m_uFillMode == 1 ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
    cache->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    cache->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    f32 pointSize = f32(st.m_uPointSize);
    u32 pointBits = 0;
    std::memcpy(&pointBits, &pointSize, 4);
    cache->SetRenderState(D3DRS_POINTSIZE, pointBits);
    return true;
}

bool ZrBakingCanvasDx9::DrawPrimitives(u32 kind, u32 primitives, u32 vertexCount, const void* vertices, u32 stride,
                                       const u32* indices, u32 indexCount, u32 variant, EnTexture* texture)
{
    if (!m_pkDX9Renderer) {
        // The recording renderer keeps one record a draw.
        if (!m_pkRenderer)
            return Fail(ERROR_DEVICE_LOST);
        m_pkRenderer->Draw2D(kind, primitives, texture);
        return true;
    }
    if (!PrepareDeviceDraw(variant, texture))
        return false;
    IDirect3DDevice9* device = m_pkDX9Renderer->GetD3DDevice();
    const HRESULT hr = indices ? device->DrawIndexedPrimitiveUP(TOPOLOGY[kind], 0, vertexCount, primitives, indices,
                                                                D3DFMT_INDEX32, vertices, stride)
                               : device->DrawPrimitiveUP(TOPOLOGY[kind], primitives, vertices, stride);
    (void)indexCount;
    return SUCCEEDED(hr) || Fail(ERROR_BAD_ARGUMENT);
}

void ZrBakingCanvasDx9::OnEnd()
{
    // A pass drawn without alpha writes must not leave the device's alpha channel masked for the next drawer.
    if (m_pkDX9Renderer)
        if (EnDX9RenderStateCache* cache = m_pkDX9Renderer->GetRenderStateCache())
            cache->SetRenderState(D3DRS_COLORWRITEENABLE, 0xFu);
}

ZrBakingCanvas::ColoredVertex* ZrBakingCanvasDx9::AllocateColoredVertices(u32 count)
{
    return AllocateArray<ColoredVertex>(count);
}

void ZrBakingCanvasDx9::FreeColoredVertices(ColoredVertex* vertices)
{
    ZrAllocator::Free(vertices);
}

ZrBakingCanvas::TexturedVertex* ZrBakingCanvasDx9::AllocateTexturedVertices(u32 count)
{
    return AllocateArray<TexturedVertex>(count);
}

void ZrBakingCanvasDx9::FreeTexturedVertices(TexturedVertex* vertices)
{
    ZrAllocator::Free(vertices);
}

u32* ZrBakingCanvasDx9::AllocateIndices(u32 count)
{
    return AllocateArray<u32>(count);
}

void ZrBakingCanvasDx9::FreeIndices(u32* indices)
{
    ZrAllocator::Free(indices);
}
