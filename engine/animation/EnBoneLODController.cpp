// EnBoneLODController: switching LODs by the bones' selective-update flags and the shapes' culling, the update
// from the process-wide request, the stream record with its load holds, clones and comparison.
#include "engine/animation/EnBoneLODController.h"

#include "engine/main/EnGeometry.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/mesh/EnLegacyGeometryConverter.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"

#include <algorithm>
#include <unordered_map>

#include <type_traits>

i32 EnBoneLODController::ms_iRequestedBoneLOD = EnBoneLODController::NO_LOD;

EnObject* EnBoneLODController::CreateObject(const char* const*, u32)
{
    return new EnBoneLODController;
}

EnBoneLODController::~EnBoneLODController()
{
    DropLoadHolds();
}

void EnBoneLODController::SetBoneSet(u32 uIndex, const BoneSet* pkBones)
{
    if (uIndex >= m_kBoneSets.size())
        m_kBoneSets.resize(size_t(uIndex) + 1);
    m_kBoneSets[uIndex] = pkBones ? std::make_unique<BoneSet>(*pkBones) : nullptr;
}

const EnBoneLODController::BoneSet* EnBoneLODController::GetBoneSet(u32 uIndex) const
{
    return uIndex < m_kBoneSets.size() ? m_kBoneSets[uIndex].get() : nullptr;
}

void EnBoneLODController::SetSkinSet(u32 uIndex, const SkinSet* pkPairs)
{
    if (uIndex >= m_kSkinSets.size())
        m_kSkinSets.resize(size_t(uIndex) + 1);
    m_kSkinSets[uIndex] = pkPairs ? std::make_unique<SkinSet>(*pkPairs) : nullptr;
}

const EnBoneLODController::SkinSet* EnBoneLODController::GetSkinSet(u32 uIndex) const
{
    return uIndex < m_kSkinSets.size() ? m_kSkinSets[uIndex].get() : nullptr;
}

//-----------------------------------------------------------------------------
// switching
//-----------------------------------------------------------------------------

bool EnBoneLODController::SetLOD(i32 iLOD)
{
    if (m_uNumLODs == 0 || iLOD == m_iLOD || (iLOD != NO_LOD && (iLOD < 0 || u32(iLOD) >= m_uNumLODs)))
        return false;
    for (size_t k = 0; k < m_kBoneSets.size(); ++k) {
        if (!m_kBoneSets[k])
            continue;
        const bool bAnimated = iLOD != NO_LOD && k >= size_t(iLOD);
        for (EnNode* pkBone : *m_kBoneSets[k])
            if (pkBone)
                pkBone->SetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE, bAnimated);
    }
    for (EnGeometry* pkShape : m_kShapes)
        if (pkShape) {
            pkShape->SetAppCulled(true);
            pkShape->SetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE, false);
        }
    if (iLOD != NO_LOD && size_t(iLOD) < m_kSkinSets.size() && m_kSkinSets[iLOD])
        for (const SkinPair& k : *m_kSkinSets[iLOD])
            if (k.m_pkGeometry) {
                k.m_pkGeometry->SetAppCulled(false);
                k.m_pkGeometry->SetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE, true);
                k.m_pkGeometry->SetSkinInstance(k.m_spSkin);
            }
    m_iLOD = iLOD;
    return true;
}

void EnBoneLODController::Update(f32)
{
    i32 r = ms_iRequestedBoneLOD;
    if (r == NO_LOD || r == m_iLOD)
        return;
    // A request past the coarsest LOD shows the coarsest; the count itself is past it too (a request of exactly
    // the count would otherwise be refused while any larger one is clamped).
    if (r >= i32(m_uNumLODs))
        r = i32(m_uNumLODs) - 1;
    if (r != m_iLOD)
        SetLOD(r);
}

bool EnBoneLODController::HasRequiredTargetType() const
{
    return EnDynamicCast<EnNode>(GetTarget()) != nullptr;
}

void EnBoneLODController::ReapplyLOD()
{
    const i32 iStored = m_iLOD;
    m_iLOD = NO_LOD;
    if (iStored != NO_LOD)
        SetLOD(iStored);
}

//-----------------------------------------------------------------------------
// stream
//-----------------------------------------------------------------------------

