// EnPoseBinding: bind infos per ID tag, items per value type grouped in one order, the hash of tags, the accumulation
// root's reserved items, and the engine-file record (every count checked against the bytes left and the total
// against the sum of the six counts).
#include "engine/animation/EnPoseBinding.h"

#include "engine/animation/EnAnimationSDM.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <algorithm>
#include <iterator>

namespace
{
constexpr u16 CHANNEL_FLOAT = 4;
constexpr u16 CHANNEL_POINT3 = 8;
constexpr u16 CHANNEL_ROTATION = 16;
// Hash table sizes: 31 for small rigs, 127 from 37 targets on; larger requests take the next prime.
constexpr u16 PRIMES[] = {31, 127, 251, 509, 1021, 2039, 4093, 8191, 16381, 32749, 65521};

// The library's shared name (made at its start): a handle of the shared-string table of the running engine.
const EnFixedString& TransformControllerName()
{
    return EnAnimationSDM::GetConstantName(EnAnimationSDM::TRANSFORM_CONTROLLER);
}

bool IsInvalid(EnPoseBufferHandle k)
{
    return k.GetChannelType() == EnEvaluator::POSE_CHANNEL_INVALID;
}
} // namespace

//-----------------------------------------------------------------------------
// bind infos
//-----------------------------------------------------------------------------

bool EnPoseBinding::BindInfo::IsTransform() const
{
    return !TransformControllerName().IsNull() && m_akStrings[2] == TransformControllerName();
}

EnPoseBufferHandle EnPoseBinding::BindInfo::GetPBHandle(u16 uChannelType) const
{
    if (m_kPBHandle.GetChannelType() == uChannelType)
        return m_kPBHandle;
    if (uChannelType == CHANNEL_POINT3 && m_usTransIndex != NO_INDEX)
        return EnPoseBufferHandle(CHANNEL_POINT3, m_usTransIndex);
    if (uChannelType == CHANNEL_FLOAT && m_usScaleIndex != NO_INDEX)
        return EnPoseBufferHandle(CHANNEL_FLOAT, m_usScaleIndex);
    return EnPoseBufferHandle(EnEvaluator::POSE_CHANNEL_INVALID, 0);
}

u32 EnPoseBinding::TypeGroup(u16 uChannelType)
{
    for (u32 g = 0; g < TYPE_COUNT; ++g)
        if (uChannelType == (1u << g))
            return g;
    return TYPE_COUNT;
}

//-----------------------------------------------------------------------------
// construction
//-----------------------------------------------------------------------------

EnObject* EnPoseBinding::CreateObject(const char* const*, u32)
{
    return new EnPoseBinding;
}

EnPoseBinding::EnPoseBinding(const EnAVObject* pkAccumRoot)
{
    if (!pkAccumRoot)
        return;
    m_usNumAccumItems = 2;
    m_kAccumRootName = pkAccumRoot->GetName();
    AddAccumulationBinding();
}

EnObject* EnPoseBinding::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPoseBinding;
    EnObject::CopyMembers(pk, kProcess);
    pk->m_kAccumRootName = m_kAccumRootName;
    pk->m_usNumAccumItems = m_usNumAccumItems;
    pk->m_kBindInfoIndexList = m_kBindInfoIndexList;
    pk->m_kBindInfos = m_kBindInfos;
    pk->m_kHashTable = m_kHashTable;
    std::copy(m_ausCounts, m_ausCounts + TYPE_COUNT, pk->m_ausCounts);
    std::copy(m_ausStarts, m_ausStarts + TYPE_COUNT, pk->m_ausStarts);
    return pk;
}

//-----------------------------------------------------------------------------
// hash
//-----------------------------------------------------------------------------

u16 EnPoseBinding::BucketOf(const EnFixedString* pkStrings) const
{
    return u16((EnEvaluator::IDTag::HashIDs(pkStrings) & 0xFFFF) % m_kHashTable.size());
}

void EnPoseBinding::LinkBindInfo(u16 uIndex, u16 uBucket)
{
    m_kBindInfos[uIndex].m_usNext = m_kHashTable[uBucket];
    m_kHashTable[uBucket] = uIndex;
}

