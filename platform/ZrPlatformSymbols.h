// ZrPlatformSymbols: module, function, source line and parameters of a crash's stack frames from the debug
// information, for the symbolic stack trace. It allocates through the C heap, so it runs only in an isolated copy
// of the crashed process (ZrPlatformCrashRunIsolated), never in the process that has to survive.
#pragma once

#include "platform/ZrTypes.h"
#include "platform/ZrPlatformCrash.h"

struct ZrPlatformSymbols;

// What the debug information says of one frame; the texts stay valid until the next query.
struct ZrPlatformFrameSymbols
{
    const char* m_pModule;   // module path, null when unknown
    const char* m_pFunction; // qualified function name, null when unknown
    u64 m_uFunctionStart;    // valid with m_pFunction
    bool m_bLineFound;       // the address lies in a row of the line table
    u32 m_uLine;             // source line, 0 when the row names none
    u64 m_uLineStart;        // first address of that row, valid with m_bLineFound
};

// How a parameter's type reads: characters and pointers to characters get their value shown as text.
enum EZrSymbolTypeKind : u32
{
    ZR_SYMBOL_NARROW_CHAR = 0,
    ZR_SYMBOL_WIDE_CHAR = 1,
    ZR_SYMBOL_NARROW_TEXT = 2,
    ZR_SYMBOL_WIDE_TEXT = 3,
    ZR_SYMBOL_OTHER = 4,
};

struct ZrPlatformParameter
{
    static constexpr u32 TEXT_UNITS = 32;

    const char* m_pName;
    const char* m_pType; // null when the type cannot be written
    EZrSymbolTypeKind m_eKind;
    u32 m_uSize;      // bytes of the value, 0 when unknown
    bool m_bHasValue; // the value's bytes could be read (never for values above 8 bytes)
    u64 m_uValue;
    // Pointers to text: the units read at the pointer (up to TEXT_UNITS, each m_uUnitSize bytes).
    u32 m_uTextUnits;
    u32 m_uUnitSize;
    u8 m_auText[TEXT_UNITS * 4];
};

using ZrPlatformParameterFunction = void (*)(const ZrPlatformParameter* parameter, void* user);

// Loads the process's modules and, when info holds registers, unwinds them for the parameter values. Null when
// the debug information cannot be opened at all.
ZrPlatformSymbols* ZrPlatformSymbolsOpen(const ZrPlatformCrashInfo* info);
void ZrPlatformSymbolsClose(ZrPlatformSymbols* symbols);
// Frame index into info's frames: the first is the faulting instruction, later ones are return addresses.
bool ZrPlatformSymbolsDescribe(ZrPlatformSymbols* symbols, u32 frame, ZrPlatformFrameSymbols* out);
// Calls function for each named parameter of the frame's function, in declaration order.
void ZrPlatformSymbolsForEachParameter(ZrPlatformSymbols* symbols, u32 frame, ZrPlatformParameterFunction function,
                                       void* user);
