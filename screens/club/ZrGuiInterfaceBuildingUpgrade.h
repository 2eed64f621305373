// ZrGuiInterfaceBuildingUpgrade: the 3D window in which the user chooses how a part of the club grounds is upgraded:
// up to three options of one upgrade branch with the chosen one's title, description and five feature lines.
// Closing it, by "Confirm" or by the movie's back action, hands the chosen option (the first unless another was
// clicked) to the environment upgrade manager. The upgrade type is the manager's branch, its version the level the
// branch has reached.
#pragma once

#include "app/ZrCameraController.h"
#include "career/upgrades/ZrEnvironmentUpgradeDefinitions.h"
#include "core/ZrRefPtr.h"
#include "core/ZrTask.h"
#include "gui/ZrGui3dInterface.h"

#include <vector>

class ZrEnvironmentUpgradeManager;
class ZrGuiButton;
class ZrGuiMultiIcon;
class ZrGuiRadioButton;
class ZrGuiWidget;

class ZrGuiInterfaceBuildingUpgrade : public ZrGui3dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    using Item = ZrEnvironmentUpgradeDefinitions::UpgradeItem;
    static constexpr u32 OPTION_COUNT = 3;
    static constexpr u8 NO_VERSION = 255;

    ZrGuiInterfaceBuildingUpgrade(ZrLevel* level, u32 upgradeType);
    ~ZrGuiInterfaceBuildingUpgrade() override;

    //--- the interface manager's calls
    // Status loading, then the layout job (on the main thread, as the movie reader shares the Flash manager).
    bool Initialise() override;
    void LoadLayoutJob();
    // The options of the level's upgrade manager shown, the first selected; completed.
    void MarkCompleted() override;
    void SetVisible(bool visible) override;
    // While the observer controller drives the level's camera, the owner's second camera controller takes it over.
    void Update() override;
    // Handlers removed, the model detached, the camera's return move started, the second camera controller
    // switched off (the camera goes back to the controller it took over from), the selected option committed.
    void Detach() override;

    //--- the window's steps over a widget tree (the layout's, or a test's)
    void Bind(ZrGuiWidget* root);
    void Unbind();
    // The manager's open choices for the branch at its level; the three buttons and icons; option 0 shown.
    void Prepare(ZrEnvironmentUpgradeManager* manager);
    // Nothing without a button; else its user value becomes the selected option and the details show it.
    void ShowOption(ZrGuiWidget* button);
    // Hands the selected option to the manager when the type is 0-11, its version is not 255 and the option exists.
    bool Commit(ZrEnvironmentUpgradeManager* manager);

    // The level the manager records for the branch; NO_VERSION for a type outside 0-11.
    static u8 RecordedVersion(const ZrEnvironmentUpgradeManager* manager, u32 type);

    u32 GetUpgradeType() const { return m_uType; }
    u32 GetSelectedOption() const { return m_uSelected; }
    const std::vector<const Item*>& GetOptions() const { return m_aOptions; }
    const Item* GetCommitted() const { return m_pCommitted; }
    void SetUpgradeManager(ZrEnvironmentUpgradeManager* manager) { m_pManager = manager; }
    // The owner's second camera controller (the club-grounds screen's); null leaves the observer in charge.
    void SetSecondCameraController(ZrCameraController* controller) { m_kSecondCamera = controller; }
    ZrCameraController* GetSecondCameraController() const { return m_kSecondCamera.Get(); }

private:
    void OnConfirm(ZrGuiWidget* widget, i32 value);
    void OnOption(ZrGuiWidget* widget, i32 value);
    static void OnBack(void* self, ZrGuiMovie* movie);
    void Close();
    // The upgrade manager and the taken-over controller are the level's: a close after it commits nothing.
    void OnLevelGone() override;
    ZrGuiWidget* Find(const char* name) const;

    u32 m_uSelected = 0;
    u32 m_uType;
    u8 m_uVersion = NO_VERSION;
    std::vector<const Item*> m_aOptions;
    ZrEnvironmentUpgradeManager* m_pManager = nullptr;
    const Item* m_pCommitted = nullptr;
    ZrRefPtr<ZrGuiMovie> m_kLoaded;
    // The load read no layout: the window says so and closes.
    bool m_bLayoutMissing = false;
    ZrRefPtr<ZrGuiWidget> m_kRoot;
    ZrGuiButton* m_pConfirm = nullptr;
    ZrGuiRadioButton* m_apOptions[OPTION_COUNT] = {};
    // The show sequence ran and no hiding undid it yet.
    bool m_bShown = false;
    ZrRefPtr<ZrCameraController> m_kSecondCamera;
    // The observer the second controller took the camera from; it gets the camera back at the close.
    ZrRefPtr<ZrCameraController> m_kTakenFrom;
    ZrTaskMemberJob<ZrGuiInterfaceBuildingUpgrade> m_kLoadJob{this, &ZrGuiInterfaceBuildingUpgrade::LoadLayoutJob};
};
