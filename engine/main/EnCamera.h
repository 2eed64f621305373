// EnCamera: the scene-graph object a scene is viewed through: frustum, viewport, near-plane limits and the
// world-to-camera matrix, with projection, picking rays, screen sizes of bounds and aiming.
#pragma once

#include "engine/main/EnAVObject.h"
#include "engine/main/EnFrustum.h"

class EnCamera : public EnAVObject
{
    EN_DECLARE_RTTI(EnCamera)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    EnCamera();

    void UpdateWorldData() override;
    void UpdateWorldBound() override;

    // Near becomes the largest of the request, far / maximum ratio and the minimum near distance.
    void SetViewFrustum(const EnFrustum& kFrustum);
    const EnFrustum& GetViewFrustum() const { return m_kFrustum; }
    void AdjustAspectRatio(f32 fAspect, bool bKeepWidth);
    // False, camera unchanged, when the target is the eye or up is parallel to the view line.
    bool LookAtWorldPoint(const EnPoint3& kPoint, const EnPoint3& kUp);
    void FrustumPointToRay(f32 fX, f32 fY, EnPoint3& kOrigin, EnPoint3& kDirection) const;
    // False (outputs at the largest float) behind the eye; otherwise whether the point lies in the viewport.
    bool WorldPtToScreenPt(const EnPoint3& kPoint, f32& fX, f32& fY, f32 fTolerance = 1e-5f) const;
    bool WorldPtToScreenPt3(const EnPoint3& kPoint, f32& fX, f32& fY, f32& fZ, f32 fTolerance = 1e-5f) const;
    void GetScreenSizeOfBound(const EnBound& kBound, f32& fWidth, f32& fHeight, f32 fTolerance = 1e-5f) const;

    EnPoint3 GetWorldDirection() const { return m_kWorld.m_kRotate.GetColumn(0); }
    EnPoint3 GetWorldUpVector() const { return m_kWorld.m_kRotate.GetColumn(1); }
    EnPoint3 GetWorldRightVector() const { return m_kWorld.m_kRotate.GetColumn(2); }
    EnPoint3 GetWorldLocation() const { return m_kWorld.m_kTranslate; }
    const EnRect& GetViewPort() const { return m_kPort; }
    void SetViewPort(const EnRect& k) { m_kPort = k; }
    f32 GetMinNearPlaneDistance() const { return m_fMinNearPlaneDist; }
    void SetMinNearPlaneDistance(f32 f) { m_fMinNearPlaneDist = f; }
    f32 GetMaxFarNearRatio() const { return m_fMaxFarNearRatio; }
    void SetMaxFarNearRatio(f32 f) { m_fMaxFarNearRatio = f; }
    f32 GetLODAdjust() const { return m_fLODAdjust; }
    void SetLODAdjust(f32 f) { m_fLODAdjust = f; }
    const f32* GetWorldToCameraMatrix() const { return &m_afWorldToCam[0][0]; }

    static EnObject* CreateObject(const char* const*, u32);

private:
    void UpdateWorldToCameraMatrix();

    f32 m_afWorldToCam[4][4] = {};
    EnFrustum m_kFrustum;
    f32 m_fMinNearPlaneDist = 0.1f;
    f32 m_fMaxFarNearRatio = 10000.0f;
    EnRect m_kPort;
    f32 m_fLODAdjust = 1.0f;
};
