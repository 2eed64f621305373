// ZrPhysicsScene: one scene of the physics simulation, built over one scene of a physics scene file (the match's, the
// ball trajectory's). It holds the physics objects attached to it in attach order, creates and releases the SDK scene
// and through the objects their SDK data, steps it, and hands each step's contact records to its contact delegates.
// A scene is stepped by one thread at a time.
#pragma once

#include "app/ZrObject.h"
#include "core/ZrDelegateList.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "physics/ZrPhysXStream.h"
#include "physics/ZrPhysicsObject.h"
#include "platform/ZrTypes.h"
#include "platform/physics/ZrPhysXBullet.h"

#include <vector>

class ZrRttiVirtualClass;

class ZrPhysicsScene : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 NX_TIMESTEP_FIXED = 0;
    static constexpr u32 NX_TIMESTEP_VARIABLE = 1;
    static constexpr u32 CONTACT_BUFFER_BYTES = 512;

    // A scene over no stream scene: it links objects but cannot be initialised.
    ZrPhysicsScene();
    // Detaches every object; releases an SDK scene its owner left behind.
    ~ZrPhysicsScene() override;

    // A scene with an actor per stream actor (in the stream's order) attached; initialised when asked, null when
    // that fails.
    static ZrRefPtr<ZrPhysicsScene> Create(ZrPhysXStreamScene* streamScene, bool initialize);

    // A scene over the same stream scene with a world of its own (the trajectory world): a copy of each attached
    // actor (its class, stream actor, name and tags), initialised when this scene is, each dynamic copy at its
    // original's pose, velocities, damping and angular limit and asleep when it sleeps; settings of derived classes
    // are their owners' to copy. Null, logged, when a copy cannot be made. Main thread
    // (the creation takes the SDK lock); the copy may then be stepped on another thread.
    ZrRefPtr<ZrPhysicsScene> Copy() const;

    bool Initialize();
    using ZrObject::Initialize;
    // Releases the objects' SDK data, then the SDK scene; the objects stay attached.
    bool Deinitialize();
    bool IsInitialized() const { return m_pNxScene != nullptr; }

    // The elapsed time goes to the SDK unchanged: its timing settings cut it into steps.
    void Simulate(f32 elapsed);
    void FetchResults();

    bool AttachPhysicsObject(ZrPhysicsObject* object);
    bool DetachPhysicsObject(ZrPhysicsObject* object);
    void DetachAllPhysicsObjects();
    u32 GetPhysicsObjectCount() const { return u32(m_kObjects.size()); }
    ZrPhysicsObject* GetPhysicsObject(u32 index) const
    {
        return index < m_kObjects.size() ? m_kObjects[index].Get() : nullptr;
    }
    // The first attached object of the class (or one derived from it), of the name (same bytes), of the tag.
    ZrPhysicsObject* GetPhysicsObjectByRtti(const ZrRttiVirtualClass* type) const;
    ZrPhysicsObject* GetPhysicsObjectByName(const ZrStringBase8& name) const;
    ZrPhysicsObject* GetPhysicsObjectByTag(ZrLabel8 tag) const;

    // From the SDK scene when it exists, else from the description (shared with every scene of the stream scene).
    void GetUpdateTimings(f32& maxTimestep, u32& maxIter, bool& fixed) const;
    void SetUpdateTimings(f32 maxTimestep, u32 maxIter, bool fixed);

    bool IsDebugRenderEnabled() const { return m_bDebugRender; }
    void SetDebugRenderEnabled(bool enabled) { m_bDebugRender = enabled; }

    NxScene* GetNxScene() const { return m_pNxScene; }
    ZrPhysXStreamScene* GetStreamScene() const { return m_spStreamScene.Get(); }
    // Called with (this scene, the record's address) for each record of a fetch.
    ZrDelegateList& GetContactDelegates() { return m_kContactDelegates; }
    // Appends one record for the next dispatch.
    void RecordContact(const void* record, u32 bytes);

private:
    // What the SDK scene reports its contacts to: each pair whose two actors still exist becomes a record.
    class ContactReport : public NxUserContactReport
    {
    public:
        explicit ContactReport(ZrPhysicsScene& scene) : m_kScene(scene) {}
        void OnContactNotify(NxContactPair& pair, u32 events) override;

    private:
        ZrPhysicsScene& m_kScene;
    };

    void AdoptStreamScene(ZrPhysXStreamScene* streamScene);
    void DispatchContacts();

    ZrRefPtr<ZrPhysXStreamScene> m_spStreamScene;
    NxSceneDesc* m_pSceneDesc = nullptr;
    NxScene* m_pNxScene = nullptr;
    std::vector<ZrRefPtr<ZrPhysicsObject>> m_kObjects;
    bool m_bDebugRender = true;
    ZrDelegateList m_kContactDelegates;
    ContactReport m_kContactReport{*this};
    // One growing buffer of a fetch's records, its capacity kept from fetch to fetch.
    std::vector<u32> m_kContactOffsets;
    std::vector<u8> m_kContactBuffer;
};
