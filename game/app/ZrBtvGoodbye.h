// ZrBtvGoodbye: the last Flash overlay when the game quits; it ends when its movie raises "OnEndGoodBye" or when the
// user skips it with "CANCEL", and the switch machine then closes the window.
#pragma once

#include "gui/ZrGui2dInterface.h"

class ZrBtvGoodbye : public ZrGui2dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void Update() override;
    void Detach() override;
    // False when the movie file cannot be loaded.
    bool Initialise() override;
    void ResetScale() override;

    void OnEndGoodBye() { m_bEnded = true; }
    bool HasEnded() const { return m_bEnded; }
    bool HasGui() const { return m_kGui.Get() != nullptr; }

private:
    static void OnEndCommand(void* object, ZrFlashMovie* movie, const ZrString16& command, const ZrString16& args);

    ZrRefPtr<ZrGuiMovie> m_kGui;
    bool m_bEnded = false;
};
