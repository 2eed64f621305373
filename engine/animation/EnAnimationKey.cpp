// EnAnimationKey: the registered key-type cells and their key sizes.
#include "engine/animation/EnAnimationKey.h"

namespace
{
struct Cell
{
    u8 m_uKeySize = 0;
};
Cell s_akCells[EnAnimationKey::CONTENT_COUNT * EnAnimationKey::TYPE_COUNT];

// A cell is written by its own registration only, the first time.
bool Register(bool& registered, u32 content, u32 type, u8 keySize)
{
    if (registered)
        return false;
    registered = true;
    s_akCells[content * EnAnimationKey::TYPE_COUNT + type].m_uKeySize = keySize;
    return true;
}
} // namespace

#define EN_ANIMATION_KEY_REGISTER(name, content, type, size)                                                         \
    bool EnAnimationKey::name()                                                                                        \
    {                                                                                                                  \
        static bool s_bRegistered = false;                                                                             \
        return Register(s_bRegistered, content, type, size);                                                           \
    }

EN_ANIMATION_KEY_REGISTER(RegisterFloatNoInterp, FLOAT_KEY, NO_INTERP, 8)
EN_ANIMATION_KEY_REGISTER(RegisterFloatLinear, FLOAT_KEY, LINEAR, 8)
EN_ANIMATION_KEY_REGISTER(RegisterFloatBezier, FLOAT_KEY, BEZIER, 16)
EN_ANIMATION_KEY_REGISTER(RegisterFloatTCB, FLOAT_KEY, TCB, 28)
EN_ANIMATION_KEY_REGISTER(RegisterFloatStep, FLOAT_KEY, STEP, 8)
EN_ANIMATION_KEY_REGISTER(RegisterPoint3NoInterp, POINT3_KEY, NO_INTERP, 16)
EN_ANIMATION_KEY_REGISTER(RegisterPoint3Linear, POINT3_KEY, LINEAR, 16)
EN_ANIMATION_KEY_REGISTER(RegisterPoint3Bezier, POINT3_KEY, BEZIER, 64)
EN_ANIMATION_KEY_REGISTER(RegisterPoint3TCB, POINT3_KEY, TCB, 76)
EN_ANIMATION_KEY_REGISTER(RegisterPoint3Step, POINT3_KEY, STEP, 16)
EN_ANIMATION_KEY_REGISTER(RegisterRotNoInterp, ROTATION_KEY, NO_INTERP, 20)
EN_ANIMATION_KEY_REGISTER(RegisterRotLinear, ROTATION_KEY, LINEAR, 20)
EN_ANIMATION_KEY_REGISTER(RegisterRotBezier, ROTATION_KEY, BEZIER, 36)
EN_ANIMATION_KEY_REGISTER(RegisterRotTCB, ROTATION_KEY, TCB, 64)
EN_ANIMATION_KEY_REGISTER(RegisterRotEuler, ROTATION_KEY, EULER, 72)
EN_ANIMATION_KEY_REGISTER(RegisterRotStep, ROTATION_KEY, STEP, 20)
EN_ANIMATION_KEY_REGISTER(RegisterColorNoInterp, COLOR_KEY, NO_INTERP, 20)
EN_ANIMATION_KEY_REGISTER(RegisterColorLinear, COLOR_KEY, LINEAR, 20)
EN_ANIMATION_KEY_REGISTER(RegisterColorStep, COLOR_KEY, STEP, 20)
EN_ANIMATION_KEY_REGISTER(RegisterBoolNoInterp, BOOL_KEY, NO_INTERP, 8)
EN_ANIMATION_KEY_REGISTER(RegisterBoolStep, BOOL_KEY, STEP, 8)

#undef EN_ANIMATION_KEY_REGISTER

void EnAnimationKey::RegisterAll()
{
    RegisterFloatNoInterp();
    RegisterFloatLinear();
    RegisterFloatBezier();
    RegisterFloatTCB();
    RegisterFloatStep();
    RegisterPoint3NoInterp();
    RegisterPoint3Linear();
    RegisterPoint3Bezier();
    RegisterPoint3TCB();
    RegisterPoint3Step();
    RegisterRotNoInterp();
    RegisterRotLinear();
    RegisterRotBezier();
    RegisterRotTCB();
    RegisterRotEuler();
    RegisterRotStep();
    RegisterColorNoInterp();
    RegisterColorLinear();
    RegisterColorStep();
    RegisterBoolNoInterp();
    RegisterBoolStep();
}

u8 EnAnimationKey::GetKeySize(u32 content, u32 type)
{
    if (content >= CONTENT_COUNT || type >= TYPE_COUNT)
        return 0;
    return s_akCells[content * TYPE_COUNT + type].m_uKeySize;
}
