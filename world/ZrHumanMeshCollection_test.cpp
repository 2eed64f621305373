// ZrHumanMeshCollection tests: the generation code's fields read and written across byte boundaries, cut to their
// width, and fields outside the block refused; the player code's head data; the descriptor's XML form; the script
// call that builds the model and its failures.
#include "world/ZrHumanMeshCollection.h"
#include "world/ZrPlayerMeshCollection.h"

#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "core/ZrAllocator.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/main/EnSystem.h"
#include "rtti/ZrScriptCacheManager.h"
#include "scene/ZrModel.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace
{
class GenerationCodeTest : public testing::Test
{
protected:
    void SetUp() override { ZrStartObjectModelForTests(); }
};

using HumanDescriptor = ZrHumanMeshCollection::Descriptor;

// Null when the load fails; the stream keeps its message.
ZrRefPtr<HumanDescriptor> LoadHuman(ZrGameStream& stream, const std::string& xml)
{
    ZrRefPtr<ZrXmlNode> node =
        ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml.c_str()), u32(xml.size()), nullptr);
    if (!node)
        return ZrRefPtr<HumanDescriptor>();
    ZrRefPtr<HumanDescriptor> descriptor(new HumanDescriptor);
    stream.PushLoadNode(node.Get());
    const bool loaded = descriptor->StreamLoadAttributes(stream) && descriptor->StreamLoad(stream);
    stream.PopLoadNode();
    return loaded ? descriptor : ZrRefPtr<HumanDescriptor>();
}

std::string CodeText(u8 first)
{
    u8 bytes[100] = {};
    bytes[0] = first;
    bytes[99] = 0x7E;
    const ZrString8 text = ZrHumanMeshCollection::GenerationCodeToText(bytes, 100);
    return std::string(text.CStr(), text.Length());
}
} // namespace

TEST_F(GenerationCodeTest, FieldsAreReadMostSignificantBitFirst)
{
    ZrHumanMeshCollection::GenerationCode code;
    code.m_auData[0] = 0xAB;
    code.m_auData[1] = 0xCD;
    code.m_auData[2] = 0xEF;
    struct Case
    {
        u32 m_uOffset, m_uCount, m_uValue;
    };
    const Case cases[] = {{0, 0, 0},  {0, 8, 0xAB},     {4, 16, 0xBCDE}, {0, 1, 1},        {1, 1, 0},
                          {6, 3, 7},  {0, 24, 0xABCDEF}, {3, 5, 0x0B},   {0, 32, 0xABCDEF00}, {799, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(code.GetValueFromBuffer(c.m_uOffset, c.m_uCount), c.m_uValue) << c.m_uOffset << "," << c.m_uCount;
}

TEST_F(GenerationCodeTest, WritesTouchOnlyTheirFieldAndKeepTheLowBits)
{
    ZrHumanMeshCollection::GenerationCode code;
    code.SetValueToBuffer(6, 3, 0xFF);
    EXPECT_EQ(code.m_auData[0], 0x03);
    EXPECT_EQ(code.m_auData[1], 0x80);
    EXPECT_EQ(code.m_auData[2], 0x00);
    code.SetValueToBuffer(0, 32, 0x12345678);
    code.SetValueToBuffer(12, 8, 0);
    EXPECT_EQ(code.GetValueFromBuffer(0, 32), 0x12300678u);
    code.SetValueToBuffer(768, 32, 0xDEADBEEF);
    EXPECT_EQ(code.GetValueFromBuffer(768, 32), 0xDEADBEEFu);
}

TEST_F(GenerationCodeTest, FieldsOutsideTheBlockAreRefusedWithOneLine)
{
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrHumanMeshCollection::GenerationCode code;
    const ZrHumanMeshCollection::GenerationCode before = code;
    EXPECT_EQ(code.GetValueFromBuffer(790, 16), 0u);
    EXPECT_EQ(code.GetValueFromBuffer(0, 33), 0u);
    code.SetValueToBuffer(0xFFFFFFF0u, 32, 1);
    code.SetValueToBuffer(0, 0, 1);
    EXPECT_TRUE(code == before);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "do not lie inside a code of 100 bytes"), 4u);
}

