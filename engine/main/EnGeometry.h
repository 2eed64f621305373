// EnGeometry: the legacy geometry bases: the shared block of per-vertex arrays (EnGeometryData, EnTriBasedGeomData)
// and the scene-graph leaf that draws one (EnGeometry, EnTriBasedGeom). Older scene files hold them; the mesh
// library converts them through the accessors here.
#pragma once

#include "engine/main/EnAdditionalGeometryData.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnSkinInstance.h"
#include "engine/main/EnPlainArray.h"

#include <vector>

class EnGeometryData : public EnObject
{
    EN_DECLARE_RTTI(EnGeometryData)
    EN_DECLARE_STREAM

public:
    // Consistency of the arrays (the keep/consistency bits of the data flags' users).
    static constexpr u16 MUTABLE = 0x0000;
    static constexpr u16 STATIC = 0x4000;
    static constexpr u16 VOLATILE = 0x8000;
    static constexpr u16 TEXTURE_SET_MASK = 0x003F;
    static constexpr u16 NORMAL_SPACE_MASK = 0xF000;

    EnGeometryData();
    ~EnGeometryData() override;

    u32 GetBlockAllocationSize() const override;
    EnStreamGroup* GetGroup() const override { return m_pkGroup; }
    void SetGroup(EnStreamGroup* pkGroup) { m_pkGroup = pkGroup; }
    virtual void SetActiveVertexCount(u16) {}
    virtual void SetVertexCount(u16 u)
    {
        m_uVertices = u;
        m_uActiveVertices = u;
    }

    u16 GetVertexCount() const { return m_uVertices; }
    u16 GetActiveVertexCount() const { return m_uActiveVertices; }
    u16 GetID() const { return m_uID; }
    const EnBound& GetBound() const { return m_kBound; }
    void SetBound(const EnBound& k) { m_kBound = k; }
    u16 GetDataFlags() const { return m_uDataFlags; }
    u16 GetTextureSetCount() const { return m_uDataFlags & TEXTURE_SET_MASK; }
    // Normals hold three entries per vertex (normals, binormals, tangents) when a normal-space bit is set.
    u32 GetNormalEntryCount() const { return (m_uDataFlags > 0x0FFF ? 3u : 1u) * m_uVertices; }
    u16 GetUpdateFlags() const { return m_uUpdateFlags; }
    // MUTABLE, STATIC or VOLATILE: the top four bits of the update flags.
    void SetConsistency(u16 u) { m_uUpdateFlags = u16((m_uUpdateFlags & ~NORMAL_SPACE_MASK) | (u & NORMAL_SPACE_MASK)); }
    u8 GetKeepFlags() const { return m_uKeepFlags; }
    u8 GetCompressFlags() const { return m_uCompressFlags; }
    EnPoint3* GetVertices() const { return m_pkVertex; }
    EnPoint3* GetNormals() const { return m_pkNormal; }
    EnColorA* GetColors() const { return m_pkColor; }
    // Pairs of floats, set s starting at pair s x vertex count.
    f32* GetTextures() const { return m_pfTexture; }
    // The first pair of set s; null without coordinates or for s not below the set count.
    f32* GetTextureSet(u16 s) const;
    EnAdditionalGeometryData* GetAdditionalData() const { return m_spAdditional; }
    void SetAdditionalData(EnAdditionalGeometryData* pk);

    // Replaces the arrays (taken over, engine allocator; null for none); the set count goes into the data flags.
    void Replace(u16 uVertices, EnPoint3* pkVertex, EnPoint3* pkNormal, EnColorA* pkColor, f32* pfTexture,
                 u16 uTextureSets, u16 uNormalSpace = 0);
    void SetKeepFlags(u8 u) { m_uKeepFlags = u; }
    void SetCompressFlags(u8 u) { m_uCompressFlags = u; }
    void SetDataFlags(u16 u) { m_uDataFlags = u; }

protected:
    void FreeArrays();

    EnStreamGroup* m_pkGroup = nullptr;
    u16 m_uVertices = 0;
    u16 m_uID = 0;
    EnBound m_kBound;
    EnPoint3* m_pkVertex = nullptr;
    EnPoint3* m_pkNormal = nullptr;
    EnColorA* m_pkColor = nullptr;
    f32* m_pfTexture = nullptr;
    u16 m_uActiveVertices = 0;
    u16 m_uDataFlags = 0;
    u16 m_uUpdateFlags = 0;
    u8 m_uKeepFlags = 0;
    u8 m_uCompressFlags = 0;
    EnPointer<EnAdditionalGeometryData> m_spAdditional;
};

class EnTriBasedGeomData : public EnGeometryData
{
    EN_DECLARE_RTTI(EnTriBasedGeomData)
    EN_DECLARE_STREAM

public:
    virtual void SetActiveTriangleCount(u16) {}
    // The three vertex indices of triangle i; i must be below the triangle count.
    virtual void GetTriangleIndices(u16, u16& u0, u16& u1, u16& u2) const { u0 = u1 = u2 = 0; }
    virtual void SetTriangleCount(u16 u)
    {
        m_uTriangles = u;
        m_uActiveTriangles = u;
    }
    u16 GetTriangleCount() const { return m_uTriangles; }
    u16 GetActiveTriangleCount() const { return m_uActiveTriangles; }

protected:
    u16 m_uTriangles = 0;
    u16 m_uActiveTriangles = 0;
};

