// EnStandardPixelProgramDescriptor: the field table, the map outputs and counts, and the text form.
#include "engine/material/EnStandardPixelProgramDescriptor.h"

#include "core/ZrAssert.h"

const char* const EnStandardPixelProgramDescriptor::IDENTIFIER = "EnStandardPixelProgramDescriptor";

const EnDescriptorField EnStandardPixelProgramDescriptor::FIELDS[FIELD_COUNT] = {
#define EN_FIELD_ROW(name, word, shift, width) {#name, word, shift, width},
    EN_STANDARD_PIXEL_FIELDS(EN_FIELD_ROW)
#undef EN_FIELD_ROW
};

EnStandardPixelProgramDescriptor::EnStandardPixelProgramDescriptor(EnGPUProgramDescriptor& kDescriptor)
    : m_pkDescriptor(&kDescriptor), m_puWords(kDescriptor.GetWords())
{
    ZR_ASSERT(kDescriptor.GetWordCount() >= WORD_COUNT);
}

int EnStandardPixelProgramDescriptor::GetMapOutput(u32 uPosition) const
{
    return uPosition < MAP_OUTPUT_COUNT ? int(Get(EField(UVSETFORMAP00 + uPosition))) : -1;
}

void EnStandardPixelProgramDescriptor::SetMapOutput(u32 uPosition, u32 uOutput)
{
    if (uPosition < MAP_OUTPUT_COUNT)
        Set(EField(UVSETFORMAP00 + uPosition), uOutput);
}

u32 EnStandardPixelProgramDescriptor::GetTextureMapCount() const
{
    u32 uCount = Get(DECALMAPCOUNT);
    for (u32 e = PARALLAXMAPCOUNT; e <= CUSTOMMAP04COUNT; ++e)
        uCount += Get(EField(e));
    return uCount;
}

u32 EnStandardPixelProgramDescriptor::GetMapOutputCount() const
{
    int iLargest = -1;
    const u32 uMaps = GetTextureMapCount();
    for (u32 i = 0; i < uMaps && i < MAP_OUTPUT_COUNT; ++i)
        if (GetMapOutput(i) > iLargest)
            iLargest = GetMapOutput(i);
    return u32(iLargest + 1);
}

EnString EnStandardPixelProgramDescriptor::ToString() const
{
    EnString kText = EnString::EnStringWithCapacity(256u);
    EnAppendDescriptorText(kText, m_puWords, FIELDS, FIELD_COUNT);
    return kText;
}
