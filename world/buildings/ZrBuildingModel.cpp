// ZrBuildingModel: the state machine that turns a requested building state into the current one.
#include "world/buildings/ZrBuildingModel.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "world/buildings/ZrBuildingConstants.h"
#include "world/buildings/ZrBuildingEntity.h"

namespace
{
void BuildBuildingModel(ZrRttiGenericClass* type)
{
    using M = ZrBuildingModel;
    ZrRttiRegisterMethod<M, &M::SetOpened>(type, "SetOpened");
    ZrRttiRegisterMethod<M, &M::SetInside>(type, "SetInside");
    ZrRttiRegisterMethod<M, &M::GetState>(type, "GetState");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBuildingModel, "ZrBuildingModel", ZrModel, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrBuildingModel, 6, BuildBuildingModel)

void ZrBuildingModel::StepState()
{
    const u32 current = m_uCurrentState;
    u32& requested = m_uRequestedState;
    // A finished fade asks for the state it leads to, which the same update enters.
    if (current == requested) {
        if (current == STATE_OPENING && !IsAnyPartFading())
            requested = STATE_OPENED;
        else if (current == STATE_CLOSING && !IsAnyPartFading())
            requested = STATE_CLOSED;
        if (current == requested)
            return;
    }
    switch (requested) {
    case STATE_CLOSED:
        break;
    case STATE_OPENING:
        // Opening an opened building changes nothing.
        if (current == STATE_OPENED) {
            requested = STATE_OPENED;
            return;
        }
        break;
    case STATE_OPENED:
        break;
    case STATE_CLOSING:
        if (current == STATE_CLOSED) {
            requested = STATE_CLOSED;
            return;
        }
        break;
    case STATE_INSIDE:
        // Only a building that is opening or open (or has not started) can be entered.
        if (current != STATE_NONE && current != STATE_OPENING && current != STATE_OPENED) {
            requested = current;
            return;
        }
        break;
    default:
        requested = current;
        return;
    }
    // What is inside shows in every state but closed.
    if (ZrBuildingEntity* building = ZrBuildingEntity::DynamicCast(GetEntity()))
        building->ForEachInternalObject({requested != STATE_CLOSED, ZrBuildingConstants::GetVisibilityContext()});
    m_uCurrentState = requested;
}

void ZrBuildingModel::Update(ZrUpdateContext& context)
{
    StepState();
    ZrModel::Update(context);
}
