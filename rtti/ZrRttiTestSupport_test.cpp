// ZrRttiTestSupport: descriptors of the test classes (module 8) and the once-per-process system start.
#include "rtti/ZrRttiTestSupport.h"

#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrSystem.h"

namespace
{
class ZrTestRootModule : public ZrLibraryModule
{
public:
    void StartDependencies() override { ZrLibraryModule::Start(ZrCoreLibraryModule::Get()); }
    void StartUp() override { ZrRttiManager::InitModule(RTTI_MODULE_GAME); }
};
ZrTestRootModule s_kRoot;

void BuildValue(ZrRttiGenericClass* type)
{
    ZrRttiClass::RegisterConstructor<ZrTestValue>(type);
    ZrRttiClass::RegisterMethod<ZrTestValue, &ZrTestValue::SetFlag>(type, "SetFlag");
    ZrRttiClass::RegisterMethod<ZrTestValue, &ZrTestValue::Touch>(type, "Touch");
    ZrRttiClass::RegisterMethod<ZrTestValue, &ZrTestValue::Sum>(type, "Sum");
    ZrRttiClass::RegisterMethod<ZrTestValue, &ZrTestValue::IsZero>(type, "IsZero");
    ZrRttiClass::RegisterMethod<ZrTestValue, &ZrTestValue::Self>(type, "Self");
    ZrRttiClass::RegisterMethod<ZrTestValue, &ZrTestValue::CopyA>(type, "CopyA");
    ZrRttiRegisterField(type, "m_iA", &ZrTestValue::m_iA);
    ZrRttiRegisterField(type, "m_fB", &ZrTestValue::m_fB);
}

const ZrTestCalendar::Month s_aMonths[] = {
    ZrTestCalendar::JANUARY, ZrTestCalendar::FEBRUARY, ZrTestCalendar::MARCH,     ZrTestCalendar::APRIL,
    ZrTestCalendar::MAY,     ZrTestCalendar::JUNE,     ZrTestCalendar::JULY,      ZrTestCalendar::AUGUST,
    ZrTestCalendar::SEPTEMBER, ZrTestCalendar::OCTOBER, ZrTestCalendar::NOVEMBER, ZrTestCalendar::DECEMBER,
};
const char* const s_apMonthNames[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                      "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const ZrTestCalendar::Twin s_aTwins[] = {ZrTestCalendar::FIRST, ZrTestCalendar::SECOND, ZrTestCalendar::OTHER};
const u8 s_aOdd[3] = {1, 2, 3};

ZrRttiEnumeratorType s_kMonth("ZrTestCalendar::Month", 4, RTTI_MODULE_GAME, 610);
ZrRttiEnumeratorType s_kTwin("ZrTestCalendar::Twin", 1, RTTI_MODULE_GAME, 612);
ZrRttiEnumeratorType s_kOdd("ZrTestCalendar::Odd", 3, RTTI_MODULE_GAME, 613);

void BuildCalendar(ZrRttiGenericClass* type)
{
    for (u32 i = 0; i < 12; ++i)
        ZrRttiRegisterConstant(type, s_apMonthNames[i], &s_aMonths[i], &s_kMonth);
    ZrRttiRegisterConstant(type, "FIRST", &s_aTwins[0], &s_kTwin);
    ZrRttiRegisterConstant(type, "SECOND", &s_aTwins[1], &s_kTwin);
    ZrRttiRegisterConstant(type, "OTHER", &s_aTwins[2], &s_kTwin);
    ZrRttiRegisterConstant(type, "ODD", &s_aOdd, &s_kOdd);
}

// An unnamed scope with a float constant and a constant of its own enumeration.
const f32 s_fTestPi = 3.14159265f;
const u16 s_uScopeKind = 7;
ZrRttiEnumeratorType s_kScopeKind("ZrTestScopeKind", 2, RTTI_MODULE_GAME, 629);
void BuildScope(ZrRttiGlobals* scope)
{
    ZrRttiRegisterConstant(scope, "ZR_TEST_PI", &s_fTestPi, ZrRttiType<float>::Get());
    ZrRttiRegisterConstant(scope, "KIND_SEVEN", &s_uScopeKind, &s_kScopeKind);
}
ZrRttiScope s_kTestScope(RTTI_MODULE_GAME, 630, BuildScope);
} // namespace

ZrRttiScope* ZrTestScope()
{
    return &s_kTestScope;
}
ZrRttiEnumeratorType* ZrTestScopeKindType()
{
    return &s_kScopeKind;
}

ZrRttiEnumeratorType* ZrTestMonthType()
{
    return &s_kMonth;
}
ZrRttiEnumeratorType* ZrTestTwinType()
{
    return &s_kTwin;
}
ZrRttiEnumeratorType* ZrTestOddSizeType()
{
    return &s_kOdd;
}

ZR_RTTI_DEFINE_CLASS(ZrTestValue, "ZrTestValue", ZrRttiObject, RTTI_MODULE_GAME, ZR_TEST_VALUE_INDEX, 0, BuildValue)
ZR_RTTI_DEFINE_CLASS(ZrTestTwelve, "ZrTestTwelve", ZrRttiObject, RTTI_MODULE_GAME, 591, 0, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrTestSixteen, "ZrTestSixteen", ZrRttiObject, RTTI_MODULE_GAME, 592, 0, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrTestNoDefault, "ZrTestNoDefault", ZrRttiObject, RTTI_MODULE_GAME, 593, 1, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrTestNoCopy, "ZrTestNoCopy", ZrRttiObject, RTTI_MODULE_GAME, 594, 2, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrTestSingleton, "Zr Test Singleton", ZrRttiObject, RTTI_MODULE_GAME, 595, 15, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestBase, "ZrTestBase", ZrRefObject, RTTI_MODULE_GAME, 596, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestDerived, "ZrTestDerived", ZrTestBase, RTTI_MODULE_GAME, 597, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestShutdownObject, "ZrTestShutdownObject", ZrRefObjectShutdown, RTTI_MODULE_GAME, 598,
                             6, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrTestRaceA, "ZrTestRaceA", ZrRttiObject, RTTI_MODULE_GAME, 600, 0, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrTestRaceB, "ZrTestRaceB", ZrRttiObject, RTTI_MODULE_GAME, 601, 0, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrTestRaceC, "ZrTestRaceC", ZrRttiObject, RTTI_MODULE_GAME, 602, 0, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrTestRaceD, "ZrTestRaceD", ZrRttiObject, RTTI_MODULE_GAME, 603, 0, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrTestCalendar, "ZrTestCalendar", ZrRttiObject, RTTI_MODULE_GAME, 611, 0, BuildCalendar)

void ZrRttiTestStartSystem()
{
    if (ZrSystem::GetState() == ZrSystem::STATE_RUNNING)
        return;
    ZrStartOptions options;
    options.m_pRootModule = &s_kRoot;
    ZrSystem::Start(options);
}
