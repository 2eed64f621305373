// EnLegacyGeometryConverter: the post-load step that replaces the legacy geometry of scene files older than
// 20.3.0.10 (triangle shapes, strips, lines, their skins and additional data) by meshes carrying the same data in
// data streams, and the clean-up that detaches legacy geometry left unconverted.
#pragma once

#include "engine/main/EnRefArray.h"
#include "engine/main/EnRefObject.h"
#include "engine/main/EnSkinInstance.h"

#include <unordered_map>

class EnColorA;
class EnDataStreamRef;
class EnGeometry;
class EnGeometryData;
class EnMesh;
class EnMeshScreenElements;
class EnScreenElements;
class EnObject;
class EnStream;

class EnLegacyGeometryConverter
{
public:
    enum EResult : u32
    {
        CONVERTED = 0,
        SHARED = 1, // converted by sharing another mesh's streams
        NOT_CONVERTED = 2,
    };
    // Files from this version on hold meshes already.
    static constexpr u32 FIRST_MESH_VERSION = 0x1403000A;

    explicit EnLegacyGeometryConverter(bool bAttach = true, EnStream* pkStream = nullptr)
        : m_bAttach(bAttach), m_pkStream(pkStream)
    {
    }

    // The post-load step: converts the trees of an older file's top-level objects and installs the clean-up.
    static void ConvertLoadedObjects(EnStream& kStream, EnRefArray<EnObject>& kTopObjects);
    // The clean-up after every post-load step: detaches the legacy geometry still in an older file's trees.
    static void RemoveLegacyGeometryOfFile(EnStream& kStream, EnRefArray<EnObject>& kTopObjects);
    static void RemoveLegacyGeometry(EnObject* pkObject);
    // The load's map of replaced objects: the geometry a conversion of the stream's current load replaced by the
    // mesh (null when none). The geometry is held until the load's clean-up.
    static EnGeometry* FindReplacedGeometry(const EnStream& kStream, const EnMesh* pkMesh);
    // The other way round: the mesh that replaced the geometry in the stream's current load, or null.
    static const EnMesh* FindReplacingMesh(const EnStream& kStream, const EnGeometry* pkGeometry);
    // Drops the map of the stream's load (its clean-up does).
    static void RemoveReplacedObjects(const EnStream& kStream);

    // Converts the object and its subtree; the converted count grows by one per replaced object.
    u32 ConvertTree(EnObject* pkObject, EnRefArray<EnObject>& kTopObjects, u32 uPosition, u32 uCount);
    u32 ConvertGeometry(EnGeometry* pkGeometry, EnMesh* pkMesh);
    // Converts one geometry and puts the mesh in its place among its parent's children (or at that position of the
    // top-level list); the mesh, or null when nothing was converted.
    EnPointer<EnMesh> ReplaceGeometry(EnGeometry* pkGeometry, EnRefArray<EnObject>& kTopObjects, u32 uPosition);
    // The polygon records, handles, capacities and steps of an older screen-element object.
    static u32 ConvertScreenElements(EnScreenElements* pkLegacy, EnMeshScreenElements* pkMesh);
    // Name, transforms, properties, controllers, states and the model bound.
    static void CopyObjectState(EnGeometry* pkGeometry, EnMesh* pkMesh);
    // The legacy materials, in order, with the active one; the renderer's default when none.
    static void ConvertMaterials(EnGeometry* pkGeometry, EnMesh* pkMesh);
    // Writes uSize-byte attributes into the reference's stream, by partition when there are partitions (vertex j of
    // partition p takes the attribute of its map entry), and binds each submesh's region. False without storage.
    static bool CopyVertexAttribute(EnDataStreamRef* pkRef, u32 uOutCount, const void* pvSource, u32 uSize,
                                    u16 uSourceCount, const EnSkinPartition::Partition* pkPartitions,
                                    u32 uPartitions);
    // The access of a converted stream of the keep bit: mutable for mutable or volatile data, else static; CPU
    // read when kept or mutable.
    static u8 GetAccessMask(u16 uConsistency, u8 uKeepFlags, u8 uKeepBit);
    // A colour as the renderer of the id reads it: BGRA rounded to nearest even for id 2, else RGBA truncated.
    static u32 PackColor(const EnColorA& kColor, u32 uRendererId);
    // The mesh format of an additional-data type: n components of its group; any other type, one u32.
    static u32 GetAdditionalFormat(u32 uType);
    // The index list of triangle strips joined into one strip, L + 3 (S - 1) entries.
    static void JoinStrips(const u16* puLengths, u16 uStrips, const u16* puIndices, u16* puOut, u32 uOutCount);
    // Up to four (bone, weight) pairs per vertex, largest first, normalised; a vertex of no bone weighs 1 on bone 0.
    static void ComputeSkinWeights(const EnSkinData* pkData, u16 uVertices, f32* pfWeights, i16* piIndices);

private:
    bool ConvertIndices(EnGeometry* pkGeometry, EnMesh* pkMesh);
    bool ConvertPartitions(EnMesh* pkMesh);
    bool ConvertVertexStreams(EnGeometry* pkGeometry, EnMesh* pkMesh);
    bool ConvertAdditionalData(EnGeometryData* pkData, EnMesh* pkMesh);
    bool ConvertSkinWeights(EnMesh* pkMesh);
    bool ConvertSkin(EnMesh* pkMesh);
    u8 VertexAccess(u8 uKeepBit) const;
    u8 BindPoseAccess() const;

    bool m_bAttach;
    // Set when converting a load: each replacement goes into that load's map.
    EnStream* m_pkStream = nullptr;
    std::unordered_map<const EnGeometryData*, EnMesh*> m_kConverted;
    // The object being converted.
    EnGeometryData* m_pkData = nullptr;
    EnSkinInstance* m_pkSkin = nullptr;
    EnSkinData* m_pkSkinData = nullptr;
    const EnSkinPartition::Partition* m_pkPartitions = nullptr;
    u32 m_uPartitions = 0;
    u16 m_uConsistency = 0;
    u8 m_uKeepFlags = 0;
    u16 m_uVertices = 0;
    u32 m_uOutVertices = 0;
    bool m_bSkinned = false;
    bool m_bPartitioned = false;
    bool m_bMorphed = false;
};
