// EnPoseBinding: the dictionary of one controller manager's animated targets: each evaluator ID tag gets its pose
// buffer items, numbered per value type in one global order grouped by type (colour, bool, float, point3, rotation,
// referenced), found through a 31- or 127-bucket hash; the accumulation root holds the first two float, point3 and
// rotation items. It only grows, so item indices handed out stay valid.
#pragma once

#include "engine/animation/EnEvaluator.h"
#include "engine/animation/EnPoseBuffer.h"
#include "engine/main/EnObject.h"
#include "engine/main/EnSharedString.h"

#include <vector>

class EnAVObject;

namespace EnClassRecords
{
inline constexpr EnRTTI EnPoseBinding{"EnPoseBinding", &EnObject};
} // namespace EnClassRecords

class EnPoseBinding : public EnObject
{
    EN_DECLARE_RTTI(EnPoseBinding)
    EN_DECLARE_STREAM

public:
    static constexpr u16 NO_INDEX = 0xFFFF;
    static constexpr u16 TYPE_COUNT = 6; // colour, bool, float, point3, rotation, referenced
    static constexpr u32 GROUP_FLOAT = 2;
    static constexpr u32 GROUP_POINT3 = 3;
    static constexpr u32 GROUP_ROTATION = 4;

    struct BindInfo
    {
        // Object name, property type, controller type, controller id, evaluator id (the ID tag's order).
        EnFixedString m_akStrings[5];
        i16 m_sLOD = 0;
        u16 m_usNext = NO_INDEX;
        EnPoseBufferHandle m_kPBHandle{EnEvaluator::POSE_CHANNEL_INVALID, 0};
        u16 m_usTransIndex = NO_INDEX;
        u16 m_usScaleIndex = NO_INDEX;

        // The item answering a pose channel type: the main handle, else a transform's translation (8) or scale
        // (4); the invalid handle when none.
        EnPoseBufferHandle GetPBHandle(u16 uChannelType) const;
        bool IsTransform() const;
    };

    static EnObject* CreateObject(const char* const*, u32);
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

    EnPoseBinding() = default;
    // With an accumulation root its name gets the first two float, point3 and rotation items.
    explicit EnPoseBinding(const EnAVObject* pkAccumRoot);

    // Binds every evaluator (those of one sequence data object): a tag seen before reuses its items.
    void AddBindings(const EnEvaluator* const* ppkEvaluators, u32 uCount);

    const BindInfo* GetBindInfo(const EnEvaluator::IDTag& kTag) const;
    const BindInfo* GetBindInfo(const EnFixedString& kAVObjectName, const EnFixedString& kPropertyType,
                                const EnFixedString& kCtlrType, const EnFixedString& kCtlrID,
                                const EnFixedString& kEvaluatorID) const;

    const EnFixedString& GetAccumRootName() const { return m_kAccumRootName; }
    u16 GetNumAccumItems() const { return m_usNumAccumItems; }
    u16 GetNumTotalItems() const { return u16(m_kBindInfoIndexList.size()); }
    const u16* GetBindInfoIndexList() const { return m_kBindInfoIndexList.data(); }
    const BindInfo* GetBindInfos() const { return m_kBindInfos.data(); }
    u16 GetNumBindInfos() const { return u16(m_kBindInfos.size()); }
    u16 GetHashTableSize() const { return u16(m_kHashTable.size()); }
    // Per type in the order colour, bool, float, point3, rotation, referenced.
    u16 GetCount(u32 uType) const { return uType < TYPE_COUNT ? m_ausCounts[uType] : 0; }
    u16 GetStart(u32 uType) const { return uType < TYPE_COUNT ? m_ausStarts[uType] : 0; }
    u16 GetNumLODs() const { return m_usNumLODs; }

    // The type group (0 to 5) of a pose channel type (1, 2, 4, 8, 16, 32); TYPE_COUNT for any other.
    static u32 TypeGroup(u16 uChannelType);

private:
    void SetHashTableSize(u16 uSize);
    void ReallocateArrays(const u16 ausCounts[TYPE_COUNT], u16 uBindInfos);
    void AddAccumulationBinding();
    void LinkBindInfo(u16 uIndex, u16 uBucket);
    u16 BucketOf(const EnFixedString* pkStrings) const;
    // The next item of the group: its index in the group, entered for the bind info.
    u16 TakeItem(u32 uGroup, u16 uBindInfo, u16* pusNext);

    EnFixedString m_kAccumRootName;
    u16 m_usNumAccumItems = 0;
    std::vector<u16> m_kBindInfoIndexList;
    std::vector<BindInfo> m_kBindInfos;
    std::vector<u16> m_kHashTable;
    u16 m_ausCounts[TYPE_COUNT] = {};
    u16 m_ausStarts[TYPE_COUNT] = {};
    u16 m_usNumLODs = 1;
};
