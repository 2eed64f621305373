// ZrEnHighlightMaterial: the engine material that renders exactly like the fragment material it is made from and adds
// a highlight and glow term to the final colour, driven by four constants carried by each highlighted object.
#pragma once

#include "engine/material/EnFragmentMaterial.h"

class ZrEnHighlightMaterial : public EnFragmentMaterial
{
public:
    static const EnRTTI ms_RTTI;
    // The node library's fragment and the four per-object constants (extra-data names of the highlighted object).
    static constexpr const char* FRAGMENT_NAME = "AddHighlight";
    static constexpr const char* HIGHLIGHT_COLOR = "g_kHighlightColor";
    static constexpr const char* HIGHLIGHT_EXPONENT = "g_kHighlightExp";
    static constexpr const char* GLOW_COLOR = "g_kGlowColor";
    static constexpr const char* GLOW_FACTOR = "g_kGlowFactor";

    // Named after the base with "_H", with the base's program versions; the base is not counted.
    ZrEnHighlightMaterial(EnFragmentMaterial* pkBase, EnMaterialNodeLibrary* pkLibrary);
    ~ZrEnHighlightMaterial() override;

    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    EnFragmentMaterial* GetBaseMaterial() const { return m_pkBase; }

    // The base's graph, with "AddHighlight" placed between the final colour and the pixel output and fed by the
    // four constants (and, for a standard base, the normalised world normal and view vector).
    bool BuildGraph(BuildContext& kContext) override;
    // The base's descriptors; a standard base's carry the world normal and view vector to the pixel stage, any
    // other base answers ERROR_WRONG_DESCRIPTOR.
    u32 GenerateShaderDescArray(DescriptorEntry* pkEntries, u32 uCount) override;

private:
    EnFragmentMaterial* m_pkBase;
};
