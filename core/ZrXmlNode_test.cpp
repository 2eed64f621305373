// ZrXmlNode tests: the reader's dialect and edge cases, encodings, tree operations, export layout and round trips
// (the stream forms: io/ZrXmlExport_test.cpp).
#include "core/ZrXmlNode.h"

#include "core/ZrLogger.h"
#include "core/ZrXmlReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
std::u16string U16(const ZrStringBase16& s)
{
    return std::u16string(s.CStr(), s.Length());
}

ZrRefPtr<ZrXmlNode> ParseUtf8(const std::string& text, u32* line = nullptr)
{
    u32 dummy;
    return ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), static_cast<u32>(text.size()), line ? line : &dummy);
}

ZrRefPtr<ZrXmlNode> ParseBytes(const std::vector<u8>& bytes, u32* line = nullptr)
{
    u32 dummy;
    return ZrXmlReader::ParseBytes(bytes.data(), static_cast<u32>(bytes.size()), line ? line : &dummy);
}

// Encodes UTF-8 text of the tests as UTF-16 in either byte order, with the mark.
std::vector<u8> Utf16(const std::u16string& text, bool littleEndian)
{
    std::vector<u8> out;
    out.push_back(littleEndian ? 0xFF : 0xFE);
    out.push_back(littleEndian ? 0xFE : 0xFF);
    for (char16_t c : text) {
        const u8 lo = static_cast<u8>(c & 0xFF), hi = static_cast<u8>(c >> 8);
        out.push_back(littleEndian ? lo : hi);
        out.push_back(littleEndian ? hi : lo);
    }
    return out;
}

// A canonical text form of a tree, to compare trees from different inputs.
std::u16string DumpNode(const ZrXmlNode* node)
{
    std::u16string s = u"{" + U16(node->GetName()) + u"|" + U16(node->GetText()) + u"|" + U16(node->GetComment());
    for (u32 i = 0; i < node->GetAttributeCount(); ++i)
        s += u"|" + U16(node->GetAttributeAt(i)->m_strName) + u"=" + U16(node->GetAttributeAt(i)->m_strValue);
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        EXPECT_EQ(node->GetChild(i)->GetParent(), node);
        s += DumpNode(node->GetChild(i));
    }
    return s + u"}";
}

bool AppendBytes(void* context, const u8* bytes, u32 count)
{
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(bytes), count);
    return true;
}

std::string Exported(const ZrXmlNode* root)
{
    std::string bytes;
    EXPECT_TRUE(ZrXmlNode::ExportDocument(AppendBytes, &bytes, root));
    return bytes;
}

class ZrXmlNodeTest : public testing::Test
{
protected:
    void SetUp() override { ZrLogger::Create(); }
};
} // namespace

TEST_F(ZrXmlNodeTest, TextCollapsing)
{
    const struct
    {
        const char* m_pXml;
        const char16_t* m_pText;
    } rows[] = {
        {"<a>  Hello   world  </a>", u"Hello world"},
        {"<a>x&#x20;&#x20;y</a>", u"x  y"},
        {"<a>\n  line one\n\n  line two\n</a>", u"line one\nline two"},
        {"<a>t1<b/>t2</a>", u"t1"},
        {"<a>&nl;&nbsp;&#65;&#x41;&#X;</a>", nullptr},
        {"<a>&nl;&nbsp;&#65;&#x41;&#x4a;</a>", u"\n\u00A0AAJ"},
        {"<a>&amp;&apos;&quot;&lt;&gt;</a>", u"&'\"<>"},
        {"<a> \t </a>", u""},
        {"<a>a \n b</a>", u"a \nb"},
        {"<a>&#x20;x&#x20;</a>", u" x "},
        {"<a>x&#32; </a>", u"x "},
        {"<a>&copy;</a>", nullptr},
        {"<a>&#;</a>", nullptr},
        {"<a>&#x;</a>", nullptr},
        {"<a>&#65536;</a>", nullptr},
        {"<a>&#65533;</a>", u"\uFFFD"},
        {"<a>&#65535;</a>", nullptr},
        {"<a>&#0;</a>", nullptr},
        {"<a>&#x1F;</a>", nullptr},
        {"<a>&#9;&#xD;</a>", u"\t\r"},
        {"<a>&#xFFFF0;</a>", nullptr},
        {"<a>&amp</a>", nullptr},
        {"<a>&nbspx;</a>", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_pXml);
        ZrRefPtr<ZrXmlNode> root = ParseUtf8(row.m_pXml);
        if (!row.m_pText) {
            EXPECT_FALSE(root);
            continue;
        }
        ASSERT_TRUE(root);
        EXPECT_EQ(U16(root->GetText()), std::u16string(row.m_pText));
    }
}

