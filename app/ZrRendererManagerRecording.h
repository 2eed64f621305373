// ZrRendererManagerRecording: the renderer manager over the recording renderer, registered for the renderer kinds
// without a device manager, and the base of those that render through it until their device exists: every frame
// runs through the real passes and clicks, nothing is drawn, and screenshots are JPEG files of the back buffer's
// colour.
#pragma once

#include "app/ZrRendererManager.h"
#include "engine/frame/EnRecordingRenderer.h"

class ZrRendererManagerRecording : public ZrRendererManager
{
public:
    static ZrRendererManager* Make();
    EnRecordingRenderer* GetRecordingRenderer() const { return static_cast<EnRecordingRenderer*>(m_pkRenderer); }

protected:
    EnRenderer* CreateRenderer(ZrRendererConfigWin32* config) override;
    bool ResetDevice(u32 width, u32 height) override;
    void CopySuperSampledTarget(EnRenderTargetGroup* source) override;
    bool SaveBackBuffer(const ZrPath& path, u32 format) override;
    bool SaveSuperSampledTarget(const ZrPath& path, u32 format) override;

private:
    bool SaveImage(const ZrPath& path, u32 format, u32 width, u32 height);
};
