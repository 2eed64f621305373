// ZrAiAgentSetupManager tests: the set-ups read from a folder and its sub-folders (object file, base name, templates,
// the first definition of a name winning, the failures that keep what was read), the queries on them and the
// creation functions the set-ups name.
#include "ai/ZrAiAgentSetupManager.h"
#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrObjectOwnershipManager.h"
#include "app/ZrLevel.h"
#include "core/ZrLibraryModule.h"
#include "core/ZrColor.h"
#include "core/ZrRandomizer.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/flow/ZrGameDirector.h"
#include "io/ZrMemStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrTaskContext.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrPerfTimer.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "world/ZrPersonEntity.h"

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
        // The documents stay cached by path for the process, and the tests write files of the same names.
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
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
    const char* const scripts[] = {"<CreationFunction Script=\"MadeBySetups.lua\" Function=\"Make\"/>",
                                   "",
                                   "<CreationFunction Script=\"NoSuchScript.lua\" Function=\"Make\"/>",
                                   "<CreationFunction Script=\"..\\MadeBySetups.lua\" Function=\"Make\"/>",
                                   "<CreationFunction Script=\"MadeBySetups.lua\"/>",
                                   "<CreationFunction Script=\"MadeBySetups.lua\" Function=\"NoSuchFunction\"/>"};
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

// A base name with one live agent gives base + "2"; destroying the agent frees his name (and only his).
TEST_F(AgentSetupTest, ADestroyedAgentsNameIsFreeAgain)
{
    ZrRefPtr<ZrAiAgentSetupManager> manager(new ZrAiAgentSetupManager());
    EXPECT_EQ(std::string(manager->GenerateAgentName(ZrConstString8("Supporter")).CStr()), "Supporter");
    EXPECT_EQ(std::string(manager->GenerateAgentName(ZrConstString8("Supporter")).CStr()), "Supporter2");
    ZrRefPtr<ZrAiAgentEntity> first(new ZrAiAgentEntity());
    first->SetName(ZrString8("Supporter"));
    manager->DestroyAndDetachAiAgent(first.Get());
    EXPECT_EQ(std::string(manager->GenerateAgentName(ZrConstString8("Supporter")).CStr()), "Supporter");
    EXPECT_EQ(std::string(manager->GenerateAgentName(ZrConstString8("Supporter")).CStr()), "Supporter3");
}

