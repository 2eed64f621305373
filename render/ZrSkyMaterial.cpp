// ZrSkyMaterial: the two sky material variants, the game's sky dome and the sky parameter block's XML.
#include "render/ZrSkyMaterial.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "engine/material/EnMaterial.h"
#include "render/ZrMaterialNodeLibraryLoader.h"

namespace
{
// Textured first, untextured second. Never destroyed at exit: a process that did not call ReleaseAll has stopped
// the engine by then, and dropping a material into it would crash.
EnPointer<EnSkyMaterial>& SkyVariant(bool bTextured)
{
    static EnPointer<EnSkyMaterial>* const s_aspVariants = new EnPointer<EnSkyMaterial>[2];
    return s_aspVariants[bTextured ? 0 : 1];
}

const char16_t* const SKY_ATTRIBUTES[ZrSkyParameters::BIT_COUNT] = {
    u"fog_color",         u"phase_constant",  u"sun_size",         u"sun_intensity",
    u"rayleigh_constant", u"mie_constant",    u"red_wavelength",   u"green_wavelength",
    u"blue_wavelength",   u"exposure",        u"skydome_radius",   u"skydome_detail",
    u"skydome_detail_axis_bias", u"skydome_detail_horizon_bias"};
} // namespace

//-----------------------------------------------------------------------------
// the sky materials
//-----------------------------------------------------------------------------

const EnRTTI ZrEnSkyMaterial::ms_RTTI{"ZrEnSkyMaterial", &EnClassRecords::EnSkyMaterial};

ZrEnSkyMaterial::ZrEnSkyMaterial(EnMaterialNodeLibrary* pkLibrary, const char* pcName)
    : EnSkyMaterial(pkLibrary, true, EnFixedString(pcName))
{
    AddDefaultFallbacks();
}

EnSkyMaterial* ZrEnSkyMaterial::Get(bool bTextured)
{
    const char* pcName = bTextured ? NAME_TEXTURED : NAME_UNTEXTURED;
    if (EnMaterial* pkFound = EnMaterial::GetMaterial(EnFixedString(pcName)))
        if (pkFound->GetRTTI()->IsKindOf(&EnSkyMaterial::ms_RTTI))
            return static_cast<EnSkyMaterial*>(pkFound);
    EnPointer<EnSkyMaterial>& rspVariant = SkyVariant(bTextured);
    if (rspVariant)
        return rspVariant;
    EnMaterialNodeLibrary* pkLibrary = nullptr;
    ZrMaterialNodeLibraryCollector kCollector;
    if (!bTextured) {
        if (!LoadMaterialNodeLibrary(kCollector, ZrPath(LIBRARY_PATH)) || kCollector.GetLibraryCount() == 0) {
            ZR_LOG_ERROR("Error loading material library for ZrEnSkyMaterial\n");
            return nullptr;
        }
        pkLibrary = kCollector.GetLibrary(0);
    }
    rspVariant = new ZrEnSkyMaterial(pkLibrary, pcName);
    return rspVariant;
}

bool ZrEnSkyMaterial::CreateAll()
{
    const bool bTextured = Get(true) != nullptr;
    const bool bUntextured = Get(false) != nullptr;
    return bTextured && bUntextured;
}

void ZrEnSkyMaterial::ReleaseAll()
{
    SkyVariant(true) = nullptr;
    SkyVariant(false) = nullptr;
}

//-----------------------------------------------------------------------------
// the sky dome
//-----------------------------------------------------------------------------

const EnRTTI ZrEnSkyDome::ms_RTTI{"ZrEnSkyDome", &EnClassRecords::EnSkyDome};

void ZrEnSkyDome::SetSkyMaterial(EnSkyMaterial* pkMaterial)
{
    m_spSkyMaterial = pkMaterial;
    SetMaterial(pkMaterial);
    m_bMaterialChanged = m_bMaterialPending = pkMaterial != nullptr;
}

//-----------------------------------------------------------------------------
// the sky parameter block
//-----------------------------------------------------------------------------

const char16_t* ZrSkyParameters::GetAttributeName(u32 uBit)
{
    return uBit < BIT_COUNT ? SKY_ATTRIBUTES[uBit] : nullptr;
}

void ZrSkyParameters::SetValue(u32 uBit, f32 fValue)
{
    if (uBit < 1 || uBit >= BIT_COUNT)
        return;
    m_afValues[uBit - 1] = fValue;
    m_uMask |= 1u << uBit;
}

void ZrSkyParameters::SetFogColor(const ZrColor& kColor)
{
    m_kFogColor = kColor;
    m_uMask |= 1u << BIT_FOG_COLOR;
}

bool ReadSkyParameters(ZrGameStream& kStream, ZrXmlNode* pkNode, ZrSkyParameters& kOut)
{
    if (!pkNode)
        return false;
    for (u32 uBit = 0; uBit < ZrSkyParameters::BIT_COUNT; ++uBit) {
        const ZrConstString16 kName(SKY_ATTRIBUTES[uBit]);
        if (!pkNode->HasAttribute(kName))
            continue;
        if (uBit == ZrSkyParameters::BIT_FOG_COLOR) {
            ZrColor kColor;
            if (!kStream.ReadColorAttribute(pkNode, kName, kColor))
                return false;
            kOut.SetFogColor(kColor);
            continue;
        }
        f32 fValue = 0.0f;
        if (!kStream.ReadFloatAttribute(pkNode, kName, fValue))
            return false;
        kOut.SetValue(uBit, fValue);
    }
    return true;
}

void WriteSkyParameters(ZrXmlNode* pkNode, const ZrSkyParameters& kParameters)
{
    if (!pkNode)
        return;
    for (u32 uBit = 0; uBit < ZrSkyParameters::BIT_COUNT; ++uBit) {
        if (!kParameters.Has(uBit))
            continue;
        const ZrConstString16 kName(SKY_ATTRIBUTES[uBit]);
        if (uBit == ZrSkyParameters::BIT_FOG_COLOR)
            ZrGameStream::WriteColorAttribute(pkNode, kName, kParameters.m_kFogColor);
        else
            ZrGameStream::WriteFloatAttribute(pkNode, kName, kParameters.GetValue(uBit));
    }
}
