// ZrSkyMaterial: the game's two sky materials, the sky dome that wears one, and the sky parameter block that the
// atmosphere and its points read and write. The textured variant is the engine sky material as it is; the untextured
// one reads the sky node library first, whose cube-map fragment samples nothing, so a sky without cube maps shows the
// atmosphere alone.
#pragma once

#include "core/ZrColor.h"
#include "engine/frame/EnSkyDome.h"
#include "engine/frame/EnSkyMaterial.h"

class ZrGameStream;
class ZrXmlNode;

class ZrEnSkyMaterial : public EnSkyMaterial
{
public:
    static const EnRTTI ms_RTTI;
    static constexpr const char* NAME_TEXTURED = "ZrEnSkyMaterial_T";
    static constexpr const char* NAME_UNTEXTURED = "ZrEnSkyMaterial_NT";
    static constexpr const char16_t* LIBRARY_PATH = u"Shaders\\SkyMaterialNodeLibrary.xml";

    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    // The engine's material of the variant's name when it is a sky material, else a new one kept in the variants'
    // table; null after "Error loading material library for ZrEnSkyMaterial" when the untextured variant's library
    // cannot be read.
    static EnSkyMaterial* Get(bool bTextured);
    // The textured, then the untextured variant; false when either fails.
    static bool CreateAll();
    static void ReleaseAll();

private:
    ZrEnSkyMaterial(EnMaterialNodeLibrary* pkLibrary, const char* pcName);
};

// A sky dome holding its sky material; the two flags say the material was set and is still to be applied.
class ZrEnSkyDome : public EnSkyDome
{
public:
    static const EnRTTI ms_RTTI;
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    void SetSkyMaterial(EnSkyMaterial* pkMaterial);
    EnSkyMaterial* GetSkyMaterial() const { return m_spSkyMaterial; }
    bool IsMaterialChanged() const { return m_bMaterialChanged; }
    bool IsMaterialPending() const { return m_bMaterialPending; }

private:
    EnPointer<EnSkyMaterial> m_spSkyMaterial;
    bool m_bMaterialChanged = false;
    bool m_bMaterialPending = false;
};

// The fourteen sky values in their bit order, with the mask of those given.
struct ZrSkyParameters
{
    enum EBit : u32
    {
        BIT_FOG_COLOR = 0,
        BIT_PHASE_CONSTANT,
        BIT_SUN_SIZE,
        BIT_SUN_INTENSITY,
        BIT_RAYLEIGH_CONSTANT,
        BIT_MIE_CONSTANT,
        BIT_RED_WAVELENGTH,
        BIT_GREEN_WAVELENGTH,
        BIT_BLUE_WAVELENGTH,
        BIT_EXPOSURE,
        BIT_SKYDOME_RADIUS,
        BIT_SKYDOME_DETAIL,
        BIT_SKYDOME_DETAIL_AXIS_BIAS,
        BIT_SKYDOME_DETAIL_HORIZON_BIAS,
        BIT_COUNT,
    };

    ZrColor m_kFogColor{1.0f, 1.0f, 1.0f};
    // Bits 1 to 13, in order.
    f32 m_afValues[BIT_COUNT - 1] = {};
    u32 m_uMask = 0;

    // The XML attribute of a bit; null past them.
    static const char16_t* GetAttributeName(u32 uBit);
    bool Has(u32 uBit) const { return uBit < BIT_COUNT && (m_uMask & (1u << uBit)) != 0; }
    // Bits 1 to 13; 0 for the fog colour or past them.
    f32 GetValue(u32 uBit) const { return uBit >= 1 && uBit < BIT_COUNT ? m_afValues[uBit - 1] : 0.0f; }
    void SetValue(u32 uBit, f32 fValue);
    void SetFogColor(const ZrColor& kColor);
};

// Every attribute of the table present in the node is read and its bit set; false when one cannot be read.
bool ReadSkyParameters(ZrGameStream& kStream, ZrXmlNode* pkNode, ZrSkyParameters& kOut);
// Every attribute whose bit is set is written.
void WriteSkyParameters(ZrXmlNode* pkNode, const ZrSkyParameters& kParameters);
