// Reflection of the file classes: descriptors and indices, the open-mode enumeration, the script constructor and
// methods of the file stream, and the file system's script functions.
#include "io/ZrFileStream.h"

#include "core/ZrCoreLibraryModule.h"
#include "core/ZrSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"

#include <cstring>

namespace
{
class FileStreamRttiTest : public ZrTempFolderFixture
{
protected:
    static void SetUpTestSuite()
    {
        if (ZrSystem::GetState() == ZrSystem::STATE_RUNNING)
            return;
        ZrStartOptions options;
        options.m_pRootModule = ZrCoreLibraryModule::Get();
        ZrSystem::Start(options);
    }

    static const ZrRttiFunction* Find(u32 count, ZrRttiFunction* functions, const char* name)
    {
        for (u32 i = 0; i < count; ++i)
            if (functions[i].m_pName && std::strcmp(functions[i].m_pName, name) == 0)
                return &functions[i];
        return nullptr;
    }
};

TEST_F(FileStreamRttiTest, DescriptorsByName)
{
    struct Row
    {
        const char* pName;
        u32 uIndex;
        const char* pParent;
    };
    const Row rows[] = {
        {"ZrFileStream", 23, "ZrStream"},
        {"ZrFileSystem", 114, nullptr},
        {"ZrFileSystem::FileStats", 118, nullptr},
        {"ZrFileSystem::FileFound", 38, nullptr},
    };
    for (const Row& row : rows) {
        ZrRttiGenericClass* type = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName(row.pName));
        ASSERT_NE(type, nullptr) << row.pName;
        EXPECT_EQ(type->GetTypeId(), ZrRttiMakeTypeId(RTTI_MODULE_CORE, row.uIndex)) << row.pName;
        if (row.pParent) {
            ASSERT_NE(type->GetParent(), nullptr);
            EXPECT_STREQ(type->GetParent()->GetName(), row.pParent);
        }
    }
    ZrRttiGenericClass* found = ZrFileSystem::FileFound::GetStaticRtti();
    ASSERT_EQ(found->m_uFieldCount, 4u);
    EXPECT_EQ(found->m_pFields[0].m_pType, ZrRttiType<ZrPath>::Get());
    EXPECT_EQ(ZrFileSystem::FileStats::GetStaticRtti()->m_uFieldCount, 5u);

    void* object = nullptr;
    ASSERT_TRUE(ZrRttiManager::GetRttiByName("ZrFileStream")->Create(&object));
    ZrFileStream* stream = static_cast<ZrFileStream*>(object);
    EXPECT_FALSE(stream->IsOpened());
    EXPECT_TRUE(ZrFileStream::GetStaticRtti()->Delete(object));
}

TEST_F(FileStreamRttiTest, OpenModeEnumeration)
{
    ZrRttiEnumeratorType* modes =
        static_cast<ZrRttiEnumeratorType*>(ZrRttiManager::GetRttiByName("ZrFileStream::OpenMode"));
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes, ZrRttiType<ZrFileStream::OpenMode>::Get());
    EXPECT_EQ(modes->GetTypeId(), ZrRttiMakeTypeId(RTTI_MODULE_CORE, 133));
    const struct
    {
        const char* pName;
        i64 iValue;
    } rows[] = {{"NOT_OPENED", 0}, {"READ_ONLY", 1},        {"WRITE_ONLY", 2},
                {"READ_WRITE", 3}, {"READ_WRITE_TRUNK", 7}, {"APPEND", 10}};
    EXPECT_EQ(modes->GetTotEnumeratorConstants(), 6u);
    for (const auto& row : rows) {
        i32 index = modes->FindEnumeratorConstantIndexByName(row.pName);
        ASSERT_GE(index, 0) << row.pName;
        ZrRttiArg value;
        modes->GetEnumeratorConstantValue(u32(index), &value);
        EXPECT_EQ(*static_cast<u32*>(ZrRttiArg::GetData(&value)), u32(row.iValue)) << row.pName;
    }
}

TEST_F(FileStreamRttiTest, ScriptConstructorAndMethods)
{
    WriteFile(Work() / "script.txt", "text");
    ZrRttiGenericClass* type = ZrFileStream::GetStaticRtti();
    ASSERT_EQ(type->m_uConstructorCount, 1u);
    ZrPath path(u"script.txt");
    ZrPath* pathPointer = &path;
    ZrRttiArg args[2];
    args[0].Set(ZrRttiType<ZrPath*>::Get(), pathPointer);
    args[1].SetToEnumerator(ZrRttiType<ZrFileStream::OpenMode>::Get(), ZrFileStream::READ_ONLY);
    ZrRttiArg result;
    type->m_pConstructors[0].m_pThunk(&result, nullptr, args);
    ZrFileStream* stream = static_cast<ZrFileStream*>(result.GetPointer());
    ASSERT_NE(stream, nullptr);
    ZrRefObject::AddRef(stream);

    struct Row
    {
        const char* pName;
        bool bExpected;
    };
    const Row rows[] = {{"IsOpened", true}, {"IsReadable", true}, {"IsWritable", false}, {"Close", true},
                        {"IsOpened", false}};
    for (const Row& row : rows) {
        const ZrRttiFunction* method = Find(type->m_uMethodCount, type->m_pMethods, row.pName);
        ASSERT_NE(method, nullptr) << row.pName;
        method->m_pThunk(&result, stream, nullptr);
        EXPECT_EQ(*static_cast<bool*>(ZrRttiArg::GetData(&result)), row.bExpected) << row.pName;
    }
    ZrRefObject::Release(stream);
}

TEST_F(FileStreamRttiTest, FileSystemScriptFunctions)
{
    WriteFile(Work() / "levels" / "a.xml", "x");
    ZrRttiGenericClass* type = ZrFileSystem::GetStaticRtti();
    const ZrRttiFunction* exist = Find(type->m_uStaticFunctionCount, type->m_pStaticFunctions, "ExistFile");
    const ZrRttiFunction* setDir = Find(type->m_uStaticFunctionCount, type->m_pStaticFunctions, "SetCurrentDir");
    ASSERT_NE(exist, nullptr);
    ASSERT_NE(setDir, nullptr);

    ZrPath levels(u"levels");
    ZrPath* levelsPointer = &levels;
    ZrRttiArg args[2];
    args[0].Set(ZrRttiType<ZrPath*>::Get(), levelsPointer);
    args[1].Set(ZrRttiType<bool>::Get(), true);
    ZrRttiArg result;
    setDir->m_pThunk(&result, nullptr, args);
    EXPECT_TRUE(*static_cast<bool*>(ZrRttiArg::GetData(&result)));

    ZrPath file(u"a.xml");
    ZrPath* filePointer = &file;
    args[0].Set(ZrRttiType<ZrPath*>::Get(), filePointer);
    exist->m_pThunk(&result, nullptr, args);
    EXPECT_TRUE(*static_cast<bool*>(ZrRttiArg::GetData(&result)));
}
} // namespace
