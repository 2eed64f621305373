// ZrXmlDefinitionsLoader tests: files read once, folders in name order, includes, definitions, the attribute
// readers and their one error line, and reloading. They live in io because files come from the disk.
#include "core/ZrXmlDefinitionsLoader.h"

#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrTestServiceScope.h"
#include "tests/ZrTestPlayerLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class ZrXmlDefinitionsLoaderTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ASSERT_TRUE(m_kManagerScope.Start());
    }
    void TearDown() override
    {
        m_kManagerScope.Stop();
        ZrTempFolderFixture::TearDown();
    }

    ZrTestXmlDocManagerScope m_kManagerScope;

    void WriteSpecs(const std::filesystem::path& path, const std::string& body, const std::string& root = "GameplaySpecs")
    {
        WriteFile(Work() / path, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root + ">\n" + body + "</" + root + ">\n");
    }

};

TEST_F(ZrXmlDefinitionsLoaderTest, FileIsReadOnceUntilItFails)
{
    WriteSpecs("a.xml", "<Player Name=\"Ana\"/>\n<Unknown/>\n");
    ZrTestPlayerLoader loader;
    EXPECT_TRUE(loader.LoadFile(ZrPath(u"a.xml")));
    EXPECT_TRUE(loader.LoadFile(ZrPath(u"a.xml")));
    EXPECT_EQ(std::vector<std::string>({"Ana"}), loader.m_vNames);
    ASSERT_EQ(1u, loader.GetLoadedFileCount());

    // A failing file hands every child over, is not remembered and is read again next time.
    WriteSpecs("b.xml", "<Player/>\n<Player Name=\"Bo\"/>\n");
    EXPECT_FALSE(loader.LoadFile(ZrPath(u"b.xml")));
    EXPECT_FALSE(loader.LoadFile(ZrPath(u"b.xml")));
    EXPECT_EQ(std::vector<std::string>({"Ana", "?", "Bo", "?", "Bo"}), loader.m_vNames);
    EXPECT_EQ(1u, loader.GetLoadedFileCount());
}

TEST_F(ZrXmlDefinitionsLoaderTest, WrongRootLoadsNothingAndIsNotRemembered)
{
    WriteSpecs("specs.xml", "<Player Name=\"Ana\"/>\n", "config");
    ZrTestPlayerLoader loader;
    EXPECT_FALSE(loader.LoadFile(ZrPath(u"specs.xml")));
    EXPECT_TRUE(loader.m_vNames.empty());
    EXPECT_EQ(0u, loader.GetLoadedFileCount());
    EXPECT_FALSE(loader.LoadFile(ZrPath(u"missing.xml")));
    EXPECT_EQ(1, CountLogged(ZrLogger::ERROR, "Xml error on file missing.xml"));
}

TEST_F(ZrXmlDefinitionsLoaderTest, AFolderWalkPassesOverDocumentsOfAnotherKind)
{
    WriteSpecs("Mixed/a.xml", "<Player Name=\"a\"/>\n");
    WriteSpecs("Mixed/data.xml", "<Player Name=\"data\"/>\n", "config");
    ZrTestPlayerLoader loader;
    EXPECT_TRUE(loader.LoadFolder(ZrPath(u"Mixed"), true));
    EXPECT_EQ(std::vector<std::string>({"a"}), loader.m_vNames);
    EXPECT_EQ(1u, loader.GetLoadedFileCount()) << "not remembered";
    EXPECT_TRUE(loader.LoadXmlFile(ZrPath(u"Mixed"), true));
    EXPECT_EQ(0, CountLogged(ZrLogger::ERROR, "Failed to load Xml File"));
    // Named on its own it still fails.
    EXPECT_FALSE(loader.LoadFile(ZrPath(u"Mixed\\data.xml")));
}

TEST_F(ZrXmlDefinitionsLoaderTest, DefinitionsReplaceAttributeValues)
{
    WriteSpecs("defs.xml", "<Definition D=\"10\"/>\n<DefinitionsList><Definition D=\"20\"/><Definition E=\"30\"/>"
                           "</DefinitionsList>\n"
                           "<Player Name=\"D\"/>\n<Player Name=\"d\"/>\n<Player Name=\"E\"/>\n");
    ZrTestPlayerLoader loader;
    EXPECT_TRUE(loader.LoadFile(ZrPath(u"defs.xml")));
    EXPECT_EQ(std::vector<std::string>({"10", "d", "30"}), loader.m_vNames);
    ASSERT_NE(nullptr, loader.FindDefinition(ZrConstString16(u"D")));
    EXPECT_TRUE(*loader.FindDefinition(ZrConstString16(u"D")) == u"10");
}

