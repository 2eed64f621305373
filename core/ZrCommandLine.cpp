// ZrCommandLine: the start-up settings sources and their fixed order: language, application configuration,
// installation-wide options, then the per-user command line and settings folder.
#include "core/ZrCommandLine.h"

#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrProductIdentity.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrXmlDocManager.h"
#include "platform/ZrPlatformFailure.h"

#include <cstring>

ZR_SETTING_ASCII(g_strCommandLineErrCommand, "ZR_COMMANDLINE_ERR_COMMAND", ZrSettings::CATEGORY_LOCALISED,
                 "Unknown command %s\n");
ZR_SETTING_ASCII(g_strCommandLineHelpSyntax, "ZR_COMMANDLINE_HELP_SYNTAX", ZrSettings::CATEGORY_LOCALISED, "Syntax:");
ZR_SETTING_ASCII(g_strCommandLineHelpOptions, "ZR_COMMANDLINE_HELP_OPTIONS", ZrSettings::CATEGORY_LOCALISED,
                 "Options:");
ZR_SETTING_ASCII(g_strCommandLineHelp, "ZR_COMMANDLINE_HELP", ZrSettings::CATEGORY_LOCALISED, "Shows this help");

namespace
{
int s_iSavedCount = 0;
const char* const* s_ppSavedArguments = nullptr;
ZrCommandLine::ArgumentFilter s_pArgumentFilter = nullptr;
ZrCommandLine::UserFolderFunction s_pUserFolder = nullptr;

// Empty until the first command line sets it up; freed at core shutdown.
ZrString16 s_strApplicationName;
bool s_bApplicationNameSetUp = false;

constexpr u32 HELP_WIDTH = 80;

ZrString16 BaseName(const ZrStringBase16& path)
{
    ZrPath full(path);
    return full.IsValid() ? full.GetBaseName().ToString16() : ZrString16();
}

// A localised ascii setting of the command line, copied; the default when it cannot be read.
ZrString8 SettingText(const char* key, const char* fallback)
{
    ZrStringBase8 view(fallback, static_cast<u32>(std::strlen(fallback)));
    if (ZrSettings::GetType(key) != ZrSettings::TYPE_ASCII ||
        !ZrSettings::GetValue64(key, ZrSettings::RIGHTS_LANGUAGE, &view))
        return ZrString8(fallback);
    return ZrString8(view);
}

// A language file sets the error format: it is only used as a format when its one conversion is a single "%s".
bool IsSingleStringFormat(const ZrString8& format)
{
    u32 conversions = 0;
    const char* text = format.CStr();
    for (u32 i = 0; i < format.Length(); ++i) {
        if (text[i] != '%')
            continue;
        if (text[i + 1] == '%') {
            ++i;
            continue;
        }
        if (text[i + 1] != 's')
            return false;
        ++conversions;
        ++i;
    }
    return conversions == 1;
}

void SetUpApplicationName()
{
    if (s_bApplicationNameSetUp)
        return;
    s_bApplicationNameSetUp = true;
    if (g_uZrProductIdentitySet) {
        ZrString16 executable;
        executable.FromString8(ZrConstString8(ZrGetProductIdentity().m_pExecutableName));
        s_strApplicationName = BaseName(executable);
        return;
    }
    const u32 type = ZrSettings::GetType("ZR_APPLICATION_NAME");
    if (type == ZrSettings::TYPE_ASCII) {
        ZrStringBase8 view;
        if (ZrSettings::GetValue64("ZR_APPLICATION_NAME", ZrSettings::RIGHTS_MASK, &view) &&
            ZrSettings::GetType("ZR_APPLICATION_NAME") == type) {
            s_strApplicationName.FromString8(view);
            return;
        }
    } else if (type == ZrSettings::TYPE_UCS2) {
        ZrStringBase16 view;
        if (ZrSettings::GetValue64("ZR_APPLICATION_NAME", ZrSettings::RIGHTS_MASK, &view) &&
            ZrSettings::GetType("ZR_APPLICATION_NAME") == type) {
            s_strApplicationName = view;
            return;
        }
    }
    if (s_iSavedCount > 0 && s_ppSavedArguments && s_ppSavedArguments[0]) {
        ZrString16 first;
        first.FromUtf8(s_ppSavedArguments[0]);
        s_strApplicationName = BaseName(first);
    }
}

void ShutdownPathsAndApplicationName()
{
    ZrCommandLine::ReleaseApplicationName();
    ZrPath::ReleaseConstants();
}

struct CommandLineSteps
{
    CommandLineSteps()
    {
        ZrCoreLibraryModule::SetShutdownStep(ZrCoreLibraryModule::SHUTDOWN_PATHS_AND_APPLICATION_NAME,
                                             ShutdownPathsAndApplicationName);
    }
} s_kCommandLineSteps;
} // namespace

