// ZrPhysXBullet: the SDK surface over Bullet.
//
// Sections: memory hooks; cooked form; cooking; bodies and worlds; actors; scenes; cloths; the SDK and its entries.
#include "platform/physics/ZrPhysXBullet.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

//-----------------------------------------------------------------------------
// memory hooks
//-----------------------------------------------------------------------------

namespace
{
// Bullet's hooks are process-wide and installed once; each block remembers which allocator gave it (null: the C
// library, outside an SDK's life), so a block always goes back where it came from.
std::atomic<NxUserAllocator*> g_pAllocator{nullptr};
constexpr size_t HOOK_HEADER = 16;

void* HookAlloc(size_t size)
{
    NxUserAllocator* allocator = g_pAllocator.load(std::memory_order_acquire);
    void* block = allocator ? allocator->Malloc(size + HOOK_HEADER) : std::malloc(size + HOOK_HEADER);
    if (!block)
        return nullptr;
    *static_cast<NxUserAllocator**>(block) = allocator;
    return static_cast<u8*>(block) + HOOK_HEADER;
}

void HookFree(void* memory)
{
    if (!memory)
        return;
    void* block = static_cast<u8*>(memory) - HOOK_HEADER;
    NxUserAllocator* allocator = *static_cast<NxUserAllocator**>(block);
    if (allocator)
        allocator->Free(block);
    else
        std::free(block);
}

bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                      const btCollisionObjectWrapper* wrap1, int, int);

void InstallHooksOnce()
{
    static const bool s_bInstalled = [] {
        btAlignedAllocSetCustom(HookAlloc, HookFree);
        gContactAddedCallback = CombineMaterials;
        // The SDK's wake counter: a body still for 0.4 s falls asleep.
        gDeactivationTime = 0.4f;
        return true;
    }();
    (void)s_bInstalled;
}

void Report(NxUserOutputStream* output, const char* message)
{
    if (output)
        output->ReportError(1, message, __FILE__, __LINE__);
}

// A read-only stream over bytes.
class ZrPhysXByteReader : public NxStream
{
public:
    ZrPhysXByteReader(const void* bytes, u32 size) : m_pBytes(static_cast<const u8*>(bytes)), m_uSize(bytes ? size : 0) {}

    u8 ReadByte() const override { return Read<u8>(); }
    u16 ReadWord() const override { return Read<u16>(); }
    u32 ReadDword() const override { return Read<u32>(); }
    f32 ReadFloat() const override { return Read<f32>(); }
    f64 ReadDouble() const override { return Read<f64>(); }
    void ReadBuffer(void* buffer, u32 size) const override
    {
        const u32 n = std::min(size, GetBytesLeft());
        std::memcpy(buffer, m_pBytes + m_uPosition, n);
        std::memset(static_cast<u8*>(buffer) + n, 0, size - n);
        m_uPosition += n;
    }
    u32 GetBytesLeft() const override { return m_uSize - m_uPosition; }
    NxStream& StoreByte(u8) override { return *this; }
    NxStream& StoreWord(u16) override { return *this; }
    NxStream& StoreDword(u32) override { return *this; }
    NxStream& StoreFloat(f32) override { return *this; }
    NxStream& StoreDouble(f64) override { return *this; }
    NxStream& StoreBuffer(const void*, u32) override { return *this; }

private:
    template <class T> T Read() const
    {
        T value{};
        ReadBuffer(&value, sizeof value);
        return value;
    }
    const u8* m_pBytes;
    u32 m_uSize;
    mutable u32 m_uPosition = 0;
};

// The geometry of a description, or false for missing arrays or an index past the vertices.
bool CopyGeometry(const NxSimpleTriangleMesh& desc, bool trianglesRequired, ZrPhysXCooked::Mesh& mesh)
{
    constexpr u32 MF_16_BIT_INDICES = 0x2;
    if (desc.numVertices == 0 || !desc.points || (trianglesRequired && (desc.numTriangles == 0 || !desc.triangles)))
        return false;
    const bool b16 = (desc.flags & MF_16_BIT_INDICES) != 0;
    const u32 pointStride = desc.pointStrideBytes ? desc.pointStrideBytes : 12;
    const u32 triangleStride = desc.triangleStrideBytes ? desc.triangleStrideBytes : (b16 ? 6 : 12);
    if (pointStride < 12 || triangleStride < (b16 ? 6u : 12u))
        return false;
    mesh.points.resize(size_t(desc.numVertices) * 3);
    for (u32 i = 0; i < desc.numVertices; ++i)
        std::memcpy(&mesh.points[size_t(i) * 3], static_cast<const u8*>(desc.points) + size_t(i) * pointStride, 12);
    mesh.triangles.clear();
    if (desc.triangles)
        for (u32 t = 0; t < desc.numTriangles; ++t) {
            const u8* row = static_cast<const u8*>(desc.triangles) + size_t(t) * triangleStride;
            for (u32 k = 0; k < 3; ++k) {
                u32 index = 0;
                if (b16) {
                    u16 w;
                    std::memcpy(&w, row + k * 2, 2);
                    index = w;
                } else
                    std::memcpy(&index, row + k * 4, 4);
                if (index >= desc.numVertices)
                    return false;
                mesh.triangles.push_back(index);
            }
        }
    mesh.flags = desc.flags & ~MF_16_BIT_INDICES;
    return true;
}

btTransform ToBullet(const NxMat34& pose)
{
    const f32* m = pose.m;
    return btTransform(btMatrix3x3(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]),
                       btVector3(pose.t.x, pose.t.y, pose.t.z));
}

NxMat34 FromBullet(const btTransform& transform)
{
    NxMat34 pose;
    const btMatrix3x3& basis = transform.getBasis();
    for (u32 r = 0; r < 3; ++r)
        for (u32 c = 0; c < 3; ++c)
            pose.m[r * 3 + c] = basis[r][c];
    pose.t = {transform.getOrigin().x(), transform.getOrigin().y(), transform.getOrigin().z()};
    return pose;
}

NxVec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

bool Finite(const NxMat34& pose)
{
    for (f32 value : pose.m)
        if (!std::isfinite(value))
            return false;
    return std::isfinite(pose.t.x) && std::isfinite(pose.t.y) && std::isfinite(pose.t.z);
}
btVector3 ToBullet(const NxVec3& v) { return btVector3(v.x, v.y, v.z); }
} // namespace

//-----------------------------------------------------------------------------
// cooked form
//-----------------------------------------------------------------------------

bool ZrPhysXCooked::Write(NxStream& stream, EKind kind, const Mesh& mesh)
{
    if (mesh.points.size() % 3 || mesh.triangles.size() % 3)
        return false;
    stream.StoreDword(MAGIC).StoreDword(VERSION).StoreDword(kind);
    stream.StoreDword(u32(mesh.points.size() / 3)).StoreDword(u32(mesh.triangles.size() / 3)).StoreDword(mesh.flags);
    for (f32 value : mesh.points)
        stream.StoreFloat(value);
    for (u32 index : mesh.triangles)
        stream.StoreDword(index);
    if (kind == KIND_CLOTH_MESH) {
        stream.StoreDword(u32(mesh.masses.size()));
        for (f32 mass : mesh.masses)
            stream.StoreFloat(mass);
        stream.StoreDword(u32(mesh.vertexFlags.size()));
        for (u32 flags : mesh.vertexFlags)
            stream.StoreDword(flags);
    }
    return true;
}

bool ZrPhysXCooked::Read(const NxStream& stream, EKind kind, Mesh& mesh)
{
    if (stream.GetBytesLeft() < HEADER_BYTES)
        return false;
    const u32 magic = stream.ReadDword(), version = stream.ReadDword(), storedKind = stream.ReadDword();
    const u32 vertices = stream.ReadDword(), triangles = stream.ReadDword(), flags = stream.ReadDword();
    if (magic != MAGIC || version != VERSION || storedKind != u32(kind) || vertices == 0)
        return false;
    if ((u64(vertices) + u64(triangles)) * 12 > stream.GetBytesLeft())
        return false;
    Mesh read;
    read.points.resize(size_t(vertices) * 3);
    for (f32& value : read.points)
        value = stream.ReadFloat();
    read.triangles.resize(size_t(triangles) * 3);
    for (u32& index : read.triangles) {
        index = stream.ReadDword();
        if (index >= vertices)
            return false;
    }
    for (f32 value : read.points)
        if (!std::isfinite(value))
            return false;
    if (kind == KIND_CLOTH_MESH) {
        // Each count is none or one per vertex, and the bytes left must hold it before anything is allocated.
        const auto readCount = [&stream, vertices](u32& count) {
            if (stream.GetBytesLeft() < 4)
                return false;
            count = stream.ReadDword();
            return (count == 0 || count == vertices) && u64(count) * 4 <= stream.GetBytesLeft();
        };
        u32 count = 0;
        if (!readCount(count))
            return false;
        read.masses.resize(count);
        for (f32& mass : read.masses) {
            mass = stream.ReadFloat();
            if (!std::isfinite(mass) || mass < 0.0f)
                return false;
        }
        if (!readCount(count))
            return false;
        read.vertexFlags.resize(count);
        for (u32& value : read.vertexFlags)
            value = stream.ReadDword();
    }
    read.flags = flags;
    mesh = std::move(read);
    return true;
}

//-----------------------------------------------------------------------------
// cooking
//-----------------------------------------------------------------------------

bool NxCookingInterface::NxInitCooking(NxUserAllocator* allocator, NxUserOutputStream* output)
{
    m_bInitialized = allocator != nullptr && output != nullptr;
    m_pOutput = output;
    return m_bInitialized;
}

void NxCookingInterface::NxCloseCooking()
{
    m_bInitialized = false;
    m_pOutput = nullptr;
}

bool NxCookingInterface::NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream)
{
    ZrPhysXCooked::Mesh input;
    if (!m_bInitialized || !CopyGeometry(desc, false, input) || desc.numVertices < 4) {
        Report(m_pOutput, "Cannot cook the convex mesh: bad geometry");
        return false;
    }
    for (f32 value : input.points)
        if (!std::isfinite(value))
            return false;
    InstallHooksOnce();
    btConvexHullComputer hull;
    hull.compute(input.points.data(), 12, i32(desc.numVertices), 0.0f, 0.0f);
    if (hull.vertices.size() < 4 || hull.faces.size() < 4) {
        Report(m_pOutput, "Cannot cook the convex mesh: the points span no volume");
        return false;
    }
    ZrPhysXCooked::Mesh mesh;
    for (i32 i = 0; i < hull.vertices.size(); ++i)
        mesh.points.insert(mesh.points.end(), {hull.vertices[i].x(), hull.vertices[i].y(), hull.vertices[i].z()});
    for (i32 f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const i32 a = first->getSourceVertex();
        i32 b = first->getTargetVertex();
        const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace();
        i32 c = edge->getTargetVertex();
        for (u32 guard = 0; c != a && guard < u32(hull.edges.size()); ++guard) {
            mesh.triangles.insert(mesh.triangles.end(), {u32(a), u32(b), u32(c)});
            b = c;
            edge = edge->getNextEdgeOfFace();
            c = edge->getTargetVertex();
        }
    }
    mesh.flags = input.flags;
    return ZrPhysXCooked::Write(stream, ZrPhysXCooked::KIND_CONVEX, mesh);
}

bool NxCookingInterface::NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream)
{
    ZrPhysXCooked::Mesh mesh;
    if (!m_bInitialized || !CopyGeometry(desc, true, mesh)) {
        Report(m_pOutput, "Cannot cook the triangle mesh: bad geometry");
        return false;
    }
    // Cooked as plain triangles, a height field or per-triangle materials would be lost without a word.
    if (desc.heightFieldVerticalAxis != NX_NOT_HEIGHTFIELD || desc.materialIndices) {
        Report(m_pOutput, "Cannot cook the triangle mesh: height fields and triangle materials are not supported");
        return false;
    }
    return ZrPhysXCooked::Write(stream, ZrPhysXCooked::KIND_TRIANGLE_MESH, mesh);
}

bool NxCookingInterface::NxCookClothMesh(const NxClothMeshDesc& desc, NxStream& stream)
{
    ZrPhysXCooked::Mesh mesh;
    bool good = m_bInitialized && CopyGeometry(desc, true, mesh);
    const u32 massStride = desc.vertexMassStrideBytes ? desc.vertexMassStrideBytes : 4;
    const u32 flagStride = desc.vertexFlagStrideBytes ? desc.vertexFlagStrideBytes : 4;
    good = good && massStride >= 4 && flagStride >= 4;
    if (good && desc.vertexMasses) {
        mesh.masses.resize(desc.numVertices);
        for (u32 i = 0; i < desc.numVertices && good; ++i) {
            std::memcpy(&mesh.masses[i], static_cast<const u8*>(desc.vertexMasses) + size_t(i) * massStride, 4);
            good = std::isfinite(mesh.masses[i]) && mesh.masses[i] >= 0.0f;
        }
    }
    if (good && desc.vertexFlags) {
        mesh.vertexFlags.resize(desc.numVertices);
        for (u32 i = 0; i < desc.numVertices; ++i)
            std::memcpy(&mesh.vertexFlags[i], static_cast<const u8*>(desc.vertexFlags) + size_t(i) * flagStride, 4);
    }
    for (f32 value : mesh.points)
        good = good && std::isfinite(value);
    if (!good) {
        Report(m_pOutput, "Cannot cook the cloth mesh: bad geometry or masses");
        return false;
    }
    return ZrPhysXCooked::Write(stream, ZrPhysXCooked::KIND_CLOTH_MESH, mesh);
}