namespace
{
// Model lists under each weather word: the entries' paths chosen for a run of agents.
const char* const MODEL_LISTS =
    "<ModelList Name=\"Crowd\">"
    "<Cold><Model Path=\"Coat_M.xml\" Probability=\"1\" Gender=\"Male\"/>"
    "<Model Path=\"Coat_F.xml\" Probability=\"1\" Gender=\"Female\"/>"
    "<Model Path=\"Coat_M2.xml\" Probability=\"1\" Gender=\"Male\"/></Cold>"
    "<Warm><Model Path=\"Shirt_M.xml\" Probability=\"1\" Gender=\"Male\"/>"
    "<Model Path=\"Shirt_F.xml\" Probability=\"1\" Gender=\"Female\"/>"
    "<Model Path=\"Shirt_Any.xml\" Probability=\"2\"/></Warm>"
    "</ModelList>"
    "<ModelList Name=\"OnlyCold\"><Cold><Model Path=\"A_M.xml\" Probability=\"1\" Gender=\"Male\"/>"
    "<Model Path=\"B_F.xml\" Probability=\"1\" Gender=\"Female\"/><Model Path=\"C_M.xml\" Probability=\"1\" "
    "Gender=\"Male\"/></Cold></ModelList>"
    "<ModelList Name=\"Unique\" Exclusive=\"true\"><Any><Model Path=\"U1.xml\" Probability=\"1\"/>"
    "<Model Path=\"U2.xml\" Probability=\"1\"/></Any></ModelList>"
    "<ModelList Name=\"Global\"><Any><Model Path=\"G1.xml\" Probability=\"1\" GloballyExclusive=\"true\"/>"
    "</Any></ModelList>"
    "<ModelList Name=\"Broken\"><Any><Model Path=\"K1.xml\" Probability=\"1\"/><Hat/>"
    "<Model Path=\"K2.xml\"/><Model Path=\"K3.xml\" Probability=\"1\"/></Any></ModelList>"
    "<Setup Name=\"Fan\"><Creation><BaseName Name=\"Fan\"/><Gender Type=\"Female\"/>"
    "<ModelList Use=\"Crowd\"/></Creation></Setup>"
    "<Setup Name=\"Man\"><Creation><BaseName Name=\"Man\"/><Gender Type=\"Male\"/></Creation></Setup>"
    "<Setup Name=\"Regular\"><Creation><BaseName Name=\"Regular\"/><Options ModelPersistency=\"Persistent\"/>"
    "<ModelList Use=\"Crowd\"/></Creation></Setup>"
    "<Setup Name=\"Tourist\"><Creation><BaseName Name=\"Tourist\"/><ObjectXmlFile Path=\"NoFile.xml\"/>"
    "<ModelList Use=\"Unique\"/></Creation></Setup>"
    "<Setup Name=\"Star\"><Creation><BaseName Name=\"Star\"/><ObjectXmlFile Path=\"NoFile.xml\"/>"
    "<ModelList Use=\"Global\"/></Creation></Setup>"
    "<Setup Name=\"Odd\"><Creation><Gender Type=\"Robot\"/><ModelList Use=\"NoSuchList\"/>"
    "<LoadPriority Value=\"99999999999\"/></Creation></Setup>";

// Fills a workflow of the context with what make adds, submits it and runs its main-thread tasks here until it is
// done (inline when no scheduler runs).
template <class F> void RunAgentCreation(ZrTaskContext* context, F make)
{
    context->BeginWorkflow();
    make();
    ZrTaskWorkflow* workflow = context->GetCurrentWorkflow();
    workflow->AddRef();
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    if (!scheduler) {
        context->SetRunsInlineWithoutScheduler(true);
        context->EndWorkflow();
        workflow->Release();
        return;
    }
    ZrTaskJobSlot* main = scheduler->CreateJobSlot(ZrTaskScheduler::MAIN_THREAD_KIND_MASK);
    context->EndWorkflow();
    while (workflow->GetUnfinishedCount() > 0) {
        if (!scheduler->RunTasks(main, 1))
            ZrSleep(1);
    }
    scheduler->DestroyJobSlot(main);
    workflow->Release();
}

// One agent of the set-up, his tasks run to the end.
bool CreateAgentOf(ZrAiAgentSetupManager* manager, const char* setup, ZrGomapAttributesMap* attributes)
{
    ZrRefPtr<ZrTaskContext> context(new ZrTaskContext());
    bool made = false;
    RunAgentCreation(context.Get(),
                [&] { made = manager->CreateAndAttachAiAgentBySetup(ZrLabel8(setup), attributes, context.Get()); });
    return made;
}

std::string ModelText(const ZrPath& path)
{
    return path.IsValid() ? ZrToUtf8(path).CStr() : "<invalid>";
}
} // namespace

// A set-up's model of a gender ("Male" in the data is "Men") is its first one of that gender (or open to anyone) in
// the weather's group, without a draw; an unknown set-up or one without such a model gives none.
TEST_F(AgentSetupTest, ASetupsModelOfAGenderIsItsFirstOfThatGenderInTheWeather)
{
    Write("SetupsGender", "G.xml", MODEL_LISTS);
    const struct
    {
        const char16_t* m_pWeather;
        const char* m_pSetup;
        const char* m_pGender;
        const char* m_pModel;
    } cases[] = {
        {u"Warm", "Fan", "Men", "Shirt_M.xml"},
        {u"Warm", "Fan", "Women", "Shirt_F.xml"},
        {u"Warm", "Fan", "Kids", "Shirt_Any.xml"}, // the open model
        {u"Cold", "Fan", "Men", "Coat_M.xml"},
        {u"Cold", "Fan", "Women", "Coat_F.xml"},
        {u"Cold", "Fan", "Kids", "<invalid>"}, // the cold group has no open model
        {u"Warm", "Man", "Men", "<invalid>"},  // no models at all
        {u"Warm", "Nobody", "Men", "<invalid>"},
    };
    for (const auto& c : cases) {
        ZrRefPtr<ZrAiAgentSetupManager> manager(new ZrAiAgentSetupManager());
        manager->SetWeatherWord(ZrString16(c.m_pWeather));
        manager->LoadSetups(ZrPath(u"SetupsGender"));
        for (u32 twice = 0; twice < 2; ++twice)
            EXPECT_EQ(ModelText(manager->GetSetupModelOfGender(ZrLabel8(c.m_pSetup), ZrLabel8(c.m_pGender))), c.m_pModel)
                << c.m_pSetup << " " << c.m_pGender;
    }
}

