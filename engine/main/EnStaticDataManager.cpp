// EnStaticDataManager: a topological sort whose ready list is a stack, over a table built on first use (the
// registrations run during static initialisation, in an order no one controls).
#include "engine/main/EnStaticDataManager.h"

#include "core/ZrLogger.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
struct State
{
    EnStaticDataManager::Library m_akLibraries[EnStaticDataManager::MAX_LIBRARIES];
    u8 m_auStartOrder[EnStaticDataManager::MAX_LIBRARIES];
    u8 m_uCount;
    u8 m_uStarted;
    bool m_bEngineStarted;
};

State& Table()
{
    static State s_kState{};
    return s_kState;
}

void AddDependency(EnStaticDataManager::Library& library, u8 index)
{
    if (library.m_uDependencyCount == library.m_uDependencyCapacity) {
        u8 capacity = static_cast<u8>(library.m_uDependencyCapacity + 5);
        // The table outlives the allocators, so its lists come from the C runtime heap.
        u8* grown = static_cast<u8*>(std::realloc(library.m_puDependencies, capacity));
        if (!grown)
            return;
        library.m_puDependencies = grown;
        library.m_uDependencyCapacity = capacity;
    }
    library.m_puDependencies[library.m_uDependencyCount++] = index;
}

void ReleaseDependencies(EnStaticDataManager::Library& library)
{
    std::free(library.m_puDependencies);
    library.m_puDependencies = nullptr;
    library.m_uDependencyCount = library.m_uDependencyCapacity = 0;
}

// Splits the dependency string and links each name to the first library of that name. False for a name without a
// library; hasAny tells whether the string held a name.
bool ResolveDependencies(State& state, EnStaticDataManager::Library& library, bool* hasAny)
{
    *hasAny = false;
    const char* at = library.m_pcDependencies ? library.m_pcDependencies : "";
    while (*at) {
        const char* end = std::strchr(at, ' ');
        size_t length = end ? size_t(end - at) : std::strlen(at);
        if (length != 0) {
            *hasAny = true;
            i32 found = -1;
            for (u32 i = 0; i < state.m_uCount && found < 0; ++i) {
                const char* name = state.m_akLibraries[i].m_pcName;
                if (std::strlen(name) == length && std::memcmp(name, at, length) == 0)
                    found = static_cast<i32>(i);
            }
            if (found < 0) {
                char missing[256];
                std::snprintf(missing, sizeof(missing), "%.*s", static_cast<int>(length), at);
                ZR_LOG_ERROR("EnStaticDataManager: Can't find library %s that library %s depends on. Did you include "
                             "the top-level header file for %s?\n", missing, library.m_pcName, missing);
                return false;
            }
            AddDependency(library, static_cast<u8>(found));
        }
        if (!end)
            break;
        at = end + 1;
    }
    return true;
}
} // namespace

void EnStaticDataManager::AddLibrary(const char* name, EnLibraryRoutine init, EnLibraryRoutine shutdown,
                                     const char* dependencies)
{
    State& state = Table();
    if (state.m_uCount >= MAX_LIBRARIES) {
        ZR_LOG_ERROR("EnStaticDataManager: no room for library %s (at most %u)\n", name, MAX_LIBRARIES);
        return;
    }
    Library& library = state.m_akLibraries[state.m_uCount];
    library = Library{name, dependencies ? dependencies : "", init, shutdown, nullptr, 0, 0, state.m_uCount};
    state.m_auStartOrder[state.m_uCount] = state.m_uCount;
    ++state.m_uCount;
}

