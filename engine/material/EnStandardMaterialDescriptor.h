// EnStandardMaterialDescriptor: the standard material's five-word material descriptor, a view on the words of an
// EnMaterialDescriptor: every field of the object's render state that changes the generated shader, and the steps
// that fill them from the geometry, properties, lights, shadows and texture effects (each a step of its own, so that
// derived materials rebuild or reuse single steps).
//
// Sections: the field table; accessors; the description steps.
#pragma once

#include "engine/material/EnDescriptorField.h"
#include "engine/material/EnMaterialDescriptor.h"
#include "engine/main/EnTexturingProperty.h"

class EnDynamicEffect;
class EnDynamicEffectState;
class EnPropertyState;
class EnRenderObject;

//-----------------------------------------------------------------------------
// the field table
//-----------------------------------------------------------------------------
// Name, word, first bit, width.
#define EN_STANDARD_MATERIAL_FIELDS(X) \
    X(TRANSFORM, 0, 0, 2) \
    X(NORMAL, 0, 2, 2) \
    X(SPECULAR, 0, 4, 1) \
    X(VERTEXCOLORS, 0, 5, 1) \
    X(AMBDIFFEMISSIVE, 0, 6, 2) \
    X(LIGHTINGMODE, 0, 8, 1) \
    X(APPLYMODE, 0, 9, 1) \
    X(FOGTYPE, 0, 10, 2) \
    X(INPUTUVCOUNT, 0, 12, 3) \
    X(PARALLAXMAPCOUNT, 0, 15, 1) \
    X(BASEMAPCOUNT, 0, 16, 1) \
    X(NORMALMAPCOUNT, 0, 17, 1) \
    X(NORMALMAPTYPE, 0, 18, 2) \
    X(DARKMAPCOUNT, 0, 20, 1) \
    X(DETAILMAPCOUNT, 0, 21, 1) \
    X(BUMPMAPCOUNT, 0, 22, 1) \
    X(GLOSSMAPCOUNT, 0, 23, 1) \
    X(GLOWMAPCOUNT, 0, 24, 1) \
    X(ENVMAPTYPE, 0, 25, 3) \
    X(CUSTOMMAP00COUNT, 0, 28, 1) \
    X(CUSTOMMAP01COUNT, 0, 29, 1) \
    X(CUSTOMMAP02COUNT, 0, 30, 1) \
    X(CUSTOMMAP03COUNT, 0, 31, 1) \
    X(CUSTOMMAP04COUNT, 1, 0, 1) \
    X(DECALMAPCOUNT, 1, 1, 2) \
    X(PERVERTEXLIGHTING, 1, 3, 1) \
    X(POINTLIGHTCOUNT, 1, 4, 4) \
    X(SPOTLIGHTCOUNT, 1, 8, 4) \
    X(DIRLIGHTCOUNT, 1, 12, 4) \
    X(SHADOWMAPFORLIGHT, 1, 16, 8) \
    X(PROJLIGHTMAPCOUNT, 1, 24, 2) \
    X(PROJLIGHTMAPTYPES, 1, 26, 3) \
    X(PROJLIGHTMAPCLIPPED, 1, 29, 3) \
    X(PROJSHADOWMAPCOUNT, 2, 0, 2) \
    X(PROJSHADOWMAPTYPES, 2, 2, 3) \
    X(PROJSHADOWMAPCLIPPED, 2, 5, 3) \
    X(MAP00UVSET, 2, 8, 3) \
    X(MAP00TRANSFORM, 2, 11, 1) \
    X(MAP01UVSET, 2, 12, 3) \
    X(MAP01TRANSFORM, 2, 15, 1) \
    X(MAP02UVSET, 2, 16, 3) \
    X(MAP02TRANSFORM, 2, 19, 1) \
    X(MAP03UVSET, 2, 20, 3) \
    X(MAP03TRANSFORM, 2, 23, 1) \
    X(MAP04UVSET, 2, 24, 3) \
    X(MAP04TRANSFORM, 2, 27, 1) \
    X(MAP05UVSET, 2, 28, 3) \
    X(MAP05TRANSFORM, 2, 31, 1) \
    X(MAP06UVSET, 3, 0, 3) \
    X(MAP06TRANSFORM, 3, 3, 1) \
    X(MAP07UVSET, 3, 4, 3) \
    X(MAP07TRANSFORM, 3, 7, 1) \
    X(MAP08UVSET, 3, 8, 3) \
    X(MAP08TRANSFORM, 3, 11, 1) \
    X(MAP09UVSET, 3, 12, 3) \
    X(MAP09TRANSFORM, 3, 15, 1) \
    X(MAP10UVSET, 3, 16, 3) \
    X(MAP10TRANSFORM, 3, 19, 1) \
    X(MAP11UVSET, 3, 20, 3) \
    X(MAP11TRANSFORM, 3, 23, 1) \
    X(SHADOWTECHNIQUESLOT, 3, 28, 2) \
    X(ALPHATEST, 3, 30, 1) \
    X(PSSMSLICETRANSITIONSENABLED, 3, 31, 1) \
    X(PSSMSLICECOUNT, 4, 0, 3) \
    X(PSSMWHICHLIGHT, 4, 3, 4)
