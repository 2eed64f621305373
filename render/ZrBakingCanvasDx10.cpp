// ZrBakingCanvasDx10: the two Shader Model 4 programs, the rings, the pass's states on the render-state manager and
// the draws from dynamic buffers on the Direct3D 10 device.
#include "render/ZrBakingCanvasDx10.h"

#include "core/ZrLogger.h"
#include "engine/d3d10/EnD3D10DeviceState.h"
#include "engine/d3d10/EnD3D10RenderStateManager.h"
#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/d3d10/EnD3D10TextureData.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/frame/EnTexture.h"
#include "engine/main/EnCamera.h"

#include <cstring>

namespace
{
constexpr u32 RENDERER_KIND_DX10 = 3;

struct CanvasDx10Registration
{
    CanvasDx10Registration() { ZrBakingCanvas::RegisterFactory(RENDERER_KIND_DX10, &ZrBakingCanvasDx10::Make); }
} s_kCanvasDx10Registration;

// The two programs: a position and a colour, and the textured one sampled through "TexSampler".
constexpr const char* DX10_PROGRAM_TEXT[2] = {
    "cbuffer cb0 : register(b0) { float4x4 g_ViewProj; };\n"
    "struct VsIn { float3 Position : POSITION; float4 Color : COLOR0; };\n"
    "struct VsOut { float4 Position : SV_POSITION; float4 Color : COLOR0; };\n"
    "VsOut VsMain(VsIn i)\n"
    "{\n"
    "    VsOut o;\n"
    "    o.Position = mul(float4(i.Position, 1.0), g_ViewProj);\n"
    "    o.Color = i.Color;\n"
    "    return o;\n"
    "}\n"
    "float4 PsMain(VsOut i) : SV_Target { return i.Color; }\n",
    "cbuffer cb0 : register(b0) { float4x4 g_ViewProj; };\n"
    "Texture2D TexTexture : register(t0);\n"
    "SamplerState TexSampler : register(s0);\n"
    "struct VsIn { float3 Position : POSITION; float4 Color : COLOR0; float2 Uv : TEXCOORD0; };\n"
    "struct VsOut { float4 Position : SV_POSITION; float4 Color : COLOR0; float2 Uv : TEXCOORD0; };\n"
    "VsOut VsMain(VsIn i)\n"
    "{\n"
    "    VsOut o;\n"
    "    o.Position = mul(float4(i.Position, 1.0), g_ViewProj);\n"
    "    o.Color = i.Color;\n"
    "    o.Uv = i.Uv;\n"
    "    return o;\n"
    "}\n"
    "float4 PsMain(VsOut i) : SV_Target { return i.Color * TexTexture.Sample(TexSampler, i.Uv); }\n",
};

constexpr D3D10_PRIMITIVE_TOPOLOGY DX10_TOPOLOGY[5] = {
    D3D10_PRIMITIVE_TOPOLOGY_POINTLIST, D3D10_PRIMITIVE_TOPOLOGY_LINELIST, D3D10_PRIMITIVE_TOPOLOGY_LINESTRIP,
    D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST, D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP};

constexpr u32 RING_STRIDE[ZrBakingCanvasDx10::RING_COUNT] = {sizeof(ZrBakingCanvas::ColoredVertex),
                                                         sizeof(ZrBakingCanvas::TexturedVertex), sizeof(u32)};

// The entries a draw buffer starts with.
constexpr u32 FIRST_CAPACITY = 1024;

// Every field of a description, for the manager's field setters.
constexpr u32 ALL_FIELDS = 0xFFFFFFFFu;

template <class T>
void ReleaseDx10Object(T*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}

// Direct3D 10 takes no colour factor for the alpha channel: each becomes its alpha twin.
D3D10_BLEND AlphaFactor(D3D10_BLEND blend)
{
    switch (blend) {
    case D3D10_BLEND_SRC_COLOR:
        return D3D10_BLEND_SRC_ALPHA;
    case D3D10_BLEND_INV_SRC_COLOR:
        return D3D10_BLEND_INV_SRC_ALPHA;
    case D3D10_BLEND_DEST_COLOR:
        return D3D10_BLEND_DEST_ALPHA;
    case D3D10_BLEND_INV_DEST_COLOR:
        return D3D10_BLEND_INV_DEST_ALPHA;
    default:
        return blend;
    }
}

ID3D10Blob* CompileDx10Program(const char* source, const char* profile, const char* entry)
{
    ID3D10Blob* code = nullptr;
    ID3D10Blob* errors = nullptr;
    const HRESULT hr = D3D10CompileShader(source, SIZE_T(std::strlen(source)), nullptr, nullptr, nullptr, entry,
                                          profile, 0, &code, &errors);
    if (FAILED(hr) || !code) {
        const char* text = errors && errors->GetBufferPointer() ? static_cast<const char*>(errors->GetBufferPointer())
                                                                : "<no error message from DX>";
        ZR_LOG_ERROR("Cannot compile a shader:\n%s\n", text);
        ReleaseDx10Object(code);
    }
    ReleaseDx10Object(errors);
    return code;
}
} // namespace