bool EnStaticDataManager::ComputeLibraryOrder()
{
    State& state = Table();
    if (state.m_uCount == 0)
        return true;
    u8 pending[MAX_LIBRARIES];
    u8 ready[MAX_LIBRARIES];
    u32 pendingCount = 0;
    u32 readyCount = 0;
    for (u32 i = 0; i < state.m_uCount; ++i)
        ReleaseDependencies(state.m_akLibraries[i]);
    for (u32 i = 0; i < state.m_uCount; ++i) {
        bool hasAny = false;
        if (!ResolveDependencies(state, state.m_akLibraries[i], &hasAny)) {
            // The start order keeps the registration order.
            for (u32 j = 0; j < state.m_uCount; ++j) {
                ReleaseDependencies(state.m_akLibraries[j]);
                state.m_auStartOrder[j] = static_cast<u8>(j);
            }
            return false;
        }
        if (hasAny)
            pending[pendingCount++] = static_cast<u8>(i);
        else
            ready[readyCount++] = static_cast<u8>(i);
    }
    u32 position = 0;
    while (readyCount != 0) {
        u8 taken = ready[--readyCount];
        state.m_auStartOrder[position++] = taken;
        for (u32 p = 0; p < pendingCount;) {
            Library& waiting = state.m_akLibraries[pending[p]];
            for (u32 d = 0; d < waiting.m_uDependencyCount; ++d) {
                if (waiting.m_puDependencies[d] == taken) {
                    std::memmove(&waiting.m_puDependencies[d], &waiting.m_puDependencies[d + 1],
                                 waiting.m_uDependencyCount - d - 1);
                    --waiting.m_uDependencyCount;
                    break;
                }
            }
            if (waiting.m_uDependencyCount == 0) {
                ReleaseDependencies(waiting);
                ready[readyCount++] = pending[p];
                std::memmove(&pending[p], &pending[p + 1], pendingCount - p - 1);
                --pendingCount;
            } else {
                ++p;
            }
        }
    }
    if (pendingCount != 0) {
        // A cycle or a library named twice: those left out start after the others, in registration order.
        ZR_LOG_ERROR("EnStaticDataManager: %u libraries wait for each other; they start in registration order\n",
                     pendingCount);
        for (u32 p = 0; p < pendingCount; ++p) {
            ReleaseDependencies(state.m_akLibraries[pending[p]]);
            state.m_auStartOrder[position++] = pending[p];
        }
    }
    return true;
}

void EnStaticDataManager::StartLibraries()
{
    State& state = Table();
    if (!state.m_bEngineStarted || state.m_uCount == 0)
        return;
    if (state.m_uStarted != 0) {
        for (u32 i = state.m_uStarted; i < state.m_uCount; ++i) {
            state.m_auStartOrder[i] = static_cast<u8>(i);
            if (state.m_akLibraries[i].m_pfnInit)
                state.m_akLibraries[i].m_pfnInit();
        }
        state.m_uStarted = state.m_uCount;
        return;
    }
    ComputeLibraryOrder();
    for (u32 i = 0; i < state.m_uCount; ++i) {
        EnLibraryRoutine init = state.m_akLibraries[state.m_auStartOrder[i]].m_pfnInit;
        if (init)
            init();
    }
    state.m_uStarted = state.m_uCount;
}

void EnStaticDataManager::StopLibraries()
{
    State& state = Table();
    for (u32 i = state.m_uStarted; i-- > 0;) {
        EnLibraryRoutine shutdown = state.m_akLibraries[state.m_auStartOrder[i]].m_pfnShutdown;
        if (shutdown)
            shutdown();
    }
    state.m_uStarted = 0;
}

void EnStaticDataManager::SetEngineStarted(bool started)
{
    Table().m_bEngineStarted = started;
}

bool EnStaticDataManager::IsEngineStarted()
{
    return Table().m_bEngineStarted;
}

u32 EnStaticDataManager::GetLibraryCount()
{
    return Table().m_uCount;
}

u32 EnStaticDataManager::GetStartedCount()
{
    return Table().m_uStarted;
}

const EnStaticDataManager::Library* EnStaticDataManager::GetLibrary(u32 index)
{
    return index < Table().m_uCount ? &Table().m_akLibraries[index] : nullptr;
}

u32 EnStaticDataManager::GetStartOrder(u32 position)
{
    return Table().m_auStartOrder[position];
}

void EnStaticDataManager::ResetForTests()
{
    State& state = Table();
    for (u32 i = 0; i < state.m_uCount; ++i)
        ReleaseDependencies(state.m_akLibraries[i]);
    bool started = state.m_bEngineStarted;
    state = State{};
    state.m_bEngineStarted = started;
}
