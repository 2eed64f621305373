// ZrGameStream tests: error reports with the load and save document stacks, and required-child lookups reporting.
#include "app/ZrGameStream.h"

#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrSceneNames.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string Warnings()
{
    return ZrTestLogText(ZrLogger::WARNING);
}

class ZrGameStreamTest : public testing::Test
{
protected:
    void SetUp() override { ZrLogger::Create(); }
};
} // namespace

TEST_F(ZrGameStreamTest, ReportErrorAppendsTheDocumentStackOfTheMode)
{
    ZrGameStream stream;
    stream.ReportError(ZrConstString8("plain"));
    EXPECT_STREQ(stream.GetLastErrorMessage().CStr(), "plain");
    EXPECT_NE(Warnings().find("plain\n"), std::string::npos);

    stream.PushLoadDocument(ZrPath(u"c:\\a.xml"));
    stream.PushLoadDocument(ZrPath(u"c:\\b.xml"));
    stream.PushSaveDocument(ZrPath(u"c:\\s.xml"));
    const struct
    {
        ZrGameStream::EMode m_eMode;
        const char* m_pExpected;
    } rows[] = {
        {ZrGameStream::MODE_LOAD, "oops\n\nLoad document stack:\n\tc:\\a.xml\n\tc:\\b.xml\n"},
        {ZrGameStream::MODE_SAVE, "oops\n\nSave document stack:\n\tc:\\s.xml\n"},
        {ZrGameStream::MODE_IDLE, "oops"},
    };
    for (const auto& row : rows) {
        stream.SetMode(row.m_eMode);
        stream.ReportError(ZrConstString8("oops"));
        EXPECT_STREQ(stream.GetLastErrorMessage().CStr(), row.m_pExpected);
    }
    stream.PopLoadDocument();
    stream.PopLoadDocument();
    stream.SetMode(ZrGameStream::MODE_LOAD);
    stream.ReportError(ZrConstString8("empty stack"));
    EXPECT_STREQ(stream.GetLastErrorMessage().CStr(), "empty stack");
}

TEST_F(ZrGameStreamTest, RequiredChildReportsThroughTheStream)
{
    ZrRefPtr<ZrXmlNode> root = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"level"));
    root->AddChild(ZrConstString16(u"object"));
    ZrGameStream stream;
    ZrXmlNode* child = nullptr;
    EXPECT_TRUE(root->GetRequiredChild(ZrConstString16(u"object"), &stream, &child));
    EXPECT_EQ(child, root->GetChild(0));
    EXPECT_TRUE(stream.GetLastErrorMessage().IsEmpty());
    EXPECT_FALSE(root->GetRequiredChild(ZrConstString16(u"camera"), &stream, &child));
    EXPECT_EQ(child, nullptr);
    EXPECT_STREQ(stream.GetLastErrorMessage().CStr(), "Cannot find a <camera> child in the <level> node");
    EXPECT_NE(Warnings().find("Cannot find a <camera> child in the <level> node\n"), std::string::npos);
}

//-----------------------------------------------------------------------------
// Documents, objects and parameters
//-----------------------------------------------------------------------------

#include "app/ZrEntity.h"
#include "core/ZrXmlDocManager.h"
#include "io/ZrTempFolderFixture.h"
#include "scene/ZrLinkGroup.h"
#include "scene/ZrScene.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"

