// EnEnvironment: the environment's members, its sky click and the click's fog callback.
#include "engine/frame/EnEnvironment.h"

#include "engine/frame/EnSkyRenderView.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnRenderStateProperties.h"

#include <cmath>

EnEnvironment::EnEnvironment() : EnNode(0), m_spInner(new EnNode(0))
{
    SetAppCulled(true);
    AttachChild(m_spInner);
}

EnEnvironment::~EnEnvironment() = default;

void EnEnvironment::SetAtmosphere(EnAtmosphere* pkAtmosphere)
{
    if (m_spAtmosphere && m_spAtmosphere != pkAtmosphere && m_spAtmosphere->GetParent() == this)
        DetachChild(m_spAtmosphere);
    m_spAtmosphere = pkAtmosphere;
    if (pkAtmosphere)
        AttachChild(pkAtmosphere);
}

EnAtmosphere* EnEnvironment::CreateAtmosphere()
{
    SetAtmosphere(new EnAtmosphere);
    return m_spAtmosphere;
}

void EnEnvironment::SetSky(EnSky* pkSky)
{
    if (m_spSky && m_spSky != pkSky && m_spSky->GetParent() == m_spInner)
        m_spInner->DetachChild(m_spSky);
    m_spSky = pkSky;
    if (pkSky)
        m_spInner->AttachChild(pkSky);
}

void EnEnvironment::SetSunLight(EnLight* pkLight)
{
    if (m_spSunLight && m_spSunLight != pkLight && m_spSunLight->GetParent() == m_spInner)
        m_spInner->DetachChild(m_spSunLight);
    m_spSunLight = pkLight;
    if (pkLight)
        m_spInner->AttachChild(pkLight);
    if (m_spSky)
        m_spSky->SetSunLight(pkLight);
}

EnFogProperty* EnEnvironment::GetFogProperty()
{
    if (!m_spFog)
        m_spFog = static_cast<EnFogProperty*>(GetProperty(EnProperty::FOG));
    return m_spFog;
}

void EnEnvironment::SetFogProperty(EnFogProperty* pkFog)
{
    RemoveProperty(EnProperty::FOG);
    m_spFog = pkFog;
    if (pkFog)
        AddProperty(pkFog);
}

EnFogProperty* EnEnvironment::CreateDefaultFogProperty()
{
    EnFogProperty* pkFog = new EnFogProperty;
    pkFog->SetFog(false);
    pkFog->SetDepth(1.0f);
    pkFog->SetFogColor(EnColor(0.0f, 0.0f, 0.0f));
    SetFogProperty(pkFog);
    return GetFogProperty();
}

EnViewRenderClick* EnEnvironment::CreateSkyRenderClick(EnCamera* pkCamera)
{
    EnSkyRenderView* pkView = new EnSkyRenderView(this, pkCamera, nullptr, true);
    pkView->AppendScene(m_spInner);
    EnViewRenderClick* pkClick = new EnViewRenderClick;
    pkClick->AppendView(pkView);
    pkClick->SetPreProcessingCallback(&EnEnvironment::SkyCallback, pkView);
    pkClick->SetClearMode(EnRenderer::CLEAR_ALL);
    pkClick->SetUseRendererBackgroundColor(false);
    return pkClick;
}

bool EnEnvironment::SkyCallback(EnRenderClick* pkClick, void* pvView)
{
    auto* pkView = static_cast<EnSkyRenderView*>(pvView);
    EnEnvironment* pkEnvironment = pkView ? pkView->GetEnvironment() : nullptr;
    if (!pkClick || !pkEnvironment)
        return true;
    EnFogProperty* pkFog = pkEnvironment->GetFogProperty();
    EnColor kColor = pkFog ? pkFog->GetFogColor() : EnColor(0.0f, 0.0f, 0.0f);
    EnAtmosphere* pkAtmosphere = pkEnvironment->m_spAtmosphere;
    // A sun given to the sky alone (the game links its level's light to the dome, leaving it in its own graph)
    // still colours the fog.
    EnLight* pkSun = pkEnvironment->m_spSunLight;
    if (!pkSun && pkEnvironment->m_spSky)
        pkSun = pkEnvironment->m_spSky->GetSunLight();
    EnCamera* pkCamera = pkView->GetCamera();
    if (pkEnvironment->m_bFogFromAtmosphere && pkAtmosphere && pkSun && pkCamera) {
        const EnPoint3 kSunDirection = pkSun->GetRotate() * EnPoint3(1.0f, 0.0f, 0.0f);
        EnPoint3 kHeading = pkCamera->GetRotate() * EnPoint3(1.0f, 0.0f, 0.0f);
        kHeading.m_fZ = 0.0f;
        const f32 fLength = kHeading.Length();
        // A camera looking straight up or down has no heading: the fog keeps its colour.
        if (fLength > 0.0f) {
            kHeading = kHeading / fLength;
            pkAtmosphere->ComputeColor(kColor, kHeading, kSunDirection, false);
            if (pkFog)
                pkFog->SetFogColor(kColor);
        }
    }
    if (pkEnvironment->m_bClearWithFog) {
        pkClick->SetBackgroundColor(EnColorA(kColor.m_fR, kColor.m_fG, kColor.m_fB, 1.0f));
        pkClick->SetUseRendererBackgroundColor(false);
    } else {
        pkClick->SetUseRendererBackgroundColor(true);
    }
    return true;
}
