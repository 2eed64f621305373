// ZrXmlEngineAppFilter: the conditional XML filter that knows the engine application's variables (screen size,
// aspect ratio, window mode, input device and a few fixed switches) on top of the core ones, so that configuration
// documents can depend on them.
#pragma once

#include "core/ZrXmlConditionalFilter.h"

class ZrXmlEngineAppFilter : public ZrXmlConditionalFilter
{
public:
    // Copies the current settings: later changes do not reach an existing filter.
    ZrXmlEngineAppFilter();

    // A list variable (items separated by '|'); replaces one of the same name.
    void AddStringVariable(const ZrStringBase16& name, const char* value);

    // The core's and the engine application's variables, from the current settings, added to any filter.
    static void AddEngineConditions(ZrXmlConditionalFilter& filter);
};
