// ZrStream reflection and ownership tests: the stream and path descriptors, creation by name, script methods,
// and a filter that owns the last reference to its inner stream.
#include "io/ZrStream.h"

#include "core/ZrCoreLibraryModule.h"
#include "core/ZrNetwork.h"
#include "core/ZrSettings.h"
#include "core/ZrSystem.h"
#include "io/ZrAesBaseStream.h"
#include "io/ZrBzip2BaseStream.h"
#include "io/ZrMemStream.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class ZrStreamRttiTest : public testing::Test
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
};

const ZrRttiFunction* FindMethod(ZrRttiGenericClass* type, const char* name)
{
    i32 index = ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, name);
    return index < 0 ? nullptr : &type->m_pMethods[index];
}

class ZrCountedMemStream : public ZrMemStream
{
public:
    static inline i32 s_iLive = 0;
    ZrCountedMemStream() { ++s_iLive; }
    ~ZrCountedMemStream() override { --s_iLive; }
};
} // namespace

TEST_F(ZrStreamRttiTest, DescriptorsByName)
{
    struct Row
    {
        const char* name;
        u32 index;
        const char* parent;
        bool creatable;
    };
    const Row rows[] = {
        {"ZrStream", 28, "ZrRefObject", false},
        {"ZrMemStream", 53, "ZrStream", true},
        {"ZrPipeStream", 119, "ZrStream", true},
        {"ZrProxyStream", 33, "ZrStream", false},
        {"ZrBzip2BaseStream", 25, "ZrProxyStream", false},
        {"ZrBzip2CompressStream", 43, "ZrBzip2BaseStream", true},
        {"ZrBzip2DecompressStream", 39, "ZrBzip2BaseStream", true},
        {"ZrAesBaseStream", 41, "ZrProxyStream", false},
        {"ZrAesEncryptStream", 46, "ZrAesBaseStream", true},
        {"ZrAesDecryptStream", 26, "ZrAesBaseStream", true},
    };
    for (const Row& row : rows) {
        ZrRttiGenericType* type = ZrRttiManager::GetRttiByName(row.name);
        ASSERT_NE(type, nullptr) << row.name;
        EXPECT_EQ(type->GetTypeId(), ZrRttiMakeTypeId(RTTI_MODULE_CORE, row.index)) << row.name;
        ZrRttiGenericClass* cls = ZrRttiClass::AsClass(type);
        ASSERT_NE(cls, nullptr) << row.name;
        ASSERT_NE(cls->GetParent(), nullptr) << row.name;
        EXPECT_STREQ(cls->GetParent()->GetName(), row.parent) << row.name;

        void* object = nullptr;
        EXPECT_EQ(type->Create(&object), row.creatable) << row.name;
        EXPECT_EQ(object != nullptr, row.creatable) << row.name;
        if (object) {
            ZrStream* stream = static_cast<ZrStream*>(object);
            EXPECT_EQ(stream->GetRtti(), type) << row.name;
            EXPECT_TRUE(stream->IsSuccess());
            EXPECT_TRUE(type->Delete(object));
        }
    }
}

TEST_F(ZrStreamRttiTest, ScriptMethodsOfTheStream)
{
    ZrRttiGenericClass* type = ZrStream::GetStaticRtti();
    for (const char* name : {"IsSuccess", "IsAtEnd", "WriteString", "WriteStream", "GetErrorMessage", "ReadLine"})
        EXPECT_NE(FindMethod(type, name), nullptr) << name;
    ASSERT_EQ(type->m_uFieldCount, 3u);
    EXPECT_STREQ(type->m_pFields[0].m_pName, "m_kPath");
    EXPECT_EQ(type->m_pFields[0].m_pType, ZrRttiType<ZrPath>::Get());

    ZrMemStream* stream = new ZrMemStream("first\nsecond", 12);
    ZrRefObject::AddRef(stream);
    ZrRttiArg result;
    FindMethod(type, "ReadLine")->m_pThunk(&result, stream, nullptr);
    ASSERT_EQ(result.GetType(), ZrRttiType<ZrString8>::Get());
    EXPECT_STREQ(static_cast<ZrString8*>(ZrRttiArg::GetData(&result))->CStr(), "first");
    FindMethod(type, "IsAtEnd")->m_pThunk(&result, stream, nullptr);
    EXPECT_FALSE(*static_cast<bool*>(ZrRttiArg::GetData(&result)));
    ZrRefObject::Release(stream);
}

