// EnSkyRenderView: the 3D view that draws an environment's sky with the camera's orientation but from the origin, so
// the dome stays around the viewer wherever the camera stands.
#pragma once

#include "engine/frame/EnRenderView.h"

class EnEnvironment;

class EnSkyRenderView : public En3DRenderView
{
public:
    EnSkyRenderView(EnEnvironment* pkEnvironment, EnCamera* pkCamera, EnCullingProcess* pkCulling,
                    bool bAlwaysUseCameraViewport);
    ~EnSkyRenderView() override;
    const EnRTTI* GetRTTI() const override { return &EnClassRecords::EnSkyRenderView; }

    // The camera's world translation is (0, 0, 0) while the 3D view hands the camera over, and restored after.
    void SetCameraData(const EnRectF* pkViewport) override;

    EnEnvironment* GetEnvironment() const;

private:
    EnPointer<EnRefObject> m_spEnvironment;
};