TEST_F(ZrXmlNodeTest, ReferenceNamesWithZeroUnits)
{
    // A NUL inside a reference name must not match, nor read past the known names.
    EXPECT_FALSE(ParseUtf8(std::string("<a>&amp\0;</a>", 14)));
    EXPECT_FALSE(ParseUtf8(std::string("<a>&\0;</a>", 11)));
}

// XML 1.0 allows tab, line feed and carriage return among the control characters, and not U+FFFE or U+FFFF: the
// others fail the document, raw in a text or attribute value or as references.
TEST_F(ZrXmlNodeTest, CharactersXmlForbidsAreRefused)
{
    const struct
    {
        std::string m_strXml;
        bool m_bReads;
    } rows[] = {
        {std::string("<a>x\0y</a>", 11), false},
        {"<a>x\vy</a>", false},
        {"<a>x\fy</a>", false},
        {"<a>\x1B</a>", false},
        {"<a v=\"x\vy\"/>", false},
        {std::string("<a v=\"\0\"/>", 9), false},
        {"<a v=\"&#11;\"/>", false},
        {"\xEF\xBB\xBF<a>\xEF\xBF\xBF</a>", false},
        {"<a>x\ty\r\n</a>", true},
        {"<a v=\"&#9;\t&#xD;\"/>", true},
        {"\xEF\xBB\xBF<a>&#x20;\xEF\xBF\xBD</a>", true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(static_cast<bool>(ParseUtf8(row.m_strXml)), row.m_bReads) << row.m_strXml;
}

TEST_F(ZrXmlNodeTest, FailuresReportTheirLine)
{
    const struct
    {
        const char* m_pXml;
        u32 m_uLine; // 0: must parse
    } rows[] = {
        {"<a>\n<b>\n</c>\n</a>", 3},
        {"<a>\n\n</ab>", 3},
        {"<abc>\n</ab>", 2},
        {"<abc></abcd>", 1},
        {"<a></a >", 0},
        {"<a></a\n>", 0},
        {"<a x=\"1\"y='2'/>", 0},
        {"<a x=1/>", 1},
        {"<a x=\"<\"/>", 1},
        {"<a x=\"1\" x=\"2\"/>", 0},
        {"<1a/>", 1},
        {"<:a/>", 1},
        {"<_a.b-c:d/>", 0},
        {"<a/ >", 1},
        {"<a b/>", 1},
        {"<a\n\nb/>", 3},
        {"x<a/>", 1},
        {"\n\n", 3},
        {"<a>text<!-- c -->more</a>", 1},
        {"<a>text<!-- c -->\n  <b/></a>", 0},
        {"<!>", 1},
        {"<!->", 1},
        {"<!DOCTYPE a [ <!ELEMENT a ANY> ]><a/>", 0},
        {"<!DOCTYPE a ]><a/>", 1},
        {"<?xml version=\"1.0\"?>\n<a/>", 0},
        {"<a>\n<b>\n", 3},
        {"</a>", 1},
        {"<a/>garbage < & >", 0},
        {"<a><b/>lost text<c/>more</a>", 0},
        {"<a>x</a", 1},
        {"<a>x<", 1},
        {"<a>x<!-- open", 1},
        {"<a/", 1},
        {"<a x", 1},
        {"<a x=", 1},
        {"<a x='y", 1},
        {"<a x='&lt'/>", 1},
        {"<a>&</a>", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_pXml);
        u32 line = 99;
        ZrRefPtr<ZrXmlNode> root = ParseUtf8(row.m_pXml, &line);
        if (row.m_uLine == 0) {
            EXPECT_TRUE(root);
        } else {
            EXPECT_FALSE(root);
            EXPECT_EQ(line, row.m_uLine);
        }
    }
}

TEST_F(ZrXmlNodeTest, EmptyInputFailsAtLineZero)
{
    u32 line = 99;
    EXPECT_FALSE(ParseBytes({}, &line));
    EXPECT_EQ(line, 0u);
    const std::vector<std::vector<u8>> cutMarks = {{0xFF}, {0xFE}, {0xEF}, {0xEF, 0xBB}, {0xFF, 0x00}, {0xEF, 0xBB, 0x00}};
    for (const auto& bytes : cutMarks) {
        line = 99;
        EXPECT_FALSE(ParseBytes(bytes, &line));
        EXPECT_EQ(line, 0u);
    }
    line = 99;
    EXPECT_FALSE(ParseBytes({0xEF, 0xBB, 0xBF}, &line));
    EXPECT_EQ(line, 0u);
}

TEST_F(ZrXmlNodeTest, Attributes)
{
    ZrRefPtr<ZrXmlNode> root = ParseUtf8("<a x=\"1\"y='two words' z = \"l1\nl2\tt&amp;\" x='3' q=\"'\" r='\"'/>");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->GetAttributeCount(), 5u);
    ZrString16 value;
    EXPECT_TRUE(root->GetAttribute(u"x", value));
    EXPECT_EQ(U16(value), u"3");
    EXPECT_TRUE(root->GetAttribute(u"y", value));
    EXPECT_EQ(U16(value), u"two words");
    EXPECT_TRUE(root->GetAttribute(u"z", value));
    EXPECT_EQ(U16(value), u"l1 l2 t&");
    EXPECT_TRUE(root->GetAttribute(u"q", value));
    EXPECT_EQ(U16(value), u"'");
    EXPECT_TRUE(root->GetAttribute(u"r", value));
    EXPECT_EQ(U16(value), u"\"");
    EXPECT_FALSE(root->HasAttribute(ZrConstString16(u"w")));
    // A counted name is cut at its first NUL.
    EXPECT_TRUE(root->FindAttribute(ZrConstString16(u"y\0zz", 4), value));
    EXPECT_EQ(U16(value), u"two words");
}

TEST_F(ZrXmlNodeTest, ManyAttributesKeepOneValuePerName)
{
    // Past a few attributes an index answers the lookups; the results must not change.
    std::string xml = "<a";
    for (u32 i = 0; i < 200; ++i)
        xml += " n" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    for (u32 i = 0; i < 200; i += 7)
        xml += " n" + std::to_string(i) + "=\"again" + std::to_string(i) + "\"";
    xml += "/>";
    ZrRefPtr<ZrXmlNode> root = ParseUtf8(xml);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->GetAttributeCount(), 200u);
    for (u32 i = 0; i < 200; ++i) {
        ZrString16 value;
        const std::string digits = std::to_string(i);
        const std::u16string name = u"n" + std::u16string(digits.begin(), digits.end());
        ASSERT_TRUE(root->GetAttribute(name.c_str(), value)) << i;
        const std::string expected = (i % 7 == 0 ? "again" : "") + std::to_string(i);
        EXPECT_EQ(U16(value), std::u16string(expected.begin(), expected.end()));
        EXPECT_EQ(U16(root->GetAttributeAt(i)->m_strName), name);
    }
    EXPECT_FALSE(root->HasAttribute(ZrConstString16(u"n200")));
    root->GetOrAddAttribute(ZrConstString16(u"n200")) = ZrConstString16(u"x");
    EXPECT_TRUE(root->HasAttribute(ZrConstString16(u"n200")));
    EXPECT_EQ(root->GetAttributeCount(), 201u);
}

