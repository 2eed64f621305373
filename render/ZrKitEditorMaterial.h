// ZrKitEditorMaterial: the kit editor's layered kit. The engine half, ZrEnKitEditorMaterial, is one shared standard
// material whose base map and three decal maps are sampled by the kit node library's "KitTextureRGBASample": each
// layer's key colours are replaced by colours the mesh carries as extra data. The game half is the reflected
// material a kit mesh wears: it gives the mesh those extra data and the shared material, and sets them.
#pragma once

#include "engine/material/EnStandardMaterial.h"
#include "scene/ZrMaterial.h"

class ZrColorAlpha;
class ZrMaterialNodeLibraryCollector;

class ZrEnKitEditorMaterial : public EnStandardMaterial
{
public:
    static const EnRTTI ms_RTTI;
    static constexpr const char* NAME = "ZrEnKitEditorMaterial";
    static constexpr const char16_t* LIBRARY_PATH = u"Shaders\\KitEditorMaterialNodeLibrary.xml";
    static constexpr const char* FRAGMENT_NAME = "KitTextureRGBASample";

    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    // The shared material, its node library read from LIBRARY_PATH; false after "Error loading material library for
    // ZrEnKitEditorMaterial" when the library cannot be read (no material then). A second call keeps the first.
    static bool Create();
    static void Release();
    static ZrEnKitEditorMaterial* Get();

    // The layer's sample through the kit fragment instead of the standard texture sample.
    bool InsertBaseMap(Context& kContext, Resource* pkCoord, Resource*& rpkColor, Resource*& rpkOpacity,
                       bool bAlphaOnly) override;
    bool InsertDecalMap(Context& kContext, Resource* pkCoord, u32 uDecal, Resource*& rpkColor,
                        Resource* pkUnused) override;

private:
    explicit ZrEnKitEditorMaterial(ZrMaterialNodeLibraryCollector& collector);
    // The kit fragment fed from the map kind's sampler and coordinate and the layer's per-object constants.
    bool InsertKitSample(Context& kContext, u32 uMapKind, u32 uLayer, Resource* pkCoord, Resource*& rpkColor,
                         Resource*& rpkOpacity);
};

class ZrKitEditorMaterial : public ZrMaterial
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ELayer : u32
    {
        LAYER_BASE = 0,
        LAYER_DECAL00 = 1,
        LAYER_DECAL01 = 2,
        LAYER_DECAL02 = 3,
        LAYER_COUNT = 4,
    };
    enum EChannel : u32
    {
        CHANNEL_R = 0,
        CHANNEL_G = 1,
        CHANNEL_B = 2,
        CHANNEL_K = 3,
        CHANNEL_COUNT = 4,
    };

    // "Base", "Decal00", "Decal01", "Decal02"; null past them.
    static const char* GetLayerName(u32 layer);
    // "kColorR", "kColorG", "kColorB", "kColorK"; null past them.
    static const char* GetChannelName(u32 channel);
    // The layer of a material map: the base map and the three decal maps; LAYER_COUNT for any other map.
    static u32 GetLayerOfMap(u32 map);

    // Attaching gives the mesh's engine object the sixteen zero colours and four false flags and the shared kit
    // material, then binds as every material does; false when any of it fails. Null detaches: the extra data go.
    bool SetMesh(ZrMesh* mesh) override;

    // False when no mesh is bound, or the layer, channel or extra data is missing.
    bool SetLayerEnabled(u32 layer, bool enabled);
    bool IsLayerEnabled(u32 layer) const { return layer < LAYER_COUNT && m_abEnabled[layer]; }
    bool SetLayerColor(u32 layer, u32 channel, const ZrColorAlpha& color);
    // Every ZrMaterial property of the other: each map's texture, UV set, clamp, filter and anisotropy, then the
    // colours, alpha, blending, tests and depth.
    void CopyFrom(const ZrMaterial& other);

private:
    void RemoveExtraData();

    bool m_abEnabled[LAYER_COUNT] = {};
};
