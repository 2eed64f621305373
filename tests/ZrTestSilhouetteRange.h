// ZrTestSilhouetteRange: the shot silhouettes with plain balls that have a body in the exercise's activity (the
// game's are physical), for the tests of the range and of its play by hand.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrModel.h"
#include "training/minigames/ZrPunishmentShotSilhouetteComponent.h"

class ZrTestSilhouetteRange : public ZrPunishmentShotSilhouetteComponent
{
public:
    ZrRefPtr<ZrBallEntity> CreateBall(const ZrPath&, bool, const ZrVec3& position) override
    {
        ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
        ball->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get());
        if (ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner())))
            activity->AttachEntity(ball.Get());
        ball->Teleport(position);
        return ball;
    }
};
