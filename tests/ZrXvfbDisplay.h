// ZrXvfbDisplay: a virtual X display for one test: Xvfb started on the first free display number, DISPLAY naming it
// and SDL's X11 driver chosen (the test main picks the driver that shows nothing) while the object lives, then
// stopped and both put back.
#pragma once

#include "platform/ZrPlatformProcess.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

class ZrXvfbDisplay
{
public:
    static bool IsInstalled()
    {
        for (const char* folder : {"/usr/bin/", "/usr/local/bin/", "/bin/"})
            if (std::filesystem::exists(std::string(folder) + "Xvfb"))
                return true;
        return false;
    }

    ZrXvfbDisplay()
    {
        const char* saved = ZrPlatformGetEnvironment("DISPLAY");
        m_bHadDisplay = saved != nullptr;
        m_strSavedDisplay = saved ? saved : "";
        for (int number = 90; number < 250 && m_iProcess < 0; ++number) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            if (std::filesystem::exists(socket) || std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
                continue;
            const std::string name = ":" + std::to_string(number);
            const i64 process = ZrPlatformStartProcess({"Xvfb", name, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
            if (process < 0)
                return;
            // Another display may take the number first: the server then ends and the next number is tried.
            for (int wait = 0; wait < 100 && ZrPlatformIsProcessRunning(process); ++wait) {
                if (std::filesystem::exists(socket)) {
                    m_iProcess = process;
                    m_strName = name;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (m_iProcess < 0)
                ZrPlatformStopProcess(process);
        }
        if (m_iProcess < 0)
            return;
        const char* driver = ZrPlatformGetEnvironment("SDL_VIDEODRIVER");
        m_bHadDriver = driver != nullptr;
        m_strSavedDriver = driver ? driver : "";
        ZrPlatformSetEnvironment("DISPLAY", m_strName.c_str());
        ZrPlatformSetEnvironment("SDL_VIDEODRIVER", "x11");
    }
    ~ZrXvfbDisplay()
    {
        if (m_iProcess >= 0) {
            if (m_bHadDriver)
                ZrPlatformSetEnvironment("SDL_VIDEODRIVER", m_strSavedDriver.c_str());
            else
                ZrPlatformUnsetEnvironment("SDL_VIDEODRIVER");
        }
        if (m_bHadDisplay)
            ZrPlatformSetEnvironment("DISPLAY", m_strSavedDisplay.c_str());
        else
            ZrPlatformUnsetEnvironment("DISPLAY");
        ZrPlatformStopProcess(m_iProcess);
    }
    ZrXvfbDisplay(const ZrXvfbDisplay&) = delete;
    ZrXvfbDisplay& operator=(const ZrXvfbDisplay&) = delete;

    bool IsReady() const { return m_iProcess >= 0; }
    // ":N"
    const std::string& GetName() const { return m_strName; }

private:
    i64 m_iProcess = -1;
    std::string m_strName;
    bool m_bHadDisplay = false;
    std::string m_strSavedDisplay;
    bool m_bHadDriver = false;
    std::string m_strSavedDriver;
};
