// EnAVObjectPalette: the default palette's map, its filling from the scene, cloning and stream record.
#include "engine/main/EnAVObjectPalette.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cstring>

void EnAVObjectPalette::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnAVObjectPalette"));
}

EnObject* EnDefaultAVObjectPalette::CreateObject(const char* const*, u32)
{
    return new EnDefaultAVObjectPalette;
}

EnDefaultAVObjectPalette::~EnDefaultAVObjectPalette()
{
    DropLoadHolds();
    RemoveAll();
}

void EnDefaultAVObjectPalette::DropLoadHolds()
{
    if (!m_bLoadHolds)
        return;
    m_bLoadHolds = false;
    EnDropRef(m_pkScene);
    for (Item* pkHead : m_apkBuckets)
        for (Item* pk = pkHead; pk; pk = pk->m_pkNext)
            EnDropRef(pk->m_pkObject);
}

void EnDefaultAVObjectPalette::PostLinkObject(EnStream& kStream)
{
    EnAVObjectPalette::PostLinkObject(kStream);
    if (!m_bLoadHolds)
        return;
    m_bLoadHolds = false;
    EnAVObject* pkScene = m_pkScene;
    if (pkScene && !kStream.IsUnderTopObject(pkScene))
        m_pkScene = nullptr;
    EnDropRef(pkScene);
    for (Item*& pkHead : m_apkBuckets)
        for (Item** ppk = &pkHead; *ppk;) {
            Item* pk = *ppk;
            EnAVObject* pkObject = pk->m_pkObject;
            if (kStream.IsUnderTopObject(pkObject)) {
                ppk = &pk->m_pkNext;
            } else {
                *ppk = pk->m_pkNext;
                EnMemFree(pk->m_pcKey);
                EnDelete(pk);
                --m_uCount;
            }
            EnDropRef(pkObject);
        }
}

u32 EnDefaultAVObjectPalette::Bucket(const char* pcName)
{
    u32 h = 0;
    for (const char* pc = pcName; *pc; ++pc)
        h = h * 33 + u32(i32(i8(*pc)));
    return h % BUCKETS;
}

EnDefaultAVObjectPalette::Item* EnDefaultAVObjectPalette::Find(const char* pcName) const
{
    for (Item* pk = m_apkBuckets[Bucket(pcName)]; pk; pk = pk->m_pkNext)
        if (std::strcmp(pk->m_pcKey, pcName) == 0)
            return pk;
    return nullptr;
}

void EnDefaultAVObjectPalette::RemoveAll()
{
    for (Item*& pkHead : m_apkBuckets)
        while (pkHead) {
            Item* pkNext = pkHead->m_pkNext;
            EnMemFree(pkHead->m_pcKey);
            EnDelete(pkHead);
            pkHead = pkNext;
        }
    m_uCount = 0;
}

EnAVObject* EnDefaultAVObjectPalette::GetAVObject(const char* pcName)
{
    if (!pcName)
        return nullptr;
    if (Item* pk = Find(pcName))
        return pk->m_pkObject;
    if (!m_pkScene)
        return nullptr;
    EnAVObject* pkFound = m_pkScene->GetObjectByName(EnFixedString(pcName));
    if (pkFound)
        SetAVObject(pcName, pkFound);
    return pkFound;
}

void EnDefaultAVObjectPalette::SetAVObject(const char* pcName, EnAVObject* pkObject)
{
    if (!pcName)
        return;
    const u32 b = Bucket(pcName);
    if (!pkObject) {
        for (Item** ppk = &m_apkBuckets[b]; *ppk; ppk = &(*ppk)->m_pkNext)
            if (std::strcmp((*ppk)->m_pcKey, pcName) == 0) {
                Item* pk = *ppk;
                *ppk = pk->m_pkNext;
                EnMemFree(pk->m_pcKey);
                EnDelete(pk);
                --m_uCount;
                return;
            }
        return;
    }
    if (Item* pk = Find(pcName)) {
        pk->m_pkObject = pkObject;
        return;
    }
    const size_t uLength = std::strlen(pcName);
    char* pcKey = static_cast<char*>(EnMemMalloc(uLength + 1));
    std::memcpy(pcKey, pcName, uLength + 1);
    m_apkBuckets[b] = EnNew<Item>(Item{pcKey, pkObject, m_apkBuckets[b]});
    ++m_uCount;
}

