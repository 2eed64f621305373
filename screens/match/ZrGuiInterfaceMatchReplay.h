// ZrGuiInterfaceMatchReplay: the bar shown while a replay plays (a slider over the replay, a play/pause toggle and a
// close button) and the full-window clip that marks the picture as a replay. It follows the replay time line
// manager's mode once per update: playing moves the slider with the replay, paused lets the slider move the replay,
// live hides both movies. The close button asks the match to stop the replay.
#pragma once

#include "core/ZrRefPtr.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiMovie.h"
#include "platform/ZrTypes.h"

class ZrFlashOverlayMovie;
class ZrGuiButton;
class ZrGuiCheckBox;
class ZrGuiSlider;
class ZrLevel;

class ZrGuiInterfaceMatchReplay : public ZrGui2dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static const char16_t* const BAR_LAYOUT;
    static const char16_t* const CLIP_MOVIE;

    explicit ZrGuiInterfaceMatchReplay(ZrLevel* level = nullptr);
    ~ZrGuiInterfaceMatchReplay() override;

    // Showing starts with the toggle on play.
    void SetVisible(bool visible) override;
    void Update() override;
    void Detach() override { DetachFromScene(); }
    // Switches the replay off and lets go of the close button.
    void DetachFromScene();
    // Loads the bar and the clip (at its first frame), binds the widgets and hides both movies. Without a Flash
    // manager (headless) there are no movies and the bar only follows the mode; with one, a clip that does not load
    // answers false and the interface stays uncompleted.
    bool Initialise() override;
    // The bar at the bottom, centred; the clip over the whole window.
    void ResetScale() override;

    // Whether the bar movie shows; the script method "IsEnabled".
    bool IsEnabled() const;
    void OnClose();

    ZrGuiMovie* GetBar() const { return m_kBar.Get(); }
    ZrFlashOverlayMovie* GetClip() const { return m_pClip; }
    ZrGuiSlider* GetSlider() const { return m_pSlider; }
    ZrGuiCheckBox* GetToggle() const { return m_pToggle; }
    // The paused slider's position: value v over maximum m held to 0 .. (m - 1) / m; 0 when m is not above 0.
    static f32 SliderPosition(i32 value, i32 maximum);

private:
    void BindWidgets();
    void ShowMovies(bool bar, bool clip);
    ZrGuiButton* FindCloseButton() const;

    ZrRefPtr<ZrGuiMovie> m_kBar;
    ZrFlashOverlayMovie* m_pClip = nullptr;
    ZrGuiSlider* m_pSlider = nullptr;
    ZrGuiCheckBox* m_pToggle = nullptr;
    bool m_bCloseBound = false;
};