const char16_t* GetApplicationName()
{
    return s_strApplicationName.IsEmpty() ? u"Application" : s_strApplicationName.CStr();
}

void ZrCommandLine::ReleaseApplicationName()
{
    s_strApplicationName = ZrString16();
    s_bApplicationNameSetUp = false;
}

void ZrCommandLine::SaveProcessArguments(int count, const char* const* arguments)
{
    s_iSavedCount = arguments ? count : 0;
    s_ppSavedArguments = arguments;
}

void ZrCommandLine::SetArgumentFilter(ArgumentFilter filter)
{
    s_pArgumentFilter = filter;
}

void ZrCommandLine::SetUserSettingsFolderFunction(UserFolderFunction function)
{
    s_pUserFolder = function;
}

ZrCommandLine::ZrCommandLine() : m_bLoadInstallationSettings(false), m_bLoadUserSettings(false)
{
    SetUpApplicationName();
}

ZrCommandLine::~ZrCommandLine() = default;

void ZrCommandLine::CollectArguments()
{
    m_kArguments.Clear();
    for (int i = 0; i < s_iSavedCount; ++i) {
        if (!s_ppSavedArguments[i])
            continue;
        ZrString16 argument;
        argument.FromUtf8(s_ppSavedArguments[i]);
        // The program path is always kept.
        if (i > 0 && s_pArgumentFilter && !s_pArgumentFilter(argument.CStr()))
            continue;
        m_kArguments.PushBack(argument);
    }
}

void ZrCommandLine::AddArgument(const ZrStringBase16& argument)
{
    m_kArguments.PushBack(ZrString16(argument));
}

void ZrCommandLine::AddSettingsFolder(const ZrPath& path, u32 rights)
{
    m_kFolders.PushBack(Folder{path, rights, true});
}

ZrCommandLine::Option* ZrCommandLine::FindOption(const ZrStringBase16& text)
{
    const u32 hash = ZrHashText(text);
    for (u32 i = 0; i < m_kOptions.Count(); ++i) {
        Option& option = m_kOptions[i];
        if (option.m_uHash == hash && option.m_strText == text)
            return &option;
    }
    return nullptr;
}

ZrCommandLine::Option* ZrCommandLine::DeclareOption(const ZrStringBase16& text)
{
    if (Option* option = FindOption(text))
        return option;
    Option option{ZrString16(text), ZrHashText(text), OPTION_BOOL, false, ZrSettings::TYPE_NONE, ZrString8(), ZrString8()};
    if (!m_kOptions.PushBack(option)) {
        ZR_LOG_ERROR("Cannot declare the option %s: out of memory\n", ZrNarrow(text).CStr());
        return nullptr;
    }
    return &m_kOptions[m_kOptions.Count() - 1];
}

void ZrCommandLine::AddCommand(const ZrStringBase16& text)
{
    if (Option* option = DeclareOption(text)) {
        option->m_uFlags = OPTION_COMMAND;
        option->m_strKey = ZrString8();
        option->m_uType = ZrSettings::TYPE_NONE;
        option->m_strDescription = ZrString8();
    }
}

void ZrCommandLine::AddBoolOption(const ZrStringBase16& text, const char* key, bool value, const char* description)
{
    if (Option* option = DeclareOption(text)) {
        option->m_uFlags = OPTION_BOOL;
        option->m_strKey = key ? key : "";
        option->m_uType = ZrSettings::TYPE_BOOL;
        option->m_bValue = value;
        option->m_strDescription = description ? description : "";
    }
}

void ZrCommandLine::AddValueOption(const ZrStringBase16& text, const char* key, const char* description)
{
    if (Option* option = DeclareOption(text)) {
        option->m_uFlags = OPTION_VALUE;
        option->m_strKey = key ? key : "";
        // Taken now: a key that no code registered has type 0 and the option fails whenever it is given.
        option->m_uType = key ? ZrSettings::GetType(key) : ZrSettings::TYPE_NONE;
        option->m_strDescription = description ? description : "";
    }
}

ZrCommandLine::DocumentRecording::DocumentRecording(ZrCommandLine* commandLine)
{
    m_pSavedRecorder = ZrSettingsLoader::GetDocumentRecorder(&m_pSavedContext);
    ZrSettingsLoader::SetDocumentRecorder(&ZrCommandLine::RecordDocument, commandLine);
}

