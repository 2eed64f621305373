// ZrFaceMeshCollection tests: the code's layout from the player's head data, the hat and the glasses (cut to four
// bits), a descriptor without a player keeping its XML code without the database, refusals and the save.
#include "world/ZrFaceMeshCollection.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestDescriptorLoad.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestDataWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
using FaceDescriptor = ZrFaceMeshCollection::Descriptor;

class FaceMeshCollectionTest : public ZrTestDataWorld
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        ZrTestDataWorld::SetUp();
        const u32 record = AddPlayer(500);
        ZrPlayersDataTable::SetHeadData(record, 0xA1A2A3A4A5A6A7A8ull);
        m_uRow = u32(ZrDataTable::GetRecordIndex(record));
    }

    static ZrRefPtr<FaceDescriptor> Load(ZrGameStream& stream, const std::string& attributes)
    {
        return ZrTestLoadDescriptor<FaceDescriptor>(stream, attributes);
    }

    std::string Row() const { return "player_row_id=\"" + std::to_string(m_uRow) + "\" "; }

    u32 m_uRow = 0;
};
} // namespace

TEST_F(FaceMeshCollectionTest, TheCodeHoldsTheHeadDataTheHatAndTheGlasses)
{
    const struct
    {
        const char* m_szAttributes;
        u8 m_uByte10;
        u8 m_uHat;
        u8 m_uGlasses;
    } cases[] = {{"hat=\"3\" glasses=\"18\"", 0x32, 3, 2}, {"hat=\"15\" glasses=\"15\"", 0xFF, 15, 15}, {"", 0, 0, 0}};
    for (const auto& c : cases) {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        ZrRefPtr<FaceDescriptor> d = Load(stream, Row() + c.m_szAttributes);
        ASSERT_TRUE(d) << c.m_szAttributes << ": " << stream.GetLastErrorMessage().CStr();
        const ZrFaceMeshCollection::GenerationCode& code = d->GetFaceCode();
        EXPECT_EQ(code.m_auData[10], c.m_uByte10) << c.m_szAttributes;
        EXPECT_EQ(code.GetHatIndex(), c.m_uHat) << c.m_szAttributes;
        EXPECT_EQ(code.GetGlassesIndex(), c.m_uGlasses) << c.m_szAttributes;
        EXPECT_EQ(code.GetHeadData(), 0xA1A2A3A4A5A6A7A8ull);
        EXPECT_EQ(code.m_auData[0], 0xA1);
        EXPECT_EQ(code.m_auData[8], 0);
        EXPECT_EQ(code.m_auData[9], 0);
        EXPECT_EQ(code.m_auData[11], 0);
        EXPECT_NE(d->m_uGiven & ZrHumanMeshCollection::Descriptor::GIVEN_GENERATION_CODE, 0u);
        EXPECT_EQ(d->GetFaceGenerationCode(), &d->GetFaceCode());
        EXPECT_TRUE(d->m_kScriptPath == ZrPath(ZrFaceMeshCollection::DEFAULT_SCRIPT));
        EXPECT_STREQ(d->m_strFunction.CStr(), "GenerateFaceModel");
    }
}

TEST_F(FaceMeshCollectionTest, WithoutAPlayerTheXmlCodeStandsAndTheDatabaseIsNotAsked)
{
    u8 bytes[100];
    for (u32 i = 0; i < 100; ++i)
        bytes[i] = static_cast<u8>(i + 1);
    const ZrString8 text = ZrHumanMeshCollection::GenerationCodeToText(bytes, 100);
    ZrDataDatabase::DestroyInstance();
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<FaceDescriptor> d = Load(stream, "hat=\"3\" generation_code=\"" + std::string(text.CStr()) + "\"");
    ZrDataDatabase::CreateInstance();
    ASSERT_TRUE(d) << stream.GetLastErrorMessage().CStr();
    EXPECT_EQ(d->GetFaceCode().m_auData[0], 1);
    EXPECT_EQ(d->GetFaceCode().m_auData[10], 11) << "the XML's code, not the hat";
    EXPECT_EQ(d->GetFaceCode().m_auData[99], 100);
}

TEST_F(FaceMeshCollectionTest, BadParametersAndAMissingTableAreRefused)
{
    const struct
    {
        const char* m_szAttributes;
        const char* m_szMessage;
    } cases[] = {
        {"hat=\"big\"", "Cannot convert the attribute \"hat\""},
        {"glasses=\"-1\"", "Cannot convert the attribute \"glasses\""},
        {"player_row_id=\"\"", "Cannot convert the attribute \"player_row_id\""},
    };
    for (const auto& c : cases) {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        EXPECT_FALSE(Load(stream, c.m_szAttributes)) << c.m_szAttributes;
        EXPECT_NE(std::strstr(stream.GetLastErrorMessage().CStr(), c.m_szMessage), nullptr)
            << c.m_szAttributes << ": " << stream.GetLastErrorMessage().CStr();
    }
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrDataDatabase::DestroyInstance();
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    EXPECT_FALSE(Load(stream, Row()));
    EXPECT_NE(std::strstr(stream.GetLastErrorMessage().CStr(), "Missing mandatory ZrFaceMeshCollection parameters"),
              nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Cannot find the player's table. Is the database loaded?"),
              1u);
    ZrDataDatabase::CreateInstance();
}

TEST_F(FaceMeshCollectionTest, ASavedDescriptorReloadsWithItsHatAndGlasses)
{
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<FaceDescriptor> d = Load(stream, Row() + "hat=\"3\" glasses=\"0x12\"");
    ASSERT_TRUE(d) << stream.GetLastErrorMessage().CStr();
    const ZrFaceMeshCollection::GenerationCode before = d->GetFaceCode();
    ZrGameStream saving(nullptr, nullptr, ZrGameStream::MODE_SAVE);
    ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"meshes"));
    saving.PushSaveNode(out.Get());
    ASSERT_TRUE(d->StreamSaveAttributes(saving));
    saving.PopSaveNode();
    for (const char16_t* absent : {u"script", u"function"})
        EXPECT_FALSE(out->HasAttribute(ZrConstString16(absent))) << ZrToUtf8(ZrString16(absent)).CStr();
    ZrString16 glasses;
    ASSERT_TRUE(out->GetAttribute(u"glasses", glasses));
    EXPECT_EQ(std::string(ZrToUtf8(glasses).CStr()), "18") << "a plain text is written back as its value";
    ZrGameStream again(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    again.PushLoadNode(out.Get());
    ZrRefPtr<FaceDescriptor> reloaded(new FaceDescriptor);
    ASSERT_TRUE(reloaded->StreamLoadAttributes(again)) << again.GetLastErrorMessage().CStr();
    again.PopLoadNode();
    EXPECT_TRUE(reloaded->GetFaceCode() == before);
    EXPECT_EQ(reloaded->GetFaceCode().GetHatIndex(), 3);
    EXPECT_EQ(reloaded->GetFaceCode().GetGlassesIndex(), 2);
    EXPECT_EQ(reloaded->m_uParams, d->m_uParams);
}
