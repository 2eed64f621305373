// ZrMaterialNodeLibraryLoader tests: a whole library read field by field, every refusal with its text and what it
// leaves in the library, and the file form that answers one library or none.
#include "render/ZrMaterialNodeLibraryLoader.h"

#include "tests/EnTestEngineScope.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class QuietCollector : public ZrMaterialNodeLibraryCollector
{
public:
    void ReportError(const ZrStringBase8& text) override
    {
        m_strErrorText = ZrString8(text);
        ++m_uReports;
    }
    u32 m_uReports = 0;
};

class ZrMaterialNodeLibraryLoaderTest : public testing::Test
{
protected:
    bool Load(const std::string& text, QuietCollector& collector)
    {
        m_kFiles.Set(u"Library.xml", text);
        if (ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance())
            documents->FlushCache();
        return LoadMaterialNodeLibrary(collector, ZrPath(u"Shaders\\Library.xml"));
    }

    EnTestEngineScope m_kEngine;
    ZrTestXmlDocumentsScope m_kDocuments;
    ZrMemoryXmlFiles m_kFiles;
};

const char* Text(const EnFixedString& k)
{
    return k.GetString() ? k.GetString() : "";
}

TEST_F(ZrMaterialNodeLibraryLoaderTest, ALibraryReadsEveryFragmentWithItsResourcesCodeAndDescription)
{
    QuietCollector collector;
    ASSERT_TRUE(Load("<library version=\"65535\">"
                     "<notes/>"
                     "<fragment name=\"Tint\" type=\"Vertex/Pixel\">"
                     "<desc>Tints a colour.</desc>"
                     "<inputs><resource type=\"float4\" semantic=\"Color\" label=\"World\" variable=\"ColorIn\" "
                     "default=\"(1.0, 1.0, 1.0, 1.0)\" count=\"3\"/><resource variable=\"Amount\"/></inputs>"
                     "<code lang=\"hlsl\" platform=\"DX9\" target=\"ps_2_0\">ColorOut = ColorIn;</code>"
                     "<outputs><resource type=\"float4\" variable=\"ColorOut\"/></outputs>"
                     "<code lang=\"hlsl\" platform=\"D3D10\" target=\"ps_4_0\">ColorOut = ColorIn * 2;</code>"
                     "</fragment>"
                     "<fragment name=\"Empty\"><desc/></fragment>"
                     "</library>",
                     collector));
    EXPECT_EQ(collector.m_uReports, 0u);
    ASSERT_EQ(collector.GetLibraryCount(), 1u);
    EnMaterialNodeLibrary* library = collector.GetLibrary(0);
    EXPECT_EQ(library->GetVersion(), 65535u);
    ASSERT_EQ(library->GetNodeCount(), 2u);

    ASSERT_EQ(library->GetNodeAt(0)->GetRTTI(), &EnMaterialFragmentNode::ms_RTTI);
    auto* tint = static_cast<EnMaterialFragmentNode*>(library->GetNodeAt(0));
    EXPECT_STREQ(Text(tint->GetName()), "Tint");
    EXPECT_STREQ(Text(tint->GetType()), "Vertex/Pixel");
    EXPECT_STREQ(tint->GetDescription(), "Tints a colour.");
    ASSERT_EQ(tint->GetInputCount(), 2u);
    const EnMaterialResource* color = tint->GetInputResource(0);
    EXPECT_STREQ(Text(color->GetType()), "float4");
    EXPECT_STREQ(Text(color->GetSemantic()), "Color");
    EXPECT_STREQ(Text(color->GetLabel()), "World");
    EXPECT_STREQ(Text(color->GetVariable()), "ColorIn");
    EXPECT_STREQ(Text(color->GetDefaultValue()), "(1.0, 1.0, 1.0, 1.0)");
    EXPECT_EQ(color->GetCount(), 3u);
    // Absent attributes keep a new resource's values.
    const EnMaterialResource* amount = tint->GetInputResource(1);
    EXPECT_TRUE(amount->GetType().IsNull());
    EXPECT_EQ(amount->GetCount(), 1u);
    ASSERT_EQ(tint->GetOutputCount(), 1u);
    EXPECT_STREQ(Text(tint->GetOutputResource(0)->GetVariable()), "ColorOut");
    ASSERT_EQ(tint->GetCodeBlockCount(), 2u);
    EXPECT_STREQ(Text(tint->GetCodeBlockAt(1)->GetPlatform()), "D3D10");
    EXPECT_STREQ(Text(tint->GetCodeBlockAt(1)->GetTarget()), "ps_4_0");
    EXPECT_STREQ(Text(tint->GetCodeBlockAt(0)->GetLanguage()), "hlsl");
    EXPECT_STREQ(tint->GetCodeBlockAt(0)->GetText(), "ColorOut = ColorIn;");
    // A fragment with only a description loads; the library finds it by name.
    EXPECT_EQ(library->GetFragmentNode(EnFixedString("Empty"), false), library->GetNodeAt(1));
    EXPECT_EQ(library->GetNodeAt(1)->GetInputCount(), 0u);

    QuietCollector bare;
    ASSERT_TRUE(Load("<library/>", bare));
    EXPECT_EQ(bare.GetLibrary(0)->GetVersion(), 0u);
}