TEST_F(ZrXmlNodeTest, CommentsAttachToTheNextElement)
{
    ZrRefPtr<ZrXmlNode> root = ParseUtf8("<?xml version='1.0'?><!-- top --><r><!--one--> <!--  two  -->\n<a/><b><!--lost--></b>"
                                         "<!-- x- --><c/><!----><!--a---><d/></r>");
    ASSERT_TRUE(root);
    EXPECT_EQ(U16(root->GetComment()), u" top ");
    ASSERT_EQ(root->GetChildCount(), 4u);
    EXPECT_EQ(U16(root->GetChild(0)->GetComment()), u"one\n  two  ");
    EXPECT_EQ(U16(root->GetChild(1)->GetComment()), u"");
    EXPECT_EQ(U16(root->GetChild(2)->GetComment()), u" x- ");
    EXPECT_EQ(U16(root->GetChild(3)->GetComment()), u"a-");
}

TEST_F(ZrXmlNodeTest, TreeShape)
{
    ZrRefPtr<ZrXmlNode> root = ParseUtf8("<r><a><b/><c>t</c></a><a/><d/></r>  trailing ignored");
    ASSERT_TRUE(root);
    EXPECT_EQ(DumpNode(root.Get()), u"{r||{a||{b||}{c|t|}}{a||}{d||}}");
    EXPECT_EQ(root->CountNodes(), 6u);
    u32 index = 0;
    ZrXmlNode* first = root->FindChild(ZrConstString16(u"a"), &index);
    EXPECT_EQ(first, root->GetChild(0));
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(root->FindChild(ZrConstString16(u"a"), &index), root->GetChild(1));
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(root->FindChild(ZrConstString16(u"a"), &index), nullptr);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(root->FindChild(ZrConstString16(u"A")), nullptr);
}