class EnStandardMaterialDescriptor
{
public:
    enum EField : u32
    {
#define EN_FIELD_ENUM(name, word, shift, width) name,
        EN_STANDARD_MATERIAL_FIELDS(EN_FIELD_ENUM)
#undef EN_FIELD_ENUM
            FIELD_COUNT
    };
    static constexpr u32 WORD_COUNT = 5;
    static constexpr u32 USAGE_ENTRY_COUNT = 12;
    static constexpr u32 MAX_LIGHTS = 8;
    static constexpr u32 MAX_PROJECTED_MAPS = 3;
    static constexpr u32 MAP_SLOT_COUNT = 16;
    static constexpr u32 DECAL_LIMIT = 3;
    static constexpr u32 CUSTOM_LIMIT = 5;
    static const char* const IDENTIFIER; // "EnStandardMaterialDescriptor"

    // A view on the descriptor's words; the descriptor stays the caller's and needs at least WORD_COUNT words.
    explicit EnStandardMaterialDescriptor(EnMaterialDescriptor& kDescriptor);

    //-----------------------------------------------------------------------------
    // accessors
    //-----------------------------------------------------------------------------
    // A shift and a mask on one word.
    u32 Get(EField e) const { return EnGetDescriptorField(m_puWords, FIELDS[e]); }
    void Set(EField e, u32 uValue) { EnSetDescriptorField(m_puWords, FIELDS[e], uValue); }
    static const EnDescriptorField& GetField(EField e) { return FIELDS[e]; }

    // Entries 0-11; other entries leave the outputs untouched (getter) or are ignored (setter).
    void GetMapUsage(u32 uEntry, u32& uUVSet, bool& bTransformed) const;
    void SetMapUsage(u32 uEntry, u32 uUVSet, bool bTransformed);
    // The 13 one-bit map counts and the decal count.
    u32 GetTextureMapCount() const;
    void SetLightShadowBit(u32 uLight, bool bOn);
    void SetShadowTechniqueSlot(u32 uSlot) { Set(SHADOWTECHNIQUESLOT, uSlot); }
    void SetSplitShadowLight(u32 uLight) { Set(PSSMWHICHLIGHT, uLight); }
    // Bit i of the clipped field from the flag; the projection-type bit is cleared for projection 1 (parallel) and
    // set for any other value.
    void SetProjectedLightBits(u32 uIndex, bool bClipped, u32 uProjection);
    void SetProjectedShadowBits(u32 uIndex, bool bClipped, u32 uProjection);

    //-----------------------------------------------------------------------------
    // the description steps
    //-----------------------------------------------------------------------------
    // In the order GenerateDescriptor runs them.
    // The map slots of one run, in map-kind order (0 parallax ... 15 decal 2).
    using MapSlots = const EnTexturingProperty::Map* [MAP_SLOT_COUNT];

    bool DescribeTransform(const EnRenderObject* pkGeometry, bool& bSkinned);
    bool DescribeNormals(const EnRenderObject* pkGeometry, bool bSkinned, bool& bHasNormals, bool& bHasNBT);
    bool DescribeVertexColors(const EnRenderObject* pkGeometry, bool& bHasVertexColors);
    bool DescribeMaterialColorSource(const EnRenderObject* pkGeometry, const EnPropertyState* pkState,
                                     bool bHasVertexColors);
    bool DescribeSpecular(const EnRenderObject* pkGeometry, const EnPropertyState* pkState, bool& bSpecular);
    bool DescribeFog(const EnRenderObject* pkGeometry, const EnPropertyState* pkState);
    bool DescribeAlphaTest(const EnRenderObject* pkGeometry, const EnPropertyState* pkState);
    bool DescribeTextures(const EnRenderObject* pkGeometry, const EnPropertyState* pkState,
                          const EnDynamicEffectState* pkEffects, MapSlots& apkMaps, u32 uSlots, u32 uDecalLimit,
                          u32 uCustomLimit, bool bSpecular);
    bool DescribeNormalMap(const EnTexturingProperty* pkTexturing, MapSlots& apkMaps, u32& uCount);
    bool DescribeDecalMaps(const EnTexturingProperty* pkTexturing, MapSlots& apkMaps, u32& uCount, u32 uDecalLimit);
    bool DescribeCustomMaps(const EnTexturingProperty* pkTexturing, MapSlots& apkMaps, u32& uCount, u32 uCustomLimit);
    bool DescribeTextureUsages(const EnRenderObject* pkGeometry, MapSlots& apkMaps, u32 uSlots,
                               bool bHasTextureCoordinates, u32 uMapCount);
    bool DescribeBaseMap(const EnTexturingProperty* pkTexturing, MapSlots& apkMaps, u32& uCount);
    bool DescribeLights(const EnRenderObject* pkGeometry, const EnDynamicEffectState* pkEffects);
    // False when the light is refused (number 8 or more, or a class that is no light of the three kinds).
    bool DescribeLight(const EnDynamicEffect* pkLight, u32 uLightNumber, const EnRenderObject* pkGeometry);
    bool DescribeEnvironmentMap(const EnRenderObject* pkGeometry, const EnDynamicEffectState* pkEffects);
    bool DescribeProjectedLights(const EnRenderObject* pkGeometry, const EnDynamicEffectState* pkEffects);
    bool DescribeProjectedShadows(const EnRenderObject* pkGeometry, const EnDynamicEffectState* pkEffects);
    bool DescribeShadowTechnique(const EnRenderObject* pkGeometry, const EnDynamicEffectState* pkEffects);

    EnMaterialDescriptor& GetDescriptor() const { return *m_pkDescriptor; }
    u32* GetWords() const { return m_puWords; }

private:
    static const EnDescriptorField FIELDS[FIELD_COUNT];
    EnMaterialDescriptor* m_pkDescriptor;
    u32* m_puWords;
};
