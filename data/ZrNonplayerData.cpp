// ZrNonplayerData: one of the user's club's non-players — its Nonplayers row, its type for scripts and the run-time
// mood state kept in a companion cache.
#include "data/ZrNonplayerData.h"

#include "core/ZrMath.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "data/ZrUserPersonDivisionData.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"

#include <cmath>
#include <new>

namespace
{
ZrRttiEnumeratorType s_kNonplayerTypeType("ZrNonplayerData::Type", 4, RTTI_MODULE_DATABASE, 85);

} // namespace

// Scripts see the type as the reflected enumeration, a 32-bit value.
template <>
struct ZrRttiType<ZrNonplayerData::Type>
{
    static ZrRttiGenericType* Get() { return &s_kNonplayerTypeType; }
};

namespace
{
struct NonplayerTypeConstant
{
    const char* m_pName;
    u32 m_uValue;
};
const NonplayerTypeConstant s_akNonplayerTypeConstants[] = {
    {"NONPLAYER_PRESIDENT", 0},          {"NONPLAYER_SUPPORTER_HARDCORE", 1}, {"NONPLAYER_SUPPORTER_FAMILY", 2},
    {"NONPLAYER_SUPPORTER_TRIBUNE", 3},  {"NONPLAYER_PRESS_FAVOURABLE", 4},   {"NONPLAYER_PRESS_NEUTRAL", 5},
    {"NONPLAYER_PRESS_UNFAVOURABLE", 6},
};

void BuildNonplayerData(ZrRttiGenericClass* type)
{
    using D = ZrNonplayerData;
    for (const NonplayerTypeConstant& c : s_akNonplayerTypeConstants)
        ZrRttiRegisterConstant(type, c.m_pName, &c.m_uValue, &s_kNonplayerTypeType);
    ZrRttiRegisterMethod<D, &D::GetType>(type, "GetType");
    ZrRttiRegisterMethod<D, &D::IsSupporter>(type, "IsSupporter");
    ZrRttiRegisterMethod<D, &D::IsSupporterHardcore>(type, "IsSupporterHardcore");
    ZrRttiRegisterMethod<D, &D::IsSupporterTribune>(type, "IsSupporterTribune");
    ZrRttiRegisterMethod<D, &D::IsSupporterFamily>(type, "IsSupporterFamily");
}
} // namespace

ZR_DATA_DEFINE_VALUE_CLASS(ZrNonplayerData, "ZrNonplayerData", 5, 0, BuildNonplayerData)

ZrNonplayerState* ZrNonplayerStateCache::Make(u32)
{
    void* block = ZrAllocator::Alloc(sizeof(ZrNonplayerState), alignof(ZrNonplayerState));
    return block ? new (block) ZrNonplayerState() : nullptr;
}

void ZrNonplayerStateCache::Destroy(ZrNonplayerState* state)
{
    state->~ZrNonplayerState();
    ZrAllocator::Free(state);
}

ZrNonplayerData ZrNonplayerData::FromWords(u32 record, ZrNonplayerState* state)
{
    ZrNonplayerData data;
    data.m_pkRecord = record;
    data.m_pCompanion = state;
    return data;
}

ZrNonplayerData::Type ZrNonplayerData::GetType() const
{
    return m_pkRecord && ZrNonplayersDataTable::GetBound() ? Type(ZrNonplayersDataTable::GetType(m_pkRecord))
                                                           : NONPLAYER_PRESIDENT;
}

bool ZrNonplayerData::IsSupporter() const
{
    const Type type = GetType();
    return type >= NONPLAYER_SUPPORTER_HARDCORE && type <= NONPLAYER_SUPPORTER_TRIBUNE;
}

f32 ZrNonplayerData::GetExtraBias() const
{
    return m_pCompanion ? m_pCompanion->m_fExtraBias : 0.0f;
}

ZrString16 ZrNonplayerData::GetTypeLabel() const
{
    // The keys are registered with the psychology settings' interface labels.
    switch (GetType()) {
    case NONPLAYER_SUPPORTER_HARDCORE: return ZrSettings::GetString16Unsafe("ZR_NONPLAYER_SUPPORTER_HARDCORE");
    case NONPLAYER_SUPPORTER_FAMILY: return ZrSettings::GetString16Unsafe("ZR_NONPLAYER_SUPPORTER_FAMILY");
    case NONPLAYER_SUPPORTER_TRIBUNE: return ZrSettings::GetString16Unsafe("ZR_NONPLAYER_SUPPORTER_TRIBUNE");
    case NONPLAYER_PRESS_FAVOURABLE:
    case NONPLAYER_PRESS_NEUTRAL:
    case NONPLAYER_PRESS_UNFAVOURABLE: return ZrSettings::GetString16Unsafe("ZR_NONPLAYER_PRESS");
    default: return ZrString16();
    }
}

ZrUserPersonData ZrNonplayerData::GetUserPerson() const
{
    if (!m_pkRecord || !ZrNonplayersDataTable::GetBound())
        return ZrUserPersonData();
    return ZrUserPersonData(ZrNonplayersDataTable::GetUserPerson(m_pkRecord).m_uRecord);
}

