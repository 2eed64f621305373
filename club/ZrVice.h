// ZrVice: the six vices of a user player, numbered as their UserPlayers columns so that a vice indexes its column,
// and the parser of their names.
#pragma once

#include "core/ZrString.h"
#include "rtti/ZrRttiGenericType.h"

enum ZrVice : u32
{
    Vice_Empty = 0,
    Vice_Food = 64,
    Vice_Alcohol = 65,
    Vice_Sex = 66,
    Vice_Party = 67,
    Vice_Gambling = 68,
    Vice_Ego = 69,
};

// Loops over the vices run from the first to the last, in column order.
constexpr u32 VICE_FIRST = Vice_Food;
constexpr u32 VICE_LAST = Vice_Ego;
constexpr u32 VICE_COUNT = VICE_LAST - VICE_FIRST + 1;

inline bool IsVice(u32 value)
{
    return value >= VICE_FIRST && value <= VICE_LAST;
}

// "Food" ... "Ego", exact case; any other text answers Vice_Empty.
ZrVice ZrParseViceName(const ZrStringBase16& name);
// The name the parser accepts; "" for Vice_Empty and any other value.
const char* ZrGetViceName(u32 vice);

ZR_RTTI_DECLARE_EXTERNAL(ZrVice);
