// ZrAiAgentSetupManager tests: the set-ups read from a folder and its sub-folders (object file, base name, templates,
// the first definition of a name winning, the failures that keep what was read) and the queries on them.
#include "ai/ZrAiAgentSetupManager.h"

#include "core/ZrLogger.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class AgentSetupTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrStartObjectModelForTests();
    }
    // Each test its own folder: the XML documents stay cached by path for the process.
    void Write(const char* folder, const char* name, const std::string& body)
    {
        WriteFile(Work() / folder / name,
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<GameplaySpecs>" + body + "</GameplaySpecs>\n");
    }
    static std::string Path(const ZrPath& path) { return path.IsValid() ? ZrToUtf8(path).CStr() : "<invalid>"; }
};
} // namespace

TEST_F(AgentSetupTest, SetupsComeFromTheFolderAndItsSubFoldersFirstDefinitionWinning)
{
    Write("SetupsRead", "A.xml",
          "<Setup Name=\"Walker\"><Creation><ObjectXmlFile "
          "Path=\"People\\Walker.xml\"/>"
          "<BaseName Name=\"Walker\"/><Unknown/></Creation></Setup>"
          "<Setup Template=\"Walker\" Name=\"Runner\"><Creation><BaseName "
          "Name=\"Runner\"/></Creation></Setup>"
          "<Setup Template=\"NoSuchSetup\" Name=\"Alone\"/>"
          "<Definition KEEPER=\"People\\Keeper.xml\"/>"
          "<Setup Name=\"Keeper\"><Creation><ObjectXmlFile "
          "Path=\"KEEPER\"/></Creation></Setup>");
    // Read after A.xml (name order): its "Walker" is dropped.
    Write("SetupsRead", "B.xml",
          "<Setup Name=\"Walker\"><Creation><ObjectXmlFile "
          "Path=\"Other.xml\"/></Creation></Setup>");
    Write("SetupsRead", "Sub/C.xml",
          "<Setup Name=\"Deep\"><Creation><ObjectXmlFile "
          "Path=\"Deep.xml\"/></Creation></Setup>");
    ZrRefPtr<ZrAiAgentSetupManager> manager(new ZrAiAgentSetupManager());
    EXPECT_TRUE(manager->LoadSetups(ZrPath(u"SetupsRead")));
    EXPECT_EQ(manager->GetSetups().size(), 5u);

    const struct
    {
        const char* m_pSetup;
        const char* m_pObjectFile;
        const char* m_pBaseName;
    } cases[] = {
        {"Walker", "People\\Walker.xml", "Walker"},
        {"Runner", "People\\Walker.xml", "Runner"}, // the template's file, its own base name
        {"Alone", "", ""},                          // an unknown template is ignored
        {"Keeper", "People\\Keeper.xml", ""},       // a definition's value
        {"Deep", "Deep.xml", ""},
        {"Nobody", "<invalid>", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Path(manager->GetAiAgentSetupStreamPath(ZrLabel8(c.m_pSetup))), c.m_pObjectFile) << c.m_pSetup;
        EXPECT_EQ(std::string(manager->GetSetupBaseName(ZrLabel8(c.m_pSetup)).CStr()), c.m_pBaseName) << c.m_pSetup;
    }
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, m_uLogMark), "");
}

TEST_F(AgentSetupTest, ASetupWithoutANameOrABaseNameIsLoggedAndTheRestStays)
{
    Write("SetupsFailing", "D.xml",
          "<Setup><Creation><ObjectXmlFile "
          "Path=\"Nameless.xml\"/></Creation></Setup>"
          "<Setup Name=\"Half\"><Creation><ObjectXmlFile "
          "Path=\"Half.xml\"/><BaseName/></Creation></Setup>"
          "<Setup Name=\"Whole\"><Creation><ObjectXmlFile "
          "Path=\"Whole.xml\"/></Creation></Setup>");
    ZrRefPtr<ZrAiAgentSetupManager> manager(new ZrAiAgentSetupManager());
    EXPECT_FALSE(manager->LoadSetups(ZrPath(u"SetupsFailing")));
    EXPECT_EQ(manager->GetSetups().size(), 3u);
    EXPECT_EQ(Path(manager->GetAiAgentSetupStreamPath(ZrLabel8("Half"))), "Half.xml");
    EXPECT_EQ(Path(manager->GetAiAgentSetupStreamPath(ZrLabel8("Whole"))), "Whole.xml");
    EXPECT_GE(CountLogged(ZrLogger::ERROR, "Name"), 2);

    // A folder that does not exist reads nothing and fails no attach.
    ZrRefPtr<ZrAiAgentSetupManager> empty(new ZrAiAgentSetupManager());
    empty->LoadSetups(ZrPath(u"NoSuchFolder"));
    EXPECT_TRUE(empty->GetSetups().empty());
}
