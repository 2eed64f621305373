// EnSequenceData: one animation sequence of a keyframe (KF) file, the file's first object: its name and the key
// times it spans. Least form until the evaluators land: it animates nothing, but its players read its length and
// run their time over it.
#pragma once

#include "engine/main/EnSharedString.h"
#include "engine/main/EnObject.h"

namespace EnClassRecords
{
// Beside its class: the animation library's own classes keep their records with them.
inline constexpr EnRTTI EnSequenceData{"EnSequenceData", &EnObject};
} // namespace EnClassRecords

class EnSequenceData : public EnObject
{
    EN_DECLARE_RTTI(EnSequenceData)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);

    EnSequenceData() = default;
    EnSequenceData(const EnFixedString& kName, f32 fBeginKeyTime, f32 fEndKeyTime);

    const EnFixedString& GetName() const { return m_kName; }
    void SetName(const EnFixedString& kName) { m_kName = kName; }
    f32 GetBeginKeyTime() const { return m_fBeginKeyTime; }
    f32 GetEndKeyTime() const { return m_fEndKeyTime; }
    void SetKeyTimes(f32 fBegin, f32 fEnd);
    // End minus begin; 0 when a file gave times that are not finite or end before they begin.
    f32 GetLength() const;

private:
    EnFixedString m_kName;
    f32 m_fBeginKeyTime = 0.0f;
    f32 m_fEndKeyTime = 0.0f;
};
