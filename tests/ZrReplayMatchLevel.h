// A headless match level for the replay tests: the level with its match activity, the keeper of the time lines
// joined before the activity (as the match screen makes it), one ball entity recording its transform, and the replay
// manager on the level. The caller makes the ball, so it can move it its own way.
#pragma once

#include "animation/ZrReplayTimeLineComponent.h"
#include "animation/ZrReplayTimeLineManagerComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrString.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchReplayManager.h"
#include "platform/ZrTypes.h"
#include "core/ZrRefPtr.h"
#include "scene/ZrSceneObject.h"

#include <gtest/gtest.h>

// Fatal failures return early; the caller checks HasFatalFailure().
inline void ZrBuildReplayMatchLevel(ZrRefPtr<ZrLevel>& level, ZrRefPtr<ZrMatchActivity>& activity,
                                    ZrRefPtr<ZrReplayTimeLineManagerComponent>& lineKeeper, ZrEntity& ball,
                                    ZrRefPtr<ZrReplayTimeLineComponent>& ballLine,
                                    ZrRefPtr<ZrMatchReplayManager>& replays)
{
    level = new ZrLevel();
    activity = new ZrMatchActivity();
    lineKeeper = new ZrReplayTimeLineManagerComponent();
    ASSERT_TRUE(activity->AttachComponent(lineKeeper.Get()));
    ASSERT_TRUE(level->AttachActivity(activity.Get()));
    ball.SetName(ZrString8("Ball"));
    ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
    ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
    ASSERT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
    ASSERT_TRUE(ball.SetSceneObject(object.Get()));
    ballLine = new ZrReplayTimeLineComponent();
    ballLine->SetTimeLineType(ZrReplayTimeLineComponent::TIME_LINE_TRANSFORM);
    ASSERT_TRUE(ball.AttachComponent(ballLine.Get()));
    ASSERT_TRUE(activity->AttachEntity(&ball));
    if (!ballLine->GetInterface())
        ballLine->StartTimeLine();
    replays = new ZrMatchReplayManager();
    ASSERT_TRUE(level->AttachComponent(replays.Get()));
}
