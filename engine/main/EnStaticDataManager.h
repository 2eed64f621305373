// EnStaticDataManager: collects the engine libraries while static initialisers run, starts them in dependency order
// when the engine starts and stops them in the reverse order.
#pragma once

#include "platform/ZrTypes.h"

using EnLibraryRoutine = void (*)();

class EnStaticDataManager
{
public:
    static constexpr u32 MAX_LIBRARIES = 32;

    struct Library
    {
        const char* m_pcName;
        const char* m_pcDependencies; // names separated by single spaces; empty when none
        EnLibraryRoutine m_pfnInit;
        EnLibraryRoutine m_pfnShutdown;
        // Indexes of the libraries this one still waits for (C runtime heap, grows by 5).
        u8* m_puDependencies;
        u8 m_uDependencyCount;
        u8 m_uDependencyCapacity;
        u8 m_uIndex;
    };

    // The strings are kept, not copied: they must live as long as the process. A 33rd library is refused with one
    // error line.
    static void AddLibrary(const char* name, EnLibraryRoutine init, EnLibraryRoutine shutdown,
                           const char* dependencies);
    // Nothing before the engine is marked started. The first call orders and starts every library; later calls start
    // only the libraries registered since, in registration order.
    static void StartLibraries();
    // Shutdown routines in the reverse of the start order.
    static void StopLibraries();

    // Called by engine start-up and shutdown.
    static void SetEngineStarted(bool started);
    static bool IsEngineStarted();

    static u32 GetLibraryCount();
    static u32 GetStartedCount();
    static const Library* GetLibrary(u32 index);
    // Library index at a start-order position.
    static u32 GetStartOrder(u32 position);
    // Whether the last ordering found every dependency.
    static bool ComputeLibraryOrder();

    // Forgets every registration (tests only: the program registers once per process).
    static void ResetForTests();
};

// One static instance per source file that uses a library; the first registers it.
struct EnLibraryRegistration
{
    EnLibraryRegistration(u32& counter, const char* name, EnLibraryRoutine init, EnLibraryRoutine shutdown,
                          const char* dependencies)
    {
        if (counter++ == 0)
            EnStaticDataManager::AddLibrary(name, init, shutdown, dependencies);
    }
};
