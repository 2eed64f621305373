// The key-based interpolators: cached evaluation, collapse to a constant pose, time ranges, sequence cuts, streams.
#include "engine/animation/EnKeyInterpolators.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cstring>
#include <type_traits>

using Key = EnAnimationKey;

namespace
{
constexpr f32 NONE = -FLT_MAX;

bool Same(const EnQuaternion& a, const EnQuaternion& b) { return a == b; }
bool Same(const EnPoint3& a, const EnPoint3& b) { return a == b; }
bool Same(const EnColorA& a, const EnColorA& b) { return a == b; }
bool Same(f32 a, f32 b) { return a == b; }
bool Same(u8 a, u8 b) { return a == b; }

void ReadValue(EnStream& s, EnQuaternion& k) { s.Read(k.m_fW), s.Read(k.m_fX), s.Read(k.m_fY), s.Read(k.m_fZ); }
void WriteValue(EnStream& s, const EnQuaternion& k) { s.Write(k.m_fW), s.Write(k.m_fX), s.Write(k.m_fY), s.Write(k.m_fZ); }
void ReadValue(EnStream& s, EnPoint3& k) { s.Read(k.m_fX), s.Read(k.m_fY), s.Read(k.m_fZ); }
void WriteValue(EnStream& s, const EnPoint3& k) { s.Write(k.m_fX), s.Write(k.m_fY), s.Write(k.m_fZ); }
void ReadValue(EnStream& s, EnColorA& k) { s.Read(k.m_fR), s.Read(k.m_fG), s.Read(k.m_fB), s.Read(k.m_fA); }
void WriteValue(EnStream& s, const EnColorA& k) { s.Write(k.m_fR), s.Write(k.m_fG), s.Write(k.m_fB), s.Write(k.m_fA); }
void ReadValue(EnStream& s, f32& f) { s.Read(f); }
void WriteValue(EnStream& s, f32 f) { s.Write(f); }
void ReadValue(EnStream& s, u8& u) { s.Read(u); }
void WriteValue(EnStream& s, u8 u) { s.Write(u); }

// The first key's value of a constant channel (an Euler key by its channels at time 0).
EnQuaternion FirstValue(const EnRotKey* pk, u32 eType)
{
    if (eType != Key::EULER)
        return pk->m_kQuat;
    EnQuaternion k;
    Key::GetCell(Key::ROTATION_KEY, Key::EULER).m_pfnInterpolate(0.0f, pk, pk, &k);
    return k;
}
EnPoint3 FirstValue(const EnPosKey* pk, u32) { return pk->m_kValue; }
EnColorA FirstValue(const EnColorKey* pk, u32) { return pk->m_kColor; }
f32 FirstValue(const EnFloatKey* pk, u32) { return pk->m_fValue; }
u8 FirstValue(const EnBoolKey* pk, u32) { return pk->m_uValue ? 1 : 0; }

// The earliest and latest key times of the three axes of an Euler key.
void EulerRange(const EnRotKey* pk, f32& fBegin, f32& fEnd, bool& bFound)
{
    const EnEulerRotKey& k = *static_cast<const EnEulerRotKey*>(pk);
    for (u32 c = 0; c < 3; ++c) {
        const u32 n = k.m_auiNumKeys[c];
        if (n == 0 || !k.m_apkKeys[c])
            continue;
        const u8 uSize = k.m_aucKeySize[c];
        const f32 fFirst = k.m_apkKeys[c]->m_fTime;
        const f32 fLast = reinterpret_cast<const EnFloatKey*>(reinterpret_cast<const u8*>(k.m_apkKeys[c]) +
                                                              size_t(n - 1) * uSize)->m_fTime;
        fBegin = fFirst < fBegin ? fFirst : fBegin;
        fEnd = fLast > fEnd ? fLast : fEnd;
        bFound = true;
    }
}
void KeyRange(const void* pv, u32 n, u8 uSize, f32& fBegin, f32& fEnd, bool& bFound)
{
    if (!pv || n == 0)
        return;
    const f32 fFirst = *static_cast<const f32*>(pv);
    const f32 fLast = *reinterpret_cast<const f32*>(static_cast<const u8*>(pv) + size_t(n - 1) * uSize);
    fBegin = fFirst < fBegin ? fFirst : fBegin;
    fEnd = fLast > fEnd ? fLast : fEnd;
    bFound = true;
}
} // namespace