ZrBakingCanvas* ZrBakingCanvasDx10::Make()
{
    return new ZrBakingCanvasDx10;
}

ZrBakingCanvasDx10::~ZrBakingCanvasDx10()
{
    if (m_bDrawing)
        RestoreStates();
    ReleaseObjects();
}

void ZrBakingCanvasDx10::ReleaseObjects()
{
    for (Variant& v : m_akVariants) {
        ReleaseDx10Object(v.m_pkVertexShader);
        ReleaseDx10Object(v.m_pkPixelShader);
        ReleaseDx10Object(v.m_pkLayout);
        ReleaseDx10Object(v.m_pkVertices);
        v.m_uCapacity = 0;
    }
    m_uIndexCapacity = 0;
    ReleaseDx10Object(m_pkIndices);
    ReleaseDx10Object(m_pkConstants);
}

bool ZrBakingCanvasDx10::Initialize()
{
    ReleaseObjects();
    m_pkRenderer = EnD3D10Renderer::GetRenderer();
    if (!m_pkRenderer)
        return false;
    for (u32 r = 0; r < RING_COUNT; ++r) {
        m_akRings[r].m_uStride = RING_STRIDE[r];
        m_akRings[r].m_kData.assign(size_t(RING_ENTRIES) * RING_STRIDE[r], 0);
        m_akRings[r].m_uPosition = 0;
        m_akRings[r].m_bHalf = false;
    }
    ID3D10Device* device = m_pkRenderer->GetD3DDevice();
    if (!device || !InitVariant(device, 0) || !InitVariant(device, 1)) {
        ZR_LOG_ERROR("ZrBakingCanvasDx10: cannot make the 2D programs and buffers on the device\n");
        return true;
    }
    D3D10_BUFFER_DESC constantDesc{u32(sizeof(m_afTransform)), D3D10_USAGE_DYNAMIC, D3D10_BIND_CONSTANT_BUFFER,
                                   D3D10_CPU_ACCESS_WRITE, 0};
    if (!Reserve(device, m_pkIndices, m_uIndexCapacity, FIRST_CAPACITY, u32(sizeof(u32)), D3D10_BIND_INDEX_BUFFER) ||
        FAILED(device->CreateBuffer(&constantDesc, nullptr, &m_pkConstants))) {
        ZR_LOG_ERROR("ZrBakingCanvasDx10: cannot make the 2D programs and buffers on the device\n");
        ReleaseObjects();
    }
    // The definitions of this back end: its binding never fails; draws without device objects set error 5.
    return true;
}

