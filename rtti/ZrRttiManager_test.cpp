// ZrRttiManager tests: lookups by name and id, type-id layout, pointer types (also raced), modules, descriptor
// classes, root offsets and the per-class operations.
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiTestSupport.h"

#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrSystem.h"
#include "platform/ZrPlatform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
class ZrRttiManagerTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ZrRttiTestStartSystem(); }
};
} // namespace

TEST_F(ZrRttiManagerTest, TypeIdLayout)
{
    EXPECT_EQ(ZrRttiMakeTypeId(8, 590), (8u << 24) | (590u << 8));
    EXPECT_EQ(ZrRttiMakeTypeId(8, 590), 0x08024E00u);
    EXPECT_EQ(ZrRttiMakeTypeId(3, 0x504C), 0x03504C00u);
    EXPECT_EQ(ZrRttiTypeIdModule(0x08024E01u), 8u);
    EXPECT_EQ(ZrRttiTypeIdClassIndex(0x08024E01u), 590u);
    EXPECT_EQ(ZrRttiTypeIdPointerLevel(0x08024E01u), 1u);

    // A registered class of index 590 in module 8 fills bits 8 to 23 only.
    EXPECT_EQ(ZrTestValue::GetStaticRtti()->GetTypeId(), 0x08024E00u);
    EXPECT_EQ(ZrRttiType<bool>::Get()->GetTypeId(), 0x1100u);
    EXPECT_EQ(ZrRttiType<void>::Get()->GetTypeId(), 0x1600u);
    EXPECT_EQ(ZrRttiType<void>::Get()->m_uKind, 0x200Fu);
    EXPECT_EQ(ZrRttiType<void>::Get()->GetSize(), 0u);
    EXPECT_TRUE(ZrRttiType<void>::Get()->IsVoid());
}

TEST_F(ZrRttiManagerTest, ClassFoundByNameAndById)
{
    struct Row
    {
        const char* name;
        u32 id;
        u32 size;
    };
    const Row rows[] = {
        {"ZrTestValue", 0x08024E00u, sizeof(ZrTestValue)},
        {"ZrRttiArg", 99u << 8, sizeof(ZrRttiArg)},
        {"ZrRefObject", 44u << 8, sizeof(ZrRefObject)},
        {"ZrRttiEnumeratorType", 72u << 8, sizeof(ZrRttiEnumeratorType)},
        {"ZrInt32", 11u << 8, 4},
        {"ZrUint64", 16u << 8, 8},
        {"ZrFloat", 18u << 8, 4},
        {"ZrChar16", 20u << 8, 2},
        {"ZrRttiIdType", 21u << 8, 4},
        {"void", 22u << 8, 0},
    };
    for (const Row& r : rows) {
        ZrRttiGenericType* byName = ZrRttiManager::GetRttiByName(r.name);
        ASSERT_NE(byName, nullptr) << r.name;
        EXPECT_EQ(ZrRttiManager::GetRttiById(r.id), byName) << r.name;
        EXPECT_EQ(byName->GetTypeId(), r.id) << r.name;
        EXPECT_EQ(byName->GetSize(), r.size) << r.name;
        EXPECT_STREQ(byName->GetName(), r.name);
    }
    EXPECT_EQ(ZrRttiManager::GetRttiByName("ZrNoSuchClass"), nullptr);
    EXPECT_EQ(ZrRttiManager::GetRttiByName(""), nullptr);
    EXPECT_EQ(ZrRttiManager::GetRttiByName(nullptr), nullptr);
    EXPECT_EQ(ZrRttiManager::GetRttiByName("*"), nullptr);
    EXPECT_EQ(ZrRttiManager::GetRttiById(0x7F000000u), nullptr);
    EXPECT_EQ(ZrRttiManager::GetRttiById(0x7F000003u), nullptr);
    std::string longName(1000, 'x');
    EXPECT_EQ(ZrRttiManager::GetRttiByName(longName.c_str()), nullptr);
}

TEST_F(ZrRttiManagerTest, BlanksAreIgnored)
{
    ZrRttiGenericType* scripting = ZrRttiManager::GetRttiByName("ZrRttiManager::Scripting");
    ASSERT_NE(scripting, nullptr);
    EXPECT_EQ(ZrRttiManager::GetRttiByName("ZrRttiManager :: Scripting"), scripting);
    EXPECT_EQ(ZrRttiManager::GetRttiByName(" ZrRttiManager::  Scripting "), scripting);
    // A registered name with blanks is stored without them.
    ZrRttiGenericType* singleton = ZrTestSingleton::GetStaticRtti();
    EXPECT_STREQ(singleton->GetName(), "ZrTestSingleton");
    EXPECT_EQ(ZrRttiManager::GetRttiByName("ZrTestSingleton"), singleton);
    EXPECT_EQ(ZrRttiManager::GetRttiByName("Zr Test Singleton"), singleton);
}

