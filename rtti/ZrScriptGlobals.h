// ZrScriptGlobals: the host functions every script sees as globals: errors, includes, type descriptors, ownership,
// argument holders, symbol tests, 16-bit bit operations and calls into other script objects.
#pragma once

#include "platform/ZrTypes.h"

struct lua_State;
class ZrScriptSymbolTable;

class ZrScriptGlobals
{
public:
    // Adds the nineteen functions to the symbol table's global-function map, in their fixed order.
    static void Register(ZrScriptSymbolTable* table);

    static int ZrTrace(lua_State* L);
    static int ZrWarning(lua_State* L);
    static int ZrThrow(lua_State* L);
    static int ZrInclude(lua_State* L);
    static int ZrGetRtti(lua_State* L);
    static int ZrCreateFromRtti(lua_State* L);
    static int ZrGetDestroyOwner(lua_State* L);
    static int ZrSetDestroyOwner(lua_State* L);
    static int ZrBreakPoint(lua_State* L);
    static int ZrToRttiArg(lua_State* L);
    static int ZrFromRttiArg(lua_State* L);
    static int ZrExistSymbol(lua_State* L);
    static int ZrBitOr(lua_State* L);
    static int ZrBitAnd(lua_State* L);
    static int ZrBitXor(lua_State* L);
    static int ZrBitNot(lua_State* L);
    static int ZrBitShiftLeft(lua_State* L);
    static int ZrBitShiftRight(lua_State* L);
    static int ZrRunScript(lua_State* L);

    // The 16-bit operand of the bit operations: truncated toward zero, 0x80000000 outside the 32-bit range.
    static u32 BitOperand(double value);
};
