// ZrXmlConditionalFilter tests: condition kinds and operators, core conditions, the filter walk and atgroup expansion.
#include "core/ZrXmlConditionalFilter.h"

#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
ZrRefPtr<ZrXmlNode> Parse(const std::string& text)
{
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), static_cast<u32>(text.size()), &line);
    EXPECT_TRUE(root) << text << " line " << line;
    return root;
}

// Names with their attributes and children, enough to see what a walk did.
std::u16string Shape(const ZrXmlNode* node)
{
    std::u16string s(node->GetName().CStr(), node->GetName().Length());
    for (u32 i = 0; i < node->GetAttributeCount(); ++i) {
        const ZrXmlNode::Attribute* a = node->GetAttributeAt(i);
        s += u" " + std::u16string(a->m_strName.CStr()) + u"=" + std::u16string(a->m_strValue.CStr());
    }
    if (node->GetChildCount()) {
        s += u"(";
        for (u32 i = 0; i < node->GetChildCount(); ++i) {
            EXPECT_EQ(node->GetChild(i)->GetParent(), node);
            s += (i ? u"," : u"") + Shape(node->GetChild(i));
        }
        s += u")";
    }
    return s;
}

std::string FilterRing(u32 level)
{
    return ZrTestLogText(level);
}

class ZrXmlConditionalFilterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrXmlCoreAppFilter::SetLanguageSetting("EN");
        ZrXmlCoreAppFilter::AddCoreConditions(m_kFilter);
    }
    void TearDown() override { ZrXmlCoreAppFilter::SetLanguageSetting("EN"); }
    ZrXmlConditionalFilter m_kFilter;
};
} // namespace

