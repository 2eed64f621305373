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
#include "scene/ZrMesh.h"

#include <functional>
#include <unordered_map>
#include <vector>

class EnMaterialProperty;
class ZrFsmComponent;
class ZrGameDirector;
class ZrGomap;
class ZrGomapAttributesMap;
class ZrGomapMessageManager;
class ZrInteractionsManager;
class ZrLevel;
class ZrObject;
class ZrSceneObject;
class ZrString16;
class ZrStringBase8;
class ZrUpdateContext;

class ZrAiAgentEntity : public ZrEntity
{
public:
    enum EFadeState : u8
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
        // The property the alpha was last written into, while no material changed its properties since.
        EnMaterialProperty* m_pAlphaProperty = nullptr;
    };

    // A named look and behaviour: the AI component, the animation component and the model; a null part keeps what
    // the agent has.
    struct VisualMode
    {
        ZrLabel8 m_kLabel;
        ZrRefPtr<ZrFsmComponent> m_kAiComponent;
        ZrRefPtr<ZrFsmComponent> m_kAnimationComponent;
        ZrRefPtr<ZrSceneObject> m_kModel;
        // Makes the model at the mode's first use, while none is made yet.
        std::function<ZrRefPtr<ZrSceneObject>()> m_fMakeModel;
    };
    enum EVisualModeOperation : u8
    {
        VISUAL_MODE_OPERATION_SET = 0,
        VISUAL_MODE_OPERATION_PUSH = 1,
        VISUAL_MODE_OPERATION_POP = 2,
        VISUAL_MODE_OPERATION_NONE = 3,
    };

    // Joins the group "Agent".
    ZrAiAgentEntity();
    ~ZrAiAgentEntity() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The object when its class is ZrAiAgentEntity or derived from it, else null.
    static ZrAiAgentEntity* DynamicCast(ZrObject* object);

    //--- own components: each created only while its member is null; attached in this order after the agent's own.
    // The persons make their AI and animation components themselves (PostCreate).
    // The set-up before the agent joins an activity of its level: the fade records from the model, the own
    // components, their attachment. False when an attachment failed.
    virtual bool PrepareForLevel();
    // The path-finding and gomap components, then the mode "Default" from the present parts unless registered.
    virtual void CreateOwnComponents();
    // Path-finding, gomap, animation and AI, each at the end of the update order. Every attachment is tried; false
    // when one failed (a missing or already attached component is no failure).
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

    // The game director of the agent's level; null without an activity or a director.
    ZrGameDirector* GetGameDirector() const;
    // The level's interactions manager, or null.
    ZrInteractionsManager* GetInteractionsManager() const;
    // Leaves every interaction of the level first: they must not go on with someone no longer there.
    bool DetachFromLevel(bool value) override;
    // The place the game director keeps for the agent: the null label while it keeps none, and without a director
    // (then with the warning "Game Director not available\n").
    ZrLabel8 GetCurrentPlace() const;
    // The game director places the agent; nothing without a director.
    void SetCurrentPlace(ZrLabel8 place);

    // Puts a reused agent back into play at the position: planners reset, no deferred operation, visible.
    void ResetAt(const ZrVec3& position);

    // The timed mode request: once the seconds have passed on the agent's update clock (counted from its next
    // update), the agent takes its current visual mode again (nothing with an empty stack; a locked AI defers it as
    // any mode change). A newer request replaces an older one; ResetAt drops it. False (logged) for a negative or
    // not-a-number time.
    bool RequestTimedMode(f32 seconds);
    bool HasTimedModeRequest() const { return m_bTimedModeRequested; }

    //--- visual modes: a registry that only grows and a stack whose top is the current mode
    // Each part from its text: a registered mode's label takes that mode's part, an empty text none, an AI or
    // animation text a class derived from ZrFsmComponent (any other class is refused and the mode with it, one
    // line), a model text an object-stream file's first scene object. False when the label is registered already.
    bool RegisterVisualMode(ZrLabel8 mode, const ZrStringBase8& ai, const ZrStringBase8& animation,
                            const ZrString16& model);
    bool RegisterVisualModeModel(ZrLabel8 mode, const ZrStringBase8& ai, const ZrStringBase8& animation,
                                 ZrSceneObject* model);
    // A look that may never be shown is made only at the mode's first use (set, pushed, or its parts asked for), by
    // the maker, once; a maker that gives no model leaves the mode without one. False, and nothing changed, when the
    // label is registered or without a maker.
    bool RegisterVisualModeModelMaker(ZrLabel8 mode, std::function<ZrRefPtr<ZrSceneObject>()> maker);
    // Whether the mode's model is still to be made (false for an unknown mode).
    bool IsVisualModeModelPending(ZrLabel8 mode) const;
    // False, and nothing changed, when the label is registered.
    bool AddVisualMode(ZrLabel8 mode, ZrFsmComponent* ai, ZrFsmComponent* animation, ZrSceneObject* model);
    bool HasVisualMode(ZrLabel8 mode) const;
    // Plain pointers; false with the outputs untouched when the label is not registered.
    bool GetVisualModeParts(ZrLabel8 mode, ZrFsmComponent** ai, ZrFsmComponent** animation,
                            ZrSceneObject** model) const;
    // The null label while the stack is empty.
    ZrLabel8 GetCurrentVisualMode() const;
    // Not immediate while the change is deferred: only the last request is kept, for a later frame.
    void SetVisualMode(ZrLabel8 mode, bool immediate);
    void PushVisualMode(ZrLabel8 mode, bool immediate);
    // The bottom entry stays ("Empty visual mode stack").
    void PopVisualMode(bool immediate);
    // The deferred request, once the deferral ends.
    void RunPendingVisualModeOperation();
    virtual bool IsVisualModeChangeDeferred() const { return false; }
    // Swaps the parts the record names; a failed detach or attach keeps the old component (a warning). A person's
    // new components take over the old ones' state; kept ones rebind to a new model.
    bool ApplyVisualMode(const VisualMode& mode);
    // Around a model switch: the glow off, full alpha and the place left before; the place entered again and the
    // fade records taken from the new model after.
    virtual void OnBeforeModelChange();
    virtual void OnAfterModelChange();
    u32 GetVisualModeStackSize() const { return u32(m_aVisualModeStack.size()); }
    EVisualModeOperation GetPendingVisualModeOperation() const { return m_ePendingVisualModeOperation; }
    // The mode "Default" from the agent's present parts, set.
    void SetUpDefaultVisualMode();
    ZrFsmComponent* GetAgentAiComponent() const { return m_kAiComponent.Get(); }
    ZrFsmComponent* GetAgentAnimationComponent() const { return m_kAnimationComponent.Get(); }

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

    // What every update reads comes first, in single bytes beside the entity's own members: a settled agent's
    // update then reads no cache line a plain entity's does not.
    EFadeState m_eFadeState = FADE_STATE_VISIBLE;
    EFadeState m_eRequestedFadeState = FADE_STATE_VISIBLE;

