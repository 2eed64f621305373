// ZrKitEditorMaterial: the material that paints a kit: its maps "Base" (0), "Decal00" (8), "Decal01" (9) and
// "Decal02" (10) are generated in four key colours, and per map four replacement colours (channels R, G, B, K) turn
// them into the user's. Least form: the copy from a mesh's material, the map switches and the replacement colours
// kept; the shader that applies them comes with the rendering of materials.
#pragma once

#include "core/ZrColor.h"
#include "scene/ZrMaterial.h"

class ZrKitEditorMaterial : public ZrMaterial
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EKeyChannel : u32
    {
        CHANNEL_R = 0,
        CHANNEL_G = 1,
        CHANNEL_B = 2,
        CHANNEL_K = 3,
        CHANNEL_COUNT = 4,
    };

    ZrKitEditorMaterial();

    // The 11 maps (textures, UV sets, clamp, filter and anisotropy) and the other properties of the material.
    void CopyFrom(const ZrMaterial& material);
    // The shader flag "bEnable" followed by the map's name.
    void SetMapEnabled(u32 map, bool enabled);
    bool IsMapEnabled(u32 map) const { return map < MAP_COUNT && m_abMapEnabled[map]; }
    // One replacement colour; a map or channel out of range is logged and ignored.
    void SetColor(u32 map, u32 channel, const ZrColorAlpha& color);
    ZrColorAlpha GetColor(u32 map, u32 channel) const;
    // How many replacement colours were written (the colour-only path writes twenty at once).
    u32 GetColorWriteCount() const { return m_uColorWrites; }

private:
    bool m_abMapEnabled[MAP_COUNT] = {};
    ZrColorAlpha m_akColors[MAP_COUNT][CHANNEL_COUNT];
    u32 m_uColorWrites = 0;
};
