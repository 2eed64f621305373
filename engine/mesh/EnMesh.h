// EnMesh: the engine's drawable geometry: a primitive type, submeshes, references to data streams that name the
// semantics of their fields and map each submesh to a region, a model bound and up to seven modifiers.
// EnDataStreamRef is one such reference; EnDataStreamElementLock reads or writes one field of a mesh by semantic.
#pragma once

#include "engine/main/EnRenderObject.h"
#include "engine/main/EnSharedString.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMeshModifier.h"
#include "engine/mesh/EnMeshSDM.h"

#include <atomic>
#include <utility>
#include <vector>

class EnMesh;

class EnDataStreamRef
{
public:
    static constexpr u16 NO_REGION = 0xFFFF;

    struct Semantic
    {
        EnFixedString m_kName; // null when unset
        u32 m_uIndex = 0;
    };

    EnDataStreamRef() = default;
    EnDataStreamRef(const EnDataStreamRef&) = default;
    EnDataStreamRef& operator=(const EnDataStreamRef&) = default;

    EnDataStream* GetDataStream() const { return m_spStream; }
    // The held stream changes nothing; null empties the semantic list; a stream of another element count keeps
    // the first names and leaves the rest unset.
    void SetDataStream(EnDataStream* pkStream);
    // Entries added by growing take the fill value.
    void SetSubmeshCount(u32 uCount, u16 uFill);
    u32 GetSubmeshRemapCount() const { return u32(m_kRegionMap.size()); }
    u16 GetRegionIndexForSubmesh(u32 uSubmesh) const
    {
        return uSubmesh < m_kRegionMap.size() ? m_kRegionMap[uSubmesh] : NO_REGION;
    }
    void SetRegionIndexForSubmesh(u32 uSubmesh, u16 uRegion);
    // The region of the submesh in the stream, or null when it maps to none.
    const EnDataStream::Region* GetRegionForSubmesh(u32 uSubmesh) const;
    // Maps the submesh to an equal region of the stream (the last one), else appends the region; its index.
    u32 BindRegionToSubmesh(u32 uSubmesh, const EnDataStream::Region& kRegion);

    u32 GetElementDescCount() const { return u32(m_kSemantics.size()); }
    const Semantic& GetSemanticAt(u32 uElement) const { return m_kSemantics[uElement]; }
    void BindSemanticToElementDescAt(u32 uElement, const EnFixedString& kName, u32 uIndex);
    // Position of the entry, or -1.
    i32 FindSemantic(const EnFixedString& kName, u32 uIndex) const;
    u32 CountSemantic(const EnFixedString& kName) const;
    i32 GetMaxSemanticIndex(const EnFixedString& kName) const;
    bool IsPerInstance() const { return m_bPerInstance; }
    void SetPerInstance(bool b) { m_bPerInstance = b; }
    bool IsEqual(const EnDataStreamRef* pkOther) const;

    // Scene-file record; the stream is resolved at once from its link id.
    void Load(EnStream& kStream);
    void Save(EnStream& kStream) const;

private:
    friend class EnMesh;

    EnPointer<EnDataStream> m_spStream;
    std::vector<u16> m_kRegionMap;
    std::vector<Semantic> m_kSemantics;
    bool m_bPerInstance = false;
};

class EnMesh : public EnRenderObject
{
    EN_DECLARE_RTTI(EnMesh)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    enum EPrimitive : u32
    {
        PRIMITIVE_TRIANGLES = 0,
        PRIMITIVE_TRISTRIPS = 1,
        PRIMITIVE_LINES = 2,
        PRIMITIVE_LINESTRIPS = 3,
        PRIMITIVE_QUADS = 4,
        PRIMITIVE_POINTS = 5,
    };
    static constexpr u32 MAX_MODIFIERS = 7;
    static constexpr u32 UNCOMPUTED = 0xFFFFFFFF;

    EnMesh() = default;
    ~EnMesh() override;
    // Stores the mesh and its states in the renderer and asks it to draw the mesh (Do_RenderMesh).
    void RenderImmediate(EnRenderer* pkRenderer) override;
    static EnObject* CreateObject(const char* const*, u32);
    // The name of a primitive type; empty for an unknown one.
    static const char* GetPrimitiveTypeName(u32 uType);

