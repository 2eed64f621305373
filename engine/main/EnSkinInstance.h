// EnSkinInstance: legacy skinning: the instance binding a geometry's vertices to bone nodes (EnSkinInstance), the
// shared bind pose with per-bone weights (EnSkinData) and the hardware partitions (EnSkinPartition).
#pragma once

#include "engine/main/EnAVObject.h"

class EnSkinData : public EnObject
{
    EN_DECLARE_RTTI(EnSkinData)
    EN_DECLARE_STREAM

public:
    struct Weight
    {
        u16 m_uVertex;
        f32 m_fWeight;
    };
    struct BoneData
    {
        EnTransform m_kSkinToBone;
        EnBound m_kBound;
        Weight* m_pkWeights = nullptr; // null when the file carries no weights
        u16 m_uWeights = 0;
    };

    EnSkinData() = default;
    ~EnSkinData() override;

    // Replaces the bones (every weight list dropped).
    void SetBoneCount(u32 uBones);
    u32 GetBoneCount() const { return m_uBones; }
    BoneData* GetBones() const { return m_pkBones; }
    // Takes over a weight array of the engine allocator.
    void SetWeights(u32 uBone, u16 uCount, Weight* pkWeights);
    const EnTransform& GetRootParentToSkin() const { return m_kRootParentToSkin; }
    void SetRootParentToSkin(const EnTransform& k) { m_kRootParentToSkin = k; }

    static EnObject* CreateObject(const char* const*, u32);

private:
    void FreeBones();

    EnTransform m_kRootParentToSkin;
    BoneData* m_pkBones = nullptr;
    u32 m_uBones = 0;
};

class EnSkinPartition : public EnObject
{
    EN_DECLARE_RTTI(EnSkinPartition)
    EN_DECLARE_STREAM

public:
    struct Partition
    {
        u16* m_puBones = nullptr;
        f32* m_pfWeights = nullptr;
        u16* m_puVertexMap = nullptr;
        u8* m_puBonePalette = nullptr;
        u16* m_puTriangles = nullptr;
        u16* m_puStripLengths = nullptr;
        u16 m_uVertices = 0;
        u16 m_uTriangles = 0;
        u16 m_uBones = 0;
        u16 m_uStrips = 0;
        u16 m_uBonesPerVertex = 0;

        // Entries of the triangles array: the strip lengths' sum, or 3 per triangle without strips.
        u32 GetTriangleEntryCount() const;
        void Free();
    };

    ~EnSkinPartition() override;
    // Replaces the partitions with n empty ones.
    void SetPartitionCount(u32 n);
    u32 GetPartitionCount() const { return m_uPartitions; }
    Partition* GetPartitions() const { return m_pkPartitions; }

    static EnObject* CreateObject(const char* const*, u32);

private:
    void FreePartitions();

    u32 m_uPartitions = 0;
    Partition* m_pkPartitions = nullptr;
};

class EnSkinInstance : public EnObject
{
    EN_DECLARE_RTTI(EnSkinInstance)
    EN_DECLARE_STREAM

public:
    EnSkinInstance() = default;
    ~EnSkinInstance() override;

    // The bones and the root parent are replaced by their clones where the process made them.
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

    // The skinned geometry's model bound from the current bone positions; empty without bones.
    void UpdateModelBound(EnBound& kBound) const;

    EnSkinData* GetSkinData() const { return m_spSkinData; }
    // The bone array takes the data's bone count (all bones null).
    void SetSkinData(EnSkinData* pk);
    EnSkinPartition* GetSkinPartition() const { return m_spPartition; }
    void SetSkinPartition(EnSkinPartition* pk) { m_spPartition = pk; }
    EnAVObject* GetRootParent() const { return m_pkRootParent; }
    void SetRootParent(EnAVObject* pk) { m_pkRootParent = pk; }
    u32 GetBoneCount() const { return m_uBones; }
    EnAVObject* GetBone(u32 i) const { return i < m_uBones ? m_ppkBones[i] : nullptr; }
    void SetBone(u32 i, EnAVObject* pk)
    {
        if (i < m_uBones)
            m_ppkBones[i] = pk;
    }

    // Bones and the root parent that do not outlive the load become null.
    void PostLinkObject(EnStream& kStream) override;

    static EnObject* CreateObject(const char* const*, u32);

private:
    void AllocateBones(u32 n);
    void DropLoadHolds();

    EnPointer<EnSkinData> m_spSkinData;
    EnPointer<EnSkinPartition> m_spPartition;
    EnAVObject* m_pkRootParent = nullptr; // owned by the scene graph
    EnAVObject** m_ppkBones = nullptr;
    u32 m_uBones = 0;
    // Between linking and the end of the load, the root parent and bones are held (counted), so that those the
    // load frees can be told apart before they go.
    bool m_bLoadHolds = false;
};
