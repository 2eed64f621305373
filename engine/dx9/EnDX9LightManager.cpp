// EnDX9LightManager: per-draw light selection with revision checks, index allocation over 4,096 slots, and the
// resets around frames and device resets.
#include "engine/dx9/EnDX9LightManager.h"

#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnLight.h"

#include <algorithm>
#include <cmath>
#include <limits>

EnDX9LightManager::EnDX9LightManager(EnDX9RenderStateCache* cache, IDirect3DDevice9* device)
    : m_pkCache(cache), m_pkDevice(device), m_kUsed(INDEX_COUNT, false)
{
    if (m_pkDevice)
        m_pkDevice->AddRef();
    ResetLightingStates();
}

EnDX9LightManager::~EnDX9LightManager()
{
    for (auto& [light, entry] : m_kLights) {
        if (light->GetRendererData() == entry)
            light->SetRendererData(nullptr);
        m_kUsed[entry->m_uIndex] = false;
        delete entry;
    }
    m_kLights.clear();
    m_kActive.clear();
    if (m_pkDevice)
        m_pkDevice->Release();
}

const EnDX9LightManager::Entry* EnDX9LightManager::FindEntry(const EnDynamicEffect* light) const
{
    return light ? static_cast<const Entry*>(light->GetRendererData()) : nullptr;
}

void EnDX9LightManager::ApplyLighting(const EnDynamicEffectState* effects, u32 texturingFlags, bool baseMapHasTexture,
                                      u32 vertexColorFlags)
{
    m_uApplyMode = (texturingFlags >> 1) & 7;
    if (baseMapHasTexture && m_uApplyMode == 0) {
        m_pkCache->SetRenderState(D3DRS_LIGHTING, 0);
        return;
    }
    const u32 source = (vertexColorFlags >> 4) & 3;
    const u32 mode = (vertexColorFlags >> 3) & 1;
    if (mode == 0) {
        if (source == 1 || source == 3) {
            m_pkCache->SetRenderState(D3DRS_LIGHTING, 0);
            return;
        }
        m_bLightingNeeded = false;
        if (m_uLastVertexColorSource == 1) {
            m_pkCache->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL);
            m_pkCache->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
            m_pkCache->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
            m_uLastVertexColorSource = 0;
        }
    } else {
        if (source != m_uLastVertexColorSource) {
            if (source == 0) {
                m_pkCache->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL);
                m_pkCache->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
                m_pkCache->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
            } else if (source == 1) {
                m_pkCache->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_COLOR1);
                m_pkCache->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
                m_pkCache->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
            } else if (source == 2) {
                m_pkCache->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL);
                m_pkCache->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
                m_pkCache->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
            }
            m_uLastVertexColorSource = source;
        }
        m_bLightingNeeded = true;
    }
    m_pkCache->SetRenderState(D3DRS_LIGHTING, 1);
    if (m_bLastValid && effects == m_pkLastEffects && m_bLightingNeeded == m_bLastLightingNeeded)
        return;
    UpdateLights(effects);
    m_pkLastEffects = effects;
    m_bLastValid = true;
    m_bLastLightingNeeded = m_bLightingNeeded;
}

void EnDX9LightManager::UpdateLights(const EnDynamicEffectState* effects)
{
    for (Entry* entry : m_kActive)
        entry->m_bUnusedThisDraw = true;
    f32 ambient[3] = {0.0f, 0.0f, 0.0f};
    if (m_bLightingNeeded && effects) {
        u32 used = 0;
        // The list is ordered by index number, so ambient lights may follow the first eight others: the walk goes on.
        for (const EnDynamicEffectState::ListItem* node = effects->GetLightList(); node; node = node->m_pkNext) {
            EnDynamicEffect* effect = node->m_pkEffect;
            if (!effect || !effect->GetSwitch())
                continue;
            const EnLight* light = static_cast<const EnLight*>(effect);
            if (light->GetDimmer() < 0.01f)
                continue;
            if (effect->GetEffectType() == 0) {
                ambient[0] += light->GetAmbientColor().m_fR * light->GetDimmer();
                ambient[1] += light->GetAmbientColor().m_fG * light->GetDimmer();
                ambient[2] += light->GetAmbientColor().m_fB * light->GetDimmer();
                continue;
            }
            if (used >= MAX_ACTIVE)
                continue;
            Entry* entry = static_cast<Entry*>(effect->GetRendererData());
            if (!entry) {
                const i32 index = AllocateLightIndex();
                if (index < 0)
                    continue;
                entry = new Entry();
                entry->m_uIndex = u32(index);
                UpdateEntry(*entry, *effect);
                m_kLights[effect] = entry;
                effect->SetRendererData(entry);
                m_pkDevice->SetLight(entry->m_uIndex, &entry->m_kLight);
            } else {
                if (UpdateEntry(*entry, *effect))
                    m_pkDevice->SetLight(entry->m_uIndex, &entry->m_kLight);
            }
            if (!entry->m_bEnabled && std::find(m_kActive.begin(), m_kActive.end(), entry) == m_kActive.end())
                m_kActive.push_front(entry);
            entry->m_bUnusedThisDraw = false;
            ++used;
        }
    }
    for (auto it = m_kActive.begin(); it != m_kActive.end();) {
        if ((*it)->m_bUnusedThisDraw) {
            m_pkDevice->LightEnable((*it)->m_uIndex, 0);
            (*it)->m_bEnabled = false;
            it = m_kActive.erase(it);
        } else {
            ++it;
        }
    }
    for (Entry* entry : m_kActive)
        if (!entry->m_bEnabled) {
            m_pkDevice->LightEnable(entry->m_uIndex, 1);
            entry->m_bEnabled = true;
        }
    auto channel = [](f32 c) -> u32 {
        const f32 v = std::trunc(c * 255.0f);
        return v < 0.0f || v > 255.0f ? 255u : u32(v);
    };
    m_pkCache->SetRenderState(D3DRS_AMBIENT,
                              0xFF000000u | (channel(ambient[0]) << 16) | (channel(ambient[1]) << 8) | channel(ambient[2]));
}