bool ZrBakingCanvasDx10::InitVariant(ID3D10Device* device, u32 variant)
{
    Variant& v = m_akVariants[variant];
    static const D3D10_INPUT_ELEMENT_DESC ELEMENTS[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
        {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 12, D3D10_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 28, D3D10_INPUT_PER_VERTEX_DATA, 0}};
    ID3D10Blob* code = CompileDx10Program(DX10_PROGRAM_TEXT[variant], "vs_4_0", "VsMain");
    if (!code)
        return false;
    bool made = SUCCEEDED(device->CreateVertexShader(code->GetBufferPointer(), code->GetBufferSize(),
                                                     &v.m_pkVertexShader)) &&
                SUCCEEDED(device->CreateInputLayout(ELEMENTS, variant ? 3 : 2, code->GetBufferPointer(),
                                                    code->GetBufferSize(), &v.m_pkLayout));
    code->Release();
    if (!made)
        return false;
    code = CompileDx10Program(DX10_PROGRAM_TEXT[variant], "ps_4_0", "PsMain");
    if (!code)
        return false;
    made = SUCCEEDED(device->CreatePixelShader(code->GetBufferPointer(), code->GetBufferSize(), &v.m_pkPixelShader));
    code->Release();
    const u32 stride = RING_STRIDE[variant ? RING_TEXTURED : RING_COLORED];
    return made && Reserve(device, v.m_pkVertices, v.m_uCapacity, FIRST_CAPACITY, stride, D3D10_BIND_VERTEX_BUFFER);
}

bool ZrBakingCanvasDx10::Reserve(ID3D10Device* device, ID3D10Buffer*& buffer, u32& capacity, u32 count, u32 stride,
                                 u32 bind)
{
    if (buffer && count <= capacity)
        return true;
    if (count > RING_ENTRIES)
        return false;
    u32 grown = capacity ? capacity : FIRST_CAPACITY;
    while (grown < count)
        grown *= 2;
    if (grown > RING_ENTRIES)
        grown = RING_ENTRIES;
    D3D10_BUFFER_DESC desc{grown * stride, D3D10_USAGE_DYNAMIC, bind, D3D10_CPU_ACCESS_WRITE, 0};
    ID3D10Buffer* made = nullptr;
    if (FAILED(device->CreateBuffer(&desc, nullptr, &made)) || !made)
        return false;
    ReleaseDx10Object(buffer);
    buffer = made;
    capacity = grown;
    return true;
}

void* ZrBakingCanvasDx10::Allocate(ERing ring, u32 count)
{
    // The block and the zeroed entry before it must fit the ring (mended: a larger count ran past its end).
    if (count >= RING_ENTRIES) {
        m_uError = ERROR_BAD_COUNT;
        return nullptr;
    }
    if (count == 0)
        return nullptr;
    Ring& r = m_akRings[ring];
    if (r.m_uPosition + count >= RING_ENTRIES) {
        r.m_uPosition = 0;
        r.m_bHalf = !r.m_bHalf;
    }
    u8* entry = r.m_kData.data() + size_t(r.m_uPosition) * r.m_uStride;
    std::memset(entry, 0, r.m_uStride);
    r.m_uPosition += count + 1;
    return entry + r.m_uStride;
}

ZrBakingCanvas::ColoredVertex* ZrBakingCanvasDx10::AllocateColoredVertices(u32 count)
{
    return static_cast<ColoredVertex*>(Allocate(RING_COLORED, count));
}

ZrBakingCanvas::TexturedVertex* ZrBakingCanvasDx10::AllocateTexturedVertices(u32 count)
{
    return static_cast<TexturedVertex*>(Allocate(RING_TEXTURED, count));
}

u32* ZrBakingCanvasDx10::AllocateIndices(u32 count)
{
    return static_cast<u32*>(Allocate(RING_INDICES, count));
}

bool ZrBakingCanvasDx10::Begin()
{
    const bool wasDrawing = m_bDrawing;
    const bool result = ZrDeviceBakingCanvas::Begin();
    m_kState.m_pkCamera = nullptr;
    if (!wasDrawing)
        SaveStates();
    SetStates(false);
    return result;
}

void ZrBakingCanvasDx10::OnEnd()
{
    RestoreStates();
}

