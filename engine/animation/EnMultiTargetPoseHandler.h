// EnMultiTargetPoseHandler: writes a controller manager's pose buffer into the scene graph: each binding item's
// target is found once, when the binding grows (a transform target's own transform controller leaves its chain,
// the manager drives it now), and the accumulated root motion moves the accumulation root from one update to the
// next, rebased whenever another sequence takes the root over alone.
#pragma once

#include "engine/animation/EnQuatTransform.h"
#include "engine/main/EnMatrix3.h"
#include "engine/main/EnObject.h"
#include "engine/main/EnSharedString.h"

#include <vector>

class EnAVObject;
class EnControllerManager;
class EnControllerSequence;
class EnPoseBuffer;

namespace EnClassRecords
{
inline constexpr EnRTTI EnMultiTargetPoseHandler{"EnMultiTargetPoseHandler", &EnObject};
} // namespace EnClassRecords

class EnMultiTargetPoseHandler : public EnObject
{
    EN_DECLARE_RTTI(EnMultiTargetPoseHandler)

public:
    static constexpr u16 TRANSFORM_TARGET = 0xFFFF;
    static constexpr u16 FLAG_MANAGER_TRANSFORM = 0x80; // the object's transform follows a manager

    struct Target
    {
        i16 m_sLOD = -2;
        u16 m_usInterpIndex = 0;          // TRANSFORM_TARGET for an object, else the bound controller's index
        EnObject* m_pkTarget = nullptr; // not counted: the scene graph holds it (an object or a controller)
    };

    EnMultiTargetPoseHandler() = default;
    EnMultiTargetPoseHandler(EnControllerManager* pkManager, bool bMoveAccumTransform);
    ~EnMultiTargetPoseHandler() override;

    // Finds the accumulation root (its own transform moved to its " NonAccum" child when asked) and binds items.
    void Init(EnControllerManager* pkManager, bool bMoveAccumTransform);
    // Binds every item of the binding when its count changed since the last call.
    void RebuildTargets();
    // Writes the valid items fine enough for the LOD; root motion from the controlling sequence alone (null for a
    // blend) when the time moved on.
    void Update(f32 fTime, i16 sLOD, EnPoseBuffer* pkBuffer, EnControllerSequence* pkControlling);
    void ForgetSequence(EnControllerSequence* pkSequence);

    u32 GetTargetCount() const { return u32(m_kTargets.size()); }
    const Target& GetTargetAt(u32 i) const { return m_kTargets[i]; }
    EnAVObject* GetAccumRoot() const { return m_pkAccumRoot; }
    const EnFixedString& GetAccumRootName() const { return m_kAccumRootName; }
    const EnQuatTransform& GetAccumTransform() const { return m_kAccumTransform; }
    // Placed anew from outside (the entity moved or turned): the controlling sequence's root motion goes on from
    // there at the next update, re-based as when another sequence takes the root.
    void SetAccumTransform(const EnQuatTransform& k);
    EnControllerSequence* GetControllingSequence() const { return m_spControlling; }
    f32 GetLastTime() const { return m_fLastTime; }

private:
    void MoveRootMotion(const EnQuatTransform& kValue, const EnQuatTransform& kDelta,
                        EnControllerSequence* pkControlling);
    // Colour, bool and referenced items to the controllers bound to them.
    void UpdateControllerTargets(f32 fTime, i16 sLOD, EnPoseBuffer& kBuffer);

    EnControllerManager* m_pkManager = nullptr;
    f32 m_fLastTime = -3.4028235e38f;
    EnFixedString m_kAccumRootName;
    EnAVObject* m_pkAccumRoot = nullptr; // not counted: inside the manager's target
    EnQuatTransform m_kAccumTransform;
    EnQuatTransform m_kBaseTransform;
    EnMatrix3 m_kBaseRotation;
    EnPointer<EnControllerSequence> m_spControlling;
    std::vector<Target> m_kTargets;
    u16 m_ausGroupStarts[6] = {};
};