//-----------------------------------------------------------------------------
// The shared single-value part
//-----------------------------------------------------------------------------
template <class DATA, class KEY, class V, u32 CONTENT>
inline bool EnValueInterpolatorOf<DATA, KEY, V, CONTENT>::Evaluate(f32 fTime, V& kOut)
{
    // The value is handed out from a local, not read back from the member it was just stored in.
    if (fTime == m_fLastTime) {
        if (!IsValid(m_kValue))
            return false;
        kOut = m_kValue;
        return true;
    }
    V kValue = m_kValue;
    // Linear rotations, the bulk of a match's bones, slerp their segment without the cell table's call.
    bool bLinearRotation = false;
    if constexpr (CONTENT == Key::ROTATION_KEY)
        bLinearRotation = m_spData && m_spData->GetNumKeys() && m_spData->GetKeyType() == Key::LINEAR;
    if (bLinearRotation) {
        const u8 uSize = m_spData->GetKeySize();
        const u8* pu = reinterpret_cast<const u8*>(m_spData->GetKeys());
        const auto Quat = [pu, uSize](u32 i) -> const EnQuaternion& {
            return reinterpret_cast<const EnRotKey*>(pu + size_t(i) * uSize)->m_kQuat;
        };
        u32 i = 0;
        f32 u = 0.0f;
        if constexpr (CONTENT == Key::ROTATION_KEY) {
            if (Key::FindSegment(fTime, pu, m_spData->GetNumKeys(), m_uiLastIdx, uSize, i, u)) {
                // A slerp's result is normalised: never the all -FLT_MAX invalid value. Its two register halves
                // are stored as they come back: gathering them into the local above, to be stored with the time
                // beside it in one wide store, went through the stack and stalled every update.
                const EnQuaternion kSlerp = EnQuaternion::Slerp(u, Quat(i), Quat(i + 1));
                m_fLastTime = fTime;
                m_kValue = kSlerp;
                kOut = kSlerp;
                return true;
            }
            kValue = Quat(i);
        }
    } else if (m_spData && m_spData->GetNumKeys()) {
        const auto kKeyValue = Key::ValueAt(fTime, m_spData->GetKeys(), m_spData->GetKeyType(),
                                            m_spData->GetNumKeys(), m_uiLastIdx, m_spData->GetKeySize());
        if constexpr (std::is_same_v<V, u8>)
            kValue = kKeyValue ? 1 : 0;
        else
            kValue = kKeyValue;
    }
    m_kValue = kValue;
    if (!IsValid(kValue))
        return false;
    m_fLastTime = fTime;
    kOut = kValue;
    return true;
}

template <class DATA, class KEY, class V, u32 CONTENT>
void EnValueInterpolatorOf<DATA, KEY, V, CONTENT>::Collapse()
{
    if (!m_spData)
        return;
    if (m_spData->GetNumKeys() == 0) {
        m_spData = nullptr;
        m_kValue = Invalid();
        return;
    }
    const Key::Cell& kCell = Key::GetCell(CONTENT, m_spData->GetKeyType());
    if (kCell.m_pfnIsConstant && kCell.m_pfnIsConstant(m_spData->GetKeys(), m_spData->GetNumKeys())) {
        m_kValue = FirstValue(m_spData->GetKeys(), m_spData->GetKeyType());
        m_spData = nullptr;
    }
}

template <class DATA, class KEY, class V, u32 CONTENT>
EnPointer<EnInterpolator> EnValueInterpolatorOf<DATA, KEY, V, CONTENT>::GetSequenceInterpolator(f32 fStart, f32 fEnd)
{
    EnPointer<EnInterpolator> sp = EnInterpolator::GetSequenceInterpolator(fStart, fEnd);
    auto* pk = static_cast<EnValueInterpolatorOf*>(sp.Get());
    if (pk && m_spData)
        pk->SetData(m_spData->GetSegmentData(fStart, fEnd));
    if (pk)
        pk->m_uiLastIdx = 0;
    return sp;
}

template <class DATA, class KEY, class V, u32 CONTENT>
void EnValueInterpolatorOf<DATA, KEY, V, CONTENT>::LoadValue(EnStream& kStream)
{
    ReadValue(kStream, m_kValue);
    m_spData = EnDynamicCast<DATA>(kStream.ReadLinkedObject());
}