void ZrBakingCanvasDx10::SaveStates()
{
    EnD3D10RenderStateManager* manager = m_pkRenderer ? m_pkRenderer->GetRenderStateManager() : nullptr;
    m_bSaved = manager != nullptr;
    if (!manager)
        return;
    m_kSavedBlend = manager->GetBlendDesc();
    m_kSavedDepthStencil = manager->GetDepthStencilDesc();
    m_kSavedRasterizer = manager->GetRasterizerDesc();
    m_kSavedSampler = manager->GetSamplerDesc(EnD3D10RenderStateManager::STAGE_PIXEL, 0);
    m_kSavedViewport = m_pkRenderer->GetCurrentViewport();
}

void ZrBakingCanvasDx10::RestoreStates()
{
    EnD3D10RenderStateManager* manager = m_pkRenderer ? m_pkRenderer->GetRenderStateManager() : nullptr;
    if (!manager || !m_bSaved)
        return;
    // The scene drawn after the pass finds the states it left, with all four channels written.
    for (u32 i = 0; i < 8; ++i)
        m_kSavedBlend.RenderTargetWriteMask[i] = D3D10_COLOR_WRITE_ENABLE_ALL;
    manager->SetBlendFields(m_kSavedBlend, ALL_FIELDS);
    manager->SetDepthStencilFields(m_kSavedDepthStencil, ALL_FIELDS);
    manager->SetRasterizerFields(m_kSavedRasterizer, ALL_FIELDS);
    manager->SetSamplerFields(EnD3D10RenderStateManager::STAGE_PIXEL, 0, m_kSavedSampler, ALL_FIELDS);
    m_pkRenderer->SetViewport(m_kSavedViewport);
    m_bSaved = false;
}

bool ZrBakingCanvasDx10::OnFillMode(u32 mode)
{
    EnD3D10RenderStateManager* manager = m_pkRenderer ? m_pkRenderer->GetRenderStateManager() : nullptr;
    if (!manager)
        return true;
    D3D10_RASTERIZER_DESC desc = manager->GetRasterizerDesc();
    desc.FillMode = mode == 1 ? D3D10_FILL_WIREFRAME : D3D10_FILL_SOLID;
    manager->SetRasterizerFields(desc, 0x1);
    return true;
}

bool ZrBakingCanvasDx10::OnDepthMode(u32 mode)
{
    EnD3D10RenderStateManager* manager = m_pkRenderer ? m_pkRenderer->GetRenderStateManager() : nullptr;
    if (!manager)
        return true;
    D3D10_DEPTH_STENCIL_DESC desc = manager->GetDepthStencilDesc();
    desc.DepthEnable = mode == 2 ? 0 : 1;
    // Mode 0 writes depth, as the canvas's modes say (the working mask would keep a mode 1's ZERO).
    desc.DepthWriteMask = mode == 0 ? D3D10_DEPTH_WRITE_MASK_ALL : D3D10_DEPTH_WRITE_MASK_ZERO;
    manager->SetDepthStencilFields(desc, 0x3);
    return true;
}

