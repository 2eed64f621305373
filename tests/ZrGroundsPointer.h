// ZrGroundsPointer: the pointer over a world point of the grounds, for the tests that lift and put down people by
// clicks: the camera looks at the point from an offset (a little beside it, so the pointer's pixel moves from one
// target to the next), the picker's ray goes through the point and the input takes the frame, with the click or
// without. The caller steps the level after.
#pragma once

#include "app/ZrCamera.h"
#include "app/ZrInputEventsManager.h"
#include "core/ZrVec3.h"
#include "game/presentation/ZrInputEventsPickerComponent.h"
#include "platform/ZrTypes.h"
#include "scene/ZrUpdateContext.h"

#include <gtest/gtest.h>

struct ZrGroundsPointer
{
    ZrGroundsPointer(ZrCamera* camera, ZrInputEventsPickerComponent* picker, ZrInputEventsManager* input)
        : m_pCamera(camera), m_pPicker(picker), m_pInput(input)
    {
        m_kContext.SetCamera(camera);
    }
    void Point(const ZrVec3& world, const ZrVec3& eyeOffset, bool click)
    {
        m_pCamera->SetTranslation(ZrVec3(world.m_fX + eyeOffset.m_fX, world.m_fY + eyeOffset.m_fY,
                                         world.m_fZ + eyeOffset.m_fZ));
        m_pCamera->LookAt(ZrVec3(world.m_fX + eyeOffset.m_fZ * 0.05f, world.m_fY, world.m_fZ));
        f32 x = 0.0f, y = 0.0f;
        EXPECT_TRUE(m_pCamera->WorldPointToScreenPoint(world, x, y));
        m_pPicker->SetCursorOverride(x, 1.0f - y);
        m_pPicker->Update(m_kContext);
        m_kFrame = ZrInputEventsManager::Input();
        m_kFrame.m_fX = x * 1280.0f;
        m_kFrame.m_fY = (1.0f - y) * 720.0f;
        m_kFrame.m_bLeftPressed = m_kFrame.m_bLeftReleased = click;
        m_pInput->Step(m_kFrame);
    }

    ZrCamera* m_pCamera;
    ZrInputEventsPickerComponent* m_pPicker;
    ZrInputEventsManager* m_pInput;
    ZrUpdateContext m_kContext;
    // The last frame given to the input.
    ZrInputEventsManager::Input m_kFrame;
};