//-----------------------------------------------------------------------------
// bodies and worlds
//-----------------------------------------------------------------------------

// Groups (NxScene's table) decide which pairs meet.
struct ZrPhysXGroupFilter : btOverlapFilterCallback
{
    const NxScene* m_pScene = nullptr;
    bool (*m_pfnCollides)(const NxScene&, const ZrPhysXBulletBody&, const ZrPhysXBulletBody&) = nullptr;

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
    {
        const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        const auto* body0 = static_cast<const ZrPhysXBulletBody*>(object0->getUserPointer());
        const auto* body1 = static_cast<const ZrPhysXBulletBody*>(object1->getUserPointer());
        if (!body0 || !body1)
            return true;
        return m_pfnCollides(*m_pScene, *body0, *body1);
    }
};

struct ZrPhysXBulletBody
{
    NxActor* m_pActor = nullptr;
    const ZrPhysXGroupFilter* m_pFilter = nullptr;
    u32 m_uShapeIndex = 0; // a static actor's body: the shape it stands for
    u16 m_usGroup = 0;
    NxGroupsMask m_kGroupsMask;
    f32 m_fFriction = 0.0f, m_fRestitution = 0.0f;
    u32 m_uFrictionCombine = 0, m_uRestitutionCombine = 0;
    std::vector<std::unique_ptr<btCollisionShape>> m_kShapes; // the body's shape last
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> m_kMeshArrays;
    std::vector<std::unique_ptr<ZrPhysXCooked::Mesh>> m_kMeshCopies;
    std::unique_ptr<btDefaultMotionState> m_pMotion;
    std::unique_ptr<btRigidBody> m_pBody;
};

