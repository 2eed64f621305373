// ZrNonplayerData: one of the user's club's non-players — its Nonplayers row, its type for scripts and the run-time
// mood state kept in a companion cache.
#include "data/ZrNonplayerData.h"

#include "data/ZrDataTables.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"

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
