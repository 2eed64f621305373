// ZrRegexp: value semantics over PCRE's reference count, and PCRE's memory hooks pointed at the program's allocator.
#include "core/ZrRegexp.h"

#include "core/ZrAllocator.h"
#include "core/ZrCoreLibraryModule.h"

#include <cstdlib>
#include <pcre.h>

ZrRegexp::ZrRegexp()
    : m_pCompiled(nullptr), m_pExtra(nullptr)
{
}

ZrRegexp::ZrRegexp(const ZrRegexp& other)
    : ZrRegexp()
{
    Assign(other);
}

ZrRegexp& ZrRegexp::operator=(const ZrRegexp& other)
{
    Assign(other);
    return *this;
}

ZrRegexp::~ZrRegexp()
{
    Clear();
}

void ZrRegexp::Assign(const ZrRegexp& other)
{
    if (this == &other)
        return;
    Clear();
    m_strPattern = other.m_strPattern;
    m_pCompiled = other.m_pCompiled;
    if (m_pCompiled)
        pcre_refcount(m_pCompiled, 1);
    m_pExtra = other.m_pExtra;
}

void ZrRegexp::Clear()
{
    if (m_pCompiled && pcre_refcount(m_pCompiled, -1) == 0)
    {
        // Both came from the hooks' allocator; the study data belongs to the pattern and goes with it.
        ZrAllocator::Free(m_pCompiled);
        if (m_pExtra)
            ZrAllocator::Free(m_pExtra);
    }
    m_pCompiled = nullptr;
    m_pExtra = nullptr;
    m_strPattern = "";
}

void ZrRegexp::Adopt(const ZrStringBase8& pattern, real_pcre* compiled, pcre_extra* extra)
{
    Clear();
    m_strPattern = pattern;
    m_pCompiled = compiled;
    m_pExtra = compiled ? extra : nullptr;
}

namespace
{
void* PcreAlloc(size_t size)
{
    return ZrAllocator::Alloc(static_cast<u32>(size), 1);
}

void PcreFree(void* pointer)
{
    if (pointer)
        ZrAllocator::Free(pointer);
}

// The scratch stack falls back to the global allocator when the thread has none or it is full.
void* PcreStackAlloc(size_t size)
{
    return ZrAllocator::AllocScratch(static_cast<u32>(size), 1);
}

void PcreStackFree(void* pointer)
{
    if (pointer)
        ZrAllocator::FreeScratch(pointer);
}

struct ZrRegexpSteps
{
    ZrRegexpSteps()
    {
        ZrCoreLibraryModule::SetStartStep(ZrCoreLibraryModule::START_REGEXP_MEMORY_HOOKS, ZrRegexpInstallMemoryHooks);
        ZrCoreLibraryModule::SetShutdownStep(ZrCoreLibraryModule::SHUTDOWN_REGEXP_MEMORY_HOOKS,
                                             ZrRegexpRemoveMemoryHooks);
    }
} s_kRegexpSteps;
} // namespace

void ZrRegexpInstallMemoryHooks()
{
    pcre_malloc = PcreAlloc;
    pcre_free = PcreFree;
    pcre_stack_malloc = PcreStackAlloc;
    pcre_stack_free = PcreStackFree;
}

void ZrRegexpRemoveMemoryHooks()
{
    // Null hooks would crash the next compile; PCRE's own defaults are the C heap.
    pcre_malloc = malloc;
    pcre_free = free;
    pcre_stack_malloc = malloc;
    pcre_stack_free = free;
}