void EnBoneLODController::StreamLoad(EnStream& kStream)
{
    EnTimeController::StreamLoad(kStream);
    kStream.Read(m_iLOD);
    kStream.Read(m_uNumLODs);
    u32 uSets = 0;
    kStream.Read(uSets);
    // Each set takes at least its count's four bytes.
    if (!kStream.CheckCount16(uSets, "bone LOD controller bone sets") ||
        !kStream.CheckRoom(u64(uSets) * 4, "bone LOD controller bone sets"))
        return;
    m_kBoneSets.clear();
    m_kBoneSets.reserve(uSets);
    for (u32 k = 0; k < uSets && !kStream.HasFailed(); ++k) {
        const u32 n = kStream.ReadMultipleLinkIDs();
        m_kBoneSets.push_back(std::make_unique<BoneSet>(kStream.HasFailed() ? 0 : n, nullptr));
    }
    u32 uSkinSets = 0;
    kStream.Read(uSkinSets);
    if (!kStream.CheckCount16(uSkinSets, "bone LOD controller skin sets") ||
        !kStream.CheckRoom(u64(uSkinSets) * 4, "bone LOD controller skin sets"))
        return;
    m_kSkinSets.clear();
    m_kSkinSets.reserve(uSkinSets);
    for (u32 k = 0; k < uSkinSets && !kStream.HasFailed(); ++k) {
        u32 uPairs = 0;
        kStream.Read(uPairs);
        if (!kStream.CheckRoom(u64(uPairs) * 8, "bone LOD controller skin pairs"))
            return;
        for (u32 i = 0; i < 2 * uPairs; ++i)
            kStream.ReadLinkID();
        m_kSkinSets.push_back(std::make_unique<SkinSet>(uPairs));
    }
    const u32 uShapes = kStream.ReadMultipleLinkIDs();
    m_kShapes.assign(kStream.HasFailed() ? 0 : uShapes, nullptr);
}

void EnBoneLODController::StreamLink(EnStream& kStream)
{
    EnTimeController::StreamLink(kStream);
    DropLoadHolds();
    for (auto& up : m_kBoneSets) {
        const u32 n = kStream.GetNextLinkCount();
        up->assign(n, nullptr);
        for (EnNode*& pk : *up)
            pk = EnDynamicCast<EnNode>(kStream.ResolveLinkID());
    }
    for (auto& up : m_kSkinSets)
        for (SkinPair& k : *up) {
            k.m_pkGeometry = EnDynamicCast<EnGeometry>(kStream.ResolveLinkID());
            k.m_spSkin = EnDynamicCast<EnSkinInstance>(kStream.ResolveLinkID());
        }
    const u32 uShapes = kStream.GetNextLinkCount();
    m_kShapes.assign(uShapes, nullptr);
    for (EnGeometry*& pk : m_kShapes)
        pk = EnDynamicCast<EnGeometry>(kStream.ResolveLinkID());
    m_bLoadHolds = true;
    for (auto& up : m_kBoneSets)
        for (EnNode* pk : *up)
            EnAddRef(pk);
    for (auto& up : m_kSkinSets)
        for (SkinPair& k : *up)
            EnAddRef(k.m_pkGeometry);
    for (EnGeometry* pk : m_kShapes)
        EnAddRef(pk);
}

void EnBoneLODController::DropLoadHolds()
{
    if (!m_bLoadHolds)
        return;
    m_bLoadHolds = false;
    for (auto& up : m_kBoneSets)
        for (EnNode* pk : *up)
            EnDropRef(pk);
    for (auto& up : m_kSkinSets)
        for (SkinPair& k : *up)
            EnDropRef(k.m_pkGeometry);
    for (EnGeometry* pk : m_kShapes)
        EnDropRef(pk);
}

