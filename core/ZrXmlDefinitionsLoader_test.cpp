// ZrXmlDefinitionsLoader tests on files served from memory: includes that meet a file again, in a cycle or through
// two branches (the file layer's side, folders and the rest: io/ZrXmlDefinitionsLoader_test.cpp).
#include "core/ZrXmlDefinitionsLoader.h"

#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestPlayerLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{
std::string Specs(const std::string& body)
{
    return "<GameplaySpecs>\n" + body + "</GameplaySpecs>\n";
}

std::string Include(const std::string& path)
{
    return "<Include Path=\"" + path + "\"/>\n";
}

class ZrXmlDefinitionsLoaderMemoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ASSERT_TRUE(ZrXmlDocManager::Create());
    }
    void TearDown() override { ZrXmlDocManager::Destroy(); }

    ZrMemoryXmlFiles m_kFiles;
};
} // namespace

TEST_F(ZrXmlDefinitionsLoaderMemoryTest, AFileIncludingItselfTwiceEndsAtOnce)
{
    const auto start = std::chrono::steady_clock::now();
    m_kFiles.Set(u"a.xml", Specs(Include("a.xml") + Include("a.xml")));
    ZrTestPlayerLoader loader;
    EXPECT_FALSE(loader.LoadFile(ZrPath(u"a.xml")));
    EXPECT_EQ(0u, loader.GetLoadedFileCount());
    EXPECT_EQ(1, ZrTestCountLog(ZrLogger::ERROR, "a.xml includes itself"));

    // A failing chain of files each including the next twice is read once per file.
    for (int i = 0; i < 30; ++i) {
        const std::string name = "c" + std::to_string(i) + ".xml";
        const std::string next = "c" + std::to_string(i + 1) + ".xml";
        m_kFiles.Set(std::u16string(name.begin(), name.end()), Specs(Include(next) + Include(next)));
    }
    m_kFiles.Set(u"c30.xml", Specs("<Player/>\n"));
    m_kFiles.ResetReads();
    ZrTestPlayerLoader chain;
    EXPECT_FALSE(chain.LoadFile(ZrPath(u"c0.xml")));
    EXPECT_EQ(std::vector<std::string>({"?"}), chain.m_vNames);
    EXPECT_LE(m_kFiles.Reads(), 31);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(ZrXmlDefinitionsLoaderMemoryTest, CyclesFailOnceAndDiamondsLoadOnce)
{
    m_kFiles.Set(u"ping.xml", Specs(Include("pong.xml") + "<Player Name=\"Ping\"/>\n"));
    m_kFiles.Set(u"pong.xml", Specs(Include("ping.xml") + Include("ping.xml") + "<Player Name=\"Pong\"/>\n"));
    ZrTestPlayerLoader cyclic;
    EXPECT_FALSE(cyclic.LoadFile(ZrPath(u"ping.xml")));
    EXPECT_EQ(std::vector<std::string>({"Pong", "Ping"}), cyclic.m_vNames);
    EXPECT_EQ(0u, cyclic.GetLoadedFileCount());
    EXPECT_EQ(1, ZrTestCountLog(ZrLogger::ERROR, "ping.xml includes itself"));

    m_kFiles.Set(u"top.xml", Specs(Include("left.xml") + Include("right.xml")));
    m_kFiles.Set(u"left.xml", Specs(Include("base.xml") + "<Player Name=\"Left\"/>\n"));
    m_kFiles.Set(u"right.xml", Specs(Include("base.xml") + "<Player Name=\"Right\"/>\n"));
    m_kFiles.Set(u"base.xml", Specs("<Player Name=\"Base\"/>\n"));
    ZrTestPlayerLoader diamond;
    EXPECT_TRUE(diamond.LoadFile(ZrPath(u"top.xml")));
    EXPECT_EQ(std::vector<std::string>({"Base", "Left", "Right"}), diamond.m_vNames);
    EXPECT_EQ(4u, diamond.GetLoadedFileCount());
}
