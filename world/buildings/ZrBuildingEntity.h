// ZrBuildingEntity: a building of the club grounds, the building's face towards the rest of the game: it answers
// whether the building is open (from its model's state), takes requests to open, close or enter it and announces each
// one with ZR_GAME_BUILDING_STATE_CHANGED_EVENT. In its least form it keeps no internal objects yet (they need the
// building visibility context and the level's link callbacks) and registers no effect listener.
#pragma once

#include "app/ZrEntity.h"

class ZrBuildingModel;
class ZrEventMessage;

class ZrBuildingEntity : public ZrEntity
{
public:
    enum EOpenState : u32
    {
        OPEN_STATE_CLOSED = 0,
        OPEN_STATE_OPEN = 1,
        OPEN_STATE_INSIDE = 2,
    };

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    // The object when it is a building entity (or a subclass); null otherwise.
    static ZrBuildingEntity* DynamicCast(ZrObject* object);
    static ZrBuildingEntity* DynamicCast(const ZrEventMessage& message);

    // The scene object when it is a building model; null otherwise.
    ZrBuildingModel* GetBuildingModel() const;
    // 1 while the model opens or is open, 2 inside, 0 otherwise (also without a model).
    u32 GetOpenState() const;
    bool IsBuildingOpen() const { return GetOpenState() == OPEN_STATE_OPEN; }
    // Mode 0 close, 1 open, 2 enter: the model's requested state (any other mode writes none), then the state event
    // with the mode, posted even without a model.
    void SetOpenState(u32 mode);
    void SetBuildingOpen(bool open) { SetOpenState(open ? OPEN_STATE_OPEN : OPEN_STATE_CLOSED); }
    // True from construction and whenever the building is told to close; its address is read by the sound.
    const bool* GetClosedFlag() const { return &m_bClosed; }

private:
    bool m_bClosed = true;
};