TEST_F(ZrXmlNodeTest, EncodingsGiveTheSameTree)
{
    const std::u16string text = u"<r a=\"\u00E9\u4E2D\">\n <x>caf\u00E9 \u20AC</x><!--c\u00E9--><y/></r>";
    ZrString8 utf8;
    utf8.FromUtf16(ZrConstString16(text.c_str(), static_cast<u32>(text.size())));
    std::vector<u8> withMark = {0xEF, 0xBB, 0xBF};
    withMark.insert(withMark.end(), utf8.CStr(), utf8.CStr() + utf8.Length());
    ZrRefPtr<ZrXmlNode> fromUtf8 = ParseBytes(withMark);
    ZrRefPtr<ZrXmlNode> fromLe = ParseBytes(Utf16(text, true));
    ZrRefPtr<ZrXmlNode> fromBe = ParseBytes(Utf16(text, false));
    ASSERT_TRUE(fromUtf8 && fromLe && fromBe);
    EXPECT_EQ(U16(fromUtf8->GetChild(0)->GetText()), u"caf\u00E9 \u20AC");
    EXPECT_EQ(DumpNode(fromUtf8.Get()), DumpNode(fromLe.Get()));
    EXPECT_EQ(DumpNode(fromUtf8.Get()), DumpNode(fromBe.Get()));

    // Without a mark every byte is a character: the two UTF-8 bytes of e acute stay two.
    ZrRefPtr<ZrXmlNode> bytes = ParseUtf8("<a>\xC3\xA9</a>");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(U16(bytes->GetText()), u"\u00C3\u00A9");
}

