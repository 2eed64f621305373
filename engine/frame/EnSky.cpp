// EnSky: the sun light's and the atmosphere's links.
#include "engine/frame/EnSky.h"

#include "engine/frame/EnShadowGenerator.h"
#include "engine/main/EnLight.h"

EnSky::EnSky() : EnNode(0)
{
}

EnSky::~EnSky() = default;

void EnSky::SetAtmosphere(EnAtmosphere* pkAtmosphere)
{
    m_spAtmosphere = pkAtmosphere;
}

void EnSky::SetSunLight(EnLight* pkLight)
{
    m_pkSunLight = pkLight;
    if (pkLight) {
        pkLight->AttachAffectedNode(this);
        if (EnShadowGenerator* pkGenerator = EnShadowGenerator::GetFromEffect(pkLight)) {
            EnPtrList<EnNode>& kCasters = pkGenerator->GetUnaffectedCasterNodeList();
            bool bListed = false;
            for (auto* pkPos = kCasters.GetHeadPos(); pkPos && !bListed; pkPos = pkPos->m_pkNext)
                bListed = pkPos->m_pkElement == this;
            if (!bListed)
                kCasters.AddTail(this);
        }
    }
    UpdateEffects();
}
