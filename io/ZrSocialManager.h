// ZrSocialManager: owns the online-services back ends for the game: created by the online-services module's start,
// it creates the instances when the game starts, updates them every frame and releases them at shutdown. The first
// instance created is the current one, which callers read directly.
#pragma once

#include "core/ZrLibraryModule.h"
#include "core/ZrRefPtr.h"
#include "io/ZrSocialInstance.h"

class ZrSocialManager
{
public:
    // What the game has done with the instances (m_uState).
    enum EState : u32
    {
        STATE_NONE = 0,
        STATE_CREATING = 1,
        STATE_CREATED = 2,
        STATE_RELEASING = 3,
        STATE_RELEASED = 4,
    };
    static constexpr u32 MAX_INSTANCES = 2;

    // The manager while the online-services module runs; null before and after.
    static ZrSocialManager* Instance();

    // The store back end's instance, then the second back end's, which yields nothing. A second call while
    // instances exist is refused with a log line.
    void CreateInstances();
    // Drops every instance reference; no current instance afterwards.
    void ReleaseAll();
    // Updates every instance in order.
    void Update(u32 value);

    u32 GetInstanceCount() const { return m_uInstanceCount; }
    ZrSocialInstance* GetInstance(u32 index) const
    {
        return index < m_uInstanceCount ? m_akInstances[index].Get() : nullptr;
    }

    u32 m_uState = STATE_NONE;
    ZrRefPtr<ZrSocialInstance> m_akInstances[MAX_INSTANCES];
    u32 m_uInstanceCount = 0;
    ZrSocialInstance* m_pCurrentInstance = nullptr;
};

// The online-services library's module: registers the module's 28 classes, then makes the manager.
class ZrSocialModule : public ZrLibraryModule
{
public:
    static ZrSocialModule* Get();
    void StartDependencies() override;
    void StartUp() override;
    void ShutDown() override;
    // The life state of the manager service (ELifeState).
    static u32 GetServiceState();
};
