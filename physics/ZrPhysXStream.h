// ZrPhysXStream: the reader of physics scene files ("NXUSTREAM2" documents) into counted stream objects holding
// filled description records and the links the file makes by id. It logs nothing: every failure stores one message
// in the stream's error text, replacing any earlier one, and answers false; its users report it.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "physics/ZrPhysXMemoryStream.h"
#include "platform/physics/ZrPhysXSdk.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrRttiClass.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ZrPath;
class ZrPhysXStream;
class ZrPhysXStreamScene;
class ZrPhysicsShape;
class ZrXmlNode;

class ZrPhysXStreamObject : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    // Reads the optional "id".
    virtual bool Read(ZrPhysXStream& stream, const ZrXmlNode* node);
    const ZrString8& GetId() const { return m_strId; }

protected:
    ZrString8 m_strId;
};

class ZrPhysXStreamSceneObject : public ZrPhysXStreamObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    // The id, then the required "name".
    bool Read(ZrPhysXStream& stream, const ZrXmlNode* node) override;
    const ZrString8& GetName() const { return m_strName; }

protected:
    ZrString8 m_strName;
};

class ZrPhysXStreamMaterial : public ZrPhysXStreamObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    bool Read(ZrPhysXStream& stream, const ZrXmlNode* node) override;
    u16 GetIndex() const { return m_usIndex; }
    const NxMaterialDesc* GetDesc() const { return m_pDesc.get(); }

private:
    u16 m_usIndex = 0;
    std::unique_ptr<NxMaterialDesc> m_pDesc;
};

// A convex or triangle mesh (and, through its subclass, a CCD skeleton): plain geometry or cooked bytes.
class ZrPhysXStreamMesh : public ZrPhysXStreamObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    // Bounds checked before anything is kept: cooked bytes and vertices per mesh.
    static constexpr u32 MAX_COOKED_BYTES = 16u << 20;
    static constexpr u32 MAX_VERTICES = 1000000;

    bool Read(ZrPhysXStream& stream, const ZrXmlNode* node) override;
    // The element holding the geometry: the mesh element itself here.
    virtual const ZrXmlNode* GetDataNode(ZrPhysXStream& stream, const ZrXmlNode* node);

    bool HasCookedData() const { return m_pCooked != nullptr; }
    // The decoded bytes, at their start after reading; users rewind before each use.
    ZrPhysXMemoryStream* GetCookedData() const { return m_pCooked.get(); }
    const std::vector<f32>& GetPoints() const { return m_kPoints; }
    const std::vector<u32>& GetTriangles() const { return m_kTriangles; }
    u32 GetFlags() const { return m_uFlags; }
    // False, the record untouched, for cooked data.
    bool FillSimpleMeshDesc(NxSimpleTriangleMesh& desc) const;

protected:
    std::unique_ptr<ZrPhysXMemoryStream> m_pCooked;
    std::vector<f32> m_kPoints;
    std::vector<u32> m_kTriangles;
    u32 m_uFlags = 0;
};

class ZrPhysXStreamCcdSkeleton : public ZrPhysXStreamMesh
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    bool Read(ZrPhysXStream& stream, const ZrXmlNode* node) override;
    // The required "NxSimpleTriangleMesh" child.
    const ZrXmlNode* GetDataNode(ZrPhysXStream& stream, const ZrXmlNode* node) override;
};

// A cloth mesh: the geometry of its "NxSimpleTriangleMesh" child, then per-vertex masses and flags.
class ZrPhysXStreamClothMesh : public ZrPhysXStreamMesh
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool Read(ZrPhysXStream& stream, const ZrXmlNode* node) override;
    const ZrXmlNode* GetDataNode(ZrPhysXStream& stream, const ZrXmlNode* node) override;
    // False, for cooked data, as FillSimpleMeshDesc; the record points into this mesh's lists.
    bool FillClothMeshDesc(NxClothMeshDesc& desc) const;

    const std::vector<f32>& GetVertexMasses() const { return m_kVertexMasses; }
    const std::vector<u32>& GetVertexFlags() const { return m_kVertexFlags; }
    f32 GetWeldingDistance() const { return m_fWeldingDistance; }