namespace
{
f32 Combine(f32 a, f32 b, u32 mode)
{
    switch (mode) {
    case 1:
        return std::min(a, b);
    case 2:
        return a * b;
    case 3:
        return std::max(a, b);
    default:
        return 0.5f * (a + b);
    }
}

// The SDK combines two materials by the higher of their two modes (average by default), not Bullet's product.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                      const btCollisionObjectWrapper* wrap1, int, int)
{
    const auto* body0 = static_cast<const ZrPhysXBulletBody*>(wrap0->getCollisionObject()->getUserPointer());
    const auto* body1 = static_cast<const ZrPhysXBulletBody*>(wrap1->getCollisionObject()->getUserPointer());
    if (!body0 || !body1)
        return false;
    point.m_combinedFriction = Combine(body0->m_fFriction, body1->m_fFriction,
                                       std::max(body0->m_uFrictionCombine, body1->m_uFrictionCombine));
    point.m_combinedRestitution = Combine(body0->m_fRestitution, body1->m_fRestitution,
                                          std::max(body0->m_uRestitutionCombine, body1->m_uRestitutionCombine));
    return true;
}

// Pairs made before their groups stopped colliding stay in the pair cache: the groups are asked again each step.
void FilteredNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
{
    const auto* object0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const auto* body0 = static_cast<const ZrPhysXBulletBody*>(object0->getUserPointer());
    const auto* body1 = static_cast<const ZrPhysXBulletBody*>(object1->getUserPointer());
    if (body0 && body1 && body0->m_pFilter &&
        !body0->m_pFilter->m_pfnCollides(*body0->m_pFilter->m_pScene, *body0, *body1)) {
        // The solver reads every manifold: points kept from before would still push.
        if (pair.m_algorithm) {
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (i32 i = 0; i < manifolds.size(); ++i)
                manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}
} // namespace

struct ZrPhysXPendingPoint
{
    NxVec3 position;
    f32 separation = 0.0f, force = 0.0f;
};

struct ZrPhysXPendingShapePair
{
    NxShape* shapes[2] = {nullptr, nullptr};
    btVector3 normalSum{0.0f, 0.0f, 0.0f};
    std::vector<ZrPhysXPendingPoint> points;
};

// An actor pair touching in some step of the Simulate call since the last fetch.
struct ZrPhysXPendingPair
{
    NxActor* actors[2] = {nullptr, nullptr};
    u64 tick = 0; // the step its points are of
    std::vector<ZrPhysXPendingShapePair> shapePairs;
    btVector3 normalImpulse{0.0f, 0.0f, 0.0f}, frictionImpulse{0.0f, 0.0f, 0.0f};
};

struct ZrPhysXBulletWorld
{
    ZrPhysXBulletWorld()
    {
        // A world of rigid bodies steps as a plain one: the soft part only walks its (empty) list of cloths.
        m_pConfig.reset(new btSoftBodyRigidBodyCollisionConfiguration);
        m_pDispatcher.reset(new btCollisionDispatcher(m_pConfig.get()));
        m_pDispatcher->setNearCallback(FilteredNearCallback);
        m_pBroadphase.reset(new btDbvtBroadphase);
        m_pSolver.reset(new btSequentialImpulseConstraintSolver);
        m_pWorld.reset(new btSoftRigidDynamicsWorld(m_pDispatcher.get(), m_pBroadphase.get(), m_pSolver.get(),
                                                    m_pConfig.get()));
        m_pWorld->getPairCache()->setOverlapFilterCallback(&m_kFilter);
    }
    ~ZrPhysXBulletWorld()
    {
        m_pWorld.reset();
        m_pSolver.reset();
        m_pBroadphase.reset();
        m_pDispatcher.reset();
        m_pConfig.reset();
    }

    // Called by Bullet after every step: the step's touching manifolds are gathered for the next fetch.
    static void OnTick(btDynamicsWorld* world, btScalar step);

    ZrPhysXGroupFilter m_kFilter;
    std::vector<ZrPhysXPendingPair> m_kPending;
    f64 m_dTouchTime = 0.0;
    u64 m_uTouchSteps = 0;
    std::unique_ptr<btSoftBodyRigidBodyCollisionConfiguration> m_pConfig;
    std::unique_ptr<btCollisionDispatcher> m_pDispatcher;
    std::unique_ptr<btDbvtBroadphase> m_pBroadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_pSolver;
    std::unique_ptr<btSoftRigidDynamicsWorld> m_pWorld;
};

//-----------------------------------------------------------------------------
// actors
//-----------------------------------------------------------------------------

NxActor::~NxActor()
{
    if (m_pScene)
        for (auto& body : m_kBodies)
            if (body->m_pBody)
                m_pScene->m_pWorld->m_pWorld->removeRigidBody(body->m_pBody.get());
    for (auto& body : m_kBodies) {
        body->m_pBody.reset();
        while (!body->m_kShapes.empty())
            body->m_kShapes.pop_back(); // the compound before its children
    }
}

namespace
{
btRigidBody* MainBody(const std::vector<std::unique_ptr<ZrPhysXBulletBody>>& bodies)
{
    return bodies.empty() ? nullptr : bodies.front()->m_pBody.get();
}
} // namespace

NxMat34 NxActor::GetGlobalPose() const
{
    const btRigidBody* body = MainBody(m_kBodies);
    if (!m_bDynamic || !body)
        return m_kStaticPose;
    return FromBullet(body->getWorldTransform());
}

NxVec3 NxActor::GetGlobalPosition() const { return GetGlobalPose().t; }

void NxActor::SetGlobalPosition(const NxVec3& position)
{
    btRigidBody* body = MainBody(m_kBodies);
    if (!m_bDynamic || !body)
        return;
    btTransform transform = body->getWorldTransform();
    transform.setOrigin(ToBullet(position));
    body->setWorldTransform(transform);
    if (m_kBodies.front()->m_pMotion)
        m_kBodies.front()->m_pMotion->setWorldTransform(transform);
    body->activate(true);
}

void NxActor::SetGlobalPose(const NxMat34& pose)
{
    btRigidBody* body = MainBody(m_kBodies);
    if (!m_bDynamic || !body)
        return;
    const btTransform transform = ToBullet(pose);
    body->setWorldTransform(transform);
    if (m_kBodies.front()->m_pMotion)
        m_kBodies.front()->m_pMotion->setWorldTransform(transform);
    body->activate(true);
}

void NxActor::MoveGlobalPose(const NxMat34& pose)
{
    if (!(m_uBodyFlags & NX_BF_KINEMATIC) || m_kBodies.empty() || !m_kBodies.front()->m_pMotion)
        return;
    if (!m_bMoving)
        m_kMoveFrom = GetGlobalPose();
    m_kMoveTo = pose;
    m_bMoving = true;
}

f32 NxActor::GetMass() const
{
    const btRigidBody* body = MainBody(m_kBodies);
    return m_bDynamic && body && body->getInvMass() > 0.0f ? 1.0f / body->getInvMass() : 0.0f;
}

NxVec3 NxActor::GetLinearVelocity() const
{
    const btRigidBody* body = MainBody(m_kBodies);
    return m_bDynamic && body ? FromBullet(body->getLinearVelocity()) : NxVec3{};
}

NxVec3 NxActor::GetAngularVelocity() const
{
    const btRigidBody* body = MainBody(m_kBodies);
    return m_bDynamic && body ? FromBullet(body->getAngularVelocity()) : NxVec3{};
}

void NxActor::SetLinearVelocity(const NxVec3& velocity)
{
    if (btRigidBody* body = m_bDynamic ? MainBody(m_kBodies) : nullptr) {
        body->setLinearVelocity(ToBullet(velocity));
        body->activate(true);
    }
}

void NxActor::SetAngularVelocity(const NxVec3& velocity)
{
    if (btRigidBody* body = m_bDynamic ? MainBody(m_kBodies) : nullptr) {
        body->setAngularVelocity(ToBullet(velocity));
        body->activate(true);
    }
}

namespace
{
NxVec3 Add(const NxVec3& a, const NxVec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
NxVec3 Scale(const NxVec3& a, f32 k) { return {a.x * k, a.y * k, a.z * k}; }
bool IsZero(const NxVec3& a) { return a.x == 0.0f && a.y == 0.0f && a.z == 0.0f; }
} // namespace

bool NxActor::Accepts(bool wake)
{
    btRigidBody* body = m_bDynamic && !(m_uBodyFlags & NX_BF_KINEMATIC) ? MainBody(m_kBodies) : nullptr;
    if (!body)
        return false;
    if (body->getActivationState() == ISLAND_SLEEPING && !wake)
        return false;
    if (wake)
        body->activate(true);
    return true;
}

void NxActor::AddForce(const NxVec3& force, NxForceMode mode, bool wake)
{
    if (!Accepts(wake))
        return;
    btRigidBody& body = *MainBody(m_kBodies);
    const f32 mass = body.getInvMass() > 0.0f ? 1.0f / body.getInvMass() : 0.0f;
    switch (mode) {
    case NX_FORCE:
        m_kForce = Add(m_kForce, force);
        break;
    case NX_ACCELERATION:
        m_kForce = Add(m_kForce, Scale(force, mass));
        break;
    case NX_IMPULSE:
        body.applyCentralImpulse(ToBullet(force));
        break;
    case NX_VELOCITY_CHANGE:
        body.setLinearVelocity(body.getLinearVelocity() + ToBullet(force));
        break;
    case NX_SMOOTH_IMPULSE:
        m_kSmoothImpulse = Add(m_kSmoothImpulse, force);
        break;
    case NX_SMOOTH_VELOCITY_CHANGE:
        m_kSmoothImpulse = Add(m_kSmoothImpulse, Scale(force, mass));
        break;
    }
}

void NxActor::AddForceAtPos(const NxVec3& force, const NxVec3& position, NxForceMode mode, bool wake)
{
    if (!Accepts(wake))
        return;
    const btVector3 arm = ToBullet(position) - MainBody(m_kBodies)->getCenterOfMassPosition();
    AddForce(force, mode, wake);
    const btVector3 torque = arm.cross(ToBullet(force));
    // The torque of an acceleration or velocity change: the same change spread through the body as the force's.
    if (mode == NX_ACCELERATION || mode == NX_VELOCITY_CHANGE || mode == NX_SMOOTH_VELOCITY_CHANGE) {
        btRigidBody& body = *MainBody(m_kBodies);
        const f32 mass = body.getInvMass() > 0.0f ? 1.0f / body.getInvMass() : 0.0f;
        const NxForceMode torqueMode = mode == NX_ACCELERATION      ? NX_FORCE
                                       : mode == NX_VELOCITY_CHANGE ? NX_IMPULSE
                                                                    : NX_SMOOTH_IMPULSE;
        AddTorque(FromBullet(torque * mass), torqueMode, wake);
    } else
        AddTorque(FromBullet(torque), mode, wake);
}

void NxActor::AddTorque(const NxVec3& torque, NxForceMode mode, bool wake)
{
    if (!Accepts(wake))
        return;
    btRigidBody& body = *MainBody(m_kBodies);
    const btVector3 t = ToBullet(torque);
    switch (mode) {
    case NX_FORCE:
        m_kTorque = Add(m_kTorque, torque);
        break;
    case NX_ACCELERATION: // torque = I alpha
        m_kTorque = Add(m_kTorque, FromBullet(body.getInvInertiaTensorWorld().inverse() * t));
        break;
    case NX_IMPULSE:
        body.applyTorqueImpulse(t);
        break;
    case NX_VELOCITY_CHANGE: // straight into omega, as the ball's roll friction needs
        body.setAngularVelocity(body.getAngularVelocity() + t);
        break;
    case NX_SMOOTH_IMPULSE:
        m_kSmoothAngularImpulse = Add(m_kSmoothAngularImpulse, torque);
        break;
    case NX_SMOOTH_VELOCITY_CHANGE:
        m_kSmoothAngularImpulse =
            Add(m_kSmoothAngularImpulse, FromBullet(body.getInvInertiaTensorWorld().inverse() * t));
        break;
    }
}

f32 NxActor::GetMaxAngularVelocity() const
{
    return m_fMaxAngularVelocity >= 0.0f ? m_fMaxAngularVelocity : m_pScene->GetSdk().GetParameter(NX_MAX_ANGULAR_VELOCITY);
}

void NxActor::BeforeStep(u32 index, u32 count, f32 step)
{
    btRigidBody* body = MainBody(m_kBodies);
    if (!m_bDynamic || !body)
        return;
    if (m_uBodyFlags & NX_BF_KINEMATIC) {
        if (!m_bMoving)
            return;
        // The target is reached at the last step, in equal parts: the body moves at its real speed.
        const btTransform from = ToBullet(m_kMoveFrom), to = ToBullet(m_kMoveTo);
        const f32 t = f32(index + 1) / f32(count);
        btTransform pose(from.getRotation().slerp(to.getRotation(), t), from.getOrigin().lerp(to.getOrigin(), t));
        m_kBodies.front()->m_pMotion->setWorldTransform(pose);
        return;
    }
    if (!IsZero(m_kForce))
        body->applyCentralForce(ToBullet(m_kForce));
    if (!IsZero(m_kTorque))
        body->applyTorque(ToBullet(m_kTorque));
    if (!IsZero(m_kSmoothImpulse))
        body->applyCentralImpulse(ToBullet(Scale(m_kSmoothImpulse, 1.0f / f32(count))));
    if (!IsZero(m_kSmoothAngularImpulse))
        body->applyTorqueImpulse(ToBullet(Scale(m_kSmoothAngularImpulse, 1.0f / f32(count))));
    (void)step;
}

void NxActor::AfterStep()
{
    btRigidBody* body = MainBody(m_kBodies);
    if (!m_bDynamic || !body || (m_uBodyFlags & NX_BF_KINEMATIC))
        return;
    const f32 maximum = GetMaxAngularVelocity();
    const btVector3 omega = body->getAngularVelocity();
    if (maximum >= 0.0f && omega.length2() > maximum * maximum)
        body->setAngularVelocity(omega * (maximum / omega.length()));
}

void NxActor::AfterSimulate()
{
    m_kForce = m_kTorque = m_kSmoothImpulse = m_kSmoothAngularImpulse = NxVec3{};
    m_bMoving = false;
}

bool NxActor::IsSleeping() const
{
    const btRigidBody* body = MainBody(m_kBodies);
    return !m_bDynamic || !body || body->getActivationState() == ISLAND_SLEEPING;
}

void NxActor::WakeUp()
{
    if (btRigidBody* body = m_bDynamic ? MainBody(m_kBodies) : nullptr)
        body->activate(true);
}

void NxActor::PutToSleep()
{
    btRigidBody* body = m_bDynamic && !(m_uBodyFlags & NX_BF_KINEMATIC) ? MainBody(m_kBodies) : nullptr;
    if (body) {
        body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body->setActivationState(ISLAND_SLEEPING);
    }
}

f32 NxActor::GetCcdSweptSphereRadius() const
{
    const btRigidBody* body = m_bDynamic ? MainBody(m_kBodies) : nullptr;
    return body && body->getCcdMotionThreshold() > 0.0f ? body->getCcdSweptSphereRadius() : 0.0f;
}

void NxActor::ApplyCcdRadius()
{
    btRigidBody* body = m_bDynamic ? MainBody(m_kBodies) : nullptr;
    if (!body || !(body->getCcdMotionThreshold() > 0.0f))
        return;
    // Half the smallest size of the body, or of its skeleton: the sphere swept along a step never sticks out of it.
    f32 radius = m_fCcdSkeletonRadius;
    if (radius < 0.0f) {
        btVector3 low, high;
        body->getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 size = high - low;
        radius = 0.5f * std::min({size.x(), size.y(), size.z()});
    }
    body->setCcdSweptSphereRadius(radius);
}

namespace
{
// The SDK's mass from a body's inverse mass (0 for a kinematic or a static body).
f32 MassOf(const btRigidBody& body) { return body.getInvMass() > 0.0f ? 1.0f / body.getInvMass() : 0.0f; }
} // namespace

void NxActor::ApplyBodyFlags()
{
    btRigidBody* body = m_bDynamic && !(m_uBodyFlags & NX_BF_KINEMATIC) ? MainBody(m_kBodies) : nullptr;
    if (!body)
        return;
    const auto free = [this](u32 bit) { return (m_uBodyFlags & bit) ? 0.0f : 1.0f; };
    body->setLinearFactor(btVector3(free(NX_BF_FROZEN_POS_X), free(NX_BF_FROZEN_POS_Y), free(NX_BF_FROZEN_POS_Z)));
    body->setAngularFactor(btVector3(free(NX_BF_FROZEN_ROT_X), free(NX_BF_FROZEN_ROT_Y), free(NX_BF_FROZEN_ROT_Z)));
    const btVector3 gravity = m_pScene ? ToBullet(m_pScene->GetGravity()) : btVector3(0.0f, 0.0f, 0.0f);
    body->setGravity((m_uBodyFlags & NX_BF_DISABLE_GRAVITY) ? btVector3(0.0f, 0.0f, 0.0f) : gravity);
}

void NxActor::RaiseActorFlag(u32 flag)
{
    m_uActorFlags |= flag;
    if (flag & NX_AF_DISABLE_RESPONSE)
        for (auto& body : m_kBodies)
            if (body->m_pBody)
                body->m_pBody->setCollisionFlags(body->m_pBody->getCollisionFlags() |
                                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

void NxActor::ClearActorFlag(u32 flag)
{
    m_uActorFlags &= ~flag;
    if (flag & NX_AF_DISABLE_RESPONSE)
        for (auto& body : m_kBodies)
            if (body->m_pBody)
                body->m_pBody->setCollisionFlags(body->m_pBody->getCollisionFlags() &
                                                 ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

void NxActor::RaiseBodyFlag(u32 flag)
{
    if (!m_bDynamic)
        return;
    m_uBodyFlags |= flag & ~u32(NX_BF_KINEMATIC);
    ApplyBodyFlags();
}

void NxActor::ClearBodyFlag(u32 flag)
{
    if (!m_bDynamic)
        return;
    m_uBodyFlags &= ~(flag & ~u32(NX_BF_KINEMATIC));
    ApplyBodyFlags();
}

void NxActor::SetMass(f32 mass)
{
    btRigidBody* body = m_bDynamic && !(m_uBodyFlags & NX_BF_KINEMATIC) ? MainBody(m_kBodies) : nullptr;
    if (!body || !(mass > 0.0f) || !std::isfinite(mass))
        return;
    const f32 old = MassOf(*body);
    const btVector3 inverse = body->getInvInertiaDiagLocal();
    const auto scaled = [&](f32 inv) { return inv > 0.0f ? mass / (old * inv) : 0.0f; };
    body->setMassProps(mass, btVector3(scaled(inverse.x()), scaled(inverse.y()), scaled(inverse.z())));
    body->updateInertiaTensor();
    ApplyBodyFlags(); // setMassProps resets the gravity
}

f32 NxActor::GetLinearDamping() const
{
    const btRigidBody* body = m_bDynamic ? MainBody(m_kBodies) : nullptr;
    return body ? body->getLinearDamping() : 0.0f;
}

f32 NxActor::GetAngularDamping() const
{
    const btRigidBody* body = m_bDynamic ? MainBody(m_kBodies) : nullptr;
    return body ? body->getAngularDamping() : 0.0f;
}

void NxActor::SetLinearDamping(f32 damping)
{
    if (btRigidBody* body = m_bDynamic ? MainBody(m_kBodies) : nullptr)
        body->setDamping(std::max(0.0f, damping), body->getAngularDamping());
}

void NxActor::SetAngularDamping(f32 damping)
{
    if (btRigidBody* body = m_bDynamic ? MainBody(m_kBodies) : nullptr)
        body->setDamping(body->getLinearDamping(), std::max(0.0f, damping));
}

NxVec3 NxActor::GetLinearMomentum() const
{
    const btRigidBody* body = m_bDynamic ? MainBody(m_kBodies) : nullptr;
    return body ? FromBullet(body->getLinearVelocity() * MassOf(*body)) : NxVec3{};
}

NxVec3 NxActor::GetAngularMomentum() const
{
    const btRigidBody* body = m_bDynamic ? MainBody(m_kBodies) : nullptr;
    if (!body || body->getInvMass() <= 0.0f)
        return NxVec3{};
    return FromBullet(body->getInvInertiaTensorWorld().inverse() * body->getAngularVelocity());
}

void NxActor::SetLinearMomentum(const NxVec3& momentum)
{
    btRigidBody* body = m_bDynamic ? MainBody(m_kBodies) : nullptr;
    if (!body || body->getInvMass() <= 0.0f)
        return;
    body->setLinearVelocity(ToBullet(momentum) * body->getInvMass());
    body->activate(true);
}

void NxActor::SetAngularMomentum(const NxVec3& momentum)
{
    btRigidBody* body = m_bDynamic ? MainBody(m_kBodies) : nullptr;
    if (!body || body->getInvMass() <= 0.0f)
        return;
    body->setAngularVelocity(body->getInvInertiaTensorWorld() * ToBullet(momentum));
    body->activate(true);
}

namespace
{
NxVec3 ToWorldDirection(const NxActor& actor, const NxVec3& local)
{
    const NxMat34 pose = actor.GetGlobalPose();
    return FromBullet(ToBullet(pose).getBasis() * ToBullet(local));
}

NxVec3 ToWorldPoint(const NxActor& actor, const NxVec3& local)
{
    return FromBullet(ToBullet(actor.GetGlobalPose()) * ToBullet(local));
}
} // namespace

void NxActor::AddLocalForce(const NxVec3& force, NxForceMode mode, bool wake)
{
    AddForce(ToWorldDirection(*this, force), mode, wake);
}

void NxActor::AddLocalTorque(const NxVec3& torque, NxForceMode mode, bool wake)
{
    AddTorque(ToWorldDirection(*this, torque), mode, wake);
}

void NxActor::AddForceAtLocalPos(const NxVec3& force, const NxVec3& position, NxForceMode mode, bool wake)
{
    AddForceAtPos(force, ToWorldPoint(*this, position), mode, wake);
}

void NxActor::AddLocalForceAtLocalPos(const NxVec3& force, const NxVec3& position, NxForceMode mode, bool wake)
{
    AddForceAtPos(ToWorldDirection(*this, force), ToWorldPoint(*this, position), mode, wake);
}

bool NxActor::IsGroupSleeping() const
{
    const btRigidBody* body = m_bDynamic ? MainBody(m_kBodies) : nullptr;
    if (!body || body->getActivationState() != ISLAND_SLEEPING)
        return !m_bDynamic || !body;
    const i32 island = body->getIslandTag();
    if (island < 0 || !m_pScene)
        return true;
    for (const auto& other : m_pScene->m_kActors) {
        const btRigidBody* rigid = other->m_bDynamic ? MainBody(other->m_kBodies) : nullptr;
        if (rigid && rigid->getIslandTag() == island && rigid->getActivationState() != ISLAND_SLEEPING)
            return false;
    }
    return true;
}

void NxShape::SetGroup(u16 group)
{
    m_usGroup = group;
    const u32 body = m_pActor->m_bDynamic ? 0 : m_uIndex;
    if ((!m_pActor->m_bDynamic || m_uIndex == 0) && body < m_pActor->m_kBodies.size())
        m_pActor->m_kBodies[body]->m_usGroup = group;
}

btCollisionShape* NxShape::Volume(ZrPhysXBulletBody** holder) const
{
    NxActor& actor = *m_pActor;
    if (!actor.m_bDynamic) {
        if (m_uIndex >= actor.m_kBodies.size())
            return nullptr;
        *holder = actor.m_kBodies[m_uIndex].get();
        return (*holder)->m_kShapes.front().get();
    }
    if (actor.m_kBodies.empty() || m_uIndex >= actor.m_kBodies.front()->m_kShapes.size())
        return nullptr;
    *holder = actor.m_kBodies.front().get();
    return (*holder)->m_kShapes[m_uIndex].get();
}

void NxShape::SetFlag(u32 flag, bool value)
{
    m_uFlags = value ? (m_uFlags | flag) : (m_uFlags & ~flag);
}

void NxShape::SetSkinWidth(f32 width)
{
    ZrPhysXBulletBody* holder = nullptr;
    btCollisionShape* volume = Volume(&holder);
    if (!volume || !(width >= 0.0f) || !std::isfinite(width))
        return;
    m_fSkinWidth = width;
    if (m_eType == NX_SHAPE_BOX) {
        const btVector3 half = static_cast<btBoxShape*>(volume)->getHalfExtentsWithMargin();
        width = std::min(width, 0.5f * std::min({half.x(), half.y(), half.z()}));
    }
    if (m_eType != NX_SHAPE_SPHERE && m_eType != NX_SHAPE_CAPSULE) // their margin is their radius
        volume->setMargin(width);
}

f32 NxShape::GetRadius() const
{
    ZrPhysXBulletBody* holder = nullptr;
    const btCollisionShape* volume =
        m_eType == NX_SHAPE_SPHERE || m_eType == NX_SHAPE_CAPSULE ? Volume(&holder) : nullptr;
    if (!volume)
        return 0.0f;
    return m_eType == NX_SHAPE_SPHERE ? static_cast<const btSphereShape*>(volume)->getRadius()
                                      : static_cast<const btCapsuleShape*>(volume)->getRadius();
}

NxVec3 NxShape::GetDimensions() const
{
    ZrPhysXBulletBody* holder = nullptr;
    const btCollisionShape* volume = m_eType == NX_SHAPE_BOX ? Volume(&holder) : nullptr;
    return volume ? FromBullet(static_cast<const btBoxShape*>(volume)->getHalfExtentsWithMargin()) : NxVec3{};
}

bool NxShape::SetDimensions(const NxVec3& halfExtents)
{
    ZrPhysXBulletBody* holder = nullptr;
    btCollisionShape* volume = m_eType == NX_SHAPE_BOX ? Volume(&holder) : nullptr;
    const btVector3 half = ToBullet(halfExtents);
    if (!volume || !(half.x() > 0.0f && half.y() > 0.0f && half.z() > 0.0f) || !std::isfinite(half.length2()))
        return false;
    auto* box = static_cast<btBoxShape*>(volume);
    // The margin lies inside: within half the thinnest side, the extents with it the new ones.
    const f32 margin = std::min(m_fSkinWidth, 0.5f * std::min({half.x(), half.y(), half.z()}));
    box->setImplicitShapeDimensions(half - btVector3(box->getMargin(), box->getMargin(), box->getMargin()));
    box->setMargin(margin);
    UpdateBody(*holder);
    return true;
}

void NxShape::UpdateBody(ZrPhysXBulletBody& holder)
{
    btRigidBody& body = *holder.m_pBody;
    if (btCompoundShape* compound = dynamic_cast<btCompoundShape*>(holder.m_kShapes.back().get()))
        compound->recalculateLocalAabb();
    if (body.getInvMass() > 0.0f) {
        const f32 mass = 1.0f / body.getInvMass();
        btVector3 inertia;
        body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
        m_pActor->ApplyBodyFlags();
    }
    m_pActor->ApplyCcdRadius();
    if (m_pActor->m_pScene)
        m_pActor->m_pScene->m_pWorld->m_pWorld->updateSingleAabb(&body);
}

bool NxShape::SetRadius(f32 radius)
{
    ZrPhysXBulletBody* holder = nullptr;
    btCollisionShape* volume = m_eType == NX_SHAPE_SPHERE ? Volume(&holder) : nullptr;
    if (!volume || !(radius > 0.0f) || !std::isfinite(radius))
        return false;
    static_cast<btSphereShape*>(volume)->setUnscaledRadius(radius);
    UpdateBody(*holder);
    return true;
}

bool NxShape::Rebuild(btCollisionShape* fresh, const NxMat34& localPose)
{
    std::unique_ptr<btCollisionShape> made(fresh);
    ZrPhysXBulletBody* holder = nullptr;
    if (!Volume(&holder) || !holder->m_pBody || !Finite(localPose))
        return false;
    btRigidBody& body = *holder->m_pBody;
    btVector3 oldLow, oldHigh;
    body.getAabb(oldLow, oldHigh);
    // The old volumes go once the body and the pair cache have let go of them.
    std::unique_ptr<btCollisionShape> oldVolume, oldCompound;
    m_kLocalPose = localPose;
    if (!m_pActor->m_bDynamic) {
        if (made) {
            oldVolume = std::move(holder->m_kShapes.front());
            holder->m_kShapes.front() = std::move(made);
            body.setCollisionShape(holder->m_kShapes.front().get());
        }
        body.setWorldTransform(ToBullet(m_pActor->m_kStaticPose) * ToBullet(m_kLocalPose));
    } else {
        std::vector<std::unique_ptr<btCollisionShape>>& shapes = holder->m_kShapes;
        if (shapes.size() > 1) {
            oldCompound = std::move(shapes.back());
            shapes.pop_back();
        }
        if (made) {
            oldVolume = std::move(shapes[m_uIndex]);
            shapes[m_uIndex] = std::move(made);
        }
        const NxMat34 identity;
        if (shapes.size() == 1 && std::memcmp(&m_kLocalPose, &identity, sizeof identity) == 0) {
            body.setCollisionShape(shapes.front().get());
        } else {
            // Children in the actor's order: contacts name their shape by child index.
            auto* compound = new btCompoundShape(false, i32(shapes.size()));
            for (u32 i = 0; i < shapes.size(); ++i)
                compound->addChildShape(ToBullet(m_pActor->m_kShapes[i]->m_kLocalPose), shapes[i].get());
            shapes.emplace_back(compound);
            body.setCollisionShape(compound);
        }
    }
    if (m_pActor->m_pScene && body.getBroadphaseHandle()) {
        btDiscreteDynamicsWorld& world = *m_pActor->m_pScene->m_pWorld->m_pWorld;
        world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(),
                                                                             world.getDispatcher());
    }
    UpdateBody(*holder);
    if (m_pActor->m_bDynamic)
        body.activate(true);
    // Bodies asleep within the old or the new bounds wake: a sleeper never meets a static volume that changed.
    if (m_pActor->m_pScene) {
        btVector3 newLow, newHigh;
        body.getAabb(newLow, newHigh);
        btCollisionObjectArray& objects = m_pActor->m_pScene->m_pWorld->m_pWorld->getCollisionObjectArray();
        for (i32 i = 0; i < objects.size(); ++i) {
            btRigidBody* other = btRigidBody::upcast(objects[i]);
            if (!other || other == &body || other->isStaticOrKinematicObject())
                continue;
            btVector3 low, high;
            other->getAabb(low, high);
            if (TestAabbAgainstAabb2(low, high, oldLow, oldHigh) || TestAabbAgainstAabb2(low, high, newLow, newHigh))
                other->activate(true);
        }
    }
    return true;
}

bool NxShape::SetCapsuleDimensions(f32 radius, f32 height)
{
    ZrPhysXBulletBody* holder = nullptr;
    if (m_eType != NX_SHAPE_CAPSULE || !Volume(&holder) || !(radius > 0.0f) || !std::isfinite(radius) ||
        !(height >= 0.0f) || !std::isfinite(height))
        return false;
    return Rebuild(new btCapsuleShape(radius, height), m_kLocalPose);
}

f32 NxShape::GetHeight() const
{
    ZrPhysXBulletBody* holder = nullptr;
    const btCollisionShape* volume = m_eType == NX_SHAPE_CAPSULE ? Volume(&holder) : nullptr;
    return volume ? 2.0f * static_cast<const btCapsuleShape*>(volume)->getHalfHeight() : 0.0f;
}

bool NxShape::SetPlane(const NxPlane& plane)
{
    ZrPhysXBulletBody* holder = nullptr;
    const btVector3 normal = ToBullet(plane.normal);
    if (m_eType != NX_SHAPE_PLANE || !Volume(&holder) || !(normal.length2() > 0.0f) ||
        !std::isfinite(normal.length2()) || !std::isfinite(plane.d))
        return false;
    return Rebuild(new btStaticPlaneShape(normal.normalized(), plane.d), m_kLocalPose);
}

NxPlane NxShape::GetPlane() const
{
    ZrPhysXBulletBody* holder = nullptr;
    const btCollisionShape* volume = m_eType == NX_SHAPE_PLANE ? Volume(&holder) : nullptr;
    NxPlane plane;
    if (volume) {
        const auto* shape = static_cast<const btStaticPlaneShape*>(volume);
        plane.normal = FromBullet(shape->getPlaneNormal());
        plane.d = shape->getPlaneConstant();
    }
    return plane;
}

bool NxShape::SetLocalPose(const NxMat34& pose)
{
    return Rebuild(nullptr, pose);
}

const btCollisionShape* NxShape::WorldVolume(btTransform& pose, ZrPhysXBulletBody** holder) const
{
    const NxActor& actor = *m_pActor;
    if (!actor.m_bDynamic) {
        if (m_uIndex >= actor.m_kBodies.size())
            return nullptr;
        ZrPhysXBulletBody& body = *actor.m_kBodies[m_uIndex];
        pose = body.m_pBody->getWorldTransform();
        *holder = &body;
        return body.m_kShapes.front().get();
    }
    if (actor.m_kBodies.empty())
        return nullptr;
    ZrPhysXBulletBody& body = *actor.m_kBodies.front();
    if (m_uIndex >= body.m_kShapes.size())
        return nullptr;
    // A body of one shape at the identity holds the shape itself; else the shape is a compound's child.
    pose = body.m_pBody->getWorldTransform();
    if (body.m_kShapes.size() > 1)
        pose = pose * ToBullet(m_kLocalPose);
    *holder = &body;
    return body.m_kShapes[m_uIndex].get();
}

void NxShape::GetWorldBounds(NxBounds3& bounds) const
{
    btTransform pose;
    ZrPhysXBulletBody* holder = nullptr;
    const btCollisionShape* shape = WorldVolume(pose, &holder);
    if (!shape)
        return;
    btVector3 low, high;
    shape->getAabb(pose, low, high);
    bounds.min = FromBullet(low);
    bounds.max = FromBullet(high);
}

//-----------------------------------------------------------------------------
// scenes
//-----------------------------------------------------------------------------

NxScene::NxScene(NxPhysicsSDK& sdk, const NxSceneDesc& desc)
    : m_pSdk(&sdk), m_pWorld(new ZrPhysXBulletWorld), m_kGravity(desc.gravity),
      m_fMaxTimestep(desc.maxTimestep > 0.0f ? desc.maxTimestep : 1.0f / 60.0f), m_uMaxIter(desc.maxIter ? desc.maxIter : 1),
      m_uMethod(desc.timeStepMethod)
{
    std::fill(std::begin(m_auGroupCollides), std::end(m_auGroupCollides), 0xFFFFFFFFu);
    m_pWorld->m_kFilter.m_pScene = this;
    m_pWorld->m_kFilter.m_pfnCollides = [](const NxScene& scene, const ZrPhysXBulletBody& a,
                                           const ZrPhysXBulletBody& b) { return scene.PairCollides(a, b); };
    m_pWorld->m_pWorld->setGravity(ToBullet(desc.gravity));
    // The cloths' gravity, and the distance fields they collide through (the world collects their cells).
    m_pWorld->m_pWorld->getWorldInfo().m_gravity = ToBullet(desc.gravity);
    m_pWorld->m_pWorld->setInternalTickCallback(&ZrPhysXBulletWorld::OnTick, this);
    btContactSolverInfo& info = m_pWorld->m_pWorld->getSolverInfo();
    // Below the bounce threshold's speed a contact does not bounce.
    info.m_restitutionVelocityThreshold = std::fabs(sdk.GetParameter(NX_BOUNCE_THRESHOLD));
    m_kMaterials.emplace_back(new NxMaterial(0, NxMaterialDesc{}));
}

NxScene::~NxScene()
{
    // Cloths first: their anchors point at the actors' bodies.
    while (!m_kCloths.empty())
        m_kCloths.pop_back();
    while (!m_kActors.empty())
        m_kActors.pop_back();
    m_pWorld.reset();
}

NxMaterial* NxScene::CreateMaterial(const NxMaterialDesc& desc, u16 index)
{
    if (NxMaterial* material = GetMaterialFromIndex(index)) {
        if (index != 0)
            return nullptr;
        *material = NxMaterial(0, desc); // the default material takes the description
        return material;
    }
    m_kMaterials.emplace_back(new NxMaterial(index, desc));
    return m_kMaterials.back().get();
}

NxMaterial* NxScene::CreateMaterial(const NxMaterialDesc& desc)
{
    for (u32 index = 1; index <= 0xFFFFu; ++index)
        if (!GetMaterialFromIndex(u16(index)))
            return CreateMaterial(desc, u16(index));
    return nullptr;
}

void NxScene::ReleaseMaterial(NxMaterial& material)
{
    if (material.GetMaterialIndex() == 0)
        return;
    for (auto it = m_kMaterials.begin(); it != m_kMaterials.end(); ++it)
        if (it->get() == &material) {
            m_kMaterials.erase(it);
            return;
        }
}

NxMaterial* NxScene::GetMaterialFromIndex(u16 index) const
{
    for (const auto& material : m_kMaterials)
        if (material->GetMaterialIndex() == index)
            return material.get();
    return nullptr;
}

void NxScene::SetGroupCollisionFlag(u16 group0, u16 group1, bool enable)
{
    if (group0 >= 32 || group1 >= 32)
        return;
    if (enable) {
        m_auGroupCollides[group0] |= 1u << group1;
        m_auGroupCollides[group1] |= 1u << group0;
    } else {
        m_auGroupCollides[group0] &= ~(1u << group1);
        m_auGroupCollides[group1] &= ~(1u << group0);
    }
}

bool NxScene::GetGroupCollisionFlag(u16 group0, u16 group1) const
{
    return group0 < 32 && group1 < 32 && (m_auGroupCollides[group0] >> group1 & 1u) != 0;
}

void NxScene::SetActorGroupPairFlags(u16 group0, u16 group1, u32 flags)
{
    for (NxActorGroupPair& pair : m_kActorGroupPairs)
        if ((pair.group0 == group0 && pair.group1 == group1) || (pair.group0 == group1 && pair.group1 == group0)) {
            pair.flags = flags;
            return;
        }
    m_kActorGroupPairs.push_back({group0, group1, flags});
}

u32 NxScene::GetActorGroupPairFlags(u16 group0, u16 group1) const
{
    for (const NxActorGroupPair& pair : m_kActorGroupPairs)
        if ((pair.group0 == group0 && pair.group1 == group1) || (pair.group0 == group1 && pair.group1 == group0))
            return pair.flags;
    return 0;
}

namespace
{
NxGroupsMask FilterOp(u32 op, const NxGroupsMask& a, const NxGroupsMask& b)
{
    const u32 x[4] = {a.bits0, a.bits1, a.bits2, a.bits3};
    const u32 y[4] = {b.bits0, b.bits1, b.bits2, b.bits3};
    u32 r[4];
    for (u32 i = 0; i < 4; ++i)
        switch (op) {
        case NX_FILTEROP_OR:
            r[i] = x[i] | y[i];
            break;
        case NX_FILTEROP_XOR:
            r[i] = x[i] ^ y[i];
            break;
        case NX_FILTEROP_NAND:
            r[i] = ~(x[i] & y[i]);
            break;
        case NX_FILTEROP_NOR:
            r[i] = ~(x[i] | y[i]);
            break;
        case NX_FILTEROP_NXOR:
            r[i] = ~(x[i] ^ y[i]);
            break;
        case NX_FILTEROP_SWAP_AND: // the halves crossed
            r[i] = x[i] & y[(i + 2) % 4];
            break;
        default:
            r[i] = x[i] & y[i];
            break;
        }
    return {r[0], r[1], r[2], r[3]};
}
} // namespace

void NxScene::SetFilterOps(u32 op0, u32 op1, u32 op2)
{
    m_auFilterOps[0] = op0;
    m_auFilterOps[1] = op1;
    m_auFilterOps[2] = op2;
}

void NxScene::GetFilterOps(u32& op0, u32& op1, u32& op2) const
{
    op0 = m_auFilterOps[0];
    op1 = m_auFilterOps[1];
    op2 = m_auFilterOps[2];
}

bool NxScene::PairCollides(const ZrPhysXBulletBody& a, const ZrPhysXBulletBody& b) const
{
    if (a.m_pActor == b.m_pActor || ((a.m_pActor->m_uActorFlags | b.m_pActor->m_uActorFlags) & NX_AF_DISABLE_COLLISION))
        return false;
    if (!GetGroupCollisionFlag(a.m_usGroup, b.m_usGroup))
        return false;
    // A body's shape (a dynamic body's first) that no longer collides.
    const auto disabled = [](const ZrPhysXBulletBody& body) {
        const NxShape* shape = body.m_pActor->GetShape(body.m_uShapeIndex);
        return shape && (shape->GetFlags() & NX_SF_DISABLE_COLLISION);
    };
    if (disabled(a) || disabled(b))
        return false;
    const bool aFirst = a.m_pActor->m_uOrder < b.m_pActor->m_uOrder;
    const ZrPhysXBulletBody& first = aFirst ? a : b;
    const ZrPhysXBulletBody& second = aFirst ? b : a;
    const NxGroupsMask left = FilterOp(m_auFilterOps[0], first.m_kGroupsMask, m_kFilterConstant0);
    const NxGroupsMask right = FilterOp(m_auFilterOps[1], second.m_kGroupsMask, m_kFilterConstant1);
    const NxGroupsMask result = FilterOp(m_auFilterOps[2], left, right);
    const bool nonZero = (result.bits0 | result.bits1 | result.bits2 | result.bits3) != 0;
    return nonZero == m_bFilterBool;
}

void NxScene::SetTiming(f32 maxTimestep, u32 maxIter, u32 method)
{
    if (maxTimestep > 0.0f)
        m_fMaxTimestep = maxTimestep;
    m_uMaxIter = maxIter ? maxIter : 1;
    m_uMethod = method;
    m_dCarried = 0.0;
}

void NxScene::GetTiming(f32& maxTimestep, u32& maxIter, u32& method) const
{
    maxTimestep = m_fMaxTimestep;
    maxIter = m_uMaxIter;
    method = m_uMethod;
}

void NxScene::Simulate(f32 elapsed)
{
    if (!(elapsed > 0.0f) || !std::isfinite(elapsed))
        return;
    if (m_uMethod != 0) { // variable
        Step(elapsed, 0, 1);
        for (auto& actor : m_kActors)
            actor->AfterSimulate();
        for (auto& cloth : m_kCloths)
            cloth->AfterSimulate();
        return;
    }
    // Fixed: a step counts once the carried time reaches it to within a thousandth, so that frames of 1/30 s and
    // frames of 1/60 s take the same steps however their floats round.
    const f64 step = m_fMaxTimestep;
    m_dCarried += elapsed;
    u64 steps = u64(std::floor(m_dCarried / step + 1e-3));
    if (steps > m_uMaxIter) {
        steps = m_uMaxIter;
        m_dCarried = 0.0;
    } else
        m_dCarried -= f64(steps) * step;
    for (u64 i = 0; i < steps; ++i)
        Step(m_fMaxTimestep, u32(i), u32(steps));
    // What was held for this call goes, even when no step was taken.
    for (auto& actor : m_kActors)
        actor->AfterSimulate();
    for (auto& cloth : m_kCloths)
        cloth->AfterSimulate();
}

void NxScene::Step(f32 step, u32 index, u32 count)
{
    for (auto& actor : m_kActors)
        actor->BeforeStep(index, count, step);
    for (auto& cloth : m_kCloths)
        cloth->BeforeStep();
    m_pWorld->m_pWorld->stepSimulation(step, 0, step);
    ++m_uSteps;
    m_fLastStep = step;
    m_bSteppedSinceFetch = true;
    for (auto& actor : m_kActors)
        actor->AfterStep();
    for (auto& cloth : m_kCloths)
        cloth->AfterStep(step);
}

namespace
{
// Closer than this the shapes of a contact point touch (Bullet keeps points a little apart too).
constexpr f32 TOUCH_DISTANCE = 1e-3f;

template <class T> void Put(std::vector<u8>& bytes, const T& value)
{
    const size_t at = bytes.size();
    bytes.resize(at + sizeof value);
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// The actor's shape that a side of a contact point stands on.
NxShape* ContactShape(const ZrPhysXBulletBody& body, i32 childIndex)
{
    NxActor& actor = *body.m_pActor;
    if (!actor.IsDynamic())
        return actor.GetShape(body.m_uShapeIndex);
    // A compound's contact names its child; a body of one shape has no child index.
    const u32 index = body.m_kShapes.size() > 1 && childIndex >= 0 ? u32(childIndex) : 0;
    return actor.GetShape(index < actor.GetNbShapes() ? index : 0);
}
} // namespace

void ZrPhysXBulletWorld::OnTick(btDynamicsWorld* world, btScalar step)
{
    if (auto* scene = static_cast<NxScene*>(world->getWorldUserInfo()))
        scene->CollectContacts(f32(step));
}

void NxScene::CollectContacts(f32 step)
{
    ZrPhysXBulletWorld& world = *m_pWorld;
    world.m_dTouchTime += step;
    ++world.m_uTouchSteps;
    const auto indexOf = [this](const NxActor* actor) {
        for (size_t i = 0; i < m_kActors.size(); ++i)
            if (m_kActors[i].get() == actor)
                return i;
        return m_kActors.size();
    };
    const u64 tick = world.m_uTouchSteps;
    btDispatcher& dispatcher = *world.m_pDispatcher;
    for (i32 m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const auto* body0 = static_cast<const ZrPhysXBulletBody*>(manifold->getBody0()->getUserPointer());
        const auto* body1 = static_cast<const ZrPhysXBulletBody*>(manifold->getBody1()->getUserPointer());
        if (!body0 || !body1 || body0->m_pActor == body1->m_pActor)
            continue;
        bool touching = false;
        for (i32 p = 0; p < manifold->getNumContacts() && !touching; ++p)
            touching = manifold->getContactPoint(p).getDistance() <= TOUCH_DISTANCE;
        if (!touching)
            continue;
        NxActor* a = body0->m_pActor;
        NxActor* b = body1->m_pActor;
        // The actor made first is actor 0.
        if (indexOf(b) < indexOf(a))
            std::swap(a, b);
        auto it = std::find_if(world.m_kPending.begin(), world.m_kPending.end(),
                               [a, b](const ZrPhysXPendingPair& f) { return f.actors[0] == a && f.actors[1] == b; });
        if (it == world.m_kPending.end()) {
            world.m_kPending.emplace_back();
            it = world.m_kPending.end() - 1;
            it->actors[0] = a;
            it->actors[1] = b;
        }
        // The points are the last touching step's; the forces add up over every step.
        if (it->tick != tick) {
            it->tick = tick;
            it->shapePairs.clear();
        }
        const bool swapped = body0->m_pActor != a;
        const f32 sign = swapped ? -1.0f : 1.0f;
        const f32 inverseStep = step > 0.0f ? 1.0f / step : 0.0f;
        for (i32 p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > TOUCH_DISTANCE)
                continue;
            NxShape* shape0 = ContactShape(*body0, point.m_index0);
            NxShape* shape1 = ContactShape(*body1, point.m_index1);
            if (swapped)
                std::swap(shape0, shape1);
            // Bullet's normal points from body 1 to body 0: from actor 1 towards actor 0 unless swapped.
            const btVector3 normal = point.m_normalWorldOnB * sign;
            auto shapePair = std::find_if(it->shapePairs.begin(), it->shapePairs.end(),
                                          [&](const ZrPhysXPendingShapePair& s) {
                                              return s.shapes[0] == shape0 && s.shapes[1] == shape1;
                                          });
            if (shapePair == it->shapePairs.end()) {
                it->shapePairs.emplace_back();
                shapePair = it->shapePairs.end() - 1;
                shapePair->shapes[0] = shape0;
                shapePair->shapes[1] = shape1;
            }
            shapePair->normalSum += normal;
            ZrPhysXPendingPoint record;
            record.position = FromBullet(0.5f * (point.getPositionWorldOnA() + point.getPositionWorldOnB()));
            record.separation = point.getDistance();
            record.force = point.getAppliedImpulse() * inverseStep;
            shapePair->points.push_back(record);
            it->normalImpulse += normal * point.getAppliedImpulse();
            it->frictionImpulse += (point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 +
                                    point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2) *
                                   sign;
        }
    }
}

bool NxScene::FetchResults(bool /*block*/)
{
    if (m_bSteppedSinceFetch) {
        m_bSteppedSinceFetch = false;
        ReportContacts();
    }
    // Every fetch writes the cloths' buffers (a new cloth's triangles, at least).
    for (auto& cloth : m_kCloths)
        cloth->WriteMeshData();
    return true;
}

namespace
{
u32 RequestedFlags(const NxScene& scene, const NxActor& a, const NxActor& b)
{
    return scene.GetActorGroupPairFlags(a.GetGroup(), b.GetGroup()) | a.GetContactReportFlags() |
           b.GetContactReportFlags();
}
} // namespace

void NxScene::ReportContacts()
{
    ZrPhysXBulletWorld& world = *m_pWorld;
    // Forces over the whole Simulate: its impulses over the time its steps took.
    const f32 inverseTime = world.m_dTouchTime > 0.0 ? f32(1.0 / world.m_dTouchTime) : 0.0f;
    std::vector<ZrPhysXTouch> touching;
    for (const ZrPhysXPendingPair& pair : world.m_kPending) {
        NxActor& actor0 = *pair.actors[0];
        NxActor& actor1 = *pair.actors[1];
        const btVector3 normalForce = pair.normalImpulse * inverseTime;
        const btVector3 frictionForce = pair.frictionImpulse * inverseTime;
        // Either actor's threshold is reached when the smaller one is.
        const f32 threshold = std::min(actor0.m_fContactReportThreshold, actor1.m_fContactReportThreshold);
        const bool above = f32(normalForce.length()) > threshold;
        touching.push_back({pair.actors[0], pair.actors[1], above});
        const u32 requested = RequestedFlags(*this, actor0, actor1);
        const auto before = std::find_if(m_kTouching.begin(), m_kTouching.end(), [&](const ZrPhysXTouch& t) {
            return t.actors[0] == pair.actors[0] && t.actors[1] == pair.actors[1];
        });
        const bool was = before != m_kTouching.end();
        const bool wasAbove = was && before->above;
        u32 events = (requested & NX_NOTIFY_ON_TOUCH) | (was ? 0u : requested & NX_NOTIFY_ON_START_TOUCH);
        if (above)
            events |= requested & (NX_NOTIFY_ON_TOUCH_FORCE_THRESHOLD |
                                   (wasAbove ? 0u : u32(NX_NOTIFY_ON_START_TOUCH_FORCE_THRESHOLD)));
        else if (wasAbove)
            events |= requested & NX_NOTIFY_ON_END_TOUCH_FORCE_THRESHOLD;
        if (!m_pContactReport || !events || (requested & NX_IGNORE_PAIR))
            continue;
        const bool forces = (requested & NX_NOTIFY_FORCES) != 0;
        NxContactPair report;
        report.actors[0] = pair.actors[0];
        report.actors[1] = pair.actors[1];
        report.sumNormalForce = FromBullet(normalForce);
        report.sumFrictionForce = FromBullet(frictionForce);
        m_kContactStream.clear();
        Put(m_kContactStream, u32(pair.shapePairs.size()));
        for (const ZrPhysXPendingShapePair& shapePair : pair.shapePairs) {
            Put(m_kContactStream, shapePair.shapes[0]);
            Put(m_kContactStream, shapePair.shapes[1]);
            Put(m_kContactStream, u32(1) | ((forces ? NX_CONTACT_STREAM_FORCES : 0u) << 16));
            // One patch: the mean of its points' normals.
            btVector3 normal = shapePair.normalSum;
            if (normal.length2() > 0.0f)
                normal.normalize();
            Put(m_kContactStream, FromBullet(normal));
            Put(m_kContactStream, u32(shapePair.points.size()));
            for (const ZrPhysXPendingPoint& point : shapePair.points) {
                Put(m_kContactStream, point.position);
                Put(m_kContactStream, point.separation);
                if (forces)
                    Put(m_kContactStream, point.force);
            }
        }
        report.stream = m_kContactStream.data();
        m_pContactReport->OnContactNotify(report, events);
    }
    // Pairs that parted since the last report.
    for (const ZrPhysXTouch& before : m_kTouching) {
        if (!m_pContactReport || std::find_if(touching.begin(), touching.end(), [&](const ZrPhysXTouch& t) {
                                     return t.actors[0] == before.actors[0] && t.actors[1] == before.actors[1];
                                 }) != touching.end())
            continue;
        const u32 requested = RequestedFlags(*this, *before.actors[0], *before.actors[1]);
        const u32 events =
            requested & (NX_NOTIFY_ON_END_TOUCH | (before.above ? u32(NX_NOTIFY_ON_END_TOUCH_FORCE_THRESHOLD) : 0u));
        if (!events || (requested & NX_IGNORE_PAIR))
            continue;
        NxContactPair report;
        report.actors[0] = before.actors[0];
        report.actors[1] = before.actors[1];
        m_pContactReport->OnContactNotify(report, events);
    }
    m_kTouching = std::move(touching);
    world.m_kPending.clear();
    world.m_dTouchTime = 0.0;
}

f32 NxScene::GetShapeMargin(const NxShapeDesc& shape) const
{
    return shape.skinWidth >= 0.0f ? shape.skinWidth : m_pSdk->GetParameter(NX_SKIN_WIDTH);
}

namespace
{
// The shape's volume for a mass from density; 0 for shapes without one.
f32 Volume(const NxShapeDesc& desc)
{
    constexpr f32 PI = 3.14159265f;
    switch (desc.type) {
    case NX_SHAPE_SPHERE: {
        const f32 r = static_cast<const NxSphereShapeDesc&>(desc).radius;
        return 4.0f / 3.0f * PI * r * r * r;
    }
    case NX_SHAPE_BOX: {
        const NxVec3& d = static_cast<const NxBoxShapeDesc&>(desc).dimensions;
        return 8.0f * d.x * d.y * d.z;
    }
    case NX_SHAPE_CAPSULE: {
        const auto& capsule = static_cast<const NxCapsuleShapeDesc&>(desc);
        return PI * capsule.radius * capsule.radius * (capsule.height + 4.0f / 3.0f * capsule.radius);
    }
    default:
        return 0.0f;
    }
}

} // namespace

NxActor* NxScene::CreateActor(const NxActorDesc& desc)
{
    NxUserOutputStream* output = m_pSdk->GetOutputStream();
    if (desc.shapes.empty() || !Finite(desc.globalPose)) {
        Report(output, "Cannot create an actor without shapes");
        return nullptr;
    }
    InstallHooksOnce();
    const bool bDynamic = desc.body != nullptr;
    const bool bKinematic = bDynamic && (desc.body->flags & NX_BF_KINEMATIC) != 0;
    std::unique_ptr<NxActor> actor(new NxActor);
    actor->m_pScene = this;
    actor->m_uOrder = m_uActorsMade++;
    actor->m_strName = desc.name ? desc.name : "";
    actor->m_bDynamic = bDynamic;
    actor->m_usGroup = desc.group;
    actor->m_uContactReportFlags = desc.contactReportFlags;
    if (desc.body)
        actor->m_fContactReportThreshold = desc.body->contactReportThreshold;
    actor->m_uBodyFlags = bDynamic ? desc.body->flags : 0;
    actor->m_uActorFlags = desc.flags;
    actor->m_kStaticPose = desc.globalPose;

    // Each shape's Bullet shape, in the actor's order, owned by the body it ends up in.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshArrays;
    std::vector<std::unique_ptr<ZrPhysXCooked::Mesh>> meshCopies;
    f32 fMassFromDensity = 0.0f;
    for (const NxShapeDesc* shapeDesc : desc.shapes) {
        if (!shapeDesc || !Finite(shapeDesc->localPose)) {
            Report(output, "Cannot create an actor: a shape is missing");
            return nullptr;
        }
        const f32 margin = GetShapeMargin(*shapeDesc);
        std::unique_ptr<btCollisionShape> shape;
        switch (shapeDesc->type) {
        case NX_SHAPE_PLANE: {
            const auto& plane = static_cast<const NxPlaneShapeDesc&>(*shapeDesc);
            btVector3 normal = ToBullet(plane.normal);
            if (bDynamic || normal.length2() <= 0.0f)
                break;
            shape.reset(new btStaticPlaneShape(normal.normalized(), plane.d));
            break;
        }
        case NX_SHAPE_SPHERE: {
            const f32 r = static_cast<const NxSphereShapeDesc&>(*shapeDesc).radius;
            if (r > 0.0f)
                shape.reset(new btSphereShape(r));
            break;
        }
        case NX_SHAPE_BOX: {
            const NxVec3& d = static_cast<const NxBoxShapeDesc&>(*shapeDesc).dimensions;
            if (d.x > 0.0f && d.y > 0.0f && d.z > 0.0f) {
                shape.reset(new btBoxShape(btVector3(d.x, d.y, d.z)));
                // The margin lies inside a Bullet box: never more than half its thinnest side.
                shape->setMargin(std::min(margin, 0.5f * std::min({d.x, d.y, d.z})));
            }
            break;
        }
        case NX_SHAPE_CAPSULE: {
            const auto& capsule = static_cast<const NxCapsuleShapeDesc&>(*shapeDesc);
            if (capsule.radius > 0.0f && capsule.height >= 0.0f)
                shape.reset(new btCapsuleShape(capsule.radius, capsule.height)); // along y, as the SDK's
            break;
        }
        case NX_SHAPE_CONVEX: {
            const NxConvexMesh* mesh = static_cast<const NxConvexShapeDesc&>(*shapeDesc).meshData;
            if (mesh) {
                const auto& points = mesh->GetMesh().points;
                auto* hull = new btConvexHullShape(points.data(), i32(points.size() / 3), 12);
                hull->setMargin(margin);
                shape.reset(hull);
            }
            break;
        }
        case NX_SHAPE_MESH: {
            const NxTriangleMesh* mesh = static_cast<const NxTriangleMeshShapeDesc&>(*shapeDesc).meshData;
            if (mesh && !bDynamic && mesh->GetTriangleCount() > 0) {
                meshCopies.emplace_back(new ZrPhysXCooked::Mesh(mesh->GetMesh()));
                ZrPhysXCooked::Mesh& copy = *meshCopies.back();
                meshArrays.emplace_back(new btTriangleIndexVertexArray(
                    i32(copy.triangles.size() / 3), reinterpret_cast<i32*>(copy.triangles.data()), 12,
                    i32(copy.points.size() / 3), copy.points.data(), 12));
                shape.reset(new btBvhTriangleMeshShape(meshArrays.back().get(), true));
                shape->setMargin(margin);
            }
            break;
        }
        }
        if (!shape) {
            Report(output, "Cannot create an actor: a shape cannot be built");
            return nullptr;
        }
        fMassFromDensity += Volume(*shapeDesc) * (desc.density > 0.0f ? desc.density : shapeDesc->density);
        shapes.push_back(std::move(shape));

        std::unique_ptr<NxShape> nxShape(new NxShape);
        nxShape->m_pActor = actor.get();
        nxShape->m_uIndex = u32(actor->m_kShapes.size());
        nxShape->m_uFlags = shapeDesc->shapeFlags;
        nxShape->m_eType = shapeDesc->type;
        nxShape->m_usGroup = shapeDesc->group;
        nxShape->m_usMaterial = shapeDesc->materialIndex;
        nxShape->m_fSkinWidth = margin;
        nxShape->m_kLocalPose = shapeDesc->localPose;
        nxShape->m_strName = shapeDesc->name ? shapeDesc->name : "";
        actor->m_kShapes.push_back(std::move(nxShape));
    }

    auto makeBody = [&](u32 shapeIndex) {
        std::unique_ptr<ZrPhysXBulletBody> body(new ZrPhysXBulletBody);
        body->m_pActor = actor.get();
        body->m_pFilter = &m_pWorld->m_kFilter;
        const NxShapeDesc& first = *desc.shapes[shapeIndex];
        body->m_usGroup = first.group;
        body->m_kGroupsMask = first.groupsMask;
        const NxMaterial* material = GetMaterialFromIndex(first.materialIndex);
        if (!material)
            material = GetMaterialFromIndex(0);
        body->m_fFriction = material->GetDesc().dynamicFriction;
        body->m_fRestitution = material->GetDesc().restitution;
        body->m_uFrictionCombine = material->GetDesc().frictionCombineMode;
        body->m_uRestitutionCombine = material->GetDesc().restitutionCombineMode;
        return body;
    };
    const btTransform globalPose = ToBullet(desc.globalPose);
    btDiscreteDynamicsWorld& world = *m_pWorld->m_pWorld;
    auto addBody = [&](ZrPhysXBulletBody& body, btCollisionShape* shape, const btTransform& pose, f32 mass) {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (mass > 0.0f) {
            const NxVec3& given = desc.body->massSpaceInertia;
            if (given.x > 0.0f && given.y > 0.0f && given.z > 0.0f)
                inertia = ToBullet(given);
            else
                shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, body.m_pMotion.get(), shape, inertia);
        info.m_startWorldTransform = pose;
        info.m_friction = body.m_fFriction;
        info.m_restitution = body.m_fRestitution;
        body.m_pBody.reset(new btRigidBody(info));
        body.m_pBody->setUserPointer(&body);
        body.m_pBody->setCollisionFlags(body.m_pBody->getCollisionFlags() |
                                        btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
                                        (desc.flags & NX_AF_DISABLE_RESPONSE ? btCollisionObject::CF_NO_CONTACT_RESPONSE
                                                                             : 0));
        world.addRigidBody(body.m_pBody.get());
    };

    if (!bDynamic) {
        for (u32 i = 0; i < shapes.size(); ++i) {
            std::unique_ptr<ZrPhysXBulletBody> body = makeBody(i);
            body->m_uShapeIndex = i;
            body->m_kShapes.push_back(std::move(shapes[i]));
            addBody(*body, body->m_kShapes.back().get(), globalPose * ToBullet(desc.shapes[i]->localPose), 0.0f);
            actor->m_kBodies.push_back(std::move(body));
        }
        for (auto& array : meshArrays)
            actor->m_kBodies.front()->m_kMeshArrays.push_back(std::move(array));
        for (auto& copy : meshCopies)
            actor->m_kBodies.front()->m_kMeshCopies.push_back(std::move(copy));
    } else {
        std::unique_ptr<ZrPhysXBulletBody> body = makeBody(0);
        const NxMat34 identity;
        const bool bSingle = shapes.size() == 1 && std::memcmp(&desc.shapes[0]->localPose, &identity, sizeof identity) == 0;
        btCollisionShape* bodyShape = nullptr;
        if (bSingle) {
            body->m_kShapes.push_back(std::move(shapes[0]));
            bodyShape = body->m_kShapes.back().get();
        } else {
            auto* compound = new btCompoundShape(false, i32(shapes.size()));
            for (u32 i = 0; i < shapes.size(); ++i) {
                compound->addChildShape(ToBullet(desc.shapes[i]->localPose), shapes[i].get());
                body->m_kShapes.push_back(std::move(shapes[i]));
            }
            body->m_kShapes.emplace_back(compound);
            bodyShape = compound;
        }
        const NxBodyDesc& bodyDesc = *desc.body;
        f32 mass = bodyDesc.mass > 0.0f ? bodyDesc.mass : fMassFromDensity;
        if (bKinematic) {
            mass = 0.0f;
            body->m_pMotion.reset(new btDefaultMotionState(globalPose));
        }
        if (!bKinematic && !(mass > 0.0f)) {
            Report(output, "Cannot create a dynamic actor without mass");
            return nullptr;
        }
        addBody(*body, bodyShape, globalPose, mass);
        btRigidBody& rigid = *body->m_pBody;
        if (bKinematic) {
            rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            rigid.setActivationState(DISABLE_DEACTIVATION);
        } else {
            rigid.setLinearVelocity(ToBullet(bodyDesc.linearVelocity));
            rigid.setAngularVelocity(ToBullet(bodyDesc.angularVelocity));
            rigid.setDamping(bodyDesc.linearDamping, bodyDesc.angularDamping);
            const f32 sleepLinear = bodyDesc.sleepLinearVelocity >= 0.0f
                                        ? bodyDesc.sleepLinearVelocity
                                        : std::sqrt(std::max(0.0f, m_pSdk->GetParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED)));
            const f32 sleepAngular = bodyDesc.sleepAngularVelocity >= 0.0f
                                         ? bodyDesc.sleepAngularVelocity
                                         : std::sqrt(std::max(0.0f, m_pSdk->GetParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED)));
            rigid.setSleepingThresholds(sleepLinear, sleepAngular);
            actor->m_fMaxAngularVelocity = bodyDesc.maxAngularVelocity;
            if (bodyDesc.CCDMotionThreshold > 0.0f && m_pSdk->GetParameter(NX_CONTINUOUS_CD) != 0.0f) {
                for (const NxShapeDesc* shapeDesc : desc.shapes)
                    if (shapeDesc->ccdSkeleton && shapeDesc->ccdSkeleton->GetVertexCount() > 0) {
                        const std::vector<f32>& points = shapeDesc->ccdSkeleton->GetMesh().points;
                        btVector3 low(points[0], points[1], points[2]), high = low;
                        for (size_t p = 3; p + 2 < points.size(); p += 3) {
                            low.setMin(btVector3(points[p], points[p + 1], points[p + 2]));
                            high.setMax(btVector3(points[p], points[p + 1], points[p + 2]));
                        }
                        const btVector3 size = high - low;
                        actor->m_fCcdSkeletonRadius = 0.5f * std::min({size.x(), size.y(), size.z()});
                        break;
                    }
                rigid.setCcdMotionThreshold(bodyDesc.CCDMotionThreshold);
            }
            if (bodyDesc.wakeUpCounter == 0.0f)
                rigid.setActivationState(ISLAND_SLEEPING);
        }
        actor->m_kBodies.push_back(std::move(body));
        actor->ApplyBodyFlags(); // gravity and the frozen axes
        actor->ApplyCcdRadius();
    }
    m_kActors.push_back(std::move(actor));
    return m_kActors.back().get();
}

void NxScene::ReleaseActor(NxActor& actor)
{
    // A pair of a gone actor never ends: its end is never reported.
    m_kTouching.erase(std::remove_if(m_kTouching.begin(), m_kTouching.end(),
                                     [&actor](const ZrPhysXTouch& pair) {
                                         return pair.actors[0] == &actor || pair.actors[1] == &actor;
                                     }),
                      m_kTouching.end());
    auto& pending = m_pWorld->m_kPending;
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [&actor](const ZrPhysXPendingPair& pair) {
                                     return pair.actors[0] == &actor || pair.actors[1] == &actor;
                                 }),
                  pending.end());
    for (const auto& cloth : m_kCloths)
        for (const auto& shape : actor.m_kShapes)
            cloth->DetachFromShape(shape.get());
    for (auto it = m_kActors.begin(); it != m_kActors.end(); ++it)
        if (it->get() == &actor) {
            m_kActors.erase(it);
            return;
        }
}

//-----------------------------------------------------------------------------
// cloths
//-----------------------------------------------------------------------------

namespace
{
constexpr u32 CLOTH_PRESSURE = 0x1, CLOTH_DISABLE_COLLISION = 0x4, CLOTH_GRAVITY = 0x20, CLOTH_BENDING = 0x40,
              CLOTH_DAMPING = 0x100, CLOTH_TEARABLE = 0x1000, CLOTH_HARDWARE = 0x2000;
// The engine damps the nodes' own velocities each step, where the SDK damps the springs' relative motion: a tenth of
// the coefficient keeps a damped cloth falling and swinging at about the speed the SDK's would.
constexpr f32 CLOTH_DAMPING_SCALE = 0.1f;

f32 NodeDamping(u32 flags, f32 coefficient);
constexpr u32 CLOTH_MESH_WELD_VERTICES = 0x200;

// Once per process for each feature the layer does not have.
void ReportUnsupportedOnce(NxUserOutputStream* output, std::atomic<bool>& said, const char* message)
{
    if (!said.exchange(true))
        Report(output, message);
}
std::atomic<bool> s_bSaidPressure{false}, s_bSaidTearing{false}, s_bSaidHardware{false}, s_bSaidCore{false};

f32 Clamp01(f32 value) { return std::isfinite(value) ? std::min(1.0f, std::max(0.0f, value)) : 0.0f; }

// Damping acts only with its flag, as in the SDK.
f32 NodeDamping(u32 flags, f32 coefficient)
{
    return (flags & CLOTH_DAMPING) ? Clamp01(coefficient) * CLOTH_DAMPING_SCALE : 0.0f;
}
} // namespace

NxCloth* NxScene::CreateCloth(const NxClothDesc& desc)
{
    const NxClothMesh* clothMesh = desc.clothMesh;
    if (!clothMesh || clothMesh->GetMesh().triangles.empty() || !Finite(desc.globalPose) ||
        !std::isfinite(desc.thickness) || !(desc.density > 0.0f) || !std::isfinite(desc.density)) {
        Report(m_pSdk->GetOutputStream(), "Cannot create a cloth from an invalid description");
        return nullptr;
    }
    NxUserOutputStream* output = m_pSdk->GetOutputStream();
    if (desc.flags & CLOTH_PRESSURE)
        ReportUnsupportedOnce(output, s_bSaidPressure, "Cloth pressure is not supported");
    if (desc.flags & CLOTH_TEARABLE)
        ReportUnsupportedOnce(output, s_bSaidTearing, "Cloth tearing is not supported");
    if (desc.flags & CLOTH_HARDWARE)
        ReportUnsupportedOnce(output, s_bSaidHardware, "Hardware cloths are not supported");
    const ZrPhysXCooked::Mesh& mesh = clothMesh->GetMesh();
    const u32 vertexCount = u32(mesh.points.size() / 3);
    std::unique_ptr<NxCloth> cloth(new NxCloth);
    cloth->m_pScene = this;
    // Welding joins vertices at exactly one place, compared bit for bit so that the result never depends on rounding.
    cloth->m_kNodeOf.resize(vertexCount);
    std::vector<btVector3> positions;
    std::vector<u32> firstVertexOf;
    std::map<std::array<u32, 3>, u32> placed;
    const btTransform pose = ToBullet(desc.globalPose);
    for (u32 v = 0; v < vertexCount; ++v) {
        const f32* p = &mesh.points[3 * size_t(v)];
        if (mesh.flags & CLOTH_MESH_WELD_VERTICES) {
            std::array<u32, 3> key;
            std::memcpy(key.data(), p, sizeof key);
            const auto found = placed.emplace(key, u32(positions.size()));
            if (!found.second) {
                cloth->m_kNodeOf[v] = found.first->second;
                continue;
            }
        }
        cloth->m_kNodeOf[v] = u32(positions.size());
        positions.push_back(pose * btVector3(p[0], p[1], p[2]));
    }
    // A node's mass: its vertices' masses from the mesh, else the density times a third of its triangles' area.
    std::vector<btScalar> masses(positions.size(), 0.0f);
    cloth->m_kTriangles = mesh.triangles;
    if (mesh.masses.size() == vertexCount) {
        for (u32 v = 0; v < vertexCount; ++v)
            masses[cloth->m_kNodeOf[v]] += mesh.masses[v];
    } else
        for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            const u32 a = cloth->m_kNodeOf[mesh.triangles[t]], b = cloth->m_kNodeOf[mesh.triangles[t + 1]],
                      c = cloth->m_kNodeOf[mesh.triangles[t + 2]];
            const btScalar share =
                desc.density * 0.5f * (positions[b] - positions[a]).cross(positions[c] - positions[a]).length() / 3.0f;
            masses[a] += share;
            masses[b] += share;
            masses[c] += share;
        }
    ZrPhysXBulletWorld& world = *m_pWorld;
    cloth->m_pBody.reset(
        new btSoftBody(&world.m_pWorld->getWorldInfo(), i32(positions.size()), positions.data(), masses.data()));
    btSoftBody& body = *cloth->m_pBody;
    btSoftBody::Material& material = *body.m_materials[0];
    material.m_kLST = Clamp01(desc.stretchingStiffness);
    std::set<std::pair<u32, u32>> edges;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const u32 n[3] = {cloth->m_kNodeOf[mesh.triangles[t]], cloth->m_kNodeOf[mesh.triangles[t + 1]],
                          cloth->m_kNodeOf[mesh.triangles[t + 2]]};
        if (n[0] == n[1] || n[1] == n[2] || n[0] == n[2])
            continue; // welded to nothing
        for (u32 e = 0; e < 3; ++e) {
            const std::pair<u32, u32> edge(std::min(n[e], n[(e + 1) % 3]), std::max(n[e], n[(e + 1) % 3]));
            if (edges.insert(edge).second)
                body.appendLink(i32(edge.first), i32(edge.second));
        }
        body.appendFace(i32(n[0]), i32(n[1]), i32(n[2]));
    }
    cloth->m_fBendingStiffness = Clamp01(desc.bendingStiffness);
    cloth->m_uFlags = desc.flags;
    if (desc.flags & CLOTH_BENDING) {
        btSoftBody::Material* bending = body.appendMaterial();
        bending->m_kLST = cloth->m_fBendingStiffness;
        body.generateBendingConstraints(2, bending);
    }
    body.m_cfg.kDP = NodeDamping(desc.flags, desc.dampingCoefficient);
    cloth->m_fDamping = desc.dampingCoefficient;
    body.m_cfg.kDF = Clamp01(desc.friction);
    body.m_cfg.piterations = i32(std::max(1u, std::min(desc.solverIterations, 64u)));
    body.m_cfg.collisions = (desc.flags & CLOTH_DISABLE_COLLISION) ? 0 : i32(btSoftBody::fCollision::SDF_RS);
    body.getCollisionShape()->setMargin(std::max(desc.thickness, 0.001f));
    body.updateBounds();
    body.forceActivationState(DISABLE_DEACTIVATION);
    world.m_pWorld->addSoftBody(&body);
    cloth->m_kHeld.assign(positions.size() * 3, 0.0f);
    cloth->m_kMeshData = desc.meshData;
    cloth->m_kExternalAcceleration = desc.externalAcceleration;
    cloth->m_usGroup = desc.collisionGroup;
    cloth->m_fWakeCounter = cloth->m_fSleepTimer = desc.wakeUpCounter;
    cloth->m_fSleepSpeed = desc.sleepLinearVelocity > 0.0f
                               ? desc.sleepLinearVelocity
                               : std::sqrt(std::max(0.0f, m_pSdk->GetParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED)));
    m_kCloths.push_back(std::move(cloth));
    return m_kCloths.back().get();
}