TEST_F(ZrMaterialNodeLibraryLoaderTest, EachRefusalNamesItsCauseAndKeepsTheFragmentsReadBeforeIt)
{
    const std::string good = "<fragment name=\"Good\"><desc>kept</desc></fragment>";
    const struct
    {
        std::string m_strText;
        const char* m_pError;
        u32 m_uLibraries; // made before the refusal
        u32 m_uNodes;     // in the first library
    } cases[] = {
        {"<library version=\"70000\"/>", "Invalid value for attribute \"version\"", 0, 0},
        {"<library version=\"-1\"/>", "Invalid value for attribute \"version\"", 0, 0},
        {"<library version=\"\"/>", "Invalid value for attribute \"version\"", 0, 0},
        {"<libraries/>", "Document root is not a \"library\" node", 0, 0},
        {"<library>" + good + "<fragment name=\"Bare\"/></library>", "Fragment node does not have any child", 1, 1},
        {"<library>" + good + "<fragment><inputs><!-- none --></inputs></fragment></library>",
         "\"inputs\" node has no children", 1, 1},
        {"<library><fragment><outputs><value/></outputs></fragment></library>",
         "Invalid child node for \"outputs\" node, only valid type is \"resource\"", 1, 0},
        {"<library><fragment><inputs><resource count=\"two\"/></inputs></fragment></library>",
         "Invalid value for variable attribute", 1, 0},
        {"<library><fragment><code>text<b/></code></fragment></library>", "Code node has children nodes", 1, 0},
        {"<library><fragment><desc><b/></desc></fragment></library>", "Desc node has children nodes", 1, 0},
        {"<library>" + good + "<fragment><params/></fragment>" + good + "</library>",
         "Invalid child node \"params\" for fragment node; valid options are \"inputs\", \"outputs\", \"code\" or "
         "\"desc\"",
         1, 1},
    };
    for (const auto& row : cases) {
        QuietCollector collector;
        EXPECT_FALSE(Load(row.m_strText, collector)) << row.m_strText;
        EXPECT_EQ(collector.m_uReports, 1u) << row.m_strText;
        EXPECT_STREQ(collector.GetErrorText().CStr(), row.m_pError) << row.m_strText;
        ASSERT_EQ(collector.GetLibraryCount(), row.m_uLibraries) << row.m_strText;
        if (row.m_uLibraries) {
            EXPECT_EQ(collector.GetLibrary(0)->GetNodeCount(), row.m_uNodes) << row.m_strText;
        }
    }
}

TEST_F(ZrMaterialNodeLibraryLoaderTest, TheFileFormAnswersTheLibraryOrNullAfterOneLine)
{
    m_kFiles.Set(u"Highlight.xml", "<library version=\"2\"><fragment name=\"A\"><desc/></fragment></library>");
    EnPointer<EnMaterialNodeLibrary> library = ZrLoadMaterialNodeLibraryFile("Shaders\\Highlight.xml");
    ASSERT_TRUE(library);
    EXPECT_EQ(library->GetVersion(), 2u);
    EXPECT_EQ(library->GetNodeCount(), 1u);

    QuietCollector collector;
    EXPECT_FALSE(LoadMaterialNodeLibrary(collector, ZrPath(u"Shaders\\Missing.xml")));
    EXPECT_STREQ(collector.GetErrorText().CStr(), "Could not load document from \"Shaders\\Missing.xml\"");
    // Counted among the records after this point: the ring drops its oldest once full.
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(ZrLoadMaterialNodeLibraryFile("Shaders\\Missing.xml"));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "Could not load document from"), 1u);
}
} // namespace