TEST_F(ZrRttiManagerTest, OnePointerDescriptorForAmpersandAsteriskAndIdPlusOne)
{
    ZrRttiGenericType* target = ZrTestValue::GetStaticRtti();
    ZrRttiGenericType* byAmpersand = ZrRttiManager::GetRttiByName("ZrTestValue&");
    ASSERT_NE(byAmpersand, nullptr);
    EXPECT_EQ(ZrRttiManager::GetRttiByName("ZrTestValue*"), byAmpersand);
    EXPECT_EQ(ZrRttiManager::GetRttiByName("ZrTestValue *"), byAmpersand);
    EXPECT_EQ(ZrRttiManager::GetRttiById(target->GetTypeId() + 1), byAmpersand);
    EXPECT_EQ(ZrRttiManager::GetGenericType(target), byAmpersand);
    EXPECT_EQ(ZrRttiType<ZrTestValue*>::Get(), byAmpersand);
    EXPECT_EQ(ZrRttiType<const ZrTestValue&>::Get(), byAmpersand);
    EXPECT_STREQ(byAmpersand->GetName(), "ZrTestValue*");
    EXPECT_EQ(byAmpersand->GetTypeId(), target->GetTypeId() + 1);
    EXPECT_EQ(byAmpersand->GetKind(), ZrRttiGenericType::KIND_POINTER);
    EXPECT_EQ(byAmpersand->GetSize(), sizeof(void*));
    EXPECT_EQ(byAmpersand->GetTargetType(), target);
    EXPECT_EQ(byAmpersand->GetRtti(), ZrRttiPointerType::GetStaticRtti());

    // Two levels: the pointer type of the pointer type.
    ZrRttiGenericType* twice = ZrRttiManager::GetRttiByName("ZrTestValue**");
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->GetTargetType(), byAmpersand);
    EXPECT_EQ(ZrRttiManager::GetRttiById(target->GetTypeId() + 2), twice);
    EXPECT_STREQ(twice->GetName(), "ZrTestValue**");
    EXPECT_EQ(ZrRttiManager::GetRttiByName("ZrTestValue*&"), twice);
    EXPECT_EQ(ZrRttiManager::GetGenericType(nullptr), nullptr);
}

TEST_F(ZrRttiManagerTest, TwoThreadsAskingAtOnceGetOnePointerDescriptor)
{
    ZrRttiGenericType* targets[] = {ZrTestRaceA::GetStaticRtti(), ZrTestRaceB::GetStaticRtti(),
                                    ZrTestRaceC::GetStaticRtti(), ZrTestRaceD::GetStaticRtti()};
    const char* names[] = {"ZrTestRaceA*", "ZrTestRaceB&", "ZrTestRaceC*", "ZrTestRaceD&"};
    // A repeated run finds the pointer types that its last round made; a restart makes the registry forget them.
    bool cached = false;
    for (ZrRttiGenericType* target : targets)
        cached |= target->GetCachedPointerType() != nullptr;
    if (cached) {
        ZrSystem::Shutdown(true);
        ZrRttiTestStartSystem();
    }
    u32 before = ZrRttiManager::GetDescriptorCount();
    for (u32 t = 0; t < 4; ++t) {
        ASSERT_EQ(targets[t]->GetCachedPointerType(), nullptr);
        constexpr u32 THREADS = 4;
        std::atomic<u32> ready{0};
        ZrRttiGenericType* seen[THREADS] = {};
        std::vector<std::thread> threads;
        for (u32 i = 0; i < THREADS; ++i) {
            threads.emplace_back([&, i] {
                ready.fetch_add(1);
                while (ready.load() < THREADS) {
                }
                // Half by name, half by id: both paths make the type on demand.
                seen[i] = (i % 2) ? ZrRttiManager::GetRttiByName(names[t])
                                  : ZrRttiManager::GetRttiById(targets[t]->GetTypeId() + 1);
            });
        }
        for (std::thread& th : threads)
            th.join();
        ASSERT_NE(seen[0], nullptr);
        for (u32 i = 1; i < THREADS; ++i)
            EXPECT_EQ(seen[i], seen[0]) << t << " " << i;
        EXPECT_EQ(targets[t]->GetCachedPointerType(), seen[0]);
        EXPECT_EQ(seen[0]->GetTypeId(), targets[t]->GetTypeId() + 1);
    }
    // One pointer descriptor registered per target, whatever the number of threads.
    EXPECT_EQ(ZrRttiManager::GetDescriptorCount(), before + 4);
}

