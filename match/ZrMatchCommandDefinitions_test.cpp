// ZrMatchCommandDefinitions tests: what the command list keeps and refuses, the definitions' queries, the shipped
// commands through the command manager, and the loader's attribute message.
#include "match/ZrMatchCommandDefinitions.h"

#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "match/ZrMatchCommandManager.h"
#include "match/ZrPlayerRatingTable.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace
{
// The commands of one list document.
void LoadText(ZrMatchCommandDefinitions& table, const std::string& commands)
{
    ZrStartObjectModelForTests();
    if (!ZrXmlDocManager::GetInstance())
        ZrXmlDocManager::Create();
    ZrXmlDocManager::GetInstance()->FlushCache();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("btv_commands_" + std::to_string(std::random_device()()) + ".xml");
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n<GameplaySpecs><MatchCommandList>" << commands
                        << "</MatchCommandList></GameplaySpecs>\n";
    ZrString16 path;
    path.FromUtf8(file.string().c_str());
    table.Load(ZrPath(path));
    std::filesystem::remove(file);
}

const ZrMatchCommandDefinition* Find(const ZrMatchCommandDefinitions& table, const char* name)
{
    return table.Find(ZrLabel8(name));
}
} // namespace

TEST(ZrMatchCommandDefinitionsTest, WhatTheListKeepsAndRefuses)
{
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrMatchCommandDefinitions table;
    LoadText(table, R"XML(
<MatchCommand Name="Twice" GroupName="First"><Cost Timebar="0.5"/></MatchCommand>
<MatchCommand Name="Twice" GroupName="Second"><Cost Timebar="0.7"/></MatchCommand>
<MatchCommand Name="NoReturn" GroupName="G"><Condition Function="IsPlayerOnPitch"/><Cost Timebar="0.3"/></MatchCommand>
<MatchCommand Name="BadWord" GroupName="G"><Cost Timebar="0.3"/><CallbackInfo Requirement="Anyone"/></MatchCommand>
<MatchCommand Name="BadWordFirst" GroupName="G"><CallbackInfo Requirement="Anyone"/><Cost Timebar="0.3"/></MatchCommand>
<MatchCommand Name="NoCost" GroupName="G">
  <Visible Text="T" Icon="I" ArrowType="run" PerformArrowType="MARK"/></MatchCommand>
<MatchCommand Name="Arrows" GroupName="G"><Visible Text="T" Icon="I" ArrowType="PASS" PerformArrowType="RUN"/>
  <Visible Text="U" Icon="J"/></MatchCommand>
<MatchCommand GroupName="G"/>
<MatchCommand Name="NoGroup"/>
<MatchCommand Name="Script" GroupName="G"><Callback Function="os.exit()"/></MatchCommand>
<MatchCommand Name="Empty" GroupName="G"/>
<Unknown Name="Other" GroupName="G"/>
)XML");
    ASSERT_NE(Find(table, "Twice"), nullptr);
    EXPECT_EQ(Find(table, "Twice")->m_kGroupName, ZrLabel8("First"));
    EXPECT_FLOAT_EQ(Find(table, "Twice")->GetTimebar(), 0.5f);
    // A condition without its Return is dropped; the command stands by its last child.
    ASSERT_NE(Find(table, "NoReturn"), nullptr);
    EXPECT_TRUE(Find(table, "NoReturn")->GetConditions().empty());
    EXPECT_FLOAT_EQ(Find(table, "NoReturn")->GetTimebar(), 0.3f);
    EXPECT_EQ(Find(table, "BadWord"), nullptr);
    ASSERT_NE(Find(table, "BadWordFirst"), nullptr);
    EXPECT_FALSE(Find(table, "BadWordFirst")->HasRequirements());
    ASSERT_NE(Find(table, "NoCost"), nullptr);
    EXPECT_EQ(Find(table, "NoCost")->GetTimebar(), 0.0f);
    EXPECT_EQ(Find(table, "NoCost")->m_kVisible.m_eArrowType, ZrMatchCommandTypes::ARROW_NONE);
    EXPECT_EQ(Find(table, "NoCost")->m_kVisible.m_ePerformArrowType, ZrMatchCommandTypes::ARROW_MARK);
    // A later Visible overwrites its texts and keeps the arrows it does not name.
    ASSERT_NE(Find(table, "Arrows"), nullptr);
    EXPECT_EQ(Find(table, "Arrows")->m_kVisible.m_strText, ZrString8("U"));
    EXPECT_EQ(Find(table, "Arrows")->m_kVisible.m_eArrowType, ZrMatchCommandTypes::ARROW_PASS);
    EXPECT_EQ(Find(table, "Arrows")->m_kVisible.m_ePerformArrowType, ZrMatchCommandTypes::ARROW_RUN);
    EXPECT_EQ(Find(table, "NoGroup"), nullptr);
    // A callback names a function; script text is refused.
    EXPECT_EQ(Find(table, "Script"), nullptr);
    EXPECT_NE(Find(table, "Empty"), nullptr);
    EXPECT_EQ(Find(table, "Other"), nullptr);
    EXPECT_EQ(table.GetCount(), 6u);
    // The attribute message ends its line.
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Error on Xml attribute. Looking for 'Return' in node "), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "./n"), 0u);
    const std::string text = ZrTestLogTextAfter(ZrLogger::ERROR, mark);
    const size_t at = text.find("Looking for 'Name'");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(text.find(".\n", at), std::string::npos);
}