class EnGeometry : public EnAVObject
{
    EN_DECLARE_RTTI(EnGeometry)
    EN_DECLARE_STREAM

public:
    // The clone's skin instance is the clone of this one (made now when the process has none yet).
    void ProcessClone(EnCloningProcess& kProcess) override;

    EnGeometry() = default;
    ~EnGeometry() override;

    void SetSelectiveUpdateFlags(bool& bSelective, bool bTransforms, bool& bRigid) override;
    void UpdatePropertiesDownward(EnPropertyState* pkState) override;
    void UpdateEffectsDownward(EnDynamicEffectState* pkState) override;
    void UpdateWorldBound() override;
    void PurgeRendererData() override;

    // One applied material: the material (an engine material; this library holds it as a counted object), the extra
    // data it was applied with and whether it must be asked for its shader again.
    struct MaterialInstance
    {
        EnPointer<EnRefObject> m_spMaterial;
        u32 m_uExtraData = 0;
        u8 m_uNeedsUpdate = 1;
    };
    static constexpr i32 NO_ACTIVE_MATERIAL = -1;

    // What reading and writing the materials a file names needs of the material library, which installs it at its
    // start (this library knows no material class): the registered material of a name, else one its libraries make;
    // the material of an older file's one shader; a material's name. Unset, a file's names are kept as read.
    struct MaterialFileServices
    {
        EnRefObject* (*m_pfnFindMaterial)(const char* pcName) = nullptr;
        EnRefObject* (*m_pfnCreateShaderMaterial)(const char* pcShaderName) = nullptr;
        const EnFixedString* (*m_pfnGetMaterialName)(const EnRefObject* pkMaterial) = nullptr;
    };
    static void SetMaterialFileServices(const MaterialFileServices& k);
    static const MaterialFileServices& GetMaterialFileServices();

    // Stores the flag into every applied material.
    virtual void SetMaterialNeedsUpdate(bool b);
    // False for a null material or one applied already; otherwise a new instance is appended.
    bool ApplyMaterial(EnRefObject* pkMaterial, u32 uExtraData);
    // Always true: an applied material becomes the active one, another is applied and made active; null clears the
    // active index.
    bool ApplyAndSetActiveMaterial(EnRefObject* pkMaterial, u32 uExtraData);
    u32 GetMaterialInstanceCount() const { return u32(m_kMaterialInstances.size()); }
    const MaterialInstance& GetMaterialInstance(u32 u) const { return m_kMaterialInstances[u]; }
    // The index of the material's instance, or NO_ACTIVE_MATERIAL.
    i32 FindMaterialInstance(const EnRefObject* pkMaterial) const;
    i32 GetActiveMaterialInstance() const { return m_iActiveMaterialInstance; }
    virtual void SetDefaultMaterialNeedsUpdateFlag(bool b) { m_uDefaultMaterialNeedsUpdate = b ? 1 : 0; }
    // Null is ignored; a collision object recomputes its world data first.
    virtual void SetModelData(EnGeometryData* pkData);

    EnGeometryData* GetModelData() const { return m_spModelData; }
    EnSkinInstance* GetSkinInstance() const { return m_spSkinInstance; }
    void SetSkinInstance(EnSkinInstance* pk);
    EnPropertyState* GetPropertyState() const { return m_spPropertyState; }
    EnDynamicEffectState* GetEffectState() const { return m_spEffectState; }
    const EnMaterialNameList& GetMaterialNames() const { return m_kMaterials; }
    i32 GetActiveMaterialIndex() const { return m_kMaterials.GetActive(); }
    u8 GetDefaultMaterialNeedsUpdate() const { return m_uDefaultMaterialNeedsUpdate; }

protected:
    // Shares the model data; the concrete shapes make the clone.
    void CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess);
    // The materials the file named, applied through the material services (an older file's shader becomes the
    // active material); the stored active index names the active one.
    void ApplyFileMaterials(bool bSingleShader);
    // The applied materials as a file names them; false when some name read from the file was never applied (or
    // the services cannot name a material), so that the names are written back as read.
    bool GetAppliedMaterialNames(EnMaterialNameList& kOut) const;

    EnPointer<EnPropertyState> m_spPropertyState;
    EnPointer<EnDynamicEffectState> m_spEffectState;
    EnPointer<EnGeometryData> m_spModelData;
    EnPointer<EnSkinInstance> m_spSkinInstance;
    EnMaterialNameList m_kMaterials;
    u8 m_uDefaultMaterialNeedsUpdate = 1;
    std::vector<MaterialInstance> m_kMaterialInstances;
    i32 m_iActiveMaterialInstance = NO_ACTIVE_MATERIAL;
};

class EnTriBasedGeom : public EnGeometry
{
    EN_DECLARE_RTTI(EnTriBasedGeom)

public:
    // The addresses of triangle i's vertices in the data's vertex array; false without data or vertices.
    virtual bool GetTriangle(u16 i, EnPoint3*& pk0, EnPoint3*& pk1, EnPoint3*& pk2) const;
};
