// ZrMatchCameraTransition: the level component that plays the short full-screen break movie hiding a cut between
// match cameras: the movie calls "OnCameraSwitch" once the window is covered (the moment to switch) and "OnEndBreak"
// once it has finished; each runs its own delegate list. Without its movie the component does not attach and a
// break has nothing to show.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

class ZrFlashMovie;
class ZrFlashOverlayMovie;

class ZrMatchCameraTransition : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The break movie, as the game asks for it, and its depth over everything else.
    static const char16_t* const MOVIE_PATH;
    static constexpr i32 MOVIE_DEPTH = 60000;

    ZrMatchCameraTransition();
    ~ZrMatchCameraTransition() override;

    static ZrMatchCameraTransition* FindInLevel(const ZrComponentsTarget* level);

    // Creates the movie hidden with its two callbacks; false (one line naming the movie) when it cannot be made.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // While the break shows, the movie covers the renderer's screen.
    void Update(ZrUpdateContext& context) override;

    // Shows the movie and plays the wipe from its start, then the break-started list; nothing without a movie.
    void StartBreak();
    // The movie's requested visibility.
    bool IsBreakShown() const;
    // The movie's callbacks: the end hides and stops the movie, then the break-ended list; the switch runs the
    // camera-switch list only.
    void OnEndBreak();
    void OnCameraSwitch();

    ZrFlashOverlayMovie* GetMovie() const { return m_pMovie; }

    // Delegates of arity 0.
    ZrDelegateList m_kBreakStarted;
    ZrDelegateList m_kBreakEnded;
    ZrDelegateList m_kCameraSwitch;

private:
    static void OnMovieCommand(void* object, ZrFlashMovie* movie, const ZrString16& command,
                               const ZrString16& arguments);
    void DestroyMovie();

    ZrFlashOverlayMovie* m_pMovie = nullptr;
};