namespace
{
void StartStreams()
{
    ZrStartObjectModelForTests();
    ZrLinkGroup::Startup();
    ZrGameStream::Startup();
    if (ZrXmlDocManager::GetInstance())
        ZrXmlDocManager::GetInstance()->FlushCache();
}

std::vector<std::string> NamesOf(const ZrScene& scene)
{
    std::vector<std::string> names;
    for (const ZrRefPtr<ZrObject>& object : scene.GetModuleElements())
        names.emplace_back(object->GetName().CStr());
    return names;
}

ZrComponent* FirstComponent(ZrObject* object)
{
    ZrEntity* entity = ZrEntity::DynamicCast(object);
    return entity && entity->GetComponents().GetMainCount()
               ? static_cast<ZrComponent*>(
                     static_cast<ZrInteractiveObject*>(entity->GetComponents().GetMainEntry(0).m_pObject))
               : nullptr;
}

class ZrGameStreamFileTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        StartStreams();
        WriteFile(Work() / "Levels" / "common.xml", "<params><param name=\"stand\" value=\"red\"/></params>");
        WriteFile(Work() / "Levels" / "stadium.xml",
                  "<object class=\"ZrEntity\"><components>"
                  "<component class=\"ZrLinkGroup\" name=\"${floor_texture}\"/></components></object>");
        WriteFile(Work() / "Levels" / "level.xml",
                  "<stream params=\"Levels\\common.xml\">\n"
                  "  <param name=\"floor_texture\" value=\"grass\"/>\n"
                  "  <object class=\"ZrEntity\" name=\"MainCamera\" tag=\"floor=${floor_texture}\"/>\n"
                  "  <object path=\"Levels\\stadium.xml\" name=\"Stadium\"/>\n"
                  "</stream>\n");
    }
    void TearDown() override
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrTempFolderFixture::TearDown();
    }

    static void ExpectTheLevel(const ZrScene& scene)
    {
        // Read last to first: the nested Stadium comes before MainCamera.
        EXPECT_EQ(NamesOf(scene), (std::vector<std::string>{"Stadium", "MainCamera"}));
        ZrComponent* floor = FirstComponent(scene.GetModuleElements()[0].Get());
        ASSERT_NE(floor, nullptr);
        EXPECT_STREQ(floor->GetName().CStr(), "grass");
        EXPECT_EQ(ZrTagList::ToString(scene.GetModuleElements()[1]->GetTags()), ZrString16(u"floor=grass"));
    }
};
} // namespace

TEST_F(ZrGameStreamFileTest, ALevelLoadsSavesAndLoadsBackTheSameScene)
{
    ZrGameStream stream;
    ASSERT_TRUE(stream.Load(ZrPath(u"Levels\\level.xml"), false)) << stream.GetLastErrorMessage().CStr();
    ExpectTheLevel(*stream.GetScene());
    ZrString16 stand;
    EXPECT_TRUE(stream.GetParam(ZrConstString8("stand"), stand));
    EXPECT_EQ(stand, ZrString16(u"red"));

    const std::string nested = ReadFile(Work() / "Levels" / "stadium.xml");
    ASSERT_TRUE(stream.Save(ZrPath(u"Levels\\saved.xml"))) << stream.GetLastErrorMessage().CStr();
    EXPECT_EQ(stream.GetSaveDocumentCount(), 0u);
    EXPECT_EQ(ReadFile(Work() / "Levels" / "stadium.xml"), nested);
    const std::string saved = ReadFile(Work() / "Levels" / "saved.xml");
    EXPECT_FALSE(std::filesystem::exists(Work() / "Levels" / "saved.xml.tmp"));
    const size_t param = saved.find("<param name=\"floor_texture\" value=\"grass\"");
    const size_t external = saved.find("<ext_params path=\"Levels\\common.xml\"");
    const size_t camera = saved.find("name=\"MainCamera\"");
    const size_t stadium = saved.find("<object path=\"Levels\\stadium.xml\" name=\"Stadium\"");
    EXPECT_NE(param, std::string::npos) << saved;
    EXPECT_NE(external, std::string::npos) << saved;
    EXPECT_EQ(saved.find("params=\""), std::string::npos) << saved;
    EXPECT_LT(param, camera);
    EXPECT_LT(camera, stadium) << saved;

    ZrXmlDocManager::GetInstance()->FlushCache();
    ZrGameStream again;
    ASSERT_TRUE(again.Load(ZrPath(u"Levels\\saved.xml"), false)) << again.GetLastErrorMessage().CStr();
    ExpectTheLevel(*again.GetScene());
}

