// EnRecordingRenderer: the recorded calls and the back buffer's colour.
#include "engine/frame/EnRecordingRenderer.h"

#include "core/ZrAssert.h"
#include "engine/frame/EnDynamicTexture.h"
#include "engine/frame/EnRenderedCubeMap.h"

namespace
{
// A dynamic texture's pixels in memory, four bytes each.
class MemoryTextureData : public EnTexture::RendererData
{
public:
    MemoryTextureData(u32 width, u32 height)
        : RendererData(width, height), m_puPixels(static_cast<u8*>(EnMemMalloc(size_t(width) * height * 4)))
    {
    }
    ~MemoryTextureData() override { EnMemFree(m_puPixels); }
    u32 GetPitch() const { return m_uWidth * 4; }
    u8* m_puPixels;
};

u32 RoundUpToPowerOfTwo(u32 u)
{
    u32 r = 1;
    while (r < u)
        r <<= 1;
    return r;
}
} // namespace

// The one depth/stencil format the recording device offers.
const EnPixelFormat& DepthStencilFormat()
{
    static const EnPixelFormat format = [] {
        EnPixelFormat f;
        const EnPixelFormat::Channel channels[EnPixelFormat::MAX_CHANNELS] = {
            {EnPixelFormat::COMP_DEPTH, EnPixelFormat::REP_NORM_INT, 24, 0},
            {EnPixelFormat::COMP_STENCIL, EnPixelFormat::REP_NORM_INT, 8, 0},
            {},
            {}};
        f.Define(1, 32, 0, EnPixelFormat::FORMAT_DEPTH_STENCIL, 0, EnPixelFormat::NO_HINT, 0, channels);
        return f;
    }();
    return format;
}

// The back buffer's data: 32-bit colour.
class RecordingBufferData : public En2DBuffer::RendererData
{
public:
    explicit RecordingBufferData(const EnPixelFormat& format, u16 multiSample = En2DBuffer::MULTISAMPLE_NONE)
    {
        SetPixelFormat(&format);
        SetMultiSample(multiSample);
    }
};

