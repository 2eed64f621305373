// ZrPrecipitationLayer: keeps the entity that carries a rain or snow effect centred on the camera and scaled to its
// radius, and tilts it against the camera's movement of each update, so the drops seem to fall past a moving eye.
#pragma once

#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

extern f32 g_fPrecipitationLayerAngleMult;
extern f32 g_fPrecipitationLayerDistMinThreshold;
extern f32 g_fPrecipitationLayerDistMaxThreshold;

class ZrPrecipitationLayer : public ZrComponent
{
public:
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // The float "radius"; a failed read fails the load.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        f32 m_fRadius = 1.0f;
    };

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    // Movement m of the camera since the last update: from the maximum threshold up (a jump) the tilt stays, above
    // the minimum it is ANGLE_MULT x m about up x movement, else none; the owner always goes to the camera.
    void Update(ZrUpdateContext& context) override;

    f32 GetRadius() const { return m_fRadius; }
    void SetRadius(f32 radius) { m_fRadius = radius; }
    const ZrVec3& GetLastCameraPosition() const { return m_vLastCameraPosition; }

private:
    f32 m_fRadius = 1.0f;
    // The largest float: the first update sees a jump and starts untilted.
    ZrVec3 m_vLastCameraPosition{3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
};