void NxScene::ReleaseCloth(NxCloth& cloth)
{
    for (auto it = m_kCloths.begin(); it != m_kCloths.end(); ++it)
        if (it->get() == &cloth) {
            m_kCloths.erase(it);
            return;
        }
}

NxCloth::~NxCloth()
{
    if (m_pScene && m_pBody)
        m_pScene->m_pWorld->m_pWorld->removeSoftBody(m_pBody.get());
}

void NxCloth::SetFlags(u32 flags)
{
    btSoftBody& body = *m_pBody;
    if ((flags & CLOTH_BENDING) && !(m_uFlags & CLOTH_BENDING)) {
        btSoftBody::Material* bending = body.appendMaterial();
        bending->m_kLST = m_fBendingStiffness;
        body.generateBendingConstraints(2, bending);
    }
    body.m_cfg.collisions = (flags & CLOTH_DISABLE_COLLISION) ? 0 : i32(btSoftBody::fCollision::SDF_RS);
    body.m_cfg.kDP = NodeDamping(flags, m_fDamping);
    m_uFlags = flags;
}

void NxCloth::Anchor(const NxShape& shape, u32 /*flags*/)
{
    btTransform pose;
    ZrPhysXBulletBody* holder = nullptr;
    const btCollisionShape* volume = shape.WorldVolume(pose, &holder);
    if (!volume || !volume->isConvex() || !holder || !holder->m_pBody)
        return;
    btSoftBody& body = *m_pBody;
    btRigidBody* rigid = holder->m_pBody.get();
    const btScalar reach = body.getCollisionShape()->getMargin();
    // A node beyond the shape's box grown by the reach is beyond the shape: only the nodes inside are measured
    // (the box grown by a centimetre more, so that the measure's rounding decides the near ones as before).
    btVector3 low;
    btVector3 high;
    volume->getAabb(pose, low, high);
    const btVector3 grown(reach + 0.01f, reach + 0.01f, reach + 0.01f);
    low -= grown;
    high += grown;
    for (i32 n = 0; n < body.m_nodes.size(); ++n) {
        const btVector3& at = body.m_nodes[n].m_x;
        if (at.x() < low.x() || at.y() < low.y() || at.z() < low.z() || at.x() > high.x() || at.y() > high.y() ||
            at.z() > high.z())
            continue;
        bool anchored = false;
        for (i32 a = 0; a < body.m_anchors.size() && !anchored; ++a)
            anchored = body.m_anchors[a].m_node == &body.m_nodes[n] && body.m_anchors[a].m_body == rigid;
        if (anchored)
            continue;
        btGjkEpaSolver2::sResults result;
        const btScalar distance = btGjkEpaSolver2::SignedDistance(body.m_nodes[n].m_x, 0.0f,
                                                                 static_cast<const btConvexShape*>(volume), pose, result);
        if (distance <= reach)
            body.appendAnchor(n, rigid, true, 1.0f);
    }
}

