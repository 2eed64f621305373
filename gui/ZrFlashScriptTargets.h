// ZrFlashScriptTargets: where a scripted session's named widgets stand for the pointer: a shown movie found by its
// file's name, a node by its path or name, and the pixel the pointer must take so that the movie's own input maps
// it back onto the node's centre (flat movies and movies on planes of the scene alike).
#pragma once

#include "platform/ZrTypes.h"

#include <string>

class ZrFlashScriptTargets
{
public:
    // The player's hooks (ZrInputScriptPlayer) filled in; the Flash manager's start does it.
    static void Install();
    static void Uninstall();
    static bool FindWidgetPoint(const std::string& movie, const std::string& widget, f32* x, f32* y, bool enabled);
    static std::string DescribeShownMovies();
};