private:
    std::vector<f32> m_kVertexMasses;
    std::vector<u32> m_kVertexFlags;
    f32 m_fWeldingDistance = 0.0f;
};

// A shape of one of the six kinds; its id and name come from its "NxShapeDesc" child.
class ZrPhysXStreamShape : public ZrPhysXStreamObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    bool Read(ZrPhysXStream& stream, const ZrXmlNode* node) override;
    // A new runtime shape of this kind built on this stream shape.
    virtual ZrRefPtr<ZrPhysicsShape> CreateShape() = 0;
    // Finds the material in the shape's scene (and the CCD skeleton and meshes in the stream).
    virtual bool Link(ZrPhysXStream& stream, ZrPhysXStreamScene& scene);

    NxShapeType GetType() const { return m_pDesc->type; }
    const ZrString8& GetName() const { return m_strName; }
    const ZrString8& GetCcdSkeletonId() const { return m_strCcdSkeleton; }
    const ZrString8& GetMeshId() const { return m_strMeshId; }
    NxShapeDesc* GetDesc() const { return m_pDesc.get(); }
    ZrPhysXStreamMaterial* GetMaterial() const { return m_spMaterial.Get(); }
    ZrPhysXStreamCcdSkeleton* GetCcdSkeleton() const { return m_spCcdSkeleton.Get(); }
    ZrPhysXStreamMesh* GetMesh() const { return m_spMesh.Get(); }

    // The kind a shape element's tag names, or null for another tag.
    static ZrPhysXStreamShape* CreateForTag(const ZrStringBase16& tag);

protected:
    explicit ZrPhysXStreamShape(NxShapeType eType) : m_eType(eType) {}
    bool ReadOwnFields(ZrPhysXStream& stream, const ZrXmlNode* node);

    NxShapeType m_eType;
    ZrString8 m_strName;
    ZrString8 m_strCcdSkeleton;
    ZrString8 m_strMeshId;
    std::unique_ptr<NxShapeDesc> m_pDesc;
    ZrRefPtr<ZrPhysXStreamMaterial> m_spMaterial;
    ZrRefPtr<ZrPhysXStreamCcdSkeleton> m_spCcdSkeleton;
    ZrRefPtr<ZrPhysXStreamMesh> m_spMesh;
};

// The six kinds, one per shape element; the mesh id and mesh of the last two live in the base, empty for the rest.
class ZrPhysXStreamBoxShape : public ZrPhysXStreamShape
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    ZrPhysXStreamBoxShape() : ZrPhysXStreamShape(NX_SHAPE_BOX) {}
    ZrRefPtr<ZrPhysicsShape> CreateShape() override;
};

class ZrPhysXStreamSphereShape : public ZrPhysXStreamShape
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    ZrPhysXStreamSphereShape() : ZrPhysXStreamShape(NX_SHAPE_SPHERE) {}
    ZrRefPtr<ZrPhysicsShape> CreateShape() override;
};

class ZrPhysXStreamCapsuleShape : public ZrPhysXStreamShape
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    ZrPhysXStreamCapsuleShape() : ZrPhysXStreamShape(NX_SHAPE_CAPSULE) {}
    ZrRefPtr<ZrPhysicsShape> CreateShape() override;
};

class ZrPhysXStreamPlaneShape : public ZrPhysXStreamShape
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    ZrPhysXStreamPlaneShape() : ZrPhysXStreamShape(NX_SHAPE_PLANE) {}
    ZrRefPtr<ZrPhysicsShape> CreateShape() override;
};