    u32 GetPrimitiveType() const { return m_ePrimitive; }
    void SetPrimitiveType(u32 e) { m_ePrimitive = e; }
    u16 GetSubmeshCount() const { return m_uSubmeshes; }
    // Every reference's region map follows the new count (new entries 0).
    void SetSubmeshCount(u16 uCount);
    const EnBound& GetModelBound() const { return m_kModelBound; }
    void SetModelBound(const EnBound& k) { m_kModelBound = k; }
    bool GetInstancingEnabled() const { return m_bInstancing; }
    void SetInstancingEnabled(bool b) { m_bInstancing = b; }
    // The streams stream output writes for this mesh, each under the id a rendering pass names its targets by; a
    // new set asks the next pass to write them from the start (the renderer clears the request).
    struct StreamOutputTarget
    {
        EnPointer<EnDataStream> m_spStream;
        u32 m_uId = 0;
    };
    void SetStreamOutputTargets(std::vector<StreamOutputTarget> kTargets)
    {
        m_kStreamOutput = std::move(kTargets);
        m_bStreamOutputReset = true;
    }
    const std::vector<StreamOutputTarget>& GetStreamOutputTargets() const { return m_kStreamOutput; }
    bool IsStreamOutputResetPending() const { return m_bStreamOutputReset; }
    void ClearStreamOutputReset() { m_bStreamOutputReset = false; }
    // Drawn from what stream output last wrote into its vertex streams (a draw without a count).
    bool IsDrawnFromStreamOutput() const { return m_bDrawnFromStreamOutput; }
    void SetDrawnFromStreamOutput(bool b) { m_bDrawnFromStreamOutput = b; }
    // For an instanced mesh, the submeshes whose region of the instance-data stream ("INSTANCETRANSFORMS" 0) is not
    // empty; 0 for a mesh that is not instanced or has no such stream.
    u32 GetInstancedDrawCount() const;
    // The instances a submesh's draw takes: its region's count in the instance-data stream; 1 for a mesh that is
    // not instanced or has no such stream.
    u32 GetSubmeshInstanceCount(u32 uSubmesh) const;
    // References of the mesh's own list (not owned) that the instancing code binds: the instances to consider and
    // those the renderer draws (the same reference without per-instance culling).
    EnDataStreamRef* GetSourceTransformsRef() const { return m_pkSourceTransformsRef; }
    EnDataStreamRef* GetVisibleTransformsRef() const { return m_pkVisibleTransformsRef; }
    void SetSourceTransformsRef(EnDataStreamRef* pk) { m_pkSourceTransformsRef = pk; }
    void SetVisibleTransformsRef(EnDataStreamRef* pk) { m_pkVisibleTransformsRef = pk; }

    //-----------------------------------------------------------------------------
    // Stream references
    //-----------------------------------------------------------------------------
    // A new reference mapping every submesh to region 0, with its first field named; meant for one-field streams.
    EnDataStreamRef* AddStreamRef(EnDataStream* pkStream, const EnFixedString& kSemantic, u32 uIndex,
                                  bool bPerInstance = false);
    // AddStreamRef of a new one-field stream; with the default region, submesh 0 maps to region 0.
    EnDataStreamRef* AddStream(const EnFixedString& kSemantic, u32 uIndex, u32 uFormat, u32 uCount, u8 uAccess,
                               u32 uUsage, const void* pvSource, bool bForceTool = false, bool bDefaultRegion = true);
    EnDataStreamRef* AddStreamRefCopy(const EnDataStreamRef* pkSource);
    u32 GetStreamRefCount() const { return u32(m_kRefs.size()); }
    EnDataStreamRef* GetStreamRefAt(u32 i) const { return i < m_kRefs.size() ? m_kRefs[i] : nullptr; }
    void RemoveAllStreamRefs();
    // Deletes the reference when it is one of the mesh's (its stream released); the later ones move down.
    void RemoveStreamRef(EnDataStreamRef* pkRef);
    // Both positions -1 and false when no field has the semantic name and index.
    bool FindStreamAndElementBySemantic(const EnFixedString& kName, u32 uIndex, i32& iRef, i32& iElement) const;
    // A format of 0 matches any field.
    bool FindStreamRefAndElementBySemantic(const EnFixedString& kName, u32 uIndex, u32 uFormat,
                                           EnDataStreamRef*& pkRef, EnDataStreamElement& kElement) const;
    EnDataStreamRef* FindStreamBySemantic(const EnFixedString& kName, u32 uIndex, u32 uFormat = 0) const;
    // Elements of the submesh's region in the stream holding the semantic; 0 when there is none.
    u32 GetCount(u32 uSubmesh, const EnFixedString& kName, u32 uIndex) const;
    // The same count found through the semantic's reference and element; 0 when the mesh lacks the semantic.
    u32 GetElementCount(u32 uSubmesh, const EnFixedString& kName, u32 uIndex) const;
    // The first vertex-usage reference that is not per-instance.
    EnDataStreamRef* FindFirstVertexStreamRef(i32* piPosition = nullptr) const;
    u32 GetVertexCount(u32 uSubmesh) const;
    // Each region counted once however many submeshes share it.
    u32 GetTotalVertexCount() const;
    bool ContainsData(const EnFixedString& kName, u32 uIndex) const override;
    bool ContainsAnyData(const EnFixedString& kName) const override { return GetSemanticCount(kName) != 0; }
    // Skinned while a skinning modifier is held; instanced meshes answer in their own class.
    bool RequiresMaterialOption(const EnFixedString& kOption) const override;
    virtual u32 GetSemanticCount(const EnFixedString& kName) const;
    virtual void CollectMeshes(std::vector<EnMesh*>& kMeshes) { kMeshes.push_back(this); }

    //-----------------------------------------------------------------------------
    // Primitives
    //-----------------------------------------------------------------------------
    u32 ComputePrimitiveCount(u32 uIndices) const;
    void UpdateCachedPrimitiveCount();
    u32 GetPrimitiveCount();

