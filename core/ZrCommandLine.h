// ZrCommandLine: the start-up settings sources: the process arguments, the options applications declare, and the
// settings folders read in a fixed order with fixed rights, so that each writer overrides the ones before it.
#pragma once

#include "core/ZrAllocator.h"
#include "core/ZrArray.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"

#include <new>

class ZrCommandLine
{
public:
    // Run's result codes.
    enum EResult : i32
    {
        RESULT_OK = 0,
        RESULT_CONFIG_FAILED = 1,       // a language or application configuration folder
        RESULT_INSTALLATION_FAILED = 2, // an installation-wide folder
        RESULT_USER_FAILED = 3,         // an unknown option, a bad value, a user or rights-4 folder
        RESULT_HELP = 4,
    };

    // Option flags.
    static constexpr u8 OPTION_BOOL = 0;
    static constexpr u8 OPTION_VALUE = 4;
    static constexpr u8 OPTION_COMMAND = 8;

    ZrCommandLine();
    ~ZrCommandLine();
    ZrCommandLine(const ZrCommandLine&) = delete;
    ZrCommandLine& operator=(const ZrCommandLine&) = delete;

    // The entry keeps its UTF-8 argv here before anything else runs; CollectArguments reads it.
    static void SaveProcessArguments(int count, const char* const* arguments);
    // Takes the saved arguments, the program path included, less those the filter refuses (the crash handler's own
    // switches). Replaces any collected before.
    void CollectArguments();
    // For tests and embedders: one argument, in order.
    void AddArgument(const ZrStringBase16& argument);
    u32 GetArgumentCount() const { return m_kArguments.Count(); }
    const ZrString16& GetArgument(u32 index) const { return m_kArguments[index]; }

    // Keeps only what the filter accepts; the file layer installs the crash handler's test.
    using ArgumentFilter = bool (*)(const char16_t* argument);
    static void SetArgumentFilter(ArgumentFilter filter);
    // Where the user's own settings live; the file layer installs it. Without it there is no user folder.
    using UserFolderFunction = bool (*)(ZrPath& out);
    static void SetUserSettingsFolderFunction(UserFolderFunction function);

    void AddSettingsFolder(const ZrPath& path, u32 rights);
    void AddCommand(const ZrStringBase16& text);
    void AddBoolOption(const ZrStringBase16& text, const char* key, bool value, const char* description);
    void AddValueOption(const ZrStringBase16& text, const char* key, const char* description);
    void SetLoadInstallationSettings(bool load) { m_bLoadInstallationSettings = load; }
    void SetLoadUserSettings(bool load) { m_bLoadUserSettings = load; }

    // Applies the folders declared with exactly these rights, in declaration order: 0, or 1 when any failed (the
    // others are still applied).
    i32 LoadSettingsFolders(u32 rights);
    // The whole start-up sequence: 0 to 4 (EResult).
    i32 Run();
    // The options on the command line and the user folders: 0, 3 or 4.
    i32 Parse();
    // Drops the settings documents the runs so far read from the document cache, before a reload.
    void ClearDocuments();
    u32 GetDocumentCount() const { return m_kDocuments.Count(); }
    // The help text; also written to the console.
    ZrString8 PrintHelp() const;

    // Frees the application name (core shutdown).
    static void ReleaseApplicationName();

private:
    template <typename T>
    using Array = ZrArray<T, 8>;

    struct Option
    {
        ZrString16 m_strText;
        u32 m_uHash;
        u8 m_uFlags;
        bool m_bValue;
        u32 m_uType;
        ZrString8 m_strKey;
        ZrString8 m_strDescription;
    };

    struct Folder
    {
        ZrPath m_kPath;
        u32 m_uRights;
        bool m_bRecursive;
    };

    // Records the documents of the loads during its life into the command line.
    class DocumentRecording
    {
    public:
        explicit DocumentRecording(ZrCommandLine* commandLine);
        ~DocumentRecording();
        DocumentRecording(const DocumentRecording&) = delete;
        DocumentRecording& operator=(const DocumentRecording&) = delete;

    private:
        void* m_pSavedContext = nullptr;
        void (*m_pSavedRecorder)(const ZrPath&, void*) = nullptr;
    };
    static void RecordDocument(const ZrPath& path, void* context);

    Option* FindOption(const ZrStringBase16& text);
    Option* DeclareOption(const ZrStringBase16& text);
    // Applies the option at argument *index, consuming a value argument; 0 applied, 3 failed, 4 a command.
    i32 ApplyOption(const Option& option, u32* index);

    Array<Option> m_kOptions;
    Array<ZrString16> m_kArguments;
    Array<Folder> m_kFolders;
    Array<ZrPath> m_kDocuments; // absolute, each once
    bool m_bLoadInstallationSettings;
    bool m_bLoadUserSettings;
};

// The application name: from the product identity, ZR_APPLICATION_NAME or the program path; "Application" until the
// first command line sets it up.
const char16_t* GetApplicationName();
