// ZrPhysXBullet: the physics SDK surface the physics classes call (SDK object, cooking, meshes, scenes, materials,
// actors), built over Bullet in single precision. Only this layer sees Bullet; its users see the SDK's names and the
// records of ZrPhysXSdk.h. Everything here is deterministic: the same calls give the same results in any thread and
// however a scene's time is split into simulate calls.
#pragma once

#include "platform/ZrTypes.h"
#include "platform/physics/ZrPhysXSdk.h"

#include <memory>
#include <utility>
#include <string>
#include <vector>

// The interface version the SDK answers to.
constexpr u32 NX_PHYSICS_SDK_VERSION = 0x02080300u;

// The SDK's creation error codes (0: none).
enum NxSDKCreateError
{
    NXCE_NO_ERROR = 0,
    NXCE_PHYSX_NOT_FOUND = 1,
    NXCE_WRONG_VERSION = 2,
    NXCE_DESCRIPTOR_INVALID = 3,
};

// SDK parameters by their file index (the values the scene files' parameter names carry).
enum NxParameter : u32
{
    NX_SKIN_WIDTH = 1,
    NX_DEFAULT_SLEEP_LIN_VEL_SQUARED = 2,
    NX_DEFAULT_SLEEP_ANG_VEL_SQUARED = 3,
    NX_BOUNCE_THRESHOLD = 4,
    NX_DYN_FRICT_SCALING = 5,
    NX_STA_FRICT_SCALING = 6,
    NX_MAX_ANGULAR_VELOCITY = 7,
    NX_CONTINUOUS_CD = 8,
    NX_PARAMS_NUM_VALUES = 128,
};

// How a force or torque acts: over the next Simulate (FORCE, ACCELERATION, and the SMOOTH modes spread over it),
// or at once (IMPULSE, VELOCITY_CHANGE).
enum NxForceMode : u32
{
    NX_FORCE = 0,
    NX_IMPULSE = 1,
    NX_VELOCITY_CHANGE = 2,
    NX_SMOOTH_IMPULSE = 3,
    NX_SMOOTH_VELOCITY_CHANGE = 4,
    NX_ACCELERATION = 5,
};

enum NxActorFlag : u32
{
    NX_AF_DISABLE_COLLISION = 1u << 0,
    NX_AF_DISABLE_RESPONSE = 1u << 1,
};

enum NxShapeFlag : u32
{
    NX_SF_DISABLE_COLLISION = 0x10,
};

enum NxBodyFlag : u32
{
    NX_BF_DISABLE_GRAVITY = 1u << 0,
    NX_BF_FROZEN_POS_X = 1u << 1,
    NX_BF_FROZEN_POS_Y = 1u << 2,
    NX_BF_FROZEN_POS_Z = 1u << 3,
    NX_BF_FROZEN_ROT_X = 1u << 4,
    NX_BF_FROZEN_ROT_Y = 1u << 5,
    NX_BF_FROZEN_ROT_Z = 1u << 6,
    NX_BF_KINEMATIC = 1u << 7,
};

// The "ZRCK" cooked mesh form: magic, version, kind, vertex count, triangle count, flags, then the vertices' x, y, z
// floats and the triangles' three u32 indices each, little-endian, field by field. A cloth mesh then adds a u32 count
// and the masses (floats), a u32 count and the vertex flags (u32), each count 0 or the vertex count.
namespace ZrPhysXCooked
{
constexpr u32 MAGIC = 0x4B43525Au; // "ZRCK" as read little-endian
constexpr u32 VERSION = 1;
enum EKind : u32
{
    KIND_CONVEX = 1,
    KIND_TRIANGLE_MESH = 2,
    KIND_CLOTH_MESH = 3,
    KIND_CCD_SKELETON = 4,
};
constexpr u32 HEADER_BYTES = 24;

struct Mesh
{
    std::vector<f32> points; // x, y, z per vertex
    std::vector<u32> triangles; // three per triangle
    u32 flags = 0;
    // Cloth meshes only: empty, or one per vertex.
    std::vector<f32> masses;
    std::vector<u32> vertexFlags;
};

bool Write(NxStream& stream, EKind kind, const Mesh& mesh);
// False (the mesh untouched) for another magic, version or kind, counts the bytes left cannot hold, or an index past
// the vertices.
bool Read(const NxStream& stream, EKind kind, Mesh& mesh);
} // namespace ZrPhysXCooked