void ZrBakingCanvasDx10::SetStates(bool textured)
{
    EnD3D10RenderStateManager* manager = m_pkRenderer ? m_pkRenderer->GetRenderStateManager() : nullptr;
    if (!manager)
        return;
    const DeviceState& st = m_kState;
    D3D10_BLEND_DESC blend = manager->GetBlendDesc();
    blend.AlphaToCoverageEnable = 0;
    for (u32 i = 0; i < 8; ++i) {
        blend.BlendEnable[i] = i == 0 && st.m_bAlphaBlending ? 1 : 0;
        blend.RenderTargetWriteMask[i] = st.m_bAlphaWrite ? D3D10_COLOR_WRITE_ENABLE_ALL : 0x7;
    }
    blend.SrcBlend = EnD3D10RenderStateManager::ConvertEnBlendToD3D10Blend(st.m_uSrcBlend);
    blend.DestBlend = EnD3D10RenderStateManager::ConvertEnBlendToD3D10Blend(st.m_uDstBlend);
    blend.BlendOp = D3D10_BLEND_OP_ADD;
    // Without separate alpha the alpha channel blends with the colour's factors, as on Direct3D 9.
    blend.SrcBlendAlpha = AlphaFactor(st.m_bSeparateAlpha
                                          ? EnD3D10RenderStateManager::ConvertEnBlendToD3D10Blend(st.m_uAlphaSrcBlend)
                                          : blend.SrcBlend);
    blend.DestBlendAlpha = AlphaFactor(st.m_bSeparateAlpha
                                           ? EnD3D10RenderStateManager::ConvertEnBlendToD3D10Blend(st.m_uAlphaDstBlend)
                                           : blend.DestBlend);
    blend.BlendOpAlpha = D3D10_BLEND_OP_ADD;
    manager->SetBlendFields(blend, ALL_FIELDS);
    D3D10_DEPTH_STENCIL_DESC depth = manager->GetDepthStencilDesc();
    depth.DepthEnable = st.m_uDepthMode == 2 ? 0 : 1;
    depth.DepthWriteMask = st.m_uDepthMode == 0 ? D3D10_DEPTH_WRITE_MASK_ALL : D3D10_DEPTH_WRITE_MASK_ZERO;
    depth.DepthFunc = D3D10_COMPARISON_LESS_EQUAL;
    depth.StencilEnable = 0;
    manager->SetDepthStencilFields(depth, 0xF);
    D3D10_RASTERIZER_DESC raster = manager->GetRasterizerDesc();
    raster.FillMode = st.m_uFillMode == 1 ? D3D10_FILL_WIREFRAME : D3D10_FILL_SOLID;
    raster.CullMode = D3D10_CULL_NONE;
    raster.DepthBias = 0;
    raster.SlopeScaledDepthBias = 0.0f;
    raster.ScissorEnable = 0;
    manager->SetRasterizerFields(raster, 0xBB);
    if (textured) {
        D3D10_SAMPLER_DESC sampler = manager->GetSamplerDesc(EnD3D10RenderStateManager::STAGE_PIXEL, 0);
        sampler.Filter = D3D10_FILTER_MIN_MAG_MIP_LINEAR;
        sampler.AddressU = sampler.AddressV = sampler.AddressW = D3D10_TEXTURE_ADDRESS_CLAMP;
        sampler.MipLODBias = 0.0f;
        sampler.MinLOD = 0.0f;
        manager->SetSamplerFields(EnD3D10RenderStateManager::STAGE_PIXEL, 0, sampler, 0x11F);
    }
}

void ZrBakingCanvasDx10::ComputeTransform()
{
    f32* m = m_afTransform;
    std::memset(m_afTransform, 0, sizeof(m_afTransform));
    if (EnCamera* camera = m_kState.m_pkCamera) {
        const EnRect& port = camera->GetViewPort();
        m_pkRenderer->SetCameraData(camera->GetWorldLocation(), camera->GetWorldDirection(),
                                    camera->GetWorldUpVector(), camera->GetWorldRightVector(),
                                    camera->GetViewFrustum(),
                                    EnRectF{port.m_fLeft, port.m_fRight, port.m_fTop, port.m_fBottom});
        const f32(*view)[4] = m_pkRenderer->GetViewMatrix();
        const f32(*projection)[4] = m_pkRenderer->GetProjectionMatrix();
        for (u32 c = 0; c < 4; ++c)
            for (u32 r = 0; r < 4; ++r) {
                f32 sum = 0.0f;
                for (u32 k = 0; k < 4; ++k)
                    sum += view[r][k] * projection[k][c];
                // Row c of the buffer holds column c of view x projection (the programs' column-major matrix).
                m[c * 4 + r] = sum;
            }
        return;
    }
    // 0 to 1 across the whole target onto clip space: Direct3D 10 keeps the last viewport across targets (a
    // camera's, a movie's), where Direct3D 9's bind resets it to the whole target.
    m_pkRenderer->SetViewport(EnRectF{0.0f, 1.0f, 1.0f, 0.0f});
    m[0] = 2.0f;
    m[3] = -1.0f;
    m[5] = -2.0f;
    m[7] = 1.0f;
    m[15] = 1.0f;
}

