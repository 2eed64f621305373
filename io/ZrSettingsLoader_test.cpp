// ZrSettingsLoader tests: settings files and folders applied to the table, the per-type value rules, includes,
// failures and their log lines, WriteXml and localised texts. They live in io because files come from the disk.
#include "core/ZrSettingsLoader.h"

#include "core/ZrCoreLibraryModule.h"
#include "core/ZrDate.h"
#include "core/ZrSystem.h"
#include "core/ZrSettings.h"
#include "core/ZrVec3.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "io/ZrMemStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrTestServiceScope.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

ZR_SETTING_INT(s_iLoaderInt, "ZR_TEST_LOADER_INT", ZrSettings::CATEGORY_TUNABLE, 5);
ZR_SETTING_UINT(s_uLoaderUint, "ZR_TEST_LOADER_UINT", ZrSettings::CATEGORY_TUNABLE, 6u);
ZR_SETTING_BOOL(s_bLoaderBool, "ZR_TEST_LOADER_BOOL", ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_FLOAT(s_fLoaderFloat, "ZR_TEST_LOADER_FLOAT", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_INT(s_iLoaderFirst, "ZR_TEST_LOADER_FIRST", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_INT(s_iLoaderSecond, "ZR_TEST_LOADER_SECOND", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_INT(s_iLoaderUser, "ZR_TEST_LOADER_USER_ONLY", ZrSettings::CATEGORY_USER_OPTION, 0);
ZR_SETTING_UCS2(s_kLoaderTitle, "ZR_TEST_LOADER_TITLE", ZrSettings::CATEGORY_LOCALISED, u"Title");
ZR_SETTING_ASCII(s_kLoaderNarrowTitle, "ZR_TEST_LOADER_NARROW_TITLE", ZrSettings::CATEGORY_LOCALISED, "Narrow");
ZR_SETTING_DATE(s_kLoaderDate, "ZR_TEST_LOADER_DATE", ZrSettings::CATEGORY_LOCALISED, 2014, 7, 5);
ZR_SETTING_VEC3(s_kLoaderVec, "ZR_TEST_LOADER_VEC", ZrSettings::CATEGORY_TUNABLE, 1.0f, 2.0f, 3.0f);

namespace
{
// Fatal texts reach the death tests' standard error, so they can check which failure ended the process.
void LoaderFatalToStderr(const char16_t* text, void*)
{
    std::string narrow;
    for (; *text; ++text)
        narrow += static_cast<char>(*text);
    std::fprintf(stderr, "fatal:%s", narrow.c_str());
}

class ZrSettingsLoaderTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrSettings::CreateMutex();
        ASSERT_TRUE(m_kManagerScope.Start());
        s_iLoaderInt = 5;
        s_uLoaderUint = 6;
        s_bLoaderBool = false;
        s_fLoaderFloat = 0.5f;
        s_iLoaderFirst = 0;
        s_iLoaderSecond = 0;
        // Language files of other tests replace the title.
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_TEST_LOADER_TITLE", ZrSettings::RIGHTS_LANGUAGE,
                                                 ZrConstString16(u"Title")));
    }
    void TearDown() override
    {
        m_kManagerScope.Stop();
        ZrTempFolderFixture::TearDown();
    }

    ZrTestXmlDocManagerScope m_kManagerScope;

    // A settings file of the given symbols under the work folder.
    void WriteSettings(const std::string& name, const std::string& body, const std::string& root = "config")
    {
        WriteFile(Work() / name, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root + ">\n" + body + "</" + root + ">\n");
    }

    static std::string Symbol(const std::string& key, const std::string& type, const std::string& text)
    {
        return "<symbol name=\"" + key + "\" type=\"" + type + "\">" + text + "</symbol>\n";
    }

    static bool Load(const char16_t* path, u32 rights = ZrSettings::RIGHTS_CONFIG)
    {
        return ZrSettingsLoader::Load(ZrPath(path), rights);
    }
};

TEST_F(ZrSettingsLoaderTest, ValuesAreReadPerType)
{
    struct Row
    {
        const char* type;
        const char* text;
        bool applied;
    };
    const Row rows[] = {
        {"int", "2147483648", false}, {"int", "-2147483648", true}, {"int", "2147483647", true}, {"int", " 12 ", true},
        {"int", "12x", false},        {"int", "", false},           {"uint", "4294967295", true}, {"uint", "-1", false},
        {"bool", "TRUE", true},       {"bool", "yes", false},       {"bool", "0", true},          {"float", "2.5", true},
        {"float", "two", false},      {"vec3", "1 2", false},       {"vec3", "4 5 6", true},      {"date", "nonsense", false},
    };
    int index = 0;
    for (const Row& row : rows) {
        const std::string key = std::string("ZR_TEST_LOADER_OPEN_") + std::to_string(index++);
        const std::string file = "value" + std::to_string(index) + ".xml";
        WriteSettings(file, Symbol(key, row.type, row.text));
        std::u16string path(file.begin(), file.end());
        EXPECT_EQ(row.applied, Load(path.c_str())) << row.type << " " << row.text;
        EXPECT_EQ(row.applied, ZrSettings::GetType(key.c_str()) != 0) << row.type << " " << row.text;
    }
    i32 value = 0;
    ASSERT_TRUE(ZrSettings::GetValue32("ZR_TEST_LOADER_OPEN_1", ZrSettings::RIGHTS_CONFIG, &value));
    EXPECT_EQ(INT32_MIN, value);
    bool flag = false;
    ASSERT_TRUE(ZrSettings::GetBool("ZR_TEST_LOADER_OPEN_8", ZrSettings::RIGHTS_CONFIG, &flag));
    EXPECT_TRUE(flag);
    EXPECT_EQ(1, CountLogged(ZrLogger::WARNING, "Cannot convert \"2147483648\" to an int value for ZR_TEST_LOADER_OPEN_0"));
    EXPECT_EQ(1, CountLogged(ZrLogger::WARNING, "Cannot parse \"yes\" as a boolean value for ZR_TEST_LOADER_OPEN_9"));
}

TEST_F(ZrSettingsLoaderTest, RegisteredKeysGetTheirValues)
{
    WriteSettings("registered.xml", "<parameters>\n" + Symbol("ZR_TEST_LOADER_INT", "int", "-2147483648") +
                                        "<parameters>" + Symbol("ZR_TEST_LOADER_BOOL", "bool", "TRUE") +
                                        "</parameters>\n" + Symbol("ZR_TEST_LOADER_FLOAT", "float", "1.25") +
                                        "</parameters>\n" + Symbol("ZR_TEST_LOADER_UINT", "uint", "4294967295"));
    ASSERT_TRUE(Load(u"registered.xml"));
    EXPECT_EQ(INT32_MIN, s_iLoaderInt);
    EXPECT_TRUE(s_bLoaderBool);
    EXPECT_EQ(1.25f, s_fLoaderFloat);
    EXPECT_EQ(0xFFFFFFFFu, s_uLoaderUint);
}

TEST_F(ZrSettingsLoaderTest, WrongRootAppliesNothing)
{
    WriteSettings("root.xml", Symbol("ZR_TEST_LOADER_INT", "int", "9"), "settings");
    EXPECT_FALSE(Load(u"root.xml"));
    EXPECT_EQ(5, s_iLoaderInt);
    EXPECT_EQ(1, CountLogged(ZrLogger::WARNING, "Cannot find <config> node"));
}

TEST_F(ZrSettingsLoaderTest, MissingFileLogsAndFails)
{
    EXPECT_FALSE(Load(u"absent.xml"));
    EXPECT_EQ(1, CountLogged(ZrLogger::ERROR, "Xml error on file"));
}

TEST_F(ZrSettingsLoaderTest, FailingIncludeStopsItsFile)
{
    WriteSettings("bad.xml", Symbol("ZR_TEST_LOADER_INT", "int", "7") + Symbol("ZR_TEST_LOADER_UINT", "uint", "x"));
    WriteSettings("main.xml", Symbol("ZR_TEST_LOADER_FIRST", "int", "1") + "<include path=\"bad.xml\"/>\n" +
                                  Symbol("ZR_TEST_LOADER_SECOND", "int", "2"));
    EXPECT_FALSE(Load(u"main.xml"));
    EXPECT_EQ(1, s_iLoaderFirst);
    EXPECT_EQ(7, s_iLoaderInt); // applied before the include's own failure
    EXPECT_EQ(0, s_iLoaderSecond);

    WriteSettings("good.xml", Symbol("ZR_TEST_LOADER_SECOND", "int", "3"));
    WriteSettings("includes.xml", "<include path=\"good.xml\"/>\n");
    EXPECT_TRUE(Load(u"includes.xml"));
    EXPECT_EQ(3, s_iLoaderSecond);
}

TEST_F(ZrSettingsLoaderTest, IncludeCycleFailsInsteadOfRecursing)
{
    WriteSettings("ping.xml", Symbol("ZR_TEST_LOADER_FIRST", "int", "1") + "<include path=\"pong.xml\"/>\n");
    WriteSettings("pong.xml", "<include path=\"ping.xml\"/>\n" + Symbol("ZR_TEST_LOADER_SECOND", "int", "2"));
    EXPECT_FALSE(Load(u"ping.xml"));
    EXPECT_EQ(1, s_iLoaderFirst);
    EXPECT_EQ(0, s_iLoaderSecond);
    EXPECT_EQ(1, CountLogged(ZrLogger::ERROR, "ping.xml includes itself"));
}

TEST_F(ZrSettingsLoaderTest, ScriptLoadUsesConfigurationRights)
{
    WriteSettings("script.xml", Symbol("ZR_TEST_LOADER_FIRST", "int", "6"));
    EXPECT_TRUE(ZrSettingsLoader::ScriptLoad(ZrPath(u"script.xml")));
    EXPECT_EQ(6, s_iLoaderFirst);
    WriteSettings("script_language.xml", Symbol("ZR_TEST_LOADER_TITLE", "ucs2", "No"));
    EXPECT_EXIT(
        {
            ZrLogger::s_pErrorCallback = LoaderFatalToStderr;
            ZrSettingsLoader::ScriptLoad(ZrPath(u"script_language.xml"));
        },
        testing::ExitedWithCode(1), "fatal:ZrSettings: symbol ZR_TEST_LOADER_TITLE has been defined with rights");
}

TEST(ZrSettingsLoaderRtti, ScriptsReachLoadByName)
{
    if (ZrSystem::GetState() != ZrSystem::STATE_RUNNING) {
        ZrStartOptions options;
        options.m_pRootModule = ZrCoreLibraryModule::Get();
        ZrSystem::Start(options);
    }
    const ZrRttiGenericClass* type = ZrSettingsLoader::GetStaticRtti();
    EXPECT_EQ(type, ZrRttiManager::GetRttiByName("ZrSettingsLoader"));
    EXPECT_EQ(48u << 8, type->m_uTypeId);
    EXPECT_EQ(1u, type->m_uStaticFunctionCount);
    EXPECT_GE(ZrRttiClass::FindMethodIndex(type->m_uStaticFunctionCount, type->m_pStaticFunctions, "Load"), 0);
}

TEST_F(ZrSettingsLoaderTest, MalformedElementsFail)
{
    struct Row
    {
        const char* body;
        u32 level;
        const char* message;
    };
    const Row rows[] = {
        {"<include/>", ZrLogger::WARNING, "Cannot find a \"path\" attribute in a <include> node"},
        {"<symbol type=\"int\">1</symbol>", ZrLogger::WARNING, "Cannot find a \"name\" attribute in a <symbol> node"},
        {"<symbol name=\"ZR_TEST_LOADER_INT\">1</symbol>", ZrLogger::WARNING,
         "Cannot find a \"type\" attribute in a <symbol> node (ZR_TEST_LOADER_INT)"},
        {"<symbol name=\"ZR_TEST_LOADER_INT\" type=\"integer\">1</symbol>", ZrLogger::WARNING,
         "Unknown symbol type \"integer\" for ZR_TEST_LOADER_INT"},
        {"<value name=\"ZR_TEST_LOADER_INT\" type=\"int\">1</value>", ZrLogger::WARNING,
         "Unexpected <value> node while searching <symbol>"},
    };
    int index = 0;
    for (const Row& row : rows) {
        const std::string file = "malformed" + std::to_string(index++) + ".xml";
        WriteSettings(file, std::string(row.body) + "\n" + Symbol("ZR_TEST_LOADER_SECOND", "int", "4"));
        std::u16string path(file.begin(), file.end());
        EXPECT_FALSE(Load(path.c_str())) << row.body;
        EXPECT_EQ(1, CountLogged(row.level, row.message)) << row.body;
        EXPECT_EQ(0, s_iLoaderSecond) << row.body;
    }
    EXPECT_EQ(5, s_iLoaderInt);
}

TEST_F(ZrSettingsLoaderTest, UnregisteredKeyIsCreatedWithTheFilesType)
{
    WriteSettings("open.xml", Symbol("ZR_TEST_LOADER_CREATED", "ucs2", "Hello") +
                                  Symbol("ZR_TEST_LOADER_CREATED_NUMBER", "uint", "42"));
    ASSERT_TRUE(Load(u"open.xml"));
    EXPECT_EQ(u32(ZrSettings::TYPE_UCS2), ZrSettings::GetType("ZR_TEST_LOADER_CREATED"));
    EXPECT_EQ(u32(ZrSettings::TYPE_UINT), ZrSettings::GetType("ZR_TEST_LOADER_CREATED_NUMBER"));
    u32 number = 0;
    ASSERT_TRUE(ZrSettings::GetValue32("ZR_TEST_LOADER_CREATED_NUMBER", ZrSettings::RIGHTS_CONFIG, &number));
    EXPECT_EQ(42u, number);
}

TEST_F(ZrSettingsLoaderTest, FoldersLoadNonRecursivelyOrRecursively)
{
    WriteSettings("Settings/first.xml", Symbol("ZR_TEST_LOADER_FIRST", "int", "11"));
    WriteFile(Work() / "Settings" / "notes.txt", "<config><symbol name=\"ZR_TEST_LOADER_INT\" type=\"int\">8</symbol></config>");
    WriteSettings("Settings/Sub/second.xml", Symbol("ZR_TEST_LOADER_SECOND", "int", "22"));

    EXPECT_TRUE(ZrSettingsLoader::LoadFolder(ZrPath(u"Settings"), ZrSettings::RIGHTS_CONFIG, false));
    EXPECT_EQ(11, s_iLoaderFirst);
    EXPECT_EQ(0, s_iLoaderSecond);
    EXPECT_EQ(5, s_iLoaderInt);

    EXPECT_TRUE(ZrSettingsLoader::LoadFolder(ZrPath(u"Settings\\"), ZrSettings::RIGHTS_CONFIG, true));
    EXPECT_EQ(22, s_iLoaderSecond);
    EXPECT_EQ(5, s_iLoaderInt);

    // A folder that does not exist has nothing to apply.
    EXPECT_TRUE(ZrSettingsLoader::LoadFolder(ZrPath(u"Missing"), ZrSettings::RIGHTS_CONFIG, true));

    // A failing file fails the folder.
    WriteSettings("Settings/Sub/third.xml", Symbol("ZR_TEST_LOADER_INT", "int", "oops"));
    EXPECT_TRUE(ZrSettingsLoader::LoadFolder(ZrPath(u"Settings"), ZrSettings::RIGHTS_CONFIG, false));
    EXPECT_FALSE(ZrSettingsLoader::LoadFolder(ZrPath(u"Settings"), ZrSettings::RIGHTS_CONFIG, true));
}

TEST_F(ZrSettingsLoaderTest, FilteredFileAppliesOnlyWhatHoldsHere)
{
    ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance();
    ZrXmlCoreAppFilter::AddCoreConditions(manager->GetFilter());
    manager->SetFilterEnabled(true);
    WriteSettings("filtered.xml", "<if language=\"EN\">" + Symbol("ZR_TEST_LOADER_FIRST", "int", "1") + "</if>\n" +
                                      "<ifnot language=\"EN\">" + Symbol("ZR_TEST_LOADER_SECOND", "int", "2") +
                                      "</ifnot>\n");
    EXPECT_TRUE(Load(u"filtered.xml"));
    EXPECT_EQ(1, s_iLoaderFirst);
    EXPECT_EQ(0, s_iLoaderSecond);
}

TEST_F(ZrSettingsLoaderTest, WriteXmlWritesTheFileShapeThatLoadReads)
{
    ZrMemStream empty;
    EXPECT_TRUE(ZrSettings::WriteXml(nullptr, 0, empty));
    std::string text(reinterpret_cast<const char*>(empty.GetData()), empty.GetSize());
    EXPECT_NE(std::string::npos, text.find("<config>"));
    EXPECT_NE(std::string::npos, text.find("<parameters"));
    EXPECT_EQ(std::string::npos, text.find("<symbol"));

    const char* missing[] = {"ZR_TEST_LOADER_INT", "ZR_TEST_LOADER_NO_SUCH_KEY"};
    ZrMemStream untouched;
    EXPECT_FALSE(ZrSettings::WriteXml(missing, 2, untouched));
    EXPECT_EQ(0u, untouched.GetSize());

    s_iLoaderInt = -12;
    s_bLoaderBool = true;
    s_uLoaderUint = 3000000000u;
    const char* keys[] = {"ZR_TEST_LOADER_INT", "ZR_TEST_LOADER_BOOL", "ZR_TEST_LOADER_UINT", "ZR_TEST_LOADER_VEC"};
    ZrMemStream stream;
    ASSERT_TRUE(ZrSettings::WriteXml(keys, 4, stream));
    text.assign(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
    EXPECT_EQ(0, text.compare(0, 3, "\xEF\xBB\xBF"));
    // The written document as the reader sees it.
    ZrMemStream input(stream.GetData(), stream.GetSize());
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlNode::Parse(input, &line);
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->GetName() == u"config");
    ASSERT_EQ(1u, root->GetChildCount());
    const ZrXmlNode* parameters = root->GetChild(0);
    EXPECT_TRUE(parameters->GetName() == u"parameters");
    ASSERT_EQ(4u, parameters->GetChildCount());
    const char16_t* expected[][3] = {{u"ZR_TEST_LOADER_INT", u"int", u"-12"},
                                     {u"ZR_TEST_LOADER_BOOL", u"bool", u"true"},
                                     {u"ZR_TEST_LOADER_UINT", u"uint", u"3000000000"},
                                     {u"ZR_TEST_LOADER_VEC", u"vec3", u"1.00000 2.00000 3.00000"}};
    for (u32 i = 0; i < 4; ++i) {
        const ZrXmlNode* symbol = parameters->GetChild(i);
        ZrString16 name;
        ZrString16 type;
        EXPECT_TRUE(symbol->GetName() == u"symbol");
        EXPECT_TRUE(symbol->GetAttribute(u"name", name) && name == expected[i][0]) << i;
        EXPECT_TRUE(symbol->GetAttribute(u"type", type) && type == expected[i][1]) << i;
        EXPECT_TRUE(symbol->GetText() == expected[i][2]) << i;
    }

    // Read back after the values changed: the file restores them.
    WriteFile(Work() / "written.xml", text);
    s_iLoaderInt = 0;
    s_bLoaderBool = false;
    s_uLoaderUint = 0;
    s_kLoaderVec = ZrVec3(0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(Load(u"written.xml"));
    EXPECT_EQ(-12, s_iLoaderInt);
    EXPECT_TRUE(s_bLoaderBool);
    EXPECT_EQ(3000000000u, s_uLoaderUint);
    EXPECT_EQ(2.0f, s_kLoaderVec.m_fY);
}

TEST_F(ZrSettingsLoaderTest, LocalizeTextResolvesLanguageSettings)
{
    EXPECT_TRUE(LocalizeText(ZrConstString16(u"Plain")) == u"Plain");
    EXPECT_TRUE(LocalizeText(ZrConstString16(u"")) == u"");
    EXPECT_TRUE(LocalizeText(ZrConstString16(u"@ZR_TEST_LOADER_TITLE")) == u"Title");
    EXPECT_TRUE(LocalizeText(ZrConstString16(u"@ZR_TEST_LOADER_NARROW_TITLE")) == u"Narrow");

    EXPECT_TRUE(LocalizeText(ZrConstString16(u"@ZR_TEST_LOADER_ABSENT")) == u"");
    EXPECT_EQ(1, CountLogged(ZrLogger::ERROR, "No language setting ZR_TEST_LOADER_ABSENT found!"));
    // The at sign alone names the empty key.
    EXPECT_TRUE(LocalizeText(ZrConstString16(u"@")) == u"");
    EXPECT_EQ(1, CountLogged(ZrLogger::ERROR, "No language setting  found!"));
    // A date is no text: refused, never read as one.
    EXPECT_TRUE(LocalizeText(ZrConstString16(u"@ZR_TEST_LOADER_DATE")) == u"");
    EXPECT_EQ(1, CountLogged(ZrLogger::ERROR, "No language setting ZR_TEST_LOADER_DATE found!"));
}

TEST_F(ZrSettingsLoaderTest, LanguageFileSetsLocalisedTexts)
{
    WriteSettings("Language/en.xml", Symbol("ZR_TEST_LOADER_TITLE", "ucs2", "Kick-off"));
    EXPECT_TRUE(ZrSettingsLoader::LoadFolder(ZrPath(u"Language"), ZrSettings::RIGHTS_LANGUAGE, true));
    EXPECT_TRUE(LocalizeText(ZrConstString16(u"@ZR_TEST_LOADER_TITLE")) == u"Kick-off");
}

TEST_F(ZrSettingsLoaderTest, WriteOutsideTheKeysCategoryIsFatal)
{
    WriteSettings("user.xml", Symbol("ZR_TEST_LOADER_USER_ONLY", "int", "3"));
    EXPECT_TRUE(Load(u"user.xml", ZrSettings::RIGHTS_INSTALL));
    EXPECT_EQ(3, s_iLoaderUser);
    EXPECT_EXIT(
        {
            ZrLogger::s_pErrorCallback = LoaderFatalToStderr;
            Load(u"user.xml", ZrSettings::RIGHTS_LANGUAGE);
        },
        testing::ExitedWithCode(1), "fatal:ZrSettings: symbol ZR_TEST_LOADER_USER_ONLY has been defined with rights");
}
} // namespace