namespace
{
// A class of module 9 whose builder asks for its own pointer type while the module registers.
struct ZrTestLate : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
};
u32 g_uLateIdDuringBuild = 0xFFFFFFFF;
ZrRttiGenericType* g_pLateByIdDuringBuild = reinterpret_cast<ZrRttiGenericType*>(1);
ZrRttiGenericType* g_pLatePointer = nullptr;
void BuildLate(ZrRttiGenericClass* type)
{
    g_pLatePointer = ZrRttiManager::GetGenericType(type);
    g_uLateIdDuringBuild = g_pLatePointer->GetTypeId();
}
} // namespace
ZR_RTTI_DEFINE_CLASS(ZrTestLate, "ZrTestLate", ZrRttiObject, RTTI_MODULE_SCREENS, 4, 0, BuildLate)

TEST_F(ZrRttiManagerTest, PointerTypeAskedForWhileAModuleRegistersIsRegisteredAtItsEnd)
{
    ZrRttiManager::InitModule(RTTI_MODULE_SCREENS); // or done already by another test of this process
    EXPECT_TRUE(ZrRttiManager::IsModuleInitialised(RTTI_MODULE_SCREENS));
    ASSERT_NE(g_pLatePointer, nullptr);
    EXPECT_EQ(g_uLateIdDuringBuild, 0u); // not complete while the module registered
    u32 id = ZrRttiMakeTypeId(RTTI_MODULE_SCREENS, 4);
    EXPECT_EQ(ZrTestLate::GetStaticRtti()->GetTypeId(), id);
    EXPECT_EQ(g_pLatePointer->GetTypeId(), id + 1);
    EXPECT_STREQ(g_pLatePointer->GetName(), "ZrTestLate*");
    EXPECT_EQ(ZrRttiManager::GetRttiByName("ZrTestLate*"), g_pLatePointer);
    EXPECT_EQ(ZrRttiManager::GetRttiById(id + 1), g_pLatePointer);
    // A module builds once.
    u32 count = ZrRttiManager::GetDescriptorCount();
    ZrRttiManager::InitModule(RTTI_MODULE_SCREENS);
    EXPECT_EQ(ZrRttiManager::GetDescriptorCount(), count);
    (void)g_pLateByIdDuringBuild;
}

TEST_F(ZrRttiManagerTest, DescriptorClassesAndRoots)
{
    struct Row
    {
        ZrRttiGenericType* type;
        ZrRttiVirtualClass* descriptorClass;
    };
    const Row rows[] = {
        {ZrRttiArg::GetStaticRtti(), ZrRttiClass::GetStaticRtti()},
        {ZrTestValue::GetStaticRtti(), ZrRttiClass::GetStaticRtti()},
        {ZrRefObject::GetStaticRtti(), ZrRttiVirtualClass::GetStaticRtti()},
        {ZrTestDerived::GetStaticRtti(), ZrRttiVirtualClass::GetStaticRtti()},
        {ZrRttiIdType::GetStaticRtti(), ZrRttiGenericClass::GetStaticRtti()},
        {ZrRttiType<i32>::Get(), ZrRttiGenericType::GetStaticRtti()},
        {ZrRttiType<void>::Get(), ZrRttiGenericType::GetStaticRtti()},
        {ZrTestMonthType(), ZrRttiEnumeratorType::GetStaticRtti()},
        {ZrRttiType<ZrTestValue*>::Get(), ZrRttiPointerType::GetStaticRtti()},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.type->GetRtti(), r.descriptorClass) << r.type->GetTypeName();

    EXPECT_EQ(ZrRttiArg::GetStaticRtti()->GetRootClass(), ZrRttiObject::GetStaticRtti());
    EXPECT_EQ(ZrTestDerived::GetStaticRtti()->GetRootClass(), ZrRttiObject::GetStaticRtti());
    EXPECT_EQ(ZrRttiIdType::GetStaticRtti()->GetRootClass(), ZrRttiIdType::GetStaticRtti());
    EXPECT_EQ(ZrRttiVirtualObject::GetStaticRtti()->GetParent(), ZrRttiObject::GetStaticRtti());
    EXPECT_EQ(ZrRttiVirtualClass::GetStaticRtti()->GetParent(), ZrRttiClass::GetStaticRtti());

    // The descriptor classes answer for their objects through the vtable too.
    ZrRttiVirtualObject* asObject = ZrTestValue::GetStaticRtti();
    EXPECT_EQ(asObject->GetRtti(), ZrRttiClass::GetStaticRtti());

    EXPECT_TRUE(ZrRttiClass::IsKindOf(ZrTestDerived::GetStaticRtti(), ZrTestDerived::GetStaticRtti()));
    EXPECT_TRUE(ZrRttiClass::IsKindOf(ZrTestDerived::GetStaticRtti(), ZrRefObject::GetStaticRtti()));
    EXPECT_TRUE(ZrRttiClass::IsKindOf(ZrTestDerived::GetStaticRtti(), ZrRttiObject::GetStaticRtti()));
    EXPECT_FALSE(ZrRttiClass::IsKindOf(ZrTestBase::GetStaticRtti(), ZrTestDerived::GetStaticRtti()));
    EXPECT_FALSE(ZrRttiClass::IsKindOf(ZrTestDerived::GetStaticRtti(), ZrRefObjectShutdown::GetStaticRtti()));
    EXPECT_FALSE(ZrRttiClass::IsKindOf(nullptr, ZrRttiObject::GetStaticRtti()));
}