class ZrPhysXStreamConvexShape : public ZrPhysXStreamShape
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    ZrPhysXStreamConvexShape() : ZrPhysXStreamShape(NX_SHAPE_CONVEX) {}
    ZrRefPtr<ZrPhysicsShape> CreateShape() override;
};

class ZrPhysXStreamTriangleMeshShape : public ZrPhysXStreamShape
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    ZrPhysXStreamTriangleMeshShape() : ZrPhysXStreamShape(NX_SHAPE_MESH) {}
    ZrRefPtr<ZrPhysicsShape> CreateShape() override;
};

class ZrPhysXStreamActor : public ZrPhysXStreamSceneObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    bool Read(ZrPhysXStream& stream, const ZrXmlNode* node) override;
    const NxActorDesc* GetDesc() const { return m_pDesc.get(); }
    const NxBodyDesc* GetBodyDesc() const { return m_pBody.get(); }
    // The file's own values: every runtime actor made from this one afterwards starts from a copy of them.
    NxActorDesc* GetMutableDesc() { return m_pDesc.get(); }
    NxBodyDesc* GetMutableBodyDesc() { return m_pBody.get(); }
    u32 GetShapeCount() const { return u32(m_kShapes.size()); }
    ZrPhysXStreamShape* GetShape(u32 index) const { return index < m_kShapes.size() ? m_kShapes[index].Get() : nullptr; }

private:
    std::unique_ptr<NxActorDesc> m_pDesc;
    std::unique_ptr<NxBodyDesc> m_pBody;
    std::vector<ZrRefPtr<ZrPhysXStreamShape>> m_kShapes;
};

class ZrPhysXStreamCloth;

// One attachment of a cloth: to an actor's core, or to one of its shapes by position.
struct ZrPhysXStreamClothAttachment
{
    ZrRefPtr<ZrPhysXStreamActor> m_spActor;
    ZrRefPtr<ZrPhysXStreamShape> m_spShape;
    ZrString8 m_strActorId;
    u32 m_uShapeIndex = 0;
    bool m_bTwoWay = false, m_bTearable = false, m_bCore = false;
};

class ZrPhysXStreamCloth : public ZrPhysXStreamSceneObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool Read(ZrPhysXStream& stream, const ZrXmlNode* node) override;
    // Finds the cloth mesh in the stream and each attachment's actor (and shape) in the scene.
    bool Link(ZrPhysXStream& stream, ZrPhysXStreamScene& scene);

    const NxClothDesc* GetDesc() const { return m_pDesc.get(); }
    const ZrString8& GetClothMeshId() const { return m_strClothMesh; }
    ZrPhysXStreamClothMesh* GetClothMesh() const { return m_spClothMesh.Get(); }
    const std::vector<ZrPhysXStreamClothAttachment>& GetAttachments() const { return m_kAttachments; }

private:
    std::unique_ptr<NxClothDesc> m_pDesc;
    ZrString8 m_strClothMesh;
    ZrRefPtr<ZrPhysXStreamClothMesh> m_spClothMesh;
    std::vector<ZrPhysXStreamClothAttachment> m_kAttachments;
};

struct ZrPhysXFilterSettings
{
    bool filterBool = false;
    u32 filterOp0 = 0, filterOp1 = 0, filterOp2 = 0;
    NxGroupsMask groupMask0, groupMask1;
};

struct ZrPhysXCollisionGroupPair
{
    u16 group0 = 0, group1 = 0;
    bool enable = true;
};