bool ZrBakingCanvasDx10::Upload(ID3D10Buffer* buffer, const void* data, u32 bytes)
{
    void* mapped = nullptr;
    if (FAILED(buffer->Map(D3D10_MAP_WRITE_DISCARD, 0, &mapped)) || !mapped)
        return false;
    std::memcpy(mapped, data, bytes);
    buffer->Unmap();
    return true;
}

bool ZrBakingCanvasDx10::DrawPrimitives(u32 kind, u32 primitives, u32 vertexCount, const void* vertices, u32 stride,
                                        const u32* indices, u32 indexCount, u32 variant, EnTexture* texture)
{
    (void)primitives;
    if (!m_pkRenderer)
        return Fail(ERROR_BAD_ARGUMENT);
    ID3D10Device* device = m_pkRenderer->GetD3DDevice();
    Variant& v = m_akVariants[variant];
    if (!device || !v.m_pkVertexShader || !v.m_pkPixelShader || !v.m_pkLayout || !v.m_pkVertices || !m_pkIndices ||
        !m_pkConstants)
        return Fail(ERROR_BAD_ARGUMENT);
    if (m_pkRenderer->IsDeviceRemoved())
        return Fail(ERROR_DEVICE_LOST);
    // The buffers hold at most one ring's worth.
    if (!Reserve(device, v.m_pkVertices, v.m_uCapacity, vertexCount, stride, D3D10_BIND_VERTEX_BUFFER) ||
        (indices && !Reserve(device, m_pkIndices, m_uIndexCapacity, indexCount, u32(sizeof(u32)),
                             D3D10_BIND_INDEX_BUFFER)))
        return Fail(ERROR_BAD_ARGUMENT);
    ComputeTransform();
    if (!Upload(v.m_pkVertices, vertices, vertexCount * stride) ||
        (indices && !Upload(m_pkIndices, indices, indexCount * u32(sizeof(u32)))) ||
        !Upload(m_pkConstants, m_afTransform, u32(sizeof(m_afTransform))))
        return Fail(ERROR_BAD_ARGUMENT);
    SetStates(variant == 1);
    EnD3D10RenderStateManager* manager = m_pkRenderer->GetRenderStateManager();
    if (manager) {
        EnD3D10RenderStateManager::Selection selection;
        for (u16& mask : selection.m_auSlotMask)
            mask = 0;
        if (variant == 1)
            selection.m_auSlotMask[EnD3D10RenderStateManager::STAGE_PIXEL] = 1;
        manager->ApplyStates(&selection);
    }
    EnD3D10DeviceState* state = m_pkRenderer->GetDeviceState();
    if (state) {
        state->SetConstantBuffers(EnD3D10DeviceState::STAGE_VERTEX, 0, 1, &m_pkConstants);
        // Rendered and source textures sample through their views; a source texture not yet drawn gets its data
        // now, as the Direct3D 9 canvas prepares its texture (else its picture drew as none); others bind as none.
        if (texture && !texture->GetRendererData())
            m_pkRenderer->PrecacheTexture(texture);
        ID3D10ShaderResourceView* view = EnD3D10TextureData::ViewOf(texture);
        state->SetShaderResources(EnD3D10DeviceState::STAGE_PIXEL, 0, 1, &view);
    }
    const UINT offset = 0;
    device->IASetInputLayout(v.m_pkLayout);
    device->IASetVertexBuffers(0, 1, &v.m_pkVertices, &stride, &offset);
    device->IASetPrimitiveTopology(DX10_TOPOLOGY[kind]);
    device->VSSetShader(v.m_pkVertexShader);
    device->GSSetShader(nullptr);
    device->PSSetShader(v.m_pkPixelShader);
    if (indices) {
        device->IASetIndexBuffer(m_pkIndices, DXGI_FORMAT_R32_UINT, 0);
        device->DrawIndexed(indexCount, 0, 0);
    } else {
        device->Draw(vertexCount, 0);
    }
    return true;
}