// The weather word weighs the groups: a "Women" agent draws only women's and open entries; with every entry of the
// word's group gone the choice takes the last entry of his gender; an exclusive list repeats only once it is all
// taken; a globally exclusive model stays taken after its agent's destruction, a list-exclusive one is freed.
TEST_F(AgentSetupTest, ModelsAreChosenWithinGenderWeatherAndWhatIsTaken)
{
    Write("SetupsModels", "M.xml", MODEL_LISTS);
    ZrRandomizer::SeedAll();
    g_kRandomizerGame.SetState(1234);
    ZrRefPtr<ZrAiAgentSetupManager> manager(new ZrAiAgentSetupManager());
    manager->SetWeatherWord(ZrString16(u"Warm"));
    EXPECT_FALSE(manager->LoadSetups(ZrPath(u"SetupsModels")));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Invalid model list entry (>Hat"), 1);
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Invalid Gender"), 1);
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Invalid Model List (>ModelList>Creation>Setup(Odd)"), 1);
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "The load priority of"), 1);
    ASSERT_TRUE(manager->FindModelList(ZrLabel8("Broken")));
    EXPECT_EQ(manager->FindModelList(ZrLabel8("Broken"))->m_aEntries.size(), 1u) << "a model missing its weight ends it";
    EXPECT_EQ(manager->FindSetup(ZrLabel8("Odd"))->m_kGender, ZrLabel8()) << "an invalid gender changes nothing";
    EXPECT_EQ(manager->FindSetup(ZrLabel8("Fan"))->m_aModelEntries.size(), 6u) << "every group stays, weighted";
    EXPECT_TRUE(manager->IsPathInModelList(ZrLabel8("Crowd"), ZrPath(u"coat_f.xml")));
    EXPECT_FALSE(manager->IsPathInModelList(ZrLabel8("Crowd"), ZrPath(u"Nobody.xml")));
    EXPECT_FALSE(manager->IsPathInModelList(ZrLabel8("NoList"), ZrPath(u"Coat_F.xml")));

    // A "Women" fan under "Warm" draws "Shirt_F" or the open "Shirt_Any", never a man's model nor a cold one.
    u32 open = 0;
    for (u32 i = 0; i < 40; ++i) {
        ZrRefPtr<ZrGomapAttributesMap> attributes(new ZrGomapAttributesMap());
        ASSERT_TRUE(CreateAgentOf(manager.Get(), "Fan", attributes.Get()));
        const ZrLabel8 agent(attributes->GetAttributeString(ZrLabel8("AgentName")));
        EXPECT_EQ(attributes->GetAttributeLabel(ZrLabel8("AgentGender")), ZrLabel8("Women"));
        // The set-up has no object file: the model is chosen, nothing loads, and the record keeps the list.
        const ZrPath chosen = manager->ChooseModelFromList(agent, ZrLabel8("Fan"), ZrLabel8("Crowd"));
        ASSERT_TRUE(ModelText(chosen) == "Shirt_F.xml" || ModelText(chosen) == "Shirt_Any.xml") << ModelText(chosen);
        open += ModelText(chosen) == "Shirt_Any.xml" ? 1u : 0u;
    }
    EXPECT_GT(open, 15u) << "weight 2 against 1";

    // Only "Cold" entries under "Warm": all weights 0, so the last entry of the agent's gender (the mend: a woman
    // never gets the last, a man's, model).
    const struct
    {
        const char* m_pSetup;
        const char* m_pModel;
    } lastOfGender[] = {{"Fan", "B_F.xml"}, {"Man", "C_M.xml"}};
    for (const auto& row : lastOfGender) {
        ZrRefPtr<ZrGomapAttributesMap> attributes(new ZrGomapAttributesMap());
        CreateAgentOf(manager.Get(), row.m_pSetup, attributes.Get());
        const ZrLabel8 agent(attributes->GetAttributeString(ZrLabel8("AgentName")));
        EXPECT_EQ(ModelText(manager->ChooseModelFromList(agent, ZrLabel8(row.m_pSetup), ZrLabel8("OnlyCold"))),
                  row.m_pModel);
    }

    // An exclusive list gives each model once, then, all taken, repeats without the taken test. (The object file
    // does not exist: the model is recorded all the same, then the load fails.)
    ForgetLogged();
    std::vector<std::string> unique;
    std::vector<ZrRefPtr<ZrAiAgentEntity>> holders;
    for (u32 i = 0; i < 3; ++i) {
        ZrRefPtr<ZrGomapAttributesMap> attributes(new ZrGomapAttributesMap());
        CreateAgentOf(manager.Get(), "Tourist", attributes.Get());
        ZrRefPtr<ZrAiAgentEntity> holder(new ZrAiAgentEntity());
        holder->SetName(attributes->GetAttributeString(ZrLabel8("AgentName")));
        unique.push_back(ModelText(manager->GetModelChosenAtCreation(holder.Get())));
        holders.push_back(holder);
    }
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Failed to load agent"), 3);
    ForgetLogged();
    EXPECT_NE(unique[0], unique[1]);
    EXPECT_TRUE(unique[2] == "U1.xml" || unique[2] == "U2.xml") << unique[2];
    const auto path = [](const std::string& text) { return ZrPath(text == "U1.xml" ? u"U1.xml" : u"U2.xml"); };
    EXPECT_TRUE(manager->IsModelTaken(ZrLabel8("Unique"), path(unique[0])));
    EXPECT_TRUE(manager->IsModelTaken(ZrLabel8("Unique"), path(unique[1])));

    // Destroying frees a list-exclusive model: the one only the destroyed agents held.
    manager->DestroyAndDetachAiAgent(holders[1].Get());
    manager->DestroyAndDetachAiAgent(holders[2].Get());
    EXPECT_FALSE(manager->IsModelTaken(ZrLabel8("Unique"), path(unique[1])));

    // A globally exclusive model stays taken after its agent's destruction, for every list with a taken set.
    ZrRefPtr<ZrGomapAttributesMap> attributes(new ZrGomapAttributesMap());
    CreateAgentOf(manager.Get(), "Star", attributes.Get());
    const ZrLabel8 globalAgent(attributes->GetAttributeString(ZrLabel8("AgentName")));
    ZrRefPtr<ZrAiAgentEntity> globalHolder(new ZrAiAgentEntity());
    globalHolder->SetName(attributes->GetAttributeString(ZrLabel8("AgentName")));
    EXPECT_EQ(ModelText(manager->GetModelChosenAtCreation(globalHolder.Get())), "G1.xml");
    manager->DestroyAndDetachAiAgent(globalHolder.Get());
    EXPECT_TRUE(manager->IsModelTaken(ZrLabel8("Unique"), ZrPath(u"G1.xml")));
    EXPECT_FALSE(manager->IsModelTaken(ZrLabel8("Global"), ZrPath(u"G1.xml"))) << "a list without a taken set";

    // Unknown names answer the invalid path.
    EXPECT_EQ(ModelText(manager->ChooseModelFromList(ZrLabel8("Nobody"), ZrLabel8("Man"), ZrLabel8("Crowd"))), "<invalid>");
    EXPECT_EQ(ModelText(manager->ChooseModelFromList(globalAgent, ZrLabel8("Star"), ZrLabel8("NoList"))), "<invalid>");
}