TEST(ZrMatchCommandDefinitionsTest, QueriesOfOneDefinition)
{
    const struct
    {
        const char* m_pText;
        ZrMatchCommandTypes::ArrowType m_eType;
    } arrows[] = {{"RUN", ZrMatchCommandTypes::ARROW_RUN},   {"MARK", ZrMatchCommandTypes::ARROW_MARK},
                  {"PASS", ZrMatchCommandTypes::ARROW_PASS}, {"run", ZrMatchCommandTypes::ARROW_NONE},
                  {"RUNS", ZrMatchCommandTypes::ARROW_NONE}, {"", ZrMatchCommandTypes::ARROW_NONE}};
    for (const auto& a : arrows)
        EXPECT_EQ(ZrMatchCommandTypes::FromText(ZrString8(a.m_pText)), a.m_eType) << a.m_pText;

    ZrMatchCommandDefinition first;
    first.SetName(ZrLabel8("Mark"));
    first.SetGroupName(ZrLabel8("Defending"));
    first.AddOverride(ZrLabel8("Defending"), true);
    first.AddOverride(ZrLabel8("Defending"), false); // keeps its first kind
    first.m_aConditions.emplace_back(ZrString8("IsCommandToPlayer"), true);
    first.m_aConditions.emplace_back(ZrString8("IsCommandToPlayer"), false);
    ZrMatchCommandDefinition second;
    second.SetName(ZrLabel8("Tackle"));
    second.SetGroupName(ZrLabel8("Defending"));
    second.AddOverride(ZrLabel8("Mark"), false);
    second.AddRequirement(ZrString8(""));
    EXPECT_TRUE(first.Overrides(&second));
    EXPECT_TRUE(first.Overrides(&first));
    EXPECT_TRUE(second.Overrides(&first));
    EXPECT_FALSE(second.Overrides(&second));
    EXPECT_FALSE(first.Overrides(nullptr));
    EXPECT_TRUE(first.GetConditionReturn(ZrString8("IsCommandToPlayer")));
    EXPECT_FALSE(first.GetConditionReturn(ZrString8("IsCommandTo")));
    EXPECT_TRUE(second.HasRequirement(ZrLabel8()));
}

TEST(ZrMatchCommandDefinitionsTest, ACommandBeyondTheBoundsIsRefused)
{
    std::string many = "<MatchCommand Name=\"Many\" GroupName=\"G\">";
    for (u32 i = 0; i <= ZrMatchCommandDefinitions::MAX_CHILDREN; ++i)
        many += "<Condition Function=\"IsPlayerOnPitch\" Return=\"true\"/>";
    many += "</MatchCommand><MatchCommand Name=\"" + std::string(ZrMatchCommandDefinitions::MAX_TEXT + 1, 'x') +
            "\" GroupName=\"G\"/><MatchCommand Name=\"Fits\" GroupName=\"G\"/>";
    ZrMatchCommandDefinitions table;
    LoadText(table, many);
    EXPECT_EQ(Find(table, "Many"), nullptr);
    EXPECT_EQ(table.GetCount(), 1u);
    EXPECT_NE(Find(table, "Fits"), nullptr);
}