TEST_F(GenerationCodeTest, TheHeadDataIsBytes82To89HighFirst)
{
    ZrPlayerMeshCollection::GenerationCode code;
    for (u32 i = 0; i < 8; ++i)
        code.m_auData[82 + i] = static_cast<u8>(0x11 * (i + 1));
    code.m_auData[81] = 0xFF;
    code.m_auData[90] = 0xFF;
    EXPECT_EQ(code.GetHeadData(), 0x1122334455667788ull);
}

TEST_F(GenerationCodeTest, TheTextFormIsExactlyZeroXAndTwoUpperCaseDigitsPerByte)
{
    ZrHumanMeshCollection::GenerationCode code;
    for (u32 i = 0; i < ZrHumanMeshCollection::GenerationCode::BYTES; ++i)
        code.m_auData[i] = static_cast<u8>(i * 37 + 5);
    code.m_auData[0] = 0x0A;
    code.m_auData[1] = 0xBF;
    const ZrString8 text = ZrHumanMeshCollection::GenerationCodeToText(code.m_auData, 100);
    ASSERT_EQ(text.Length(), 202u);
    EXPECT_EQ(std::string(text.CStr(), 6), "0x0ABF");
    ZrHumanMeshCollection::GenerationCode back;
    EXPECT_TRUE(ZrHumanMeshCollection::GenerationCodeFromText(text, back.m_auData, 100));
    EXPECT_TRUE(back == code);

    // Either letter case is read; the 50-byte codes share the form.
    std::string lower = "0x" + std::string(100, 'f');
    lower[2] = 'a';
    lower[3] = 'B';
    u8 small[50] = {};
    EXPECT_TRUE(ZrHumanMeshCollection::GenerationCodeFromText(ZrString8(lower.c_str()), small, 50));
    EXPECT_EQ(small[0], 0xAB);
    EXPECT_EQ(small[49], 0xFF);
    EXPECT_EQ(ZrHumanMeshCollection::GenerationCodeToText(small, 50).Length(), 102u);
}

TEST_F(GenerationCodeTest, CodeTextsOfAnotherLengthOrPrefixOrBadDigitsAreRefused)
{
    const std::string good = "0x" + std::string(200, '1');
    struct Case
    {
        const char* m_szWhat;
        std::string m_strText;
    };
    std::string badPair = good;
    badPair[2 + 2 * 7 + 1] = 'g';
    std::string signedPair = good;
    signedPair[4] = '-';
    std::string blankPair = good;
    blankPair[4] = ' ';
    const Case cases[] = {
        {"201 characters", good.substr(0, 201)},
        {"203 characters", good + "1"},
        {"upper-case X", "0X" + good.substr(2)},
        {"no prefix", "11" + good.substr(2)},
        {"empty", ""},
        {"prefix only", "0x"},
        {"bad digit in byte 7", badPair},
        {"sign in byte 1", signedPair},
        {"blank in byte 1", blankPair},
    };
    for (const Case& c : cases) {
        ZrHumanMeshCollection::GenerationCode code;
        EXPECT_FALSE(ZrHumanMeshCollection::GenerationCodeFromText(ZrString8(c.m_strText.c_str()), code.m_auData, 100))
            << c.m_szWhat;
        if (std::string(c.m_szWhat) == "bad digit in byte 7") {
            // The bytes before the bad pair are written, the rest left.
            EXPECT_EQ(code.m_auData[6], 0x11);
            EXPECT_EQ(code.m_auData[7], 0x00);
        }
    }
    // The length check alone keeps a long text from writing past a short block.
    u8 guard[4] = {0, 0, 0x5A, 0x5A};
    EXPECT_FALSE(ZrHumanMeshCollection::GenerationCodeFromText(ZrString8("0x112233"), guard, 2));
    EXPECT_EQ(guard[2], 0x5A);
    EXPECT_TRUE(ZrHumanMeshCollection::GenerationCodeFromText(ZrString8("0x1122"), guard, 2));
    EXPECT_EQ(guard[0], 0x11);
    EXPECT_EQ(guard[2], 0x5A);
}