// A persistent set-up's agent gets the same model at every creation of his name, without a new draw; the pairs
// survive the map's stream, which bounds its count and drops paths outside the data folders.
TEST_F(AgentSetupTest, PersistentModelsStayWithTheirAgentAndSurviveAStream)
{
    Write("SetupsPersistent", "P.xml", MODEL_LISTS);
    ZrRandomizer::SeedAll();
    g_kRandomizerGame.SetState(77);
    ZrRefPtr<ZrAiAgentSetupManager> manager(new ZrAiAgentSetupManager());
    manager->SetWeatherWord(ZrString16(u"Cold"));
    manager->LoadSetups(ZrPath(u"SetupsPersistent"));
    ZrRefPtr<ZrGomapAttributesMap> attributes(new ZrGomapAttributesMap());
    CreateAgentOf(manager.Get(), "Regular", attributes.Get());
    const ZrLabel8 agent(attributes->GetAttributeString(ZrLabel8("AgentName")));
    const ZrPath first = manager->ChooseModelFromList(agent, ZrLabel8("Regular"), ZrLabel8("Crowd"));
    ASSERT_TRUE(first.IsValid());
    for (u32 i = 0; i < 10; ++i) {
        const i32 before = g_kRandomizerGame.GetState();
        EXPECT_EQ(ModelText(manager->ChooseModelFromList(agent, ZrLabel8("Regular"), ZrLabel8("Crowd"))), ModelText(first));
        EXPECT_EQ(g_kRandomizerGame.GetState(), before) << "no new draw";
    }

    ZrMemStream stream;
    ASSERT_TRUE(manager->GetAgentsPersistentModels().Write(stream));
    ZrLabelPathHashMap copy;
    ZrMemStream reading(stream.GetData(), stream.GetSize());
    ASSERT_TRUE(copy.Read(reading));
    ASSERT_EQ(copy.GetCount(), 1u);
    ASSERT_TRUE(copy.Find(ZrLabel8("Regular")));
    EXPECT_EQ(ModelText(*copy.Find(ZrLabel8("Regular"))), ModelText(first));

    // A save's pairs: paths leaving the data folders are dropped, a key read twice keeps the last, a count too
    // large or a cut stream fail with one line each.
    ZrLabelPathHashMap written;
    written.Insert(ZrLabel8("A"), ZrPath(u"People\\A.xml"));
    written.Insert(ZrLabel8("B"), ZrPath(u"..\\..\\etc\\passwd"));
    written.Insert(ZrLabel8("C"), ZrPath(u"/etc/passwd"));
    written.Insert(ZrLabel8("D"), ZrPath(u"People\\..\\..\\D.xml"));
    ZrMemStream save;
    written.Write(save);
    ZrLabelPathHashMap read;
    ZrMemStream saved(save.GetData(), save.GetSize());
    EXPECT_TRUE(read.Read(saved));
    EXPECT_EQ(read.GetCount(), 1u);
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "A persistent model outside the data folders is dropped"), 3);
    const u32 huge = ZrLabelPathHashMap::MAX_READ_COUNT + 1;
    ZrMemStream tooMany(&huge, sizeof(huge));
    EXPECT_FALSE(read.Read(tooMany));
    EXPECT_EQ(read.GetCount(), 0u);
    ZrMemStream cut(save.GetData(), save.GetSize() - 3);
    EXPECT_FALSE(read.Read(cut));
}