TEST_F(ZrXmlDefinitionsLoaderTest, MalformedDefinitionsFail)
{
    struct Row
    {
        const char* body;
        const char* message;
    };
    const Row rows[] = {
        {"<Definition/>", "Invalid Definition"},
        {"<Definition A=\"1\" B=\"2\"/>", "Invalid Definition"},
        {"<DefinitionsList><Definition C=\"1\"/><Player Name=\"x\"/></DefinitionsList>", "Invalid Node in definitions (Player)"},
        {"<Include/>", "Error on Xml attribute. Looking for 'Path' in node >Include>GameplaySpecs.\n"},
    };
    int index = 0;
    for (const Row& row : rows) {
        const std::string file = "bad" + std::to_string(index++) + ".xml";
        WriteSpecs(file, row.body);
        ZrTestPlayerLoader loader;
        const int before = CountLogged(ZrLogger::ERROR, row.message);
        EXPECT_FALSE(loader.LoadFile(ZrPath(std::u16string(file.begin(), file.end()).c_str()))) << row.body;
        EXPECT_EQ(before + 1, CountLogged(ZrLogger::ERROR, row.message)) << row.body;
    }
}

TEST_F(ZrXmlDefinitionsLoaderTest, IncludesLoadOnceAndCyclesEnd)
{
    WriteSpecs("shared.xml", "<Definition Pace=\"88\"/>\n<Player Name=\"Shared\"/>\n");
    WriteSpecs("main.xml", "<Include Path=\"shared.xml\"/>\n<Player Name=\"Pace\"/>\n<Include Path=\"shared.xml\"/>\n");
    ZrTestPlayerLoader loader;
    EXPECT_TRUE(loader.LoadFile(ZrPath(u"main.xml")));
    EXPECT_EQ(std::vector<std::string>({"Shared", "88"}), loader.m_vNames);
    EXPECT_EQ(2u, loader.GetLoadedFileCount());

    WriteSpecs("ping.xml", "<Include Path=\"pong.xml\"/>\n");
    WriteSpecs("pong.xml", "<Include Path=\"ping.xml\"/>\n");
    ZrTestPlayerLoader cyclic;
    EXPECT_FALSE(cyclic.LoadFile(ZrPath(u"ping.xml")));
    EXPECT_EQ(0u, cyclic.GetLoadedFileCount());
    EXPECT_EQ(1, CountLogged(ZrLogger::ERROR, "ping.xml includes itself"));
}

TEST_F(ZrXmlDefinitionsLoaderTest, FoldersLoadInNameOrderThenSubfolders)
{
    WriteSpecs("Specs/b.xml", "<Player Name=\"b\"/>\n");
    WriteSpecs("Specs/a.xml", "<Player Name=\"a\"/>\n");
    WriteSpecs("Specs/c.txt", "<Player Name=\"text\"/>\n");
    WriteSpecs("Specs/Z/z.xml", "<Player Name=\"z\"/>\n");
    WriteSpecs("Specs/Y/y.xml", "<Player/>\n");
    WriteSpecs("Specs/Y/Deep/d.xml", "<Player Name=\"d\"/>\n");

    ZrTestPlayerLoader flat;
    EXPECT_TRUE(flat.LoadFolder(ZrPath(u"Specs"), false));
    EXPECT_EQ(std::vector<std::string>({"a", "b"}), flat.m_vNames);

    ZrTestPlayerLoader deep;
    EXPECT_FALSE(deep.LoadFolder(ZrPath(u"Specs"), true)); // y.xml fails, the others still load
    EXPECT_EQ(std::vector<std::string>({"a", "b", "?", "d", "z"}), deep.m_vNames);

    ZrTestPlayerLoader logged;
    EXPECT_TRUE(logged.LoadXmlFile(ZrPath(u"Specs"), true));
    EXPECT_EQ(1, CountLogged(ZrLogger::ERROR, "Failed to load Xml File (Specs)"));
    EXPECT_TRUE(logged.LoadXmlFile(ZrPath(u"Specs\\a.xml"), false));
    EXPECT_TRUE(logged.LoadXmlFile(ZrPath(u"Specs\\nothing.xml"), false));
    EXPECT_EQ(1, CountLogged(ZrLogger::ERROR, "Failed to load Xml File (Specs\\nothing.xml)"));
}

