// ZrGuiGeneric3dWindow: the registry's name for the club's 3D management windows (never created, nothing derives
// from it) and the show and hide sequence those windows share: the window's model placed at its anchor or at a
// named target volume, the camera flown from a named camera entity and handed back, the modal stack kept.
#pragma once

#include "gui/ZrGui3dInterface.h"

class ZrLevel;
class ZrSceneGraphNode;

class ZrGuiGeneric3dWindow : public ZrGui3dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Where a window stands and from where the camera looks at it; the names are the window's own.
    struct Placement
    {
        // The level holding the named entities and the camera.
        ZrLevel* m_pLevel = nullptr;
        // The scene node of the window's last movie's model; null leaves the model where it is.
        ZrSceneGraphNode* m_pModel = nullptr;
        // A ZrTargetVolume entity (used without an anchor).
        const char* m_pVolume = "";
        // An entity whose position and first rotation column give the camera's destination and look-at.
        const char* m_pCamera = "";
    };

    // The windows' SetVisible runs ZrGui3dInterface::SetVisible first, then this. Showing places the model, flies
    // the window's GUI camera controller (no anchor) and pushes the window modal; hiding acts only while the window
    // is the top modal: pop, return flight (no anchor), camera controller forgotten. True when it acted.
    static bool RunVisibilitySequence(ZrGui3dInterface& window, bool visible, const Placement& placement);
    // The sequence run once per change: the interface manager shows and hides the modals below the top one again
    // (display modes), which must neither push the window a second time nor fly the camera; shown tracks it.
    static void RunSequenceOnChange(ZrGui3dInterface& window, bool visible, const Placement& placement, bool& shown);
    // A window's close after its hiding: the interface manager takes a closing window off the modal stack before it
    // detaches it, so the hiding may not have acted; a camera controller still set flies back (no anchor) and is
    // forgotten.
    static void FinishClose(ZrGui3dInterface& window);
    // A window's show at its completion: its panel's movie is made hidden while the interface already counts as
    // shown, so the base's visibility goes off first and the window's own show then shows the movie too.
    static void ShowAtCompletion(ZrGui3dInterface& window);
    // A window whose layout could not be read (missing) says so in one line and a box, and closes at once so the
    // grounds, their HUD and Escape come back; true when it refused, once (missing is cleared). The path names the
    // layout.
    static bool RefuseWithoutLayout(ZrGui3dInterface& window, bool& missing, const char* path);
};
