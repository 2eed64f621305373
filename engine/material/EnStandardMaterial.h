// EnStandardMaterial: the engine's general-purpose generated-shader material and the renderer's initial default
// material: it describes any object by the standard material descriptor, cuts it into one pass of a vertex and a
// pixel program descriptor, declares the vertex streams its programs read and binds texture transforms to the maps
// that use them. Its programs are built from the standard fragment library (CreateNodeLibrary).
//
// Sections: construction; the framework's slots; shade-tree steps in slot order; texture map kinds and coordinates;
// pass editing and fallbacks; services. The steps are built in EnStandardMaterialSteps.cpp, the two trees in
// EnStandardMaterialTrees.cpp.
#pragma once

#include "engine/material/EnFragmentMaterial.h"

class EnStandardPixelProgramDescriptor;
class EnStandardVertexProgramDescriptor;

class EnStandardMaterial : public EnFragmentMaterial
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnStandardMaterial;
    static constexpr u16 VERTEX_PROGRAM_VERSION = 27;
    static constexpr u16 GEOMETRY_PROGRAM_VERSION = 0;
    static constexpr u16 PIXEL_PROGRAM_VERSION = 34;
    static constexpr u32 MATERIAL_DESCRIPTOR_WORDS = 5;
    static constexpr u32 VERTEX_DESCRIPTOR_WORDS = 4;
    static constexpr u32 GEOMETRY_DESCRIPTOR_WORDS = 0;
    static constexpr u32 PIXEL_DESCRIPTOR_WORDS = 5;

    // The sixteen texture map kinds, in the order present maps are numbered.
    enum TextureMapKind : u32
    {
        MAP_PARALLAX = 0,
        MAP_BASE = 1,
        MAP_NORMAL = 2,
        MAP_DARK = 3,
        MAP_DETAIL = 4,
        MAP_BUMP = 5,
        MAP_GLOSS = 6,
        MAP_GLOW = 7,
        MAP_CUSTOM00 = 8,
        MAP_CUSTOM04 = 12,
        MAP_DECAL00 = 13,
        MAP_DECAL02 = 15,
        MAP_KIND_COUNT = 16,
    };
    // Sample kinds of InsertTextureSample.
    enum SampleKind : u32
    {
        SAMPLE_RGBA = 0,
        SAMPLE_RGB = 1,
        SAMPLE_PROJECTED = 2,
        SAMPLE_CUBE = 3,
        SAMPLE_ALPHA_ONLY = 4,
    };
    // How InsertTextureSample folds a sample into the running value.
    enum TextureCombine : u32
    {
        COMBINE_MULTIPLY = 0,
        COMBINE_ADD = 1,
        COMBINE_LERP = 2,
    };
    // Light kinds of the per-light steps (the fragments' LightType).
    enum LightKind : u32
    {
        LIGHT_DIRECTIONAL = 0,
        LIGHT_POINT = 1,
        LIGHT_SPOT = 2,
    };
    using Resource = EnMaterialResource;

    //-----------------------------------------------------------------------------
    // construction
    //-----------------------------------------------------------------------------
    // "EnStandardMaterial", versions 27, 0, 34, on the library (the standard one from CreateNodeLibrary, or a
    // caller's); with the flag the current renderer gives it its program caches.
    explicit EnStandardMaterial(EnMaterialNodeLibrary* library, bool bAutoCreateCaches = true);
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    const EnFixedString& GetDescriptorName() const { return m_kDescriptorName; }
    bool GetForcePerPixelLighting() const { return m_bForcePerPixelLighting; }
    bool GetShadingSaturate() const { return m_bShadingSaturate; }
    bool GetTextureSaturate() const { return m_bTextureSaturate; }

    //-----------------------------------------------------------------------------
    // the framework's slots
    //-----------------------------------------------------------------------------
    u32 GetMaterialDescriptorSize() override { return MATERIAL_DESCRIPTOR_WORDS; }
    u32 GetVertexProgramDescriptorSize() override { return VERTEX_DESCRIPTOR_WORDS; }
    u32 GetGeometryProgramDescriptorSize() override { return GEOMETRY_DESCRIPTOR_WORDS; }
    u32 GetPixelProgramDescriptorSize() override { return PIXEL_DESCRIPTOR_WORDS; }
    // The twelve fallbacks below, in their fixed order, then the base's (none).
    void AddDefaultFallbacks() override;
    // False only without a property state (the descriptor untouched).
    bool GenerateDescriptor(EnRenderObject* pkGeometry, EnPropertyState* pkState, EnDynamicEffectState* pkEffects,
                            EnMaterialDescriptor& kDescriptor) override;
    // No geometry program: nothing to build.
    bool GenerateGeometryShadeTree(Context&, EnGPUProgramDescriptor*) override { return true; }
    // One pass; ERROR_WRONG_DESCRIPTOR (pass count 0) for a descriptor of another kind.
    u32 GenerateShaderDescArray(EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor* pkPasses, u32 uMaxPasses,
                                u32& uPassCount) override;
    // 4 without a vertex program, plus 1 without a pixel program; the geometry program is not looked at.
    u32 VerifyShaderPrograms(EnGPUProgram* pkVertex, EnGPUProgram* pkGeometry, EnGPUProgram* pkPixel) override;
    // "TexTransform" uniforms (any letter case) are bound to the transform of the first map kind reading their
    // output; every other resource as the framework binds it.
    bool AddResourceToShaderConstantMap(EnShader* pkShader, EnShaderConstantMap* pkMap, EnMaterialResource* pkResource,
                                        EnGPUProgramDescriptor* pkVertex, EnGPUProgramDescriptor* pkGeometry,
                                        EnGPUProgramDescriptor* pkPixel, const ObjectOffsetArray& kOffsets, u32 uPass,
                                        u32 uProgramType) override;
    // The current renderer's new shader for the descriptor; null without a renderer.
    EnShader* CreateShader(EnMaterialDescriptor* pkDescriptor) override;
    // The vertex declaration of the descriptor, handed to the shader; false when it cannot be made or an instanced
    // object has more than five texture-coordinate sets.
    bool InitializeShader(EnShader* pkShader, EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor* pkPasses,
                          u32 uPassCount) override;
    // The two shade trees; false, the graph abandoned, when a step fails or the descriptor is of another kind.
    bool GenerateVertexShadeTree(Context& kContext, EnGPUProgramDescriptor* pkDescriptor) override;
    bool GeneratePixelShadeTree(Context& kContext, EnGPUProgramDescriptor* pkDescriptor) override;

    //-----------------------------------------------------------------------------
    // shade-tree steps in slot order
    //-----------------------------------------------------------------------------
    // Derived materials replace single steps. Resources are null when absent; results passed by reference are
    // written on success only, except where a step clears them at entry. Every step answers false when the graph
    // cannot be completed, and the program is then abandoned.
    // 1-7: geometry.
    virtual bool InsertPositionTransform(Context& kContext, u32 uTransform, Resource*& rpkWorldPos,
                                         Resource*& rpkWorldMatrix);
    virtual bool InsertNormalTransform(Context& kContext, u32 uNormal, Resource* pkWorldMatrix,
                                       Resource*& rpkWorldNormal, Resource*& rpkWorldBinormal,
                                       Resource*& rpkWorldTangent);
    // Builds nothing here.
    virtual bool CustomizeWorldSpace(Context& kContext, EnGPUProgramDescriptor* pkDescriptor, Resource*& rpkWorldPos,
                                     Resource*& rpkWorldNormal);
    virtual bool InsertProjection(Context& kContext, bool bViewPosition, Resource* pkWorldPos, Resource*& rpkProjPos,
                                  Resource*& rpkViewPos);
    virtual bool InsertViewVector(Context& kContext, Resource* pkWorldPos, Resource* pkWorldNormal,
                                  Resource* pkWorldBinormal, Resource* pkWorldTangent, bool bTangentSpace,
                                  Resource*& rpkWorldView, Resource*& rpkTangentView);
    virtual bool InsertReflection(Context& kContext, Resource* pkWorldNormal, bool bNormalize, Resource* pkWorldView,
                                  Resource*& rpkReflection);
    virtual bool InsertVertexTransformPipeline(Context& kContext, Resource* pkProjectedOutput,
                                               EnGPUProgramDescriptor* pkDescriptor, bool bNeedsView,
                                               bool bNeedsViewPosition, Resource*& rpkWorldPos,
                                               Resource*& rpkViewPos, Resource*& rpkProjPos,
                                               Resource*& rpkWorldNormal, Resource*& rpkWorldView);
    // 8-16: material colours, fog, coordinates and vertex lighting.
    virtual bool InsertMaterialColors(Context& kContext, bool bSpecular, u32 uColorMode, u32 uLightingMode,
                                      Resource*& rpkDiffuse, Resource*& rpkSpecular, Resource*& rpkSpecularPower,
                                      Resource*& rpkAmbient, Resource*& rpkEmissive, Resource*& rpkOpacity);
    virtual bool InsertVertexFog(Context& kContext, Resource* pkViewPos, u32 uFogType);
    virtual bool InsertVertexTexCoordOutputs(Context& kContext, EnGPUProgramDescriptor* pkDescriptor,
                                             Resource* pkWorldPos, Resource* pkWorldNormal, Resource* pkReflection);
    // The projected position is not used.
    virtual bool InsertVertexTexCoordsAndFog(Context& kContext, EnGPUProgramDescriptor* pkDescriptor,
                                             Resource* pkWorldPos, Resource* pkWorldNormal, Resource* pkReflection,
                                             Resource* pkViewPos, Resource* pkProjPos);
    virtual bool InsertTexCoordSets(Context& kContext, EnGPUProgramDescriptor* pkDescriptor, Resource** ppkCoords,
                                    u32 uArraySize, u32& uCount);
    // Appends the environment, projected light and projected shadow coordinates after uCount, raising it.
    virtual bool InsertDynamicEffectTexCoords(Context& kContext, Resource** ppkCoords, u32 uUnused,
                                              Resource* pkWorldPos, Resource* pkWorldNormal, Resource* pkReflection,
                                              u32 uEnvironmentType, u32 uProjLightCount, u32 uProjLightTypes,
                                              u32 uProjShadowCount, u32 uProjShadowTypes, u32& uCount);
    virtual bool InsertTexTransform(Context& kContext, Resource* pkInput, Resource*& rpkOutput, const char* pcSetName,
                                    u32 uIndex, u32 uTransformFlag);
    // No coordinate, and true, for projection type 0, object type 0 or a missing source vector.
    virtual bool InsertProjectedTexCoords(Context& kContext, Resource* pkWorldPos, Resource* pkWorldNormal,
                                          Resource* pkReflection, u32 uObjectType, u32 uProjectionType,
                                          u32 uInstance, Resource*& rpkCoord);
    virtual bool InsertVertexLighting(Context& kContext, EnGPUProgramDescriptor* pkDescriptor, Resource* pkWorldPos,
                                      Resource* pkWorldNormal, Resource* pkWorldView);
    // 17-20: pixel inputs and the texture stage.
    virtual bool InsertPixelGeometryInputs(Context& kContext, EnGPUProgramDescriptor* pkDescriptor,
                                           Resource*& rpkWorldPos, Resource*& rpkWorldNormal,
                                           Resource*& rpkWorldBinormal, Resource*& rpkWorldTangent,
                                           Resource*& rpkWorldView, Resource*& rpkTangentView);
    virtual bool InsertPixelLightingInputs(Context& kContext, EnGPUProgramDescriptor* pkDescriptor, u32 uLightCount,
                                           bool bSpecular, u32& uLightingMode, Resource*& rpkDiffuse,
                                           Resource*& rpkSpecular, Resource*& rpkSpecularPower, Resource*& rpkGloss,
                                           Resource*& rpkAmbient, Resource*& rpkEmissive, Resource*& rpkTextureColor,
                                           Resource*& rpkSecondAccum, Resource*& rpkFinalDiffuse,
                                           Resource*& rpkFinalSpecular, Resource*& rpkOpacity,
                                           Resource*& rpkLightDiffuse, Resource*& rpkLightSpecular,
                                           Resource*& rpkLightAmbient);
    virtual bool InsertPixelTexCoordInputs(Context& kContext, EnGPUProgramDescriptor* pkDescriptor,
                                           Resource** ppkCoords, u32 uArraySize, u32& uStandardCount,
                                           u32& uProjectedCount);
    // Whether the projected light maps follow the base map (added to its colour) instead of preceding it.
    virtual bool ProjectedLightMapsFollowBaseMap() const { return false; }
    virtual bool InsertTextureMaps(Context& kContext, EnGPUProgramDescriptor* pkDescriptor, Resource*& rpkWorldPos,
                                   Resource*& rpkWorldNormal, Resource*& rpkWorldBinormal, Resource*& rpkWorldTangent,
                                   Resource*& rpkWorldView, Resource*& rpkTangentView, Resource*& rpkDiffuse,
                                   Resource*& rpkSpecular, Resource*& rpkSpecularPower, Resource*& rpkGloss,
                                   Resource*& rpkAmbient, Resource*& rpkEmissive, Resource*& rpkOpacity,
                                   Resource*& rpkLightAmbient, Resource*& rpkLightDiffuse,
                                   Resource*& rpkLightSpecular, Resource*& rpkTextureColor,
                                   Resource*& rpkSecondAccum, u32& uMapsConsumed, Resource** ppkCoords,
                                   u32 uStandardCount, u32 uProjectedCount);
    // 21-22.
    virtual bool InsertShadingCoefficients(Context& kContext, Resource* pkEmissive, Resource* pkDiffuse,
                                           Resource* pkAmbient, Resource* pkSpecular, Resource* pkLightSpecular,
                                           Resource* pkLightDiffuse, Resource* pkLightAmbient,
                                           Resource*& rpkDiffuseCoefficient, Resource*& rpkSpecularCoefficient);
    // The pixel world position, last, computes the coordinates of environment types 1 and 2 per pixel.
    virtual bool InsertBumpEnvGlowMaps(Context& kContext, EnGPUProgramDescriptor* pkDescriptor,
                                       Resource*& rpkWorldNormal, Resource* pkWorldView, Resource* pkOpacity,
                                       Resource*& rpkDiffuse, Resource*& rpkSpecular, Resource* pkGloss,
                                       u32& uMapsConsumed, Resource** ppkCoords, u32 uStandardCount,
                                       u32 uProjectedCount, Resource* pkWorldPos);
    // 23-33: the texture maps.
    virtual bool InsertParallaxOffset(Context& kContext, Resource*& rpkCoord, Resource* pkTangentView);
    virtual bool InsertBaseMap(Context& kContext, Resource* pkCoord, Resource*& rpkColor, Resource*& rpkOpacity,
                               bool bAlphaOnly);
    virtual bool InsertNormalMap(Context& kContext, Resource* pkCoord, u32 uNormalMapType, Resource*& rpkWorldNormal,
                                 Resource* pkWorldBinormal, Resource* pkWorldTangent);
    virtual bool InsertDarkMap(Context& kContext, Resource* pkCoord, Resource*& rpkColor, Resource* pkUnused);
    virtual bool InsertDetailMap(Context& kContext, Resource* pkCoord, Resource*& rpkColor, Resource* pkUnused);
    virtual bool InsertGlossMap(Context& kContext, Resource* pkCoord, Resource*& rpkGloss);
    virtual bool InsertBumpMap(Context& kContext, Resource* pkCoord, Resource*& rpkBumpOffset);
    virtual bool InsertGlowMap(Context& kContext, Resource* pkCoord, Resource*& rpkColor, Resource* pkUnused);
    // A hook for derived materials' custom maps: builds nothing here. The twelve values are those the texture
    // stage received; the last but one is the texture colour being built.
    virtual bool InsertCustomMaps(Context& kContext, EnGPUProgramDescriptor* pkDescriptor, u32& uMapsConsumed,
                                  Resource** ppkCoords, u32 uStandardCount, Resource*& rpkDiffuse,
                                  Resource*& rpkSpecular, Resource*& rpkSpecularPower, Resource*& rpkGloss,
                                  Resource*& rpkAmbient, Resource*& rpkEmissive, Resource*& rpkOpacity,
                                  Resource*& rpkLightAmbient, Resource*& rpkLightDiffuse,
                                  Resource*& rpkLightSpecular, Resource*& rpkTextureColor,
                                  Resource*& rpkSecondAccum);
    virtual bool InsertEnvironmentMap(Context& kContext, u32 uEnvironmentType, Resource* pkCoord, Resource* pkUnused,
                                      Resource*& rpkSpecular, Resource* pkBumpOffset, Resource* pkGloss);
    virtual bool InsertDecalMap(Context& kContext, Resource* pkCoord, u32 uDecal, Resource*& rpkColor,
                                Resource* pkUnused);
    // 34-38: projected maps and lights.
    virtual bool InsertProjectedLightMap(Context& kContext, Resource* pkCoord, u32 uIndex, bool bPerspective,
                                         bool bClipped, Resource* pkWorldPos, Resource*& rpkAccum, Resource* pkUnused);
    virtual bool InsertProjectedShadowMap(Context& kContext, Resource* pkCoord, u32 uIndex, bool bPerspective,
                                          bool bClipped, Resource* pkWorldPos, Resource*& rpkAccum,
                                          Resource* pkUnused);
    // Point, then directional, then spot lights; shadowed only with a shadow manager.
    virtual bool InsertLights(Context& kContext, u32 uSliceCount, u32 uPSSMWhichLight, bool bTransitions,
                              bool bSpecular, u32 uPointCount, u32 uDirectionalCount, u32 uSpotCount,
                              u32 uShadowMask, u32 uShadowTechnique, Resource* pkWorldPos, Resource* pkWorldNormal,
                              Resource* pkWorldView, Resource* pkSpecularPower, Resource*& rpkAmbient,
                              Resource*& rpkDiffuse, Resource*& rpkSpecular);
    virtual bool InsertLightShadow(Context& kContext, u32 uSliceCount, bool bTransitions, u32 uLightIndex,
                                   u32 uLightKind, u32 uShadowIndex, Resource* pkWorldPos, Resource* pkWorldNormal,
                                   u32 uShadowTechnique, Resource*& rpkShadow);
    virtual bool InsertLight(Context& kContext, u32 uLightIndex, u32 uLightKind, u32 uIndex, Resource* pkWorldPos,
                             Resource* pkWorldNormal, Resource* pkWorldView, Resource* pkSpecularPower,
                             Resource*& rpkAmbient, Resource*& rpkDiffuse, Resource*& rpkSpecular, bool bSpecular,
                             Resource* pkShadow);
    // 39-42: fog, alpha test, lighting combination and the final colour.
    virtual bool InsertPixelFog(Context& kContext, EnGPUProgramDescriptor* pkDescriptor, Resource* pkColor,
                                Resource*& rpkFogged);
    virtual bool InsertAlphaTest(Context& kContext, EnGPUProgramDescriptor* pkDescriptor, Resource* pkOpacity);
    virtual bool InsertLightingCombine(Context& kContext, EnGPUProgramDescriptor* pkDescriptor, Resource* pkEmissive,
                                       Resource* pkDiffuse, Resource* pkAmbient, Resource* pkSpecular,
                                       Resource* pkLightSpecular, Resource* pkLightDiffuse, Resource* pkLightAmbient,
                                       Resource* pkGloss, Resource* pkTextureColor, Resource* pkSecondAccum,
                                       u32 uLightingMode, Resource*& rpkSpecularOut, Resource*& rpkDiffuseOut);
    virtual bool InsertFinalColor(Context& kContext, EnGPUProgramDescriptor* pkDescriptor, Resource* pkDiffuse,
                                  Resource* pkSpecular, Resource* pkOpacity);
    // 43-50, 53-55: arithmetic, by the operands' exact types.
    virtual bool InsertNormalize(Context& kContext, Resource*& rpkValue);
    // A missing or mismatched second operand passes the first through; a missing first passes the second.
    virtual bool InsertAdd(Context& kContext, Resource* pkFirst, Resource* pkSecond, Resource*& rpkResult);
    virtual bool InsertMultiply(Context& kContext, Resource* pkFirst, Resource* pkSecond, Resource*& rpkResult);
    virtual bool InsertMultiplyAdd(Context& kContext, Resource* pkFirst, Resource* pkSecond, Resource* pkThird,
                                   Resource*& rpkResult);
    virtual bool InsertLerp(Context& kContext, Resource* pkFrom, Resource* pkTo, Resource* pkAmount,
                            Resource*& rpkResult);
    virtual bool InsertScale(Context& kContext, Resource* pkValue, Resource* pkScalar, Resource*& rpkResult);
    virtual bool InsertSaturate(Context& kContext, Resource* pkValue, Resource*& rpkResult);
    virtual bool InsertMultiplyScalarSatAdd(Context& kContext, Resource* pkFirst, Resource* pkSecond,
                                            Resource* pkScalar, Resource*& rpkResult);
    // 51-52: sampling.
    virtual bool InsertTextureSample(Context& kContext, const EnFixedString& kTexture, u32 uInstance, u32 uCombine,
                                     u32 uSampleKind, Resource* pkCoord, Resource* pkRunning, Resource* pkScale,
                                     Resource*& rpkColor, Resource*& rpkOpacity);
    virtual bool InsertTextureSampleByKind(Context& kContext, u32 uTextureEnum, u32 uCombine, u32 uSampleKind,
                                           Resource* pkCoord, Resource* pkRunning, Resource* pkScale,
                                           Resource*& rpkColor, Resource*& rpkOpacity);
    virtual bool InsertSplitColorAndOpacity(Context& kContext, Resource* pkValue, Resource*& rpkColor,
                                            Resource*& rpkOpacity);
    virtual bool InsertSplitRGBA(Context& kContext, Resource* pkValue, Resource*& rpkRed, Resource*& rpkGreen,
                                 Resource*& rpkBlue, Resource*& rpkAlpha);
    // Links the output to the input, through a conversion fragment where the pair needs one.
    virtual bool InsertConversion(Context& kContext, Resource* pkOutput, Resource* pkInput);

    //-----------------------------------------------------------------------------
    // texture map kinds and coordinates
    //-----------------------------------------------------------------------------
    // The number of present maps of kinds 0..kind, minus one; -1 for kinds 16 and above.
    static int GetTextureIndexOfMapKind(u32 uKind, const EnStandardPixelProgramDescriptor& kPixel);
    static bool HasMapKind(u32 uKind, const EnStandardPixelProgramDescriptor& kPixel);
    // Sets or clears the kind's presence (a decal kind adds or removes one decal); false for kinds 16 and above.
    static bool SetMapKind(u32 uKind, bool bPresent, EnStandardPixelProgramDescriptor& kPixel);
    // Names of the map kinds (0-15) and of the shadow and noise textures (23-47); false for other enums.
    static bool GetTextureNameAndIndex(u32 uTextureEnum, EnFixedString& kName, u32& uInstance);
    static int GetUVSetOfMapKind(u32 uKind, const EnStandardPixelProgramDescriptor& kPixel);
    // The coordinate resource the kind's map reads, or null.
    static EnMaterialResource* GetTexCoordOfMapKind(u32 uKind, const EnStandardPixelProgramDescriptor& kPixel,
                                                    EnMaterialResource* const* ppkCoordinates, u32 uCoordinateCount);
    // From one usage per present map (at most 16), the vertex outputs and each map's output; true.
    static bool AssignTextureCoordinates(const int* piUVSets, const bool* pbTransformed, u32 uCount,
                                         EnStandardVertexProgramDescriptor& kVertex,
                                         EnStandardPixelProgramDescriptor& kPixel);
    // The predefined texture-transform mapping and instance of a map kind; false for other kinds.
    static bool GetTextureTransformMapping(u32 uKind, u32& uMappingId, u32& uInstance);
    // 1 for 0, else four times the value.
    static u32 DecodePSSMSliceCount(u32 uValue) { return uValue == 0 ? 1 : 4 * uValue; }

    //-----------------------------------------------------------------------------
    // pass editing and fallbacks
    //-----------------------------------------------------------------------------
    // Built in EnStandardMaterialFallbacks.cpp.
    // All have the framework's fallback signature; the descriptor is read only for texture usages. A function that
    // cannot help answers false and changes nothing. Pass-adding ones keep the last pass record free.
    // Moves the larger half of the failing pass's per-pixel lights (spot first, then directional, then point; the
    // last of each kind) into a new additive pass behind it; shadow bits and the split-shadow light follow them.
    static bool MovePixelLightsToNewPass(EnMaterialDescriptor* pkDescriptor, u32 uFailureCode, u32 uPass,
                                         RenderPassDescriptor* pkPasses, u32 uMaxPasses, u32& uPassCount,
                                         u32& uFallbackData);
    // Takes the map of that kind out of the pixel descriptor; its output goes too when no other map reads it, and
    // every map reading a higher output is lowered. False when the pass has no such map.
    static bool DropMapFromPass(u32 uKind, EnGPUProgramDescriptor* pkVertex, EnGPUProgramDescriptor* pkPixel);
    static bool DropPSSMShadowFallback(EnMaterialDescriptor* pkDescriptor, u32 uFailureCode, u32 uPass,
                                       RenderPassDescriptor* pkPasses, u32 uMaxPasses, u32& uPassCount,
                                       u32& uFallbackData);
    static bool DropPSSMThenSplitPixelLightsFallback(EnMaterialDescriptor* pkDescriptor, u32 uFailureCode, u32 uPass,
                                                     RenderPassDescriptor* pkPasses, u32 uMaxPasses, u32& uPassCount,
                                                     u32& uFallbackData);
    static bool DropShadowMapsFallback(EnMaterialDescriptor* pkDescriptor, u32 uFailureCode, u32 uPass,
                                       RenderPassDescriptor* pkPasses, u32 uMaxPasses, u32& uPassCount,
                                       u32& uFallbackData);
    static bool DropShadowsThenSplitPixelLightsFallback(EnMaterialDescriptor* pkDescriptor, u32 uFailureCode,
                                                        u32 uPass, RenderPassDescriptor* pkPasses, u32 uMaxPasses,
                                                        u32& uPassCount, u32& uFallbackData);
    static bool SplitVertexLightsFallback(EnMaterialDescriptor* pkDescriptor, u32 uFailureCode, u32 uPass,
                                          RenderPassDescriptor* pkPasses, u32 uMaxPasses, u32& uPassCount,
                                          u32& uFallbackData);
    static bool SplitEnvGlowPassFallback(EnMaterialDescriptor* pkDescriptor, u32 uFailureCode, u32 uPass,
                                         RenderPassDescriptor* pkPasses, u32 uMaxPasses, u32& uPassCount,
                                         u32& uFallbackData);
    static bool DropShadowsThenSplitEnvGlowFallback(EnMaterialDescriptor* pkDescriptor, u32 uFailureCode, u32 uPass,
                                                    RenderPassDescriptor* pkPasses, u32 uMaxPasses, u32& uPassCount,
                                                    u32& uFallbackData);
    static bool DropParallaxMapFallback(EnMaterialDescriptor* pkDescriptor, u32 uFailureCode, u32 uPass,
                                        RenderPassDescriptor* pkPasses, u32 uMaxPasses, u32& uPassCount,
                                        u32& uFallbackData);
    static bool DropParallaxThenSplitPixelLightsFallback(EnMaterialDescriptor* pkDescriptor, u32 uFailureCode,
                                                         u32 uPass, RenderPassDescriptor* pkPasses, u32 uMaxPasses,
                                                         u32& uPassCount, u32& uFallbackData);
    static bool DropPSSMParallaxThenSplitPixelLightsFallback(EnMaterialDescriptor* pkDescriptor, u32 uFailureCode,
                                                             u32 uPass, RenderPassDescriptor* pkPasses,
                                                             u32 uMaxPasses, u32& uPassCount, u32& uFallbackData);
    static bool DropShadowsParallaxThenSplitPixelLightsFallback(EnMaterialDescriptor* pkDescriptor, u32 uFailureCode,
                                                                u32 uPass, RenderPassDescriptor* pkPasses,
                                                                u32 uMaxPasses, u32& uPassCount, u32& uFallbackData);
    // Copies the failing pass into a new pass right behind it (later passes move up) and marks it additive: alpha
    // override and blend, previous source blend, modes 0. False when only the last record is free or the failing
    // pass is not one of the passes.
    static bool InsertAdditivePass(RenderPassDescriptor* pkPasses, u32 uPass, u32 uMaxPasses, u32& uPassCount);

    //-----------------------------------------------------------------------------
    // services
    //-----------------------------------------------------------------------------
    // A new library (version 4, reference count 0) of the 74 standard fragments in their fixed order.
    static EnMaterialNodeLibrary* CreateNodeLibrary();
    // Gives the renderer base the initial default material and the counting of materials and shaders; the
    // material library's start-up calls it.
    static void InstallRendererServices();

protected:
    // For derived materials: their name, library and program versions.
    EnStandardMaterial(EnMaterialNodeLibrary* library, const EnFixedString& name, u16 vertexVersion,
                       u16 geometryVersion, u16 pixelVersion, bool bAutoCreateCaches);

    EnFixedString m_kDescriptorName;
    // Inserts a fresh copy of the library fragment; null when the libraries have none.
    EnMaterialNode* InsertFragment(Context& kContext, const char* pcName) const;

    bool m_bForcePerPixelLighting = false;
    bool m_bShadingSaturate = false;
    bool m_bTextureSaturate = false;
};
