// ZrGuiInterfaceLegend: the resources read backwards, the category choice, and the show and hide that pause the
// screen, switch the camera and input off and back.
#include "gui/ZrGuiInterfaceLegend.h"

#include "app/ZrCamera.h"
#include "app/ZrCameraController.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrLevel.h"
#include "app/ZrScreen.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiRegistrations.h"
#include "rtti/ZrEventId.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

namespace
{
const char* const LEGEND_LOCKED_GROUPS[ZrGuiInterfaceLegend::LOCKED_GROUP_COUNT] = {
    "DRAG_AND_DROP", "INTERFACE_OBJECT_CONTEXT", "CAMERA", "MATCH_TRIGGERS"};
const char16_t* const LEGEND_RESOURCES = u".\\Flash\\Gui\\Misc\\ZrGuiLegendResources.xml";
const char16_t* const LEGEND_GUI_FILE = u"Flash\\Gui\\Misc\\ZrGuiLegend.xml";

ZrInputChannel* LegendChannel(const char* name)
{
    ZrInputManager* input = ZrInputManager::Instance();
    return input ? input->FindChannelByName(ZrString8(name)) : nullptr;
}

// A 16-bit text setting as 8-bit text (low 8 bits of each unit); empty, with the settings' line, when missing.
ZrString8 LegendText(const ZrString16& key)
{
    // The texts come from the language files: read as the other texts are, with any writer's rights (a read
    // without the language files' rights would end the game).
    ZrString8 name;
    name.FromString16(key);
    ZrString8 text;
    if (ZrSettings::GetType(name.CStr()) == ZrSettings::TYPE_ASCII) {
        ZrStringBase8 view;
        if (ZrSettings::GetValue64(name.CStr(), ZrSettings::RIGHTS_MASK, &view))
            text = ZrString8(view);
        return text;
    }
    ZrStringBase16 view;
    if (ZrSettings::GetValue64(name.CStr(), ZrSettings::RIGHTS_MASK, &view))
        text.FromString16(view);
    return text;
}

// An unsigned setting; 0 when it cannot be read.
f32 LegendIcon(const ZrString16& key)
{
    ZrString8 name;
    name.FromString16(key);
    u32 value = 0;
    if (!ZrSettings::GetValue32(name.CStr(), ZrSettings::RIGHTS_CONFIG, &value))
        value = 0;
    return f32(value);
}
} // namespace

// Made by its screen with the level: no create functions.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceLegend, "ZrGuiInterfaceLegend", ZrGui2dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiInterfaceLegend, 7, nullptr)

ZrGuiInterfaceLegend::ZrGuiInterfaceLegend(ZrLevel* level, ZrScreen* screen) : m_pLevel(level), m_pScreen(screen)
{
    if (m_pLevel)
        m_pLevel->GetDestroyingDelegates().Add(ZrDelegate(this, &OnLevelDestroying));
}

ZrGuiInterfaceLegend::~ZrGuiInterfaceLegend()
{
    if (m_pLevel)
        m_pLevel->GetDestroyingDelegates().Remove(ZrDelegate(this, &OnLevelDestroying));
}

void ZrGuiInterfaceLegend::OnLevelDestroying(void* self, void* level, void*)
{
    // A legend waiting in the close queue may outlive its screen and level: it forgets both, and the camera it
    // would have given back goes with the level.
    auto* legend = static_cast<ZrGuiInterfaceLegend*>(self);
    if (legend->m_pLevel != level)
        return;
    legend->m_pLevel = nullptr;
    legend->m_pScreen = nullptr;
    legend->m_kSavedController = nullptr;
}