TEST_F(ZrGameStreamFileTest, AFailedSaveLeavesNothingOnTheSaveLists)
{
    ZrGameStream stream;
    ZrRefPtr<ZrEntity> orphan(new ZrEntity());
    stream.GetScene()->AddModuleElement(orphan.Get()); // no descriptor
    EXPECT_FALSE(stream.Save(ZrPath(u"Levels\\orphan.xml")));
    EXPECT_EQ(stream.GetSaveDocumentCount(), 0u);
    EXPECT_EQ(stream.GetCurrentSaveNode(), nullptr);
    EXPECT_EQ(stream.GetMode(), ZrGameStream::MODE_IDLE);
    EXPECT_FALSE(std::filesystem::exists(Work() / "Levels" / "orphan.xml"));
    EXPECT_NE(std::string(stream.GetLastErrorMessage().CStr()).find("Cannot find the descriptor of ZrEntity-"),
              std::string::npos);
}

TEST_F(ZrGameStreamFileTest, AFailedSaveLeavesThePreviousFileByteForByte)
{
    const std::string previous = "<stream>\n\t<param name=\"old\" value=\"kept\"/>\n</stream>\n";
    // Each row breaks the save at another step.
    const struct
    {
        const char* m_pName;
        const char16_t* m_pPath;
        bool m_bOrphan;          // an object without a descriptor: its save fails
        bool m_bTemporaryFolder; // a folder where the temporary goes: it cannot be opened
        bool m_bTargetFolder;    // the target is a folder: the temporary cannot replace it
    } rows[] = {
        {"orphan.xml", u"Levels\\orphan.xml", true, false, false},
        {"blocked.xml", u"Levels\\blocked.xml", false, true, false},
        {"folder.xml", u"Levels\\folder.xml", false, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_pName);
        const std::filesystem::path target = Work() / "Levels" / row.m_pName;
        std::filesystem::path temporary = target;
        temporary += ".tmp";
        if (row.m_bTargetFolder)
            std::filesystem::create_directories(target);
        else
            WriteFile(target, previous);
        if (row.m_bTemporaryFolder)
            std::filesystem::create_directories(temporary);

        ZrGameStream stream;
        ASSERT_TRUE(stream.Load(ZrPath(u"Levels\\level.xml"), false)) << stream.GetLastErrorMessage().CStr();
        ZrRefPtr<ZrEntity> orphan(new ZrEntity());
        if (row.m_bOrphan)
            stream.GetScene()->AddModuleElement(orphan.Get());
        EXPECT_FALSE(stream.Save(ZrPath(row.m_pPath)));
        EXPECT_EQ(stream.GetSaveDocumentCount(), 0u);
        if (row.m_bTargetFolder)
            EXPECT_TRUE(std::filesystem::is_directory(target));
        else
            EXPECT_EQ(ReadFile(target), previous);
        EXPECT_EQ(std::filesystem::is_directory(temporary), row.m_bTemporaryFolder);
        EXPECT_EQ(std::filesystem::exists(temporary), row.m_bTemporaryFolder);
    }
}

namespace
{
class ZrGameStreamMemoryTest : public testing::Test
{
protected:
    void SetUp() override { StartStreams(); }
    void TearDown() override { ZrXmlDocManager::GetInstance()->FlushCache(); }

    bool Load(ZrGameStream& stream, const char16_t* name)
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        return stream.Load(ZrPath(name), false);
    }

    ZrMemoryXmlFiles m_kFiles;
};

bool Contains(const ZrString8& text, const char* part)
{
    return std::string(text.CStr()).find(part) != std::string::npos;
}
} // namespace