// The commands of a set-up's "OnEvent" run on its agents: "PostCreation", "PostAttachment", "Startup" and the
// phase, in that order, when the manager makes an agent; an event without "OnEvent" does nothing; resolving for
// everyone reaches the level's agents of a set-up.
TEST_F(AgentSetupTest, SetupEventsRunInOrderThroughTheCreationTasks)
{
    ZrTestStartSceneFramework();
    ZrLibraryModule::Start(GetApplicationModule());
    // Each event's command tells the manager a marker event of its own, which it keeps in order.
    std::string lua;
    for (const char* event : {"PostCreation", "PostAttachment", "Startup", "Later", "PreDetachment"})
        lua += std::string("function On") + event + "(agent, setups) setups:ResolveAllAiAgentsSetupEvent('Saw" +
               event + "') return true end\n";
    WriteFile(Work() / "Scripts" / "Gameplay" / "SetupEvents.lua", lua);
    std::string body = "<Setup Name=\"Clerk\"><Creation><BaseName Name=\"Clerk\"/>"
                       "<ObjectXmlFile Path=\"Clerk.xml\"/><Gender Type=\"Female\"/></Creation>";
    for (const char* event : {"PostCreation", "PostAttachment", "Startup", "Later", "PreDetachment"})
        body += std::string("<OnEvent Name=\"") + event + "\"><FunctionCall Script=\"SetupEvents.lua\" Function=\"On" +
                event + "\"/></OnEvent>";
    body += "</Setup>";
    WriteFile(Work() / "Scripts" / "Gameplay" / "Entities" / "Setups" / "E.xml",
              "<GameplaySpecs>" + body + "</GameplaySpecs>");
    WriteFile(Work() / "Clerk.xml", "<stream><object class=\"ZrPersonEntity\" name=\"Anybody\"/></stream>");

    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrGameDirector> director(new ZrGameDirector());
    ZrRefPtr<ZrAiAgentSetupManager> manager(new ZrAiAgentSetupManager());
    ZrRefPtr<ZrObjectOwnershipManager> owners(new ZrObjectOwnershipManager());
    ASSERT_TRUE(level->AttachComponent(director.Get()));
    ASSERT_TRUE(level->AttachComponent(manager.Get()));
    ASSERT_TRUE(level->AttachComponent(owners.Get()));
    ASSERT_TRUE(manager->FindSetup(ZrLabel8("Clerk")));

    ZrRefPtr<ZrGomapAttributesMap> attributes(new ZrGomapAttributesMap());
    attributes->SetAttributeString(ZrLabel8("AgentName"), ZrString8("Ignored"));
    ZrRefPtr<ZrTaskContext> first(new ZrTaskContext());
    RunAgentCreation(first.Get(), [&] {
        EXPECT_TRUE(manager->CreateAndAttachAiAgentBySetup(ZrLabel8("Clerk"), attributes.Get(), first.Get()));
    });
    const std::vector<ZrLabel8> created = {ZrLabel8("SawPostCreation"), ZrLabel8("SawPostAttachment"),
                                           ZrLabel8("SawStartup")};
    EXPECT_EQ(manager->GetResolvedEvents(), created);
    auto* clerk = static_cast<ZrPersonEntity*>(director->GetEntity(ZrLabel8("Clerk")));
    ASSERT_TRUE(clerk) << "named by the base name, not the caller's \"AgentName\", and attached";
    EXPECT_TRUE(ZrRttiKindCast<ZrPersonEntity>(static_cast<ZrEntity*>(clerk)));
    EXPECT_EQ(clerk->GetGenderType(), ZrLabel8("Women"));
    EXPECT_TRUE(director->IsActive(clerk));
    EXPECT_EQ(manager->GetAiAgentSetupLabel(ZrLabel8("Clerk")), ZrLabel8("Clerk"));
    EXPECT_EQ(ModelText(manager->GetModelChosenAtCreation(clerk)), "") << "a set-up without models: the empty path";

    // An event without "OnEvent" does nothing; one with it runs its commands.
    manager->ResolveAiAgentSetupEvent(clerk, ZrLabel8("Nothing"));
    EXPECT_EQ(manager->GetResolvedEvents().size(), 3u);
    manager->ResolveAiAgentSetupEvent(clerk, ZrLabel8("Later"));
    ASSERT_EQ(manager->GetResolvedEvents().size(), 4u);
    EXPECT_EQ(manager->GetResolvedEvents().back(), ZrLabel8("SawLater"));

    // Destruction: "PreDetachment", unregistered, his name free, destroyed by the director; his record stays.
    ZrRefPtr<ZrEntity> held(clerk);
    owners->AddObjectOwnership(clerk, ZrLabel8("Desk"), ZrLabel8("Work"), 0.0, -1.0f);
    manager->DestroyAndDetachAiAgent(clerk);
    EXPECT_FALSE(owners->IsObjectOwnedCurrentTime(ZrLabel8("Desk"))) << "his ownerships go with him";
    EXPECT_EQ(manager->GetResolvedEvents().back(), ZrLabel8("SawPreDetachment"));
    EXPECT_EQ(manager->GetAiAgentSetupLabel(ZrLabel8("Clerk")), ZrLabel8());
    EXPECT_EQ(director->GetEntity(ZrLabel8("Clerk")), nullptr);
    EXPECT_TRUE(manager->GetAgentCreationAttributes(ZrLabel8("Clerk")));
    EXPECT_EQ(std::string(manager->GenerateSetupEntityName(ZrLabel8("Clerk")).CStr()), "Clerk");

    // Detached while the creation waits in the caller's workflow: the record stays alive, the step does nothing.
    ZrRefPtr<ZrTaskContext> context(new ZrTaskContext());
    const size_t before = manager->GetResolvedEvents().size();
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    RunAgentCreation(context.Get(), [&] {
        EXPECT_TRUE(manager->CreateAndAttachAiAgentBySetup(ZrLabel8("Clerk"), nullptr, context.Get()));
        level->DetachComponent(manager.Get());
        EXPECT_EQ(manager->GetAgentCreationAttributes(ZrLabel8("Clerk2")), nullptr) << "the records are dropped";
    });
    EXPECT_EQ(manager->GetResolvedEvents().size(), before);
    EXPECT_EQ(director->GetEntity(ZrLabel8("Clerk2")), nullptr);
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, mark), "");
    director->RemoveAllEntities();
    level->DetachAll();
}

