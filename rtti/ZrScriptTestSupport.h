// ZrScriptTestSupport: reflected classes, an in-memory script reader and helpers shared by the script tests.
#pragma once

#include "core/ZrLabel.h"
#include "rtti/ZrRttiTestSupport.h"
#include "rtti/ZrScriptObject.h"

#include <string>

// A counted base with a nested enumeration and a static function; the derived class hides one method.
class ZrScriptTestBase : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    enum EMode : u32
    {
        MODE_SLOW = 1,
        MODE_FAST = 5,
    };
    static inline i32 s_iLive = 0;
    ZrScriptTestBase() { ++s_iLive; }
    ZrScriptTestBase(const ZrScriptTestBase& o) : ZrRefObject(o), m_iValue(o.m_iValue) { ++s_iLive; }
    ~ZrScriptTestBase() override { --s_iLive; }
    i32 GetValue() const { return m_iValue; }
    void SetValue(i32 v) { m_iValue = v; }
    i32 Describe() const { return 1; }
    static i32 Twice(i32 v) { return 2 * v; }
    i32 m_iValue = 0;
};

class ZrScriptTestDerived : public ZrScriptTestBase
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    i32 Describe() const { return 2; }
};

// A plain value class owned by whoever created it.
struct ZrScriptTestValue : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
    static inline i32 s_iLive = 0;
    ZrScriptTestValue() { ++s_iLive; }
    explicit ZrScriptTestValue(i32 v) : m_iV(v) { ++s_iLive; }
    ZrScriptTestValue(const ZrScriptTestValue& o) : ZrRttiObject(), m_iV(o.m_iV) { ++s_iLive; }
    ZrScriptTestValue& operator=(const ZrScriptTestValue&) = default;
    ~ZrScriptTestValue() { --s_iLive; }
    i32 Get() const { return m_iV; }
    i32 Add(i32 a, i32 b) const { return m_iV + a + b; }
    i32 m_iV = 0;
};

// Static functions that expose the conversions.
struct ZrScriptTestConvert : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
    static i32 Int(i32 v) { return v; }
    static u32 Uint(u32 v) { return v; }
    static u32 BigUint() { return 0x80000000u; }
    static i64 Int64(i64 v) { return v; }
    static f32 Float(f32 v) { return v; }
    static bool Bool(bool v) { return v; }
    static ZrString8 Text(const char* text) { return ZrString8(text ? text : "<null>"); }
    static u32 TextLength(ZrConstString8* text) { return text ? text->Length() : 999u; }
    static bool IsNull(ZrScriptTestValue* value) { return value == nullptr; }
    static u32 LabelValue(ZrLabel8 label) { return label.m_uValue; }
    static ZrLabel8 Label(u32 value) { return ZrLabel8::FromValue(value); }
    static ZrScriptTestValue Value(i32 value) { return ZrScriptTestValue(value); }
    static i32 ValueOf(const ZrScriptTestValue& value) { return value.m_iV; }
    static ZrScriptTestBase* MakeShared();
    static ZrScriptTestBase* s_pShared;
};

void ZrScriptTestStart();
// Registers a script text under a path for the in-memory reader; counts reads per path.
void ZrScriptTestAddFile(const char16_t* path, const std::string& text);
u32 ZrScriptTestReadCount(const char16_t* path);
// The text of the error ring (level 3) and the warning ring (level 2).
std::string ZrScriptTestLog(u32 level);
// A script object loaded from text; null when the load failed.
ZrRefPtr<ZrScriptObject> ZrScriptTestLoad(const std::string& text);