template <class DATA, class KEY, class V, u32 CONTENT>
void EnValueInterpolatorOf<DATA, KEY, V, CONTENT>::SaveValue(EnStream& kStream) const
{
    WriteValue(kStream, m_kValue);
    kStream.SaveLinkID(m_spData);
}

template <class DATA, class KEY, class V, u32 CONTENT>
bool EnValueInterpolatorOf<DATA, KEY, V, CONTENT>::EqualValue(const EnValueInterpolatorOf& k) const
{
    if (!Same(m_kValue, k.m_kValue) || !m_spData != !k.m_spData)
        return false;
    return !m_spData || m_spData->IsEqual(k.m_spData);
}

template <class DATA, class KEY, class V, u32 CONTENT>
void EnValueInterpolatorOf<DATA, KEY, V, CONTENT>::CopyTo(EnValueInterpolatorOf& k) const
{
    k.m_fLastTime = m_fLastTime;
    k.m_kValue = m_kValue;
    k.m_spData = m_spData;
    k.m_uiLastIdx = m_uiLastIdx;
}

template class EnValueInterpolatorOf<EnRotData, EnRotKey, EnQuaternion, Key::ROTATION_KEY>;
template class EnValueInterpolatorOf<EnPosData, EnPosKey, EnPoint3, Key::POINT3_KEY>;
template class EnValueInterpolatorOf<EnFloatData, EnFloatKey, f32, Key::FLOAT_KEY>;
template class EnValueInterpolatorOf<EnColorData, EnColorKey, EnColorA, Key::COLOR_KEY>;
template class EnValueInterpolatorOf<EnBoolData, EnBoolKey, u8, Key::BOOL_KEY>;

