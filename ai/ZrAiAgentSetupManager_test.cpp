// ZrAiAgentSetupManager tests: the set-ups read from a folder and its sub-folders (object file, base name, templates,
// the first definition of a name winning, the failures that keep what was read), the queries on them and the
// creation functions the set-ups name.
#include "ai/ZrAiAgentSetupManager.h"
#include "ai/ZrGomapAttributesMap.h"

#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A set-up's creation function makes its agent: it is called with the set-up's label, its object file, the row, the
// manager and the context (here it resolves the label as an event, which the manager keeps); a set-up without one
// makes nothing itself; a script that cannot be loaded, a path outside the scripts folder and a function the script
// lacks say so.
TEST_F(AgentSetupTest, ASetupsCreationFunctionIsCalledWithTheSetupAndTheManager)
{
    WriteFile(Work() / "Scripts" / "Gameplay" / "MadeBySetups.lua",
              "function Make(setup, objectFile, player, setups, context)\n"
              "  setups:ResolveAllAiAgentsSetupEvent(setup)\n"
              "end\n");
    const char* const setups[] = {"Scripted", "Plain", "Missing", "Outside", "Unnamed", "Wrong"};
    const char* const scripts[] = {"<Script Path=\"MadeBySetups.lua\" Function=\"Make\"/>",
                                   "",
                                   "<Script Path=\"NoSuchScript.lua\" Function=\"Make\"/>",
                                   "<Script Path=\"..\\MadeBySetups.lua\" Function=\"Make\"/>",
                                   "<Script Path=\"MadeBySetups.lua\"/>",
                                   "<Script Path=\"MadeBySetups.lua\" Function=\"NoSuchFunction\"/>"};
    std::string body;
    for (u32 i = 0; i < 6; ++i)
        body += std::string("<Setup Name=\"") + setups[i] + "\"><Creation><BaseName Name=\"" + setups[i] + "\"/>" +
                scripts[i] + "</Creation></Setup>";
    Write("SetupsScripted", "S.xml", body);
    ZrRefPtr<ZrAiAgentSetupManager> manager(new ZrAiAgentSetupManager());
    // The script without a function is refused (the set-up stays, without a script).
    EXPECT_FALSE(manager->LoadSetups(ZrPath(u"SetupsScripted")));
    ForgetLogged();

    const struct
    {
        const char* m_pSetup;
        bool m_bMade;
        const char* m_pLine;
    } cases[] = {
        {"Scripted", true, nullptr},
        {"Plain", true, nullptr},
        {"Missing", false, "The set-up Missing cannot load its creation script"},
        {"Outside", false, "The set-up Outside cannot load its creation script"},
        {"Unnamed", true, nullptr},
        {"Wrong", false, "The set-up Wrong's creation function NoSuchFunction failed"},
        {"Nobody", false, "No agent set-up of label"},
    };
    for (const auto& c : cases) {
        ZrRefPtr<ZrGomapAttributesMap> attributes(new ZrGomapAttributesMap());
        attributes->SetAttributeNumber(ZrAiAgentSetupManager::GetPlayerDataAttributeName(), 7.0f);
        EXPECT_EQ(manager->CreateAndAttachAiAgentBySetup(ZrLabel8(c.m_pSetup), attributes.Get(), nullptr), c.m_bMade)
            << c.m_pSetup;
        if (c.m_pLine) {
            EXPECT_EQ(CountLogged(ZrLogger::ERROR, c.m_pLine), 1) << c.m_pSetup;
        }
    }
    EXPECT_EQ(manager->GetResolvedEvents(), std::vector<ZrLabel8>{ZrLabel8("Scripted")});
    ASSERT_EQ(manager->GetAgentRequests().size(), 7u);
    EXPECT_EQ(manager->GetAgentRequests()[0].m_uPlayerData, 7u);
}

