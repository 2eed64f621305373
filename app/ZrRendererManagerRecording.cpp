// ZrRendererManagerRecording: the stand-in's device part and its registration for the renderer kinds no device
// manager has taken.
#include "app/ZrRendererManagerRecording.h"

#include "app/ZrJpegWriter.h"
#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "platform/ZrPlatformWindow.h"

namespace
{
struct Registration
{
    Registration()
    {
        // The Direct3D 9 manager, when linked, keeps kind 1 whichever registration runs first.
        if (!ZrRendererManager::GetFactory(ZrRendererConfig::RENDERER_TYPE_DX9))
            ZrRendererManager::RegisterFactory(ZrRendererConfig::RENDERER_TYPE_DX9, ZrRendererManagerRecording::Make);
    }
};
Registration s_kRegistration;
} // namespace

ZrRendererManager* ZrRendererManagerRecording::Make()
{
    return new ZrRendererManagerRecording();
}

EnRenderer* ZrRendererManagerRecording::CreateRenderer(ZrRendererConfigWin32* config)
{
    // As a device does: the desktop's size where the configuration asks for it, written back.
    ZrPlatformDisplayMode desktop;
    const u32 desktopSize = ZrRendererConfig::DESKTOP_SIZE;
    if (config && (config->m_uWidth == desktopSize || config->m_uHeight == desktopSize) &&
        ZrPlatformGetDesktopMode(&desktop)) {
        if (config->m_uWidth == ZrRendererConfig::DESKTOP_SIZE)
            config->m_uWidth = desktop.m_uWidth;
        if (config->m_uHeight == ZrRendererConfig::DESKTOP_SIZE)
            config->m_uHeight = desktop.m_uHeight;
    }
    if (!config || config->m_uWidth == 0 || config->m_uHeight == 0 ||
        config->m_uWidth >= ZrRendererConfig::DEFAULT_SIZE || config->m_uHeight >= ZrRendererConfig::DEFAULT_SIZE)
        return nullptr;
    return new EnRecordingRenderer(config->m_uWidth, config->m_uHeight);
}

bool ZrRendererManagerRecording::ResetDevice(u32 width, u32 height)
{
    return GetRecordingRenderer()->ResetDevice(width, height);
}

void ZrRendererManagerRecording::CopySuperSampledTarget(EnRenderTargetGroup* source)
{
    GetRecordingRenderer()->CopyToBackBuffer(source);
}

bool ZrRendererManagerRecording::SaveImage(const ZrPath& path, u32 format, u32 width, u32 height)
{
    if (format != SCREENSHOT_JPEG) {
        ZR_LOG_ERROR("ZrRendererManager: screenshots are saved as JPEG only\n");
        return false;
    }
    const u64 bytes = static_cast<u64>(width) * height * 3;
    if (width == 0 || height == 0 || bytes > ZrAllocator::MAX_ALLOC)
        return false;
    u8* pixels = static_cast<u8*>(ZrAllocator::Alloc(static_cast<u32>(bytes)));
    if (!pixels)
        return false;
    const bool saved = GetRecordingRenderer()->ReadBackBuffer(pixels, width, height) &&
                       ZrJpegWriter::Write(path, pixels, width, height);
    ZrAllocator::Free(pixels);
    return saved;
}

bool ZrRendererManagerRecording::SaveBackBuffer(const ZrPath& path, u32 format)
{
    EnRenderTargetGroup* group = m_pkRenderer->GetDefaultRenderTargetGroup();
    return group && SaveImage(path, format, group->GetWidth(0), group->GetHeight(0));
}

bool ZrRendererManagerRecording::SaveSuperSampledTarget(const ZrPath& path, u32 format)
{
    return m_pkTargetGroup && SaveImage(path, format, m_pkTargetGroup->GetWidth(0), m_pkTargetGroup->GetHeight(0));
}
