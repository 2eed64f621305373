// ZrGameStream tests: error reports with the load and save document stacks, and required-child lookups reporting.
#include "app/ZrGameStream.h"

#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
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
