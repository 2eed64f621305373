// EnSky: the scene-graph node that stands for an environment's sky; it knows the sun light that lights it and the
// atmosphere whose constants it shows.
#pragma once

#include "engine/frame/EnAtmosphere.h"
#include "engine/main/EnNode.h"

class EnLight;

class EnSky : public EnNode
{
    EN_DECLARE_RTTI(EnSky)

public:
    EnSky();
    ~EnSky() override;

    virtual void SetAtmosphere(EnAtmosphere* pkAtmosphere);
    // The sky joins the light's affected nodes and, with a shadow generator, its unaffected casters (the sky casts
    // no shadow); then the effect state is rebuilt.
    virtual void SetSunLight(EnLight* pkLight);

    EnAtmosphere* GetAtmosphere() const { return m_spAtmosphere; }
    EnLight* GetSunLight() const { return m_pkSunLight; }

protected:
    // The environment owns the light.
    EnLight* m_pkSunLight = nullptr;
    EnPointer<EnAtmosphere> m_spAtmosphere;
};
