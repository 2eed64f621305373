// ZrScriptTestSupport: descriptors of the script test classes (module 8) and the in-memory script reader.
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrScriptTestSupport.h"
#include "core/ZrLogger.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrScriptCacheManager.h"
#include "tests/ZrLogCapture.h"

#include <cstring>
#include <map>

ZrScriptTestBase* ZrScriptTestConvert::s_pShared = nullptr;

ZrScriptTestBase* ZrScriptTestConvert::MakeShared()
{
    if (!s_pShared) {
        s_pShared = new ZrScriptTestBase();
        ZrRefObject::AddRef(s_pShared);
    }
    return s_pShared;
}

namespace
{
const ZrScriptTestBase::EMode s_aModes[] = {ZrScriptTestBase::MODE_SLOW, ZrScriptTestBase::MODE_FAST};
ZrRttiEnumeratorType s_kMode("ZrScriptTestBase::EMode", 4, RTTI_MODULE_GAME, 0x0F02);

void BuildBase(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrScriptTestBase, &ZrScriptTestBase::GetValue>(type, "GetValue");
    ZrRttiRegisterMethod<ZrScriptTestBase, &ZrScriptTestBase::SetValue>(type, "SetValue");
    ZrRttiRegisterMethod<ZrScriptTestBase, &ZrScriptTestBase::Describe>(type, "Describe");
    ZrRttiRegisterStaticFunction<&ZrScriptTestBase::Twice>(type, "Twice");
    ZrRttiRegisterConstant(type, "MODE_SLOW", &s_aModes[0], &s_kMode);
    ZrRttiRegisterConstant(type, "MODE_FAST", &s_aModes[1], &s_kMode);
}

void BuildDerived(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrScriptTestDerived, &ZrScriptTestDerived::Describe>(type, "Describe");
}

void BuildScriptValue(ZrRttiGenericClass* type)
{
    ZrRttiRegisterConstructor<ZrScriptTestValue, i32>(type);
    ZrRttiRegisterMethod<ZrScriptTestValue, &ZrScriptTestValue::Get>(type, "Get");
    ZrRttiRegisterMethod<ZrScriptTestValue, &ZrScriptTestValue::Add>(type, "Add");
}

void BuildConvert(ZrRttiGenericClass* type)
{
    ZrRttiRegisterStaticFunction<&ZrScriptTestConvert::Int>(type, "Int");
    ZrRttiRegisterStaticFunction<&ZrScriptTestConvert::Uint>(type, "Uint");
    ZrRttiRegisterStaticFunction<&ZrScriptTestConvert::BigUint>(type, "BigUint");
    ZrRttiRegisterStaticFunction<&ZrScriptTestConvert::Int64>(type, "Int64");
    ZrRttiRegisterStaticFunction<&ZrScriptTestConvert::Float>(type, "Float");
    ZrRttiRegisterStaticFunction<&ZrScriptTestConvert::Bool>(type, "Bool");
    ZrRttiRegisterStaticFunction<&ZrScriptTestConvert::Text>(type, "Text");
    ZrRttiRegisterStaticFunction<&ZrScriptTestConvert::TextLength>(type, "TextLength");
    ZrRttiRegisterStaticFunction<&ZrScriptTestConvert::IsNull>(type, "IsNull");
    ZrRttiRegisterStaticFunction<&ZrScriptTestConvert::LabelValue>(type, "LabelValue");
    ZrRttiRegisterStaticFunction<&ZrScriptTestConvert::Label>(type, "Label");
    ZrRttiRegisterStaticFunction<&ZrScriptTestConvert::Value>(type, "Value");
    ZrRttiRegisterStaticFunction<&ZrScriptTestConvert::ValueOf>(type, "ValueOf");
    ZrRttiRegisterStaticFunction<&ZrScriptTestConvert::MakeShared>(type, "MakeShared");
}

struct File
{
    std::string m_strText;
    u32 m_uReads = 0;
};
std::map<std::u16string, File>& Files()
{
    static std::map<std::u16string, File> s_kFiles;
    return s_kFiles;
}

ZrScriptCacheManager::EReadResult ReadFromMemory(const ZrPath& path, u8** bytes, u32* count)
{
    auto it = Files().find(std::u16string(path.CStr()));
    if (it == Files().end())
        return ZrScriptCacheManager::READ_NOT_OPENED;
    ++it->second.m_uReads;
    u32 size = static_cast<u32>(it->second.m_strText.size());
    u8* block = static_cast<u8*>(ZrAllocator::Alloc(size + 1, 8));
    std::memcpy(block, it->second.m_strText.data(), size);
    *bytes = block;
    *count = size;
    return ZrScriptCacheManager::READ_OK;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrScriptTestBase, "ZrScriptTestBase", ZrRefObject, RTTI_MODULE_GAME, 0x0F00, 6, BuildBase)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrScriptTestDerived, "ZrScriptTestDerived", ZrScriptTestBase, RTTI_MODULE_GAME, 0x0F01, 6,
                             BuildDerived)
ZR_RTTI_DEFINE_CLASS(ZrScriptTestValue, "ZrScriptTestValue", ZrRttiObject, RTTI_MODULE_GAME, 703, 0, BuildScriptValue)
ZR_RTTI_DEFINE_CLASS(ZrScriptTestConvert, "ZrScriptTestConvert", ZrRttiObject, RTTI_MODULE_GAME, 704, 15,
                     BuildConvert)

void ZrScriptTestStart()
{
    ZrRttiTestStartSystem();
    ZrLogger::Create();
    if (!ZrScriptCacheManager::GetFileReader())
        ZrScriptCacheManager::SetFileReader(ReadFromMemory);
}

void ZrScriptTestAddFile(const char16_t* path, const std::string& text)
{
    Files()[std::u16string(path)] = File{text, 0};
}

u32 ZrScriptTestReadCount(const char16_t* path)
{
    auto it = Files().find(std::u16string(path));
    return it == Files().end() ? 0 : it->second.m_uReads;
}

std::string ZrScriptTestLog(u32 level)
{
    return ZrTestLogText(level);
}

ZrRefPtr<ZrScriptObject> ZrScriptTestLoad(const std::string& text)
{
    ZrRefPtr<ZrScriptObject> object(new ZrScriptObject("test"));
    if (!object->LoadFromMemory(text.data(), static_cast<u32>(text.size()), "test.lua"))
        return ZrRefPtr<ZrScriptObject>();
    return object;
}