TEST_F(GenerationCodeTest, AHumanDescriptorReadsItsAttributesAndSavesOnlyWhatWasGiven)
{
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    const std::string xml = "<meshes script=\"Scripts/Meshes/Person.lua\" function=\"Build\" generation_code=\"" +
                            CodeText(0xC3) + "\" lod_min=\"1\" lod_max=\"2\"/>";
    ZrRefPtr<HumanDescriptor> descriptor = LoadHuman(stream, xml);
    ASSERT_TRUE(descriptor) << stream.GetLastErrorMessage().CStr();
    EXPECT_EQ(descriptor->m_uGiven, 31u);
    EXPECT_EQ(descriptor->GetLodMin(), 1);
    EXPECT_EQ(descriptor->GetLodMax(), 2);
    EXPECT_STREQ(descriptor->m_strFunction.CStr(), "Build");
    EXPECT_EQ(descriptor->GetGenerationCode()->m_auData[0], 0xC3);
    EXPECT_EQ(descriptor->GetGenerationCode()->m_auData[99], 0x7E);
    // The script's code is the descriptor's own.
    descriptor->GetGenerationCode()->SetValueToBuffer(0, 8, 0x11);
    EXPECT_EQ(descriptor->m_kGenerationCode.m_auData[0], 0x11);

    ZrGameStream saving(nullptr, nullptr, ZrGameStream::MODE_SAVE);
    ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"meshes"));
    saving.PushSaveNode(out.Get());
    ASSERT_TRUE(descriptor->StreamSaveAttributes(saving)) << saving.GetLastErrorMessage().CStr();
    saving.PopSaveNode();
    ZrGameStream again(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    again.PushLoadNode(out.Get());
    ZrRefPtr<HumanDescriptor> reloaded(new HumanDescriptor);
    ASSERT_TRUE(reloaded->StreamLoadAttributes(again)) << again.GetLastErrorMessage().CStr();
    again.PopLoadNode();
    EXPECT_EQ(reloaded->m_uGiven, 31u);
    EXPECT_TRUE(reloaded->m_kGenerationCode == descriptor->m_kGenerationCode);
    EXPECT_EQ(reloaded->GetLodMin(), 1);
    EXPECT_EQ(reloaded->GetLodMax(), 2);
    EXPECT_STREQ(reloaded->m_strFunction.CStr(), "Build");
    EXPECT_TRUE(reloaded->m_kScriptPath == descriptor->m_kScriptPath);

    // Nothing given: the defaults, and a save writing none of the five attributes.
    ZrGameStream bare(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<HumanDescriptor> plain = LoadHuman(bare, "<meshes function=\"Build\"/>");
    ASSERT_TRUE(plain) << bare.GetLastErrorMessage().CStr();
    EXPECT_EQ(plain->m_uGiven, 0u);
    EXPECT_TRUE(plain->m_strFunction.IsEmpty());
    EXPECT_EQ(plain->GetLodMin(), 0);
    EXPECT_EQ(plain->GetLodMax(), 3);
    ZrGameStream savingPlain(nullptr, nullptr, ZrGameStream::MODE_SAVE);
    ZrRefPtr<ZrXmlNode> empty = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"meshes"));
    savingPlain.PushSaveNode(empty.Get());
    ASSERT_TRUE(plain->StreamSaveAttributes(savingPlain));
    savingPlain.PopSaveNode();
    for (const char16_t* name : {u"script", u"function", u"generation_code", u"lod_min", u"lod_max"})
        EXPECT_FALSE(empty->HasAttribute(ZrConstString16(name))) << ZrToUtf8(ZrString16(name)).CStr();

    plain->SetLodsRange(2, 5);
    EXPECT_EQ(plain->m_uGiven, 24u);
    EXPECT_EQ(plain->GetLodMax(), 5);
}

TEST_F(GenerationCodeTest, AHumanDescriptorRefusesBadAttributesWithTheirMessages)
{
    const struct
    {
        std::string m_strXml;
        const char* m_pMessage;
    } cases[] = {
        {"<meshes generation_code=\"" + CodeText(1).substr(0, 201) + "\"/>", "Cannot parse the generation code"},
        {"<meshes generation_code=\"0X" + CodeText(1).substr(2) + "\"/>", "Cannot parse the generation code"},
        {"<meshes lod_min=\"low\"/>", "Cannot parse the lod min"},
        {"<meshes lod_max=\"\"/>", "Cannot parse the lod max"},
        {"<meshes script=\"Scripts/Meshes/Person.lua\"/>", "function"},
    };
    for (const auto& c : cases) {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        EXPECT_FALSE(LoadHuman(stream, c.m_strXml)) << c.m_strXml;
        EXPECT_NE(std::strstr(stream.GetLastErrorMessage().CStr(), c.m_pMessage), nullptr)
            << c.m_strXml << ": " << stream.GetLastErrorMessage().CStr();
    }
}