class ZrPhysXStreamScene : public ZrPhysXStreamObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    // Reads the scene and its children, then links its shapes.
    bool Read(ZrPhysXStream& stream, const ZrXmlNode* node) override;

    // A scene of no file: the SDK's default description, no objects.
    static ZrRefPtr<ZrPhysXStreamScene> CreateEmpty();

    ZrPhysXStreamActor* FindActor(const ZrString8& id) const;
    ZrPhysXStreamCloth* FindCloth(const ZrString8& id) const;
    ZrPhysXStreamMaterial* FindMaterial(u16 index) const;

    const NxSceneDesc* GetDesc() const { return m_pDesc.get(); }
    // What a runtime scene writes its timings into while it has no SDK scene.
    NxSceneDesc* GetMutableDesc() { return m_pDesc.get(); }
    const ZrPhysXFilterSettings* GetFilter() const { return m_pFilter.get(); }
    const std::map<std::string, ZrRefPtr<ZrPhysXStreamActor>>& GetActors() const { return m_kActors; }
    const std::map<std::string, ZrRefPtr<ZrPhysXStreamCloth>>& GetCloths() const { return m_kCloths; }
    const std::map<u16, ZrRefPtr<ZrPhysXStreamMaterial>>& GetMaterials() const { return m_kMaterials; }
    const std::vector<NxActorGroupPair>& GetActorGroupPairs() const { return m_kActorGroupPairs; }
    const std::vector<ZrPhysXCollisionGroupPair>& GetCollisionGroupPairs() const { return m_kCollisionGroupPairs; }

private:
    bool ReadFields(ZrPhysXStream& stream, const ZrXmlNode* node);

    std::unique_ptr<NxSceneDesc> m_pDesc;
    std::unique_ptr<NxBounds3> m_pMaxBounds;
    std::unique_ptr<NxSceneLimits> m_pLimits;
    std::unique_ptr<ZrPhysXFilterSettings> m_pFilter;
    // Ordered maps: linking, and so the first error reported, follows the ids' order.
    std::map<std::string, ZrRefPtr<ZrPhysXStreamActor>> m_kActors;
    std::map<std::string, ZrRefPtr<ZrPhysXStreamCloth>> m_kCloths;
    std::map<u16, ZrRefPtr<ZrPhysXStreamMaterial>> m_kMaterials;
    std::vector<NxActorGroupPair> m_kActorGroupPairs;
    std::vector<ZrPhysXCollisionGroupPair> m_kCollisionGroupPairs;
};

class ZrPhysXStream : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    // The file through the XML document manager; false without a message of its own when there is no document.
    bool Load(const ZrPath& path);
    // A parsed document's root.
    bool Load(const ZrXmlNode* root);

    ZrPhysXStreamScene* FindScene(const ZrString8& id) const;
    ZrPhysXStreamCcdSkeleton* FindCcdSkeleton(const ZrString8& id) const;
    ZrPhysXStreamClothMesh* FindClothMesh(const ZrString8& id) const;
    ZrPhysXStreamMesh* FindConvexMesh(const ZrString8& id) const;
    ZrPhysXStreamMesh* FindTriangleMesh(const ZrString8& id) const;
    const std::map<u32, f32>& GetParameters() const { return m_kParameters; }
    const NxPhysicsSDKDesc* GetSdkDesc() const { return m_pSdkDesc.get(); }
    u32 GetSceneCount() const { return u32(m_kScenes.size()); }
    const std::map<std::string, ZrRefPtr<ZrPhysXStreamScene>>& GetScenes() const { return m_kScenes; }

    const ZrString8& GetErrorText() const { return m_strError; }
    void SetErrorText(const ZrString8& text) { m_strError = text; }

private:
    ZrString8 m_strError;
    std::map<u32, f32> m_kParameters;
    std::map<std::string, ZrRefPtr<ZrPhysXStreamScene>> m_kScenes;
    std::map<std::string, ZrRefPtr<ZrPhysXStreamCcdSkeleton>> m_kCcdSkeletons;
    std::map<std::string, ZrRefPtr<ZrPhysXStreamClothMesh>> m_kClothMeshes;
    std::map<std::string, ZrRefPtr<ZrPhysXStreamMesh>> m_kConvexMeshes;
    std::map<std::string, ZrRefPtr<ZrPhysXStreamMesh>> m_kTriangleMeshes;
    std::unique_ptr<NxPhysicsSDKDesc> m_pSdkDesc;
};
