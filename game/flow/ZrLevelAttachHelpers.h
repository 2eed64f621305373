// ZrLevelAttachHelpers: the four helpers a game screen hands its level before the level document's objects attach:
// they give entities the screen's update priority, list buildings for the camera to follow, take lights' shadow
// generators away and give the level camera the level's camera bounding volume to collide with.
#pragma once

#include "app/ZrLevel.h"

class ZrLevelScreen;

class ZrLevelAttachHelpers
{
public:
    // An entity's update priority in the level's main activity becomes the helper's.
    class SetEntitiesPriorityHelper : public ZrLevel::AttachHelper
    {
    public:
        explicit SetEntitiesPriorityHelper(u32 priority = 0) : m_uPriority(priority) {}
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool PreAttach(ZrLevel*, ZrObject*) override { return true; }
        void PostAttach(ZrLevel* level, ZrObject* object) override { Visit(level, object); }
        void Visit(ZrLevel* level, ZrObject* object);

        u32 m_uPriority;
    };

    // A building entity joins the level screen's followable entities, unsorted.
    class SetFollowableBuildingsHelper : public ZrLevel::AttachHelper
    {
    public:
        explicit SetFollowableBuildingsHelper(ZrLevelScreen* screen = nullptr) : m_pScreen(screen) {}
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool PreAttach(ZrLevel*, ZrObject*) override { return true; }
        void PostAttach(ZrLevel* level, ZrObject* object) override { Visit(level, object); }
        void Visit(ZrLevel* level, ZrObject* object);

        // The screen owns the level that runs the helper.
        ZrLevelScreen* m_pScreen;
    };

    // A dynamic effect, or an entity whose scene object is one, loses its shadow generator.
    class DropShadowGeneratorsHelper : public ZrLevel::AttachHelper
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool PreAttach(ZrLevel*, ZrObject*) override { return true; }
        void PostAttach(ZrLevel* level, ZrObject* object) override { Visit(level, object); }
        void Visit(ZrLevel* level, ZrObject* object);
    };

    // The bounding volume named "CameraBoundingVolume" joins the collision object of the active camera's graph.
    class CameraCollisionHelper : public ZrLevel::AttachHelper
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool PreAttach(ZrLevel*, ZrObject*) override { return true; }
        void PostAttach(ZrLevel* level, ZrObject* object) override { Visit(level, object); }
        void Visit(ZrLevel* level, ZrObject* object);
    };
};
