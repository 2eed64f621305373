// ZrGuiInterfaceBuildingUpgrade: the upgrade options of one branch, the chosen one's details and its commit on close.
#include "screens/club/ZrGuiInterfaceBuildingUpgrade.h"

#include "app/ZrCamera.h"
#include "app/ZrCameraController.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "club/upgrades/ZrEnvironmentUpgradeManager.h"
#include "core/ZrLogger.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiRadioButton.h"
#include "gui/ZrGuiWindow.h"
#include "game/presentation/ZrInterfaceObserverCameraController.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrGuiGeneric3dWindow.h"

namespace
{
const char* const OPTION_BUTTONS[ZrGuiInterfaceBuildingUpgrade::OPTION_COUNT] = {"building01", "building02",
                                                                                 "building03"};
const char* const OPTION_ICONS[ZrGuiInterfaceBuildingUpgrade::OPTION_COUNT] = {"building01Mi", "building02Mi",
                                                                               "building03Mi"};
const char* const FEATURE_LABELS[5] = {"featuresText01", "featuresText02", "featuresText03", "featuresText04",
                                       "featuresText05"};

template <class T>
T* UpgradeAs(ZrGuiWidget* widget)
{
    return widget ? ZrRttiKindCast<T>(widget) : nullptr;
}

void UpgradeSetLabel(ZrGuiWidget* widget, const ZrStringBase8& key)
{
    if (ZrGuiLabel* label = UpgradeAs<ZrGuiLabel>(widget))
        label->SetTextId(key);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceBuildingUpgrade, "ZrGuiInterfaceBuildingUpgrade", ZrGui3dInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiInterfaceBuildingUpgrade,
                             6 | ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR, nullptr)

ZrGuiInterfaceBuildingUpgrade::ZrGuiInterfaceBuildingUpgrade(ZrLevel* level, u32 upgradeType) : m_uType(upgradeType)
{
    SetName(ZrString8("BuildingUpgrade"));
    SetLevel(level);
    m_pManager = ZrEnvironmentUpgradeManager::FindInLevel(level);
}

ZrGuiInterfaceBuildingUpgrade::~ZrGuiInterfaceBuildingUpgrade()
{
    WaitLoadJob();
    Unbind();
}

u8 ZrGuiInterfaceBuildingUpgrade::RecordedVersion(const ZrEnvironmentUpgradeManager* manager, u32 type)
{
    if (!manager || type >= UPGRADE_BRANCH_COUNT)
        return NO_VERSION;
    return manager->m_uCurrentLevel[type];
}

bool ZrGuiInterfaceBuildingUpgrade::Initialise()
{
    SetStatus(ASYNCHRONOUS_LOADING);
    StartLoadJob(&m_kLoadJob);
    return true;
}

void ZrGuiInterfaceBuildingUpgrade::LoadLayoutJob()
{
    m_kLoaded = LoadGuiFile(ZrPath(u"Flash\\Gui\\BuildingUpgrade\\ZrGuiBuildingUpgrade.xml"));
    m_bLayoutMissing = !m_kLoaded;
    if (m_kLoaded)
        Bind(m_kLoaded->GetWindow());
    SetStatus(LOADED);
}

void ZrGuiInterfaceBuildingUpgrade::MarkCompleted()
{
    if (m_kLoaded && GetItemCount() == 0 && AddOnPickModel(m_kLoaded.Get(), nullptr, 1))
        SetCancelDelegate(m_kLoaded.Get(), &OnBack, this);
    Prepare(m_pManager);
    ZrGui3dInterface::MarkCompleted();
    ZrGuiGeneric3dWindow::ShowAtCompletion(*this);
}

void ZrGuiInterfaceBuildingUpgrade::SetVisible(bool visible)
{
    ZrGui3dInterface::SetVisible(visible);
    ZrGuiGeneric3dWindow::Placement placement;
    placement.m_pLevel = GetLevel();
    placement.m_pModel = GetItemCount() ? GetItem(0).m_kModel->GetSceneGraphRoot() : nullptr;
    placement.m_pVolume = "BuildingUpgradeInterfaceTargetVolume";
    placement.m_pCamera = "BuildingUpgradeInterfaceCameraTargetVolume";
    ZrGuiGeneric3dWindow::RunSequenceOnChange(*this, visible, placement, m_bShown);
}

void ZrGuiInterfaceBuildingUpgrade::Update()
{
    ZrGui3dInterface::Update();
    if (ZrGuiGeneric3dWindow::RefuseWithoutLayout(*this, m_bLayoutMissing,
                                                  "Flash/Gui/BuildingUpgrade/ZrGuiBuildingUpgrade.xml"))
        return;
    ZrLevel* level = GetLevel();
    ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
    ZrCameraController* active = camera ? camera->GetActiveController() : nullptr;
    if (!m_kSecondCamera || !active || active == m_kSecondCamera.Get() ||
        !ZrRttiKindCast<ZrInterfaceObserverCameraController>(active))
        return;
    m_kTakenFrom = active;
    camera->SetActiveController(m_kSecondCamera.Get());
}

void ZrGuiInterfaceBuildingUpgrade::Detach()
{
    SetVisible(false);
    ZrGuiGeneric3dWindow::FinishClose(*this);
    // The return move may have taken the camera already; otherwise the observer gets it back.
    if (ZrCamera* camera = GetLevel() ? GetLevel()->GetActiveCamera() : nullptr;
        camera && m_kSecondCamera && camera->GetActiveController() == m_kSecondCamera.Get())
        camera->SetActiveController(m_kTakenFrom.Get());
    m_kTakenFrom = nullptr;
    m_bShown = false;
    Unbind();
    ZrGui3dInterface::Detach();
    Commit(m_pManager);
}

void ZrGuiInterfaceBuildingUpgrade::OnLevelGone()
{
    m_pManager = nullptr;
    m_kTakenFrom = nullptr;
    m_kSecondCamera = nullptr;
}

ZrGuiWidget* ZrGuiInterfaceBuildingUpgrade::Find(const char* name) const
{
    return m_kRoot ? m_kRoot->FindChild(ZrString8(name)) : nullptr;
}

void ZrGuiInterfaceBuildingUpgrade::Bind(ZrGuiWidget* root)
{
    Unbind();
    m_kRoot = root;
    if (!root)
        return;
    m_pConfirm = UpgradeAs<ZrGuiButton>(Find("Confirm"));
    if (m_pConfirm)
        m_pConfirm->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiInterfaceBuildingUpgrade::OnConfirm>(this));
    else
        ZR_LOG_ERROR("%s", "Unable to find Confirm GUI widget\n");
    for (u32 i = 0; i < OPTION_COUNT; ++i) {
        m_apOptions[i] = UpgradeAs<ZrGuiRadioButton>(Find(OPTION_BUTTONS[i]));
        if (m_apOptions[i])
            m_apOptions[i]->AddButtonHandler(ZrGuiButton::EVENT_CLICK,
                                             ZrBind<&ZrGuiInterfaceBuildingUpgrade::OnOption>(this));
        else
            ZR_LOG_ERROR("Unable to find %s GUI widget\n", OPTION_BUTTONS[i]);
    }
}