void EnBoneLODController::PostLinkObject(EnStream& kStream)
{
    EnTimeController::PostLinkObject(kStream);
    if (!m_bLoadHolds)
        return;
    // What the load frees goes from the sets before the holds go, so no pointer outlives its object.
    std::vector<EnRefObject*> kHeld;
    const auto Keep = [&](auto*& pk) {
        kHeld.push_back(pk);
        if (pk && !kStream.IsUnderTopObject(pk))
            pk = nullptr;
    };
    for (auto& up : m_kBoneSets)
        for (EnNode*& pk : *up)
            Keep(pk);
    for (auto& up : m_kSkinSets)
        for (SkinPair& k : *up)
            Keep(k.m_pkGeometry);
    for (EnGeometry*& pk : m_kShapes)
        Keep(pk);
    m_bLoadHolds = false;
    ReapplyLOD();
    for (EnRefObject* pk : kHeld)
        EnDropRef(pk);
}

bool EnBoneLODController::RegisterStreamables(EnStream& kStream)
{
    if (!EnTimeController::RegisterStreamables(kStream))
        return false;
    for (auto& up : m_kSkinSets)
        if (up)
            for (SkinPair& k : *up)
                if (k.m_spSkin)
                    k.m_spSkin->RegisterStreamables(kStream);
    return true;
}

void EnBoneLODController::StreamSave(EnStream& kStream)
{
    EnTimeController::StreamSave(kStream);
    kStream.Write(m_iLOD);
    kStream.Write(m_uNumLODs);
    kStream.Write(u32(m_kBoneSets.size()));
    for (const auto& up : m_kBoneSets) {
        kStream.Write(u32(up ? up->size() : 0));
        if (up)
            for (EnNode* pk : *up)
                kStream.SaveLinkID(pk);
    }
    kStream.Write(u32(m_kSkinSets.size()));
    for (const auto& up : m_kSkinSets) {
        kStream.Write(u32(up ? up->size() : 0));
        if (up)
            for (const SkinPair& k : *up) {
                kStream.SaveLinkID(k.m_pkGeometry);
                kStream.SaveLinkID(k.m_spSkin);
            }
    }
    kStream.Write(u32(m_kShapes.size()));
    for (EnGeometry* pk : m_kShapes)
        kStream.SaveLinkID(pk);
}

namespace
{
bool SameObject(EnObject* a, EnObject* b)
{
    if (!a || !b)
        return a == b;
    return a == b || a->IsEqual(b);
}
} // namespace

bool EnBoneLODController::IsEqual(EnObject* pkOther)
{
    if (m_bComparing)
        return true;
    if (!EnTimeController::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnBoneLODController*>(pkOther);
    if (m_iLOD != pk->m_iLOD || m_uNumLODs != pk->m_uNumLODs || m_kBoneSets.size() != pk->m_kBoneSets.size() ||
        m_kSkinSets.size() != pk->m_kSkinSets.size() || m_kShapes.size() != pk->m_kShapes.size())
        return false;
    m_bComparing = true;
    bool bEqual = true;
    for (size_t k = 0; bEqual && k < m_kBoneSets.size(); ++k) {
        const BoneSet* a = m_kBoneSets[k].get();
        const BoneSet* b = pk->m_kBoneSets[k].get();
        if (!a || !b) {
            bEqual = a == b;
            continue;
        }
        bEqual = a->size() == b->size();
        for (size_t i = 0; bEqual && i < a->size(); ++i)
            bEqual = SameObject((*a)[i], (*b)[i]);
    }
    for (size_t k = 0; bEqual && k < m_kSkinSets.size(); ++k) {
        const SkinSet* a = m_kSkinSets[k].get();
        const SkinSet* b = pk->m_kSkinSets[k].get();
        if (!a || !b) {
            bEqual = a == b;
            continue;
        }
        bEqual = a->size() == b->size();
        for (size_t i = 0; bEqual && i < a->size(); ++i)
            bEqual = SameObject((*a)[i].m_pkGeometry, (*b)[i].m_pkGeometry) &&
                     SameObject((*a)[i].m_spSkin, (*b)[i].m_spSkin);
    }
    for (size_t i = 0; bEqual && i < m_kShapes.size(); ++i)
        bEqual = SameObject(m_kShapes[i], pk->m_kShapes[i]);
    m_bComparing = false;
    return bEqual;
}

void EnBoneLODController::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnTimeController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnBoneLODController"));
    EnAppendViewerString(*pkStrings, EnViewerStringInt("m_iLOD", m_iLOD));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiNumLODs", m_uNumLODs));
}

//-----------------------------------------------------------------------------
// cloning
//-----------------------------------------------------------------------------

