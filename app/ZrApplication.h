// ZrApplication: the abstract root of the application classes: the main window, the settings and command-line
// options, the main loop and quitting. Exactly one exists per process; the entry function makes and destroys it.
#pragma once

#include "app/ZrWindowWin32.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "rtti/ZrEventId.h"

class ZrCommandLine;
class ZrEventMessage;

// Posted, with no parameter, when the application must quit (the window's close button, the store client).
extern ZrEventId g_kEventApplicationQuit; // "ZR_APPLICATION_QUIT_EVENT"

class ZrApplication : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // LoadSettings' answers (the entry function branches on them).
    enum ELoadResult : i32
    {
        LOAD_OK = 0,
        LOAD_FAILED = 1,
        LOAD_FAILED_REPORTED = 2,
        LOAD_BAD_COMMAND_LINE = 3,
        LOAD_STOP = 4,
    };

    ZrApplication();
    ~ZrApplication() override;
    ZrApplication(const ZrApplication&) = delete;
    ZrApplication& operator=(const ZrApplication&) = delete;

    virtual i32 LoadSettings(ZrCommandLine* commandLine);
    // Declares folders and options on the stored command line; subclasses add theirs, then call this one.
    virtual void RegisterCommandLineOptions();
    virtual bool Initialize() = 0;
    virtual void Shutdown() {}
    virtual void Run();
    virtual void Quit();
    // True when the full-screen window loses the focus, false when it gets it back.
    virtual void SetPaused(bool) {}
    virtual void RunFrame() = 0;
    virtual void OnResize(u32, u32) {}
    // kind 1 the window icon, 0 the cursor; no executable resources on this platform.
    virtual bool GetResourceId(u32 kind, i32* id);

    // Processes the command line again; true when that answered 0.
    bool ReloadSettings();

    static ZrApplication* Instance() { return s_pInstance; }
    ZrWindowWin32* GetWindow() const { return m_kWindow.Get(); }
    ZrCommandLine* GetCommandLine() const { return m_pCommandLine; }
    bool HasMainLoopFinished() const { return m_bMainLoopFinished; }

    // The working directory of ZR_APPLICATION_WORKING_DIRECTORY; a folder only the archives hold is made on disk.
    static bool SetWorkingDirectory(const ZrPath& path);
    // A path a person gave on the command line, taken from the folder the process started in (the working-directory
    // option moves the process before the path is opened); other paths unchanged.
    static ZrPath FromStartFolder(const ZrPath& path);

protected:
    ZrRefPtr<ZrWindowWin32> m_kWindow;
    ZrCommandLine* m_pCommandLine = nullptr;
    bool m_bMainLoopFinished = false;

private:
    static void OnQuitEvent(void* object, const ZrEventMessage& message);

    static ZrApplication* s_pInstance;
};

// Passes a text to the message callback of the entry function, when one is set.
void ZrReportApplicationMessage(const char16_t* text);
