// ZrRttiCoreTypes: descriptors of the reflection classes of module 0 (roots, descriptor classes, ZrRttiArg,
// ZrRttiIdType, the registry's script utilities) with their script-visible members.
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"

namespace
{
constexpr u16 FLAGS_ABSTRACT = 7;

void BuildVirtualObject(ZrRttiGenericClass* type)
{
    ZrRttiClass::RegisterMethod<ZrRttiVirtualObject, &ZrRttiVirtualObject::GetRtti>(type, "GetRtti");
}

void BuildGenericType(ZrRttiGenericClass* type)
{
    ZrRttiClass::RegisterMethod<ZrRttiGenericType, &ZrRttiGenericType::GetTypeName>(type, "GetTypeName");
}

void BuildEnumeratorType(ZrRttiGenericClass* type)
{
    using E = ZrRttiEnumeratorType;
    ZrRttiClass::RegisterMethod<E, &E::GetTotEnumeratorConstants>(type, "GetTotEnumeratorConstants");
    ZrRttiClass::RegisterMethod<E, &E::GetEnumeratorConstantName>(type, "GetEnumeratorConstantName");
    ZrRttiClass::RegisterMethod<E, &E::GetEnumeratorConstantScope>(type, "GetEnumeratorConstantScope");
    ZrRttiClass::RegisterMethod<E, &E::GetEnumeratorConstantValue>(type, "GetEnumeratorConstantValue");
    ZrRttiClass::RegisterMethod<E, &E::FindEnumeratorConstantIndexByValue>(type, "FindEnumeratorConstantIndexByValue");
}

void BuildArg(ZrRttiGenericClass* type)
{
    ZrRttiClass::RegisterMethod<ZrRttiArg, &ZrRttiArg::SetToEnumerator>(type, "SetToEnumerator");
    ZrRttiClass::RegisterMethod<ZrRttiArg, &ZrRttiArg::CopyFrom>(type, "CopyFrom");
}

void BuildScripting(ZrRttiGenericClass* type)
{
    ZrRttiClass::RegisterStaticFunction<&ZrRttiManager::Scripting::GetRttiByName>(type, "GetRttiByName");
}

void BuildIdType(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_uId", &ZrRttiIdType::m_uId);
}

// The two roots have no parent to name in the definition macros.
ZrRttiClassOf<ZrRttiObject, ZrRttiClass, ZR_RTTI_FLAGS_NEVER_CREATED> s_kObjectRtti("ZrRttiObject", RTTI_MODULE_CORE, 1,
                                                                              nullptr, 0, nullptr);
ZrRttiClassOf<ZrRttiVirtualObject, ZrRttiVirtualClass, FLAGS_ABSTRACT> s_kVirtualObjectRtti(
    "ZrRttiVirtualObject", RTTI_MODULE_CORE, 2, &ZrRttiParentOf<ZrRttiObject>,
    ZrRttiBaseOffset<ZrRttiVirtualObject, ZrRttiObject>(), BuildVirtualObject);
} // namespace

ZrRttiClass* ZrRttiObject::GetStaticRtti()
{
    return &s_kObjectRtti;
}

ZrRttiVirtualClass* ZrRttiVirtualObject::GetStaticRtti()
{
    return &s_kVirtualObjectRtti;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRttiGenericType, "ZrRttiGenericType", ZrRttiVirtualObject, RTTI_MODULE_CORE, 3,
                             ZR_RTTI_FLAGS_NEVER_CREATED, BuildGenericType)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRttiGlobals, "ZrRttiGlobals", ZrRttiGenericType, RTTI_MODULE_CORE, 4,
                             ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRttiGenericClass, "ZrRttiGenericClass", ZrRttiGlobals, RTTI_MODULE_CORE, 5,
                             ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRttiClass, "ZrRttiClass", ZrRttiGenericClass, RTTI_MODULE_CORE, 6,
                             ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRttiVirtualClass, "ZrRttiVirtualClass", ZrRttiClass, RTTI_MODULE_CORE, 7,
                             ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRttiPointerType, "ZrRttiPointerType", ZrRttiGenericType, RTTI_MODULE_CORE, 8,
                             FLAGS_ABSTRACT, nullptr)
ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrRttiIdType, "ZrRttiIdType", RTTI_MODULE_CORE, 21, 0, BuildIdType)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRttiEnumeratorType, "ZrRttiEnumeratorType", ZrRttiGenericType, RTTI_MODULE_CORE, 72,
                             FLAGS_ABSTRACT, BuildEnumeratorType)
ZR_RTTI_DEFINE_CLASS(ZrRttiArg, "ZrRttiArg", ZrRttiObject, RTTI_MODULE_CORE, 99, 0, BuildArg)
ZR_RTTI_DEFINE_CLASS(ZrRttiManager::Scripting, "ZrRttiManager::Scripting", ZrRttiObject, RTTI_MODULE_CORE, 100,
                     ZR_RTTI_FLAGS_NEVER_CREATED, BuildScripting)