EnObject* EnBoneLODController::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnBoneLODController;
    EnTimeController::CopyMembers(pk, kProcess);
    pk->m_iLOD = m_iLOD;
    pk->m_uNumLODs = m_uNumLODs;
    return pk;
}

void EnBoneLODController::ProcessClone(EnCloningProcess& kProcess)
{
    EnTimeController::ProcessClone(kProcess);
    auto* pkClone = static_cast<EnBoneLODController*>(kProcess.FindClone(this));
    if (!pkClone)
        return;
    const auto Map = [&kProcess](auto* pk) {
        using T = std::remove_pointer_t<decltype(pk)>;
        auto* pkMapped = pk ? static_cast<T*>(kProcess.FindClone(pk)) : nullptr;
        return pkMapped ? pkMapped : pk;
    };
    pkClone->m_kBoneSets.clear();
    for (const auto& up : m_kBoneSets) {
        if (!up) {
            pkClone->m_kBoneSets.push_back(nullptr);
            continue;
        }
        auto upSet = std::make_unique<BoneSet>();
        for (EnNode* pkBone : *up)
            upSet->push_back(Map(pkBone));
        pkClone->m_kBoneSets.push_back(std::move(upSet));
    }
    pkClone->m_kSkinSets.clear();
    for (const auto& up : m_kSkinSets) {
        if (!up) {
            pkClone->m_kSkinSets.push_back(nullptr);
            continue;
        }
        auto upSet = std::make_unique<SkinSet>();
        for (const SkinPair& k : *up) {
            SkinPair kPair;
            kPair.m_pkGeometry = Map(k.m_pkGeometry);
            if (k.m_spSkin) {
                // The geometry's own clone when it was cloned with its skin, else a clone of the pair's.
                kPair.m_spSkin = static_cast<EnSkinInstance*>(k.m_spSkin->CreateSharedClone(kProcess));
                if (!kProcess.IsProcessed(k.m_spSkin))
                    k.m_spSkin->ProcessClone(kProcess);
            }
            upSet->push_back(kPair);
        }
        pkClone->m_kSkinSets.push_back(std::move(upSet));
    }
    pkClone->m_kShapes.clear();
    for (EnGeometry* pkShape : m_kShapes)
        pkClone->m_kShapes.push_back(Map(pkShape));
    pkClone->ReapplyLOD();
}

//-----------------------------------------------------------------------------
// older files
//-----------------------------------------------------------------------------

void EnBoneLODController::ConvertLoadCallback(EnStream& kStream, EnRefArray<EnObject>& kTopObjects)
{
    if (kStream.GetFileVersion() > EnStreamVersion(20, 3, 0, 9))
        return;
    for (u32 i = 0; i < kTopObjects.GetCount(); ++i)
        if (EnObject* pk = kTopObjects.GetAt(i))
            ConvertBoneLODControllers(kStream, pk, kTopObjects);
}

void EnBoneLODController::ConvertBoneLODControllers(EnStream& kStream, EnObject* pkObject,
                                                    EnRefArray<EnObject>& kTopObjects)
{
    auto* pkNode = EnDynamicCast<EnNode>(pkObject);
    if (!pkNode)
        return;
    // Children first; a converted geometry changes a child slot, never the count.
    for (u32 i = 0; i < pkNode->GetArrayCount(); ++i)
        if (EnAVObject* pkChild = pkNode->GetAt(i))
            ConvertBoneLODControllers(kStream, pkChild, kTopObjects);
    for (EnTimeController* pk = pkNode->GetControllers(); pk;) {
        EnTimeController* pkNext = pk->GetNext();
        if (auto* pkOld = EnDynamicCast<EnBoneLODController>(pk)) {
            EnPointer<EnTimeController> spKeep(pkOld);
            ConvertBoneLODController(kStream, pkOld, kTopObjects);
            if (pkOld->GetTarget() == pkNode)
                pkOld->ForgetTarget();
            pkNode->RemoveController(pkOld);
            // Its geometry has gone from the scene (converted, or detached by the clean-up): a file that also lists
            // the controller at the top would otherwise keep pointers to freed objects.
            pkOld->DropLoadHolds();
            pkOld->m_kBoneSets.clear();
            pkOld->m_kSkinSets.clear();
            pkOld->m_kShapes.clear();
            pkOld->m_uNumLODs = 0;
            pkOld->m_iLOD = NO_LOD;
        }
        pk = pkNext;
    }
}