void EnPoseBinding::SetHashTableSize(u16 uSize)
{
    if (m_kHashTable.size() >= uSize)
        return;
    const u16* pu = std::lower_bound(std::begin(PRIMES), std::end(PRIMES), uSize);
    m_kHashTable.assign(pu != std::end(PRIMES) ? *pu : PRIMES[std::size(PRIMES) - 1], NO_INDEX);
    for (u16 j = 0; j < m_kBindInfos.size(); ++j)
        LinkBindInfo(j, BucketOf(m_kBindInfos[j].m_akStrings));
}

const EnPoseBinding::BindInfo* EnPoseBinding::GetBindInfo(const EnEvaluator::IDTag& kTag) const
{
    if (m_kBindInfos.empty() || m_kHashTable.empty())
        return nullptr;
    EnFixedString akStrings[5];
    u16 uBucket = 0;
    if (m_kHashTable.size() == 31) {
        uBucket = kTag.GetBucket31();
    } else if (m_kHashTable.size() == 127) {
        uBucket = kTag.GetBucket127();
    } else {
        for (u32 i = 0; i < 5; ++i)
            akStrings[i] = kTag.GetString(i);
        uBucket = BucketOf(akStrings);
    }
    for (u16 j = m_kHashTable[uBucket]; j != NO_INDEX && j < m_kBindInfos.size(); j = m_kBindInfos[j].m_usNext) {
        const BindInfo& k = m_kBindInfos[j];
        bool bSame = true;
        for (u32 i = 0; i < 5 && bSame; ++i)
            bSame = k.m_akStrings[i] == kTag.GetString(i);
        if (bSame)
            return &k;
    }
    return nullptr;
}

const EnPoseBinding::BindInfo* EnPoseBinding::GetBindInfo(const EnFixedString& kAVObjectName,
                                                          const EnFixedString& kPropertyType,
                                                          const EnFixedString& kCtlrType,
                                                          const EnFixedString& kCtlrID,
                                                          const EnFixedString& kEvaluatorID) const
{
    EnEvaluator::IDTag kTag(kAVObjectName, kPropertyType, kCtlrType, kCtlrID, kEvaluatorID);
    kTag.ComputeBuckets();
    return GetBindInfo(kTag);
}

//-----------------------------------------------------------------------------
// growth
//-----------------------------------------------------------------------------

void EnPoseBinding::ReallocateArrays(const u16 ausCounts[TYPE_COUNT], u16 uBindInfos)
{
    u32 uTotal = 0;
    for (u32 g = 0; g < TYPE_COUNT; ++g)
        uTotal += ausCounts[g];
    // Each group keeps its entries in order; its new entries are the slots at its end, filled by the caller.
    std::vector<u16> kList(uTotal, 0);
    u32 w = 0;
    for (u32 g = 0; g < TYPE_COUNT; ++g) {
        for (u32 k = 0; k < m_ausCounts[g] && k < ausCounts[g]; ++k)
            kList[w + k] = m_kBindInfoIndexList[m_ausStarts[g] + k];
        w += ausCounts[g];
    }
    m_kBindInfoIndexList.swap(kList);
    u16 uStart = 0;
    for (u32 g = 0; g < TYPE_COUNT; ++g) {
        m_ausCounts[g] = ausCounts[g];
        m_ausStarts[g] = uStart;
        uStart = u16(uStart + ausCounts[g]);
    }
    if (uBindInfos > m_kBindInfos.size())
        m_kBindInfos.resize(uBindInfos);
}

u16 EnPoseBinding::TakeItem(u32 uGroup, u16 uBindInfo, u16* pusNext)
{
    const u16 n = pusNext[uGroup]++;
    m_kBindInfoIndexList[m_ausStarts[uGroup] + n] = uBindInfo;
    return n;
}

