// ZrXmlNode stream tests: reading whole and sequential streams, exporting to a stream and its failures.
#include "core/ZrXmlNode.h"

#include "core/ZrLogger.h"
#include "core/ZrXmlReader.h"
#include "io/ZrMemStream.h"
#include "tests/ZrTestSequentialStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A stream that cannot seek drives the chunked reading.
using SequentialStream = ZrTestSequentialStream;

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
