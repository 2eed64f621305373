// ZrVehicleEntity: a car of the club grounds: an AI agent with its vehicle data component (seats, speeds) and its
// light beams. Least form: the data component made and attached by the post-creation and the light beams' state; the
// driving and its model come with the club-world agents.
#pragma once

#include "ai/ZrAiAgentEntity.h"
#include "core/ZrRefPtr.h"

class ZrVehicleDataComponent;

class ZrVehicleEntity : public ZrAiAgentEntity
{
public:
    ZrVehicleEntity();
    ~ZrVehicleEntity() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrVehicleEntity* DynamicCast(ZrObject* object);

    // Null until post-created.
    ZrVehicleDataComponent* GetVehicleDataComponent() const { return m_kData.Get(); }
    void SetLightBeamState(bool on) { m_bLightBeams = on; }
    bool GetLightBeamState() const { return m_bLightBeams; }
    // The data component made when missing, then attached.
    bool PostCreate() override;

private:
    ZrRefPtr<ZrVehicleDataComponent> m_kData;
    bool m_bLightBeams = false;
};