class NxScene;
class NxActor;
class NxShape;
struct ZrPhysXBulletWorld;

// The groups-mask filter's operations.
enum NxFilterOp : u32
{
    NX_FILTEROP_AND = 0,
    NX_FILTEROP_OR = 1,
    NX_FILTEROP_XOR = 2,
    NX_FILTEROP_NAND = 3,
    NX_FILTEROP_NOR = 4,
    NX_FILTEROP_NXOR = 5,
    NX_FILTEROP_SWAP_AND = 6,
};

// The contact pair flags a pair (actor group pair flags, or an actor's own report flags) asks for, and the events a
// report carries.
enum NxContactPairFlag : u32
{
    NX_IGNORE_PAIR = 0x1,
    NX_NOTIFY_ON_START_TOUCH = 0x2,
    NX_NOTIFY_ON_END_TOUCH = 0x4,
    NX_NOTIFY_ON_TOUCH = 0x8,
    NX_NOTIFY_FORCES = 0x80,
    // Against the smaller "contactReportThreshold" of the two actors (a static actor has none).
    NX_NOTIFY_ON_START_TOUCH_FORCE_THRESHOLD = 0x100,
    NX_NOTIFY_ON_END_TOUCH_FORCE_THRESHOLD = 0x200,
    NX_NOTIFY_ON_TOUCH_FORCE_THRESHOLD = 0x400,
};

// Flags of a shape pair in a contact stream.
constexpr u32 NX_CONTACT_STREAM_FORCES = 0x80; // each point carries its normal force
constexpr u32 NX_CONTACT_STREAM_FEATURES = 0x04; // feature indices follow each point (never written here)

// One actor pair of a report. The stream, valid during the report only, holds: the shape pair count (u32); per shape
// pair the two NxShape addresses (pointer wide) and a word of the patch count (low 16 bits) and the flags (high 16
// bits); per patch the normal (three floats, on actor 1 towards actor 0) and the point count (u32); per point its
// position (three floats), its separation (a float, negative when the shapes overlap) and, with
// NX_CONTACT_STREAM_FORCES, its normal force (a float). The stream is null when the pair stopped touching.
struct NxContactPair
{
    NxActor* actors[2] = {nullptr, nullptr};
    const u8* stream = nullptr;
    NxVec3 sumNormalForce, sumFrictionForce;
};

// Told once per Simulate with steps, at FetchResults, of every pair whose flags ask for an event that happened:
// start touch on the first Simulate a pair touches in any of its steps, touch on every such Simulate, end touch on
// the first it does not; the force-threshold events alike for the summed normal force above the threshold. The
// summed forces are the impulses of the Simulate's steps over the time they took; the points and their forces are
// the last touching step's.
class NxUserContactReport
{
public:
    virtual void OnContactNotify(NxContactPair& pair, u32 events) = 0;
    virtual ~NxUserContactReport() = default;
};
struct ZrPhysXBulletBody;
class btCollisionShape; // the layer's own volumes, seen only through pointers here
class btSoftBody;
class btTransform;

// A mesh made from cooked bytes: the vertices and triangles it was cooked with.
class NxConvexMesh
{
public:
    explicit NxConvexMesh(ZrPhysXCooked::Mesh mesh) : m_kMesh(std::move(mesh)) {}
    const ZrPhysXCooked::Mesh& GetMesh() const { return m_kMesh; }
    u32 GetVertexCount() const { return u32(m_kMesh.points.size() / 3); }
    u32 GetTriangleCount() const { return u32(m_kMesh.triangles.size() / 3); }

private:
    ZrPhysXCooked::Mesh m_kMesh;
};