//-----------------------------------------------------------------------------
// The five classes
//-----------------------------------------------------------------------------
#define EN_IMPLEMENT_VALUE_INTERPOLATOR(className, valueName, dataName, viewerValue)                               \
    EnObject* className::CreateObject(const char* const*, u32) { return new className; }                           \
    EnObject* className::CreateClone(EnCloningProcess& kProcess)                                                   \
    {                                                                                                              \
        auto* pk = new className;                                                                                  \
        EnObject::CopyMembers(pk, kProcess);                                                                       \
        CopyTo(*pk);                                                                                               \
        return pk;                                                                                                 \
    }                                                                                                              \
    void className::StreamLoad(EnStream& kStream)                                                                  \
    {                                                                                                              \
        EnKeyBasedInterpolator::StreamLoad(kStream);                                                               \
        LoadValue(kStream);                                                                                        \
    }                                                                                                              \
    void className::StreamLink(EnStream& kStream) { EnKeyBasedInterpolator::StreamLink(kStream); }                 \
    bool className::RegisterStreamables(EnStream& kStream)                                                         \
    {                                                                                                              \
        if (!EnKeyBasedInterpolator::RegisterStreamables(kStream))                                                 \
            return false;                                                                                          \
        if (m_spData)                                                                                              \
            m_spData->RegisterStreamables(kStream);                                                                \
        return true;                                                                                               \
    }                                                                                                              \
    void className::StreamSave(EnStream& kStream)                                                                  \
    {                                                                                                              \
        EnKeyBasedInterpolator::StreamSave(kStream);                                                               \
        SaveValue(kStream);                                                                                        \
    }                                                                                                              \
    bool className::IsEqual(EnObject* pkOther)                                                                     \
    {                                                                                                              \
        return EnKeyBasedInterpolator::IsEqual(pkOther) && EqualValue(*static_cast<className*>(pkOther));          \
    }                                                                                                              \
    void className::GetViewerStrings(EnViewerStringArray* pkStrings)                                               \
    {                                                                                                              \
        EnKeyBasedInterpolator::GetViewerStrings(pkStrings);                                                       \
        EnAppendViewerString(*pkStrings, EnViewerTitleString(#className));                                         \
        EnAppendViewerString(*pkStrings, viewerValue);                                                             \
        EnAppendViewerString(*pkStrings, EnViewerStringPointer(dataName, m_spData.Get()));                         \
    }

EN_IMPLEMENT_VALUE_INTERPOLATOR(EnQuaternionInterpolator, "m_kQuaternionValue", "m_spQuaternionData",
                                EnViewerStringFloat("m_kQuaternionValue.m_fW", m_kValue.m_fW))
EN_IMPLEMENT_VALUE_INTERPOLATOR(EnPoint3Interpolator, "m_kPoint3Value", "m_spPoint3Data",
                                EnViewerStringPoint3("m_kPoint3Value", m_kValue))
EN_IMPLEMENT_VALUE_INTERPOLATOR(EnFloatInterpolator, "m_fFloatValue", "m_spFloatData",
                                EnViewerStringFloat("m_fFloatValue", m_kValue))
EN_IMPLEMENT_VALUE_INTERPOLATOR(EnColorInterpolator, "m_kColorValue", "m_spColorData",
                                EnViewerStringColorA("m_kColorValue", m_kValue))
EN_IMPLEMENT_VALUE_INTERPOLATOR(EnBoolInterpolator, "m_bBoolValue", "m_spBoolData",
                                EnViewerStringUChar("m_bBoolValue", m_kValue))

#undef EN_IMPLEMENT_VALUE_INTERPOLATOR

bool EnQuaternionInterpolator::Update(f32 fTime, EnObjectNET*, EnQuaternion& k)
{
    return Evaluate(fTime, k);
}
bool EnPoint3Interpolator::Update(f32 fTime, EnObjectNET*, EnPoint3& k)
{
    return Evaluate(fTime, k);
}
bool EnFloatInterpolator::Update(f32 fTime, EnObjectNET*, f32& f)
{
    return Evaluate(fTime, f);
}
bool EnColorInterpolator::Update(f32 fTime, EnObjectNET*, EnColorA& k)
{
    return Evaluate(fTime, k);
}
bool EnBoolInterpolator::Update(f32 fTime, EnObjectNET*, bool& b)
{
    u8 uValue = 0;
    const bool bValid = Evaluate(fTime, uValue);
    b = bValid && uValue == 1;
    return bValid;
}

void EnQuaternionInterpolator::GetActiveTimeRange(f32& fBegin, f32& fEnd) const
{
    fBegin = FLT_MAX, fEnd = -FLT_MAX;
    bool bFound = false;
    if (m_spData && m_spData->GetNumKeys()) {
        if (m_spData->GetKeyType() == Key::EULER)
            EulerRange(m_spData->GetKeys(), fBegin, fEnd, bFound);
        else
            KeyRange(m_spData->GetKeys(), m_spData->GetNumKeys(), m_spData->GetKeySize(), fBegin, fEnd, bFound);
    }
    if (!bFound)
        fBegin = fEnd = 0.0f;
}

//-----------------------------------------------------------------------------
// The bool timeline
//-----------------------------------------------------------------------------
EnObject* EnBoolTimelineInterpolator::CreateObject(const char* const*, u32)
{
    return new EnBoolTimelineInterpolator;
}
EnObject* EnBoolTimelineInterpolator::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnBoolTimelineInterpolator;
    EnObject::CopyMembers(pk, kProcess);
    CopyTo(*pk);
    return pk;
}
void EnBoolTimelineInterpolator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnBoolInterpolator::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnBoolTimelineInterpolator"));
}

bool EnBoolTimelineInterpolator::Update(f32 fTime, EnObjectNET* pkTarget, bool& b)
{
    if (fTime == m_fLastTime)
        return EnBoolInterpolator::Update(fTime, pkTarget, b);
    const u32 n = m_spData ? m_spData->GetNumKeys() : 0;
    if (n > 0) {
        const EnBoolKey* pk = m_spData->GetKeys();
        const u8 uSize = m_spData->GetKeySize();
        m_uiPreviousIdx = m_uiLastIdx;
        const u8 s = Key::ValueAt(fTime, pk, m_spData->GetKeyType(), n, m_uiLastIdx, uSize) ? 1 : 0;
        const u32 c = m_uiLastIdx, p = m_uiPreviousIdx < n ? m_uiPreviousIdx : n - 1;
        u8 r = s;
        if (s == m_bPreviousValue) {
            auto Passed = [&](u32 i) {
                return (reinterpret_cast<const EnBoolKey*>(reinterpret_cast<const u8*>(pk) + size_t(i) * uSize)
                            ->m_uValue != 0) != (s != 0);
            };
            bool bFound = false;
            if (c >= p) {
                for (u32 i = p + 1; i < c && i < n && !bFound; ++i)
                    bFound = Passed(i);
            } else {
                for (u32 i = p + 1; i < n && !bFound; ++i)
                    bFound = Passed(i);
                for (u32 i = 0; i < c && !bFound; ++i)
                    bFound = Passed(i);
            }
            if (bFound)
                r = s ? 0 : 1;
        }
        m_kValue = r;
        m_bPreviousValue = s;
    }
    if (m_kValue == 2) {
        b = false;
        return false;
    }
    b = m_kValue == 1;
    m_fLastTime = fTime;
    return true;
}

