// ZrRttiTestSupport: reflected classes and a started system shared by the reflection tests (test binary only).
#pragma once

#include "rtti/ZrRefObject.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"

// Starts the system once per test process (root module -> core module; the test classes live in module 8).
void ZrRttiTestStartSystem();

struct ZrTestValue : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
    i32 m_iA = 0;
    f32 m_fB = 0.0f;
    bool m_bFlag = false;
    u32 m_uTouched = 0;

    void SetFlag(bool value) { m_bFlag = value; }
    void Touch() { ++m_uTouched; }
    u32 Sum(u32 a, u32 b) const { return a + b + static_cast<u32>(m_iA); }
    bool IsZero() const { return m_iA == 0; }
    ZrTestValue& Self() { return *this; }
    void CopyA(const ZrTestValue& other) { m_iA = other.m_iA; }
};

// Counts its constructions and destructions; 12 and 16 bytes, both above the inline storage.
struct ZrTestTwelve : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
    static inline i32 s_iLive = 0;
    ZrTestTwelve() { ++s_iLive; }
    ZrTestTwelve(const ZrTestTwelve& o) : m_au(), m_uTag(o.m_uTag) { ++s_iLive; }
    ZrTestTwelve& operator=(const ZrTestTwelve& o) = default;
    ~ZrTestTwelve() { --s_iLive; }
    u32 m_au[2] = {};
    u32 m_uTag = 12;
};
struct ZrTestSixteen : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
    static inline i32 s_iLive = 0;
    ZrTestSixteen() { ++s_iLive; }
    ZrTestSixteen(const ZrTestSixteen& o) : m_au(), m_uTag(o.m_uTag) { ++s_iLive; }
    ZrTestSixteen& operator=(const ZrTestSixteen& o) = default;
    ~ZrTestSixteen() { --s_iLive; }
    u32 m_au[3] = {};
    u32 m_uTag = 16;
};

struct ZrTestNoDefault : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
    explicit ZrTestNoDefault(i32 v) : m_iV(v) {}
    i32 m_iV;
};

struct ZrTestNoCopy : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
    ZrTestNoCopy() = default;
    ZrTestNoCopy(const ZrTestNoCopy&) = delete;
    ZrTestNoCopy& operator=(const ZrTestNoCopy&) = default;
    i32 m_iV = 5;
};

struct ZrTestSingleton : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
};

class ZrTestBase : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    static inline i32 s_iLive = 0;
    static inline i32 s_iPostLoads = 0;
    ZrTestBase() { ++s_iLive; }
    ZrTestBase(const ZrTestBase& o) : ZrRefObject(o), m_iValue(o.m_iValue) { ++s_iLive; }
    ZrTestBase& operator=(const ZrTestBase&) = default;
    ~ZrTestBase() override { --s_iLive; }
    void OnPostLoad() override { ++s_iPostLoads; }
    i32 m_iValue = 7;
};

class ZrTestDerived : public ZrTestBase
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    i32 m_iExtra = 9;
};

class ZrTestShutdownObject : public ZrRefObjectShutdown
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    static inline i32 s_iShutdowns = 0;
    static inline i32 s_iLive = 0;
    static inline i32 s_iCountAtShutdown = -1;
    ZrTestShutdownObject() { ++s_iLive; }
    ~ZrTestShutdownObject() override { --s_iLive; }
    void OnShutdown() override
    {
        ++s_iShutdowns;
        s_iCountAtShutdown = GetRefCount();
    }
};

// Targets whose pointer types nobody asks for before the race tests.
struct ZrTestRaceA : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
};
struct ZrTestRaceB : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
};
struct ZrTestRaceC : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
};
struct ZrTestRaceD : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
};

// Declares the calendar enumerations.
struct ZrTestCalendar : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
    enum Month : u32
    {
        JANUARY = 1, FEBRUARY, MARCH, APRIL, MAY, JUNE, JULY, AUGUST, SEPTEMBER, OCTOBER, NOVEMBER, DECEMBER
    };
    enum Twin : u8
    {
        FIRST = 3,
        SECOND = 3,
        OTHER = 200,
    };
};

ZrRttiEnumeratorType* ZrTestMonthType();
ZrRttiScope* ZrTestScope();
ZrRttiEnumeratorType* ZrTestScopeKindType();
ZrRttiEnumeratorType* ZrTestTwinType();
ZrRttiEnumeratorType* ZrTestOddSizeType();

constexpr u32 ZR_TEST_VALUE_INDEX = 590;