// An agent made outside the manager (the squad's players) takes his set-up's life when adopted: registered with
// the set-up, "PostCreation", "PostAttachment" and "Startup" run on him in that order, and later events reach him;
// no agent or an unknown set-up is refused with one line and registers nothing.
TEST_F(AgentSetupTest, AnAdoptedAgentIsRegisteredWithHisSetupAndItsEventsRunOnHim)
{
    ZrTestStartSceneFramework();
    ZrLibraryModule::Start(GetApplicationModule());
    std::string lua;
    for (const char* event : {"PostCreation", "PostAttachment", "Startup", "Later"})
        lua += std::string("function Adopted") + event + "(agent, setups) setups:ResolveAllAiAgentsSetupEvent('Saw" +
               event + "') return true end\n";
    WriteFile(Work() / "Scripts" / "Gameplay" / "AdoptedEvents.lua", lua);
    std::string body = "<Setup Name=\"Trainee\"><Creation><ObjectXmlFile Path=\"Trainee.xml\"/></Creation>";
    for (const char* event : {"PostCreation", "PostAttachment", "Startup", "Later"})
        body += std::string("<OnEvent Name=\"") + event +
                "\"><FunctionCall Script=\"AdoptedEvents.lua\" Function=\"Adopted" + event + "\"/></OnEvent>";
    body += "</Setup>";
    WriteFile(Work() / "Scripts" / "Gameplay" / "Entities" / "Setups" / "A.xml",
              "<GameplaySpecs>" + body + "</GameplaySpecs>");

    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrGameDirector> director(new ZrGameDirector());
    ZrRefPtr<ZrAiAgentSetupManager> manager(new ZrAiAgentSetupManager());
    ASSERT_TRUE(level->AttachComponent(director.Get()));
    ASSERT_TRUE(level->AttachComponent(manager.Get()));
    ASSERT_TRUE(manager->FindSetup(ZrLabel8("Trainee")));
    ZrRefPtr<ZrPersonEntity> trainee(new ZrPersonEntity());
    trainee->SetName(ZrString8("UserPlayer7"));
    ASSERT_TRUE(director->AttachEntityToDefaultActivity(trainee.Get(), {}));

    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(manager->AdoptAgent(trainee.Get(), ZrLabel8("NoSuchSetup")));
    EXPECT_FALSE(manager->AdoptAgent(nullptr, ZrLabel8("Trainee")));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Cannot adopt an agent"), 2u);
    EXPECT_EQ(manager->GetAiAgentSetupLabel(ZrLabel8("UserPlayer7")), ZrLabel8());
    EXPECT_TRUE(manager->GetResolvedEvents().empty());

    ASSERT_TRUE(manager->AdoptAgent(trainee.Get(), ZrLabel8("Trainee")));
    const std::vector<ZrLabel8> adopted = {ZrLabel8("SawPostCreation"), ZrLabel8("SawPostAttachment"),
                                           ZrLabel8("SawStartup")};
    EXPECT_EQ(manager->GetResolvedEvents(), adopted);
    EXPECT_EQ(manager->GetAiAgentSetupLabel(ZrLabel8("UserPlayer7")), ZrLabel8("Trainee"));
    EXPECT_TRUE(manager->GetAgentCreationAttributes(ZrLabel8("UserPlayer7")));
    manager->ResolveAiAgentSetupEvent(trainee.Get(), ZrLabel8("Later"));
    EXPECT_EQ(manager->GetResolvedEvents().back(), ZrLabel8("SawLater"));
    director->RemoveAllEntities();
    level->DetachAll();
}

