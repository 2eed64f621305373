// EnShaderRequirementRecord: one requirement a shader states about the geometry it draws: a name, two words and a
// list of element records. Shaders keep an array of them; the renderers fill and read them.
#pragma once

#include "engine/main/EnSharedString.h"

#include <vector>

class EnShaderRequirementRecord
{
public:
    struct Element
    {
        u32 m_uKind = 0;
        u32 m_uValue = 0;
    };

    EnFixedString m_kName;
    u32 m_uFirst = 0;
    u32 m_uSecond = 6;
    std::vector<Element> m_kElements;
};
