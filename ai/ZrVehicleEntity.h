// ZrVehicleEntity: a car of the club grounds: an AI agent that makes its own driving AI and carries its vehicle data
// component (seats, driver, passengers, broken state), its passengers (their place, visibility and fades follow the
// car's), its head lights and its type. Passengers are visited in seat order under the car's lock.
#pragma once

#include "ai/ZrAiAgentEntity.h"
#include "core/ZrLabel.h"
#include "core/ZrMutex.h"
#include "core/ZrRefPtr.h"

#include <functional>

class ZrSceneGraphNode;
class ZrVehicleAiComponent;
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
    ZrVehicleDataComponent* GetDataComponent() const { return m_kData.Get(); }
    // The driving AI the car made itself (null before its own components are made).
    ZrVehicleAiComponent* GetAiComponent() const;
    // The glow nodes' visibility follows the beams.
    void SetLightBeamState(bool on);
    bool GetLightBeamState() const { return m_bLightBeams; }
    void SetVehicleType(ZrLabel8 type) { m_kVehicleType = type; }
    ZrLabel8 GetVehicleType() const { return m_kVehicleType; }
    void ResetRotation();
    // The data component made when missing, then attached; the glow nodes looked up.
    bool PostCreate() override;
    // The driving AI, then the agent's own components.
    void CreateOwnComponents() override;

    //--- the passengers share the car's place, visibility and fades
    void OnPlaceChanged(ZrLabel8 place) override;
    void SetVisible(bool visible) override;
    // Only while hidden (in) or visible (out); the passengers start the same fade. Unlike an agent's own, a refused
    // fade neither cuts one short nor pokes the gomaps.
    bool StartFadeIn(f32 duration) override;
    bool StartFadeOut(f32 duration) override;
    // The car rises while fading out (and sinks back while fading in) by up to ZR_VEHICLE_FADE_HIGH metres.
    void SetFadeProgress(f32 time, bool fadingIn) override;
    // The passengers in seat order (seats without one skipped), as agents.
    void ForEachPassenger(const std::function<void(ZrAiAgentEntity&)>& visit);
    // A gomap message of that label from the car, with an empty attributes map, to every passenger's planner.
    void SendMessageToPassengers(ZrLabel8 message);

private:
    ZrRefPtr<ZrVehicleDataComponent> m_kData;
    ZrLabel8 m_kVehicleType;
    ZrSceneGraphNode* m_pGlowLeft = nullptr;
    ZrSceneGraphNode* m_pGlowRight = nullptr;
    bool m_bLightBeams = false;
    f32 m_fFadeBaseZ = 0.0f;
    // Recursive: a passenger's visit may come back to the car.
    ZrRecursiveLock m_kPassengerLock;
};