void NxCloth::AttachToShape(const NxShape* shape, u32 flags)
{
    if (shape && shape->m_pActor && shape->m_pActor->m_pScene == m_pScene)
        Anchor(*shape, flags);
}

void NxCloth::AttachToCollidingShapes(u32 flags)
{
    for (const auto& actor : m_pScene->m_kActors)
        for (const auto& shape : actor->m_kShapes)
            Anchor(*shape, flags);
}

void NxCloth::DetachFromShape(const NxShape* shape)
{
    btTransform pose;
    ZrPhysXBulletBody* holder = nullptr;
    if (!shape || !shape->WorldVolume(pose, &holder) || !holder)
        return;
    btSoftBody& body = *m_pBody;
    const btRigidBody* rigid = holder->m_pBody.get();
    for (i32 a = body.m_anchors.size() - 1; a >= 0; --a)
        if (body.m_anchors[a].m_body == rigid)
            body.m_anchors.removeAtIndex(a);
    for (i32 n = 0; n < body.m_nodes.size(); ++n)
        body.m_nodes[n].m_battach = 0;
    for (i32 a = 0; a < body.m_anchors.size(); ++a)
        body.m_anchors[a].m_node->m_battach = 1;
    body.m_collisionDisabledObjects.remove(rigid);
}

