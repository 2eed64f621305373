// ZrChickenEntity: a chicken of the club grounds, an animal agent on the person machinery with its own skeleton.
// ZrChickenAiComponent: its AI, the person's with a chicken's bones, its gaits, and the controller a training
// punishment or a dance attaches to move it.
#pragma once

#include "ai/ZrPersonAiComponent.h"
#include "core/ZrRefPtr.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRefObject.h"
#include "world/ZrPersonEntity.h"

class ZrSceneGraphNode;

class ZrChickenEntity : public ZrPersonEntity
{
public:
    // Named "Chicken", in the group "Animal".
    ZrChickenEntity();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    static ZrChickenEntity* DynamicCast(ZrObject* object);

protected:
    ZrRefPtr<ZrPersonAiComponent> CreateAiComponent() override;
};

class ZrChickenAiComponent : public ZrPersonAiComponent
{
public:
    // What moves the chicken while attached: the chicken (none when the owner is none) and its gait state.
    class Controller : public ZrRefObject
    {
    public:
        virtual bool StepChicken(ZrChickenEntity* chicken, u32 gaitState) = 0;
    };

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // None gives the movement back to the person's own step.
    void SetController(Controller* controller) { m_kController = controller; }
    Controller* GetController() const { return m_kController.Get(); }
    // 0 walk, 1 slow run, 2 run, 13 stance on the animation component; a gait already playing plays nothing; any
    // other kind does nothing; both true. A failed play keeps the old gait and answers false.
    bool SetGait(u32 kind);

    // "Bip01 Neck" and "Bip01 Pelvis" of the bound model's (else the owner's) scene graph; each missing one logs and
    // fails, so binding such a model fails.
    bool FindSkeletonBones() override;
    // The controller's step while one is attached, else the person's own.
    bool StepMovement(f32 argument) override;

    ZrSceneGraphNode* GetHeadBone() const { return m_pHead; }
    ZrSceneGraphNode* GetPelvisBone() const { return m_pPelvis; }

private:
    ZrRefPtr<Controller> m_kController;
    ZrSceneGraphNode* m_pHead = nullptr;
    ZrSceneGraphNode* m_pPelvis = nullptr;
};
