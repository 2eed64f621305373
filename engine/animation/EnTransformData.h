// EnTransformData: the three key channels of a transform (rotation, position, scale), shared by the transform
// interpolators. Older files name it "EnKeyframeData".
#pragma once

#include "engine/animation/EnKeyChannel.h"
#include "engine/main/EnObject.h"

namespace EnClassRecords
{
inline constexpr EnRTTI EnTransformData{"EnTransformData", &EnObject};
} // namespace EnClassRecords

class EnTransformData : public EnObject
{
    EN_DECLARE_RTTI(EnTransformData)
    EN_DECLARE_STREAM

public:
    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);
    ~EnTransformData() override;

    EnRotKey* GetRotKeys() const { return static_cast<EnRotKey*>(m_kRot.m_pvKeys); }
    u32 GetNumRotKeys() const { return m_kRot.m_uiNumKeys; }
    u32 GetRotType() const { return m_kRot.m_eType; }
    u8 GetRotKeySize() const { return m_kRot.m_ucKeySize; }
    EnPosKey* GetPosKeys() const { return static_cast<EnPosKey*>(m_kPos.m_pvKeys); }
    u32 GetNumPosKeys() const { return m_kPos.m_uiNumKeys; }
    u32 GetPosType() const { return m_kPos.m_eType; }
    u8 GetPosKeySize() const { return m_kPos.m_ucKeySize; }
    EnFloatKey* GetScaleKeys() const { return static_cast<EnFloatKey*>(m_kScale.m_pvKeys); }
    u32 GetNumScaleKeys() const { return m_kScale.m_uiNumKeys; }
    u32 GetScaleType() const { return m_kScale.m_eType; }
    u8 GetScaleKeySize() const { return m_kScale.m_ucKeySize; }

    void ReplaceRotKeys(EnRotKey* pkKeys, u32 uCount, u32 eType);
    void ReplacePosKeys(EnPosKey* pkKeys, u32 uCount, u32 eType);
    void ReplaceScaleKeys(EnFloatKey* pkKeys, u32 uCount, u32 eType);
    void GuaranteeKeys(f32 fStart, f32 fEnd);
    EnPointer<EnTransformData> GetSegmentData(f32 fStart, f32 fEnd);

private:
    EnKeyChannel m_kRot;
    EnKeyChannel m_kPos;
    EnKeyChannel m_kScale;
};