void ZrGuiInterfaceBuildingUpgrade::Unbind()
{
    if (m_pConfirm)
        m_pConfirm->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK,
                                        ZrBind<&ZrGuiInterfaceBuildingUpgrade::OnConfirm>(this));
    m_pConfirm = nullptr;
    for (ZrGuiRadioButton*& option : m_apOptions) {
        if (option)
            option->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK,
                                        ZrBind<&ZrGuiInterfaceBuildingUpgrade::OnOption>(this));
        option = nullptr;
    }
    m_kRoot = nullptr;
}

void ZrGuiInterfaceBuildingUpgrade::Prepare(ZrEnvironmentUpgradeManager* manager)
{
    m_aOptions.clear();
    m_uVersion = RecordedVersion(manager, m_uType);
    if (manager && m_uVersion != NO_VERSION)
        manager->CollectOpenChoices(m_uType, m_uVersion, m_aOptions);
    for (u32 i = 0; i < OPTION_COUNT; ++i) {
        ZrGuiRadioButton* button = m_apOptions[i];
        if (!button)
            continue;
        if (i >= m_aOptions.size()) {
            button->SetDisabled(true);
            continue;
        }
        ZrRttiArg value;
        value.Set<u32>(ZrRttiType<u32>::Get(), i);
        button->SetUserValue(value);
        const Item& option = *m_aOptions[i];
        const auto& definitions = manager->GetDefinitions();
        const auto* upgrade = definitions.FindUpgrade(option.m_eType);
        const auto* version = upgrade ? definitions.FindVersion(*upgrade, manager->GetTargetVersion(option)) : nullptr;
        if (ZrGuiMultiIcon* icon = UpgradeAs<ZrGuiMultiIcon>(Find(OPTION_ICONS[i])); icon && version)
            icon->SetIcon(version->m_iIcon);
    }
    if (m_apOptions[0] && !m_aOptions.empty()) {
        ShowOption(m_apOptions[0]);
        m_apOptions[0]->SetFlashPropertyBool(ZrGuiButton::PROPERTY_SELECTED, true);
    }
}