private:
    EVisualModeOperation m_ePendingVisualModeOperation = VISUAL_MODE_OPERATION_NONE;
    // The timed mode request: the seconds asked for until its first update, then the update time it is due.
    bool m_bTimedModeRequested = false;
    bool m_bTimedModeArmed = false;
    f32 m_fTimedModeTime = 0.0f;

public:
    f32 m_fFadeStartTime = 0.0f;
    // The end of the running transition; the requested duration while a fade waits to begin.
    f32 m_fFadeEndTime = 0.0f;
    // The materials' property count when the records' alpha properties were found; none while never found.
    u64 m_uFadePropertyGeneration = NO_FADE_PROPERTY_GENERATION;
    static constexpr u64 NO_FADE_PROPERTY_GENERATION = ~u64(0);

    std::vector<ZrLabel8> m_aGroupLabels;
    // Counted, so that a component made but never attached is released with the agent (the components target
    // holds its own reference once attached).
    ZrRefPtr<ZrPathFindingComponent> m_kPathFindingComponent;
    ZrRefPtr<ZrGomapComponent> m_kGomapComponent;
    std::vector<FadeMaterial> m_aFadeMaterials;
    // The fade's own wrappers of the model's meshes that the model does not list (a graph read from a file).
    std::vector<ZrRefPtr<ZrMesh>> m_aFadeMeshes;
    // Their model, held while they point at it.
    ZrRefPtr<ZrSceneObject> m_kFadeModel;

protected:
    // The agent's AI and animation components; kinds of agent read them with their own types.
    ZrRefPtr<ZrFsmComponent> m_kAiComponent;
    ZrRefPtr<ZrFsmComponent> m_kAnimationComponent;

private:
    // Mutable: a mode's model made at its first use, even by a reader, is still the same mode.
    mutable std::unordered_map<u32, VisualMode> m_kVisualModes;
    std::vector<VisualMode> m_aVisualModeStack;
    ZrLabel8 m_kPendingVisualMode;
    void RunTimedModeRequest(f32 time);
    // The place the agent left for a model switch, entered again after it (not counted: places outlive people).
    ZrObject* m_pPlaceAcrossModelChange = nullptr;

    // A class-name part; null for an empty text, false (logged) for a class that is no state-machine component.
    bool ResolveFsmPart(const ZrStringBase8& text, bool ai, ZrRefPtr<ZrFsmComponent>& out) const;
    // A component swapped for another at the old one's place in the update order.
    bool SwapComponent(ZrFsmComponent* old, ZrFsmComponent* replacement);

    void InitialiseOne(ZrGomap* gomap, ZrLabel8 behaviour);
    void ClearTransition();
    // The transition's progress at the time; 1 when it has no length (never a division by zero).
    f32 Progress(f32 time) const;
    bool HasEnded(f32 time) const;
};