TEST_F(ZrGameStreamMemoryTest, StreamRootsAndTheirFailures)
{
    m_kFiles.Set(u"empty.xml", "<stream><param name=\"a\" value=\"1\"/></stream>");
    m_kFiles.Set(u"single.xml", "<object class=\"ZrLinkGroup\" name=\"Alone\"/>");
    m_kFiles.Set(u"outer.xml", "<stream><object path=\"missing.xml\"/></stream>");
    m_kFiles.Set(u"self.xml", "<object class=\"ZrObjectGroup\"><object path=\"self.xml\"/></object>");
    m_kFiles.Set(u"unknown.xml", "<stream><object class=\"ZrNoSuchClass\"/></stream>");
    m_kFiles.Set(u"notobject.xml", "<stream><object class=\"ZrDescriptor\"/></stream>");

    ZrGameStream stream;
    EXPECT_FALSE(Load(stream, u"empty.xml"));
    EXPECT_STREQ(stream.GetLastErrorMessage().CStr(), "Empty stream found: empty.xml");

    ASSERT_TRUE(Load(stream, u"single.xml"));
    EXPECT_EQ(NamesOf(*stream.GetScene()), (std::vector<std::string>{"Alone"}));

    EXPECT_FALSE(Load(stream, u"outer.xml"));
    EXPECT_EQ(stream.GetMode(), ZrGameStream::MODE_IDLE);
    EXPECT_TRUE(Contains(stream.GetLastErrorMessage(), "missing.xml\n\nLoad document stack:\n\touter.xml\n"))
        << stream.GetLastErrorMessage().CStr();

    // A document that names itself stops at the nesting limit instead of recursing without end.
    EXPECT_FALSE(Load(stream, u"self.xml"));
    EXPECT_TRUE(Contains(stream.GetLastErrorMessage(), "Too many nested documents (32)"));
    EXPECT_EQ(stream.GetLoadDocumentCount(), 0u);

    EXPECT_FALSE(Load(stream, u"unknown.xml"));
    EXPECT_TRUE(Contains(stream.GetLastErrorMessage(), "Unknown class \"ZrNoSuchClass\""));
    EXPECT_FALSE(Load(stream, u"notobject.xml"));
    EXPECT_TRUE(Contains(stream.GetLastErrorMessage(), "ZrDescriptor is not a subclass of ZrObject"));
}

TEST_F(ZrGameStreamMemoryTest, ClassesAreFoundByTheirExpandedNamesAsTheyChange)
{
    // More classes than the stream keeps at hand, one through a parameter, and an unknown one after known ones.
    m_kFiles.Set(u"classes.xml", "<stream><param name=\"kind\" value=\"ZrObjectGroup\"/>"
                                 "<object class=\"ZrLinkGroup\" name=\"a\"/><object class=\"${kind}\" name=\"b\"/>"
                                 "<object class=\"ZrEntity\" name=\"c\"/><object class=\"ZrObject\" name=\"d\"/>"
                                 "<object class=\"ZrComponentsTarget\" name=\"e\"/><object class=\"ZrLinkGroup\" name=\"f\"/>"
                                 "<object class=\"ZrObjectGroup\" name=\"g\"/></stream>");
    m_kFiles.Set(u"late.xml", "<stream><object class=\"ZrLinkGroup\"/><object class=\"ZrLinkGroupX\"/></stream>");
    ZrGameStream stream;
    ASSERT_TRUE(Load(stream, u"classes.xml")) << stream.GetLastErrorMessage().CStr();
    const std::pair<const char*, const char*> expected[] = {
        {"a", "ZrLinkGroup"}, {"b", "ZrObjectGroup"},     {"c", "ZrEntity"},     {"d", "ZrObject"},
        {"e", "ZrComponentsTarget"}, {"f", "ZrLinkGroup"}, {"g", "ZrObjectGroup"},
    };
    for (const auto& [name, type] : expected) {
        ZrObject* object = stream.GetScene()->FindObjectByName(ZrString8(name));
        ASSERT_NE(object, nullptr) << name;
        EXPECT_STREQ(object->GetRtti()->GetTypeName(), type) << name;
    }
    // Read last to first: the unknown class comes first, then a known one is still found.
    EXPECT_FALSE(Load(stream, u"late.xml"));
    EXPECT_TRUE(Contains(stream.GetLastErrorMessage(), "Unknown class \"ZrLinkGroupX\""));
}

