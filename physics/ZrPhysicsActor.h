// ZrPhysicsActor: a rigid body of a physics scene seen from the game, built from one actor of a physics scene file.
// It keeps its own copies of the file's descriptions: before its SDK actor exists every query and setter reads and
// writes those (other actors made from the same stream actor never see the edits); afterwards it goes through the SDK. Static actors (no body description) answer
// the neutral values and warn at the setters that only bodies have.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrMat3.h"
#include "core/ZrQuaternion.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "physics/ZrPhysXStream.h"
#include "physics/ZrPhysicsActorTransformHandler.h"
#include "physics/ZrPhysicsObject.h"
#include "physics/ZrPhysicsShape.h"
#include "platform/ZrTypes.h"
#include "platform/physics/ZrPhysXBullet.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrTransform.h"

#include <memory>
#include <vector>

class ZrEntity;
class ZrErrorContext;
class ZrGameStream;
class ZrRttiVirtualClass;
class ZrSceneGraphNode;

class ZrPhysicsActor : public ZrPhysicsObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The scene file's actor and body flags; the unions are the frozen bits.
    enum ActorFlag : u32
    {
        AF_DISABLE_COLLISION = 1,
        AF_DISABLE_RESPONSE = 2,
        AF_LOCK_COM = 4,
        AF_FLUID_DISABLE_COLLISION = 8,
        AF_CONTACT_MODIFICATION = 16,
        AF_FORCE_CONE_FRICTION = 32,
        AF_USER_ACTOR_PAIR_FILTERING = 64,
    };
    enum BodyFlag : u32
    {
        BF_DISABLE_GRAVITY = 1,
        BF_FROZEN_POS_X = 2,
        BF_FROZEN_POS_Y = 4,
        BF_FROZEN_POS_Z = 8,
        BF_FROZEN_ROT_X = 16,
        BF_FROZEN_ROT_Y = 32,
        BF_FROZEN_ROT_Z = 64,
        BF_FROZEN_POS = 14,
        BF_FROZEN_ROT = 112,
        BF_FROZEN = 126,
        BF_KINEMATIC = 128,
        BF_VISUALIZATION = 256,
        BF_FILTER_SLEEP_VEL = 1024,
        BF_ENERGY_SLEEP_TEST = 2048,
    };

    // The physics file's actor, and the optional "target" child: the entity ("entity", at most one name), its node
    // ("node", empty for the root node of its scene object) and the two flags ("is_source", "is_destination").
    class Descriptor : public ZrPhysicsObject::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        // An empty name clears the list.
        ZrString8 GetTargetEntity() const { return m_kTargetEntity.empty() ? ZrString8() : m_kTargetEntity[0]; }
        void SetTargetEntity(const ZrString8& name)
        {
            m_kTargetEntity.clear();
            if (!name.IsEmpty())
                m_kTargetEntity.push_back(name);
        }

        const ZrString8& GetTargetEntityNode() const { return m_strTargetEntityNode; }
        void SetTargetEntityNode(const ZrString8& name) { m_strTargetEntityNode = name; }
        bool IsSource() const { return m_bSource; }
        void SetSource(bool source) { m_bSource = source; }
        bool IsDestination() const { return m_bDestination; }
        void SetDestination(bool destination) { m_bDestination = destination; }

        std::vector<ZrString8> m_kTargetEntity;
        ZrString8 m_strTargetEntityNode;
        bool m_bSource = false;
        bool m_bDestination = false;
    };

    ZrPhysicsActor() = default;
    ~ZrPhysicsActor() override;

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Binds the actor to the descriptor's actor of its physics file; the file's errors go into the context. A named
    // target entity is linked by the level's link provider (when the context has one) to the descriptor's node.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    // The link's end: the entity's node of the name (its root node when empty) becomes the target.
    bool LinkTargetEntity(ZrObject* object, const ZrString8& nodeName);

    // An instance of type (ZrPhysicsActor or a class derived from it) bound to the stream actor; null when type is
    // not such a class, cannot be created, or there is no stream actor.
    static ZrRefPtr<ZrPhysicsActor> CreateFromStream(ZrRttiVirtualClass* type, ZrPhysXStreamActor* streamActor);
    // Holds the stream actor and copies its descriptions (the body's may be absent: a static actor).
    void BindStreamActor(ZrPhysXStreamActor* streamActor);

    bool InitializePhysicsData() override;
    bool LinkPhysicsData() override { return true; }
    bool ReleasePhysicsData() override;

    ZrPhysXStreamActor* GetStreamActor() const { return m_spStreamActor.Get(); }
    // One per stream shape of a kind with a class, in the stream's order.
    u32 GetPhysicsShapeCount() const { return u32(m_kShapes.size()); }
    ZrPhysicsShape* GetPhysicsShape(u32 index) const
    {
        return index < m_kShapes.size() ? m_kShapes[index].Get() : nullptr;
    }
    // The first shape of the class (or one derived from it), of the name (same bytes), holding the tag; null when
    // none.
    ZrPhysicsShape* GetPhysicsShapeByRtti(const ZrRttiVirtualClass* type) const;
    ZrPhysicsShape* GetPhysicsShapeByName(const ZrStringBase8& name) const;
    ZrPhysicsShape* GetPhysicsShapeByTag(ZrLabel8 tag) const;
    NxActor* GetNxActor() const { return m_pNxActor; }
    // The actor's own descriptions, the SDK actor's creation reads; null without a stream actor (the body's: static).
    const NxActorDesc* GetActorDesc() const { return m_pActorDesc.get(); }
    const NxBodyDesc* GetBodyDesc() const { return m_pBodyDesc.get(); }

    u16 GetGroup() const;
    void SetGroup(u16 group);
    bool IsActorFlagSet(ActorFlag flag) const;
    void SetActorFlag(ActorFlag flag, bool set);
    // True only when every bit of the flag is set.
    bool IsBodyFlagSet(BodyFlag flag) const;
    void SetBodyFlag(BodyFlag flag, bool set);
    // Whether the actor has a body, before and after its SDK actor exists.
    bool IsDynamic() const;
    f32 GetMass() const;
    void SetMass(f32 mass);

    // Scale reads back 1 and is not carried to the SDK.
    void GetTransform(ZrTransform& out) const;
    void SetTransform(const ZrTransform& transform);
    ZrVec3 GetTranslation() const;
    void SetTranslation(const ZrVec3& translation);
    ZrMat3 GetRotation() const;
    void SetRotation(const ZrMat3& rotation);
    ZrQuaternion GetRotationQuat() const;
    void SetRotationQuat(const ZrQuaternion& rotation);

    ZrVec3 GetLinearVelocity() const;
    ZrVec3 GetAngularVelocity() const;
    void SetLinearVelocity(const ZrVec3& velocity);
    void SetAngularVelocity(const ZrVec3& velocity);
    f32 GetMaxAngularVelocity() const;
    void SetMaxAngularVelocity(f32 maximum);
    f32 GetLinearDamping() const;
    f32 GetAngularDamping() const;
    void SetLinearDamping(f32 damping);
    void SetAngularDamping(f32 damping);

    // World-space forces through the centre of mass, at a world position, and torques; only with an SDK actor.
    void AddForce(const ZrVec3& force, ForceMode mode = FM_FORCE, bool wakeUp = true);
    void AddForceAtPos(const ZrVec3& force, const ZrVec3& position, ForceMode mode = FM_FORCE, bool wakeUp = true);
    void AddTorque(const ZrVec3& torque, ForceMode mode = FM_FORCE, bool wakeUp = true);
    // The same in the actor's frame: the force or torque, the position, or both.
    void AddLocalForce(const ZrVec3& force, ForceMode mode = FM_FORCE, bool wakeUp = true);
    void AddLocalTorque(const ZrVec3& torque, ForceMode mode = FM_FORCE, bool wakeUp = true);
    void AddForceAtLocalPos(const ZrVec3& force, const ZrVec3& position, ForceMode mode = FM_FORCE,
                            bool wakeUp = true);
    void AddLocalForceAtLocalPos(const ZrVec3& force, const ZrVec3& position, ForceMode mode = FM_FORCE,
                                 bool wakeUp = true);
    // Zero before the SDK actor exists; setting them needs it.
    ZrVec3 GetLinearMomentum() const;
    ZrVec3 GetAngularMomentum() const;
    void SetLinearMomentum(const ZrVec3& momentum);
    void SetAngularMomentum(const ZrVec3& momentum);
    bool IsGroupSleeping() const;
    bool IsSleeping() const;
    void WakeUp(f32 wakeCounter = 0.4f);
    void PutToSleep();

    // Push the node's transform into the actor before each step; pull the actor's pose after each fetch.
    bool IsSource() const { return m_bSource; }
    void SetSource(bool source) { m_bSource = source; }
    bool IsDestination() const { return m_bDestination; }
    void SetDestination(bool destination) { m_bDestination = destination; }

    // Ties the actor to the node through a new transform handler, taken off the old node first; null unties it
    // (the handler stays with the actor, on no node). The same node again changes nothing.
    void SetTargetNode(ZrSceneGraphNode* node);
    // Ties the actor to the entity's node (its scene object's root node when null) through a new transform handler
    // and holds it in the entity's physics objects component (made when the entity has none); the old entity's
    // component lets it go. A null entity unties it (the handler stays, on no node). The same entity and node again
    // changes nothing. False (nothing changed) when the entity has no such node or the component refuses.
    bool SetTargetEntity(ZrEntity* entity, ZrSceneGraphNode* node);
    ZrEntity* GetTargetEntity() const { return m_pTargetEntity; }
    // The entity is going: forget it without touching its component or nodes.
    void ForgetTargetEntity() { m_pTargetEntity = nullptr; }
    ZrSceneGraphNode* GetTargetSceneGraphNode() const;
    ZrPhysicsActorTransformHandler* GetTransformHandler() const { return m_spTransformHandler.Get(); }

private:
    // Static while there is no SDK actor and no body description; with an SDK actor, the SDK's dynamic test.
    bool HasBody() const;
    // A move while the SDK actor exists: kinematic bodies move over the next step, others are placed at rest.
    void MoveTo(const NxMat34& pose);
    NxMat34 GetPose() const;
    bool Warn(const char* format) const;

    std::vector<ZrRefPtr<ZrPhysicsShape>> m_kShapes;
    ZrRefPtr<ZrPhysicsActorTransformHandler> m_spTransformHandler;
    ZrRefPtr<ZrPhysXStreamActor> m_spStreamActor;
    std::unique_ptr<NxActorDesc> m_pActorDesc; // its shapes: the shapes' own descriptions
    std::unique_ptr<NxBodyDesc> m_pBodyDesc;
    NxActor* m_pNxActor = nullptr;
    ZrEntity* m_pTargetEntity = nullptr; // not counted: its component holds the actor
    ZrString8 m_strTargetNodeName; // the descriptor's, for its target link
    bool m_bSource = false;
    bool m_bDestination = false;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrPhysicsActor::ActorFlag);
ZR_RTTI_DECLARE_EXTERNAL(ZrPhysicsActor::BodyFlag);