// A set-up's "Attribute" entries are its creation attributes; each agent gets a copy under the name his set-up's
// base name gives him ("Base", "Base2", ...), kept in his record; a template's copy takes its own map.
TEST_F(AgentSetupTest, EachAgentsRecordKeepsHisCreationAttributesUnderHisGeneratedName)
{
    Write("SetupsAttributes", "A.xml",
          "<Setup Name=\"Walker\"><Creation><BaseName Name=\"Walker\"/>"
          "<Attribute Type=\"Number\" Speed=\"1.5\" Laps=\"3\"/><Attribute Type=\"Label\" Mood=\"Calm\"/>"
          "<Attribute Type=\"Bool\" Tired=\"true\"/><Attribute Type=\"String\" Greeting=\"Hello\"/>"
          "</Creation></Setup>"
          "<Setup Template=\"Walker\" Name=\"Runner\"><Creation>"
          "<Attribute Type=\"Number\" Speed=\"4\"/></Creation></Setup>"
          "<Setup Name=\"Nameless\"><Creation/></Setup>");
    ZrRefPtr<ZrAiAgentSetupManager> manager(new ZrAiAgentSetupManager());
    EXPECT_TRUE(manager->LoadSetups(ZrPath(u"SetupsAttributes")));
    EXPECT_EQ(manager->InstantiateSetupCreationAttributes(ZrLabel8("Nobody")), nullptr);
    ZrRefPtr<ZrGomapAttributesMap> walker(manager->InstantiateSetupCreationAttributes(ZrLabel8("Walker")));
    ASSERT_TRUE(walker);
    EXPECT_FLOAT_EQ(walker->GetAttributeNumber(ZrLabel8("Speed")), 1.5f);
    EXPECT_FLOAT_EQ(walker->GetAttributeNumber(ZrLabel8("Laps")), 3.0f);
    EXPECT_EQ(walker->GetAttributeLabel(ZrLabel8("Mood")), ZrLabel8("Calm"));
    EXPECT_TRUE(walker->GetAttributeBool(ZrLabel8("Tired")));
    EXPECT_EQ(std::string(walker->GetAttributeString(ZrLabel8("Greeting")).CStr()), "Hello");
    ZrRefPtr<ZrGomapAttributesMap> runner(manager->InstantiateSetupCreationAttributes(ZrLabel8("Runner")));
    ASSERT_TRUE(runner);
    EXPECT_FLOAT_EQ(runner->GetAttributeNumber(ZrLabel8("Speed")), 4.0f);
    EXPECT_EQ(runner->GetAttributeLabel(ZrLabel8("Mood")), ZrLabel8("Calm")) << "the template's entries";
    EXPECT_FLOAT_EQ(manager->FindSetup(ZrLabel8("Walker"))->m_kCreationAttributes->GetAttributeNumber(ZrLabel8("Speed")),
                    1.5f)
        << "the template's own map is untouched";

    // The instantiated copy is the agent's; the set-up's map stays as read.
    walker->SetAttributeNumber(ZrLabel8("Speed"), 2.0f);
    EXPECT_TRUE(manager->CreateAndAttachAiAgentBySetup(ZrLabel8("Walker"), walker.Get(), nullptr));
    EXPECT_TRUE(manager->CreateAndAttachAiAgentBySetup(ZrLabel8("Walker"), nullptr, nullptr));
    ZrRefPtr<ZrGomapAttributesMap> named(new ZrGomapAttributesMap());
    named->SetAttributeString(ZrLabel8("AgentName"), ZrString8("Guest"));
    EXPECT_TRUE(manager->CreateAndAttachAiAgentBySetup(ZrLabel8("Nameless"), named.Get(), nullptr));
    EXPECT_EQ(manager->GetAgentCreationAttributes(ZrLabel8("Walker")), walker.Get()) << "shared, not copied";
    EXPECT_FLOAT_EQ(manager->GetAgentCreationAttributes(ZrLabel8("Walker"))->GetAttributeNumber(ZrLabel8("Speed")),
                    2.0f);
    ASSERT_TRUE(manager->GetAgentCreationAttributes(ZrLabel8("Walker2")));
    EXPECT_EQ(std::string(manager->GetAgentCreationAttributes(ZrLabel8("Walker2"))
                              ->GetAttributeString(ZrLabel8("AgentName"))
                              .CStr()),
              "Walker2");
    EXPECT_EQ(manager->GetAiAgentSetupLabel(ZrLabel8("Guest")), ZrLabel8("Nameless")) << "the caller's name";
    EXPECT_EQ(manager->GetAiAgentSetupLabel(ZrLabel8("Walker3")), ZrLabel8());
    EXPECT_EQ(manager->GetAgentCreationAttributes(ZrLabel8("Walker3")), nullptr);
    EXPECT_EQ(std::string(manager->GenerateSetupEntityName(ZrLabel8("Nameless")).CStr()), "");

    // A thousand names of one base, then "InvalidName".
    for (u32 i = 3; i <= 1000; ++i)
        manager->GenerateAgentName(ZrConstString8("Walker"));
    EXPECT_EQ(std::string(manager->GenerateAgentName(ZrConstString8("Walker")).CStr()), "InvalidName");
}