TEST_F(ZrRttiManagerTest, RootOffsetsFollowTheCompilersLayout)
{
    ZrTestDerived object;
    auto offset = [&](const void* part) {
        return static_cast<u32>(static_cast<const u8*>(part) - reinterpret_cast<const u8*>(&object));
    };
    u32 rootOffset = offset(static_cast<ZrRttiObject*>(&object));
    struct Row
    {
        ZrRttiGenericClass* type;
        const void* part;
    };
    const Row rows[] = {
        {ZrTestDerived::GetStaticRtti(), &object},
        {ZrTestBase::GetStaticRtti(), static_cast<ZrTestBase*>(&object)},
        {ZrRefObject::GetStaticRtti(), static_cast<ZrRefObject*>(&object)},
        {ZrRefObjectBase::GetStaticRtti(), static_cast<ZrRefObjectBase*>(&object)},
        {ZrRttiVirtualObject::GetStaticRtti(), static_cast<ZrRttiVirtualObject*>(&object)},
    };
    for (const Row& r : rows) {
        // The root part lies root-offset bytes into an instance of each class.
        EXPECT_EQ(offset(r.part) + ZrRttiClass::GetRootOffset(r.type), rootOffset) << r.type->GetTypeName();
        EXPECT_EQ(ZrRttiClass::Convert(&object, ZrTestDerived::GetStaticRtti(), r.type), r.part);
    }
    EXPECT_EQ(ZrRttiClass::GetRootOffset(ZrRttiObject::GetStaticRtti()), 0u);
    EXPECT_EQ(ZrRttiClass::Convert(nullptr, ZrTestDerived::GetStaticRtti(), ZrRefObject::GetStaticRtti()), nullptr);
    // Resolved once: bit 31 is gone from the stored value.
    EXPECT_EQ(ZrTestDerived::GetStaticRtti()->m_uRootOffset & ZrRttiGenericClass::ROOT_OFFSET_UNRESOLVED, 0u);
}

TEST_F(ZrRttiManagerTest, CreateCopyAssignAndDeleteThroughTheDescriptor)
{
    ZrRttiGenericClass* value = ZrTestValue::GetStaticRtti();
    void* object = nullptr;
    ASSERT_TRUE(value->Create(&object));
    ASSERT_NE(object, nullptr);
    static_cast<ZrTestValue*>(object)->m_iA = 41;
    void* copy = nullptr;
    ASSERT_TRUE(value->CreateCopy(&copy, object));
    EXPECT_EQ(static_cast<ZrTestValue*>(copy)->m_iA, 41);
    ZrTestValue assigned;
    EXPECT_TRUE(value->Assign(&assigned, object));
    EXPECT_EQ(assigned.m_iA, 41);
    EXPECT_TRUE(value->Delete(object));
    EXPECT_TRUE(value->Delete(copy));

    // Arrays keep their count in the word before the first element.
    ZrTestTwelve::s_iLive = 0;
    void* array = nullptr;
    ASSERT_TRUE(ZrTestTwelve::GetStaticRtti()->CreateArray(&array, 5));
    ASSERT_NE(array, nullptr);
    u32 count = 0;
    std::memcpy(&count, static_cast<u8*>(array) - 4, 4);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(ZrTestTwelve::s_iLive, 5);
    EXPECT_EQ(static_cast<ZrTestTwelve*>(array)[4].m_uTag, 12u);
    EXPECT_TRUE(ZrTestTwelve::GetStaticRtti()->DeleteArray(array));
    EXPECT_EQ(ZrTestTwelve::s_iLive, 0);

    // An empty array is a count word of 0.
    ASSERT_TRUE(ZrTestTwelve::GetStaticRtti()->CreateArray(&array, 0));
    ASSERT_NE(array, nullptr);
    std::memcpy(&count, static_cast<u8*>(array) - 4, 4);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(ZrTestTwelve::GetStaticRtti()->DeleteArray(array));
    EXPECT_EQ(ZrTestTwelve::s_iLive, 0);

    // A size that overflows 32 bits fails the allocation, not the call.
    array = reinterpret_cast<void*>(1);
    EXPECT_TRUE(ZrTestSixteen::GetStaticRtti()->CreateArray(&array, 0x20000000u));
    EXPECT_EQ(array, nullptr);

    // Null addresses.
    EXPECT_TRUE(value->Delete(nullptr));
    EXPECT_TRUE(value->DeleteArray(nullptr));
    EXPECT_TRUE(value->Construct(nullptr));
    EXPECT_TRUE(value->CopyConstruct(nullptr, &assigned));
}

