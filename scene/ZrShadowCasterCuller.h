// ZrShadowCasterCuller: the culling process with which a shadow generator collects its casters: objects whose flags
// share a bit with its mask are skipped, as is everything below a node whose flags do (a building hidden through its
// root casts nothing, though the light lists its inner nodes); the others are tested against a convex plane set
// built from the camera frustum and the light direction, so that objects outside the view that throw shadows into it
// stay.
#pragma once

#include "engine/main/EnCullingProcess.h"
#include "engine/main/EnPointerList.h"

#include <vector>

class ZrShadowCasterCuller : public EnCullingProcess
{
public:
    // Room for the six frustum planes and one per frustum edge.
    static constexpr u32 RESERVED_PLANES = 18;

    explicit ZrShadowCasterCuller(u16 mask, VisibleArray* visible = nullptr);

    // The silhouette planes of the frustum seen along the light, then the frustum planes that face the light, in
    // the order 5 to 0; planes are oriented so that the inner point lies on their positive side.
    void BuildCasterVolume(const EnPoint3& lightDirection, const EnCamera& camera, const EnFrustum& frustum,
                           const EnPoint3& innerPoint);
    // Skips masked objects; the first plane with the object's bound wholly behind it culls the object.
    void ProcessObject(EnAVObject* object) override;
    // Its planes come from the caster volume, not the camera.
    bool GetRepeatableSettings(u64&) const override { return false; }
    // Nothing for a scene masked through one of its parents.
    void Process(EnCamera* camera, EnAVObject* scene, VisibleArray* visible) override;
    // Process for every scene of the list in turn, appending to one array: the camera is set up once for the whole
    // list (a sun's slices cull a thousand casters each, and the per-scene set-up cost more than the tests).
    void ProcessList(EnCamera* camera, const EnPtrList<EnAVObject>& scenes, VisibleArray& visible);
    void PreProcess() override {}
    void PostProcess() override {}

    u16 GetMask() const { return m_uMask; }
    // Whether a parent of the object, or a parent of that, has flags sharing a bit with the mask.
    bool IsMaskedAbove(const EnAVObject* object) const;
    const std::vector<EnPlane>& GetCasterPlanes() const { return m_kPlanes; }

private:
    void AddSilhouettePlanes(const EnPoint3& toLight, const EnFrustumPlanes& frustum, u32& activeMask,
                             const EnPoint3& innerPoint);

    u16 m_uMask;
    std::vector<EnPlane> m_kPlanes;
};
