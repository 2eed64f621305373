// ZrTutorialTipRelay: hands each tip the level's tutorial tip manager opens to the level's game events pop-ups, for
// the HUD that holds it (the club grounds' and the match's HUD queue their tips alike).
#pragma once

#include "core/ZrRefPtr.h"

class ZrLevel;
class ZrTutorialTipManager;

class ZrTutorialTipRelay
{
public:
    ZrTutorialTipRelay();
    ~ZrTutorialTipRelay();
    ZrTutorialTipRelay(const ZrTutorialTipRelay&) = delete;
    ZrTutorialTipRelay& operator=(const ZrTutorialTipRelay&) = delete;

    // Listens to the level's tip manager (once; a level without one gives nothing); null stops listening.
    void Connect(ZrLevel* level);
    bool IsConnected() const { return m_kTips.Get() != nullptr; }

private:
    static void OnTipOpened(void* object, void* tip, void* manager);

    ZrLevel* m_pLevel = nullptr;
    ZrRefPtr<ZrTutorialTipManager> m_kTips;
};
