// EnStandardPixelProgramDescriptor: the standard material's pixel program descriptor, a view on the five words of an
// EnGPUProgramDescriptor: inputs, present maps, the output coordinate each map reads, lights evaluated per pixel,
// shadows and alpha testing; its text form names every field.
#pragma once

#include "engine/main/EnString.h"
#include "engine/material/EnDescriptorField.h"
#include "engine/material/EnGPUProgramDescriptor.h"

// Name, word, first bit, width, in printing order.
#define EN_STANDARD_PIXEL_FIELDS(X) \
    X(APPLYMODE, 0, 0, 1) \
    X(WORLDPOSITION, 0, 1, 1) \
    X(WORLDNORMAL, 0, 2, 1) \
    X(WORLDNBT, 0, 3, 1) \
    X(WORLDVIEW, 0, 4, 1) \
    X(NORMALMAPTYPE, 0, 5, 2) \
    X(PARALLAXMAPCOUNT, 0, 7, 1) \
    X(BASEMAPCOUNT, 0, 8, 1) \
    X(NORMALMAPCOUNT, 0, 9, 1) \
    X(DARKMAPCOUNT, 0, 10, 1) \
    X(DETAILMAPCOUNT, 0, 11, 1) \
    X(BUMPMAPCOUNT, 0, 12, 1) \
    X(GLOSSMAPCOUNT, 0, 13, 1) \
    X(GLOWMAPCOUNT, 0, 14, 1) \
    X(CUSTOMMAP00COUNT, 0, 15, 1) \
    X(CUSTOMMAP01COUNT, 0, 16, 1) \
    X(CUSTOMMAP02COUNT, 0, 17, 1) \
    X(CUSTOMMAP03COUNT, 0, 18, 1) \
    X(CUSTOMMAP04COUNT, 0, 19, 1) \
    X(DECALMAPCOUNT, 0, 20, 3) \
    X(FOGENABLED, 0, 23, 1) \
    X(ENVMAPTYPE, 0, 24, 3) \
    X(PROJLIGHTMAPCOUNT, 0, 27, 2) \
    X(PROJLIGHTMAPTYPES, 0, 29, 3) \
    X(PROJLIGHTMAPCLIPPED, 1, 0, 3) \
    X(PROJSHADOWMAPCOUNT, 1, 3, 2) \
    X(PROJSHADOWMAPTYPES, 1, 5, 3) \
    X(PROJSHADOWMAPCLIPPED, 1, 8, 3) \
    X(PERVERTEXLIGHTING, 1, 11, 1) \
    X(UVSETFORMAP00, 1, 12, 4) \
    X(UVSETFORMAP01, 1, 16, 4) \
    X(UVSETFORMAP02, 1, 20, 4) \
    X(UVSETFORMAP03, 1, 24, 4) \
    X(UVSETFORMAP04, 1, 28, 4) \
    X(UVSETFORMAP05, 2, 0, 4) \
    X(UVSETFORMAP06, 2, 4, 4) \
    X(UVSETFORMAP07, 2, 8, 4) \
    X(UVSETFORMAP08, 2, 12, 4) \
    X(UVSETFORMAP09, 2, 16, 4) \
    X(UVSETFORMAP10, 2, 20, 4) \
    X(UVSETFORMAP11, 2, 24, 4) \
    X(POINTLIGHTCOUNT, 2, 28, 4) \
    X(SPOTLIGHTCOUNT, 3, 0, 4) \
    X(DIRLIGHTCOUNT, 3, 4, 4) \
    X(SHADOWMAPFORLIGHT, 3, 8, 8) \
    X(SPECULAR, 3, 16, 1) \
    X(AMBDIFFEMISSIVE, 3, 17, 2) \
    X(LIGHTINGMODE, 3, 19, 2) \
    X(APPLYAMBIENT, 3, 21, 1) \
    X(BASEMAPALPHAONLY, 3, 22, 1) \
    X(APPLYEMISSIVE, 3, 23, 1) \
    X(SHADOWTECHNIQUE, 3, 24, 4) \
    X(PSSMSLICETRANSITIONSENABLED, 3, 28, 1) \
    X(PSSMSLICECOUNT, 3, 29, 3) \
    X(PSSMWHICHLIGHT, 4, 0, 4) \
    X(ALPHATEST, 4, 4, 1)

class EnStandardPixelProgramDescriptor
{
public:
    enum EField : u32
    {
#define EN_FIELD_ENUM(name, word, shift, width) name,
        EN_STANDARD_PIXEL_FIELDS(EN_FIELD_ENUM)
#undef EN_FIELD_ENUM
            FIELD_COUNT
    };
    static constexpr u32 WORD_COUNT = 5;
    static constexpr u32 MAP_OUTPUT_COUNT = 12;
    static const char* const IDENTIFIER; // "EnStandardPixelProgramDescriptor"

    // A view on the descriptor's words; the descriptor stays the caller's and needs at least WORD_COUNT words.
    explicit EnStandardPixelProgramDescriptor(EnGPUProgramDescriptor& kDescriptor);

    u32 Get(EField e) const { return EnGetDescriptorField(m_puWords, FIELDS[e]); }
    void Set(EField e, u32 uValue) { EnSetDescriptorField(m_puWords, FIELDS[e], uValue); }
    static const EnDescriptorField& GetField(EField e) { return FIELDS[e]; }

    // The output coordinate the map at that position (0-11) reads; -1 for other positions.
    int GetMapOutput(u32 uPosition) const;
    // Positions 0-11 only.
    void SetMapOutput(u32 uPosition, u32 uOutput);
    // The 13 one-bit map counts and the decal count.
    u32 GetTextureMapCount() const;
    // One more than the largest output read by the maps below the map count; 0 without maps.
    u32 GetMapOutputCount() const;
    // 56 lines from "APPLYMODE" to "ALPHATEST", without a final line break.
    EnString ToString() const;

    EnGPUProgramDescriptor& GetDescriptor() const { return *m_pkDescriptor; }
    u32* GetWords() const { return m_puWords; }

private:
    static const EnDescriptorField FIELDS[FIELD_COUNT];
    EnGPUProgramDescriptor* m_pkDescriptor;
    u32* m_puWords;
};
