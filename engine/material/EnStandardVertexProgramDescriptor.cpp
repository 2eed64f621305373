// EnStandardVertexProgramDescriptor: the field table, the output sources and the text form.
#include "engine/material/EnStandardVertexProgramDescriptor.h"

#include "core/ZrAssert.h"

const char* const EnStandardVertexProgramDescriptor::IDENTIFIER = "EnStandardVertexProgramDescriptor";

const EnDescriptorField EnStandardVertexProgramDescriptor::FIELDS[FIELD_COUNT] = {
#define EN_FIELD_ROW(name, word, shift, width) {#name, word, shift, width},
    EN_STANDARD_VERTEX_FIELDS(EN_FIELD_ROW)
#undef EN_FIELD_ROW
};

EnStandardVertexProgramDescriptor::EnStandardVertexProgramDescriptor(EnGPUProgramDescriptor& kDescriptor)
    : m_pkDescriptor(&kDescriptor), m_puWords(kDescriptor.GetWords())
{
    ZR_ASSERT(kDescriptor.GetWordCount() >= WORD_COUNT);
}

void EnStandardVertexProgramDescriptor::SetOutputSource(u32 uOutput, u32 uUVSet, bool bTransformed)
{
    if (uOutput >= OUTPUT_COUNT)
        return;
    // The fields of one output stand side by side: the set, then its flag.
    Set(EField(UVSET00 + 2 * uOutput), uUVSet);
    Set(EField(UVSET00TEXOUTPUT + 2 * uOutput), bTransformed ? 1 : 0);
}

void EnStandardVertexProgramDescriptor::GetOutputSource(u32 uOutput, u32& uUVSet, bool& bTransformed) const
{
    if (uOutput >= OUTPUT_COUNT)
        return;
    uUVSet = Get(EField(UVSET00 + 2 * uOutput));
    bTransformed = Get(EField(UVSET00TEXOUTPUT + 2 * uOutput)) != 0;
}

EnString EnStandardVertexProgramDescriptor::ToString() const
{
    EnString kText = EnString::EnStringWithCapacity(256u);
    EnAppendDescriptorText(kText, m_puWords, FIELDS, FIELD_COUNT);
    return kText;
}
