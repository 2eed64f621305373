// ZrRttiCoreValueTypes: descriptors of the core value types (vectors, matrices, quaternions, colours, dates,
// random generators) and their script-visible members and enumerations.
//
// Sections: enumerations, vectors and matrices, quaternions and colours, dates, random generators.
#include "core/ZrColor.h"
#include "core/ZrDate.h"
#include "core/ZrMat3.h"
#include "core/ZrQuaternion.h"
#include "core/ZrRandomizer.h"
#include "core/ZrVec3.h"
#include "core/ZrVecN.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"

#include <cstddef>

//-----------------------------------------------------------------------------
// Enumerations
//-----------------------------------------------------------------------------

namespace
{
ZrRttiEnumeratorType s_kWeekDayType("ZrDate::WeekDay", sizeof(ZrDate::WeekDay), RTTI_MODULE_CORE, 29);
ZrRttiEnumeratorType s_kMonthType("ZrDate::Month", sizeof(ZrDate::Month), RTTI_MODULE_CORE, 50);
ZrRttiEnumeratorType s_kUnitType("ZrDateDifference::Unit", sizeof(ZrDateDifference::Unit), RTTI_MODULE_CORE, 110);
} // namespace

template <>
struct ZrRttiType<ZrDate::WeekDay>
{
    static ZrRttiGenericType* Get() { return &s_kWeekDayType; }
};
template <>
struct ZrRttiType<ZrDate::Month>
{
    static ZrRttiGenericType* Get() { return &s_kMonthType; }
};
template <>
struct ZrRttiType<ZrDateDifference::Unit>
{
    static ZrRttiGenericType* Get() { return &s_kUnitType; }
};

