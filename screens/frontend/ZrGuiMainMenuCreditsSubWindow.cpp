// ZrGuiMainMenuCreditsSubWindow: the credits file, its pages on the labels and the clip's play requests.
#include "screens/frontend/ZrGuiMainMenuCreditsSubWindow.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiPanel.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "screens/frontend/ZrMainMenuTexts.h"

#include <string>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenuCreditsSubWindow, "ZrGuiMainMenuCreditsSubWindow",
                             ZrGuiMainMenuAnimatedSubWindow, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiMainMenuCreditsSubWindow, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

namespace
{
const ZrConstString16 REFRESH_CREDITS(u"RefreshCredits");

ZrString16 Cut(const ZrString16& text)
{
    if (text.Length() <= ZrGuiMainMenuCreditsSubWindow::MAX_TEXT)
        return text;
    return ZrString16(std::u16string(text.CStr(), ZrGuiMainMenuCreditsSubWindow::MAX_TEXT).c_str());
}

// Keys are 8-bit: units past 0x7F make the key unusable, so it is dropped.
bool ToKey(const ZrString16& text, ZrString8& out)
{
    std::string key;
    for (u32 i = 0; i < text.Length() && i < ZrGuiMainMenuCreditsSubWindow::MAX_TEXT; ++i) {
        const char16_t unit = text.CStr()[i];
        if (unit == 0 || unit > 0x7F)
            return false;
        key += char(unit);
    }
    out = ZrString8(key.c_str());
    return true;
}
} // namespace

ZrGuiMainMenuCreditsSubWindow::ZrGuiMainMenuCreditsSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuAnimatedSubWindow(owner, BUTTON_BACK)
{
}

bool ZrGuiMainMenuCreditsSubWindow::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuAnimatedSubWindow::Initialize(mainWindow, childWindow))
        return false;
    ZrGuiPanel* clip = FindPanel("CreditsClip", childWindow);
    if (!clip)
        return false;
    SetContentClip(clip);
    ZrGuiPanel* credits = FindPanel("Credits_clip", clip);
    ZrGuiLabel* department = credits ? FindLabel("DepartmentTitle", credits) : nullptr;
    ZrGuiLabel* category = department ? FindLabel("CategoryTitle", credits) : nullptr;
    if (!category)
        return false;
    m_pCreditsClip = credits;
    m_pDepartmentLabel = department;
    m_pCategoryLabel = category;
    m_kNameLabels.clear();
    for (u32 n = 1;; ++n) {
        const std::string name = "name" + std::to_string(n);
        auto* label = ZrRttiKindCast<ZrGuiLabel>(credits->FindChildByName(ZrString8(name.c_str()), false));
        if (!label)
            break;
        m_kNameLabels.push_back(label);
    }
    m_pMovie = ZrRttiKindCast<ZrGuiMovie>(clip->GetMovie());
    if (m_pMovie)
        m_pMovie->RegisterNamedCall(REFRESH_CREDITS, this, &OnRefreshCredits);
    return true;
}

void ZrGuiMainMenuCreditsSubWindow::Shutdown()
{
    if (m_pMovie)
        m_pMovie->UnregisterNamedCall(REFRESH_CREDITS, this);
    m_pMovie = nullptr;
    m_pCreditsClip = nullptr;
    m_pDepartmentLabel = m_pCategoryLabel = nullptr;
    m_kNameLabels.clear();
    ZrGuiMainMenuAnimatedSubWindow::Shutdown();
}

void ZrGuiMainMenuCreditsSubWindow::ReadEntries(const ZrXmlNode* root, std::vector<Entry>& out)
{
    if (!root)
        return;
    for (u32 i = 0; i < root->GetChildCount() && out.size() < MAX_ENTRIES; ++i) {
        const ZrXmlNode* node = root->GetChild(i);
        ZrString16 department, category;
        Entry entry;
        if (!node || !node->GetAttribute(u"departmentTitle", department) ||
            !node->GetAttribute(u"categoryTitle", category) || !ToKey(department, entry.m_strDepartment) ||
            !ToKey(category, entry.m_strCategory))
            continue;
        for (u32 k = 0; k < node->GetChildCount() && entry.m_kNames.size() < MAX_NAMES; ++k) {
            ZrString16 value;
            if (node->GetChild(k) && node->GetChild(k)->GetAttribute(u"value", value))
                entry.m_kNames.push_back(Cut(value));
        }
        out.push_back(std::move(entry));
    }
}

void ZrGuiMainMenuCreditsSubWindow::ReadFile()
{
    ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = manager ? manager->LoadDocument(ZrPath(u".\\Scripts\\GUI\\Credits.xml")) : nullptr;
    if (!root) {
        ZR_LOG_ERROR("Error parsing Credits.xml file. Last error = %s\n", "the file could not be read");
        return;
    }
    ReadEntries(root.Get(), m_kEntries);
}

void ZrGuiMainMenuCreditsSubWindow::BeginOpen(u32 transition)
{
    m_uEntry = 0;
    m_uNameOffset = 0;
    // Tried again at each opening while nothing was read.
    if (m_kEntries.empty())
        ReadFile();
    ShowNextPage(false);
    ZrGuiMainMenuAnimatedSubWindow::BeginOpen(transition);
}

void ZrGuiMainMenuCreditsSubWindow::ShowNextPage(bool play)
{
    if (m_uEntry >= m_kEntries.size()) {
        if (play && m_pCreditsClip) {
            ZrFlashValue label;
            label.SetString(ZrConstString16(u"end"));
            m_pCreditsClip->CallFlashMethod(METHOD_PLAY_FROM, &label, 1);
        }
        return;
    }
    const Entry& entry = m_kEntries[m_uEntry];
    if (m_pDepartmentLabel)
        m_pDepartmentLabel->SetText(ZrMainMenuText(entry.m_strDepartment.CStr()));
    if (m_pCategoryLabel)
        m_pCategoryLabel->SetText(ZrMainMenuText(entry.m_strCategory.CStr()));
    for (ZrGuiLabel* label : m_kNameLabels) {
        if (m_uNameOffset < entry.m_kNames.size())
            label->SetText(entry.m_kNames[m_uNameOffset++]);
        else
            label->SetText(ZrString16());
    }
    if (m_uNameOffset >= entry.m_kNames.size()) {
        ++m_uEntry;
        m_uNameOffset = 0;
    }
    if (play && m_pCreditsClip) {
        ZrFlashValue label;
        label.SetString(ZrConstString16(u"restart"));
        m_pCreditsClip->CallFlashMethod(METHOD_PLAY_FROM, &label, 1);
    }
}

void ZrGuiMainMenuCreditsSubWindow::OnRefreshCredits(void* object, const ZrFlashValue*, u32)
{
    static_cast<ZrGuiMainMenuCreditsSubWindow*>(object)->ShowNextPage(true);
}

void ZrGuiMainMenuCreditsSubWindow::OnBack(ZrGuiButton*, i32)
{
    SetRequest(5);
}
