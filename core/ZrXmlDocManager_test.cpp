// ZrXmlDocManager tests on documents served from memory: bytes through the installed reader, the cache and the
// failures of the reader and of the parse (the file layer's reader: io/ZrXmlDocManager_test.cpp).
#include "core/ZrXmlDocManager.h"

#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class ZrXmlDocManagerMemoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ASSERT_TRUE(ZrXmlDocManager::Create());
        m_pManager = ZrXmlDocManager::GetInstance();
    }
    void TearDown() override { ZrXmlDocManager::Destroy(); }

    ZrXmlDocManager* m_pManager = nullptr;
};
} // namespace

TEST_F(ZrXmlDocManagerMemoryTest, DocumentsComeFromTheInstalledReader)
{
    ZrMemoryXmlFiles files;
    files.Set(u"mem.xml", "\xEF\xBB\xBF<mem v=\"1\"/>");
    files.Set(u"empty.xml", "");
    ZrRefPtr<ZrXmlNode> root = m_pManager->GetDocument(ZrPath(u"c:\\x\\mem.xml"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetName(), u"mem");
    EXPECT_EQ(m_pManager->GetDocument(ZrPath(u"c:\\x\\mem.xml")).Get(), root.Get());
    EXPECT_EQ(files.Reads(), 1);

    EXPECT_FALSE(m_pManager->GetDocument(ZrPath(u"c:\\x\\other.xml")));
    EXPECT_NE(ZrTestLogText(ZrLogger::ERROR).find("other.xml for reading: no such file\n"), std::string::npos);
    EXPECT_FALSE(m_pManager->GetDocument(ZrPath(u"c:\\x\\empty.xml")));
    EXPECT_NE(ZrTestLogText(ZrLogger::ERROR).find("empty.xml: wrong XML format\n"), std::string::npos);
}

TEST_F(ZrXmlDocManagerMemoryTest, WithoutAReaderNothingLoads)
{
    const ZrXmlDocManager::FileOpener saved = ZrXmlDocManager::GetFileOpener();
    ZrXmlDocManager::SetFileOpener(ZrXmlDocManager::FileOpener());
    EXPECT_FALSE(m_pManager->GetDocument(ZrPath(u"c:\\x\\any.xml")));
    EXPECT_NE(ZrTestLogText(ZrLogger::ERROR).find("any.xml for reading: no file system\n"), std::string::npos);
    ZrXmlDocManager::SetFileOpener(saved);
}

TEST_F(ZrXmlDocManagerMemoryTest, TheReadersNodeCountIsTheTreesUnlessGroupsOrTheFilterChangedIt)
{
    // The cache sizes documents by the reader's count: it must be the count a walk of the tree gives.
    struct Case
    {
        const char* m_pText;
        u32 m_uExpected; // 0: only a walk can tell
    };
    const Case cases[] = {
        {"<a/>", 1},
        {"<?xml version=\"1.0\"?><!-- c --><a x=\"1\"><b/><!-- d --><c><d>text</d><e/></c></a>", 5},
        {"<a><b><c/><c/></b>\n<b/></a>", 5},
        {"<a><atgroup v=\"1\"><b/><b/></atgroup></a>", 0},
    };
    ZrMemoryXmlFiles files;
    for (const Case& c : cases) {
        files.Set(u"count.xml", c.m_pText);
        u32 count = 99;
        ZrRefPtr<ZrXmlNode> root = m_pManager->LoadDocument(ZrPath(u"c:\\x\\count.xml"), &count);
        ASSERT_TRUE(root) << c.m_pText;
        EXPECT_EQ(count, c.m_uExpected) << c.m_pText;
        if (c.m_uExpected) {
            EXPECT_EQ(root->CountNodes(), c.m_uExpected) << c.m_pText;
        }
        u32 line = 0;
        u32 parsed = 99;
        bool sawGroup = false;
        const std::string text = c.m_pText;
        ZrRefPtr<ZrXmlNode> tree = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()),
                                                           static_cast<u32>(text.size()), &line,
                                                           ZrConstString16(u"atgroup"), &sawGroup, &parsed);
        ASSERT_TRUE(tree) << c.m_pText;
        EXPECT_EQ(parsed, tree->CountNodes()) << c.m_pText;
    }
    m_pManager->SetFilterEnabled(true);
    files.Set(u"count.xml", "<a><b/></a>");
    u32 count = 99;
    EXPECT_TRUE(m_pManager->LoadDocument(ZrPath(u"c:\\x\\count.xml"), &count));
    EXPECT_EQ(count, 0u);
    m_pManager->SetFilterEnabled(false);
    // A broken document counts nothing.
    u32 line = 0;
    u32 parsed = 99;
    bool sawGroup = false;
    const std::string broken = "<a><b></a>";
    EXPECT_FALSE(ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(broken.data()), static_cast<u32>(broken.size()),
                                         &line, ZrConstString16(u"atgroup"), &sawGroup, &parsed));
    EXPECT_EQ(parsed, 0u);
}