namespace
{
constexpr u16 FLAGS_VALUE = 0;

//-----------------------------------------------------------------------------
// Vectors and matrices
//-----------------------------------------------------------------------------

void BuildVec2(ZrRttiGenericClass* type)
{
    ZrRttiRegisterConstructor<ZrVec2, f32, f32>(type);
    ZrRttiRegisterMethod<ZrVec2, &ZrVec2::SqrLength>(type, "SqrLength");
    ZrRttiRegisterField(type, "m_fX", &ZrVec2::m_fX);
    ZrRttiRegisterField(type, "m_fY", &ZrVec2::m_fY);
}

void BuildVec3(ZrRttiGenericClass* type)
{
    using V = ZrVec3;
    ZrRttiRegisterConstructor<V, f32, f32, f32>(type);
    ZrRttiRegisterMethod<V, &V::GetAt>(type, "GetAt");
    ZrRttiRegisterMethod<V, &V::SetAt>(type, "SetAt");
    ZrRttiRegisterMethod<V, &V::GetX>(type, "GetX");
    ZrRttiRegisterMethod<V, &V::GetY>(type, "GetY");
    ZrRttiRegisterMethod<V, &V::GetZ>(type, "GetZ");
    ZrRttiRegisterMethod<V, &V::SetX>(type, "SetX");
    ZrRttiRegisterMethod<V, &V::SetY>(type, "SetY");
    ZrRttiRegisterMethod<V, &V::SetZ>(type, "SetZ");
    ZrRttiRegisterMethod<V, &V::Length>(type, "Length");
    ZrRttiRegisterMethod<V, &V::SqrLength>(type, "SqrLength");
    ZrRttiRegisterMethod<V, &V::Dot>(type, "Dot");
    ZrRttiRegisterMethod<V, &V::Unitize>(type, "Unitize");
    ZrRttiRegisterMethod<V, &V::CrossSelf>(type, "CrossSelf");
    ZrRttiRegisterMethod<V, &V::ComponentMulSelf>(type, "ComponentMulSelf");
    ZrRttiRegisterMethod<V, &V::ComponentAddSelf>(type, "ComponentAddSelf");
    ZrRttiRegisterMethod<V, &V::ComponentSubSelf>(type, "ComponentSubSelf");
    ZrRttiRegisterMethod<V, &V::Zero>(type, "Zero");
    ZrRttiRegisterMethod<V, &V::IsZero>(type, "IsZero");
    ZrRttiRegisterField(type, "m_fX", &V::m_fX);
    ZrRttiRegisterField(type, "m_fY", &V::m_fY);
    ZrRttiRegisterField(type, "m_fZ", &V::m_fZ);
}

void BuildVec4(ZrRttiGenericClass* type)
{
    ZrRttiRegisterConstructor<ZrVec4, f32, f32, f32, f32>(type);
}

void BuildMat3(ZrRttiGenericClass* type)
{
    // The nine floats are reflected under the name of the member expression that reaches them.
    ZrRttiClass::AppendField(type, "m.m_aMatrix", static_cast<u32>(offsetof(ZrMat3, m)), 9, false,
                             ZrRttiType<f32>::Get());
}

//-----------------------------------------------------------------------------
// Quaternions and colours
//-----------------------------------------------------------------------------

void BuildQuaternion(ZrRttiGenericClass* type)
{
    ZrRttiRegisterConstructor<ZrQuaternion, f32, f32, f32, f32>(type);
}

void BuildColor(ZrRttiGenericClass* type)
{
    using C = ZrColor;
    ZrRttiRegisterConstructor<C, f32, f32, f32>(type);
    ZrRttiRegisterMethod<C, &C::GetR>(type, "GetR");
    ZrRttiRegisterMethod<C, &C::GetG>(type, "GetG");
    ZrRttiRegisterMethod<C, &C::GetB>(type, "GetB");
    ZrRttiRegisterMethod<C, &C::SetR>(type, "SetR");
    ZrRttiRegisterMethod<C, &C::SetG>(type, "SetG");
    ZrRttiRegisterMethod<C, &C::SetB>(type, "SetB");
    ZrRttiRegisterMethod<C, &C::Set>(type, "Set");
    ZrRttiRegisterMethod<C, &C::Clamp>(type, "Clamp");
    ZrRttiRegisterMethod<C, &C::ToColorAlpha>(type, "ToColorAlpha");
    ZrRttiRegisterMethod<C, &C::FromColorAlpha>(type, "FromColorAlpha");
    ZrRttiRegisterMethod<C, &C::ToUint>(type, "ToUint");
    ZrRttiRegisterMethod<C, &C::FromUint>(type, "FromUint");
    ZrRttiRegisterField(type, "m_fR", &C::m_fR);
    ZrRttiRegisterField(type, "m_fG", &C::m_fG);
    ZrRttiRegisterField(type, "m_fB", &C::m_fB);
}

void BuildColorAlpha(ZrRttiGenericClass* type)
{
    using C = ZrColorAlpha;
    ZrRttiRegisterConstructor<C, f32, f32, f32, f32>(type);
    ZrRttiRegisterMethod<C, &C::GetR>(type, "GetR");
    ZrRttiRegisterMethod<C, &C::GetG>(type, "GetG");
    ZrRttiRegisterMethod<C, &C::GetB>(type, "GetB");
    ZrRttiRegisterMethod<C, &C::GetA>(type, "GetA");
    ZrRttiRegisterMethod<C, &C::SetR>(type, "SetR");
    ZrRttiRegisterMethod<C, &C::SetG>(type, "SetG");
    ZrRttiRegisterMethod<C, &C::SetB>(type, "SetB");
    ZrRttiRegisterMethod<C, &C::SetA>(type, "SetA");
    ZrRttiRegisterMethod<C, &C::Set>(type, "Set");
    ZrRttiRegisterMethod<C, &C::Clamp>(type, "Clamp");
    ZrRttiRegisterMethod<C, &C::ToColor>(type, "ToColor");
    ZrRttiRegisterMethod<C, &C::FromColor>(type, "FromColor");
    ZrRttiRegisterMethod<C, &C::ToUint>(type, "ToUint");
    ZrRttiRegisterMethod<C, &C::FromUint>(type, "FromUint");
    ZrRttiRegisterField(type, "m_fR", &C::m_fR);
    ZrRttiRegisterField(type, "m_fG", &C::m_fG);
    ZrRttiRegisterField(type, "m_fB", &C::m_fB);
    ZrRttiRegisterField(type, "m_fA", &C::m_fA);
}

//-----------------------------------------------------------------------------
// Dates
//-----------------------------------------------------------------------------

const ZrDate::Month MONTHS[12] = {ZrDate::JANUARY, ZrDate::FEBRUARY, ZrDate::MARCH,     ZrDate::APRIL,
                                  ZrDate::MAY,     ZrDate::JUNE,     ZrDate::JULY,      ZrDate::AUGUST,
                                  ZrDate::SEPTEMBER, ZrDate::OCTOBER, ZrDate::NOVEMBER, ZrDate::DECEMBER};
const char* const MONTH_NAMES[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                     "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const ZrDate::WeekDay WEEK_DAYS[7] = {ZrDate::SUNDAY,   ZrDate::MONDAY, ZrDate::TUESDAY, ZrDate::WEDNESDAY,
                                      ZrDate::THURSDAY, ZrDate::FRIDAY, ZrDate::SATURDAY};
const char* const WEEK_DAY_NAMES[7] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
const ZrDateDifference::Unit UNITS[5] = {ZrDateDifference::SECONDS, ZrDateDifference::MINUTES, ZrDateDifference::HOURS,
                                         ZrDateDifference::DAYS, ZrDateDifference::WEEKS};
const char* const UNIT_NAMES[5] = {"SECONDS", "MINUTES", "HOURS", "DAYS", "WEEKS"};

void BuildDate(ZrRttiGenericClass* type)
{
    using D = ZrDate;
    for (u32 i = 0; i < 12; ++i)
        ZrRttiRegisterConstant(type, MONTH_NAMES[i], &MONTHS[i], &s_kMonthType);
    for (u32 i = 0; i < 7; ++i)
        ZrRttiRegisterConstant(type, WEEK_DAY_NAMES[i], &WEEK_DAYS[i], &s_kWeekDayType);
    ZrRttiRegisterMethod<D, &D::GetSecond>(type, "GetSecond");
    ZrRttiRegisterMethod<D, &D::GetMinute>(type, "GetMinute");
    ZrRttiRegisterMethod<D, &D::GetHour>(type, "GetHour");
    ZrRttiRegisterMethod<D, &D::GetMonthDay>(type, "GetMonthDay");
    ZrRttiRegisterMethod<D, &D::GetMonth>(type, "GetMonth");
    ZrRttiRegisterMethod<D, &D::GetYear>(type, "GetYear");
    ZrRttiRegisterMethod<D, &D::Date>(type, "Date");
    ZrRttiRegisterMethod<D, &D::GetYearDay>(type, "GetYearDay");
    ZrRttiRegisterMethod<D, &D::GetWeekDay>(type, "GetWeekDay");
    ZrRttiRegisterMethod<D, static_cast<bool (D::*)() const>(&D::IsLeapYear)>(type, "IsLeapYear");
    ZrRttiRegisterMethod<D, static_cast<u32 (D::*)() const>(&D::GetDaysInMonth)>(type, "GetDaysInMonth");
    ZrRttiRegisterMethod<D, &D::SetSecond>(type, "SetSecond");
    ZrRttiRegisterMethod<D, &D::SetMinute>(type, "SetMinute");
    ZrRttiRegisterMethod<D, &D::SetHour>(type, "SetHour");
    ZrRttiRegisterMethod<D, &D::SetMonthDay>(type, "SetMonthDay");
    ZrRttiRegisterMethod<D, &D::SetMonth>(type, "SetMonth");
    ZrRttiRegisterMethod<D, &D::SetYear>(type, "SetYear");
    ZrRttiRegisterMethod<D, &D::SetDate>(type, "SetDate");
    ZrRttiRegisterField(type, "m_uDate", &D::m_uDate);
}


void BuildDateDifference(ZrRttiGenericClass* type)
{
    for (u32 i = 0; i < 5; ++i)
        ZrRttiRegisterConstant(type, UNIT_NAMES[i], &UNITS[i], &s_kUnitType);
    ZrRttiRegisterMethod<ZrDateDifference, &ZrDateDifference::Set>(type, "Set");
    ZrRttiRegisterField(type, "m_iSeconds", &ZrDateDifference::m_iSeconds);
}

//-----------------------------------------------------------------------------
// Random generators
//-----------------------------------------------------------------------------

void BuildRandUint(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrRandUint, &ZrRandUint::GetRandomNumber>(type, "GetRandomNumber");
    ZrRttiRegisterMethod<ZrRandUint, &ZrRandUint::GetSeed>(type, "GetSeed");
    ZrRttiRegisterMethod<ZrRandUint, &ZrRandUint::SetSeed>(type, "SetSeed");
}

void BuildRandScriptUtilities(ZrRttiGenericClass* type)
{
    using R = ZrRandScriptUtilities;
    ZrRttiRegisterStaticFunction<&R::GetSeed>(type, "GetSeed");
    ZrRttiRegisterStaticFunction<&R::RandInt>(type, "RandInt");
    ZrRttiRegisterStaticFunction<&R::RandIntRaw>(type, "RandIntRaw");
    ZrRttiRegisterStaticFunction<&R::RandFloat>(type, "RandFloat");
    ZrRttiRegisterStaticFunction<&R::GetLabelFixedRandFloat>(type, "GetLabelFixedRandFloat");
    ZrRttiRegisterStaticFunction<&R::GetNameFixedRandFloat>(type, "GetNameFixedRandFloat");
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrMatN, "ZrMatN", ZrRttiObject, RTTI_MODULE_CORE, 85, FLAGS_VALUE, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrRandUint, "ZrRandUint", ZrRttiObject, RTTI_MODULE_CORE, 87, FLAGS_VALUE, BuildRandUint)
ZR_RTTI_DEFINE_CLASS(ZrVecN, "ZrVecN", ZrRttiObject, RTTI_MODULE_CORE, 88, FLAGS_VALUE, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrVec3, "ZrVec3", ZrRttiObject, RTTI_MODULE_CORE, 89, FLAGS_VALUE, BuildVec3)
ZR_RTTI_DEFINE_CLASS(ZrMat3, "ZrMat3", ZrRttiObject, RTTI_MODULE_CORE, 90, FLAGS_VALUE, BuildMat3)
ZR_RTTI_DEFINE_CLASS(ZrVec2, "ZrVec2", ZrRttiObject, RTTI_MODULE_CORE, 91, FLAGS_VALUE, BuildVec2)
ZR_RTTI_DEFINE_CLASS(ZrVec4, "ZrVec4", ZrRttiObject, RTTI_MODULE_CORE, 92, FLAGS_VALUE, BuildVec4)
ZR_RTTI_DEFINE_CLASS(ZrColorAlpha, "ZrColorAlpha", ZrRttiObject, RTTI_MODULE_CORE, 93, FLAGS_VALUE, BuildColorAlpha)
ZR_RTTI_DEFINE_CLASS(ZrColor, "ZrColor", ZrRttiObject, RTTI_MODULE_CORE, 94, FLAGS_VALUE, BuildColor)
ZR_RTTI_DEFINE_CLASS(ZrRandScriptUtilities, "ZrRandScriptUtilities", ZrRttiObject, RTTI_MODULE_CORE, 103,
                     ZR_RTTI_FLAGS_NEVER_CREATED, BuildRandScriptUtilities)
ZR_RTTI_DEFINE_CLASS(ZrQuaternion, "ZrQuaternion", ZrRttiObject, RTTI_MODULE_CORE, 108, FLAGS_VALUE, BuildQuaternion)
ZR_RTTI_DEFINE_CLASS(ZrDate, "ZrDate", ZrRttiObject, RTTI_MODULE_CORE, 32, FLAGS_VALUE, BuildDate)
ZR_RTTI_DEFINE_CLASS(ZrDateDifference, "ZrDateDifference", ZrRttiObject, RTTI_MODULE_CORE, 49, FLAGS_VALUE,
                     BuildDateDifference)
