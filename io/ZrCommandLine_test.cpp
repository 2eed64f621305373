// ZrCommandLine tests: the start-up order of the settings folders and its result codes, option parsing, the help
// text and the application name. They live in io because the folders come from the disk.
#include "core/ZrCommandLine.h"

#include "core/ZrSettings.h"
#include "core/ZrVec3.h"
#include "core/ZrXmlDocManager.h"
#include "io/ZrCrashHandler.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrTestServiceScope.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

ZR_SETTING_INT(s_iClInt, "ZR_TEST_CL_INT", ZrSettings::CATEGORY_STARTUP, 0);
ZR_SETTING_UINT(s_uClUint, "ZR_TEST_CL_UINT", ZrSettings::CATEGORY_STARTUP, 0u);
ZR_SETTING_FLOAT(s_fClFloat, "ZR_TEST_CL_FLOAT", ZrSettings::CATEGORY_STARTUP, 0.0f);
ZR_SETTING_BOOL(s_bClBool, "ZR_TEST_CL_BOOL", ZrSettings::CATEGORY_STARTUP, false);
ZR_SETTING_UCS2(s_kClText, "ZR_TEST_CL_TEXT", ZrSettings::CATEGORY_STARTUP, u"");
ZR_SETTING_VEC3(s_kClVec, "ZR_TEST_CL_VEC", ZrSettings::CATEGORY_STARTUP, 0.0f, 0.0f, 0.0f);
ZR_SETTING_BOOL(s_bClTunable, "ZR_TEST_CL_TUNABLE", ZrSettings::CATEGORY_TUNABLE, false);
// Written by the folder tests: which folder wrote last, per rights.
ZR_SETTING_INT(s_iClLanguage, "ZR_TEST_CL_LANGUAGE", ZrSettings::CATEGORY_LOCALISED, 0);
ZR_SETTING_INT(s_iClConfig, "ZR_TEST_CL_CONFIG", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_INT(s_iClOrder, "ZR_TEST_CL_ORDER", ZrSettings::CATEGORY_STARTUP, 0);
ZR_SETTING_UCS2(s_kClDirectory, "ZR_TEST_CL_WORKING_DIRECTORY", ZrSettings::CATEGORY_STARTUP, u"");

namespace
{
void FatalToStderr(const char16_t* text, void*)
{
    std::string narrow;
    for (; *text; ++text)
        narrow += static_cast<char>(*text);
    std::fprintf(stderr, "fatal:%s", narrow.c_str());
}

class ZrCommandLineTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrSettings::CreateMutex();
        ASSERT_TRUE(m_kManagerScope.Start());
        // The tests name the application (Run, the name setting); later tests and suites of the process find the
        // name and the saves root as they were.
        if (ZrSettings::GetType("ZR_APPLICATION_NAME") == ZrSettings::TYPE_UCS2)
            m_strNameSetting = ZrSettings::GetString16Unsafe("ZR_APPLICATION_NAME");
    }
    void TearDown() override
    {
        if (ZrSettings::GetType("ZR_APPLICATION_NAME") == ZrSettings::TYPE_UCS2)
            ZrSettings::SetString16Value("ZR_APPLICATION_NAME", ZrSettings::RIGHTS_CONFIG, m_strNameSetting);
        ZrCommandLine::ReleaseApplicationName();
        m_kManagerScope.Stop();
        ZrTempFolderFixture::TearDown();
    }

    ZrTestXmlDocManagerScope m_kManagerScope;
    ZrString16 m_strNameSetting;

    static std::string Symbol(const std::string& key, const std::string& type, const std::string& text)
    {
        return "<symbol name=\"" + key + "\" type=\"" + type + "\">" + text + "</symbol>\n";
    }
    void WriteSettings(const std::filesystem::path& path, const std::string& body)
    {
        WriteFile(path, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config>\n" + body + "</config>\n");
    }

    static void SetArguments(ZrCommandLine& commandLine, std::initializer_list<const char16_t*> arguments)
    {
        commandLine.AddArgument(ZrConstString16(u"C:\\Games\\Btv.exe"));
        for (const char16_t* argument : arguments)
            commandLine.AddArgument(ZrConstString16(argument));
    }

    static void DeclareOptions(ZrCommandLine& commandLine)
    {
        commandLine.AddCommand(ZrConstString16(u"--help"));
        commandLine.AddCommand(ZrConstString16(u"-h"));
        commandLine.AddValueOption(ZrConstString16(u"--int"), "ZR_TEST_CL_INT", "An integer");
        commandLine.AddValueOption(ZrConstString16(u"--uint"), "ZR_TEST_CL_UINT", "An unsigned integer");
        commandLine.AddValueOption(ZrConstString16(u"--float"), "ZR_TEST_CL_FLOAT", nullptr);
        commandLine.AddValueOption(ZrConstString16(u"--text"), "ZR_TEST_CL_TEXT", nullptr);
        commandLine.AddValueOption(ZrConstString16(u"--vec"), "ZR_TEST_CL_VEC", nullptr);
        commandLine.AddValueOption(ZrConstString16(u"--nobody"), "ZR_TEST_CL_UNREGISTERED", nullptr);
        commandLine.AddBoolOption(ZrConstString16(u"--on"), "ZR_TEST_CL_BOOL", true, "Switches it on");
        commandLine.AddBoolOption(ZrConstString16(u"--off"), "ZR_TEST_CL_BOOL", false, nullptr);
    }

    static i32 Parse(std::initializer_list<const char16_t*> arguments)
    {
        ZrCommandLine commandLine;
        SetArguments(commandLine, arguments);
        DeclareOptions(commandLine);
        return commandLine.Parse();
    }
};

TEST_F(ZrCommandLineTest, OptionsAreAppliedInOrder)
{
    struct Row
    {
        std::vector<const char16_t*> arguments;
        i32 result;
    };
    // Each row starts from fresh values.
    const Row rows[] = {
        {{}, 0},
        {{u"--int", u"-2147483648"}, 0},
        {{u"--int", u"4294967295"}, 3},
        {{u"--uint", u"4294967295"}, 0},
        {{u"--int", u"12", u"--float", u"2.5", u"--text", u"Züri"}, 0},
        {{u"--float", u"fast"}, 3},
        {{u"--on", u"--off", u"--on"}, 0},
        {{u"--vec", u"1 2 3"}, 3},   // no value of that type comes from the command line
        {{u"--nobody", u"1"}, 3},    // declared for a key no code registered
        {{u"--int"}, 3},             // no value left
        {{u"--bogus", u"--int", u"7"}, 3},
        {{u"--int", u"8", u"--help", u"--int", u"9"}, 4},
    };
    for (const Row& row : rows) {
        s_iClInt = 0;
        s_uClUint = 0;
        s_fClFloat = 0.0f;
        s_bClBool = false;
        ZrCommandLine commandLine;
        commandLine.AddArgument(ZrConstString16(u"btv"));
        for (const char16_t* argument : row.arguments)
            commandLine.AddArgument(ZrConstString16(argument));
        DeclareOptions(commandLine);
        EXPECT_EQ(row.result, commandLine.Parse()) << row.arguments.size() << " arguments";
    }
    // The last row: options before the help stay applied, those after it are not read.
    EXPECT_EQ(8, s_iClInt);
}

TEST_F(ZrCommandLineTest, ValuesReachTheirSettings)
{
    EXPECT_EQ(0, Parse({u"--int", u"-2147483648", u"--uint", u"4294967295", u"--float", u"2.5", u"--text", u"Züri"}));
    EXPECT_EQ(INT32_MIN, s_iClInt);
    EXPECT_EQ(0xFFFFFFFFu, s_uClUint);
    EXPECT_EQ(2.5f, s_fClFloat);
    EXPECT_TRUE(ZrString16(s_kClText) == u"Züri");

    EXPECT_EQ(0, Parse({u"--on"}));
    EXPECT_TRUE(s_bClBool);
    EXPECT_EQ(0, Parse({u"--off", u"--off"}));
    EXPECT_FALSE(s_bClBool);
}

TEST_F(ZrCommandLineTest, UnknownArgumentIsLoggedAndParsingGoesOn)
{
    EXPECT_EQ(3, Parse({u"--bogus", u"--int", u"7", u"stray"}));
    EXPECT_EQ(7, s_iClInt);
    EXPECT_EQ(1, CountLogged(ZrLogger::WARNING, "Unknown command --bogus"));
    EXPECT_EQ(1, CountLogged(ZrLogger::WARNING, "Unknown command stray"));
}

TEST_F(ZrCommandLineTest, LanguageTextOfTheUnknownCommandMessage)
{
    ASSERT_TRUE(ZrSettings::SetStringValue("ZR_COMMANDLINE_ERR_COMMAND", ZrSettings::RIGHTS_LANGUAGE,
                                           ZrConstString8("Unbekannter Befehl %s\n")));
    EXPECT_EQ(3, Parse({u"--bogus"}));
    EXPECT_EQ(1, CountLogged(ZrLogger::WARNING, "Unbekannter Befehl --bogus"));
    // A language file is outside input: a text that is not a one-"%s" format is never used as one.
    ASSERT_TRUE(ZrSettings::SetStringValue("ZR_COMMANDLINE_ERR_COMMAND", ZrSettings::RIGHTS_LANGUAGE,
                                           ZrConstString8("%s %s %n\n")));
    EXPECT_EQ(3, Parse({u"--other"}));
    EXPECT_EQ(1, CountLogged(ZrLogger::WARNING, "Unknown command --other"));
}

TEST_F(ZrCommandLineTest, WorkingDirectoryWithoutValueFails)
{
    ZrCommandLine commandLine;
    SetArguments(commandLine, {u"--working-dir"});
    commandLine.AddValueOption(ZrConstString16(u"--working-dir"), "ZR_TEST_CL_WORKING_DIRECTORY", nullptr);
    EXPECT_EQ(3, commandLine.Run());
    EXPECT_EQ(1, CountLogged(ZrLogger::WARNING, "The option --working-dir needs a value"));
}

TEST_F(ZrCommandLineTest, PlainOptionOfATunableKeyIsFatal)
{
    EXPECT_EXIT(
        {
            ZrLogger::s_pErrorCallback = FatalToStderr;
            ZrCommandLine commandLine;
            SetArguments(commandLine, {u"--tune"});
            commandLine.AddBoolOption(ZrConstString16(u"--tune"), "ZR_TEST_CL_TUNABLE", true, nullptr);
            commandLine.Parse();
        },
        testing::ExitedWithCode(1), "fatal:ZrSettings: symbol ZR_TEST_CL_TUNABLE has been defined with rights");
}

TEST_F(ZrCommandLineTest, RunReadsTheFoldersInOrderAndReportsTheirFailures)
{
    // Each stage overrides ZR_TEST_CL_ORDER: language and configuration first, then installation, then the user.
    WriteSettings(Work() / "Language" / "a.xml", Symbol("ZR_TEST_CL_LANGUAGE", "int", "8"));
    WriteSettings(Work() / "Config" / "a.xml", Symbol("ZR_TEST_CL_CONFIG", "int", "1") + Symbol("ZR_TEST_CL_ORDER", "int", "1"));
    WriteSettings(Work() / "Config" / "Deep" / "b.xml", Symbol("ZR_TEST_CL_INT", "int", "11"));
    WriteSettings(Work() / "Install" / "a.xml", Symbol("ZR_TEST_CL_ORDER", "int", "2"));
    WriteSettings(Work() / "User" / "a.xml", Symbol("ZR_TEST_CL_ORDER", "int", "4"));

    auto run = [](std::initializer_list<const char16_t*> arguments) {
        ZrCommandLine commandLine;
        SetArguments(commandLine, arguments);
        DeclareOptions(commandLine);
        commandLine.AddSettingsFolder(ZrPath(u"User"), ZrSettings::RIGHTS_USER);
        commandLine.AddSettingsFolder(ZrPath(u"Install"), ZrSettings::RIGHTS_INSTALL);
        commandLine.AddSettingsFolder(ZrPath(u"Config"), ZrSettings::RIGHTS_CONFIG);
        commandLine.AddSettingsFolder(ZrPath(u"Language"), ZrSettings::RIGHTS_LANGUAGE);
        commandLine.AddSettingsFolder(ZrPath(u"Missing"), ZrSettings::RIGHTS_CONFIG);
        return commandLine.Run();
    };
    EXPECT_EQ(0, run({}));
    EXPECT_EQ(8, s_iClLanguage);
    EXPECT_EQ(1, s_iClConfig);
    EXPECT_EQ(11, s_iClInt); // declared folders are read recursively
    EXPECT_EQ(4, s_iClOrder);
    EXPECT_EQ(4, run({u"-h"}));

    // The user folder fails: 3; the installation folder too: still 3; the installation folder alone: 2.
    WriteSettings(Work() / "User" / "b.xml", Symbol("ZR_TEST_CL_ORDER", "int", "x"));
    EXPECT_EQ(3, run({}));
    WriteSettings(Work() / "Install" / "b.xml", Symbol("ZR_TEST_CL_ORDER", "int", "y"));
    EXPECT_EQ(3, run({}));
    std::filesystem::remove(Work() / "User" / "b.xml");
    EXPECT_EQ(2, run({}));
    EXPECT_EQ(4, run({u"--help"}));

    // The configuration fails: 1 before any option is read.
    s_iClInt = 0;
    WriteSettings(Work() / "Config" / "c.xml", Symbol("ZR_TEST_CL_CONFIG", "int", "z"));
    EXPECT_EQ(1, run({u"--int", u"5"}));
    EXPECT_EQ(11, s_iClInt);
    std::filesystem::remove(Work() / "Config" / "c.xml");
    WriteSettings(Work() / "Language" / "b.xml", Symbol("ZR_TEST_CL_LANGUAGE", "int", "z"));
    EXPECT_EQ(1, run({}));
}

TEST_F(ZrCommandLineTest, InstallationSettingsAreReadWhenAsked)
{
    auto run = [](bool installation) {
        ZrCommandLine commandLine;
        SetArguments(commandLine, {});
        commandLine.SetLoadInstallationSettings(installation);
        return commandLine.Run();
    };
    EXPECT_EQ(0, run(true));
    ZrPath folder;
    ASSERT_TRUE(ZrFileSystem::GetAbsolutePath(ZrPath(u"installation:/Settings/"), folder));
    std::u16string text(folder.CStr(), folder.Length());
    for (char16_t& c : text)
        if (c == u'\\')
            c = u'/';
    const std::filesystem::path native(text);
    WriteSettings(native / "options.xml", Symbol("ZR_TEST_CL_ORDER", "int", "2"));
    WriteSettings(native / "Sub" / "bad.xml", Symbol("ZR_TEST_CL_ORDER", "int", "bad"));
    s_iClOrder = 0;
    EXPECT_EQ(0, run(false));
    EXPECT_EQ(0, s_iClOrder);
    EXPECT_EQ(0, run(true)); // not recursive: the bad file in the subfolder is not read
    EXPECT_EQ(2, s_iClOrder);
    WriteSettings(native / "bad.xml", Symbol("ZR_TEST_CL_ORDER", "int", "bad"));
    EXPECT_EQ(2, run(true));
}

TEST_F(ZrCommandLineTest, LoadSettingsFoldersAppliesEveryFolderOfTheRights)
{
    WriteSettings(Work() / "First" / "a.xml", Symbol("ZR_TEST_CL_CONFIG", "int", "q"));
    WriteSettings(Work() / "Second" / "a.xml", Symbol("ZR_TEST_CL_CONFIG", "int", "5"));
    ZrCommandLine commandLine;
    commandLine.AddSettingsFolder(ZrPath(u"First"), ZrSettings::RIGHTS_CONFIG);
    commandLine.AddSettingsFolder(ZrPath(u"Second"), ZrSettings::RIGHTS_CONFIG);
    EXPECT_EQ(1, commandLine.LoadSettingsFolders(ZrSettings::RIGHTS_CONFIG));
    EXPECT_EQ(5, s_iClConfig);
    EXPECT_EQ(0, commandLine.LoadSettingsFolders(ZrSettings::RIGHTS_LANGUAGE));
}

TEST_F(ZrCommandLineTest, UserSettingsFolderIsReadWhenAsked)
{
    ZrPath saves = ZrFileSystem::GetUserSavesRoot();
    ASSERT_TRUE(saves.IsValid());
    std::filesystem::path folder = Saves() / "Settings";
    WriteSettings(folder / "options.xml", Symbol("ZR_TEST_CL_ORDER", "int", "44"));
    WriteSettings(folder / "Sub" / "options.xml", Symbol("ZR_TEST_CL_INT", "int", "45"));
    s_iClOrder = 0;
    s_iClInt = 0;
    {
        ZrCommandLine commandLine;
        SetArguments(commandLine, {});
        EXPECT_EQ(0, commandLine.Parse());
        EXPECT_EQ(0, s_iClOrder);
    }
    ZrCommandLine commandLine;
    SetArguments(commandLine, {});
    commandLine.SetLoadUserSettings(true);
    EXPECT_EQ(0, commandLine.Parse());
    EXPECT_EQ(44, s_iClOrder);
    EXPECT_EQ(0, s_iClInt); // not recursive
    WriteSettings(folder / "bad.xml", Symbol("ZR_TEST_CL_ORDER", "int", "bad"));
    EXPECT_EQ(3, commandLine.Parse());
}

TEST_F(ZrCommandLineTest, ArgumentsComeFromTheSavedUtf8Argv)
{
    const char* argv[] = {"/opt/btv/btv", "--text", "Z\xC3\xBCri", "/QUIET", nullptr};
    ZrCommandLine::SaveProcessArguments(4, argv);
    ZrCommandLine commandLine;
    commandLine.CollectArguments();
    ASSERT_EQ(4u, commandLine.GetArgumentCount());
    EXPECT_TRUE(commandLine.GetArgument(0) == u"/opt/btv/btv" || commandLine.GetArgument(0) == u"\\opt\\btv\\btv");
    EXPECT_TRUE(commandLine.GetArgument(2) == u"Züri");
    EXPECT_TRUE(commandLine.GetArgument(3) == u"/QUIET"); // no crash handler installed: an ordinary argument

    // With a filter that refuses the switch, it is left out; the program path is always kept.
    ZrCommandLine::SetArgumentFilter([](const char16_t* argument) { return argument[0] != u'/'; });
    commandLine.CollectArguments();
    ZrCommandLine::SetArgumentFilter(ZrCrashHandler::IsApplicationArgument);
    ASSERT_EQ(3u, commandLine.GetArgumentCount());
    EXPECT_TRUE(commandLine.GetArgument(2) == u"Züri");
    ZrCommandLine::SaveProcessArguments(0, nullptr);

    // Without a product identity, Run names the application after the first argument.
    DeclareOptions(commandLine);
    EXPECT_EQ(0, commandLine.Run());
    EXPECT_TRUE(ZrString16(GetApplicationName()) == u"btv");
    EXPECT_TRUE(ZrString16(s_kClText) == u"Züri");
}

TEST_F(ZrCommandLineTest, ApplicationNameIsSetUpOnceFromTheSettingWithoutIdentity)
{
    ZrCommandLine::ReleaseApplicationName();
    EXPECT_TRUE(ZrString16(GetApplicationName()) == u"Application");
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_APPLICATION_NAME", ZrSettings::RIGHTS_CONFIG, ZrConstString16(u"Kicker")));
    {
        ZrCommandLine commandLine;
        EXPECT_TRUE(ZrString16(GetApplicationName()) == u"Kicker");
    }
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_APPLICATION_NAME", ZrSettings::RIGHTS_CONFIG, ZrConstString16(u"Other")));
    ZrCommandLine second;
    EXPECT_TRUE(ZrString16(GetApplicationName()) == u"Kicker");
    ZrCommandLine::ReleaseApplicationName();
}

TEST_F(ZrCommandLineTest, HelpGroupsOptionsBySetting)
{
    ZrCommandLine commandLine;
    SetArguments(commandLine, {});
    commandLine.AddBoolOption(ZrConstString16(u"--on"), "ZR_TEST_CL_BOOL", true, "Switches it on");
    commandLine.AddValueOption(ZrConstString16(u"-i"), "ZR_TEST_CL_INT", "An integer");
    commandLine.AddCommand(ZrConstString16(u"--help"));
    commandLine.AddBoolOption(ZrConstString16(u"--off"), "ZR_TEST_CL_BOOL", false, nullptr);
    commandLine.AddValueOption(ZrConstString16(u"--int"), "ZR_TEST_CL_INT", nullptr);
    commandLine.AddCommand(ZrConstString16(u"-h"));
    // Declaring a text again changes its record.
    commandLine.AddValueOption(ZrConstString16(u"-i"), "ZR_TEST_CL_INT", "The integer");
    const ZrString8 help = commandLine.PrintHelp();
    std::string name;
    for (const char16_t* c = GetApplicationName(); *c; ++c)
        name += static_cast<char>(*c);
    const std::string expected = "Syntax: " + name +
                                 " [--help|-h] [--on|--off] [-i|--int <value>]\n"
                                 "Options:\n"
                                 "  --help|-h         Shows this help\n"
                                 "  --on|--off        Switches it on\n"
                                 "  -i|--int <value>  The integer\n";
    EXPECT_EQ(expected, std::string(help.CStr()));
}

TEST_F(ZrCommandLineTest, HelpWrapsBeforeColumn80)
{
    ZrCommandLine commandLine;
    SetArguments(commandLine, {});
    std::vector<std::u16string> texts;
    for (int i = 0; i < 12; ++i) {
        std::u16string text = u"--option-number-";
        text += static_cast<char16_t>(u'a' + i);
        texts.push_back(text);
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string key = "ZR_TEST_CL_WRAP_" + std::to_string(10 + i);
        commandLine.AddBoolOption(ZrConstString16(texts[i].c_str()), key.c_str(), true, nullptr);
    }
    const std::string help = commandLine.PrintHelp().CStr();
    const std::string syntax = help.substr(0, help.find("Options:"));
    size_t start = 0;
    int lines = 0;
    for (size_t end = syntax.find('\n'); end != std::string::npos; end = syntax.find('\n', start)) {
        EXPECT_LT(end - start, 80u);
        start = end + 1;
        ++lines;
    }
    EXPECT_GT(lines, 1);
    for (const std::u16string& text : texts)
        EXPECT_NE(std::string::npos, syntax.find("[" + std::string(text.begin(), text.end()) + "]"));
}
} // namespace