// Agents loaded side by side are attached in their callers' order: a later agent's main-thread steps wait for the
// task named before his creation (the agent before him, whose load ends last), else they run as soon as his own load
// has ended, whatever else waits.
TEST_F(AgentSetupTest, AnAgentsAttachmentWaitsForTheTaskNamedBeforeHisCreation)
{
    ZrTestStartSceneFramework();
    ZrLibraryModule::Start(GetApplicationModule());
    WriteFile(Work() / "Scripts" / "Gameplay" / "Entities" / "Setups" / "E.xml",
              "<GameplaySpecs><Setup Name=\"Clerk\"><Creation><BaseName Name=\"Clerk\"/>"
              "<ObjectXmlFile Path=\"Clerk.xml\"/></Creation></Setup></GameplaySpecs>");
    WriteFile(Work() / "Clerk.xml", "<stream><object class=\"ZrPersonEntity\" name=\"Anybody\"/></stream>");
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrGameDirector> director(new ZrGameDirector());
    ZrRefPtr<ZrAiAgentSetupManager> manager(new ZrAiAgentSetupManager());
    ASSERT_TRUE(level->AttachComponent(director.Get()));
    ASSERT_TRUE(level->AttachComponent(manager.Get()));

    struct Step
    {
        ZrGameDirector* m_pDirector = nullptr;
        ZrLabel8 m_kAgent;
        bool m_bRan = false;
        bool m_bAgentAttached = false;
        void Run()
        {
            m_bRan = true;
            m_bAgentAttached = m_pDirector && m_pDirector->GetEntity(m_kAgent) != nullptr;
        }
    };
    const struct
    {
        bool m_bOrdered;
        const char* m_pAgent;
    } cases[] = {{false, "Clerk"}, {true, "Clerk2"}};
    for (const auto& c : cases) {
        // The gate stands for the agent before him: main-thread work after a load that ends after his.
        Step slow;
        Step gate;
        gate.m_pDirector = director.Get();
        gate.m_kAgent = ZrLabel8(c.m_pAgent);
        ZrTaskMemberJob<Step> slowJob(&slow, &Step::Run);
        ZrTaskMemberJob<Step> gateJob(&gate, &Step::Run);
        ZrRefPtr<ZrTaskContext> context(new ZrTaskContext());
        RunAgentCreation(context.Get(), [&] {
            ZrTask* load = ZrTask::Create();
            ZrTask* task = ZrTask::Create();
            ASSERT_TRUE(load && task);
            load->SetJob(&slowJob);
            task->SetJob(&gateJob);
            task->SetAffinityMask(ZrTask::AFFINITY_MAIN_THREAD);
            task->AddDependency(load);
            manager->SetMainStepsAfter(c.m_bOrdered ? task : nullptr);
            EXPECT_TRUE(manager->CreateAndAttachAiAgentBySetup(ZrLabel8("Clerk"), nullptr, context.Get()));
            manager->SetMainStepsAfter(nullptr);
            // Unordered, the gate is held back for good: his steps must end without it (which of two loads ends
            // first is the workers' timing, so a gate run beside them would prove nothing).
            if (c.m_bOrdered) {
                context->GetCurrentWorkflow()->AddTask(task);
                context->GetCurrentWorkflow()->AddTask(load);
            }
            task->Release();
            load->Release();
        });
        EXPECT_EQ(gate.m_bRan && slow.m_bRan, c.m_bOrdered) << c.m_pAgent;
        EXPECT_FALSE(gate.m_bAgentAttached) << c.m_pAgent;
        EXPECT_TRUE(director->GetEntity(ZrLabel8(c.m_pAgent))) << c.m_pAgent;
    }
    director->RemoveAllEntities();
    level->DetachAll();
}

// The user club's colours become the creation variables' text: each channel times 255, truncated.
TEST_F(AgentSetupTest, ColoursAreTheirChannelsTimes255Truncated)
{
    const struct
    {
        ZrColor m_kColour;
        const char* m_pText;
    } rows[] = {{ZrColor(1.0f, 0.0f, 0.5f), "255,0,127"}, {ZrColor(0.999f, 0.004f, 0.2f), "254,1,51"}};
    for (const auto& row : rows)
        EXPECT_EQ(ZrAiAgentSetupManager::ColourText(row.m_kColour), row.m_pText);
}
