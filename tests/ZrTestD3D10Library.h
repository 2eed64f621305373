// ZrTestD3D10Library: the Direct3D 10 library started for one test and put back as the test found it, so that a
// test's shut-down never leaves the process-wide start (the scene framework's) without its shader factories.
#pragma once

#include "engine/d3d10/EnD3D10Library.h"

class ZrTestD3D10Library
{
public:
    // Starts the library; remembers whether it ran before.
    void Start()
    {
        if (m_bStarted)
            return;
        m_bStarted = true;
        m_bWasStarted = EnD3D10Library::IsLibraryStarted();
        EnD3D10Library::LibraryStartup();
    }
    // Without a Start, nothing. Else the library shuts down (its module and factories go), then starts afresh
    // when it ran before Start.
    void Stop()
    {
        if (!m_bStarted)
            return;
        m_bStarted = false;
        EnD3D10Library::LibraryShutdown();
        if (m_bWasStarted)
            EnD3D10Library::LibraryStartup();
    }

private:
    bool m_bStarted = false;
    bool m_bWasStarted = false;
};
