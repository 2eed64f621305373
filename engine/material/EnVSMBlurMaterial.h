// EnVSMBlurMaterial: the generated-shader material of the variance-shadow-map blur quads. For now only its node
// library builder exists; the material's descriptor, split, declaration and graphs come with the fragment-material
// framework.
#pragma once

#include "engine/material/EnMaterialNode.h"
#include "engine/material/EnVSMBlurFragments.h"

class EnVSMBlurMaterial
{
public:
    // A new library (version 2) of the blur material's fragment nodes in library order; the caller owns it. The
    // standard library's shared fragments join it once their generators exist: until then their places are empty.
    static EnMaterialNodeLibrary* CreateNodeLibrary();
    // One fragment node built from its text; the node is new and uncounted.
    static EnMaterialFragmentNode* CreateFragment(const EnFragmentText& kText);
};