TEST_F(ZrRttiManagerTest, FlagsRuleOperationsOut)
{
    void* out = reinterpret_cast<void*>(1);
    EXPECT_FALSE(ZrTestNoDefault::GetStaticRtti()->Create(&out));
    EXPECT_EQ(out, nullptr);
    out = reinterpret_cast<void*>(1);
    EXPECT_FALSE(ZrTestNoDefault::GetStaticRtti()->CreateArray(&out, 2));
    EXPECT_EQ(out, nullptr);
    ZrTestNoDefault source(3);
    ASSERT_TRUE(ZrTestNoDefault::GetStaticRtti()->CreateCopy(&out, &source));
    EXPECT_EQ(static_cast<ZrTestNoDefault*>(out)->m_iV, 3);
    EXPECT_TRUE(ZrTestNoDefault::GetStaticRtti()->Delete(out));

    ZrTestNoCopy noCopy;
    out = reinterpret_cast<void*>(1);
    EXPECT_FALSE(ZrTestNoCopy::GetStaticRtti()->CreateCopy(&out, &noCopy));
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(ZrTestNoCopy::GetStaticRtti()->CopyConstruct(&noCopy, &noCopy));

    ZrTestSingleton singleton;
    EXPECT_FALSE(ZrTestSingleton::GetStaticRtti()->Delete(&singleton));
    EXPECT_FALSE(ZrTestSingleton::GetStaticRtti()->Destruct(&singleton));
    EXPECT_FALSE(ZrTestSingleton::GetStaticRtti()->Create(&out));
    EXPECT_EQ(ZrTestSingleton::GetStaticRtti()->GetFlags(), 15u);

    // void supports nothing.
    ZrRttiGenericType* v = ZrRttiType<void>::Get();
    EXPECT_FALSE(v->Create(&out));
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(v->Construct(&out));
    EXPECT_FALSE(v->Delete(nullptr));
}

TEST_F(ZrRttiManagerTest, PrimitivesCreateZeroAndCopyBytes)
{
    ZrRttiGenericType* i64Type = ZrRttiType<i64>::Get();
    void* out = nullptr;
    ASSERT_TRUE(i64Type->Create(&out));
    EXPECT_EQ(*static_cast<i64*>(out), 0);
    i64 v = -5;
    EXPECT_TRUE(i64Type->Assign(out, &v));
    EXPECT_EQ(*static_cast<i64*>(out), -5);
    EXPECT_TRUE(i64Type->Delete(out));
    ASSERT_TRUE(ZrRttiType<u16>::Get()->CreateArray(&out, 10));
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(ZrRttiType<u16>::Get()->DeleteArray(out));
}

