// ZrPlayersPresentationInformation: the board of a presented player's scene (name, role, number, traits and motto),
// drawn on its "PlayerInformationModel". It opens with an animation and closes with one whose middle is the moment
// to swap the boards. Least form: no movie plays, so a closing animation tells its swap and its end at once.
#pragma once

#include "core/ZrDelegateList.h"
#include "gui/ZrGui3dInterface.h"

class ZrPlayersPresentationInformation : public ZrGui3dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrPlayersPresentationInformation();
    ~ZrPlayersPresentationInformation() override;

    // Shown at once (immediate) or through the opening animation.
    void Open(bool immediate);
    // The closing animation: its swap, then its end.
    void Close();
    bool IsOpen() const { return m_bOpen; }
    u32 GetOpenCount() const { return m_uOpenCount; }
    u32 GetCloseCount() const { return m_uCloseCount; }

    // Function0 delegates: the closing animation's end, and its middle (swap the boards).
    ZrDelegateList m_kAnimationFinished;
    ZrDelegateList m_kAnimationSwap;

private:
    u32 m_uOpenCount = 0;
    u32 m_uCloseCount = 0;
    bool m_bOpen = false;
};
