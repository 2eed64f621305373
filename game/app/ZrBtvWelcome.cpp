// ZrBtvWelcome: opening, fitting and closing the welcome video.
#include "game/app/ZrBtvWelcome.h"

#include "app/ZrApplication.h"
#include "app/ZrProcessStart.h"
#include "app/ZrRendererManager.h"
#include "core/ZrSettings.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "io/ZrBadFilePath.h"
#include "io/ZrFileSystem.h"
#include "game/app/ZrAppScreensClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <string>

namespace
{
constexpr u32 WELCOME_TUNABLE = ZrSettings::CATEGORY_TUNABLE;
// Declared with the welcome; nothing reads it (the trigger "CANCEL" always skips).
ZR_SETTING_BOOL(s_bWelcomeSkipEnabled, "ZR_LAUNCHPAD_WELCOME_SKIP_ENABLED", WELCOME_TUNABLE, true);
ZR_SETTING_UCS2(s_kWelcomeVideoPath, "ZR_LAUNCHPAD_WELCOME_VIDEO_PATH", WELCOME_TUNABLE, u"Videos/welcome.ogv");
ZR_SETTING_BOOL(s_bWelcomePanScan, "ZR_LAUNCHPAD_WELCOME_VIDEO_PAN_SCAN", WELCOME_TUNABLE, true);
ZR_SETTING_FLOAT(s_fWelcomePixelAspect, "ZR_LAUNCHPAD_WELCOME_VIDEO_PIXEL_ASPECT_RATIO", WELCOME_TUNABLE, 1.0f);

} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBtvWelcome, "ZrBtvWelcome", ZrRefObject, RTTI_MODULE_SCREENS, CLASS_INDEX_ZrBtvWelcome,
                             0, nullptr)

ZrBtvWelcome::~ZrBtvWelcome()
{
    Stop();
}

ZrBtvWelcome::Fit ZrBtvWelcome::ComputeFit(f32 vw, f32 vh, f32 sw, f32 sh, bool panAndScan)
{
    f32 horizontal = 0.0f, vertical = 0.0f;
    if (sh * vw > sw * vh)
        vertical = 1.0f - (sw * vh) / (sh * vw);
    else
        horizontal = 1.0f - (sh * vw) / (sw * vh);
    f32 crop = 0.0f;
    if (panAndScan) {
        // A video wider than the window fills it and loses its sides instead.
        crop = vertical / 2.0f;
        vertical = 0.0f;
    }
    return Fit{horizontal / 2.0f, vertical / 2.0f, 1.0f - horizontal, 1.0f - vertical, crop};
}

bool ZrBtvWelcome::Start()
{
    ZrRendererManager* renderer = ZrRendererManager::Get();
    ZrVideoManager* videos = ZrVideoManager::Get();
    if (!renderer || !videos || !renderer->GetRenderPass(ZrRendererManager::PASS_HUD))
        return false;
    // No path: no welcome is wanted here (the bundled settings give none without a display).
    const ZrString16 path = ZrSettings::GetString16Unsafe("ZR_LAUNCHPAD_WELCOME_VIDEO_PATH");
    if (path.Length() == 0)
        return false;
    // A folder in the movie's place, or a file that does not play whole, is damage: told once, and the game goes on
    // to its menu without (or after) the welcome.
    if (ZrFileSystem::IsDirectory(ZrPath(path))) {
        ZrReportBadFileAt(ZrPath(path), "a folder stands in its place");
        return false;
    }
    // A movie file that went missing is said once; the game goes on to its menu without the welcome.
    if (!ZrFileSystem::ExistFile(ZrPath(path))) {
        const std::string note = "the welcome movie " + std::string(ZrToUtf8(path).CStr()) +
                                 " is missing; the game goes on without it";
        ZrReportRunNote(note.c_str());
        ZrString16 text;
        text.FromUtf8(("The " + note.substr(4) + ".").c_str());
        ZrReportApplicationMessage(text.CStr());
        return false;
    }
    m_kVideo = videos->CreateVideoTexture(ZrPath(path));
    if (!m_kVideo) {
        ZrReportBadFileAt(ZrPath(path), "it is not a video the game plays");
        return false;
    }
    if (m_kVideo->GetPlayer() && !m_kVideo->GetPlayer()->EndsWhole())
        ZrReportBadFileAt(ZrPath(path), "it is cut short");
    // Picture and sound, once; playback starts last.
    m_kVideo->SetLoop(false);
    m_kVideo->SetSpeed(1.0f);
    m_kVideo->EnableVideo();
    m_kVideo->EnableAudio();
    m_kVideo->Play();
    ZrVideoOggPlayer::VideoInfo info;
    m_kVideo->GetVideoInfo(&info, nullptr);
    m_kFit = ComputeFit(static_cast<f32>(info.m_uWidth) * s_fWelcomePixelAspect, static_cast<f32>(info.m_uHeight),
                        static_cast<f32>(renderer->GetScreenWidth()), static_cast<f32>(renderer->GetStoredHeight()),
                        s_bWelcomePanScan);
    return true;
}

bool ZrBtvWelcome::IsFinished() const
{
    return !m_kVideo || !m_kVideo->HasPlayer() || m_kVideo->IsFinished();
}

bool ZrBtvWelcome::Stop()
{
    if (!m_kVideo)
        return true;
    ZrVideoManager* videos = ZrVideoManager::Get();
    if (videos)
        videos->ReleaseVideoTexture(m_kVideo.Get());
    m_kVideo = nullptr;
    return videos != nullptr;
}