class NxTriangleMesh : public NxConvexMesh
{
public:
    using NxConvexMesh::NxConvexMesh;
};

class NxCCDSkeleton : public NxConvexMesh
{
public:
    using NxConvexMesh::NxConvexMesh;
};

// A cloth's mesh: its triangles and, when cooked with them, a mass and the NxClothVertexFlags per vertex.
class NxClothMesh : public NxConvexMesh
{
public:
    using NxConvexMesh::NxConvexMesh;
};

class NxMaterial
{
public:
    NxMaterial(u16 index, const NxMaterialDesc& desc) : m_usIndex(index), m_kDesc(desc) {}
    u16 GetMaterialIndex() const { return m_usIndex; }
    const NxMaterialDesc& GetDesc() const { return m_kDesc; }

private:
    u16 m_usIndex;
    NxMaterialDesc m_kDesc;
};

class NxShape
{
public:
    NxShapeType GetType() const { return m_eType; }
    u16 GetGroup() const { return m_usGroup; }
    u16 GetMaterial() const { return m_usMaterial; }
    f32 GetSkinWidth() const { return m_fSkinWidth; }
    const NxMat34& GetLocalPose() const { return m_kLocalPose; }
    const char* GetName() const { return m_strName.c_str(); }
    // The layer keeps its own copy of the text.
    void SetName(const char* name) { m_strName = name ? name : ""; }
    NxActor& GetActor() const { return *m_pActor; }
    // Collides by the new group from the next step (a dynamic actor's body takes its first shape's group).
    void SetGroup(u16 group);
    // The shape flags; NX_SF_DISABLE_COLLISION acts from the next step (on a dynamic actor's first shape: its body).
    u32 GetFlags() const { return m_uFlags; }
    void SetFlag(u32 flag, bool value);
    // The margin of the shape's collision volume (a box's stays within half its thinnest side).
    void SetSkinWidth(f32 width);
    // Spheres only: the new radius, the body's inertia following it.
    bool SetRadius(f32 radius);
    f32 GetRadius() const;
    // Boxes only: the new half extents, the body's inertia following them.
    bool SetDimensions(const NxVec3& halfExtents);
    NxVec3 GetDimensions() const;
    // Capsules and planes have no setters in the engine: their volume is made again (the body keeps its mass,
    // pose and velocities; its inertia follows). Capsules: radius and height between the cap centres (GetRadius
    // answers capsules too). Planes: n . x = d, static actors only.
    bool SetCapsuleDimensions(f32 radius, f32 height);
    f32 GetHeight() const;
    bool SetPlane(const NxPlane& plane);
    NxPlane GetPlane() const;
    // The pose in the actor's frame: a dynamic actor's compound is made again (a single shape at the identity is
    // the body's volume itself), a static actor's body of the shape moves.
    bool SetLocalPose(const NxMat34& pose);
    // The world-space box of the shape as it stands now (its margin included).
    void GetWorldBounds(NxBounds3& bounds) const;
    void* userData = nullptr;

private:
    friend class NxScene;
    friend class NxCloth;
    // The shape's own volume, and the body holding it; null before its actor's bodies exist.
    btCollisionShape* Volume(ZrPhysXBulletBody** holder) const;
    // The shape's own volume where it stands in the world; null before its actor's bodies exist.
    const btCollisionShape* WorldVolume(btTransform& pose, ZrPhysXBulletBody** holder) const;
    // After a volume changed its size: the compound's bounds, the body's inertia and its broadphase box.
    void UpdateBody(ZrPhysXBulletBody& holder);
    // Puts the new volume (null: the one it has) at the local pose into its body, dropping the pairs' cached
    // algorithms and contact points, which belong to the old volume.
    bool Rebuild(btCollisionShape* fresh, const NxMat34& localPose);
    NxActor* m_pActor = nullptr;
    u32 m_uIndex = 0; // in the actor's order
    u32 m_uFlags = 0;
    NxShapeType m_eType = NX_SHAPE_PLANE;
    u16 m_usGroup = 0, m_usMaterial = 0;
    f32 m_fSkinWidth = 0.0f;
    NxMat34 m_kLocalPose;
    std::string m_strName;
};

