// EnShaderAttributeDesc: one attribute a shader exposes to its material. Attribute names carry no white space.
#pragma once

#include "engine/main/EnShaderInfo.h"

class EnShaderAttributeDesc : public EnShaderInfoBase
{
public:
    // White space in the stored copy becomes "_".
    void SetName(const char* name) override;
};
