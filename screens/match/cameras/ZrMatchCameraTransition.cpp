// ZrMatchCameraTransition: the break movie between match cameras and its two callbacks.
#include "screens/match/cameras/ZrMatchCameraTransition.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "gui/ZrFlashValue.h"
#include "platform/flash/ZrFxMovieView.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchCameraTransition, "ZrMatchCameraTransition", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchCameraTransition, 6, nullptr)

const char16_t* const ZrMatchCameraTransition::MOVIE_PATH = u"Flash\\Gui\\MatchOverlay\\ZrGuiMatchBreak.swf";

namespace
{
const char16_t* const BREAK_END_COMMAND = u"OnEndBreak";
const char16_t* const BREAK_SWITCH_COMMAND = u"OnCameraSwitch";

// The wipe's own timeline goes to its first frame; playing or stopped there.
void RewindWipe(ZrFlashMovie* movie, bool play)
{
    ZrFlashValue frame;
    frame.SetNumber(1.0f);
    movie->Invoke(ZrConstString8(play ? "Wipe.gotoAndPlay" : "Wipe.gotoAndStop"), &frame, 1);
}
} // namespace

ZrMatchCameraTransition::ZrMatchCameraTransition()
{
    SetName(ZrString8("MatchCameraTransition"));
}

ZrMatchCameraTransition::~ZrMatchCameraTransition()
{
    DestroyMovie();
}

ZrMatchCameraTransition* ZrMatchCameraTransition::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrMatchCameraTransition*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

void ZrMatchCameraTransition::DestroyMovie()
{
    if (!m_pMovie)
        return;
    m_pMovie->RemoveFsCommandDelegate(ZrConstString16(BREAK_END_COMMAND), this, &OnMovieCommand);
    m_pMovie->RemoveFsCommandDelegate(ZrConstString16(BREAK_SWITCH_COMMAND), this, &OnMovieCommand);
    if (ZrFlashManager::Get())
        ZrFlashManager::Get()->DestroyMovie(m_pMovie);
    m_pMovie = nullptr;
}

bool ZrMatchCameraTransition::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    ZrFlashManager* flash = ZrFlashManager::Get();
    if (!m_pMovie && flash)
        m_pMovie = flash->CreateOverlayMovie(ZrPath(MOVIE_PATH), MOVIE_DEPTH);
    if (!m_pMovie) {
        // The definitions leave the movie's name out of this line; it is what the reader needs.
        const ZrString8 path = ZrToUtf8(ZrPath(MOVIE_PATH));
        ZR_LOG_WARNING("Cannot correctly create movies inside %s\n", path.CStr());
        return false;
    }
    m_pMovie->SetVisible(false);
    m_pMovie->AddFsCommandDelegate(ZrConstString16(BREAK_END_COMMAND), this, &OnMovieCommand);
    m_pMovie->AddFsCommandDelegate(ZrConstString16(BREAK_SWITCH_COMMAND), this, &OnMovieCommand);
    m_pMovie->SetScaleMode(ZrFxMovieView::SCALE_NO_BORDER);
    // Made playing, the wipe would run hidden and call back outside any break.
    RewindWipe(m_pMovie, false);
    return true;
}

bool ZrMatchCameraTransition::OnTargetDetach(bool bulk)
{
    DestroyMovie();
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrMatchCameraTransition::Update(ZrUpdateContext&)
{
    const ZrRendererManager* renderer = ZrRendererManager::Get();
    if (!m_pMovie || !IsBreakShown() || !renderer)
        return;
    const i32 width = static_cast<i32>(renderer->GetScreenWidth());
    const i32 height = static_cast<i32>(renderer->GetStoredHeight());
    if (width > 0 && height > 0)
        m_pMovie->SetViewport(0, 0, width, height, 1.0f, 0, width, height, 1.0f);
}

void ZrMatchCameraTransition::StartBreak()
{
    if (!m_pMovie)
        return;
    m_pMovie->SetVisible(true);
    m_pMovie->SetPlaying(true);
    RewindWipe(m_pMovie, true);
    m_kBreakStarted.Invoke0();
}

bool ZrMatchCameraTransition::IsBreakShown() const
{
    return m_pMovie && m_pMovie->IsVisible();
}

void ZrMatchCameraTransition::OnEndBreak()
{
    if (!m_pMovie)
        return;
    m_pMovie->SetVisible(false);
    m_pMovie->SetPlaying(false);
    m_kBreakEnded.Invoke0();
}

void ZrMatchCameraTransition::OnCameraSwitch()
{
    if (!m_pMovie)
        return;
    m_kCameraSwitch.Invoke0();
}

void ZrMatchCameraTransition::OnMovieCommand(void* object, ZrFlashMovie*, const ZrString16& command,
                                             const ZrString16&)
{
    auto* self = static_cast<ZrMatchCameraTransition*>(object);
    if (command == BREAK_END_COMMAND)
        self->OnEndBreak();
    else if (command == BREAK_SWITCH_COMMAND)
        self->OnCameraSwitch();
}
