// EnFloatData, EnPosData, EnRotData, EnColorData, EnBoolData: the shared, reference-counted owners of one key channel
// each, loaded from engine files and played by the interpolators. A key data object is never copied by cloning.
#pragma once

#include "engine/animation/EnKeyChannel.h"
#include "engine/main/EnObject.h"

namespace EnClassRecords
{
inline constexpr EnRTTI EnFloatData{"EnFloatData", &EnObject};
inline constexpr EnRTTI EnPosData{"EnPosData", &EnObject};
inline constexpr EnRTTI EnRotData{"EnRotData", &EnObject};
inline constexpr EnRTTI EnColorData{"EnColorData", &EnObject};
inline constexpr EnRTTI EnBoolData{"EnBoolData", &EnObject};
} // namespace EnClassRecords

// The part the five share: the channel of one value type and its operations.
template <u32 CONTENT, class KEY>
class EnKeyDataOf : public EnObject
{
public:
    ~EnKeyDataOf() override { m_kChannel.Clear(CONTENT); }

    KEY* GetKeys() const { return static_cast<KEY*>(m_kChannel.m_pvKeys); }
    u32 GetNumKeys() const { return m_kChannel.m_uiNumKeys; }
    u32 GetKeyType() const { return m_kChannel.m_eType; }
    u8 GetKeySize() const { return m_kChannel.m_ucKeySize; }
    void ReplaceKeys(KEY* pkKeys, u32 uCount, u32 eType) { m_kChannel.Replace(CONTENT, pkKeys, uCount, eType); }
    void GuaranteeKeys(f32 fStart, f32 fEnd) { m_kChannel.GuaranteeKeys(CONTENT, fStart, fEnd); }
    const EnKeyChannel& GetChannel() const { return m_kChannel; }

protected:
    EnKeyChannel m_kChannel;
};

#define EN_DECLARE_KEY_DATA(className, content, key)                                                               \
    class className : public EnKeyDataOf<EnAnimationKey::content, key>                                             \
    {                                                                                                              \
        EN_DECLARE_RTTI(className)                                                                                 \
        EN_DECLARE_STREAM                                                                                          \
                                                                                                                   \
    public:                                                                                                        \
        static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);                                \
        /* A copy whose keys are those in [start, end], moved to start at 0. */                                   \
        EnPointer<className> GetSegmentData(f32 fStart, f32 fEnd);                                                 \
    };

EN_DECLARE_KEY_DATA(EnFloatData, FLOAT_KEY, EnFloatKey)
EN_DECLARE_KEY_DATA(EnPosData, POINT3_KEY, EnPosKey)
EN_DECLARE_KEY_DATA(EnRotData, ROTATION_KEY, EnRotKey)
EN_DECLARE_KEY_DATA(EnColorData, COLOR_KEY, EnColorKey)
EN_DECLARE_KEY_DATA(EnBoolData, BOOL_KEY, EnBoolKey)

#undef EN_DECLARE_KEY_DATA
