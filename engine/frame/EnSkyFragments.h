// EnSkyFragments: the sky material's two fragment libraries, the sky library (transforms, cube maps, blending,
// horizon bias) and the atmosphere library (constant splits, path, scattering integral, phases, tone mapping), kept
// as literal fragment texts in library order.
#pragma once

#include "engine/material/fragments/EnFragmentText.h"

class EnMaterialNodeLibrary;

class EnSkyFragments
{
public:
    static constexpr u32 LIBRARY_VERSION = 1;
    // The sky library holds "CalcViewVector" twice; look-ups find the first.
    static constexpr u32 SKY_COUNT = 12;
    static constexpr u32 ATMOSPHERE_COUNT = 9;

    // New libraries (version 1) holding the fragments in table order; the caller owns them.
    static EnMaterialNodeLibrary* CreateSkyLibrary();
    static EnMaterialNodeLibrary* CreateAtmosphereLibrary();

    // The texts in library order, for the libraries' builders and their tests.
    static const EnFragmentText& GetSkyText(u32 uIndex);
    static const EnFragmentText& GetAtmosphereText(u32 uIndex);
};