TEST_F(ZrGameStreamMemoryTest, ParamDefaultsYieldToEarlierValues)
{
    m_kFiles.Set(u"params.xml", "<stream>"
                                "<param name=\"caller\" default=\"file\"/>"
                                "<param name=\"forced\" value=\"file\"/>"
                                "<param name=\"both\" default=\"d\" value=\"v\"/>"
                                "<param name=\"chained\" value=\"${forced}-x\"/>"
                                "<param name=\"none\"/>"
                                "<object class=\"ZrLinkGroup\"/></stream>");
    ZrGameStream stream;
    stream.SetTextParam(ZrString8("caller"), ZrString16(u"caller"));
    stream.SetTextParam(ZrString8("forced"), ZrString16(u"caller"));
    EXPECT_FALSE(Load(stream, u"params.xml"));
    EXPECT_TRUE(Contains(stream.GetLastErrorMessage(),
                         "Cannot find a \"default\" or a \"value\" attribute in the parameter \"none\""));
    const struct
    {
        const char* m_pName;
        const char16_t* m_pValue;
    } rows[] = {{"caller", u"caller"}, {"forced", u"file"}, {"both", u"d"}, {"chained", u"file-x"}};
    for (const auto& row : rows) {
        ZrString16 value;
        EXPECT_TRUE(stream.GetParam(ZrConstString8(row.m_pName), value)) << row.m_pName;
        EXPECT_EQ(value, ZrString16(row.m_pValue)) << row.m_pName;
    }
    ZrString16 value;
    EXPECT_FALSE(stream.GetParam(ZrConstString8("absent"), value));
    EXPECT_STREQ(stream.GetLastErrorMessage().CStr(), "Cannot find the parameter \"absent\"");
}

TEST_F(ZrGameStreamMemoryTest, TopLevelObjectsOfOneNameAreAllSaved)
{
    m_kFiles.Set(u"twins.xml", "<stream><object class=\"ZrLinkGroup\" name=\"B\"/>"
                               "<object class=\"ZrLinkGroup\" name=\"A\" tag=\"first\"/>"
                               "<object class=\"ZrLinkGroup\" name=\"A\" tag=\"second\"/></stream>");
    ZrGameStream stream;
    ASSERT_TRUE(Load(stream, u"twins.xml")) << stream.GetLastErrorMessage().CStr();
    ZrRefPtr<ZrXmlNode> root = stream.SaveToNode();
    ASSERT_TRUE(root);
    ASSERT_EQ(root->GetChildCount(), 3u);
    const char16_t* expected[][2] = {{u"A", u"second"}, {u"A", u"first"}, {u"B", nullptr}};
    for (u32 i = 0; i < 3; ++i) {
        ZrString16 name;
        ZrString16 tag;
        EXPECT_TRUE(root->GetChild(i)->FindAttribute(ZrSceneNames::NAME_NAME, name));
        EXPECT_EQ(name, ZrString16(expected[i][0]));
        EXPECT_EQ(root->GetChild(i)->FindAttribute(ZrSceneNames::NAME_TAG, tag), expected[i][1] != nullptr);
        if (expected[i][1]) {
            EXPECT_EQ(tag, ZrString16(expected[i][1]));
        }
    }
}

TEST_F(ZrGameStreamMemoryTest, APathClimbingAboveItsRootIsRefused)
{
    m_kFiles.Set(u"climb.xml", "<stream><object path=\"${where}\\level.xml\"/></stream>");
    m_kFiles.Set(u"level.xml", "<object class=\"ZrLinkGroup\"/>");
    ZrGameStream stream;
    stream.SetTextParam(ZrString8("where"), ZrString16(u"..\\..\\x"));
    EXPECT_FALSE(Load(stream, u"climb.xml"));
    EXPECT_TRUE(Contains(stream.GetLastErrorMessage(), "The path \"..\\..\\x\\level.xml\" climbs above its root"))
        << stream.GetLastErrorMessage().CStr();
    EXPECT_EQ(m_kFiles.Reads(), 1); // only climb.xml was read
    // Staying inside is fine.
    stream.SetTextParam(ZrString8("where"), ZrString16(u"a\\..\\b"));
    m_kFiles.Set(u"level.xml", "<object class=\"ZrLinkGroup\" name=\"Inside\"/>");
    EXPECT_TRUE(Load(stream, u"climb.xml")) << stream.GetLastErrorMessage().CStr();
}

