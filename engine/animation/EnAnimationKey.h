// EnAnimationKey: the animation library's table of key types, indexed by value type and key kind. In least form it
// holds the 21 registered cells with their key sizes; the cells' key operations come with the key formats.
#pragma once

#include "platform/ZrTypes.h"

class EnAnimationKey
{
public:
    enum KeyContent : u32 { FLOAT_KEY = 0, POINT3_KEY = 1, ROTATION_KEY = 2, COLOR_KEY = 3, BOOL_KEY = 5 };
    enum KeyType : u32 { NO_INTERP = 0, LINEAR = 1, BEZIER = 2, TCB = 3, EULER = 4, STEP = 5 };
    static constexpr u32 CONTENT_COUNT = 6;
    static constexpr u32 TYPE_COUNT = 6;

    // Each fills its one cell the first time in the process and answers true; later calls change nothing and answer
    // false.
    static bool RegisterFloatNoInterp();
    static bool RegisterFloatLinear();
    static bool RegisterFloatBezier();
    static bool RegisterFloatTCB();
    static bool RegisterFloatStep();
    static bool RegisterPoint3NoInterp();
    static bool RegisterPoint3Linear();
    static bool RegisterPoint3Bezier();
    static bool RegisterPoint3TCB();
    static bool RegisterPoint3Step();
    static bool RegisterRotNoInterp();
    static bool RegisterRotLinear();
    static bool RegisterRotBezier();
    static bool RegisterRotTCB();
    static bool RegisterRotEuler();
    static bool RegisterRotStep();
    static bool RegisterColorNoInterp();
    static bool RegisterColorLinear();
    static bool RegisterColorStep();
    static bool RegisterBoolNoInterp();
    static bool RegisterBoolStep();
    // All 21, as a source file using the library runs them at its start.
    static void RegisterAll();

    // The cell's key size in bytes: 0 for a cell not registered or outside the table.
    static u8 GetKeySize(u32 content, u32 type);
    static bool IsRegistered(u32 content, u32 type) { return GetKeySize(content, type) != 0; }
};