TEST_F(ZrXmlNodeTest, Utf8OddSequences)
{
    const struct
    {
        std::vector<u8> m_vBytes;
        const char16_t* m_pText;
        u32 m_uLength;
    } rows[] = {
        // Decoded as U+0000, which XML does not allow in a text.
        {{0xEF, 0xBB, 0xBF, '<', 'a', '>', 0x80, 'x', '<', '/', 'a', '>'}, nullptr, 0},
        {{0xEF, 0xBB, 0xBF, '<', 'a', '>', 0xF4, 0x90, 0x80, 0x80, 'x', '<', '/', 'a', '>'}, nullptr, 0},
        // A character beyond the 16-bit units is kept whole, as its surrogate pair.
        {{0xEF, 0xBB, 0xBF, '<', 'a', '>', 0xF0, 0x9F, 0x98, 0x80, 'x', '<', '/', 'a', '>'}, u"\U0001F600x", 3},
        {{0xEF, 0xBB, 0xBF, '<', 'a', ' ', 'v', '=', '"', 0x80, '"', '/', '>'}, nullptr, 0},
        {{0xEF, 0xBB, 0xBF, '<', 'a', '/', '>', 0xE2, 0x82}, u"", 0},
        {{0xEF, 0xBB, 0xBF, '<', 'a', '>', 0xE2, 0x82}, nullptr, 0},
        {{0xFF, 0xFE, '<', 0, 'a', 0, '/', 0, '>', 0, 'x'}, u"", 0},
    };
    for (const auto& row : rows) {
        ZrRefPtr<ZrXmlNode> root = ParseBytes(row.m_vBytes);
        if (!row.m_pText) {
            EXPECT_FALSE(root);
            continue;
        }
        ASSERT_TRUE(root);
        EXPECT_EQ(U16(root->GetText()), std::u16string(row.m_pText, row.m_uLength));
    }
}

TEST_F(ZrXmlNodeTest, LimitsFailInsteadOfCorrupting)
{
    std::string longText = "<a>" + std::string(70000, 'x') + "</a>";
    EXPECT_FALSE(ParseUtf8(longText));
    std::string okText = "<a>" + std::string(65535, 'x') + "</a>";
    EXPECT_TRUE(ParseUtf8(okText));
    std::string longName = "<" + std::string(70000, 'n') + "/>";
    EXPECT_FALSE(ParseUtf8(longName));
    std::string deep;
    for (u32 i = 0; i < ZrXmlReader::MAX_DEPTH + 1; ++i)
        deep += "<a>";
    EXPECT_FALSE(ParseUtf8(deep));
    std::string fine;
    for (u32 i = 0; i < 100; ++i)
        fine += "<a>";
    for (u32 i = 0; i < 100; ++i)
        fine += "</a>";
    EXPECT_TRUE(ParseUtf8(fine));
}

TEST_F(ZrXmlNodeTest, TreeOperations)
{
    ZrRefPtr<ZrXmlNode> root = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"root"));
    ZrRefPtr<ZrXmlNode> a = root->AddChild(ZrConstString16(u"a"));
    ZrRefPtr<ZrXmlNode> b = root->AddChild(ZrConstString16(u"b"));
    ZrRefPtr<ZrXmlNode> c = ZrXmlNode::CreateNode(a.Get(), ZrConstString16(u"c"));
    EXPECT_EQ(DumpNode(root.Get()), u"{root||{a||{c||}}{b||}}");
    EXPECT_EQ(a->GetRefCount(), 2);

    // Attach moves a node out of its former parent, also within the same parent.
    root->AttachChild(c.Get());
    EXPECT_EQ(DumpNode(root.Get()), u"{root||{a||}{b||}{c||}}");
    root->AttachChild(a.Get());
    EXPECT_EQ(DumpNode(root.Get()), u"{root||{b||}{c||}{a||}}");
    EXPECT_EQ(a->GetRefCount(), 2);

    // Self and ancestors are refused.
    root->AttachChild(root.Get());
    a->AttachChild(root.Get());
    a->InsertChildBefore(nullptr, root.Get());
    EXPECT_EQ(DumpNode(root.Get()), u"{root||{b||}{c||}{a||}}");

    root->InsertChildBefore(nullptr, a.Get());
    EXPECT_EQ(DumpNode(root.Get()), u"{root||{a||}{b||}{c||}}");
    root->InsertChildBefore(b.Get(), c.Get());
    EXPECT_EQ(DumpNode(root.Get()), u"{root||{a||}{c||}{b||}}");
    ZrRefPtr<ZrXmlNode> stranger = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"s"));
    root->InsertChildBefore(stranger.Get(), a.Get());
    EXPECT_EQ(DumpNode(root.Get()), u"{root||{c||}{b||}{a||}}");

    EXPECT_FALSE(a->DetachChild(b.Get()));
    ZrRefPtr<ZrXmlNode> detached = root->DetachChild(b.Get());
    EXPECT_EQ(detached.Get(), b.Get());
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(DumpNode(root.Get()), u"{root||{c||}{a||}}");
    EXPECT_EQ(b->GetRefCount(), 2);
    detached.Release();
    EXPECT_EQ(b->GetRefCount(), 1);

    // Attribute setters.
    a->SetAttribute(ZrConstString16(u"t"), ZrConstString16(u""), ZrConstString16(u"def"));
    a->SetAttribute(ZrConstString16(u"u"), ZrConstString16(u"val"), ZrConstString16(u"def"));
    a->SetAttributeFromText(ZrConstString16(u"v"), "w\xE9");
    a->SetAttributeOrNumber(ZrConstString16(u"n"), ZrConstString16(u""), -42);
    a->GetOrAddAttribute(ZrConstString16(u"t")) = ZrConstString16(u"again");
    EXPECT_EQ(DumpNode(a.Get()), u"{a|||t=again|u=val|v=w\uFFE9|n=-42}");
}

