// EnDX9LightManager: the engine lights that affect a mesh as fixed-function Direct3D lights: at most eight enabled,
// the ambient sum, the material colour sources from the vertex-colour property; each light keeps one light index for
// its life, so an unchanged light is never sent again. A light reaches its entry through its renderer-data link.
#pragma once

#include "engine/dx9/EnDX9RenderStateCache.h"

#include <list>
#include <unordered_map>
#include <vector>

class EnDynamicEffect;
class EnDynamicEffectState;
class EnTexturingProperty;
class EnVertexColorProperty;

class EnDX9LightManager
{
public:
    static constexpr u32 MAX_ACTIVE = 8;
    static constexpr u32 INDEX_COUNT = 4096;
    struct Entry
    {
        D3DLIGHT9 m_kLight{};
        u32 m_uRevision = 0;
        u32 m_uIndex = 0;
        bool m_bUnusedThisDraw = false;
        bool m_bEnabled = false;
    };

    EnDX9LightManager(EnDX9RenderStateCache* cache, IDirect3DDevice9* device);
    ~EnDX9LightManager();

    // baseMapHasTexture: the texturing property's base map has a texture.
    void ApplyLighting(const EnDynamicEffectState* effects, u32 texturingFlags, bool baseMapHasTexture,
                       u32 vertexColorFlags);
    void UpdateLights(const EnDynamicEffectState* effects);
    void ReleaseLight(EnDynamicEffect* light);
    void ReleaseAllLights();
    void ResetLightingStates();
    void DisableActiveLights();
    // -1 when all 4,096 are in use.
    i32 AllocateLightIndex();
    u32 GetActiveCount() const { return u32(m_kActive.size()); }
    const Entry* FindEntry(const EnDynamicEffect* light) const;

private:
    bool UpdateEntry(Entry& entry, const EnDynamicEffect& light);
    void Free(EnDynamicEffect* light, Entry* entry);

    // Every light with an entry, so that a reset or the manager's end can unlink them all.
    std::unordered_map<EnDynamicEffect*, Entry*> m_kLights;
    std::list<Entry*> m_kActive; // newest first
    EnDX9RenderStateCache* m_pkCache;
    IDirect3DDevice9* m_pkDevice;
    const EnDynamicEffectState* m_pkLastEffects = nullptr;
    bool m_bLastValid = false;
    bool m_bLastLightingNeeded = false;
    bool m_bLightingNeeded = false;
    u32 m_uApplyMode = 0;
    u32 m_uLastVertexColorSource = 0;
    u32 m_uNextIndexHint = 0;
    std::vector<bool> m_kUsed;
};
