// ZrBtvWelcome: the welcome video at start-up, before any screen exists: opened through the video manager and fitted
// to the window by letterboxing, pillarboxing or pan and scan. The switch machine starts it, polls it and stops it.
#pragma once

#include "core/ZrRefPtr.h"
#include "media/video/ZrVideoManager.h"
#include "rtti/ZrRefObject.h"

class ZrBtvWelcome : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Where the picture goes, in normalised window coordinates, and which part of the video it shows.
    struct Fit
    {
        f32 m_fLeft, m_fTop, m_fWidth, m_fHeight;
        // Texture coordinates run from (crop, 0) to (1 - crop, 1).
        f32 m_fCrop;
    };

    ~ZrBtvWelcome() override;

    // False leaves nothing drawn; the welcome then counts as finished.
    bool Start();
    // True without a video, without a player, or at the end of the stream.
    bool IsFinished() const;
    // Closes the video; false only when its manager is gone while a video was to be closed.
    bool Stop();

    // The picture of a video of vw x vh (pixel aspect applied) in a window of sw x sh.
    static Fit ComputeFit(f32 videoWidth, f32 videoHeight, f32 windowWidth, f32 windowHeight, bool panAndScan);
    const Fit& GetFit() const { return m_kFit; }

private:
    ZrRefPtr<ZrVideoDynamicTexture> m_kVideo;
    Fit m_kFit{0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
};