TEST_F(GenerationCodeTest, LodBoundsMayBeNegativeAndKeepTheirSignThroughASave)
{
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<HumanDescriptor> descriptor = LoadHuman(stream, "<meshes lod_min=\"-2\" lod_max=\"-2147483648\"/>");
    ASSERT_TRUE(descriptor) << stream.GetLastErrorMessage().CStr();
    EXPECT_EQ(descriptor->GetLodMin(), -2);
    EXPECT_EQ(descriptor->GetLodMax(), i32(-2147483647 - 1));
    ZrGameStream saving(nullptr, nullptr, ZrGameStream::MODE_SAVE);
    ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"meshes"));
    saving.PushSaveNode(out.Get());
    ASSERT_TRUE(descriptor->StreamSaveAttributes(saving));
    saving.PopSaveNode();
    ZrGameStream again(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    again.PushLoadNode(out.Get());
    ZrRefPtr<HumanDescriptor> reloaded(new HumanDescriptor);
    ASSERT_TRUE(reloaded->StreamLoadAttributes(again)) << again.GetLastErrorMessage().CStr();
    again.PopLoadNode();
    EXPECT_EQ(reloaded->GetLodMin(), -2);
    EXPECT_EQ(reloaded->GetLodMax(), i32(-2147483647 - 1));

    // Past the signed range the conversion message comes first, then the bound's own.
    for (const char* text : {"2147483648", "-2147483649", "4294967295", "- 1"}) {
        ZrGameStream bad(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        EXPECT_FALSE(LoadHuman(bad, std::string("<meshes lod_min=\"") + text + "\"/>")) << text;
        EXPECT_NE(std::strstr(bad.GetLastErrorMessage().CStr(), "Cannot parse the lod min"), nullptr) << text;
    }
}

namespace
{
std::map<std::u16string, std::string>& MeshScripts()
{
    static std::map<std::u16string, std::string> s_kScripts;
    return s_kScripts;
}

ZrScriptCacheManager::EReadResult ReadMeshScript(const ZrPath& path, u8** bytes, u32* count)
{
    // A copy: the file name is a temporary path whose text would go with it.
    const ZrString16 name = path.GetFileName().ToString16();
    auto found = MeshScripts().find(std::u16string(name.CStr(), name.Length()));
    if (found == MeshScripts().end())
        return ZrScriptCacheManager::READ_NOT_OPENED;
    *count = static_cast<u32>(found->second.size());
    *bytes = static_cast<u8*>(ZrAllocator::Alloc(*count + 1, 4));
    std::memcpy(*bytes, found->second.data(), *count);
    return ZrScriptCacheManager::READ_OK;
}

// Each function reports what it was handed through the code: byte 0 = 0x5A when the model came and no task context,
// byte 1 = the lower LOD bound + 10.
const char* const PERSON_SCRIPT = R"(
function Build(model, descriptor, context)
    local code = descriptor:GetGenerationCode()
    if model ~= nil and context == nil then
        code:SetValueToBuffer(0, 8, 0x5A)
    end
    code:SetValueToBuffer(8, 8, descriptor:GetLodMin() + 10)
    return true
end
function Refuse(model, descriptor, context)
    descriptor:GetGenerationCode():SetValueToBuffer(0, 8, 0x77)
    return false
end
function Broken(model, descriptor, context)
    error("broken on purpose")
end
)";

class HumanMeshCollectionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ASSERT_NE(ZrScriptCacheManager::Instance(), nullptr);
        m_pSavedReader = ZrScriptCacheManager::GetFileReader();
        ZrScriptCacheManager::SetFileReader(ReadMeshScript);
        ZrScriptCacheManager::Instance()->FlushCache();
        MeshScripts()[u"Person.lua"] = PERSON_SCRIPT;
    }
    void TearDown() override
    {
        ZrScriptCacheManager::Instance()->FlushCache();
        ZrScriptCacheManager::SetFileReader(m_pSavedReader);
    }

    // A collection holding a descriptor of the script and function.
    static ZrRefPtr<ZrHumanMeshCollection> Collection(const char* script, const char* function,
                                                      ZrRefPtr<HumanDescriptor>* descriptor)
    {
        ZrRefPtr<ZrHumanMeshCollection> collection(new ZrHumanMeshCollection);
        ZrRefPtr<ZrDescriptor> made;
        collection->CreateDescriptor(made);
        *descriptor = ZrRefPtr<HumanDescriptor>(dynamic_cast<HumanDescriptor*>(made.Get()));
        (*descriptor)->m_kScriptPath = ZrPath(ZrString16().FromUtf8(ZrString8(script)));
        (*descriptor)->m_strFunction = ZrString8(function);
        (*descriptor)->m_uGiven |= HumanDescriptor::GIVEN_SCRIPT | HumanDescriptor::GIVEN_FUNCTION;
        (*descriptor)->SetLodsRange(-2, 3);
        EXPECT_TRUE(collection->StreamInit(made.Get(), nullptr));
        return collection;
    }

    ZrScriptCacheManager::FileReader m_pSavedReader = nullptr;
};
} // namespace

