// ZrStringTable: the two interning tables (8-bit, UTF-16) that let equal names share one buffer.
#pragma once

#include "platform/ZrTypes.h"

class ZrString8;
class ZrString16;

// Each table is a hash set keyed by the label hash of the text, guarded by a recursive lock. The tables exist
// between Create and Destroy (core start-up and shutdown); outside that span Intern leaves the string as it is.
class ZrStringTable
{
public:
    // 8-bit table, then the 16-bit one; calling again while they exist does nothing.
    static void Create();
    // 8-bit table, then the 16-bit one; the stored strings are released.
    static void Destroy();
    static bool Exists();

    // Makes str share the stored buffer of an equal string, storing a copy when none is there yet.
    // False (str unchanged) when the tables do not exist.
    static bool Intern(ZrString8& str);
    static bool Intern(ZrString16& str);

    // Empties both tables (screen switches).
    static void Purge();
    static u32 GetCount8();
    static u32 GetCount16();
};
