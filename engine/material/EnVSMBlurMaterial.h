// EnVSMBlurMaterial: the generated-shader material of the variance-shadow-map blur quads. For now only its node
// library builder exists; the material's descriptor, split, declaration and graphs come with the fragment-material
// framework.
#pragma once

#include "engine/material/EnMaterialNode.h"
#include "engine/material/EnVSMBlurFragments.h"

class EnVSMBlurMaterial
{
public:
    // A new library (version 2) of the blur material's 44 fragment nodes in library order; the caller owns it. The
    // nine shared places are built by the standard library's generators.
    static EnMaterialNodeLibrary* CreateNodeLibrary();
};
