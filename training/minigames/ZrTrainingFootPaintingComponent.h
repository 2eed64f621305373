// ZrTrainingFootPaintingComponent: a super training in which every player sits on the chair in front of a canvas and
// paints with his feet. Canvases keep the location's order, so that "the first free canvas" is the same in every run.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <vector>

class ZrTrainingFootPaintingComponent : public ZrTrainingExerciseComponent
{
public:
    struct Canvas
    {
        ZrEntity* m_pCanvas = nullptr;
        ZrPlayerBaseEntity* m_pPlayer = nullptr;
        // The location's object tagged with the canvas's "Chair" parameter; null without one.
        ZrEntity* m_pChair = nullptr;
        ZrLabel8 m_kPaintAnimation;
    };

    ZrTrainingFootPaintingComponent();
    ~ZrTrainingFootPaintingComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void Update(ZrUpdateContext& context) override;
    // The base's attach, then the canvases and their chairs.
    bool OnTargetAttach() override;
    // The canvases are laid out by the location itself.
    void SetStartPosition(const ZrVec3&, const ZrVec3&) override {}
    // Refused for a player already in it and when no canvas is free; he sits down on the free canvas's chair.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    // Seated, his rounds start and he paints the canvas.
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override;

    const std::vector<Canvas>& GetCanvases() const { return m_kCanvases; }
    const Canvas* FindCanvas(const ZrPlayerBaseEntity* player) const;

protected:
    // The painter's current interaction with chair and canvas stops.
    virtual void StopInteraction(ZrPlayerBaseEntity* player);

private:
    Canvas* FindCanvasOf(const ZrPlayerBaseEntity* player);

    std::vector<Canvas> m_kCanvases;
};
