// ZrRegexp: a regular expression value: the pattern text and PCRE's compiled form, shared between copies through
// PCRE's own reference count. The program compiles nothing itself; the holder only keeps copies consistent.
#pragma once

#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

struct real_pcre;
struct pcre_extra;

class ZrRegexp : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();
    ZrRegexp();
    ZrRegexp(const ZrRegexp& other);
    ZrRegexp& operator=(const ZrRegexp& other);
    ~ZrRegexp();

    // Shares the other's compiled pattern (one more PCRE reference) and study data; itself is a no-op.
    void Assign(const ZrRegexp& other);
    // Drops this value's reference; the last one frees the compiled pattern and its study data.
    void Clear();

    // Takes over a compiled pattern whose reference count the caller has already set for this value.
    void Adopt(const ZrStringBase8& pattern, real_pcre* compiled, pcre_extra* extra);

    const ZrString8& GetPattern() const { return m_strPattern; }
    real_pcre* GetCompiled() const { return m_pCompiled; }
    pcre_extra* GetExtra() const { return m_pExtra; }

    ZrString8 m_strPattern;
    real_pcre* m_pCompiled;
    pcre_extra* m_pExtra;
};

// PCRE's heap and stack hooks on the program's allocator and the thread's scratch stack (core start-up).
void ZrRegexpInstallMemoryHooks();
// Hands PCRE back to the C heap, so that a late compile cannot call a hook that no longer may be used.
void ZrRegexpRemoveMemoryHooks();