void ZrNonplayerData::UpdateMoodPoint() const
{
    ZrNonplayerState* state = m_pCompanion;
    ZrUserPersonState* person = GetUserPerson().GetState();
    if (!state || !person)
        return;
    // The own bias is reset first, so the own share is the zero vector whatever the result mood.
    state->m_fOwnBias = 0.0f;
    const f32 a = ZrMath::Clamp(person->m_fResultMood, -0.5f, 0.5f);
    const f32 b = state->m_fOwnBias;
    state->m_vOwnComponent = ZrVec2((1.0f - std::fabs(a)) * 2.0f * b, a * 2.0f * b);

    for (u32 i = 0; i < ZrNonplayerState::COMPONENT_COUNT; ++i) {
        state->m_avPreviousComponents[i].m_fX = state->m_avComponents[i].m_fX;
        state->m_avPreviousComponents[i].m_fY = state->m_avComponents[i].m_fY;
    }
    state->m_avComponents[0].m_fX = state->m_vOwnComponent.m_fX;
    state->m_avComponents[0].m_fY = state->m_vOwnComponent.m_fY;
    state->m_avComponents[1].m_fX = person->m_afMoodVector[0];
    state->m_avComponents[1].m_fY = person->m_afMoodVector[1];

    const ZrVec2& c0 = state->m_avComponents[0];
    const ZrVec2& c1 = state->m_avComponents[1];
    person->SetMoodPoint(
        ZrVec2(ZrMath::Clamp(c0.m_fX + c1.m_fX, -1.0f, 1.0f), ZrMath::Clamp(c0.m_fY + c1.m_fY, -1.0f, 1.0f)));
}

void ZrNonplayerData::UpdateVisibleMood() const
{
    ZrNonplayerState* state = m_pCompanion;
    ZrUserPersonState* person = GetUserPerson().GetState();
    if (!state || !person)
        return;
    const ZrVec2 point(person->m_afMoodPoint[0], person->m_afMoodPoint[1]);
    i32 moodClass = ZrUserPersonData::MOOD_NEUTRAL;
    const f32 intensity = ZrUserPersonData::ClassifyMood(point, &moodClass);
    person->SetVisibleMood(moodClass);
    person->SetVisibleMoodIntensity(intensity);

    const ZrVec2* c = state->m_avComponents;
    const ZrVec2* d = state->m_avPreviousComponents;
    const u32 source = ZrUserPersonData::SelectBestMatch({c[0], c[1]}, person->m_eVisibleMood);
    state->m_iMoodSourceChoice = i32(source);
    person->SetMoodSource(GetMoodSourceCode(source));

    // The change since the previous mood point, which the mood-point update keeps.
    i32 changeClass = 3;
    const f32 size = ZrUserPersonData::ClassifyMoodChange(
        ZrVec2(point.m_fX - person->m_afPreviousMoodPoint[0], point.m_fY - person->m_afPreviousMoodPoint[1]),
        &changeClass);
    person->SetMoodChangeClass(changeClass);
    person->SetMoodChangeSize(size);

    const std::vector<ZrVec2> changes = {ZrVec2(c[0].m_fX - d[0].m_fX, c[0].m_fY - d[0].m_fY),
                                         ZrVec2(c[1].m_fX - d[1].m_fX, c[1].m_fY - d[1].m_fY)};
    state->m_iChangeSourceChoice = i32(ZrUserPersonData::SelectBestMatch(changes, person->m_eMoodChangeClass));
}

i32 ZrNonplayerData::GetMoodSourceCode(u32 index) const
{
    static const i32 s_aiSourceSteps[ZrNonplayerState::COMPONENT_COUNT] = {1, 4};
    i32 code = 0;
    for (u32 i = 0; i < index && i < ZrNonplayerState::COMPONENT_COUNT; ++i)
        code += s_aiSourceSteps[i];
    // The user person's share names the competition whose results explain the mood.
    if (index == 1)
        code += GetUserPerson().GetResultMoodSource();
    return code;
}

void ZrNonplayerData::Refresh(bool firstTime) const
{
    GetUserPerson().Refresh(firstTime);
    RefreshMood();
}

void ZrNonplayerData::RefreshMood() const
{
    UpdateViews();
    UpdateSatisfaction();
    UpdateVisibleMood();
}

void ZrNonplayerData::UpdateViews() const
{
    GetUserPerson().UpdateMatchViews();
    UpdateMoodPoint();
}

void ZrNonplayerData::UpdateForMatch(bool before, bool after) const
{
    const ZrUserPersonData person = GetUserPerson();
    if (before)
        person.UpdateBeforeMatch();
    if (after)
        person.UpdateAfterMatch();
    UpdateMoodPoint();
}

void ZrNonplayerData::UpdateSatisfaction() const
{
    const ZrUserPersonData person = GetUserPerson();
    person.UpdateOverallResults();
    person.UpdateSatisfaction();
}