TEST_F(ZrXmlConditionalFilterTest, IntegerOperatorsAtWidth1280)
{
    m_kFilter.AddIntCondition(ZrConstString16(u"width"), 1280);
    const ZrXmlConditionalFilter::Condition* width = m_kFilter.FindCondition(ZrConstString16(u"width"));
    ASSERT_NE(width, nullptr);
    const struct
    {
        const char16_t* m_pText;
        bool m_bTrue;
    } rows[] = {
        {u"<1920", true},  {u">=1280", true}, {u"=1280", false},  {u"!1280", false},      {u"1280", true},
        {u"==1280", true}, {u"-1", false},    {u"<=1279", false}, {u"<=1280", true},      {u">1279", true},
        {u">1280", false}, {u"<1280", false}, {u"!=1280", false}, {u"!=1281", true},      {u"0x500", true},
        {u"02400", true},  {u"1280 ", false}, {u"", false},       {u"4294967296", false}, {u"+1280", false},
        {u"< 1920", true}, {u"1280x", false}, {u"<", false},      {u"=", false},          {u"==", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ZrXmlConditionalFilter::Test(*width, ZrConstString16(row.m_pText)), row.m_bTrue) << std::u16string(row.m_pText).size();
}

TEST_F(ZrXmlConditionalFilterTest, FloatBoolAndSetConditions)
{
    m_kFilter.AddFloatCondition(ZrConstString16(u"aspect"), 1.5f);
    m_kFilter.AddBoolCondition(ZrConstString16(u"full"), true);
    m_kFilter.AddBoolCondition(ZrConstString16(u"debug"), false);
    m_kFilter.AddStringCondition(ZrConstString16(u"tags"), "a|bb|c");
    const struct
    {
        const char16_t* m_pName;
        const char16_t* m_pText;
        bool m_bTrue;
    } rows[] = {
        {u"aspect", u"1.5", true},   {u"aspect", u">1.4", true},   {u"aspect", u"<=1.25", false}, {u"aspect", u"!=1.5", false},
        {u"aspect", u"1.5x", false}, {u"aspect", u"=1.5", false},  {u"aspect", u">-2", true},     {u"full", u"TRUE", true},
        {u"full", u"true", true},    {u"full", u"TrUe", true},     {u"full", u"false", false},    {u"full", u"1", false},
        {u"debug", u"FALSE", true},  {u"debug", u"false", true},   {u"debug", u"TRUE", false},    {u"tags", u"bb", true},
        {u"tags", u"x|c", true},     {u"tags", u"b", false},       {u"tags", u"BB", false},       {u"tags", u"a|bb", true},
        {u"language", u"FR|EN", true}, {u"language", u"FR", false}, {u"build", u"ZR_CFG_SHIPPING", true},
        {u"architecture", u"ZR_OS_WIN32", true}, {u"endianness", u"ZR_LITTLE_ENDIAN", true}, {u"profiling", u"true", false},
        {u"profiling", u"false", true},
    };
    for (const auto& row : rows) {
        const ZrXmlConditionalFilter::Condition* c = m_kFilter.FindCondition(ZrConstString16(row.m_pName));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(ZrXmlConditionalFilter::Test(*c, ZrConstString16(row.m_pText)), row.m_bTrue)
            << std::string(row.m_pName, row.m_pName + std::u16string(row.m_pName).size());
    }
    // Adding again replaces.
    m_kFilter.AddIntCondition(ZrConstString16(u"tags"), 3);
    EXPECT_EQ(m_kFilter.FindCondition(ZrConstString16(u"tags"))->m_eKind, ZrXmlConditionalFilter::KIND_INTEGER);
}

TEST_F(ZrXmlConditionalFilterTest, ApplyKeepsAndDrops)
{
    const struct
    {
        const char* m_pXml;
        const char16_t* m_pShape;
    } rows[] = {
        {"<r><a/><if build=\"ZR_CFG_SHIPPING\"><b/><c/></if><d/></r>", u"r(a,b,c,d)"},
        {"<r><a/><ifnot build=\"ZR_CFG_SHIPPING\"><b><x/></b></ifnot><d/></r>", u"r(a,d)"},
        {"<r><if language=\"FR|EN\"><b/></if></r>", u"r(b)"},
        {"<r><if language=\"FR|DE\"><b/></if></r>", u"r"},
        {"<r><ifnot language=\"FR|DE\"><b/></ifnot></r>", u"r(b)"},
        {"<r><if build=\"ZR_CFG_SHIPPING\" language=\"EN\"><b/></if></r>", u"r(b)"},
        {"<r><if build=\"ZR_CFG_SHIPPING\" language=\"FR\"><b/></if></r>", u"r"},
        {"<r><if language=\"FR\" build=\"ZR_CFG_SHIPPING\"><b/></if></r>", u"r"},
        {"<r><if><b/></if></r>", u"r(b)"},
        {"<r><ifnot><b/></ifnot></r>", u"r"},
        // Kept content is walked in its new place.
        {"<r><if build=\"ZR_CFG_SHIPPING\"><ifnot profiling=\"true\"><b/></ifnot><if profiling=\"true\"><c/></if></if></r>", u"r(b)"},
        {"<r><x><if language=\"EN\"><y/></if><z/></x></r>", u"r(x(y,z))"},
        {"<r><iff build=\"no\"/></r>", u"r(iff build=no)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_pXml);
        ZrRefPtr<ZrXmlNode> root = Parse(row.m_pXml);
        ASSERT_TRUE(root);
        EXPECT_TRUE(m_kFilter.Apply(root.Get()));
        EXPECT_EQ(Shape(root.Get()), std::u16string(row.m_pShape));
    }
}

TEST_F(ZrXmlConditionalFilterTest, UnknownConditionStaysAndIsLogged)
{
    ZrRefPtr<ZrXmlNode> root = Parse("<r><if colour=\"red\" build=\"nothing\"><b/></if></r>");
    EXPECT_TRUE(m_kFilter.Apply(root.Get()));
    EXPECT_EQ(Shape(root.Get()), u"r(if colour=red build=nothing(b))");
    EXPECT_EQ(m_kFilter.Evaluate(root->GetChild(0)), ZrXmlConditionalFilter::RESULT_ERROR);
    EXPECT_NE(FilterRing(ZrLogger::WARNING).find("Condition colour not handled by ZrXmlConditionalFilter"), std::string::npos);
    EXPECT_EQ(m_kFilter.Evaluate(root.Get()), ZrXmlConditionalFilter::RESULT_NOT_CONDITION);
}

TEST_F(ZrXmlConditionalFilterTest, ConditionRootFailsTheWalk)
{
    for (const char* xml : {"<if language=\"DE\"><a/></if>", "<if language=\"EN\"><a/></if>", "<ifnot language=\"EN\"/>"}) {
        ZrRefPtr<ZrXmlNode> root = Parse(xml);
        EXPECT_FALSE(m_kFilter.Apply(root.Get())) << xml;
    }
    EXPECT_NE(FilterRing(ZrLogger::ERROR).find("\t\tCannot remove the root node of the XML document\n"), std::string::npos);
}

TEST_F(ZrXmlConditionalFilterTest, RebuildSeesTheNewLanguage)
{
    ZrXmlCoreAppFilter::SetLanguageSetting("FR");
    ZrRefPtr<ZrXmlNode> root = Parse("<r><if language=\"FR\"><b/></if></r>");
    EXPECT_TRUE(m_kFilter.Apply(root.Get()));
    EXPECT_EQ(Shape(root.Get()), u"r") << "the filter copied EN when it was built";
    ZrXmlConditionalFilter rebuilt;
    ZrXmlCoreAppFilter::AddCoreConditions(rebuilt);
    root = Parse("<r><if language=\"FR\"><b/></if></r>");
    EXPECT_TRUE(rebuilt.Apply(root.Get()));
    EXPECT_EQ(Shape(root.Get()), u"r(b)");
    // Other element names.
    rebuilt.SetIfName(ZrConstString16(u"when"));
    root = Parse("<r><when language=\"FR\"><b/></when><if language=\"XX\"/></r>");
    EXPECT_TRUE(rebuilt.Apply(root.Get()));
    EXPECT_EQ(Shape(root.Get()), u"r(b,if language=XX)");
}

TEST_F(ZrXmlConditionalFilterTest, AtGroupExpansion)
{
    const struct
    {
        const char* m_pXml;
        const char16_t* m_pShape;
    } rows[] = {
        {"<r><x/><atgroup type=\"a\"><c1/><c2 type=\"b\"/></atgroup><y/></r>", u"r(x,y,c1 type=a,c2 type=b)"},
        {"<r><atgroup k=\"1\" j=\"2\"><atgroup k=\"3\"><c/></atgroup><d/></atgroup></r>", u"r(d k=1 j=2,c k=3 j=2)"},
        {"<r><p><atgroup/></p></r>", u"r(p)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_pXml);
        ZrRefPtr<ZrXmlNode> root = Parse(row.m_pXml);
        EXPECT_TRUE(ZrXmlDocManager::ExpandAtGroups(root.Get()));
        EXPECT_EQ(Shape(root.Get()), std::u16string(row.m_pShape));
    }
    ZrRefPtr<ZrXmlNode> root = Parse("<atgroup><a/></atgroup>");
    EXPECT_FALSE(ZrXmlDocManager::ExpandAtGroups(root.Get()));
}
