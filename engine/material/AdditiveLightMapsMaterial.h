// AdditiveLightMapsMaterial: a standard material whose projected light maps are added after the base map instead of
// being modulated by it.
#pragma once

#include "engine/material/EnStandardMaterial.h"

class AdditiveLightMapsMaterial : public EnStandardMaterial
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::AdditiveLightMapsMaterial;
    static constexpr const char* NAME = "AdditiveLightMapsMaterial";

    explicit AdditiveLightMapsMaterial(bool bAutoCreateCaches);
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    // The standard texture stage with the projected light maps moved behind the base map.
    bool ProjectedLightMapsFollowBaseMap() const override { return true; }
};