void EnBoneLODController::ConvertBoneLODController(EnStream&, EnBoneLODController* pkOld,
                                                   EnRefArray<EnObject>& kTopObjects)
{
    if (!pkOld)
        return;
    auto* pkNode = EnDynamicCast<EnNode>(pkOld->GetTarget());
    if (!pkNode || pkOld->m_kBoneSets.empty())
        return;
    EnPointer<EnTimeController> spKeep(pkOld);
    EnPointer<EnSkinningLODController> spNew = new EnSkinningLODController;
    pkOld->ForgetTarget();
    pkNode->RemoveController(pkOld);
    spNew->SetTarget(pkNode);
    spNew->SetLODArrayGrowBy(u16(std::min<u32>(pkOld->m_uNumLODs, 0xFFFF)));

    // The coarsest set's bones first: LOD k animates the bones of sets k and above.
    std::vector<EnAVObject*> kBones;
    for (size_t k = pkOld->m_kBoneSets.size(); k-- > 0;) {
        if (const BoneSet* pkSet = pkOld->m_kBoneSets[k].get())
            for (EnNode* pkBone : *pkSet)
                if (std::find(kBones.begin(), kBones.end(), pkBone) == kBones.end())
                    kBones.push_back(pkBone);
        const SkinSet* pkPairs = k < pkOld->m_kSkinSets.size() ? pkOld->m_kSkinSets[k].get() : nullptr;
        spNew->SetLODInfo(u32(k), u32(kBones.size()), pkPairs ? u32(pkPairs->size()) : 0);
    }

    // A geometry named by an earlier pair is cloned beside it, so each pair gets its own skinned mesh.
    std::vector<EnPointer<EnGeometry>> kGeometries;
    for (auto& up : pkOld->m_kSkinSets) {
        if (!up)
            continue;
        for (SkinPair& kPair : *up) {
            EnGeometry* pkGeometry = kPair.m_pkGeometry;
            if (!pkGeometry)
                continue;
            const bool bShared = std::any_of(kGeometries.begin(), kGeometries.end(),
                                             [&](const EnPointer<EnGeometry>& sp) { return sp == pkGeometry; });
            if (bShared) {
                EnNode* pkParent = pkGeometry->GetParent();
                auto* pkClone = EnDynamicCast<EnGeometry>(pkGeometry->Clone());
                if (!pkClone)
                    continue;
                EnPointer<EnGeometry> spClone(pkClone);
                if (pkParent)
                    pkParent->AttachChild(pkClone);
                kPair.m_pkGeometry = pkGeometry = pkClone;
            }
            pkGeometry->SetSkinInstance(kPair.m_spSkin);
            kGeometries.emplace_back(pkGeometry);
        }
    }

    // Each geometry becomes a mesh in its place; the pairs find their meshes through the replacements.
    EnLegacyGeometryConverter kConverter;
    std::unordered_map<const EnGeometry*, EnPointer<EnMesh>> kReplaced;
    for (const EnPointer<EnGeometry>& sp : kGeometries) {
        u32 uPosition = kTopObjects.GetCount();
        for (u32 i = 0; i < kTopObjects.GetCount(); ++i)
            if (kTopObjects.GetAt(i) == sp.Get())
                uPosition = i;
        if (EnPointer<EnMesh> spMesh = kConverter.ReplaceGeometry(sp, kTopObjects, uPosition))
            kReplaced[sp.Get()] = spMesh;
    }
    for (size_t k = 0; k < pkOld->m_kSkinSets.size(); ++k) {
        if (!pkOld->m_kSkinSets[k])
            continue;
        for (const SkinPair& kPair : *pkOld->m_kSkinSets[k]) {
            auto it = kReplaced.find(kPair.m_pkGeometry);
            if (it != kReplaced.end())
                spNew->AddMeshToLOD(u32(k), it->second);
        }
    }
    spNew->SetBones(u32(kBones.size()), kBones.data());
    spNew->ResetLOD();
}
