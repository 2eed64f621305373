// EnStandardMaterial: the engine's general-purpose generated-shader material and the renderer's initial default
// material. So far its name, descriptor name, flags and program versions; descriptor generation, the shade tree and
// the fallbacks arrive with the standard fragment library.
#pragma once

#include "engine/material/EnFragmentMaterial.h"

class EnStandardMaterial : public EnFragmentMaterial
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnStandardMaterial;
    static constexpr u16 VERTEX_PROGRAM_VERSION = 27;
    static constexpr u16 GEOMETRY_PROGRAM_VERSION = 0;
    static constexpr u16 PIXEL_PROGRAM_VERSION = 34;

    // "EnStandardMaterial" on the library (the standard one from CreateNodeLibrary, or a caller's).
    explicit EnStandardMaterial(EnMaterialNodeLibrary* library, bool registerWithRenderer = true);
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    const EnFixedString& GetDescriptorName() const { return m_kDescriptorName; }
    bool GetForcePerPixelLighting() const { return m_bForcePerPixelLighting; }
    bool GetShadingSaturate() const { return m_bShadingSaturate; }
    bool GetTextureSaturate() const { return m_bTextureSaturate; }
    // The fallbacks that repair failing programs; none are known yet.
    void AddDefaultFallbacks() {}

    // A new library (version 4, reference count 0) of the 74 standard fragments in their fixed order.
    static EnMaterialNodeLibrary* CreateNodeLibrary();

    // Gives the renderer base the initial default material and the counting of materials and shaders; the
    // material library's start-up calls it.
    static void InstallRendererServices();

protected:
    EnStandardMaterial(EnMaterialNodeLibrary* library, const EnFixedString& name, u16 vertexVersion,
                       u16 geometryVersion, u16 pixelVersion, bool registerWithRenderer);

private:
    EnFixedString m_kDescriptorName;
    bool m_bForcePerPixelLighting = false;
    bool m_bShadingSaturate = false;
    bool m_bTextureSaturate = false;
};