EnRecordingRenderer::EnRecordingRenderer(u32 width, u32 height)
{
    EnPixelFormat colour;
    colour.FromMasks(EnPixelFormat::FORMAT_RGBA, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    EnPointer<En2DBuffer> backBuffer(En2DBuffer::Create(width, height, new RecordingBufferData(colour)));
    m_spDefaultGroup = EnRenderTargetGroup::Create(backBuffer.Get(), this);
    // The recording device draws nothing, so every shader model is as good as the next.
    SetDefaultMaterial(GetInitialDefaultMaterial());
}

EnRecordingRenderer::~EnRecordingRenderer() = default;

EnRecordingRenderer::Record& EnRecordingRenderer::Add(ECall call, u32 value, const EnRenderTargetGroup* target)
{
    Record& record = m_akRecords[m_uRecordCount % RING_SIZE];
    record = Record();
    record.m_eCall = call;
    record.m_uValue = value;
    record.m_pkTarget = target;
    record.m_uLockDepth = GetLockDepth();
    ++m_uRecordCount;
    return record;
}

void EnRecordingRenderer::Draw2D(u32 kind, u32 primitives, const EnTexture* texture)
{
    Record& record = Add(CALL_DRAW_2D, primitives, GetCurrentRenderTargetGroup());
    record.m_uKind = kind;
    record.m_pkTexture = texture;
}

void EnRecordingRenderer::Do_RenderImmediate(EnRenderObject* pkObject)
{
    Add(CALL_RENDER_IMMEDIATE).m_pkObject = pkObject;
}

void EnRecordingRenderer::Do_RenderMesh(EnMesh* mesh)
{
    // A mesh is a render object drawn at once, as the framework's tests see it.
    Add(CALL_RENDER_IMMEDIATE).m_pkObject = mesh ? GetCurrentRenderObject() : nullptr;
}

bool EnRecordingRenderer::IsDepthBufferCompatible(En2DBuffer* buffer, EnDepthStencilBuffer* depthStencil)
{
    return buffer && depthStencil && buffer->GetWidth() == depthStencil->GetWidth() &&
           buffer->GetHeight() == depthStencil->GetHeight();
}

En2DBuffer* EnRecordingRenderer::GetDefaultBackBuffer() const
{
    return m_spDefaultGroup ? m_spDefaultGroup->GetBuffer(0) : nullptr;
}

const EnPixelFormat* EnRecordingRenderer::FindClosestPixelFormat(const EnTexture::FormatPreferences&) const
{
    return &GetDefaultRenderTargetGroup()->GetBufferRendererData(0)->GetPixelFormat()[0];
}

const EnPixelFormat* EnRecordingRenderer::FindClosestDepthStencilFormat(const EnPixelFormat*, u32 depthBits,
                                                                        u32 stencilBits) const
{
    m_uDepthBitsAsked = depthBits;
    m_uStencilBitsAsked = stencilBits;
    return &DepthStencilFormat();
}

bool EnRecordingRenderer::CreateDepthStencilRendererData(EnDepthStencilBuffer* buffer, const EnPixelFormat* format,
                                                         u16 multiSample)
{
    Add(CALL_CREATE_DEPTH_STENCIL, multiSample);
    if (!buffer || !format)
        return false;
    buffer->SetRendererData(new RecordingBufferData(*format, multiSample));
    buffer->GetRendererData()->SetBuffer(buffer);
    return true;
}

bool EnRecordingRenderer::CreateRenderedTextureRendererData(EnRenderedTexture* texture, u32 flags)
{
    Add(CALL_CREATE_RENDERED_TEXTURE, flags);
    if (!texture || !texture->GetBuffer())
        return false;
    En2DBuffer* buffer = texture->GetBuffer();
    if (buffer->GetWidth() == 0 || buffer->GetHeight() == 0 || buffer->GetWidth() > m_uMaxTextureSize ||
        buffer->GetHeight() > m_uMaxTextureSize)
        return false;
    buffer->SetRendererData(new RecordingBufferData(*FindClosestPixelFormat(texture->GetFormatPreferences())));
    buffer->GetRendererData()->SetBuffer(buffer);
    return true;
}

bool EnRecordingRenderer::CreateRenderedCubeMapRendererData(EnRenderedCubeMap* cubeMap)
{
    Add(CALL_CREATE_RENDERED_CUBE_MAP);
    if (!cubeMap || cubeMap->GetWidth() > m_uMaxTextureSize)
        return false;
    for (u32 i = 0; i < EnRenderedCubeMap::FACE_COUNT; ++i) {
        En2DBuffer* face = cubeMap->GetFaceBuffer(i);
        face->SetRendererData(new RecordingBufferData(*FindClosestPixelFormat(cubeMap->GetFormatPreferences())));
        face->GetRendererData()->SetBuffer(face);
    }
    return true;
}

const EnRecordingRenderer::Record& EnRecordingRenderer::GetRecord(u32 index) const
{
    ZR_ASSERT(index < GetRecordCount());
    const u64 first = m_uRecordCount < RING_SIZE ? 0 : m_uRecordCount - RING_SIZE;
    return m_akRecords[(first + index) % RING_SIZE];
}

En2DBuffer* EnRecordingRenderer::CreateRenderTexture(u32 width, u32 height)
{
    if (width == 0 || height == 0 || width > m_uMaxTextureSize || height > m_uMaxTextureSize)
        return nullptr;
    return En2DBuffer::Create(width, height);
}

bool EnRecordingRenderer::ReadRenderTexture(En2DBuffer* texture, std::vector<u8>& out)
{
    if (!texture)
        return false;
    Add(CALL_READ_RENDER_TEXTURE, texture->GetWidth(), nullptr);
    out.assign(size_t(texture->GetWidth()) * texture->GetHeight() * 4, 0);
    return true;
}

bool EnRecordingRenderer::CreateDynamicTextureRendererData(EnDynamicTexture* texture)
{
    if (!texture)
        return false;
    u32 width = texture->GetWidth(), height = texture->GetHeight();
    if (m_bRoundSides) {
        width = RoundUpToPowerOfTwo(width);
        height = RoundUpToPowerOfTwo(height);
    }
    if (width == 0 || height == 0 || width > m_uMaxTextureSize || height > m_uMaxTextureSize)
        return false;
    texture->SetRendererData(new MemoryTextureData(width, height));
    Add(CALL_CREATE_DYNAMIC_TEXTURE, width);
    return true;
}

void* EnRecordingRenderer::LockDynamicTexture(EnTexture::RendererData* data, i32& pitch)
{
    pitch = 0;
    if (!data)
        return nullptr;
    auto* memory = static_cast<MemoryTextureData*>(data);
    pitch = i32(memory->GetPitch());
    Add(CALL_LOCK_DYNAMIC_TEXTURE);
    return memory->m_puPixels;
}

bool EnRecordingRenderer::UnLockDynamicTexture(EnTexture::RendererData* data)
{
    if (!data)
        return false;
    Add(CALL_UNLOCK_DYNAMIC_TEXTURE);
    return true;
}

void EnRecordingRenderer::Do_LockRenderer()
{
    m_uLockHooks.fetch_add(1);
}

void EnRecordingRenderer::Do_UnlockRenderer()
{
    m_uUnlockHooks.fetch_add(1);
}

bool EnRecordingRenderer::Do_BeginFrame()
{
    Add(CALL_BEGIN_FRAME);
    return true;
}

bool EnRecordingRenderer::Do_EndFrame()
{
    Add(CALL_END_FRAME);
    return !m_bFailEndFrame;
}

bool EnRecordingRenderer::Do_DisplayFrame()
{
    Add(CALL_DISPLAY_FRAME);
    return true;
}

bool EnRecordingRenderer::Do_BeginUsingRenderTargetGroup(EnRenderTargetGroup* group, u32 clearMask)
{
    Add(CALL_BEGIN_TARGET, clearMask, group);
    if (m_bFailBind)
        return false;
    m_pkCurrentGroup = group;
    if ((clearMask & CLEAR_BACKBUFFER) && group == GetDefaultRenderTargetGroup())
        m_kBackBufferColor = m_kBackground;
    return true;
}

bool EnRecordingRenderer::Do_EndUsingRenderTargetGroup()
{
    Add(CALL_END_TARGET, 0, GetCurrentRenderTargetGroup());
    m_pkCurrentGroup = nullptr;
    return true;
}

void EnRecordingRenderer::Do_ClearBuffer(const EnRectF* viewport, u32 clearMask)
{
    Record& record = Add(CALL_CLEAR, clearMask, GetCurrentRenderTargetGroup());
    if (viewport)
        record.m_kViewport = *viewport;
    if ((clearMask & CLEAR_BACKBUFFER) && GetCurrentRenderTargetGroup() == GetDefaultRenderTargetGroup())
        m_kBackBufferColor = m_kBackground;
}

void EnRecordingRenderer::Do_SetCameraData(const EnPoint3& location, const EnPoint3& direction, const EnPoint3& up,
                                           const EnPoint3& right, const EnFrustum& frustum, const EnRectF& viewport)
{
    Add(CALL_SET_CAMERA, 0, GetCurrentRenderTargetGroup()).m_kViewport = viewport;
    m_akCamera[0] = location;
    m_akCamera[1] = direction;
    m_akCamera[2] = up;
    m_akCamera[3] = right;
    m_kFrustum = frustum;
    m_kCameraViewport = viewport;
}

void EnRecordingRenderer::Do_SetScreenSpaceCameraData(const EnRectF* viewport)
{
    Record& record = Add(CALL_SET_SCREEN_SPACE_CAMERA, 0, GetCurrentRenderTargetGroup());
    m_kCameraViewport = viewport ? *viewport : EnRectF();
    record.m_kViewport = m_kCameraViewport;
}

void EnRecordingRenderer::Do_GetCameraData(EnPoint3& location, EnPoint3& direction, EnPoint3& up, EnPoint3& right,
                                           EnFrustum& frustum, EnRectF& viewport)
{
    location = m_akCamera[0];
    direction = m_akCamera[1];
    up = m_akCamera[2];
    right = m_akCamera[3];
    frustum = m_kFrustum;
    viewport = m_kCameraViewport;
}

bool EnRecordingRenderer::ResetDevice(u32 width, u32 height)
{
    Add(CALL_RESET_DEVICE, width);
    EnRenderTargetGroup* group = GetDefaultRenderTargetGroup();
    if (!group || !group->GetBuffer(0))
        return false;
    group->GetBuffer(0)->SetSize(width, height);
    return true;
}

void EnRecordingRenderer::CopyToBackBuffer(EnRenderTargetGroup* source)
{
    Add(CALL_COPY_SUPER_SAMPLED, 0, source);
}

bool EnRecordingRenderer::ReadBackBuffer(u8* pixels, u32 width, u32 height)
{
    Add(CALL_SAVE_BACK_BUFFER);
    auto channel = [](f32 value) -> u8 {
        if (!(value > 0.0f))
            return 0;
        return value >= 1.0f ? 255 : static_cast<u8>(value * 255.0f + 0.5f);
    };
    const u8 r = channel(m_kBackBufferColor.m_fR), g = channel(m_kBackBufferColor.m_fG), b = channel(m_kBackBufferColor.m_fB);
    for (u64 i = 0; i < static_cast<u64>(width) * height; ++i) {
        pixels[3 * i] = r;
        pixels[3 * i + 1] = g;
        pixels[3 * i + 2] = b;
    }
    return true;
}