ZrCommandLine::DocumentRecording::~DocumentRecording()
{
    ZrSettingsLoader::SetDocumentRecorder(m_pSavedRecorder, m_pSavedContext);
}

void ZrCommandLine::RecordDocument(const ZrPath& path, void* context)
{
    ZrCommandLine* commandLine = static_cast<ZrCommandLine*>(context);
    const ZrPath absolute = path.ToAbsolute();
    for (u32 i = 0; i < commandLine->m_kDocuments.Count(); ++i)
        if (commandLine->m_kDocuments[i] == absolute)
            return;
    commandLine->m_kDocuments.PushBack(absolute);
}

void ZrCommandLine::ClearDocuments()
{
    if (ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance())
        for (u32 i = 0; i < m_kDocuments.Count(); ++i)
            documents->DropDocument(m_kDocuments[i]);
    m_kDocuments.Clear();
}

i32 ZrCommandLine::LoadSettingsFolders(u32 rights)
{
    const DocumentRecording recording(this);
    i32 result = 0;
    for (u32 i = 0; i < m_kFolders.Count(); ++i) {
        const Folder& folder = m_kFolders[i];
        if (folder.m_uRights == rights && !ZrSettingsLoader::LoadFolder(folder.m_kPath, rights, folder.m_bRecursive))
            result = 1;
    }
    return result;
}

i32 ZrCommandLine::Run()
{
    const DocumentRecording recording(this);
    if (!g_uZrProductIdentitySet && m_kArguments.Count() > 0) {
        ZrString16 name = BaseName(m_kArguments[0]);
        if (!name.IsEmpty())
            s_strApplicationName = name;
    }
    if (LoadSettingsFolders(ZrSettings::RIGHTS_LANGUAGE) != 0)
        return RESULT_CONFIG_FAILED;
    if (LoadSettingsFolders(ZrSettings::RIGHTS_CONFIG) != 0)
        return RESULT_CONFIG_FAILED;
    i32 result = RESULT_OK;
    if (LoadSettingsFolders(ZrSettings::RIGHTS_INSTALL) != 0)
        result = RESULT_INSTALLATION_FAILED;
    if (m_bLoadInstallationSettings &&
        !ZrSettingsLoader::LoadFolder(ZrPath(u"installation:/Settings"), ZrSettings::RIGHTS_INSTALL, false))
        result = RESULT_INSTALLATION_FAILED;
    const i32 parsed = Parse();
    return parsed != RESULT_OK ? parsed : result;
}

i32 ZrCommandLine::Parse()
{
    const DocumentRecording recording(this);
    bool failed = LoadSettingsFolders(ZrSettings::RIGHTS_USER) != 0;
    for (u32 i = 1; i < m_kArguments.Count(); ++i) {
        const Option* option = FindOption(m_kArguments[i]);
        if (!option) {
            ZrString8 format = SettingText("ZR_COMMANDLINE_ERR_COMMAND", "Unknown command %s\n");
            if (!IsSingleStringFormat(format))
                format = "Unknown command %s\n";
            // A record ends with its line feed, which the localised text leaves out.
            if (format.Length() == 0 || format.CStr()[format.Length() - 1] != '\n')
                format.AppendChar('\n');
            ZR_LOG_WARNING(format.CStr(), ZrNarrow(m_kArguments[i]).CStr());
            failed = true;
            continue;
        }
        const i32 applied = ApplyOption(*option, &i);
        if (applied == RESULT_HELP) {
            PrintHelp();
            return RESULT_HELP;
        }
        if (applied != RESULT_OK)
            failed = true;
    }
    if (m_bLoadUserSettings) {
        ZrPath folder;
        // The folder also holds what the options menus saved (rights 2): the user options they change may not be
        // written with rights 4 alone.
        if (s_pUserFolder && s_pUserFolder(folder) &&
            !ZrSettingsLoader::LoadFolder(folder, ZrSettings::RIGHTS_USER | ZrSettings::RIGHTS_INSTALL, false))
            failed = true;
    }
    return failed ? RESULT_USER_FAILED : RESULT_OK;
}

