// ZrBasicPlayerAiComponent: the person AI of a footballer, between the club world's person AI and the match player
// AI: which mode his entity is in (match, training, free) and the inherited update, attach and reset that run before
// the player AI's own.
#pragma once

#include "platform/ZrTypes.h"
#include "ai/ZrPersonAiComponent.h"
#include "core/ZrLabel.h"

class ZrPlayerEntity;

class ZrBasicPlayerAiComponent : public ZrPersonAiComponent
{
public:
    ZrBasicPlayerAiComponent();
    ~ZrBasicPlayerAiComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

protected:
    // The match's people keep their recorded animation requests; their tasks play the animations. A player in
    // training plays his drills' animations of the database as any person does, so that their ends reach his tasks.
    bool UsesXmlAnimation(ZrLabel8 animation) const override;

public:
    // The match places its people itself: no root motion, and "wait" leaves the animation to the match's tasks.
    bool WalksByRootMotion() const override { return false; }
    // An ill player off the match sneezes when his countdown has run out; "wait" then stays with the match's tasks.
    bool UpdateWait() override;
    // An ill player stands still while he sneezes; off the match he sneezes at the step once his countdown ran out.
    bool MoveAlongPath(bool playAnimation) override;
    // In a dialogue a standing player holds the stance of his mood ("MOODSTANCE" with his mood's label), turned
    // toward his direction target; a seated one is the person's.
    bool UpdateDialogue() override;
    // The mood label of his stance: his animation's mood index, "neutral" for anyone who is no player.
    ZrLabel8 GetMoodStanceLabel() const;

    // The owner when it is a ZrPlayerEntity, else null.
    ZrPlayerEntity* GetPlayerEntity() const;
    // A player entity in mode 2.
    bool IsInMatch() const;
    // Mode 1, or no player entity.
    virtual bool IsInTraining() const;
    // Mode 0, or no player entity.
    virtual bool IsFree() const;

    // The step's times, then the current AI state's handler.
    void Update(ZrUpdateContext& context) override;
    bool OnTargetAttach() override;
    // Back to "wait" with no queued state and the per-state values of an entry.
    void Reset() override;
    // Counted, so that a movement the training tasks ask while hearing the end of the last one stands.
    bool GoThroughPath(const std::vector<ZrPathNode::Point>& path, const ZrVec3& finalDirection, bool immediate,
                       u32 speed, bool usePathFinder, i32 pathMode) override;
    // A path of a player in training ends: his training tasks hear it while the AI still follows it; a movement
    // they ask then is kept instead of the wait that follows a path.
    void OnPathFinished(bool keepState) override;

    //--- sneezing: the countdown runs down by the level's game time while the player is ill
    f32 GetSneezeCountdown() const { return m_fSneezeCountdown; }
    void SetSneezeCountdown(f32 seconds) { m_fSneezeCountdown = seconds; }
    // Ill (light or hard), not in a match: a match's people play what their tasks choose.
    bool IsSneezingIll() const;

private:
    void Sneeze();
    // The countdown of the player's illness ("INJURY_LIGHT_ILL" or "INJURY_HARD_ILL"); any other leaves it.
    void ResetSneezeCountdown();

    u32 m_uMovements = 0;
    f32 m_fLastTime = 0.0f;
    f32 m_fSneezeCountdown = 0.0f;
};
