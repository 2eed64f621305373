// ZrGuiInterfaceStadiumLockers and ZrGuiInterfaceStadiumLockers3D: the team talk before a match in the stadium
// lockers. The panel is a 2D movie with two buttons (start the talk, skip it) that the lockers manager enables and
// disables; the talk is a movie on the level model "Dialogue_Sentences" with three answers in the chosen tone, a
// tone selector and a back button while the camera looks at the players. Both post the lockers' events and tell the
// group "Players" what happened.
#pragma once

#include "career/dialogue/ZrDialogManager.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGui3dInterface.h"
#include "scene/ZrTransform.h"

#include <map>
#include <memory>

class ZrCameraController;
class ZrGameInputStateScope;
class ZrGuiButton;
class ZrGuiButtonGroup;
class ZrGuiIconButton;
class ZrGuiInterfaceStadiumLockers3D;
class ZrGuiWidget;
class ZrSceneObject;

// The pad triggers a lockers window reads in one update, and the input mode.
struct ZrLockersPadInput
{
    bool m_bJoypad = false;
    bool m_bA = false, m_bB = false, m_bX = false, m_bY = false;
};

class ZrGuiInterfaceStadiumLockers : public ZrGui2dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The models the talk moves, with their world transforms when first asked (not held: the level owns them).
    using SavedTransforms = std::map<ZrSceneObject*, ZrTransform>;

    // Reads the team-dialogue definition of the path.
    ZrGuiInterfaceStadiumLockers(ZrLevel* level, const ZrPath& definition);
    ~ZrGuiInterfaceStadiumLockers() override;

    //--- the interface manager's calls
    // The layout, its two buttons, then "Dialogue_Sentences" saved and hidden.
    bool Initialise() override;
    void Update() override;
    // Bottom centre of the window.
    void ResetScale() override;
    void Detach() override;
    // Disables both buttons.
    void OnClose() override { SetEnabled(false); }

    //--- the panel's steps
    // The buttons under the root (a test's tree, or the layout's).
    void Bind(ZrGuiWidget* root);
    void Unbind();
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_bEnabled; }
    // PAD_A starts, PAD_Y skips, each only in joypad mode and while its button is enabled.
    void OnPads(const ZrLockersPadInput& input);
    // Only while enabled; true when it acted.
    bool StartTalk();
    bool Skip();
    // The model's world transform is kept the first time (identity without a scene node).
    void SaveTransform(ZrSceneObject* model);

    ZrDialogManager& GetDefinition() { return m_kDefinition; }
    const SavedTransforms& GetSavedTransforms() const { return m_kSaved; }
    ZrGuiInterfaceStadiumLockers3D* GetTalk() const;
    void SetCameraController(ZrCameraController* controller) { m_pCamera = controller; }
    u32 GetPostedStarts() const { return m_uStarts; }
    u32 GetPostedSkips() const { return m_uSkips; }

private:
    void OnStart(ZrGuiWidget* widget, i32 value);
    void OnSkip(ZrGuiWidget* widget, i32 value);

    ZrRefPtr<ZrGui3dInterface> m_kTalk;
    bool m_bEnabled = true;
    ZrCameraController* m_pCamera = nullptr;
    ZrDialogManager m_kDefinition;
    ZrRefPtr<ZrGuiMovie> m_kMovie;
    ZrRefPtr<ZrGuiWidget> m_kRoot;
    ZrGuiButton* m_pStart = nullptr;
    ZrGuiButton* m_pSkip = nullptr;
    SavedTransforms m_kSaved;
    ZrLevel* m_pLevel = nullptr;
    u32 m_uStarts = 0, m_uSkips = 0;
};

class ZrGuiInterfaceStadiumLockers3D : public ZrGui3dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 ANSWER_COUNT = 3;

    ZrGuiInterfaceStadiumLockers3D(ZrLevel* level, ZrGuiInterfaceStadiumLockers* panel,
                                   ZrGuiInterfaceStadiumLockers::SavedTransforms* saved, ZrDialogManager* definition,
                                   ZrCameraController* camera);
    ~ZrGuiInterfaceStadiumLockers3D() override;

    //--- the interface manager's calls
    // The talk layout, a 3D movie on the board "Dialogue_Sentences", the anchors, the camera, tone 1, input
    // restricted, the talk run.
    bool Initialise() override;
    void Update() override;
    // The models' saved transforms back, handlers removed, input and the dialogue component released, camera back.
    void Detach() override;

    //--- the talk's steps
    // The widgets under the root (a test's tree, or the layout's), tone 1 and its texts.
    void Bind(ZrGuiWidget* root);
    void Unbind();
    // In joypad mode: PAD_A, PAD_B or PAD_Y answer, else PAD_X goes back; nothing while paused.
    void OnPads(const ZrLockersPadInput& input);
    void Answer();
    // "badPitch" 0, "normalPitch" 1, "goodPitch" 2; any other name keeps the tone.
    void SelectTone(const ZrStringBase8& button);
    void Back();
    // The answer's text in the selected tone; empty without it.
    ZrString16 GetAnswerText(u32 answer) const;

    u32 GetTone() const { return m_uTone; }
    u32 GetAnswers() const { return m_uAnswers; }
    u32 GetPostedEnds() const { return m_uEnds; }
    ZrGuiWidget* GetAnswerButton(u32 index) const { return index < ANSWER_COUNT ? m_apAnswers[index] : nullptr; }
    // The talk layout's movie; null before the attach or when it could not be loaded.
    ZrGuiMovie* GetTalkMovie() const { return m_kTalkMovie.Get(); }

private:
    void OnAnswer(ZrGuiWidget* widget, i32 value);
    void OnBack(ZrGuiWidget* widget, i32 value);
    static void OnTone(void* self, ZrGuiButtonGroup* group, ZrGuiButton* button);
    void Subscribe(ZrGuiWidget* button, bool answer, bool on);
    void ShowAnswers();
    void RestoreTransforms();
    void SetDialogueBusy(bool busy);

    ZrCameraController* m_pCamera;
    ZrDialogManager* m_pDefinition;
    ZrVec3 m_vCamera{0.0f, 0.0f, 0.0f}, m_vLookAt{0.0f, 0.0f, 0.0f}, m_vInterface{0.0f, 0.0f, 0.0f};
    u32 m_uTone = 1;
    ZrRefPtr<ZrGuiWidget> m_kRoot;
    ZrRefPtr<ZrGuiMovie> m_kTalkMovie;
    ZrGuiWidget* m_apAnswers[ANSWER_COUNT] = {};
    ZrGuiWidget* m_pBack = nullptr;
    ZrGuiWidget* m_pTones = nullptr;
    ZrGameInputStateScope* m_pInputScope = nullptr;
    ZrGuiInterfaceStadiumLockers* m_pPanel;
    ZrGuiInterfaceStadiumLockers::SavedTransforms* m_pSaved;
    u32 m_uAnswers = 0, m_uEnds = 0;
    bool m_bClosed = false;
};