//-----------------------------------------------------------------------------
// Typed attributes
//-----------------------------------------------------------------------------

TEST_F(ZrGameStreamMemoryTest, TypedAttributesReadTheirFormatsAndReportTheirErrors)
{
    ZrRefPtr<ZrXmlNode> node = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"thing"));
    ZrGameStream stream;
    enum EKind { BOOL, UINT, RANGE, ROTATION, MATRIX, VECTOR, PATH };
    const struct
    {
        EKind m_eKind;
        const char16_t* m_pText;
        bool m_bRead;
        const char* m_pError; // the whole last error when not read
    } rows[] = {
        {BOOL, u"1", true, nullptr},
        {BOOL, u"false", true, nullptr},
        {BOOL, u"yes", false, "Cannot parse the attribute \"v\" of a <thing> node as a bool value: \"yes\"\n"},
        {UINT, u"0x10", true, nullptr},
        {UINT, u"4294967295", true, nullptr},
        {UINT, u"-1", false, "Cannot convert the attribute \"v\" into a ZrUint32: -1"},
        {UINT, u"4294967296", false, "Cannot convert the attribute \"v\" into a ZrUint32: 4294967296"},
        {RANGE, u"0", true, nullptr},
        {RANGE, u"1", true, nullptr},
        {RANGE, u"1.5", false, "The value of the attribute \"v\" is out of range"},
        {ROTATION, u"x:90, y:0, z:0", true, nullptr},
        {ROTATION, u"x:90, x:0, z:0", false, "Wrong format in rotation attribute \"v\": \"x:90, x:0, z:0\""},
        {ROTATION, u"x:90, y:0", false, "Wrong format in rotation attribute \"v\": \"x:90, y:0\""},
        {ROTATION, u"1 0 0 0 1 0 0 0 1", true, nullptr},
        {ROTATION, u"1,0,0,0,1,0,0,0,1", false, "Wrong format in rotation attribute \"v\": \"1,0,0,0,1,0,0,0,1\""},
        {MATRIX, u"1 0 0 0 1 0 0 0", false, "Wrong format in matrix attribute \"v\": \"1 0 0 0 1 0 0 0\""},
        {VECTOR, u"1 2", false, "Wrong format in vector attribute \"v\": \"1 2\""},
        {VECTOR, u"1, 2, 3", true, nullptr},
        {VECTOR, u"1 2 3", true, nullptr},
        {PATH, u"Data\\file.xml", true, nullptr},
        {PATH, u"folder:path", false, "No auxiliary directory has name \"folder\""},
        {PATH, u"a:b:c", false, "Invalid path format \"a:b:c\""},
    };
    for (const auto& row : rows) {
        node->SetAttribute(ZrConstString16(u"v"), ZrConstString16(row.m_pText));
        const ZrConstString16 name(u"v");
        bool flag = false;
        u32 number = 0;
        float value = 0.0f;
        ZrMat3 matrix;
        ZrVec3 vector;
        ZrPath path;
        bool read = false;
        switch (row.m_eKind) {
        case BOOL: read = stream.ReadBoolAttribute(node.Get(), name, flag); break;
        case UINT: read = stream.ReadIntegerAttribute(node.Get(), name, number); break;
        case RANGE: read = stream.CheckAttributeRange(node.Get(), name, value, 0.0f, 1.0f); break;
        case ROTATION: read = stream.ReadRotationAttribute(node.Get(), name, matrix); break;
        case MATRIX: read = stream.ReadMatrixAttribute(node.Get(), name, matrix); break;
        case VECTOR: read = stream.ReadVectorAttribute(node.Get(), name, vector); break;
        case PATH: read = stream.ReadPathAttribute(node.Get(), name, path); break;
        }
        std::string text(row.m_pText, row.m_pText + std::char_traits<char16_t>::length(row.m_pText));
        EXPECT_EQ(read, row.m_bRead) << text;
        if (!row.m_bRead) {
            EXPECT_STREQ(stream.GetLastErrorMessage().CStr(), row.m_pError) << text;
        }
        if (row.m_eKind == UINT && read && text == "0x10") {
            EXPECT_EQ(number, 16u);
        }
        if (row.m_eKind == BOOL && read) {
            EXPECT_EQ(flag, text == "1");
        }
        if (row.m_eKind == ROTATION && read && text[0] == 'x') {
            ZrMat3 expected;
            expected.FromEulerXYZ(90.0f * 0.017453293005625408f, 0.0f, 0.0f);
            EXPECT_TRUE(matrix.IsEqual(expected));
        }
    }
    // A missing attribute has its own message.
    bool absent = false;
    EXPECT_FALSE(stream.ReadBoolAttribute(node.Get(), ZrConstString16(u"absent"), absent));
    EXPECT_STREQ(stream.GetLastErrorMessage().CStr(), "Cannot find a \"absent\" attribute in the <thing> node");
}

