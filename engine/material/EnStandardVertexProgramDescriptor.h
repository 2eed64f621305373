// EnStandardVertexProgramDescriptor: the standard material's vertex program descriptor, a view on the four words of
// an EnGPUProgramDescriptor (three carry fields): transform, outputs, lights evaluated per vertex and the source of
// each texture-coordinate output; its text form names every field.
#pragma once

#include "engine/main/EnString.h"
#include "engine/material/EnDescriptorField.h"
#include "engine/material/EnGPUProgramDescriptor.h"

// Name, word, first bit, width, in printing order.
#define EN_STANDARD_VERTEX_FIELDS(X) \
    X(TRANSFORM, 0, 0, 2) \
    X(OUTPUTWORLDPOS, 0, 2, 1) \
    X(OUTPUTWORLDNBT, 0, 3, 1) \
    X(OUTPUTWORLDVIEW, 0, 4, 1) \
    X(OUTPUTTANGENTVIEW, 0, 5, 1) \
    X(NORMAL, 0, 6, 2) \
    X(SPECULAR, 0, 8, 1) \
    X(FOGTYPE, 0, 9, 2) \
    X(ENVMAPTYPE, 0, 11, 3) \
    X(PROJLIGHTMAPCOUNT, 0, 14, 2) \
    X(PROJLIGHTMAPTYPES, 0, 16, 3) \
    X(PROJSHADOWMAPCOUNT, 0, 19, 2) \
    X(PROJSHADOWMAPTYPES, 0, 21, 3) \
    X(OUTPUTUVCOUNT, 0, 24, 4) \
    X(UVSET00, 0, 28, 3) \
    X(UVSET00TEXOUTPUT, 0, 31, 1) \
    X(UVSET01, 1, 0, 3) \
    X(UVSET01TEXOUTPUT, 1, 3, 1) \
    X(UVSET02, 1, 4, 3) \
    X(UVSET02TEXOUTPUT, 1, 7, 1) \
    X(UVSET03, 1, 8, 3) \
    X(UVSET03TEXOUTPUT, 1, 11, 1) \
    X(UVSET04, 1, 12, 3) \
    X(UVSET04TEXOUTPUT, 1, 15, 1) \
    X(UVSET05, 1, 16, 3) \
    X(UVSET05TEXOUTPUT, 1, 19, 1) \
    X(UVSET06, 1, 20, 3) \
    X(UVSET06TEXOUTPUT, 1, 23, 1) \
    X(UVSET07, 1, 24, 3) \
    X(UVSET07TEXOUTPUT, 1, 27, 1) \
    X(UVSET08, 1, 28, 3) \
    X(UVSET08TEXOUTPUT, 1, 31, 1) \
    X(UVSET09, 2, 0, 3) \
    X(UVSET09TEXOUTPUT, 2, 3, 1) \
    X(UVSET10, 2, 4, 3) \
    X(UVSET10TEXOUTPUT, 2, 7, 1) \
    X(UVSET11, 2, 8, 3) \
    X(UVSET11TEXOUTPUT, 2, 11, 1) \
    X(POINTLIGHTCOUNT, 2, 12, 4) \
    X(SPOTLIGHTCOUNT, 2, 16, 4) \
    X(DIRLIGHTCOUNT, 2, 20, 4) \
    X(VERTEXCOLORS, 2, 24, 1) \
    X(VERTEXLIGHTSONLY, 2, 25, 1) \
    X(AMBDIFFEMISSIVE, 2, 26, 2) \
    X(LIGHTINGMODE, 2, 28, 2) \
    X(APPLYMODE, 2, 30, 1)
class EnStandardVertexProgramDescriptor
{
public:
    enum EField : u32
    {
#define EN_FIELD_ENUM(name, word, shift, width) name,
        EN_STANDARD_VERTEX_FIELDS(EN_FIELD_ENUM)
#undef EN_FIELD_ENUM
            FIELD_COUNT
    };
    static constexpr u32 WORD_COUNT = 4;
    static constexpr u32 OUTPUT_COUNT = 12;
    static const char* const IDENTIFIER; // "EnStandardVertexProgramDescriptor"

    // A view on the descriptor's words; the descriptor stays the caller's and needs at least WORD_COUNT words.
    explicit EnStandardVertexProgramDescriptor(EnGPUProgramDescriptor& kDescriptor);

    u32 Get(EField e) const { return EnGetDescriptorField(m_puWords, FIELDS[e]); }
    void Set(EField e, u32 uValue) { EnSetDescriptorField(m_puWords, FIELDS[e], uValue); }
    static const EnDescriptorField& GetField(EField e) { return FIELDS[e]; }

    // Output coordinate 0-11: source UV set and transformed flag; other outputs are ignored (setter) or leave the
    // outputs untouched (getter).
    void SetOutputSource(u32 uOutput, u32 uUVSet, bool bTransformed);
    void GetOutputSource(u32 uOutput, u32& uUVSet, bool& bTransformed) const;
    // 46 lines from "TRANSFORM" to "APPLYMODE", without a final line break.
    EnString ToString() const;

    EnGPUProgramDescriptor& GetDescriptor() const { return *m_pkDescriptor; }
    u32* GetWords() const { return m_puWords; }

private:
    static const EnDescriptorField FIELDS[FIELD_COUNT];
    EnGPUProgramDescriptor* m_pkDescriptor;
    u32* m_puWords;
};
