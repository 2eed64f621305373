// EnShaderAttributeDesc: the attribute name rule.
#include "engine/main/EnShaderAttributeDesc.h"

void EnShaderAttributeDesc::SetName(const char* name)
{
    EnShaderInfoBase::SetName(name);
    if (!m_pcName)
        return;
    for (char* c = m_pcName; *c; ++c)
        if (*c == ' ' || *c == '\t' || *c == '\n' || *c == '\v' || *c == '\f' || *c == '\r')
            *c = '_';
}