TEST_F(ZrGameStreamMemoryTest, ValuesReadThroughParametersAreWrittenBackAsTheReference)
{
    ZrGameStream stream;
    stream.SetTextParam(ZrString8("size"), ZrString16(u"2.5"));
    ZrRefPtr<ZrXmlNode> node = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"thing"));
    node->SetAttribute(ZrConstString16(u"scale"), ZrConstString16(u"${size}"));
    node->SetAttribute(ZrConstString16(u"plain"), ZrConstString16(u"3"));
    float scale = 0.0f;
    float plain = 0.0f;
    ZrString16 scaleRaw;
    ZrString16 plainRaw;
    ASSERT_TRUE(stream.ReadFloatAttribute(node.Get(), ZrConstString16(u"scale"), scale, &scaleRaw));
    ASSERT_TRUE(stream.ReadFloatAttribute(node.Get(), ZrConstString16(u"plain"), plain, &plainRaw));
    EXPECT_EQ(scale, 2.5f);
    EXPECT_EQ(scaleRaw, ZrString16(u"${size}"));
    EXPECT_TRUE(plainRaw.IsEmpty());

    ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"thing"));
    ZrGameStream::WriteFloatAttribute(out.Get(), ZrConstString16(u"scale"), scale, scaleRaw);
    ZrGameStream::WriteFloatAttribute(out.Get(), ZrConstString16(u"plain"), plain, plainRaw);
    ZrString16 text;
    EXPECT_TRUE(out->FindAttribute(ZrConstString16(u"scale"), text));
    EXPECT_EQ(text, ZrString16(u"${size}"));
    EXPECT_TRUE(out->FindAttribute(ZrConstString16(u"plain"), text));
    EXPECT_EQ(text, ZrString16(u"3.00000"));

    // Writing: a relative path as its text; an absolute one only inside a known folder.
    EXPECT_TRUE(stream.WritePathAttribute(out.Get(), ZrConstString16(u"path"), ZrPath(u"Data\\a.xml")));
    EXPECT_TRUE(out->FindAttribute(ZrConstString16(u"path"), text));
    EXPECT_EQ(text, ZrString16(u"Data\\a.xml"));
    EXPECT_FALSE(stream.WritePathAttribute(out.Get(), ZrConstString16(u"path"), ZrPath(u"c:\\outside\\a.xml")));
    EXPECT_TRUE(Contains(stream.GetLastErrorMessage(), "is not inside data folder nor any auxiliary folder"));
}