void NxCloth::AttachToCore(NxActor*, f32, f32, f32)
{
    ReportUnsupportedOnce(m_pScene->GetSdk().GetOutputStream(), s_bSaidCore, "Cloth core attachments are not supported");
}

void NxCloth::AddNodeForce(u32 node, const NxVec3& force, NxForceMode mode)
{
    btSoftBody::Node& n = m_pBody->m_nodes[i32(node)];
    if (!(n.m_im > 0.0f) || !std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z))
        return;
    const btVector3 f = ToBullet(force);
    switch (mode) {
    case NX_FORCE:
        m_kHeld[3 * node] += f.x();
        m_kHeld[3 * node + 1] += f.y();
        m_kHeld[3 * node + 2] += f.z();
        break;
    case NX_ACCELERATION:
        m_kHeld[3 * node] += f.x() / n.m_im;
        m_kHeld[3 * node + 1] += f.y() / n.m_im;
        m_kHeld[3 * node + 2] += f.z() / n.m_im;
        break;
    case NX_IMPULSE:
    case NX_SMOOTH_IMPULSE:
        n.m_v += f * n.m_im;
        break;
    default: // the velocity changes
        n.m_v += f;
        break;
    }
    if (m_bSleeping)
        WakeUp(m_fWakeCounter);
}

