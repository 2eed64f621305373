// EnShadowGenerator: the frame renderer's shadow generator of one light: its two exclusion lists (nodes whose
// subtrees cast no shadow from it and nodes whose subtrees receive none), its active flag, its shadow maps and its
// technique; what the material library reads to describe shadowed lights.
#pragma once

#include "engine/main/EnNode.h"
#include "engine/main/EnPointerList.h"

#include <vector>

class EnDynamicEffect;
class EnShadowTechnique;

class EnShadowGenerator : public EnRefObject
{
public:
    EnShadowGenerator() = default;
    ~EnShadowGenerator() override;

    // Plain node pointers: the owners of the nodes take them out before the nodes go.
    EnPtrList<EnNode>& GetUnaffectedCasterNodeList() { return m_kUnaffectedCasters; }
    EnPtrList<EnNode>& GetUnaffectedReceiverNodeList() { return m_kUnaffectedReceivers; }
    static bool Contains(const EnPtrList<EnNode>& kList, const EnNode* pkNode);

    // The generator a light holds, or null.
    static EnShadowGenerator* GetFromEffect(const EnDynamicEffect* pkEffect);

    bool GetActive() const { return m_bActive; }
    void SetActive(bool b) { m_bActive = b; }
    // True when the object or one of its ancestors is on the unaffected-receiver list.
    bool IsUnaffectedReceiver(const EnAVObject* pkObject) const;

    // Shadow maps are textures of the frame library (held).
    u32 GetShadowMapCount() const { return u32(m_kShadowMaps.size()); }
    EnObject* GetShadowMap(u32 uIndex) const { return uIndex < m_kShadowMaps.size() ? m_kShadowMaps[uIndex].Get() : nullptr; }
    void AddShadowMap(EnObject* pkMap) { m_kShadowMaps.push_back(EnPointer<EnObject>(pkMap)); }
    // Whether any of its maps exists.
    bool HasShadowMap() const;
    // The maps must be drawn again (a device reset lost their contents); cleared once they are.
    void MarkShadowMapsDirty() { m_bShadowMapsDirty = true; }
    bool GetShadowMapsDirty() const { return m_bShadowMapsDirty; }
    void ClearShadowMapsDirty() { m_bShadowMapsDirty = false; }

    EnShadowTechnique* GetShadowTechnique() const;
    void SetShadowTechnique(EnShadowTechnique* pkTechnique);

private:
    EnPtrList<EnNode> m_kUnaffectedCasters;
    EnPtrList<EnNode> m_kUnaffectedReceivers;
    std::vector<EnPointer<EnObject>> m_kShadowMaps;
    EnPointer<EnRefObject> m_spTechnique;
    bool m_bActive = true;
    bool m_bShadowMapsDirty = false;
};
