// EnKeyChannel: the key data objects' arrays through the key table.
#include "engine/animation/EnKeyChannel.h"

#include "engine/main/EnStream.h"

void EnKeyChannel::Replace(u32 eContent, void* pvKeys, u32 uCount, u32 eType)
{
    const EnAnimationKey::Cell& kOld = EnAnimationKey::GetCell(eContent, m_eType);
    if (m_pvKeys) {
        if (eContent == EnAnimationKey::ROTATION_KEY && m_eType == EnAnimationKey::EULER)
            EnAnimationKey::ClearEulerKey(*static_cast<EnEulerRotKey*>(m_pvKeys));
        if (kOld.m_pfnDeleteArray)
            kOld.m_pfnDeleteArray(m_pvKeys);
    }
    if (pvKeys && uCount) {
        m_pvKeys = pvKeys;
        m_uiNumKeys = uCount;
        m_eType = eType;
        m_ucKeySize = EnAnimationKey::GetKeySize(eContent, eType);
    } else {
        m_pvKeys = nullptr;
        m_uiNumKeys = 0;
        m_eType = 0;
        m_ucKeySize = 0;
    }
}

bool EnKeyChannel::Load(EnStream& kStream, u32 eContent, bool bReadKind, u32 eImpliedType)
{
    u32 uCount = 0;
    kStream.Read(uCount);
    if (uCount == 0 || kStream.HasFailed())
        return !kStream.HasFailed();
    u32 eType = eImpliedType;
    if (bReadKind)
        kStream.Read(eType);
    const EnAnimationKey::Cell& kCell = EnAnimationKey::GetCell(eContent, eType);
    if (kStream.HasFailed() || !kCell.m_pfnLoadKeys) {
        kStream.SetDamaged("a key array names a key kind its value type does not have");
        return false;
    }
    void* pvKeys = kCell.m_pfnLoadKeys(kStream, uCount);
    if (kStream.HasFailed()) {
        if (pvKeys && kCell.m_pfnDeleteArray) {
            if (eContent == EnAnimationKey::ROTATION_KEY && eType == EnAnimationKey::EULER)
                EnAnimationKey::ClearEulerKey(*static_cast<EnEulerRotKey*>(pvKeys));
            kCell.m_pfnDeleteArray(pvKeys);
        }
        return false;
    }
    // An Euler array holds one key whatever count the file gave.
    if (eType == EnAnimationKey::EULER)
        uCount = pvKeys ? 1 : 0;
    if (pvKeys && kCell.m_pfnFillDerived)
        kCell.m_pfnFillDerived(pvKeys, uCount, kCell.m_uKeySize);
    Replace(eContent, pvKeys, uCount, eType);
    return true;
}

void EnKeyChannel::Save(EnStream& kStream, u32 eContent) const
{
    kStream.Write(m_uiNumKeys);
    if (m_uiNumKeys)
        kStream.Write(m_eType);
    const EnAnimationKey::Cell& kCell = EnAnimationKey::GetCell(eContent, m_eType);
    if (m_uiNumKeys && kCell.m_pfnSaveKeys)
        kCell.m_pfnSaveKeys(kStream, m_pvKeys, m_uiNumKeys);
}

bool EnKeyChannel::IsEqual(u32 eContent, const EnKeyChannel& k) const
{
    if (m_uiNumKeys != k.m_uiNumKeys || m_eType != k.m_eType || m_ucKeySize != k.m_ucKeySize)
        return false;
    const EnAnimationKey::Cell& kCell = EnAnimationKey::GetCell(eContent, m_eType);
    for (u32 i = 0; i < m_uiNumKeys; ++i)
        if (!kCell.m_pfnKeysEqual(static_cast<const u8*>(m_pvKeys) + size_t(i) * m_ucKeySize,
                                  static_cast<const u8*>(k.m_pvKeys) + size_t(i) * m_ucKeySize))
            return false;
    return true;
}

void EnKeyChannel::GuaranteeKeys(u32 eContent, f32 fStart, f32 fEnd)
{
    if (m_uiNumKeys == 0)
        return;
    EnAnimationKey::GuaranteeKeysAt(eContent, m_eType, m_pvKeys, m_uiNumKeys, fStart, fEnd);
}

void EnKeyChannel::CopyRangeInto(u32 eContent, f32 fStart, f32 fEnd, EnKeyChannel& kDest) const
{
    if (m_uiNumKeys == 0)
        return;
    void* pvNew = nullptr;
    u32 uNew = 0;
    EnAnimationKey::CopyKeysInRange(eContent, m_eType, m_pvKeys, m_uiNumKeys, fStart, fEnd, pvNew, uNew);
    kDest.Replace(eContent, pvNew, uNew, m_eType);
}