TEST_F(ZrXmlNodeTest, RequiredChildWithoutStreamLogs)
{
    ZrRefPtr<ZrXmlNode> root = ParseUtf8("<r><a/></r>");
    ASSERT_TRUE(root);
    ZrXmlNode* child = nullptr;
    EXPECT_TRUE(root->GetRequiredChild(ZrConstString16(u"a"), nullptr, &child));
    EXPECT_EQ(child, root->GetChild(0));
    EXPECT_FALSE(root->GetRequiredChild(ZrConstString16(u"b"), nullptr, &child));
    EXPECT_EQ(child, nullptr);
}

TEST_F(ZrXmlNodeTest, ExportLayout)
{
    ZrRefPtr<ZrXmlNode> a = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"a"));
    a->SetText(ZrConstString16(u"x y"));
    EXPECT_EQ(Exported(a.Get()), "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a>\n\tx&#x20;y\n</a>\n");

    ZrRefPtr<ZrXmlNode> r = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"r"));
    r->SetComment(ZrConstString16(u"one\ntwo --> three\n"));
    r->SetAttribute(ZrConstString16(u"v"), ZrConstString16(u"l1\nl2 <&>'\""));
    r->SetAttribute(ZrConstString16(u"blank"), ZrConstString16(u" "));
    ZrRefPtr<ZrXmlNode> c = r->AddChild(ZrConstString16(u"9 a b"));
    ZrRefPtr<ZrXmlNode> d = r->AddChild(ZrConstString16(u"d"));
    d->SetText(ZrConstString16(u"t1\nt2"));
    EXPECT_EQ(Exported(r.Get()),
              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<!--one-->\n<!--two =-> three-->\n"
              "<r v=\"l1&nl;l2&#x20;&lt;&amp;&gt;&apos;&quot;\" blank=\"&#x20;\">\n"
              "\t<ab/>\n"
              "\t<d>\n\t\tt1\n\t\tt2\n\t</d>\n"
              "</r>\n");

    // Without indentation only comments and text lines keep their line feeds.
    std::string flat;
    EXPECT_TRUE(r->Export(AppendBytes, &flat, 1, false));
    EXPECT_EQ(flat,
              "\t<!--one-->\n\t<!--two =-> three-->\n"
              "<r v=\"l1&nl;l2&#x20;&lt;&amp;&gt;&apos;&quot;\" blank=\"&#x20;\"><ab/><d>t1\nt2\n</d></r>");
}