void EnPoseBinding::AddAccumulationBinding()
{
    SetHashTableSize(31);
    const EnFixedString kNull;
    const BindInfo* pkFound = GetBindInfo(m_kAccumRootName, kNull, TransformControllerName(), kNull, kNull);
    u16 ausWanted[TYPE_COUNT] = {};
    if (!pkFound || (pkFound->m_usScaleIndex == NO_INDEX && pkFound->m_kPBHandle.GetChannelType() != CHANNEL_FLOAT))
        ausWanted[GROUP_FLOAT] = 2;
    if (!pkFound ||
        (pkFound->m_usTransIndex == NO_INDEX && pkFound->m_kPBHandle.GetChannelType() != CHANNEL_POINT3))
        ausWanted[GROUP_POINT3] = 2;
    if (!pkFound || pkFound->m_kPBHandle.GetChannelType() != CHANNEL_ROTATION)
        ausWanted[GROUP_ROTATION] = 2;
    if (!pkFound && !ausWanted[GROUP_FLOAT] && !ausWanted[GROUP_POINT3] && !ausWanted[GROUP_ROTATION])
        return;
    const u16 uIndex = pkFound ? u16(pkFound - m_kBindInfos.data()) : u16(m_kBindInfos.size());
    u16 ausCounts[TYPE_COUNT];
    for (u32 g = 0; g < TYPE_COUNT; ++g)
        ausCounts[g] = u16(m_ausCounts[g] + ausWanted[g]);
    const u16 ausOld[TYPE_COUNT] = {m_ausCounts[0], m_ausCounts[1], m_ausCounts[2],
                                    m_ausCounts[3], m_ausCounts[4], m_ausCounts[5]};
    ReallocateArrays(ausCounts, u16(m_kBindInfos.size() + (pkFound ? 0 : 1)));
    BindInfo& k = m_kBindInfos[uIndex];
    if (!pkFound) {
        k.m_akStrings[0] = m_kAccumRootName;
        k.m_akStrings[2] = TransformControllerName();
        k.m_sLOD = i16(m_usNumLODs - 1);
        LinkBindInfo(uIndex, BucketOf(k.m_akStrings));
    }
    for (u32 g : {GROUP_FLOAT, GROUP_POINT3, GROUP_ROTATION}) {
        if (!ausWanted[g])
            continue;
        u16* pu = m_kBindInfoIndexList.data() + m_ausStarts[g];
        for (u32 i = ausOld[g]; i-- > 0;)
            pu[i + 2] = pu[i];
        pu[0] = pu[1] = uIndex;
        const bool bTransform = k.IsTransform();
        if (g == GROUP_ROTATION)
            k.m_kPBHandle = EnPoseBufferHandle(CHANNEL_ROTATION, 0);
        else if (bTransform)
            (g == GROUP_FLOAT ? k.m_usScaleIndex : k.m_usTransIndex) = 0;
        else
            k.m_kPBHandle = EnPoseBufferHandle(g == GROUP_FLOAT ? CHANNEL_FLOAT : CHANNEL_POINT3, 0);
    }
}