bool EnDX9LightManager::UpdateEntry(Entry& entry, const EnDynamicEffect& effect)
{
    if (entry.m_uRevision == effect.GetRevision())
        return false;
    entry.m_uRevision = effect.GetRevision();
    const EnLight& light = static_cast<const EnLight&>(effect);
    D3DLIGHT9 l{};
    u32 kind = effect.GetEffectType();
    if (kind >= 5 && kind <= 7)
        kind -= 3;
    if (kind == 3) {
        const EnPoint3& d = static_cast<const EnDirectionalLight&>(light).GetWorldDirection();
        l.Type = D3DLIGHT_DIRECTIONAL;
        l.Direction = {d.m_fX, d.m_fY, d.m_fZ};
    } else {
        const EnPoint3& p = light.GetWorldTranslate();
        l.Position = {p.m_fX, p.m_fY, p.m_fZ};
        const EnPointLight& point = static_cast<const EnPointLight&>(light);
        l.Attenuation0 = point.GetConstantAttenuation();
        l.Attenuation1 = point.GetLinearAttenuation();
        l.Attenuation2 = point.GetQuadraticAttenuation();
        l.Range = std::sqrt(std::numeric_limits<f32>::max());
        if (kind == 4) {
            const EnSpotLight& spot = static_cast<const EnSpotLight&>(light);
            const EnPoint3& d = spot.GetWorldDirection();
            l.Type = D3DLIGHT_SPOT;
            l.Direction = {d.m_fX, d.m_fY, d.m_fZ};
            l.Theta = 0.0f;
            l.Phi = spot.GetSpotAngle() * 3.14159265f / 90.0f;
            l.Falloff = spot.GetSpotExponent();
        } else {
            l.Type = D3DLIGHT_POINT;
        }
    }
    const f32 dim = light.GetDimmer();
    l.Ambient = {light.GetAmbientColor().m_fR * dim, light.GetAmbientColor().m_fG * dim,
                 light.GetAmbientColor().m_fB * dim, 1.0f};
    l.Diffuse = {light.GetDiffuseColor().m_fR * dim, light.GetDiffuseColor().m_fG * dim,
                 light.GetDiffuseColor().m_fB * dim, 1.0f};
    l.Specular = {light.GetSpecularColor().m_fR * dim, light.GetSpecularColor().m_fG * dim,
                  light.GetSpecularColor().m_fB * dim, 1.0f};
    entry.m_kLight = l;
    return true;
}

i32 EnDX9LightManager::AllocateLightIndex()
{
    const u32 start = m_uNextIndexHint;
    u32 i = start;
    do {
        if (!m_kUsed[i]) {
            m_kUsed[i] = true;
            m_uNextIndexHint = (i + 1) & (INDEX_COUNT - 1);
            return i32(i);
        }
        i = (i + 1) & (INDEX_COUNT - 1);
    } while (i != start);
    return -1;
}

void EnDX9LightManager::Free(EnDynamicEffect* light, Entry* entry)
{
    m_pkDevice->LightEnable(entry->m_uIndex, 0);
    m_kActive.remove(entry);
    m_kUsed[entry->m_uIndex] = false;
    m_kLights.erase(light);
    if (light->GetRendererData() == entry)
        light->SetRendererData(nullptr);
    delete entry;
}

void EnDX9LightManager::ReleaseLight(EnDynamicEffect* light)
{
    if (!light)
        return;
    if (Entry* entry = static_cast<Entry*>(light->GetRendererData())) {
        Free(light, entry);
        return;
    }
    auto it = m_kLights.find(light);
    if (it != m_kLights.end())
        Free(light, it->second);
}

void EnDX9LightManager::ReleaseAllLights()
{
    while (!m_kLights.empty()) {
        auto it = m_kLights.begin();
        Free(it->first, it->second);
    }
}

void EnDX9LightManager::ResetLightingStates()
{
    m_pkCache->SetRenderState(D3DRS_AMBIENT, 0);
    m_pkCache->SetRenderState(D3DRS_LIGHTING, 0);
    m_pkCache->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, 0);
    m_pkCache->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, 0);
    m_pkCache->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, 0);
    m_uApplyMode = 0;
    m_bLightingNeeded = false;
    m_bLastLightingNeeded = false;
    m_uLastVertexColorSource = 0;
    m_bLastValid = false;
}

void EnDX9LightManager::DisableActiveLights()
{
    for (Entry* entry : m_kActive) {
        m_pkDevice->LightEnable(entry->m_uIndex, 0);
        entry->m_bEnabled = false;
    }
    m_kActive.clear();
    m_bLastValid = false;
}
