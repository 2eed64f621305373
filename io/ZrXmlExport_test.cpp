// ZrXmlNode stream tests: reading whole and sequential streams, exporting to a stream and its failures.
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


TEST_F(ZrXmlExportTest, StreamExportWritesTheDocument)
{
    ZrRefPtr<ZrXmlNode> a = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"a"));
    a->AddChild(ZrConstString16(u"b"));
    ZrMemStream stream;
    ASSERT_TRUE(ZrXmlNode::ExportDocument(stream, a.Get()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize()),
              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a>\n\t<b/>\n</a>\n");
    ZrMemStream flat;
    ASSERT_TRUE(a->Export(flat, 0, false));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(flat.GetData()), flat.GetSize()), "<a><b/></a>");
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