void ZrGuiInterfaceBuildingUpgrade::ShowOption(ZrGuiWidget* button)
{
    if (!button)
        return;
    const u32 index = static_cast<u32>(ZrRttiArg::GetIntegerValue(&button->GetUserValue()));
    m_uSelected = index;
    if (index >= m_aOptions.size() || !m_pManager)
        return;
    const Item& option = *m_aOptions[index];
    const auto& definitions = m_pManager->GetDefinitions();
    const auto* upgrade = definitions.FindUpgrade(option.m_eType);
    if (upgrade) {
        UpgradeSetLabel(Find("buildingTitleText"), upgrade->m_strName);
        UpgradeSetLabel(Find("buildingText"), upgrade->m_strDescription);
    }
    const auto* version = upgrade ? definitions.FindVersion(*upgrade, m_pManager->GetTargetVersion(option)) : nullptr;
    for (u32 line = 0; line < 5; ++line)
        UpgradeSetLabel(Find(FEATURE_LABELS[line]), version ? version->m_strTexts[line] : ZrString8());
    if (m_pConfirm) {
        m_pConfirm->SetDisabled(false);
        m_pConfirm->SetVisible(true);
    }
}

bool ZrGuiInterfaceBuildingUpgrade::Commit(ZrEnvironmentUpgradeManager* manager)
{
    if (!manager || m_uType >= UPGRADE_BRANCH_COUNT || m_uVersion == NO_VERSION || m_uSelected >= m_aOptions.size())
        return false;
    m_pCommitted = m_aOptions[m_uSelected];
    // Committed once: a second close finds the options gone.
    m_aOptions.clear();
    manager->ApplyUpgrade(m_uType, m_pCommitted, m_uVersion);
    return true;
}

void ZrGuiInterfaceBuildingUpgrade::Close()
{
    if (ZrGuiManager* manager = ZrGuiManager::Get(); manager && manager->IsOpen(this))
        manager->CloseInterface(this);
    else
        Detach();
}

void ZrGuiInterfaceBuildingUpgrade::OnConfirm(ZrGuiWidget*, i32)
{
    Close();
}

void ZrGuiInterfaceBuildingUpgrade::OnOption(ZrGuiWidget* widget, i32)
{
    ShowOption(widget);
}

void ZrGuiInterfaceBuildingUpgrade::OnBack(void* self, ZrGuiMovie*)
{
    static_cast<ZrGuiInterfaceBuildingUpgrade*>(self)->Close();
}