TEST_F(ZrRttiManagerTest, VirtualFamilyDeletesThroughTheObject)
{
    ZrTestBase::s_iLive = 0;
    void* out = nullptr;
    ASSERT_TRUE(ZrTestDerived::GetStaticRtti()->Create(&out));
    ZrTestDerived* derived = static_cast<ZrTestDerived*>(out);
    EXPECT_EQ(derived->GetRtti(), ZrTestDerived::GetStaticRtti());
    EXPECT_EQ(derived->m_iRefCount, 0);
    EXPECT_EQ(ZrTestBase::s_iLive, 1);
    // Deleting through the base class's descriptor runs the derived destructor.
    void* asBase = ZrRttiClass::Convert(out, ZrTestDerived::GetStaticRtti(), ZrTestBase::GetStaticRtti());
    EXPECT_TRUE(ZrTestBase::GetStaticRtti()->Delete(asBase));
    EXPECT_EQ(ZrTestBase::s_iLive, 0);

    ASSERT_TRUE(ZrTestDerived::GetStaticRtti()->CreateArray(&out, 3));
    EXPECT_EQ(ZrTestBase::s_iLive, 3);
    EXPECT_TRUE(ZrTestDerived::GetStaticRtti()->DeleteArray(out));
    EXPECT_EQ(ZrTestBase::s_iLive, 0);

    // The after-load hook calls the post-load notification only for the most-derived class.
    ZrTestDerived object;
    ZrTestBase::s_iPostLoads = 0;
    ZrTestBase::GetStaticRtti()->m_pAfterLoad(ZrTestBase::GetStaticRtti(), static_cast<ZrTestBase*>(&object));
    EXPECT_EQ(ZrTestBase::s_iPostLoads, 0);
    ZrTestDerived::GetStaticRtti()->m_pAfterLoad(ZrTestDerived::GetStaticRtti(), &object);
    EXPECT_EQ(ZrTestBase::s_iPostLoads, 1);

    // The abstract root cannot be created.
    out = reinterpret_cast<void*>(1);
    EXPECT_FALSE(ZrRttiVirtualObject::GetStaticRtti()->Create(&out));
    EXPECT_EQ(out, nullptr);
}

TEST_F(ZrRttiManagerTest, ScriptVisibleRegistryMembers)
{
    ZrRttiGenericClass* scripting = ZrRttiManager::Scripting::GetStaticRtti();
    ASSERT_EQ(scripting->m_uStaticFunctionCount, 1u);
    const ZrRttiFunction& f = scripting->m_pStaticFunctions[0];
    EXPECT_STREQ(f.m_pName, "GetRttiByName");
    ASSERT_EQ(f.m_uArgCount, 1u);
    EXPECT_EQ(f.m_ppArgTypes[0], ZrRttiType<const char*>::Get());
    EXPECT_STREQ(f.m_ppArgTypes[0]->GetName(), "ZrChar8*");
    EXPECT_EQ(f.m_pResultType, ZrRttiType<ZrRttiGenericType*>::Get());

    ZrRttiArg name;
    const char* text = "ZrRttiArg";
    name.Set(ZrRttiType<const char*>::Get(), text);
    ZrRttiArg result;
    f.m_pThunk(&result, nullptr, &name);
    EXPECT_EQ(result.GetType(), ZrRttiType<ZrRttiGenericType*>::Get());
    EXPECT_EQ(result.GetPointer(), ZrRttiArg::GetStaticRtti());

    ZrRttiGenericClass* generic = ZrRttiGenericType::GetStaticRtti();
    EXPECT_GE(ZrRttiClass::FindMethodIndex(generic->m_uMethodCount, generic->m_pMethods, "GetTypeName"), 0);
    ZrRttiGenericClass* object = ZrRttiVirtualObject::GetStaticRtti();
    i32 getRtti = ZrRttiClass::FindMethodIndex(object->m_uMethodCount, object->m_pMethods, "GetRtti");
    ASSERT_GE(getRtti, 0);
    EXPECT_EQ(object->m_pMethods[getRtti].m_pResultType, ZrRttiType<ZrRttiVirtualClass*>::Get());
    ZrRttiGenericClass* enums = ZrRttiEnumeratorType::GetStaticRtti();
    EXPECT_EQ(enums->m_uMethodCount, 5u);
}

namespace
{
// Registered after ZrTestLate in module 9, with a name and an id that are taken.
struct ZrTestDuplicate : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
};
} // namespace
ZR_RTTI_DEFINE_CLASS(ZrTestDuplicate, "ZrTestValue", ZrRttiObject, RTTI_MODULE_SCREENS, 5, 0, nullptr)

TEST_F(ZrRttiManagerTest, ASecondTypeWithATakenNameKeepsTheFirstInTheMap)
{
    ZrRttiManager::InitModule(RTTI_MODULE_SCREENS);
    EXPECT_EQ(ZrRttiManager::GetRttiByName("ZrTestValue"), ZrTestValue::GetStaticRtti());
    EXPECT_EQ(ZrRttiManager::GetRttiById(ZrRttiMakeTypeId(RTTI_MODULE_SCREENS, 5)), ZrTestDuplicate::GetStaticRtti());
    // It is still listed with every descriptor.
    bool listed = false;
    for (u32 i = 0; i < ZrRttiManager::GetDescriptorCount(); ++i)
        listed = listed || ZrRttiManager::GetDescriptorAt(i) == ZrTestDuplicate::GetStaticRtti();
    EXPECT_TRUE(listed);
    EXPECT_EQ(ZrRttiManager::GetDescriptorAt(0xFFFFFFFFu), nullptr);
}

