// EnRecordingRenderer: the recorded calls and the back buffer's colour.
#include "engine/frame/EnRecordingRenderer.h"

#include "core/ZrAssert.h"
#include "engine/frame/EnDynamicTexture.h"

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

EnRecordingRenderer::EnRecordingRenderer(u32 width, u32 height)
{
    En2DBuffer* backBuffer = En2DBuffer::Create(width, height);
    EnAddRef(backBuffer);
    EnRenderTargetGroup* group = EnRenderTargetGroup::Create(backBuffer, this);
    SetDefaultRenderTargetGroup(group);
    EnDropRef(backBuffer);
}

void EnRecordingRenderer::Add(ECall call, u32 value, const EnRenderTargetGroup* target)
{
    m_akRecords[m_uRecordCount % RING_SIZE] = Record{call, value, target};
    ++m_uRecordCount;
}

void EnRecordingRenderer::Draw2D(u32 kind, u32 primitives, const EnTexture* texture)
{
    Record& record = m_akRecords[m_uRecordCount % RING_SIZE];
    record = Record{CALL_DRAW_2D, primitives, GetCurrentRenderTargetGroup()};
    record.m_uKind = kind;
    record.m_pkTexture = texture;
    ++m_uRecordCount;
}

void EnRecordingRenderer::Do_RenderImmediate(EnRenderObject* pkObject)
{
    Add(CALL_RENDER_IMMEDIATE);
    m_akRecords[(m_uRecordCount - 1) % RING_SIZE].m_pkObject = pkObject;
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

bool EnRecordingRenderer::Do_BeginFrame()
{
    Add(CALL_BEGIN_FRAME);
    return true;
}

bool EnRecordingRenderer::Do_EndFrame()
{
    Add(CALL_END_FRAME);
    return true;
}

bool EnRecordingRenderer::Do_DisplayFrame()
{
    Add(CALL_DISPLAY_FRAME);
    return true;
}

bool EnRecordingRenderer::Do_BeginUsingRenderTargetGroup(EnRenderTargetGroup* group, u32 clearMask)
{
    Add(CALL_BEGIN_TARGET, clearMask, group);
    if ((clearMask & CLEAR_BACKBUFFER) && group == GetDefaultRenderTargetGroup())
        m_kBackBufferColor = GetBackgroundColor();
    return true;
}

bool EnRecordingRenderer::Do_EndUsingRenderTargetGroup()
{
    Add(CALL_END_TARGET, 0, GetCurrentRenderTargetGroup());
    return true;
}

bool EnRecordingRenderer::Do_ClearBuffer(const EnRectF&, u32 clearMask)
{
    Add(CALL_CLEAR, clearMask, GetCurrentRenderTargetGroup());
    if ((clearMask & CLEAR_BACKBUFFER) && GetCurrentRenderTargetGroup() == GetDefaultRenderTargetGroup())
        m_kBackBufferColor = GetBackgroundColor();
    return true;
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
    const u8 r = channel(m_kBackBufferColor.r), g = channel(m_kBackBufferColor.g), b = channel(m_kBackBufferColor.b);
    for (u64 i = 0; i < static_cast<u64>(width) * height; ++i) {
        pixels[3 * i] = r;
        pixels[3 * i + 1] = g;
        pixels[3 * i + 2] = b;
    }
    return true;
}