i32 ZrCommandLine::ApplyOption(const Option& option, u32* index)
{
    const ZrString8 text = ZrNarrow(option.m_strText);
    if (option.m_uFlags & OPTION_COMMAND)
        return RESULT_HELP;
    if (!(option.m_uFlags & OPTION_VALUE))
        return ZrSettings::SetBool(option.m_strKey.CStr(), ZrSettings::RIGHTS_USER, option.m_bValue) ? RESULT_OK
                                                                                                        : RESULT_USER_FAILED;
    if (*index + 1 >= m_kArguments.Count()) {
        ZR_LOG_WARNING("The option %s needs a value\n", text.CStr());
        return RESULT_USER_FAILED;
    }
    ++*index;
    const ZrString16& value = m_kArguments[*index];
    switch (option.m_uType) {
    case ZrSettings::TYPE_INT:
    case ZrSettings::TYPE_UINT:
    case ZrSettings::TYPE_FLOAT:
    case ZrSettings::TYPE_ASCII:
    case ZrSettings::TYPE_UCS2:
        return ZrSettings::SetFromText(option.m_strKey.CStr(), ZrSettings::GetTypeName(option.m_uType), value,
                                       ZrSettings::RIGHTS_USER) == ZrSettings::TEXT_SET
                   ? RESULT_OK
                   : RESULT_USER_FAILED;
    default:
        ZR_LOG_WARNING("The option %s cannot set %s: its type takes no value from the command line\n", text.CStr(),
                       option.m_strKey.CStr());
        return RESULT_USER_FAILED;
    }
}

ZrString8 ZrCommandLine::PrintHelp() const
{
    // Groups: the commands first, then one per key in key order; the options of a group in declaration order.
    const u32 count = m_kOptions.Count();
    Array<u32> order;
    for (u32 i = 0; i < count; ++i)
        if (m_kOptions[i].m_uFlags & OPTION_COMMAND)
            order.PushBack(i);
    const u32 commandCount = order.Count();
    for (u32 i = 0; i < count; ++i)
        if (!(m_kOptions[i].m_uFlags & OPTION_COMMAND))
            order.PushBack(i);
    // Stable insertion sort of the keyed options by key.
    for (u32 i = commandCount + 1; i < order.Count(); ++i) {
        const u32 moving = order[i];
        u32 at = i;
        while (at > commandCount &&
               std::strcmp(m_kOptions[order[at - 1]].m_strKey.CStr(), m_kOptions[moving].m_strKey.CStr()) > 0) {
            order[at] = order[at - 1];
            --at;
        }
        order[at] = moving;
    }

    // Each group's joined texts and description.
    Array<ZrString8> groupTexts;
    Array<ZrString8> groupDescriptions;
    const ZrString8 commandHelp = SettingText("ZR_COMMANDLINE_HELP", "Shows this help");
    for (u32 i = 0; i < order.Count();) {
        const Option& first = m_kOptions[order[i]];
        const bool isCommand = (first.m_uFlags & OPTION_COMMAND) != 0;
        ZrString8 texts;
        ZrString8 description = isCommand ? commandHelp : ZrString8();
        bool hasValue = false;
        u32 end = i;
        while (end < order.Count()) {
            const Option& option = m_kOptions[order[end]];
            const bool sameGroup = isCommand ? (option.m_uFlags & OPTION_COMMAND) != 0
                                             : !(option.m_uFlags & OPTION_COMMAND) && option.m_strKey == first.m_strKey;
            if (!sameGroup)
                break;
            if (end > i)
                texts.Append("|");
            texts.Append(ZrNarrow(option.m_strText));
            hasValue = hasValue || (option.m_uFlags & OPTION_VALUE) != 0;
            if (description.IsEmpty())
                description = option.m_strDescription;
            ++end;
        }
        if (hasValue)
            texts.Append(" <value>");
        groupTexts.PushBack(texts);
        groupDescriptions.PushBack(description);
        i = end;
    }

    ZrString8 help = SettingText("ZR_COMMANDLINE_HELP_SYNTAX", "Syntax:");
    help.Append(" ");
    help.Append(ZrNarrow(ZrConstString16(GetApplicationName())));
    u32 column = help.Length();
    u32 widest = 0;
    for (u32 g = 0; g < groupTexts.Count(); ++g) {
        const u32 length = groupTexts[g].Length() + 2;
        if (column + 1 + length >= HELP_WIDTH) {
            help.Append("\n ");
            column = 1;
        }
        help.Append(" [");
        help.Append(groupTexts[g]);
        help.Append("]");
        column += 1 + length;
        if (groupTexts[g].Length() > widest)
            widest = groupTexts[g].Length();
    }
    help.Append("\n");
    help.Append(SettingText("ZR_COMMANDLINE_HELP_OPTIONS", "Options:"));
    help.Append("\n");
    for (u32 g = 0; g < groupTexts.Count(); ++g) {
        help.Append("  ");
        help.Append(groupTexts[g]);
        for (u32 pad = groupTexts[g].Length(); pad < widest + 2; ++pad)
            help.AppendChar(' ');
        help.Append(groupDescriptions[g]);
        help.Append("\n");
    }
    ZrPlatformWriteStdout(help.CStr());
    return help;
}