void EnPoseBinding::AddBindings(const EnEvaluator* const* ppkEvaluators, u32 uCount)
{
    if (!ppkEvaluators || uCount == 0)
        return;
    if (m_kHashTable.size() <= 31)
        SetHashTableSize(std::max<u32>(m_kBindInfos.size(), uCount) < 37 ? 31 : 127);
    // First pass: what each evaluator needs; several evaluators of one new tag share its bind info.
    u16 ausWanted[TYPE_COUNT] = {};
    u16 uNewInfos = 0;
    std::vector<const EnEvaluator*> kNewTags;
    for (u32 e = 0; e < uCount; ++e) {
        const EnEvaluator* pk = ppkEvaluators[e];
        if (!pk)
            continue;
        const BindInfo* pkInfo = GetBindInfo(pk->GetIDTag());
        if (!pkInfo) {
            const bool bSeen = std::any_of(kNewTags.begin(), kNewTags.end(), [pk](const EnEvaluator* pkOther) {
                return pkOther->GetIDTag() == pk->GetIDTag();
            });
            if (bSeen)
                continue; // counted with the first evaluator of the tag, bound in the second pass
            kNewTags.push_back(pk);
            ++uNewInfos;
        }
        BindInfo kProbe;
        if (pkInfo)
            kProbe = *pkInfo;
        for (u32 i = 0; i < 5; ++i)
            kProbe.m_akStrings[i] = pk->GetIDTag().GetString(i);
        const u16 t = pk->GetPoseChannelType(0);
        if (TypeGroup(t) < TYPE_COUNT && IsInvalid(kProbe.GetPBHandle(t)))
            ++ausWanted[TypeGroup(t)];
        if (!(pk->GetFlags() & EnEvaluator::EVAL_FLAG_TRANSFORM))
            continue;
        const bool bReferenced = (pk->GetFlags() & EnEvaluator::EVAL_FLAG_REFERENCED) != 0;
        if ((pk->GetChannelType(1) || bReferenced) && kProbe.m_kPBHandle.GetChannelType() != CHANNEL_ROTATION)
            ++ausWanted[GROUP_ROTATION];
        if ((pk->GetChannelType(2) || bReferenced) && kProbe.m_kPBHandle.GetChannelType() != CHANNEL_FLOAT &&
            kProbe.m_usScaleIndex == NO_INDEX)
            ++ausWanted[GROUP_FLOAT];
    }
    u16 ausNext[TYPE_COUNT];
    u16 ausCounts[TYPE_COUNT];
    bool bAny = uNewInfos != 0;
    for (u32 g = 0; g < TYPE_COUNT; ++g) {
        ausNext[g] = m_ausCounts[g];
        ausCounts[g] = u16(m_ausCounts[g] + ausWanted[g]);
        bAny |= ausWanted[g] != 0;
    }
    if (!bAny)
        return;
    u16 uNextInfo = u16(m_kBindInfos.size());
    ReallocateArrays(ausCounts, u16(m_kBindInfos.size() + uNewInfos));
    // Second pass: new bind infos in the next free slots, new items from each type's old count upward.
    for (u32 e = 0; e < uCount; ++e) {
        const EnEvaluator* pk = ppkEvaluators[e];
        if (!pk)
            continue;
        const EnEvaluator::IDTag& kTag = pk->GetIDTag();
        const BindInfo* pkFound = GetBindInfo(kTag);
        u16 uIndex = pkFound ? u16(pkFound - m_kBindInfos.data()) : uNextInfo;
        if (!pkFound) {
            if (uNextInfo >= m_kBindInfos.size())
                continue;
            ++uNextInfo;
            BindInfo& kNew = m_kBindInfos[uIndex];
            for (u32 i = 0; i < 5; ++i)
                kNew.m_akStrings[i] = kTag.GetString(i);
            kNew.m_sLOD = i16(m_usNumLODs - 1);
            LinkBindInfo(uIndex, m_kHashTable.size() == 31    ? kTag.GetBucket31()
                                 : m_kHashTable.size() == 127 ? kTag.GetBucket127()
                                                              : BucketOf(kNew.m_akStrings));
        }
        BindInfo& k = m_kBindInfos[uIndex];
        const u16 t = pk->GetPoseChannelType(0);
        const u32 g = TypeGroup(t);
        if (g < TYPE_COUNT && IsInvalid(k.GetPBHandle(t)) && ausNext[g] < m_ausCounts[g]) {
            const u16 n = TakeItem(g, uIndex, ausNext);
            if (!k.IsTransform())
                k.m_kPBHandle = EnPoseBufferHandle(t, n);
            else if (t == CHANNEL_POINT3)
                k.m_usTransIndex = n;
            else if (t == CHANNEL_ROTATION)
                k.m_kPBHandle = EnPoseBufferHandle(CHANNEL_ROTATION, n);
            else
                k.m_usScaleIndex = n;
        }
        if (!(pk->GetFlags() & EnEvaluator::EVAL_FLAG_TRANSFORM))
            continue;
        const bool bReferenced = (pk->GetFlags() & EnEvaluator::EVAL_FLAG_REFERENCED) != 0;
        if ((pk->GetChannelType(1) || bReferenced) && k.m_kPBHandle.GetChannelType() != CHANNEL_ROTATION &&
            ausNext[GROUP_ROTATION] < m_ausCounts[GROUP_ROTATION])
            k.m_kPBHandle = EnPoseBufferHandle(CHANNEL_ROTATION, TakeItem(GROUP_ROTATION, uIndex, ausNext));
        if ((pk->GetChannelType(2) || bReferenced) && k.m_kPBHandle.GetChannelType() != CHANNEL_FLOAT &&
            k.m_usScaleIndex == NO_INDEX && ausNext[GROUP_FLOAT] < m_ausCounts[GROUP_FLOAT]) {
            const u16 n = TakeItem(GROUP_FLOAT, uIndex, ausNext);
            if (k.IsTransform())
                k.m_usScaleIndex = n;
            else
                k.m_kPBHandle = EnPoseBufferHandle(CHANNEL_FLOAT, n);
        }
    }
}

//-----------------------------------------------------------------------------
// engine files
//-----------------------------------------------------------------------------