bool ZrGuiInterfaceLegend::LoadResources(const ZrPath& path)
{
    m_kCategoryTitles.clear();
    m_kCategoryEntries.clear();
    ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = documents ? documents->GetDocument(path) : ZrRefPtr<ZrXmlNode>();
    if (!root || !(root->GetName() == u"config"))
        return false;
    // Visited from the last child to the first, as the lists are shown.
    for (u32 i = root->GetChildCount(); i-- > 0;) {
        const ZrXmlNode* category = root->GetChild(i);
        if (!(category->GetName() == u"category"))
            break;
        ZrString16 name;
        category->GetAttribute(u"name", name);
        m_kCategoryTitles.push_back(LegendText(name));
        std::vector<Entry> entries;
        for (u32 n = category->GetChildCount(); n-- > 0;) {
            const ZrXmlNode* entry = category->GetChild(n);
            ZrString16 icon, description;
            entry->GetAttribute(u"icon", icon);
            entry->GetAttribute(u"description", description);
            entries.push_back(Entry{LegendIcon(icon), LegendText(description)});
        }
        m_kCategoryEntries.push_back(std::move(entries));
    }
    return true;
}

bool ZrGuiInterfaceLegend::Initialise()
{
    LoadResources(ZrPath(LEGEND_RESOURCES));
    // Headless there is no movie: the lists stay with the interface.
    LoadGuiFile(ZrPath(LEGEND_GUI_FILE));
    if (!m_kCategoryTitles.empty())
        OnCategorySelected(0);
    return true;
}

void ZrGuiInterfaceLegend::Detach()
{
    SetVisible(false);
    m_kCategoryTitles.clear();
    m_kCategoryEntries.clear();
    m_uSelectedCategory = NONE_SELECTED;
}

void ZrGuiInterfaceLegend::OnCategorySelected(u32 index)
{
    if (index < m_kCategoryEntries.size())
        m_uSelectedCategory = index;
}

void ZrGuiInterfaceLegend::Update()
{
    ZrGui2dInterface::Update();
    if (m_bFirstShowPending)
        SetVisible(true);
}

void ZrGuiInterfaceLegend::SetVisible(bool visible)
{
    if (visible == IsVisible() && !m_bFirstShowPending)
        return;
    const bool wasShown = IsVisible() && !m_bFirstShowPending;
    m_bFirstShowPending = false;
    if (visible)
        Show();
    else if (wasShown)
        Hide();
    // Above every other interface while shown: the club grounds' interfaces wait under it.
    if (m_pLevel && (visible || wasShown))
        if (ZrGuiManager* gui = ZrGuiManager::Get())
            gui->SetModal(this, visible);
    ZrGui2dInterface::SetVisible(visible);
}

void ZrGuiInterfaceLegend::Show()
{
    if (m_pScreen) {
        m_bScreenWasPaused = m_pScreen->IsLogicPaused();
        m_pScreen->SetLogicPause(true);
    }
    for (u32 i = 0; i < LOCKED_GROUP_COUNT; ++i)
        if (ZrInputChannel* channel = LegendChannel(LEGEND_LOCKED_GROUPS[i]))
            channel->SetEnabled(false);
    if (ZrCamera* camera = m_pLevel ? m_pLevel->GetActiveCamera() : nullptr) {
        // The field of view stays what it was around the switch of controllers.
        const EnFrustum frustum = camera->GetFrustum();
        m_kSavedController = camera->GetActiveController();
        camera->SetActiveController(nullptr);
        camera->SetFrustum(frustum);
    }
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        ZrEventMessage message(&g_kEventGuiSelectTraining, nullptr);
        if (!events->PostMessage(message))
            ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
    }
}

void ZrGuiInterfaceLegend::Hide()
{
    if (ZrCamera* camera = m_pLevel ? m_pLevel->GetActiveCamera() : nullptr; camera && m_kSavedController)
        camera->SetActiveController(m_kSavedController.Get());
    m_kSavedController = nullptr;
    if (m_pScreen && !m_bScreenWasPaused)
        m_pScreen->SetLogicPause(false);
    for (u32 i = 0; i < LOCKED_GROUP_COUNT; ++i)
        if (ZrInputChannel* channel = LegendChannel(LEGEND_LOCKED_GROUPS[i]))
            channel->SetEnabled(true);
}