void EnDefaultAVObjectPalette::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnObject::CopyMembers(pkClone, kProcess);
}

EnObject* EnDefaultAVObjectPalette::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnDefaultAVObjectPalette;
    CopyMembers(pk, kProcess);
    return pk;
}

void EnDefaultAVObjectPalette::ProcessClone(EnCloningProcess& kProcess)
{
    EnObject::ProcessClone(kProcess);
    auto* pkClone = static_cast<EnDefaultAVObjectPalette*>(kProcess.FindClone(this));
    if (!pkClone || pkClone == this)
        return;
    // A root that was not cloned leaves the clone without one.
    pkClone->m_pkScene = m_pkScene ? static_cast<EnAVObject*>(kProcess.FindClone(m_pkScene)) : nullptr;
    for (Item* pkHead : m_apkBuckets)
        for (Item* pk = pkHead; pk; pk = pk->m_pkNext)
            if (auto* pkObject = static_cast<EnAVObject*>(kProcess.FindClone(pk->m_pkObject)))
                pkClone->SetAVObject(pk->m_pcKey, pkObject);
}

void EnDefaultAVObjectPalette::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    DropLoadHolds();
    RemoveAll();
    u32 uRoot = EnStream::NULL_LINK_ID;
    kStream.Read(uRoot);
    // Ids are resolved at once; one naming no object of the file, or no scene object, is dropped.
    m_pkScene = EnDynamicCast<EnAVObject>(kStream.FindLoadedObject(uRoot));
    EnAddRef(m_pkScene);
    m_bLoadHolds = true;
    u32 uCount = 0;
    kStream.Read(uCount);
    if (!kStream.CheckRoom(u64(uCount) * 8, "palette entry count"))
        return;
    for (u32 i = 0; i < uCount && !kStream.HasFailed(); ++i) {
        char* pcName = kStream.LoadCString();
        u32 uID = EnStream::NULL_LINK_ID;
        kStream.Read(uID);
        EnAVObject* pkObject = EnDynamicCast<EnAVObject>(kStream.FindLoadedObject(uID));
        if (pcName && pkObject) {
            // Each mapped object is held once; a repeated name gives back the hold of the object it replaces.
            EnAddRef(pkObject);
            if (Item* pkOld = Find(pcName))
                EnDropRef(pkOld->m_pkObject);
            SetAVObject(pcName, pkObject);
        }
        EnMemFree(pcName);
    }
}

void EnDefaultAVObjectPalette::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
}

bool EnDefaultAVObjectPalette::RegisterStreamables(EnStream& kStream)
{
    return EnObject::RegisterStreamables(kStream);
}

void EnDefaultAVObjectPalette::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.SaveLinkID(m_pkScene);
    kStream.Write(m_uCount);
    for (Item* pkHead : m_apkBuckets)
        for (Item* pk = pkHead; pk; pk = pk->m_pkNext) {
            kStream.SaveCString(pk->m_pcKey);
            kStream.SaveLinkID(pk->m_pkObject);
        }
}

bool EnDefaultAVObjectPalette::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnDefaultAVObjectPalette*>(pkOther);
    if (m_uCount != pk->m_uCount)
        return false;
    for (Item* pkHead : m_apkBuckets)
        for (Item* pkItem = pkHead; pkItem; pkItem = pkItem->m_pkNext)
            if (!pk->GetAVObject(pkItem->m_pcKey))
                return false;
    return true;
}

void EnDefaultAVObjectPalette::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnAVObjectPalette::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnDefaultAVObjectPalette"));
}