TEST(ZrMatchCommandDefinitionsTest, TheShippedCommandsAnswerThroughTheManagerWithNoErrorLine)
{
    ZrStartObjectModelForTests();
    if (!ZrXmlDocManager::GetInstance())
        ZrXmlDocManager::Create();
    ZrXmlDocManager::GetInstance()->FlushCache();
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrMatchCommandDefinitions* table = ZrMatchCommandDefinitions::CreateInstance();
    ASSERT_TRUE(table->Load(ZrPath(BTV_GAMEDATA_SOURCE_DIR u"/Scripts/Match")));
    ZrRefPtr<ZrPlayerRatingTable> ratings(new ZrPlayerRatingTable());
    ratings->Load(ZrPath(BTV_GAMEDATA_SOURCE_DIR u"/Scripts/Match"));
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, mark), "");
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, mark), "");
    EXPECT_FALSE(ratings->GetEntries().empty());

    ZrRefPtr<ZrMatchCommandManager> manager(new ZrMatchCommandManager());
    u32 arrows[4] = {};
    u32 kinds = 0;
    for (u32 i = 0; i < table->GetCount(); ++i) {
        const ZrMatchCommandDefinition& definition = table->GetAt(i);
        const ZrString8 id = definition.m_strName;
        ZrString8 text;
        ZrLabel8 group;
        EXPECT_TRUE(manager->GetCommandText(id, text)) << id.CStr();
        EXPECT_TRUE(text.Length() > 0) << id.CStr();
        EXPECT_TRUE(manager->GetCommandGroup(id, group)) << id.CStr();
        EXPECT_EQ(group, definition.m_kGroupName);
        EXPECT_GT(manager->GetCommandCost(id), 0.0f) << id.CStr();
        EXPECT_TRUE(definition.GetCallbackFunction().Length() > 0) << id.CStr();
        ++arrows[definition.m_kVisible.m_eArrowType];
        for (u32 k = 0; k < 6; ++k) {
            if (manager->HasTargetKind(id, ZrMatchCommandDefinitions::REQUIREMENTS[k]))
                kinds |= 1u << k;
        }
    }
    EXPECT_EQ(kinds, 63u) << "every requirement word is shipped";
    EXPECT_GT(arrows[ZrMatchCommandTypes::ARROW_RUN], 0u);
    EXPECT_GT(arrows[ZrMatchCommandTypes::ARROW_MARK], 0u);
    EXPECT_GT(arrows[ZrMatchCommandTypes::ARROW_PASS], 0u);
    EXPECT_TRUE(manager->HasTarget(ZrString8("Pass")));
    EXPECT_FALSE(manager->HasTarget(ZrString8("HoldPosition")));
    EXPECT_TRUE(manager->IsCommandToPlayer(ZrString8("Run")));
    EXPECT_FALSE(manager->IsCommandToPlayer(ZrString8("CounterAttack")));
    // Groups that override each other, and a command that overrides one of its own group.
    EXPECT_TRUE(manager->CancelsCommand(ZrString8("Run"), ZrString8("Mark")));
    EXPECT_TRUE(manager->CancelsCommand(ZrString8("Mark"), ZrString8("Run")));
    EXPECT_TRUE(manager->CancelsCommand(ZrString8("Tackle"), ZrString8("Mark")));
    EXPECT_FALSE(manager->CancelsCommand(ZrString8("Mark"), ZrString8("Tackle")));
    EXPECT_FALSE(manager->CancelsCommand(ZrString8("Pass"), ZrString8("Missing")));
    // Without a definition nothing runs.
    manager->Execute(ZrString8("Missing"));
    EXPECT_FALSE(manager->WereCommandsGiven());
    ZrString8 text;
    EXPECT_FALSE(manager->GetCommandText(ZrString8("Missing"), text));
    ZrMatchCommandDefinitions::DestroyInstance();
    EXPECT_FALSE(manager->GetCommandText(ZrString8("Pass"), text));
}