//-----------------------------------------------------------------------------
// The transform interpolator
//-----------------------------------------------------------------------------
EnObject* EnTransformInterpolator::CreateObject(const char* const*, u32)
{
    return new EnTransformInterpolator;
}

EnObject* EnTransformInterpolator::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnTransformInterpolator;
    EnObject::CopyMembers(pk, kProcess);
    pk->m_fLastTime = m_fLastTime;
    pk->m_kTransformValue = m_kTransformValue;
    pk->m_spTransformData = m_spTransformData;
    pk->m_uiLastTransIdx = m_uiLastTransIdx;
    pk->m_uiLastRotIdx = m_uiLastRotIdx;
    pk->m_uiLastScaleIdx = m_uiLastScaleIdx;
    return pk;
}

void EnTransformInterpolator::SetTransformData(EnTransformData* pkData)
{
    m_spTransformData = pkData;
    m_uiLastTransIdx = m_uiLastRotIdx = m_uiLastScaleIdx = 0;
}

EnPosKey* EnTransformInterpolator::GetPosData(u32& uCount, u32& eType, u8& uSize) const
{
    uCount = GetKeyCount(0), eType = GetKeyType(0), uSize = GetKeyStride(0);
    return static_cast<EnPosKey*>(GetKeyArray(0));
}

bool EnTransformInterpolator::Update(f32 fTime, EnObjectNET*, EnQuatTransform& kOut)
{
    EnQuatTransform& k = m_kTransformValue;
    const bool bCached = fTime == m_fLastTime;
    if (!bCached && m_spTransformData) {
        const EnTransformData& d = *m_spTransformData;
        if (d.GetNumPosKeys())
            k.SetTranslate(Key::ValueAt(fTime, d.GetPosKeys(), d.GetPosType(), d.GetNumPosKeys(), m_uiLastTransIdx,
                                        d.GetPosKeySize()));
        if (d.GetNumRotKeys())
            k.SetRotate(Key::ValueAt(fTime, d.GetRotKeys(), d.GetRotType(), d.GetNumRotKeys(), m_uiLastRotIdx,
                                     d.GetRotKeySize()));
        if (d.GetNumScaleKeys())
            k.SetScale(Key::ValueAt(fTime, d.GetScaleKeys(), d.GetScaleType(), d.GetNumScaleKeys(), m_uiLastScaleIdx,
                                    d.GetScaleKeySize()));
    }
    kOut = k;
    const bool bValid = k.IsTranslateValid() || k.IsRotateValid() || k.IsScaleValid();
    if (bValid)
        m_fLastTime = fTime;
    return bValid;
}

void EnTransformInterpolator::Collapse()
{
    if (!m_spTransformData)
        return;
    EnTransformData& d = *m_spTransformData;
    EnQuatTransform t;
    const Key::Cell& kPos = Key::GetCell(Key::POINT3_KEY, d.GetPosType());
    if (d.GetNumPosKeys() && kPos.m_pfnIsConstant && kPos.m_pfnIsConstant(d.GetPosKeys(), d.GetNumPosKeys())) {
        t.SetTranslate(d.GetPosKeys()->m_kValue);
        d.ReplacePosKeys(nullptr, 0, 0);
    } else if (m_kTransformValue.IsTranslateValid()) {
        t.SetTranslate(m_kTransformValue.GetTranslate());
    }
    const Key::Cell& kRot = Key::GetCell(Key::ROTATION_KEY, d.GetRotType());
    if (d.GetNumRotKeys() && kRot.m_pfnIsConstant && kRot.m_pfnIsConstant(d.GetRotKeys(), d.GetNumRotKeys())) {
        t.SetRotate(FirstValue(d.GetRotKeys(), d.GetRotType()));
        d.ReplaceRotKeys(nullptr, 0, 0);
    } else if (m_kTransformValue.IsRotateValid()) {
        t.SetRotate(m_kTransformValue.GetRotate());
    }
    const Key::Cell& kScale = Key::GetCell(Key::FLOAT_KEY, d.GetScaleType());
    if (d.GetNumScaleKeys() && kScale.m_pfnIsConstant &&
        kScale.m_pfnIsConstant(d.GetScaleKeys(), d.GetNumScaleKeys())) {
        t.SetScale(d.GetScaleKeys()->m_fValue);
        d.ReplaceScaleKeys(nullptr, 0, 0);
    } else if (m_kTransformValue.IsScaleValid()) {
        t.SetScale(m_kTransformValue.GetScale());
    }
    if (!d.GetNumPosKeys() && !d.GetNumRotKeys() && !d.GetNumScaleKeys())
        m_spTransformData = nullptr;
    m_kTransformValue = t;
}

