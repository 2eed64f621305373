// EnTextKeyExtraData: the named moments of a sequence, (time, text) pairs in key order; EnTextKeyFilter picks keys by
// their text.
#pragma once

#include "engine/main/EnExtraData.h"
#include "engine/main/EnRefObject.h"
#include "engine/main/EnSharedString.h"

#include <cstring>
#include <vector>

namespace EnClassRecords
{
inline constexpr EnRTTI EnTextKeyExtraData{"EnTextKeyExtraData", &EnExtraData};
} // namespace EnClassRecords

class EnTextKey
{
public:
    EnTextKey() = default;
    EnTextKey(f32 fTime, const EnFixedString& kText) : m_fTime(fTime), m_kText(kText) {}

    f32 GetTime() const { return m_fTime; }
    void SetTime(f32 f) { m_fTime = f; }
    const EnFixedString& GetText() const { return m_kText; }
    void SetText(const EnFixedString& k) { m_kText = k; }
    // Whether the text begins with "morph:", the keys by which sequences synchronise.
    bool IsMorph() const { return !m_kText.IsNull() && std::strncmp(m_kText.GetString(), "morph:", 6) == 0; }

private:
    f32 m_fTime = 0.0f;
    EnFixedString m_kText;
};

// Says whether a key's text matches; the exact-name filter compares interned handles, not characters.
class EnTextKeyFilter : public EnRefObject
{
public:
    virtual bool Matches(const EnFixedString& kText) const = 0;
};

class EnTextKeyExactFilter : public EnTextKeyFilter
{
public:
    explicit EnTextKeyExactFilter(const EnFixedString& kName) : m_kName(kName) {}
    bool Matches(const EnFixedString& kText) const override { return !kText.IsNull() && kText == m_kName; }

private:
    EnFixedString m_kName;
};

class EnTextKeyExtraData : public EnExtraData
{
    EN_DECLARE_EXTRA_DATA(EnTextKeyExtraData)

public:
    EnTextKeyExtraData() = default;
    EnTextKeyExtraData(const EnTextKey* pkKeys, u32 uCount) { SetKeys(pkKeys, uCount); }

    u32 GetKeyCount() const { return u32(m_kKeys.size()); }
    const EnTextKey* GetKeys() const { return m_kKeys.data(); }
    void SetKeys(const EnTextKey* pkKeys, u32 uCount) { m_kKeys.assign(pkKeys, pkKeys + uCount); }

private:
    std::vector<EnTextKey> m_kKeys;
};
