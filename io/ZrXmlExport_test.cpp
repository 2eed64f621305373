// ZrXmlNode stream tests: export layout and round trip, reading whole and sequential streams. They live in io because
// the core test binary does not link the stream classes.
#include "core/ZrXmlNode.h"

#include "core/ZrLogger.h"
#include "core/ZrXmlReader.h"
#include "io/ZrMemStream.h"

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

// A canonical text form of a tree, to compare trees from different inputs.
std::u16string Dump(const ZrXmlNode* node)
{
    std::u16string s = u"{" + U16(node->GetName()) + u"|" + U16(node->GetText()) + u"|" + U16(node->GetComment());
    for (u32 i = 0; i < node->GetAttributeCount(); ++i)
        s += u"|" + U16(node->GetAttributeAt(i)->m_strName) + u"=" + U16(node->GetAttributeAt(i)->m_strValue);
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        EXPECT_EQ(node->GetChild(i)->GetParent(), node);
        s += Dump(node->GetChild(i));
    }
    return s + u"}";
}

// A stream that cannot seek, to drive the chunked reading.
class SequentialStream : public ZrStream
{
public:
    explicit SequentialStream(const std::string& bytes) : m_strBytes(bytes) {}
    u64 Read(void* buffer, u64 count) override
    {
        const u64 n = count < m_strBytes.size() - m_uPos ? count : m_strBytes.size() - m_uPos;
        std::memcpy(buffer, m_strBytes.data() + m_uPos, n);
        m_uPos += n;
        m_vReads.push_back(count);
        return n;
    }
    u64 Write(const void*, u64) override { return NotSupported(); }
    u64 GetSize() override { return NotSupported(); }
    u64 GetPosition() override { return m_uPos; }
    bool Seek(i64, u32) override { return SeekNotSupported(); }
    bool IsAtEnd() override { return m_uPos == m_strBytes.size(); }
    bool IsSequential() override { return true; }

    std::string m_strBytes;
    u64 m_uPos = 0;
    std::vector<u64> m_vReads;
};

std::string Exported(const ZrXmlNode* root)
{
    ZrMemStream stream;
    EXPECT_TRUE(ZrXmlNode::ExportDocument(stream, root));
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

class ZrXmlExportTest : public testing::Test
{
protected:
    void SetUp() override { ZrLogger::Create(); }
};
} // namespace

TEST_F(ZrXmlExportTest, SequentialStreamsReadInGrowingChunks)
{
    std::string xml = "<r>";
    for (u32 i = 0; i < 2000; ++i)
        xml += "<e v=\"" + std::to_string(i) + "\"/>";
    xml += "</r>";
    SequentialStream stream(xml);
    u32 line = 99;
    ZrRefPtr<ZrXmlNode> root = ZrXmlNode::Parse(stream, &line);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetChildCount(), 2000u);
    ASSERT_GE(stream.m_vReads.size(), 3u);
    EXPECT_EQ(stream.m_vReads[0], 2048u);
    // 2048 -> 5123 rounded down to 5120, then 9731 -> 9728.
    EXPECT_EQ(stream.m_vReads[1], 5120u - 2048u);
    EXPECT_EQ(stream.m_vReads[2], 9728u - 5120u);

    SequentialStream empty("");
    EXPECT_FALSE(ZrXmlNode::Parse(empty, &line));
    EXPECT_EQ(line, 0u);
}


TEST_F(ZrXmlExportTest, ExportLayout)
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
    ZrMemStream flat;
    EXPECT_TRUE(r->Export(flat, 1, false));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(flat.GetData()), flat.GetSize()),
              "\t<!--one-->\n\t<!--two =-> three-->\n"
              "<r v=\"l1&nl;l2&#x20;&lt;&amp;&gt;&apos;&quot;\" blank=\"&#x20;\"><ab/><d>t1\nt2\n</d></r>");
}

TEST_F(ZrXmlExportTest, ExportRoundTrip)
{
    ZrRefPtr<ZrXmlNode> r = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"root"));
    r->SetComment(ZrConstString16(u"note -->\nsecond"));
    r->SetAttribute(ZrConstString16(u"blank"), ZrConstString16(u" "));
    r->SetAttribute(ZrConstString16(u"lf"), ZrConstString16(u"a\nb"));
    r->SetAttribute(ZrConstString16(u"wide"), ZrConstString16(u"\u00E9\u4E2D\u00A0"));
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
    EXPECT_EQ(Dump(back.Get()), Dump(r.Get()));
}

TEST_F(ZrXmlExportTest, ExportFailures)
{
    ZrRefPtr<ZrXmlNode> unnamed = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u""));
    ZrMemStream stream;
    EXPECT_FALSE(ZrXmlNode::ExportDocument(stream, unnamed.Get()));

    ZrRefPtr<ZrXmlNode> a = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"a"));
    ZrMemStream failed;
    failed.SetError(ZrStream::ERR_WRITE_ERROR);
    EXPECT_FALSE(ZrXmlNode::ExportDocument(failed, a.Get()));
    EXPECT_EQ(failed.GetSize(), 0u);

    // A stream that fails after a few bytes stops the export at once.
    SequentialStream readOnly("");
    EXPECT_FALSE(ZrXmlNode::ExportDocument(readOnly, a.Get()));
}