void EnTransformInterpolator::GetActiveTimeRange(f32& fBegin, f32& fEnd) const
{
    fBegin = FLT_MAX, fEnd = -FLT_MAX;
    bool bFound = false;
    if (const EnTransformData* pd = m_spTransformData) {
        KeyRange(pd->GetPosKeys(), pd->GetNumPosKeys(), pd->GetPosKeySize(), fBegin, fEnd, bFound);
        if (pd->GetNumRotKeys() && pd->GetRotType() == Key::EULER)
            EulerRange(pd->GetRotKeys(), fBegin, fEnd, bFound);
        else
            KeyRange(pd->GetRotKeys(), pd->GetNumRotKeys(), pd->GetRotKeySize(), fBegin, fEnd, bFound);
        KeyRange(pd->GetScaleKeys(), pd->GetNumScaleKeys(), pd->GetScaleKeySize(), fBegin, fEnd, bFound);
    }
    if (!bFound)
        fBegin = fEnd = 0.0f;
}

void EnTransformInterpolator::GuaranteeTimeRange(f32 fStart, f32 fEnd)
{
    if (m_spTransformData)
        m_spTransformData->GuaranteeKeys(fStart, fEnd);
}

EnPointer<EnInterpolator> EnTransformInterpolator::GetSequenceInterpolator(f32 fStart, f32 fEnd)
{
    EnPointer<EnInterpolator> sp = EnInterpolator::GetSequenceInterpolator(fStart, fEnd);
    auto* pk = static_cast<EnTransformInterpolator*>(sp.Get());
    if (pk && m_spTransformData)
        pk->SetTransformData(m_spTransformData->GetSegmentData(fStart, fEnd));
    else if (pk)
        pk->SetTransformData(nullptr);
    return sp;
}

u32 EnTransformInterpolator::GetKeyCount(u16 c) const
{
    const EnTransformData* pd = m_spTransformData;
    if (!pd)
        return 0;
    return c == 0 ? pd->GetNumPosKeys() : c == 1 ? pd->GetNumRotKeys() : c == 2 ? pd->GetNumScaleKeys() : 0;
}
u32 EnTransformInterpolator::GetKeyType(u16 c) const
{
    const EnTransformData* pd = m_spTransformData;
    if (!pd)
        return 0;
    return c == 0 ? pd->GetPosType() : c == 1 ? pd->GetRotType() : c == 2 ? pd->GetScaleType() : 0;
}
u32 EnTransformInterpolator::GetKeyContent(u16 c) const
{
    return c == 0 ? Key::POINT3_KEY : c == 1 ? Key::ROTATION_KEY : c == 2 ? Key::FLOAT_KEY : NO_CONTENT;
}
void* EnTransformInterpolator::GetKeyArray(u16 c) const
{
    const EnTransformData* pd = m_spTransformData;
    if (!pd)
        return nullptr;
    return c == 0   ? static_cast<void*>(pd->GetPosKeys())
           : c == 1 ? static_cast<void*>(pd->GetRotKeys())
           : c == 2 ? static_cast<void*>(pd->GetScaleKeys())
                    : nullptr;
}
u8 EnTransformInterpolator::GetKeyStride(u16 c) const
{
    const EnTransformData* pd = m_spTransformData;
    if (!pd)
        return 0;
    return c == 0 ? pd->GetPosKeySize() : c == 1 ? pd->GetRotKeySize() : c == 2 ? pd->GetScaleKeySize() : 0;
}
bool EnTransformInterpolator::GetChannelPosed(u16 c) const
{
    if (c > 2 || (m_spTransformData && GetKeyCount(c)))
        return false;
    return c == 0 ? m_kTransformValue.IsTranslateValid()
                  : c == 1 ? m_kTransformValue.IsRotateValid() : m_kTransformValue.IsScaleValid();
}