TEST_F(ZrXmlNodeTest, ExportRoundTrip)
{
    ZrRefPtr<ZrXmlNode> r = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"root"));
    r->SetComment(ZrConstString16(u"note -->\nsecond"));
    r->SetAttribute(ZrConstString16(u"blank"), ZrConstString16(u" "));
    r->SetAttribute(ZrConstString16(u"lf"), ZrConstString16(u"a\nb"));
    r->SetAttribute(ZrConstString16(u"wide"), ZrConstString16(u"\u00E9\u4E2D\u00A0\U0001F600"));
    ZrRefPtr<ZrXmlNode> t = r->AddChild(ZrConstString16(u"text"));
    t->SetText(ZrConstString16(u"x  y\nsecond line &<>"));
    ZrRefPtr<ZrXmlNode> e = r->AddChild(ZrConstString16(u"empty"));
    ZrRefPtr<ZrXmlNode> n = e->AddChild(ZrConstString16(u"nested"));
    n->SetComment(ZrConstString16(u"c"));

    const std::string bytes = Exported(r.Get());
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    ZrRefPtr<ZrXmlNode> back = ParseUtf8(bytes);
    ASSERT_TRUE(back);
    ZrString16 value;
    EXPECT_TRUE(back->GetAttribute(u"blank", value));
    EXPECT_EQ(U16(value), u" ");
    EXPECT_TRUE(back->GetAttribute(u"lf", value));
    EXPECT_EQ(U16(value), u"a\nb");
    EXPECT_EQ(U16(back->GetComment()), u"note =->\nsecond");
    r->SetComment(ZrConstString16(u"note =->\nsecond"));
    EXPECT_EQ(DumpNode(back.Get()), DumpNode(r.Get()));
}

// The 16-bit limit is on the stored text: blanks that trimming cuts do not count, and an exported text (the writer
// ends every text with a line feed and indents it) reads back.
TEST_F(ZrXmlNodeTest, TextLimitAppliesToTheStoredText)
{
    const u32 limit = ZrXmlNode::MAX_TEXT_UNITS;
    const struct
    {
        u32 units;
        const char* before;
        const char* after;
        bool reads;
    } rows[] = {
        {limit, "", "", true},          {limit, "", "\n", true},         {limit, "", "  ", true},
        {limit, "", " \n\t", true},     {limit, "\n\t\t", "\n\t", true}, {limit, "", "\n\n  \n", true},
        {limit + 1, "", "", false},     {limit + 1, "", "\n", false},    {limit - 1, "", " y", false},
        {limit, "", "&#x20;", false}, {limit - 2, "", " y", true},
    };
    for (const auto& row : rows) {
        const std::string text = std::string(row.before) + std::string(row.units, 'x') + row.after;
        ZrRefPtr<ZrXmlNode> root = ParseUtf8("<a>" + text + "</a>");
        EXPECT_EQ(static_cast<bool>(root), row.reads) << row.units << " units, then \"" << row.after << "\"";
        if (root) {
            EXPECT_LE(root->GetText().Length(), limit);
        }
    }

    ZrRefPtr<ZrXmlNode> r = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"r"));
    ZrRefPtr<ZrXmlNode> t = r->AddChild(ZrConstString16(u"t"));
    const std::u16string full(limit, u'x');
    t->SetText(ZrConstString16(full.c_str(), limit));
    ZrRefPtr<ZrXmlNode> back = ParseUtf8(Exported(r.Get()));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->GetChildCount(), 1u);
    EXPECT_EQ(U16(back->GetChild(0)->GetText()), full);
}

TEST_F(ZrXmlNodeTest, TheReaderTellsWhetherAnElementOfTheWatchedNameWasRead)
{
    struct Row
    {
        const char* text;
        bool seen;
    };
    const Row rows[] = {
        {"<a><b/><c><g/></c></a>", true},
        {"<g/>", true},
        {"<a g=\"g\">g</a>", false}, // attributes and text are not elements
        {"<a><gg/><G/></a>", false},
    };
    for (const Row& row : rows) {
        const std::string text = row.text;
        bool seen = !row.seen;
        u32 line = 0;
        ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()),
                                                           static_cast<u32>(text.size()), &line,
                                                           ZrConstString16(u"g"), &seen);
        ASSERT_TRUE(root) << row.text;
        EXPECT_EQ(seen, row.seen) << row.text;
    }
    // Also through a UTF-16 document.
    bool seen = false;
    u32 line = 0;
    const std::vector<u8> bytes = Utf16(u"<a><g/></a>", true);
    ASSERT_TRUE(ZrXmlReader::ParseBytes(bytes.data(), static_cast<u32>(bytes.size()), &line, ZrConstString16(u"g"),
                                        &seen));
    EXPECT_TRUE(seen);
}
