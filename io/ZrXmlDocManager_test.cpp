// ZrXmlDocManager tests with the file layer's reader: files read once and again with reload, load failures and their
// log lines, filtering.
#include "core/ZrXmlDocManager.h"

#include "core/ZrLogger.h"
#include "core/ZrThreadSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestServiceScope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
std::string Ring(u32 level)
{
    return ZrTestLogText(level);
}

class ZrXmlDocManagerTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ASSERT_TRUE(m_kManagerScope.Start());
        m_pManager = ZrXmlDocManager::GetInstance();
        m_kSavedOpener = ZrXmlDocManager::GetFileOpener();
    }
    void TearDown() override
    {
        ZrXmlDocManager::SetFileOpener(m_kSavedOpener);
        m_kManagerScope.Stop();
        ZrTempFolderFixture::TearDown();
    }

    // Counts the opens going through the installed file opener.
    void CountOpens()
    {
        s_pCountedRead = m_kSavedOpener.m_pRead;
        s_iOpens = 0;
        ZrXmlDocManager::FileOpener opener = m_kSavedOpener;
        opener.m_pRead = [](const ZrPath& path, u8** data, u32* size, ZrString16& error) {
            ++s_iOpens;
            return s_pCountedRead(path, data, size, error);
        };
        ZrXmlDocManager::SetFileOpener(opener);
    }

    ZrTestXmlDocManagerScope m_kManagerScope;
    ZrXmlDocManager* m_pManager = nullptr;
    ZrXmlDocManager::FileOpener m_kSavedOpener;
    static inline std::atomic<i32> s_iOpens{0};
    static inline bool (*s_pCountedRead)(const ZrPath&, u8**, u32*, ZrString16&) = nullptr;
};
} // namespace

TEST_F(ZrXmlDocManagerTest, OnePathIsReadOnceAndTwiceWithReload)
{
    WriteFile(Work() / "doc.xml", "<r><a/></r>");
    CountOpens();
    ZrRefPtr<ZrXmlNode> first = m_pManager->GetDocument(ZrPath(u"doc.xml"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetChildCount(), 1u);
    ZrRefPtr<ZrXmlNode> second = m_pManager->GetDocument(ZrPath(u"doc.xml"));
    EXPECT_EQ(second.Get(), first.Get());
    EXPECT_EQ(s_iOpens.load(), 1);

    WriteFile(Work() / "doc.xml", "<r><a/><b/></r>");
    m_pManager->SetReload(true);
    ZrRefPtr<ZrXmlNode> third = m_pManager->GetDocument(ZrPath(u"doc.xml"));
    ASSERT_TRUE(third);
    EXPECT_EQ(s_iOpens.load(), 2);
    EXPECT_NE(third.Get(), first.Get());
    EXPECT_EQ(third->GetChildCount(), 2u);
    EXPECT_EQ(first->GetChildCount(), 1u) << "earlier callers keep their tree";

    m_pManager->SetReload(false);
    m_pManager->FlushCache();
    EXPECT_TRUE(m_pManager->GetDocument(ZrPath(u"doc.xml")));
    EXPECT_EQ(s_iOpens.load(), 3);
}

TEST_F(ZrXmlDocManagerTest, ThreadsShareOneLoad)
{
    ZrTestThreadSystemScope threads;
    ASSERT_TRUE(threads.Start());
    std::string big = "<r>";
    for (u32 i = 0; i < 5000; ++i)
        big += "<e/>";
    big += "</r>";
    WriteFile(Work() / "big.xml", big);
    CountOpens();
    std::vector<ZrXmlNode*> got(6, nullptr);
    {
        std::vector<std::thread> threads;
        for (u32 i = 0; i < got.size(); ++i)
            threads.emplace_back([&, i] { got[i] = m_pManager->GetDocument(ZrPath(u"big.xml")).Get(); });
        for (auto& t : threads)
            t.join();
    }
    EXPECT_EQ(s_iOpens.load(), 1);
    for (ZrXmlNode* node : got) {
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node, got[0]);
    }
    m_pManager->FlushCache();
    threads.Stop();
}

TEST_F(ZrXmlDocManagerTest, FailuresAreLoggedAndNotCached)
{
    CountOpens();
    EXPECT_FALSE(m_pManager->GetDocument(ZrPath(u"missing.xml")));
    EXPECT_NE(Ring(ZrLogger::ERROR).find("missing.xml for reading: "), std::string::npos);

    WriteFile(Work() / "bad.xml", "<r>\n<a>\n</b></r>");
    EXPECT_FALSE(m_pManager->GetDocument(ZrPath(u"bad.xml")));
    EXPECT_NE(Ring(ZrLogger::ERROR).find("bad.xml: wrong XML format at line 3\n"), std::string::npos);

    WriteFile(Work() / "empty.xml", "");
    EXPECT_FALSE(m_pManager->GetDocument(ZrPath(u"empty.xml")));
    EXPECT_NE(Ring(ZrLogger::ERROR).find("empty.xml: wrong XML format\n"), std::string::npos);

    // Not cached: once mended, the next request reads it.
    WriteFile(Work() / "bad.xml", "<r/>");
    EXPECT_TRUE(m_pManager->GetDocument(ZrPath(u"bad.xml")));
    EXPECT_EQ(s_iOpens.load(), 4);
}

TEST_F(ZrXmlDocManagerTest, FilterAndAtGroups)
{
    WriteFile(Work() / "cfg.xml", "<cfg><if build=\"ZR_CFG_SHIPPING\"><atgroup kind=\"k\"><a/></atgroup></if>"
                                  "<ifnot build=\"ZR_CFG_SHIPPING\"><b/></ifnot></cfg>");
    ZrXmlCoreAppFilter::AddCoreConditions(m_pManager->GetFilter());
    m_pManager->SetFilterEnabled(true);
    ZrRefPtr<ZrXmlNode> root = m_pManager->GetDocument(ZrPath(u"cfg.xml"));
    ASSERT_TRUE(root);
    ASSERT_EQ(root->GetChildCount(), 1u);
    EXPECT_EQ(root->GetChild(0)->GetName(), u"a");
    EXPECT_TRUE(root->GetChild(0)->HasAttribute(ZrConstString16(u"kind")));

    // A root whose condition is false fails the document.
    WriteFile(Work() / "root.xml", "<if language=\"XX\"><a/></if>");
    EXPECT_FALSE(m_pManager->GetDocument(ZrPath(u"root.xml")));
    EXPECT_NE(Ring(ZrLogger::ERROR).find("Cannot filter the XML document in "), std::string::npos);

    WriteFile(Work() / "group.xml", "<atgroup><a/></atgroup>");
    EXPECT_FALSE(m_pManager->GetDocument(ZrPath(u"group.xml")));
    EXPECT_NE(Ring(ZrLogger::ERROR).find("Cannot parse the <atgroups> in "), std::string::npos);

    // Without the filter the conditions stay as elements.
    m_pManager->SetFilterEnabled(false);
    m_pManager->FlushCache();
    root = m_pManager->GetDocument(ZrPath(u"cfg.xml"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetChildCount(), 2u);
}
