// ZrDialogueComponent: lets the user talk to a person of the club grounds: it loads the talks' sentences, asks a
// clicked person whether he accepts a dialogue, stops him, moves the camera in front of his face, switches the other
// input off and opens the talk interface; ending the dialogue moves the camera back and gives the input back.
#pragma once

#include "career/dialogue/ZrDialogManager.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "scene/ZrTransform.h"
#include "core/ZrVec3.h"
#include "scene/ZrComponent.h"

#include <utility>
#include <vector>

class ZrDialogueTextBalloon;
class ZrEntity;
class ZrGuiCameraController;
class ZrGuiInterface;
class ZrGuiInterfaceDialogue;
class ZrObject;
class ZrSceneObject;

class ZrDialogueComponent : public ZrLevelComponent
{
public:
    // The saved input state: bit 0 a state is saved, then one bit per input channel that was on.
    enum ESavedInput : u32
    {
        SAVED = 1u << 0,
        SAVED_DRAG_AND_DROP = 1u << 3,
        SAVED_INTERFACE = 1u << 4,
        SAVED_INTERFACE_OBJECT_CONTEXT = 1u << 5,
        SAVED_CAMERA = 1u << 6,
        SAVED_INPUT_EVENTS = 1u << 7,
    };

    // The click notification's event mask, passed through unchanged.
    static constexpr u32 CLICK_EVENT_MASK = 449;
    // The level's balloon entities, in the order they are prepared.
    static constexpr u32 BALLOON_ENTITY_COUNT = 8;
    static const char* const BALLOON_ENTITIES[BALLOON_ENTITY_COUNT];

    // Reads "Scripts\Dialogue\Dialogue.xml".
    ZrDialogueComponent();
    ~ZrDialogueComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Prepares the balloon scene ("Dialogue_CharacterBalloon" with its mesh "CharacterBalloon" and the text-balloon
    // layout), keeps the balloon entities' places and hides them, forgets a deactivated candidate and listens to
    // world clicks; false (logged) when the balloon scene cannot be prepared.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // Candidate tracking while no dialogue runs; the balloon opened once the person stands in his dialogue state.
    void Update(ZrUpdateContext& context) override;
    // A world click: a candidate is asked for a dialogue while none runs.
    void OnWorldClick();

    // Starts a dialogue when the person's reply to "TryDialogue" carries "Accepted" and he goes into his dialogue
    // state; false otherwise (nothing posted unless he accepted).
    bool StartDialogue(ZrEntity* person);
    void EndDialogue();
    bool IsDialogueRunning() const { return m_bDialogueRunning; }
    bool IsBalloonPending() const { return m_bBalloonPending; }
    // Set while the lockers' team talk runs; the component's own talks wait for its end.
    void SetBusy(bool busy) { m_bBusy = busy; }
    bool IsBusy() const { return m_bBusy; }
    ZrEntity* GetDialoguePerson() const { return m_pPerson; }

    // The dialogue camera's eye point: along the forward direction by ZR_DIALOGUE_CAM_OFFSET, raised by
    // ZR_DIALOGUE_CAM_HEIGHT.
    static ZrVec3 ComputeEyePoint(const ZrVec3& position, const ZrVec3& forward);
    // 0 "badPitch", 1 "normalPitch", 2 "goodPitch" (exact), 3 for any other text.
    static u32 GetPitchIndex(const ZrStringBase8& text);
    // What the balloon says once a question was picked: its answer for the person, or the question filled for him
    // when no answer is in range.
    static ZrString16 AnswerOrQuestion(const ZrQuestion& question, ZrEntity* person);

    // Saved once: a second save keeps the first; a restore without a saved state changes nothing.
    void SaveAndSwitchOffInput();
    void RestoreInput();
    u32 GetSavedInput() const { return m_uSavedInput; }

    // The stored world transform of a prepared balloon entity; null for any other object.
    const ZrTransform* GetBalloonTransform(const ZrObject* entity) const;
    ZrDialogueTextBalloon* GetBalloonRegistry() const { return m_kBalloonRegistry.Get(); }
    ZrGuiInterface* GetBalloonInterface() const { return m_kBalloonInterface.Get(); }
    ZrEntity* GetCandidate() const { return m_pCandidate; }

    void SetCameraController(ZrGuiCameraController* controller) { m_pCameraController = controller; }

    // The club grounds' highlight query (group, elapse time, range): the person of the group under the cursor, or
    // null. The game layer that holds the highlighted people installs it; without it nobody is a candidate.
    using HighlightQuery = ZrEntity* (*)(ZrComponentsTarget* level, ZrLabel8 group, f32 window, f32 range);
    static void SetHighlightQuery(HighlightQuery query) { s_pHighlightQuery = query; }
    static HighlightQuery GetHighlightQuery() { return s_pHighlightQuery; }
    ZrDialogManager& GetDialogManager() { return m_kTexts; }
    const std::vector<ZrDialogueComment>& GetComments() const { return m_kTexts.m_aComments; }

private:
    bool PrepareBalloonScene();
    void OpenBalloon();
    static void OnEntityDeactivated(void* self, void* entity, void* unused);
    static void OnClick(void* self, ZrObject* object, const ZrVec3& point, bool flag);
    static void OnChooseSentence(void* self, i32 mode, u32 index, i32 tone);
    static void OnLeave(void* self);

    ZrGuiCameraController* m_pCameraController = nullptr;
    ZrRefPtr<ZrDialogueTextBalloon> m_kBalloonRegistry;
    std::vector<std::pair<const ZrSceneObject*, ZrTransform>> m_kBalloonPlaces;
    ZrComponentsTarget* m_pDirectorLevel = nullptr;
    bool m_bClickSubscribed = false;
    bool m_bBusy = false;
    ZrDialogManager m_kTexts;
    ZrRefPtr<ZrGuiInterface> m_kBalloonInterface;
    ZrEntity* m_pPerson = nullptr;
    u32 m_uSavedInput = 0;
    bool m_bDialogueRunning = false;
    bool m_bCameraMoveStarted = false;
    bool m_bBalloonPending = false;
    ZrEntity* m_pCandidate = nullptr;

    static inline HighlightQuery s_pHighlightQuery = nullptr;
};