void EnTransformInterpolator::StreamLoad(EnStream& kStream)
{
    EnKeyBasedInterpolator::StreamLoad(kStream);
    EnPoint3 kT;
    EnQuaternion kR;
    f32 fS = NONE;
    ReadValue(kStream, kT);
    ReadValue(kStream, kR);
    kStream.Read(fS);
    m_kTransformValue.SetTranslate(kT);
    m_kTransformValue.SetRotate(kR);
    m_kTransformValue.SetScale(fS);
    m_spTransformData = EnDynamicCast<EnTransformData>(kStream.ReadLinkedObject());
}

void EnTransformInterpolator::StreamLink(EnStream& kStream)
{
    EnKeyBasedInterpolator::StreamLink(kStream);
}

bool EnTransformInterpolator::RegisterStreamables(EnStream& kStream)
{
    if (!EnKeyBasedInterpolator::RegisterStreamables(kStream))
        return false;
    if (m_spTransformData)
        m_spTransformData->RegisterStreamables(kStream);
    return true;
}

void EnTransformInterpolator::StreamSave(EnStream& kStream)
{
    EnKeyBasedInterpolator::StreamSave(kStream);
    WriteValue(kStream, m_kTransformValue.GetTranslate());
    WriteValue(kStream, m_kTransformValue.GetRotate());
    kStream.Write(m_kTransformValue.GetScale());
    kStream.SaveLinkID(m_spTransformData);
}

bool EnTransformInterpolator::IsEqual(EnObject* pkOther)
{
    if (!EnKeyBasedInterpolator::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnTransformInterpolator*>(pkOther);
    return AreTransformsEqual(m_kTransformValue, m_spTransformData, pk->m_kTransformValue, pk->m_spTransformData);
}

bool EnTransformInterpolator::AreTransformsEqual(const EnQuatTransform& a, EnTransformData* pkA,
                                                 const EnQuatTransform& b, EnTransformData* pkB)
{
    if (!(a.GetTranslate() == b.GetTranslate()) || !(a.GetRotate() == b.GetRotate()) || a.GetScale() != b.GetScale())
        return false;
    if (!pkA != !pkB)
        return false;
    return !pkA || pkA->IsEqual(pkB);
}

void EnTransformInterpolator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnKeyBasedInterpolator::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnTransformInterpolator"));
    AppendTransformViewerStrings(pkStrings, m_kTransformValue, m_spTransformData);
}

void EnTransformInterpolator::AppendTransformViewerStrings(EnViewerStringArray* pkStrings, const EnQuatTransform& k,
                                                           EnTransformData* pkData)
{
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnQuatTransform"));
    EnAppendViewerString(*pkStrings, EnViewerStringPoint3("m_kTranslate", k.GetTranslate()));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_kRotate", k.GetRotate().m_fW));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fScale", k.GetScale()));
    if (pkData)
        pkData->GetViewerStrings(pkStrings);
}

void EnTransformInterpolator::SetPoseValue(const EnQuatTransform& k)
{
    if (k.IsRotateValid()) {
        m_kTransformValue.SetRotate(k.GetRotate());
        if (m_spTransformData)
            m_spTransformData->ReplaceRotKeys(nullptr, 0, m_spTransformData->GetRotType());
    }
    if (k.IsScaleValid()) {
        m_kTransformValue.SetScale(k.GetScale());
        if (m_spTransformData)
            m_spTransformData->ReplaceScaleKeys(nullptr, 0, m_spTransformData->GetScaleType());
    }
    if (k.IsTranslateValid()) {
        m_kTransformValue.SetTranslate(k.GetTranslate());
        if (m_spTransformData)
            m_spTransformData->ReplacePosKeys(nullptr, 0, m_spTransformData->GetPosType());
    }
}
