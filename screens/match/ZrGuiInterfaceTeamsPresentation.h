// ZrGuiInterfaceTeamsPresentation: the line-ups shown before the kick-off. Its movie plays by itself: the home side
// is filled at once, the movie's "FillAwaySquad" fills the away side and its "EndMovie" ends the presentation, which
// the match GUI manager polls before the match goes on.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "data/ZrMatchSetup.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiMovie.h"
#include "platform/ZrTypes.h"

class ZrFlashMovie;
class ZrLevel;

class ZrGuiInterfaceTeamsPresentation : public ZrGui2dInterface
{
public:
    // The setup may be null: the movie then runs with nothing filled.
    ZrGuiInterfaceTeamsPresentation(ZrLevel* level, ZrMatchSetup* setup);
    ~ZrGuiInterfaceTeamsPresentation() override;

    // Loads the layout, fills the home side and listens to the movie's two calls; true. A layout that cannot be
    // loaded (no movies headless) leaves nothing to watch, so the presentation has finished at once.
    bool Initialise() override;
    void DetachFromScene();
    void Detach() override { DetachFromScene(); }
    // Centred both ways at 0.8 of the screen's layout scale.
    void ResetScale() override;

    // Side 0 the home side, 1 the away side; nothing without a setup.
    void FillSide(u32 side);
    void OnFillAwaySquad() { FillSide(1); }
    // Hides the movie and the interface; the presentation has finished.
    void OnEndMovie();
    bool IsFinished() const { return m_bFinished; }

    ZrGuiMovie* GetLayout() const { return m_kMovie.Get(); }
    ZrMatchSetup* GetSetup() const { return m_kSetup.Get(); }

    // A line-up row: role, shirt number and name two blanks apart, mirrored for the away side.
    static ZrString16 RowText(u32 side, const ZrStringBase16& role, u32 shirt, const ZrStringBase16& name);

private:
    static void OnFillAwaySquadCommand(void* object, ZrFlashMovie* movie, const ZrString16& command,
                                       const ZrString16& args);
    static void OnEndMovieCommand(void* object, ZrFlashMovie* movie, const ZrString16& command,
                                  const ZrString16& args);

    bool m_bFinished = false;
    bool m_bListening = false;
    ZrRefPtr<ZrMatchSetup> m_kSetup;
    ZrRefPtr<ZrGuiMovie> m_kMovie;
};
