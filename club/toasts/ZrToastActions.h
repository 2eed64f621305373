// ZrToastActions: the four click actions of the club grounds. Each finds the classes it needs among the level's
// components by class at the moment of the click; a missing one makes its step do nothing.
#pragma once

#include "club/toasts/ZrToast.h"

// Selects a person (the persons context follows it) or shows a building (the buildings context), when the level
// has a game director.
class ZrSelectObjectToastAction : public ZrToastAction
{
public:
    ZrSelectObjectToastAction(ZrToastManager* manager, ZrObject* entity) : ZrToastAction(manager), m_pEntity(entity) {}
    void Execute() override;
    void SetTarget(ZrObject* entity) override { m_pEntity = entity; }

    ZrObject* m_pEntity;
};

// The same, then the club-grounds interface shows the entity (its portrait in the game HUD).
class ZrSelectObjectInGuiToastAction : public ZrSelectObjectToastAction
{
public:
    using ZrSelectObjectToastAction::ZrSelectObjectToastAction;
    void Execute() override;
};

// The club-grounds interface opens the training interface of a location category.
class ZrOpenTrainingLocationToastAction : public ZrToastAction
{
public:
    ZrOpenTrainingLocationToastAction(ZrToastManager* manager, u32 category)
        : ZrToastAction(manager), m_uCategory(category)
    {
    }
    void Execute() override;

    u32 m_uCategory;
};

// The ground-orbit controller of the level's active camera focuses on the named level object.
class ZrFocusObjectToastAction : public ZrToastAction
{
public:
    ZrFocusObjectToastAction(ZrToastManager* manager, const ZrStringBase8& objectName)
        : ZrToastAction(manager), m_strObjectName(objectName)
    {
    }
    void Execute() override;

    ZrString8 m_strObjectName;
};