void NxCloth::AddForceAtVertex(const NxVec3& force, u32 vertex, NxForceMode mode)
{
    if (vertex < m_kNodeOf.size())
        AddNodeForce(m_kNodeOf[vertex], force, mode);
}

void NxCloth::AddForceAtPos(const NxVec3& position, f32 magnitude, f32 radius, NxForceMode mode)
{
    if (!(radius > 0.0f) || !std::isfinite(magnitude))
        return;
    const btVector3 centre = ToBullet(position);
    for (i32 n = 0; n < m_pBody->m_nodes.size(); ++n) {
        const btVector3 away = m_pBody->m_nodes[n].m_x - centre;
        const btScalar d = away.length();
        if (d < radius && d > 0.0f)
            AddNodeForce(u32(n), FromBullet(away / d * (magnitude * (1.0f - (d / radius) * (d / radius)))), mode);
    }
}

void NxCloth::AddDirectedForceAtPos(const NxVec3& position, const NxVec3& force, f32 radius, NxForceMode mode)
{
    if (!(radius > 0.0f))
        return;
    const btVector3 centre = ToBullet(position);
    for (i32 n = 0; n < m_pBody->m_nodes.size(); ++n) {
        const btScalar d = (m_pBody->m_nodes[n].m_x - centre).length();
        if (d < radius)
            AddNodeForce(u32(n), FromBullet(ToBullet(force) * (1.0f - (d / radius) * (d / radius))), mode);
    }
}