void EnPoseBinding::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    kStream.LoadSharedString(m_kAccumRootName);
    kStream.Read(m_usNumAccumItems);
    u16 ausCounts[TYPE_COUNT] = {};
    for (u16& u : ausCounts)
        kStream.Read(u);
    u16 uInfos = 0, uTotal = 0;
    kStream.Read(uInfos);
    kStream.Read(uTotal);
    if (kStream.HasFailed())
        return;
    u32 uSum = 0;
    for (u16 u : ausCounts)
        uSum += u;
    if (uSum != uTotal) {
        kStream.SetDamaged("pose binding item total differs from its counts");
        return;
    }
    if (!kStream.CheckRoom(u64(uTotal) * 2 + u64(uInfos) * 32 + 2, "pose binding items"))
        return;
    ReallocateArrays(ausCounts, uInfos);
    // An empty array has no storage to read into.
    if (uTotal)
        kStream.ReadArray(m_kBindInfoIndexList.data(), uTotal);
    for (BindInfo& k : m_kBindInfos) {
        for (EnFixedString& s : k.m_akStrings)
            kStream.LoadSharedString(s);
        u16 uType = 0, uIndex = 0;
        kStream.Read(k.m_sLOD);
        kStream.Read(k.m_usNext);
        kStream.Read(uType);
        kStream.Read(uIndex);
        k.m_kPBHandle = EnPoseBufferHandle(uType, uIndex);
        kStream.Read(k.m_usTransIndex);
        kStream.Read(k.m_usScaleIndex);
    }
    u16 uSize = 0;
    kStream.Read(uSize);
    if (kStream.HasFailed() || !kStream.CheckRoom(u64(uSize) * 2, "pose binding hash table"))
        return;
    m_kHashTable.assign(uSize, NO_INDEX);
    if (uSize)
        kStream.ReadArray(m_kHashTable.data(), uSize);
    for (const u16 u : m_kBindInfoIndexList)
        if (u >= m_kBindInfos.size()) {
            kStream.SetDamaged("pose binding item of no bind info");
            return;
        }
}

void EnPoseBinding::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
}

bool EnPoseBinding::RegisterStreamables(EnStream& kStream)
{
    if (!EnObject::RegisterStreamables(kStream))
        return false;
    kStream.RegisterName(m_kAccumRootName);
    for (const BindInfo& k : m_kBindInfos)
        for (const EnFixedString& s : k.m_akStrings)
            kStream.RegisterName(s);
    return true;
}

void EnPoseBinding::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.SaveSharedString(m_kAccumRootName);
    kStream.Write(m_usNumAccumItems);
    for (u16 u : m_ausCounts)
        kStream.Write(u);
    kStream.Write(u16(m_kBindInfos.size()));
    kStream.Write(u16(m_kBindInfoIndexList.size()));
    kStream.WriteArray(m_kBindInfoIndexList.data(), u32(m_kBindInfoIndexList.size()));
    for (const BindInfo& k : m_kBindInfos) {
        for (const EnFixedString& s : k.m_akStrings)
            kStream.SaveSharedString(s);
        kStream.Write(k.m_sLOD);
        kStream.Write(k.m_usNext);
        kStream.Write(k.m_kPBHandle.GetChannelType());
        kStream.Write(k.m_kPBHandle.GetChannelIndex());
        kStream.Write(k.m_usTransIndex);
        kStream.Write(k.m_usScaleIndex);
    }
    kStream.Write(u16(m_kHashTable.size()));
    kStream.WriteArray(m_kHashTable.data(), u32(m_kHashTable.size()));
}

bool EnPoseBinding::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    const auto* pk = static_cast<const EnPoseBinding*>(pkOther);
    if (pk->m_kBindInfoIndexList.size() != m_kBindInfoIndexList.size() ||
        !std::equal(m_ausCounts, m_ausCounts + TYPE_COUNT, pk->m_ausCounts) ||
        pk->m_kBindInfos.size() != m_kBindInfos.size() || !(pk->m_kAccumRootName == m_kAccumRootName) ||
        pk->m_usNumAccumItems != m_usNumAccumItems)
        return false;
    for (size_t j = 0; j < m_kBindInfos.size(); ++j) {
        const BindInfo &a = m_kBindInfos[j], &b = pk->m_kBindInfos[j];
        for (u32 i = 0; i < 5; ++i)
            if (!(a.m_akStrings[i] == b.m_akStrings[i]))
                return false;
        if (a.m_sLOD != b.m_sLOD || a.m_kPBHandle.GetValue() != b.m_kPBHandle.GetValue() ||
            a.m_usTransIndex != b.m_usTransIndex || a.m_usScaleIndex != b.m_usScaleIndex)
            return false;
    }
    return true;
}

void EnPoseBinding::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPoseBinding"));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_usNumTotalItems", GetNumTotalItems()));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_usNumBindInfos", GetNumBindInfos()));
}