TEST_F(HumanMeshCollectionTest, TheScriptBuildsTheModelFromTheDescriptorAndTheBaseReleasesIt)
{
    ZrRefPtr<HumanDescriptor> descriptor;
    ZrRefPtr<ZrHumanMeshCollection> collection = Collection("Scripts/Meshes/Person.lua", "Build", &descriptor);
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(descriptor->GetLodMax(), 3);
    ZrRefPtr<ZrModel> model(new ZrModel);
    ZrErrorContext context;
    ASSERT_TRUE(collection->LoadInto(model.Get(), &context)) << context.GetErrorText().CStr();
    EXPECT_EQ(descriptor->m_kGenerationCode.m_auData[0], 0x5A);
    EXPECT_EQ(descriptor->m_kGenerationCode.m_auData[1], 8);
    EXPECT_EQ(collection->GetDescriptor(), nullptr);
    // The script object went back to the cache for the next build.
    EXPECT_EQ(ZrScriptCacheManager::Instance()->GetChainLength(descriptor->m_kScriptPath), 1u);
}

TEST_F(HumanMeshCollectionTest, AFailedBuildKeepsTheDescriptorAndSaysWhy)
{
    const struct
    {
        const char* m_szScript;
        const char* m_szFunction;
        const char* m_szText;
    } cases[] = {
        // Paths are named in their stored form, with backslashes.
        {"Scripts/Meshes/Missing.lua", "Build", "Cannot load Scripts\\Meshes\\Missing.lua"},
        {"Scripts/Meshes/Person.lua", "Absent", "Cannot run Absent from Scripts\\Meshes\\Person.lua"},
        {"Scripts/Meshes/Person.lua", "Broken", "Cannot run Broken from Scripts\\Meshes\\Person.lua"},
        // The script ran, and its answer still fails the build.
        {"Scripts/Meshes/Person.lua", "Refuse", "Run execution failure: Refuse from Scripts\\Meshes\\Person.lua"},
    };
    for (const auto& c : cases) {
        ZrRefPtr<HumanDescriptor> descriptor;
        ZrRefPtr<ZrHumanMeshCollection> collection = Collection(c.m_szScript, c.m_szFunction, &descriptor);
        ZrRefPtr<ZrModel> model(new ZrModel);
        ZrErrorContext context;
        EXPECT_FALSE(collection->LoadInto(model.Get(), &context)) << c.m_szFunction;
        EXPECT_STREQ(context.GetErrorText().CStr(), c.m_szText);
        EXPECT_EQ(collection->GetDescriptor(), descriptor.Get()) << c.m_szFunction;
        if (std::string(c.m_szFunction) == "Refuse") {
            EXPECT_EQ(descriptor->m_kGenerationCode.m_auData[0], 0x77);
        }
    }
    // A collection given some other descriptor builds nothing.
    ZrRefPtr<ZrHumanMeshCollection> collection(new ZrHumanMeshCollection);
    ZrRefPtr<ZrDescriptor> other(new ZrDescriptor);
    ASSERT_TRUE(collection->StreamInit(other.Get(), nullptr));
    ZrErrorContext context;
    EXPECT_FALSE(collection->LoadInto(nullptr, &context));
    EXPECT_NE(std::strstr(context.GetErrorText().CStr(), "needs a ZrHumanMeshCollection::Descriptor"), nullptr);
}
