// ZrAudioPreferenceWindow: the club grounds' in-world audio console: a GUI movie shown on a mesh of the radio model
// with three volume sliders (effects, ambience, music), a check box that silences the music and an icon that shows
// it. The console is visible and live only while its building is open; slider changes act at once on the sound
// categories and nothing is written to the settings. The movie renders into a texture that the radio mesh's material
// shows; its 3D input router turns pointer rays on the model into movie input. Main thread only.
#pragma once

#include "core/ZrRefPtr.h"
#include "scene/ZrComponent.h"

class ZrBuildingEntity;
class ZrFlash3DInputRouter;
class ZrGuiMovie;
class ZrGuiWidget;
class ZrModel;

class ZrAudioPreferenceWindow : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrAudioPreferenceWindow();
    ~ZrAudioPreferenceWindow() override;

    // The level-component attach, then the set-up with the level; a failed set-up leaves no interface and still
    // attaches.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // Finds the building until it exists, then shows and resumes the movie while it is open, hides and pauses it
    // while it is closed.
    void Update(ZrUpdateContext& context) override;

    ZrGuiMovie* GetInterface() const { return m_kInterface.Get(); }
    ZrModel* GetModel() const { return m_kModel.Get(); }
    ZrBuildingEntity* GetBuilding() const { return m_kBuilding.Get(); }
    ZrFlash3DInputRouter* GetInputRouter() const { return m_kInputRouter.Get(); }

private:
    void SetUp(ZrLevel* level);
    void TearDown();
    ZrGuiWidget* FindWidget(const char* name) const;
    // The slider that changed: its value / 100 to its category, its value in decimal to its counter.
    void OnSliderChanged(ZrGuiWidget* slider, i32 value);
    // Ticked: music at 0 and the silenced icon; cleared: music at the music slider's value and the music icon.
    void OnCheckBoxChanged(ZrGuiWidget* checkBox, i32 ticked);
    void OnDoNothing(ZrGuiWidget* button, i32 value);

    ZrRefPtr<ZrGuiMovie> m_kInterface;
    ZrRefPtr<ZrModel> m_kModel;
    // Counted, so that a building that leaves the level is never read after it is gone.
    ZrRefPtr<ZrBuildingEntity> m_kBuilding;
    ZrRefPtr<ZrFlash3DInputRouter> m_kInputRouter;
    bool m_bJoypad = false;
    // The building's miss is logged once, not at every update while it is looked for.
    bool m_bReportedMissingBuilding = false;
};
