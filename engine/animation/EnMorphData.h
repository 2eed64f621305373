// EnMorphData: the vertex sets of a mesh's morph targets, each with its name, loaded from engine files and shared by
// the morph controllers. Never saved and never copied by cloning.
#pragma once

#include "engine/animation/EnInterpolator.h"
#include "engine/main/EnObject.h"
#include "engine/main/EnPoint3.h"
#include "engine/main/EnSharedString.h"

#include <vector>

namespace EnClassRecords
{
inline constexpr EnRTTI EnMorphData{"EnMorphData", &EnObject};
} // namespace EnClassRecords

class EnMorphData : public EnObject
{
    EN_DECLARE_RTTI(EnMorphData)
    EN_DECLARE_STREAM

public:
    struct MorphTarget
    {
        std::vector<EnPoint3> m_kVertices;
        EnFixedString m_kName;
        f32 m_fLegacyWeight = 0.0f; // read only from files of 10.1.0.104 up to 20.1.0.3
        EnPointer<EnInterpolator> m_spInterpolator;
    };

    static EnObject* CreateObject(const char* const*, u32);

    u32 GetNumTargets() const { return u32(m_kTargets.size()); }
    u32 GetNumVertsPerTarget() const { return m_uiNumVertsPerTarget; }
    // Null past the targets.
    const MorphTarget* GetTarget(u32 i) const { return i < m_kTargets.size() ? &m_kTargets[i] : nullptr; }
    bool GetTargetFlag() const { return m_bTargetFlag; }
    // Replaces the targets: uTargets zero targets of uVertices vertices each.
    void SetTargets(u32 uTargets, u32 uVertices);
    MorphTarget* GetTargetToFill(u32 i) { return i < m_kTargets.size() ? &m_kTargets[i] : nullptr; }
    void SetTargetFlag(bool b) { m_bTargetFlag = b; }

private:
    u32 m_uiNumVertsPerTarget = 0;
    std::vector<MorphTarget> m_kTargets;
    bool m_bTargetFlag = false;
};