    //-----------------------------------------------------------------------------
    // Modifiers
    //-----------------------------------------------------------------------------
    // False when seven are held; attaches when asked and the modifier's requirements are met.
    bool AddModifierAt(u32 uPosition, EnMeshModifier* pkModifier, bool bAttach);
    bool AttachModifier(EnMeshModifier* pkModifier);
    bool DetachModifier(EnMeshModifier* pkModifier);
    bool RemoveModifierAt(u32 uPosition);
    bool RemoveModifier(EnMeshModifier* pkModifier);
    // The first held modifier of the class or a class derived from it.
    EnMeshModifier* GetModifierByType(const EnRTTI* pkRTTI) const;
    u32 GetModifierCount() const { return m_uModifierCount; }
    // A hint for a walk that reads the count soon, without reading it.
    void PrefetchModifierCount() const { __builtin_prefetch(&m_uModifierCount); }
    // Counts every modifier listed or unlisted on any mesh: a walk that found meshes without modifiers and finds
    // the count unchanged knows they still have none.
    static u32 GetModifierListChanges() { return ms_uModifierListChanges.load(std::memory_order_relaxed); }
    EnMeshModifier* GetModifierAt(u32 i) const { return i < m_uModifierCount ? m_aspModifiers[i].Get() : nullptr; }
    bool IsModifierEnabled(u32 i) const { return i < m_uModifierCount && (m_uEnabled & (1u << i)); }

    //-----------------------------------------------------------------------------
    // Scene-graph passes: each drives the modifiers at its sync points
    //-----------------------------------------------------------------------------
    void UpdateDownwardPass(EnUpdateProcess& kProcess) override;
    void UpdateSelectedDownwardPass(EnUpdateProcess& kProcess) override;
    void UpdateRigidDownwardPass(EnUpdateProcess& kProcess) override;
    void SetSelectiveUpdateFlags(bool& bSelective, bool bTransforms, bool& bRigid) override;
    void UpdateWorldBound() override;
    void OnVisible(EnCullingProcess& kProcess) override;
    // The complete and submit passes over the enabled modifiers whose lists hold the pair's points; the submit pass
    // flushes the pair's groups when anything was submitted.
    void CompleteModifiers(EnSyncPair& kPair);
    bool SubmitModifiers(EnSyncPair& kPair, EnSluiceTaskGroupMap* pkManager);
    void PostLinkObject(EnStream& kStream) override;

private:
    i32 FindModifier(const EnMeshModifier* pkModifier) const;
    void CompleteModifier(u32 i);
    void CompleteUpdateModifiers();
    void SubmitUpdateModifiers(EnUpdateProcess& kProcess);

    EnBound m_kModelBound;
    std::vector<EnDataStreamRef*> m_kRefs;
    EnPointer<EnMeshModifier> m_aspModifiers[MAX_MODIFIERS];
    bool m_bInstancing = false;
    bool m_bStreamOutputReset = false;
    bool m_bDrawnFromStreamOutput = false;
    std::vector<StreamOutputTarget> m_kStreamOutput;
    EnDataStreamRef* m_pkSourceTransformsRef = nullptr;
    EnDataStreamRef* m_pkVisibleTransformsRef = nullptr;
    u8 m_uEnabled = 0;
    u8 m_uModifierCount = 0;
    static std::atomic<u32> ms_uModifierListChanges;
    u32 m_ePrimitive = PRIMITIVE_TRIANGLES;
    u32 m_uCachedPrimitives = UNCOMPUTED;
    u16 m_uSubmeshes = 1;
    u8 m_uFurtherFlags = 0;
};

// Finds a field of a mesh by semantic and locks its stream for the life of the lock; holds no data when the field
// is missing or the lock is refused.
class EnDataStreamElementLock
{
public:
    EnDataStreamElementLock(const EnMesh* pkMesh, const EnFixedString& kName, u32 uIndex, u32 uFormat, u8 uLock);
    virtual ~EnDataStreamElementLock();
    EnDataStreamElementLock(const EnDataStreamElementLock&) = delete;
    EnDataStreamElementLock& operator=(const EnDataStreamElementLock&) = delete;

    bool DataIsLocked() const { return m_puData != nullptr; }
    EnDataStreamRef* GetDataStreamRef() const { return m_pkRef; }
    EnDataStream* GetDataStream() const { return m_pkRef ? m_pkRef->GetDataStream() : nullptr; }
    const EnDataStreamElement& GetElement() const { return m_kElement; }
    u32 GetSubmeshCount() const { return m_uSubmeshes; }
    // The field of the region's first element (null without a region) and the stride to the next.
    u8* ElementAt(u32 uSubmesh, u32& uStride) const;
    // Elements of the submesh's region, 0 without one.
    u32 GetCount(u32 uSubmesh) const;
    // Sets the element count of the submesh's locked region (nothing without a lock or a region).
    void SetCount(u32 uSubmesh, u32 uCount);

private:
    EnDataStreamRef* m_pkRef = nullptr;
    EnDataStreamElement m_kElement;
    u32 m_uSubmeshes = 0;
    u8* m_puData = nullptr;
    u8 m_uLock = 0;
};
