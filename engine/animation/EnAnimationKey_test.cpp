// EnAnimationKey tests: the 21 registrations fill their cells with their key sizes once; a second call changes
// nothing; the cells no key type uses stay empty.
#include "engine/animation/EnAnimationKey.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
using Key = EnAnimationKey;
} // namespace

TEST(EnAnimationKeyTest, EachRegistrationFillsItsCellOnceWithItsKeySize)
{
    const struct
    {
        bool (*m_pRegister)();
        u32 m_uContent, m_uType;
        u8 m_uSize;
    } cells[] = {
        {&Key::RegisterFloatNoInterp, Key::FLOAT_KEY, Key::NO_INTERP, 8},
        {&Key::RegisterFloatLinear, Key::FLOAT_KEY, Key::LINEAR, 8},
        {&Key::RegisterFloatBezier, Key::FLOAT_KEY, Key::BEZIER, 16},
        {&Key::RegisterFloatTCB, Key::FLOAT_KEY, Key::TCB, 28},
        {&Key::RegisterFloatStep, Key::FLOAT_KEY, Key::STEP, 8},
        {&Key::RegisterPoint3NoInterp, Key::POINT3_KEY, Key::NO_INTERP, 16},
        {&Key::RegisterPoint3Linear, Key::POINT3_KEY, Key::LINEAR, 16},
        {&Key::RegisterPoint3Bezier, Key::POINT3_KEY, Key::BEZIER, 64},
        {&Key::RegisterPoint3TCB, Key::POINT3_KEY, Key::TCB, 76},
        {&Key::RegisterPoint3Step, Key::POINT3_KEY, Key::STEP, 16},
        {&Key::RegisterRotNoInterp, Key::ROTATION_KEY, Key::NO_INTERP, 20},
        {&Key::RegisterRotLinear, Key::ROTATION_KEY, Key::LINEAR, 20},
        {&Key::RegisterRotBezier, Key::ROTATION_KEY, Key::BEZIER, 36},
        {&Key::RegisterRotTCB, Key::ROTATION_KEY, Key::TCB, 64},
        {&Key::RegisterRotEuler, Key::ROTATION_KEY, Key::EULER, 72},
        {&Key::RegisterRotStep, Key::ROTATION_KEY, Key::STEP, 20},
        {&Key::RegisterColorNoInterp, Key::COLOR_KEY, Key::NO_INTERP, 20},
        {&Key::RegisterColorLinear, Key::COLOR_KEY, Key::LINEAR, 20},
        {&Key::RegisterColorStep, Key::COLOR_KEY, Key::STEP, 20},
        {&Key::RegisterBoolNoInterp, Key::BOOL_KEY, Key::NO_INTERP, 8},
        {&Key::RegisterBoolStep, Key::BOOL_KEY, Key::STEP, 8},
    };
    u32 registered = 0;
    for (const auto& cell : cells) {
        // The process may have run a registration already (static initialisation): it wrote only if the cell was
        // empty, and either way the cell holds afterwards.
        const bool wasEmpty = !Key::IsRegistered(cell.m_uContent, cell.m_uType);
        EXPECT_EQ(cell.m_pRegister(), wasEmpty) << cell.m_uContent << " " << cell.m_uType;
        EXPECT_EQ(Key::GetKeySize(cell.m_uContent, cell.m_uType), cell.m_uSize) << cell.m_uContent << " " << cell.m_uType;
        EXPECT_FALSE(cell.m_pRegister()) << "a second call writes nothing";
        EXPECT_EQ(Key::GetKeySize(cell.m_uContent, cell.m_uType), cell.m_uSize);
    }
    Key::RegisterAll();
    for (u32 content = 0; content < Key::CONTENT_COUNT; ++content)
        for (u32 type = 0; type < Key::TYPE_COUNT; ++type)
            registered += Key::IsRegistered(content, type) ? 1 : 0;
    EXPECT_EQ(registered, 21u) << "exactly the 21 cells";
    for (const auto& [content, type] : {std::pair<u32, u32>{Key::FLOAT_KEY, Key::EULER}, {Key::BOOL_KEY, Key::LINEAR},
                                        {Key::COLOR_KEY, Key::BEZIER}, {4, Key::LINEAR}, {6, 0}, {0, 6}})
        EXPECT_EQ(Key::GetKeySize(content, type), 0u) << content << " " << type;
}
