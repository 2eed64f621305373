// ZrGui2dInterface: the two-dimensional interface, one Flash movie drawn as an overlay; the base of the loading and
// goodbye interfaces.
#pragma once

#include "gui/ZrGuiInterface.h"

class ZrGui2dInterface : public ZrGuiInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