TEST_F(ZrXmlDefinitionsLoaderTest, ReloadAllReadsEveryFileAgainInPathOrder)
{
    WriteSpecs("b.xml", "<Player Name=\"b\"/>\n");
    WriteSpecs("a.xml", "<Player Name=\"a\"/>\n");
    ZrTestPlayerLoader loader;
    EXPECT_TRUE(loader.LoadFile(ZrPath(u"b.xml")));
    EXPECT_TRUE(loader.LoadFile(ZrPath(u"a.xml")));
    loader.m_vNames.clear();
    ZrXmlDocManager::GetInstance()->SetReload(true);
    WriteSpecs("a.xml", "<Player/>\n");
    EXPECT_FALSE(loader.ReloadAll());
    EXPECT_EQ(std::vector<std::string>({"?", "b"}), loader.m_vNames);
    EXPECT_EQ(1u, loader.GetLoadedFileCount());
}

TEST_F(ZrXmlDefinitionsLoaderTest, AttributeReaders)
{
    ZrRefPtr<ZrXmlNode> root = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"GameplaySpecs"));
    ZrRefPtr<ZrXmlNode> outer = root->AddChild(ZrConstString16(u"B"));
    ZrRefPtr<ZrXmlNode> node = outer->AddChild(ZrConstString16(u"A"));
    node->SetAttribute(ZrConstString16(u"Name"), ZrConstString16(u"x"));
    node->SetAttribute(ZrConstString16(u"Fast"), ZrConstString16(u"TRUE"));
    node->SetAttribute(ZrConstString16(u"Slow"), ZrConstString16(u"yes"));
    node->SetAttribute(ZrConstString16(u"Speed"), ZrConstString16(u"2.5"));
    node->SetAttribute(ZrConstString16(u"Tag"), ZrConstString16(u"Striker"));
    ZrTestPlayerLoader loader;

    ZrString16 text(u"untouched");
    EXPECT_FALSE(loader.ReadAttribute(node.Get(), ZrConstString16(u"Missing"), text, ZrXmlDefinitionsLoader::ATTRIBUTE_REQUIRED));
    EXPECT_TRUE(text == u"untouched");
    EXPECT_EQ(1, CountLogged(ZrLogger::ERROR, "Error on Xml attribute. Looking for 'Missing' in node >A(x)>B>GameplaySpecs.\n"));
    EXPECT_FALSE(loader.ReadAttribute(node.Get(), ZrConstString16(u"Missing"), text, ZrXmlDefinitionsLoader::ATTRIBUTE_OPTIONAL));
    EXPECT_TRUE(loader.ReadAttribute(node.Get(), ZrConstString16(u"Tag"), text, ZrXmlDefinitionsLoader::ATTRIBUTE_FORBIDDEN));
    EXPECT_TRUE(text == u"Striker");
    EXPECT_EQ(1, CountLogged(ZrLogger::ERROR, "Looking for 'Tag' in node >A(x)>B>GameplaySpecs"));

    bool flag = false;
    EXPECT_TRUE(loader.ReadBoolAttribute(node.Get(), ZrConstString16(u"Fast"), flag, 0));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(loader.ReadBoolAttribute(node.Get(), ZrConstString16(u"Slow"), flag, 0));
    EXPECT_FALSE(flag);
    EXPECT_EQ(1, CountLogged(ZrLogger::ERROR, "Invalid boolean"));
    flag = true;
    EXPECT_FALSE(loader.ReadBoolAttribute(node.Get(), ZrConstString16(u"None"), flag, 0));
    EXPECT_TRUE(flag);

    f32 speed = 0.0f;
    EXPECT_TRUE(loader.ReadFloatAttribute(node.Get(), ZrConstString16(u"Speed"), speed, 0));
    EXPECT_EQ(2.5f, speed);
    ZrLabel8 label;
    EXPECT_TRUE(loader.ReadLabelAttribute(node.Get(), ZrConstString16(u"Tag"), label, 0));
    EXPECT_EQ(ZrLabel8("Striker").Hash(), label.Hash());
}
} // namespace
