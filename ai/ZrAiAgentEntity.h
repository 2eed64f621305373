// ZrAiAgentEntity: the entity every AI-driven inhabitant of the club grounds is (staff, journalists, supporters,
// vehicles): it creates and attaches its own path-finding, gomap, animation and AI components, carries the group
// labels by which scripts, spawners and finders select it, sets up its planners and sends their messages.
#pragma once

#include "app/ZrEntity.h"
#include "ai/ZrGomapComponent.h"
#include "ai/ZrPathFindingComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"

#include <vector>

class ZrGomap;
class ZrGomapAttributesMap;
class ZrGomapMessageManager;
class ZrLevel;
class ZrMesh;
class ZrUpdateContext;

class ZrAiAgentEntity : public ZrEntity
{
public:
    enum EFadeState : u32
    {
        FADE_STATE_VISIBLE = 0,
        FADE_STATE_HIDDEN = 1,
        FADE_STATE_FADING_IN = 2,
        FADE_STATE_FADING_OUT = 3,
        FADE_STATE_EMITTANCE_RISING = 4,
        FADE_STATE_EMITTANCE_FALLING = 5,
    };

    // One mesh of the model as the fade found it: its material's alpha and blending and its render priority.
    struct FadeMaterial
    {
        f32 m_fAlpha = 1.0f;
        bool m_bAlphaBlending = false;
        i32 m_iRenderPriority = 0;
        ZrMesh* m_kMesh = nullptr;
    };

    // Joins the group "Agent".
    ZrAiAgentEntity();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The object when its class is ZrAiAgentEntity or derived from it, else null.
    static ZrAiAgentEntity* DynamicCast(ZrObject* object);

    //--- own components: each created only while its member is null; attached in this order after the agent's own.
    // The persons make and attach their AI and animation components themselves (PostCreate).
    virtual void CreateOwnComponents();
    // Every attachment is tried; false when one failed (a missing or already attached component is no failure).
    virtual bool AttachOwnComponents();
    // After the game director placed the agent.
    virtual void OnPlaceChanged(ZrLabel8 place);
    virtual void CreatePathFindingComponent();
    virtual void CreateGomapComponent();

    ZrPathFindingComponent* GetPathFindingComponent() const { return m_kPathFindingComponent.Get(); }

    //--- groups, in insertion order, duplicates kept
    bool IsInGroup(ZrLabel8 group) const;
    void AddGroupLabel(ZrLabel8 group);
    // Removes the first equal label; false when absent.
    bool RemoveGroupLabel(ZrLabel8 group);
    const std::vector<ZrLabel8>& GetGroupLabels() const { return m_aGroupLabels; }
    const std::vector<ZrLabel8>& GetGroups() const { return m_aGroupLabels; }

    //--- planners
    // The gomap component's: the agent's own, else one attached to it.
    ZrGomapComponent* GetGomapComponent() const;
    // The main and idle gomaps of the gomap component; null without one.
    ZrGomap* GetGomap() const;
    ZrGomap* GetIdleGomap() const;
    // Starts the main gomap with the behaviour unless it runs it already; then the component checks its content.
    void InitialiseGomap(ZrLabel8 behaviour);
    void InitialiseIdleGomap(ZrLabel8 behaviour);
    void SetGomapSchedule(ZrLabel8 schedule);
    // Status effects of the main gomap: kind 2 for the agent's own, kind 3 for a place's.
    void AddGomapEffect(ZrLabel8 effect, bool flag);
    void AddPlaceEffect(ZrLabel8 effect, bool flag);
    // To the level object of that name label; false without a message manager, a level or such a receiver.
    bool SendGomapMessage(ZrLabel8 receiver, ZrLabel8 message);
    bool SendGomapMessageWithData(ZrLabel8 receiver, ZrLabel8 message, ZrGomapAttributesMap* data);
    ZrGomapMessageManager* GetGomapMessageManager() const;

    // The place the agent stands on; "Playground" until the game director keeps the agents' places.
    ZrLabel8 GetCurrentPlace() const { return m_kCurrentPlace; }
    void SetCurrentPlace(ZrLabel8 place) { m_kCurrentPlace = place; }

    // Puts a reused agent back into play at the position: planners reset, no deferred operation, visible.
    void ResetAt(const ZrVec3& position);

    //--- fading and glow, advanced by OnUpdate
    // Cuts any transition short, then shows or hides the scene object.
    void SetVisible(bool visible) override;
    // The deferred work of the frame, then the fade at the update time.
    void OnUpdate(ZrUpdateContext& context) override;
    // Requests only: the next update begins the transition. A refusal pokes the gomaps and answers false.
    virtual bool StartFadeIn(f32 duration);
    virtual bool StartFadeOut(f32 duration);
    bool IsFading() const { return m_eFadeState == FADE_STATE_FADING_IN || m_eFadeState == FADE_STATE_FADING_OUT; }
    bool StartEmittanceRise(f32 start, f32 duration);
    bool StartEmittanceFall(f32 start, f32 duration);
    void UpdateFade(f32 time);
    virtual void SetFadeProgress(f32 time, bool fadingIn);
    // Empties and refills the fade records from the current model; a scene object that is no model logs.
    void RebuildFadeMaterials();
    void SetFadeAlpha(f32 factor);
    void SetFadeBlending(bool on);
    // The persons' highlight glow; other agents have none.
    virtual void SetEmittanceGlow(f32 level);
    void PokeGomaps();
    void ResetFadeForVisibility(bool visible);
    EFadeState GetFadeState() const { return m_eFadeState; }
    EFadeState GetRequestedFadeState() const { return m_eRequestedFadeState; }
    const std::vector<FadeMaterial>& GetFadeMaterials() const { return m_aFadeMaterials; }

    // The level of the agent's activity; null without one.
    ZrLevel* GetAgentLevel() const;

    std::vector<ZrLabel8> m_aGroupLabels;
    // Counted, so that a component made but never attached is released with the agent (the components target
    // holds its own reference once attached).
    ZrRefPtr<ZrPathFindingComponent> m_kPathFindingComponent;
    ZrRefPtr<ZrGomapComponent> m_kGomapComponent;
    EFadeState m_eFadeState = FADE_STATE_VISIBLE;
    EFadeState m_eRequestedFadeState = FADE_STATE_VISIBLE;
    f32 m_fFadeStartTime = 0.0f;
    // The end of the running transition; the requested duration while a fade waits to begin.
    f32 m_fFadeEndTime = 0.0f;
    std::vector<FadeMaterial> m_aFadeMaterials;

private:
    ZrLabel8 m_kCurrentPlace{"Playground"};

    void InitialiseOne(ZrGomap* gomap, ZrLabel8 behaviour);
    void ClearTransition();
    // The transition's progress at the time; 1 when it has no length (never a division by zero).
    f32 Progress(f32 time) const;
    bool HasEnded(f32 time) const;
};
