// ZrBaseCylinderEntity: a marker entity that scene descriptions put under a person and that follows another
// entity's position each update; ZrEntityColourComponent: the plain colour record scene descriptions attach to it.
#pragma once

#include "app/ZrEntity.h"
#include "core/ZrColor.h"
#include "core/ZrRefPtr.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

class ZrBaseCylinderEntity : public ZrEntity
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The interface code that shows the marker chooses whom it follows; none keeps it where it is.
    void SetFollowedEntity(ZrEntity* entity) { m_kFollowed.Reset(entity); }
    ZrEntity* GetFollowedEntity() const { return m_kFollowed.Get(); }

    void OnUpdate(ZrUpdateContext& context) override;

private:
    ZrRefPtr<ZrEntity> m_kFollowed;
};

class ZrEntityColourComponent : public ZrEntityComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool m_bFirst = false;
    bool m_bSecond = false;
    f32 m_fFactor = 1.0f;
    ZrColor m_kColour;
};
