// ZrTreesTransparentTargetComponent: attached to an entity (typically the person the camera follows), it has the
// trees that stand between the camera and the entity fade: every step each bounding volume of the entity's
// collision object goes to the trees manager's visibility test, scaled about its centre.
#pragma once

#include "core/ZrVec3.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

class ZrTreesTransparentTargetComponent : public ZrEntityComponent
{
public:
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // All optional: false, (1, 1, 1) and 0 when missing or unreadable; only the base load can fail.
        bool StreamLoadAttributes(ZrGameStream& stream) override;
        bool StreamSaveAttributes(ZrGameStream& stream) override;

        bool m_bCheckAllVertexes = false;
        ZrVec3 m_kScaleBB{1, 1, 1};
        f32 m_fDistanceActive = 0.0f;
    };

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Skips the step when the entity, its model, graph or collision object, or (with a distance limit) the level or
    // its camera is missing, and when the camera is farther than the limit.
    void Update(ZrUpdateContext& context) override;

    bool GetCheckAllVertexes() const { return m_bCheckAllVertexes; }
    const ZrVec3& GetScaleBB() const { return m_kScaleBB; }
    f32 GetDistanceActiveSq() const { return m_fDistanceActiveSq; }

private:
    bool m_bCheckAllVertexes = false;
    ZrVec3 m_kScaleBB{0, 0, 0};
    f32 m_fDistanceActiveSq = 0.0f;
};