TEST_F(ZrRttiManagerTest, UnnamedScopesAndTheClassCast)
{
    ZrRttiScope* scope = ZrTestScope();
    EXPECT_EQ(scope->GetKind(), ZrRttiGenericType::KIND_SCOPE);
    EXPECT_EQ(scope->GetRtti(), ZrRttiGlobals::GetStaticRtti());
    EXPECT_EQ(scope->GetTypeId(), ZrRttiMakeTypeId(RTTI_MODULE_GAME, 630));
    EXPECT_EQ(ZrRttiManager::GetRttiById(scope->GetTypeId()), nullptr); // scopes are not in the maps
    EXPECT_GE(ZrRttiManager::GetScopeCount(), 1u);
    ASSERT_EQ(scope->m_uConstantCount, 2u);
    EXPECT_STREQ(scope->m_pConstants[0].m_pName, "ZR_TEST_PI");
    EXPECT_EQ(*static_cast<const f32*>(scope->m_pConstants[0].m_pValue), 3.14159265f);
    EXPECT_EQ(ZrTestScopeKindType()->GetEnumeratorConstantScope(0), scope);
    EXPECT_STREQ(ZrTestScopeKindType()->GetEnumeratorConstantName(0), "KIND_SEVEN");

    struct Row
    {
        ZrRttiGenericType* type;
        bool isClass;
    };
    const Row rows[] = {
        {ZrTestValue::GetStaticRtti(), true},
        {ZrTestDerived::GetStaticRtti(), true},
        {ZrRttiType<ZrString8>::Get(), true},
        {ZrRttiType<i32>::Get(), false},
        {ZrTestMonthType(), false},
        {scope, false},
        {ZrRttiType<ZrTestValue*>::Get(), false},
        {ZrRttiType<void>::Get(), false},
        {nullptr, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ZrRttiClass::AsClass(r.type) != nullptr, r.isClass) << (r.type ? r.type->GetTypeName() : "null");
}

TEST_F(ZrRttiManagerTest, StringsAndLabelsAreRootsOutsideTheObjectTree)
{
    ZrRttiGenericClass* string8 = static_cast<ZrRttiGenericClass*>(ZrRttiType<ZrString8>::Get());
    EXPECT_EQ(ZrRttiManager::GetRttiByName("ZrString8"), string8);
    EXPECT_EQ(string8->GetTypeId(), 57u << 8);
    EXPECT_EQ(string8->GetRtti(), ZrRttiGenericClass::GetStaticRtti());
    EXPECT_EQ(string8->GetRootClass(), ZrRttiType<ZrStringBase8>::Get());
    EXPECT_EQ(string8->GetSize(), sizeof(ZrString8));
    EXPECT_EQ(ZrRttiType<ZrConstString16>::Get()->GetTypeId(), 60u << 8);
    EXPECT_STREQ(ZrRttiType<ZrLabel8&>::Get()->GetName(), "ZrLabel8*");

    // Strings are created, copied and destroyed through their descriptor.
    ZrString8 source("goalkeeper");
    void* copy = nullptr;
    ASSERT_TRUE(string8->CreateCopy(&copy, &source));
    EXPECT_STREQ(static_cast<ZrString8*>(copy)->CStr(), "goalkeeper");
    EXPECT_TRUE(string8->Delete(copy));
    ZrRttiArg holder;
    holder.Set(string8, source);
    EXPECT_STREQ(static_cast<ZrString8*>(ZrRttiArg::GetData(&holder))->CStr(), "goalkeeper");
    void* base = nullptr;
    EXPECT_FALSE(ZrRttiType<ZrStringBase8>::Get()->Create(&base));
}

namespace
{
std::vector<std::pair<bool, u32>> g_vSteps;

// Runs in a child process: starts and stops the whole system and exits 0 when the steps ran as expected.
void RunStartAndShutdown()
{
    // Earlier tests of this process may have started the system: begin from a stopped one (also a restart test).
    if (ZrSystem::GetState() == ZrSystem::STATE_RUNNING)
        ZrSystem::Shutdown(true);
    ZrCoreLibraryModule::SetStepObserver([](bool starting, u32 step, void*) { g_vSteps.push_back({starting, step}); },
                                         nullptr);
    ZrRttiTestStartSystem();
    bool registryBuilt = ZrRttiManager::Exists() && ZrRttiManager::GetRttiByName("ZrRttiArg") != nullptr;
    ZrSystem::Shutdown(true);
    using M = ZrCoreLibraryModule;
    std::vector<std::pair<bool, u32>> expected = {
        {true, M::START_PERF_TIMER_FREQUENCY}, {true, M::START_FAILURE_HANDLERS},
        {true, M::START_DEFAULT_PARTITION_INITIALIZER},
        {true, M::START_TYPE_REGISTRY},        {true, M::START_CORE_CLASSES},
        {true, M::START_THREAD_SYSTEM},        {true, M::START_STRING_TABLES},
        {true, M::START_REGEXP_MEMORY_HOOKS},
        {true, M::START_LOGGER},               {true, M::START_PHYSICAL_MEMORY},
        {true, M::START_SCRIPT_MANAGER},       {true, M::START_SCRIPT_CACHE_MANAGER},
        {true, M::START_XML_DOC_MANAGER},      {true, M::START_NETWORK},
        {true, M::START_TASK_SCHEDULER},
        {false, M::SHUTDOWN_TASK_SCHEDULER},   {false, M::SHUTDOWN_SCRIPT_CACHE_MANAGER},
        {false, M::SHUTDOWN_SCRIPT_MANAGER},   {false, M::SHUTDOWN_NETWORK},
        {false, M::SHUTDOWN_XML_DOC_MANAGER},
        {false, M::SHUTDOWN_LOGGER},           {false, M::SHUTDOWN_REGEXP_MEMORY_HOOKS},
        {false, M::SHUTDOWN_STRING_TABLES},
        {false, M::SHUTDOWN_THREAD_SYSTEM},    {false, M::SHUTDOWN_TYPE_REGISTRY},
        {false, M::SHUTDOWN_PROCESS_EXITING},
    };
    // Other folders fill further places: every expected step must run, and all of them in table order.
    bool ordered = true;
    for (size_t i = 1; i < g_vSteps.size(); ++i)
        if (g_vSteps[i].first == g_vSteps[i - 1].first && g_vSteps[i].second <= g_vSteps[i - 1].second)
            ordered = false;
    size_t found = 0;
    for (const auto& step : g_vSteps)
        if (found < expected.size() && step == expected[found])
            ++found;
    bool ok = registryBuilt && ordered && found == expected.size() && !ZrRttiManager::Exists();
    ZrPlatformExitProcess(ok ? 0 : 1);
}
} // namespace

TEST(ZrRttiStartUpTest, RegistryStepsRunInTheCoreOrder)
{
    // The registry is made before the thread system starts and destroyed after it stops.
    EXPECT_EXIT(RunStartAndShutdown(), testing::ExitedWithCode(0), "");
}

namespace
{
// Runs in a child process: a second registry rebuilds every descriptor and makes its pointer types anew.
void RunRestart()
{
    ZrRttiTestStartSystem();
    ZrRttiGenericType* first = ZrRttiManager::GetRttiByName("ZrTestValue*");
    bool ok = first != nullptr && ZrTestValue::GetStaticRtti()->GetCachedPointerType() == first;
    ZrSystem::Shutdown(true);
    ok = ok && ZrTestValue::GetStaticRtti()->GetCachedPointerType() == nullptr;
    ok = ok && ZrTestSingleton::GetStaticRtti()->GetName() == nullptr; // its normalised copy went with the registry
    ZrRttiTestStartSystem();
    ZrRttiGenericType* second = ZrRttiManager::GetRttiByName("ZrTestValue&");
    ok = ok && second != nullptr && std::strcmp(second->GetName(), "ZrTestValue*") == 0;
    ok = ok && ZrRttiManager::GetRttiByName("ZrTestSingleton") == ZrTestSingleton::GetStaticRtti();
    ok = ok && ZrTestValue::GetStaticRtti()->m_uMethodCount == 6 && ZrTestValue::GetStaticRtti()->m_uFieldCount == 2;
    ok = ok && ZrTestMonthType()->GetTotEnumeratorConstants() == 12;
    ZrSystem::Shutdown(true);
    ZrPlatformExitProcess(ok ? 0 : 1);
}
} // namespace

TEST(ZrRttiStartUpTest, ASecondStartRebuildsTheRegistry)
{
    EXPECT_EXIT(RunRestart(), testing::ExitedWithCode(0), "");
}
