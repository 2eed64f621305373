// ZrFxKindLabel: the text kinds' shared pieces: the forced case of property 259, which the label-like kinds of other
// files (LabelIcon) apply too.
#pragma once

#include <string>

// "upper", "lower" or "title" (each word's first letter upper, the rest lower) over ASCII and Latin-1 letters; any
// other mode leaves the text as it is.
std::string ZrFxForcedCase(const std::string& text, const std::string& mode);
