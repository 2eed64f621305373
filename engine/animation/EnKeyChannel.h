// EnKeyChannel: one owned key array with its count, kind and key size, as the key data objects hold them: replaced,
// streamed, compared, completed at two times and cut to a time range through the key table.
#pragma once

#include "engine/animation/EnAnimationKey.h"

class EnStream;

struct EnKeyChannel
{
    u32 m_uiNumKeys = 0;
    void* m_pvKeys = nullptr;
    u32 m_eType = 0;
    u8 m_ucKeySize = 0;

    // Deletes the current array (clearing an Euler key first) and takes the new one when it has keys.
    void Replace(u32 eContent, void* pvKeys, u32 uCount, u32 eType);
    void Clear(u32 eContent) { Replace(eContent, nullptr, 0, 0); }
    // Count, then kind (or the implied kind when the file has none) and keys; false when the load failed.
    bool Load(EnStream& kStream, u32 eContent, bool bReadKind = true, u32 eImpliedType = EnAnimationKey::STEP);
    void Save(EnStream& kStream, u32 eContent) const;
    bool IsEqual(u32 eContent, const EnKeyChannel& k) const;
    void GuaranteeKeys(u32 eContent, f32 fStart, f32 fEnd);
    // The keys in [start, end] moved to start at 0 replace the destination's (none leaves it empty).
    void CopyRangeInto(u32 eContent, f32 fStart, f32 fEnd, EnKeyChannel& kDest) const;
};