void NxCloth::WakeUp(f32 wakeCounter)
{
    m_bSleeping = false;
    m_fSleepTimer = std::isfinite(wakeCounter) ? wakeCounter : m_fWakeCounter;
    m_pBody->forceActivationState(DISABLE_DEACTIVATION);
}

void NxCloth::PutToSleep()
{
    m_bSleeping = true;
    for (i32 n = 0; n < m_pBody->m_nodes.size(); ++n)
        m_pBody->m_nodes[n].m_v.setZero();
    std::fill(m_kHeld.begin(), m_kHeld.end(), 0.0f);
    // The soft solver passes over a body that is not active; the islands cannot change this state.
    m_pBody->forceActivationState(DISABLE_SIMULATION);
}

u32 NxCloth::GetNumberOfParticles() const
{
    return u32(m_pBody->m_nodes.size());
}

NxVec3 NxCloth::GetPosition(u32 vertex) const
{
    return vertex < m_kNodeOf.size() ? FromBullet(m_pBody->m_nodes[i32(m_kNodeOf[vertex])].m_x) : NxVec3();
}

bool NxCloth::IsVertexAttached(u32 vertex) const
{
    return vertex < m_kNodeOf.size() && m_pBody->m_nodes[i32(m_kNodeOf[vertex])].m_battach != 0;
}

u32 NxCloth::GetAttachedVertexCount() const
{
    u32 count = 0;
    for (u32 v = 0; v < m_kNodeOf.size(); ++v)
        count += IsVertexAttached(v) ? 1 : 0;
    return count;
}

void NxCloth::BeforeStep()
{
    if (m_bSleeping)
        return;
    btSoftBody& body = *m_pBody;
    const btVector3 gravity = (m_uFlags & CLOTH_GRAVITY) ? btVector3(0.0f, 0.0f, 0.0f) : -ToBullet(m_pScene->m_kGravity);
    const btVector3 acceleration = ToBullet(m_kExternalAcceleration) + gravity;
    for (i32 n = 0; n < body.m_nodes.size(); ++n) {
        const btSoftBody::Node& node = body.m_nodes[n];
        if (!(node.m_im > 0.0f))
            continue;
        const btVector3 held(m_kHeld[3 * size_t(n)], m_kHeld[3 * size_t(n) + 1], m_kHeld[3 * size_t(n) + 2]);
        body.addForce(held + acceleration / node.m_im, n);
    }
}

void NxCloth::AfterStep(f32 step)
{
    btSoftBody& body = *m_pBody;
    if (m_bSleeping) {
        // An awake body reaching the cloth's box wakes it.
        for (const auto& actor : m_pScene->m_kActors) {
            if (!actor->m_bDynamic || actor->IsSleeping())
                continue;
            for (const auto& held : actor->m_kBodies) {
                btVector3 low, high;
                held->m_pBody->getAabb(low, high);
                if (low.x() <= body.m_bounds[1].x() && high.x() >= body.m_bounds[0].x() &&
                    low.y() <= body.m_bounds[1].y() && high.y() >= body.m_bounds[0].y() &&
                    low.z() <= body.m_bounds[1].z() && high.z() >= body.m_bounds[0].z()) {
                    WakeUp(m_fWakeCounter);
                    return;
                }
            }
        }
        return;
    }
    m_bMoved = true;
    btScalar fastest = 0.0f;
    for (i32 n = 0; n < body.m_nodes.size(); ++n)
        fastest = std::max(fastest, body.m_nodes[n].m_v.length2());
    if (fastest < m_fSleepSpeed * m_fSleepSpeed) {
        m_fSleepTimer -= step;
        if (m_fSleepTimer <= 0.0f)
            PutToSleep();
    } else
        m_fSleepTimer = m_fWakeCounter;
}

void NxCloth::AfterSimulate()
{
    std::fill(m_kHeld.begin(), m_kHeld.end(), 0.0f);
}

void NxCloth::WriteMeshData()
{
    const NxMeshData& data = m_kMeshData;
    u32 dirty = 0;
    btSoftBody& body = *m_pBody;
    if (m_bMoved) {
        m_bMoved = false;
        body.updateNormals();
        const u32 count = std::min(u32(m_kNodeOf.size()), data.maxVertices);
        for (u32 v = 0; v < count; ++v) {
            const btSoftBody::Node& node = body.m_nodes[i32(m_kNodeOf[v])];
            const NxVec3 position = FromBullet(node.m_x);
            const btScalar length = node.m_n.length();
            const NxVec3 normal = FromBullet(length > 0.0f ? node.m_n / length : node.m_n);
            if (data.verticesPosBegin)
                std::memcpy(static_cast<u8*>(data.verticesPosBegin) + size_t(v) * data.verticesPosByteStride,
                            &position, sizeof position);
            if (data.verticesNormalBegin)
                std::memcpy(static_cast<u8*>(data.verticesNormalBegin) + size_t(v) * data.verticesNormalByteStride,
                            &normal, sizeof normal);
        }
        if (data.numVerticesPtr)
            *data.numVerticesPtr = count;
        dirty |= NX_MDF_VERTICES_POS_DIRTY | NX_MDF_VERTICES_NORMAL_DIRTY;
    }
    if (!m_bIndicesWritten) {
        m_bIndicesWritten = true;
        const u32 count = std::min(u32(m_kTriangles.size()), data.maxIndices);
        for (u32 i = 0; data.indicesBegin && i < count; ++i)
            std::memcpy(static_cast<u8*>(data.indicesBegin) + size_t(i) * data.indicesByteStride, &m_kTriangles[i],
                        sizeof(u32));
        if (data.numIndicesPtr)
            *data.numIndicesPtr = count;
        dirty |= NX_MDF_INDICES_DIRTY;
    }
    if (data.dirtyBufferFlagsPtr)
        *data.dirtyBufferFlagsPtr = dirty;
}

//-----------------------------------------------------------------------------
// the SDK and its entries
//-----------------------------------------------------------------------------

namespace
{
NxPhysicsSDK* g_pSdk = nullptr;
NxCookingInterface g_kCooking;
} // namespace

NxPhysicsSDK::NxPhysicsSDK(NxUserAllocator* allocator, NxUserOutputStream* output, const NxPhysicsSDKDesc& desc)
    : m_pAllocator(allocator), m_pOutput(output), m_kDesc(desc)
{
    std::fill(std::begin(m_afParameters), std::end(m_afParameters), 0.0f);
    m_afParameters[NX_SKIN_WIDTH] = 0.025f;
    m_afParameters[NX_DEFAULT_SLEEP_LIN_VEL_SQUARED] = 0.15f * 0.15f;
    m_afParameters[NX_DEFAULT_SLEEP_ANG_VEL_SQUARED] = 0.14f * 0.14f;
    m_afParameters[NX_BOUNCE_THRESHOLD] = -2.0f;
    m_afParameters[NX_DYN_FRICT_SCALING] = 1.0f;
    m_afParameters[NX_STA_FRICT_SCALING] = 1.0f;
    m_afParameters[NX_MAX_ANGULAR_VELOCITY] = 7.0f;
}

NxPhysicsSDK::~NxPhysicsSDK()
{
    while (!m_kScenes.empty())
        m_kScenes.pop_back();
}

bool NxPhysicsSDK::SetParameter(u32 parameter, f32 value)
{
    if (parameter >= NX_PARAMS_NUM_VALUES || !std::isfinite(value))
        return false;
    m_afParameters[parameter] = value;
    return true;
}

f32 NxPhysicsSDK::GetParameter(u32 parameter) const
{
    return parameter < NX_PARAMS_NUM_VALUES ? m_afParameters[parameter] : 0.0f;
}

NxScene* NxPhysicsSDK::CreateScene(const NxSceneDesc& desc)
{
    if (!std::isfinite(desc.gravity.x) || !std::isfinite(desc.gravity.y) || !std::isfinite(desc.gravity.z) ||
        !std::isfinite(desc.maxTimestep)) {
        Report(m_pOutput, "Cannot create a scene from an invalid description");
        return nullptr;
    }
    InstallHooksOnce();
    m_kScenes.emplace_back(new NxScene(*this, desc));
    return m_kScenes.back().get();
}

void NxPhysicsSDK::ReleaseScene(NxScene& scene)
{
    for (auto it = m_kScenes.begin(); it != m_kScenes.end(); ++it)
        if (it->get() == &scene) {
            m_kScenes.erase(it);
            return;
        }
}

NxConvexMesh* NxPhysicsSDK::CreateConvexMesh(const NxStream& stream)
{
    ZrPhysXCooked::Mesh mesh;
    if (!ZrPhysXCooked::Read(stream, ZrPhysXCooked::KIND_CONVEX, mesh))
        return nullptr;
    return new NxConvexMesh(std::move(mesh));
}

NxTriangleMesh* NxPhysicsSDK::CreateTriangleMesh(const NxStream& stream)
{
    ZrPhysXCooked::Mesh mesh;
    if (!ZrPhysXCooked::Read(stream, ZrPhysXCooked::KIND_TRIANGLE_MESH, mesh))
        return nullptr;
    return new NxTriangleMesh(std::move(mesh));
}

NxClothMesh* NxPhysicsSDK::CreateClothMesh(const NxStream& stream)
{
    ZrPhysXCooked::Mesh mesh;
    if (!ZrPhysXCooked::Read(stream, ZrPhysXCooked::KIND_CLOTH_MESH, mesh) || mesh.triangles.empty())
        return nullptr;
    return new NxClothMesh(std::move(mesh));
}

NxCCDSkeleton* NxPhysicsSDK::CreateCCDSkeleton(const void* cookedBytes, u32 size)
{
    ZrPhysXByteReader reader(cookedBytes, size);
    ZrPhysXCooked::Mesh mesh;
    if (!ZrPhysXCooked::Read(reader, ZrPhysXCooked::KIND_CCD_SKELETON, mesh))
        return nullptr;
    return new NxCCDSkeleton(std::move(mesh));
}

NxCCDSkeleton* NxPhysicsSDK::CreateCCDSkeleton(const NxSimpleTriangleMesh& desc)
{
    ZrPhysXCooked::Mesh mesh;
    if (!CopyGeometry(desc, true, mesh))
        return nullptr;
    return new NxCCDSkeleton(std::move(mesh));
}

NxPhysicsSDK* NxCreatePhysicsSDK(u32 version, NxUserAllocator* allocator, NxUserOutputStream* output,
                                 const NxPhysicsSDKDesc& desc, u32* errorCode)
{
    u32 error = NXCE_NO_ERROR;
    if (version != NX_PHYSICS_SDK_VERSION)
        error = NXCE_WRONG_VERSION;
    else if (g_pSdk || desc.hwPageSize == 0)
        error = NXCE_DESCRIPTOR_INVALID;
    if (errorCode)
        *errorCode = error;
    if (error != NXCE_NO_ERROR)
        return nullptr;
    InstallHooksOnce();
    g_pAllocator.store(allocator, std::memory_order_release);
    g_pSdk = new NxPhysicsSDK(allocator, output, desc);
    return g_pSdk;
}

NxCookingInterface* NxGetCookingLib(u32 version)
{
    return version == NX_PHYSICS_SDK_VERSION ? &g_kCooking : nullptr;
}

void NxReleasePhysicsSDK(NxPhysicsSDK* sdk)
{
    if (!sdk || sdk != g_pSdk)
        return;
    delete sdk;
    g_pSdk = nullptr;
    g_pAllocator.store(nullptr, std::memory_order_release);
}
