// AdditiveLightMapsMaterial: the standard material made with its own node library and the default fallbacks.
#include "engine/material/AdditiveLightMapsMaterial.h"

AdditiveLightMapsMaterial::AdditiveLightMapsMaterial(bool bAutoCreateCaches)
    : EnStandardMaterial(nullptr, EnFixedString(NAME), 0x1B01, 1, 0x2201, bAutoCreateCaches)
{
    AddNodeLibrary(CreateNodeLibrary());
    EnStandardMaterial::AddDefaultFallbacks();
}