class NxActor
{
public:
    ~NxActor();
    NxActor(const NxActor&) = delete;
    NxActor& operator=(const NxActor&) = delete;

    const char* GetName() const { return m_strName.c_str(); }
    bool IsDynamic() const { return m_bDynamic; }
    u16 GetGroup() const { return m_usGroup; }
    // The actor's group for the group pair flags (the shapes' groups decide collisions).
    void SetGroup(u16 group) { m_usGroup = group; }
    u32 GetNbShapes() const { return u32(m_kShapes.size()); }
    NxShape* GetShape(u32 index) const { return index < m_kShapes.size() ? m_kShapes[index].get() : nullptr; }
    u32 GetContactReportFlags() const { return m_uContactReportFlags; }

    NxMat34 GetGlobalPose() const;
    NxVec3 GetGlobalPosition() const;
    void SetGlobalPosition(const NxVec3& position);
    // Dynamic actors: the whole pose at once (static ones never move).
    void SetGlobalPose(const NxMat34& pose);
    // Kinematic actors only: reaches the pose at the end of the next Simulate, in equal parts over its steps.
    void MoveGlobalPose(const NxMat34& pose);

    f32 GetMass() const;
    NxVec3 GetLinearVelocity() const;
    NxVec3 GetAngularVelocity() const;
    void SetLinearVelocity(const NxVec3& velocity);
    void SetAngularVelocity(const NxVec3& velocity);
    // In world space through the centre of mass (AddForceAtPos: at a world position, adding its torque). A body
    // asleep stays asleep, the force dropped, unless wake.
    void AddForce(const NxVec3& force, NxForceMode mode = NX_FORCE, bool wake = true);
    void AddForceAtPos(const NxVec3& force, const NxVec3& position, NxForceMode mode = NX_FORCE, bool wake = true);
    void AddTorque(const NxVec3& torque, NxForceMode mode = NX_FORCE, bool wake = true);
    // -1: the SDK's NX_MAX_ANGULAR_VELOCITY. The angular speed is clamped to it after every step.
    void SetMaxAngularVelocity(f32 maximum) { m_fMaxAngularVelocity = maximum; }
    f32 GetMaxAngularVelocity() const;
    u32 GetBodyFlags() const { return m_uBodyFlags; }
    u32 GetActorFlags() const { return m_uActorFlags; }
    // Collision and response flags act from the next step on.
    void RaiseActorFlag(u32 flag);
    void ClearActorFlag(u32 flag);
    // Gravity and the frozen axes act at once; kinematic or not stays as created.
    void RaiseBodyFlag(u32 flag);
    void ClearBodyFlag(u32 flag);
    // Dynamic, non-kinematic bodies: the inertia scales with the mass; 0 or less is refused.
    void SetMass(f32 mass);
    f32 GetLinearDamping() const;
    f32 GetAngularDamping() const;
    void SetLinearDamping(f32 damping);
    void SetAngularDamping(f32 damping);
    // Mass times velocity; the world inertia times the angular velocity.
    NxVec3 GetLinearMomentum() const;
    NxVec3 GetAngularMomentum() const;
    void SetLinearMomentum(const NxVec3& momentum);
    void SetAngularMomentum(const NxVec3& momentum);
    // Forces and torques in the actor's frame, positions in the actor's frame or the world's.
    void AddLocalForce(const NxVec3& force, NxForceMode mode = NX_FORCE, bool wake = true);
    void AddLocalTorque(const NxVec3& torque, NxForceMode mode = NX_FORCE, bool wake = true);
    void AddForceAtLocalPos(const NxVec3& force, const NxVec3& position, NxForceMode mode = NX_FORCE,
                            bool wake = true);
    void AddLocalForceAtLocalPos(const NxVec3& force, const NxVec3& position, NxForceMode mode = NX_FORCE,
                                 bool wake = true);
    // Asleep together with every body it touches (its island).
    bool IsGroupSleeping() const;
    bool IsSleeping() const;
    void WakeUp();
    void PutToSleep();
    // The radius of the sphere continuous collision sweeps along a step; 0 without it.
    f32 GetCcdSweptSphereRadius() const;
    void* userData = nullptr;

private:
    friend class NxScene;
    friend class NxShape;
    friend class NxCloth;
    NxActor() = default;
    void ApplyBodyFlags();
    // From the skeleton, else from the body's volumes as they are now: after a shape changes size too.
    void ApplyCcdRadius();
    // Applies what the actor holds for one step of the Simulate call's steps (index of count).
    void BeforeStep(u32 index, u32 count, f32 step);
    void AfterStep();
    void AfterSimulate();
    bool Accepts(bool wake);