TEST_F(ZrStreamRttiTest, PathDescriptor)
{
    ZrRttiGenericClass* type = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName("ZrPath"));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetTypeId(), ZrRttiMakeTypeId(RTTI_MODULE_CORE, 70));
    EXPECT_EQ(type->GetSize(), sizeof(ZrPath));
    ASSERT_EQ(type->m_uFieldCount, 6u);
    const char* names[] = {"m_strPath", "m_iLastSlash", "m_iExtension", "m_iDriveDelim", "m_bLastCharIsSeparator",
                           "m_bValid"};
    for (u32 i = 0; i < 6; ++i)
        EXPECT_STREQ(type->m_pFields[i].m_pName, names[i]);
    for (const char* name : {"ToString16", "GetFileName", "OpEq"})
        EXPECT_NE(FindMethod(type, name), nullptr) << name;
    ASSERT_EQ(type->m_uConstructorCount, 1u);

    // Built from a text through the registered constructor.
    ZrString16 text(u"dir/file.lua");
    ZrString16* textPointer = &text;
    ZrRttiArg args[1];
    args[0].Set(ZrRttiType<ZrString16*>::Get(), textPointer);
    ZrRttiArg result;
    type->m_pConstructors[0].m_pThunk(&result, nullptr, args);
    ASSERT_EQ(result.GetType(), ZrRttiType<ZrPath*>::Get());
    ZrPath* path = static_cast<ZrPath*>(result.GetPointer());
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::u16string(path->CStr()), u"dir\\file.lua");
    FindMethod(type, "GetFileName")->m_pThunk(&result, path, nullptr);
    EXPECT_EQ(std::u16string(static_cast<ZrPath*>(ZrRttiArg::GetData(&result))->CStr()), u"file.lua");
    EXPECT_TRUE(type->Delete(path));
}

TEST_F(ZrStreamRttiTest, FilterReleasesItsInnerStream)
{
    ZrCountedMemStream::s_iLive = 0;
    ZrCountedMemStream* inner = new ZrCountedMemStream;
    ZrAesEncryptStream* filter = new ZrAesEncryptStream(inner);
    ZrRefObject::AddRef(filter);
    EXPECT_EQ(inner->GetRefCount(), 1);
    EXPECT_EQ(ZrCountedMemStream::s_iLive, 1);
    const u8 key[16] = {1};
    filter->SetKey(key, 16);
    filter->Write("abc", 3);
    // The filter writes its last block while being destroyed, then lets the inner stream go.
    ZrRefObject::Release(filter);
    EXPECT_EQ(ZrCountedMemStream::s_iLive, 0);
}

TEST_F(ZrStreamRttiTest, FilterCreatedByNameTakesItsInnerLater)
{
    void* object = nullptr;
    ASSERT_TRUE(ZrRttiManager::GetRttiByName("ZrBzip2CompressStream")->Create(&object));
    ZrBzip2CompressStream* filter = static_cast<ZrBzip2CompressStream*>(object);
    ZrRefObject::AddRef(filter);
    ZrMemStream* inner = new ZrMemStream;
    ZrRefObject::AddRef(inner);
    EXPECT_TRUE(filter->SetInner(inner));
    EXPECT_FALSE(filter->SetInner(inner));
    EXPECT_EQ(filter->Write("hello", 5), 5u);
    EXPECT_TRUE(filter->Finish());
    ZrRefObject::Release(filter);
    EXPECT_GT(inner->GetSize(), 10u);
    ZrRefObject::Release(inner);
}

// Error texts and the user agent are settings: a language or configuration file replaces them.
TEST_F(ZrStreamRttiTest, TextsComeFromTheSettingsTable)
{
    const std::u16string builtIn = ZrStream::GetGenericErrorMessage(ZrStream::ERR_READ_ERROR);
    EXPECT_EQ(builtIn, u"A read operation failed");
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_STREAM_ERR_READ_ERROR", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrString16(u"Lecture impossible")));
    EXPECT_EQ(std::u16string(ZrStream::GetGenericErrorMessage(ZrStream::ERR_READ_ERROR)), u"Lecture impossible");
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_STREAM_ERR_READ_ERROR", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrString16(builtIn.c_str())));
    EXPECT_EQ(std::u16string(ZrStream::GetGenericErrorMessage(ZrStream::ERR_READ_ERROR)), builtIn);

    const std::string agent = ZrGetHttpUserAgent();
    ASSERT_TRUE(ZrSettings::SetStringValue("ZR_CORE_HTTP_USERAGENT", ZrSettings::RIGHTS_CONFIG, ZrString8("Btv-Test")));
    EXPECT_STREQ(ZrGetHttpUserAgent(), "Btv-Test");
    ASSERT_TRUE(ZrSettings::SetStringValue("ZR_CORE_HTTP_USERAGENT", ZrSettings::RIGHTS_CONFIG, ZrString8(agent.c_str())));
}
