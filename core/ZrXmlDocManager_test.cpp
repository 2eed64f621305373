// ZrXmlDocManager tests on documents served from memory: bytes through the installed reader, the cache and the
// failures of the reader and of the parse (the file layer's reader: io/ZrXmlDocManager_test.cpp).
#include "core/ZrXmlDocManager.h"

#include "core/ZrLogger.h"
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