    NxScene* m_pScene = nullptr;
    u64 m_uOrder = 0; // creation order in its scene: pairs are weighed in it
    std::string m_strName;
    bool m_bDynamic = false;
    u16 m_usGroup = 0;
    u32 m_uContactReportFlags = 0, m_uBodyFlags = 0, m_uActorFlags = 0;
    f32 m_fContactReportThreshold = 3.402823466e+38f;
    NxMat34 m_kStaticPose;
    f32 m_fMaxAngularVelocity = -1.0f;
    f32 m_fCcdSkeletonRadius = -1.0f; // half the skeleton's smallest size; -1 without a skeleton
    // Held over the next Simulate: forces and torques (newtons), and the smooth modes' totals.
    NxVec3 m_kForce, m_kTorque, m_kSmoothImpulse, m_kSmoothAngularImpulse;
    // A kinematic move: from the pose at the Simulate call to the target over its steps.
    bool m_bMoving = false;
    NxMat34 m_kMoveFrom, m_kMoveTo;
    std::vector<std::unique_ptr<NxShape>> m_kShapes;
    // A dynamic or kinematic actor has one body of all its shapes; a static one a body per shape, each with its
    // material.
    std::vector<std::unique_ptr<ZrPhysXBulletBody>> m_kBodies;
};

class NxPhysicsSDK;

// A cloth: a soft body over a cloth mesh, its nodes joined by stretching links (and bending ones with
// NX_CLF_BENDING), damped with NX_CLF_DAMPING, with friction and thickness against rigid shapes, a mass per vertex (the mesh's, else
// density times a third of the area of its triangles) and the solver iterations of its description. Vertices at one
// place in a welded mesh share one node, each vertex keeping its own receive entry. It sleeps when every node stays
// below the sleep speed for the wake-up counter's time; an awake dynamic body whose box overlaps it wakes it. Nodes
// collide with convex shapes, faces do not: a body smaller than the mesh's spacing passes between the nodes.
// Pressure, tearing, hardware and core attachments are not supported (one line each, once).
class NxCloth
{
public:
    ~NxCloth();
    NxCloth(const NxCloth&) = delete;
    NxCloth& operator=(const NxCloth&) = delete;

    u32 GetFlags() const { return m_uFlags; }
    // Gravity, damping and collisions follow from the next step; bending links come when the flag is first raised
    // and stay.
    void SetFlags(u32 flags);
    u16 GetGroup() const { return m_usGroup; }
    void SetGroup(u16 group) { m_usGroup = group; }
    // Anchors every node within the cloth's thickness of the shape's volume to its body (flag 1: two-way; the
    // body always feels the cloth here). Planes and triangle meshes hold no node.
    void AttachToShape(const NxShape* shape, u32 flags);
    // Every shape of the scene's actors, in their order.
    void AttachToCollidingShapes(u32 flags);
    void DetachFromShape(const NxShape* shape);
    void AttachToCore(NxActor* actor, f32 impulseThreshold, f32 penetrationDepth, f32 maxDeformation);
    // Forces and accelerations act over the next Simulate; impulses and velocity changes at once. A force on a
    // sleeping cloth wakes it.
    void AddForceAtVertex(const NxVec3& force, u32 vertex, NxForceMode mode = NX_FORCE);
    // Along the direction from the position, falling off with the square of the distance to nothing at the radius.
    void AddForceAtPos(const NxVec3& position, f32 magnitude, f32 radius, NxForceMode mode = NX_FORCE);
    void AddDirectedForceAtPos(const NxVec3& position, const NxVec3& force, f32 radius, NxForceMode mode = NX_FORCE);
    bool IsSleeping() const { return m_bSleeping; }
    void WakeUp(f32 wakeCounter = 0.4f);
    void PutToSleep();

    u32 GetNumberOfParticles() const;
    // The mesh's vertex count, and a vertex's world position now.
    u32 GetVertexCount() const { return u32(m_kNodeOf.size()); }
    NxVec3 GetPosition(u32 vertex) const;
    // Vertices anchored to a body, and whether one is.
    u32 GetAttachedVertexCount() const;
    bool IsVertexAttached(u32 vertex) const;
    void* userData = nullptr;

private:
    friend class NxScene;
    NxCloth() = default;
    void Anchor(const NxShape& shape, u32 flags);
    void AddNodeForce(u32 node, const NxVec3& force, NxForceMode mode);
    void BeforeStep();
    void AfterStep(f32 step);
    void AfterSimulate();
    // Into the receive buffers; the dirty flags say what changed.
    void WriteMeshData();

    NxScene* m_pScene = nullptr;
    std::unique_ptr<btSoftBody> m_pBody;
    std::vector<u32> m_kNodeOf;    // the node of each mesh vertex
    std::vector<u32> m_kTriangles; // the mesh's, three per triangle
    std::vector<f32> m_kHeld;      // x, y, z per node: forces held over the next Simulate
    NxMeshData m_kMeshData;
    NxVec3 m_kExternalAcceleration;
    u32 m_uFlags = 0;
    u16 m_usGroup = 0;
    f32 m_fWakeCounter = 0.4f, m_fSleepTimer = 0.4f, m_fSleepSpeed = 0.0f;
    f32 m_fBendingStiffness = 1.0f, m_fDamping = 0.0f;
    bool m_bSleeping = false, m_bMoved = false, m_bIndicesWritten = false;
};

class NxScene
{
public:
    ~NxScene();
    NxScene(const NxScene&) = delete;
    NxScene& operator=(const NxScene&) = delete;

    // Material 0 always exists (the default); a description of an index in use replaces nothing and gives null.
    NxMaterial* CreateMaterial(const NxMaterialDesc& desc, u16 index);
    NxMaterial* GetMaterialFromIndex(u16 index) const;
    // At the lowest free index above 0; null when every index is taken.
    NxMaterial* CreateMaterial(const NxMaterialDesc& desc);
    // Bodies keep what they read at their creation; the default material stays.
    void ReleaseMaterial(NxMaterial& material);
    // Null, nothing created, for a shape that cannot be built (a convex or mesh shape without its mesh, a dynamic
    // actor with a plane or a triangle mesh, no shape).
    NxActor* CreateActor(const NxActorDesc& desc);
    void ReleaseActor(NxActor& actor);
    u32 GetNbActors() const { return u32(m_kActors.size()); }
    NxActor* GetActor(u32 index) const { return index < m_kActors.size() ? m_kActors[index].get() : nullptr; }
    // Null for a description without a cloth mesh or triangles, or with a pose or value that is not finite.
    NxCloth* CreateCloth(const NxClothDesc& desc);
    void ReleaseCloth(NxCloth& cloth);
    u32 GetNbCloths() const { return u32(m_kCloths.size()); }

    // Groups 0-31: whether shapes of the two groups collide (all do at first).
    void SetGroupCollisionFlag(u16 group0, u16 group1, bool enable);
    bool GetGroupCollisionFlag(u16 group0, u16 group1) const;
    void SetActorGroupPairFlags(u16 group0, u16 group1, u32 flags);
    u32 GetActorGroupPairFlags(u16 group0, u16 group1) const;
    // The groups-mask filter: two shapes collide when their groups do and the truth (non-zero) of
    // (G0 op0 K0) op2 (G1 op1 K1) equals the filter bool; G0 is the mask of the actor made first (a body takes its
    // first shape's mask). The defaults (AND, AND, AND, constants 0, false) let every pair through.
    void SetFilterOps(u32 op0, u32 op1, u32 op2);
    void GetFilterOps(u32& op0, u32& op1, u32& op2) const;
    void SetFilterBool(bool value) { m_bFilterBool = value; }
    bool GetFilterBool() const { return m_bFilterBool; }
    void SetFilterConstant0(const NxGroupsMask& mask) { m_kFilterConstant0 = mask; }
    void SetFilterConstant1(const NxGroupsMask& mask) { m_kFilterConstant1 = mask; }
    const NxGroupsMask& GetFilterConstant0() const { return m_kFilterConstant0; }
    const NxGroupsMask& GetFilterConstant1() const { return m_kFilterConstant1; }

    void SetTiming(f32 maxTimestep, u32 maxIter, u32 method);
    void GetTiming(f32& maxTimestep, u32& maxIter, u32& method) const;
    const NxVec3& GetGravity() const { return m_kGravity; }

    // Advances the scene by elapsed seconds: in fixed steps of the maximum step, the remainder carried to the next
    // call, at most maxIter steps a call (the time beyond is dropped); in one variable step otherwise.
    void Simulate(f32 elapsed);
    // Results are ready when Simulate returns; the contact report hears of the contacts of the last step taken
    // since the previous fetch.
    bool FetchResults(bool block = true);
    void SetUserContactReport(NxUserContactReport* report) { m_pContactReport = report; }
    NxUserContactReport* GetUserContactReport() const { return m_pContactReport; }
    void FlushStream() {}
    // Fixed steps taken since the scene was made.
    u64 GetStepCount() const { return m_uSteps; }

    NxPhysicsSDK& GetSdk() const { return *m_pSdk; }
    void* userData = nullptr;

private:
    friend class NxPhysicsSDK;
    friend class NxActor;
    friend class NxShape;
    friend class NxCloth;
    friend struct ZrPhysXBulletWorld;
    NxScene(NxPhysicsSDK& sdk, const NxSceneDesc& desc);
    // After each step: gathers its touching pairs with their points and impulses.
    void CollectContacts(f32 step);
    bool PairCollides(const ZrPhysXBulletBody& a, const ZrPhysXBulletBody& b) const;
    void Step(f32 step, u32 index, u32 count);
    f32 GetShapeMargin(const NxShapeDesc& shape) const;

    NxPhysicsSDK* m_pSdk;
    std::unique_ptr<ZrPhysXBulletWorld> m_pWorld;
    NxVec3 m_kGravity;
    f32 m_fMaxTimestep;
    u32 m_uMaxIter, m_uMethod;
    f64 m_dCarried = 0.0;
    u64 m_uSteps = 0;
    u64 m_uActorsMade = 0;
    u32 m_auGroupCollides[32];
    u32 m_auFilterOps[3] = {0, 0, 0};
    bool m_bFilterBool = false;
    NxGroupsMask m_kFilterConstant0, m_kFilterConstant1;
    NxUserContactReport* m_pContactReport = nullptr;
    bool m_bSteppedSinceFetch = false;
    f32 m_fLastStep = 0.0f;
    // The actor pairs touching at the last report, in the order they were found, and whether their summed normal
    // force was above their threshold.
    struct ZrPhysXTouch
    {
        NxActor* actors[2];
        bool above;
    };
    std::vector<ZrPhysXTouch> m_kTouching;
    std::vector<u8> m_kContactStream;
    void ReportContacts();
    std::vector<NxActorGroupPair> m_kActorGroupPairs;
    std::vector<std::unique_ptr<NxMaterial>> m_kMaterials;
    std::vector<std::unique_ptr<NxActor>> m_kActors;
    std::vector<std::unique_ptr<NxCloth>> m_kCloths;
};

class NxPhysicsSDK
{
public:
    ~NxPhysicsSDK();
    NxPhysicsSDK(const NxPhysicsSDK&) = delete;
    NxPhysicsSDK& operator=(const NxPhysicsSDK&) = delete;

    // False for an index past the table.
    bool SetParameter(u32 parameter, f32 value);
    f32 GetParameter(u32 parameter) const;

    NxScene* CreateScene(const NxSceneDesc& desc);
    void ReleaseScene(NxScene& scene);
    u32 GetNbScenes() const { return u32(m_kScenes.size()); }

    // From "ZRCK" bytes of the matching kind at the stream's position; null otherwise.
    NxConvexMesh* CreateConvexMesh(const NxStream& stream);
    NxTriangleMesh* CreateTriangleMesh(const NxStream& stream);
    NxCCDSkeleton* CreateCCDSkeleton(const void* cookedBytes, u32 size);
    NxCCDSkeleton* CreateCCDSkeleton(const NxSimpleTriangleMesh& mesh);
    void ReleaseConvexMesh(NxConvexMesh& mesh) { delete &mesh; }
    void ReleaseTriangleMesh(NxTriangleMesh& mesh) { delete &mesh; }
    void ReleaseCCDSkeleton(NxCCDSkeleton& skeleton) { delete &skeleton; }
    NxClothMesh* CreateClothMesh(const NxStream& stream);
    void ReleaseClothMesh(NxClothMesh& mesh) { delete &mesh; }

    const NxPhysicsSDKDesc& GetDesc() const { return m_kDesc; }
    NxUserAllocator* GetAllocator() const { return m_pAllocator; }
    NxUserOutputStream* GetOutputStream() const { return m_pOutput; }

private:
    friend NxPhysicsSDK* NxCreatePhysicsSDK(u32, NxUserAllocator*, NxUserOutputStream*, const NxPhysicsSDKDesc&, u32*);
    NxPhysicsSDK(NxUserAllocator* allocator, NxUserOutputStream* output, const NxPhysicsSDKDesc& desc);

    NxUserAllocator* m_pAllocator;
    NxUserOutputStream* m_pOutput;
    NxPhysicsSDKDesc m_kDesc;
    f32 m_afParameters[NX_PARAMS_NUM_VALUES];
    std::vector<std::unique_ptr<NxScene>> m_kScenes;
};

class NxCookingInterface
{
public:
    // The allocator and output stream cooking reports to; false when either is missing.
    bool NxInitCooking(NxUserAllocator* allocator, NxUserOutputStream* output);
    void NxCloseCooking();
    bool IsInitialized() const { return m_bInitialized; }
    // Convex: the hull of the points (at least 4, not all in one plane). Triangle mesh: the triangles as given.
    // False, the stream untouched, for bad geometry or before NxInitCooking.
    bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream);
    bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream);
    // The triangles as given, with the masses (finite, not negative) and vertex flags when the description has them.
    bool NxCookClothMesh(const NxClothMeshDesc& desc, NxStream& stream);

private:
    bool m_bInitialized = false;
    NxUserOutputStream* m_pOutput = nullptr;
};

// The three entries of the SDK, as a loader answers them. One SDK at a time: a second creation while one lives
// fails with NXCE_DESCRIPTOR_INVALID. The allocator takes every block Bullet asks for while the SDK lives.
NxPhysicsSDK* NxCreatePhysicsSDK(u32 version, NxUserAllocator* allocator, NxUserOutputStream* output,
                                 const NxPhysicsSDKDesc& desc, u32* errorCode);
NxCookingInterface* NxGetCookingLib(u32 version);
void NxReleasePhysicsSDK(NxPhysicsSDK* sdk);

using NxCreatePhysicsSDKFunction = decltype(&NxCreatePhysicsSDK);
using NxGetCookingLibFunction = decltype(&NxGetCookingLib);
using NxReleasePhysicsSDKFunction = decltype(&NxReleasePhysicsSDK);
