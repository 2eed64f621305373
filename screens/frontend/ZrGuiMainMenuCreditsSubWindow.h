// ZrGuiMainMenuCreditsSubWindow: the credits page, paging through the entries of the credits file in step with the
// credits clip, which asks for each next page by name ("RefreshCredits").
#pragma once

#include "screens/frontend/ZrGuiMainMenuSubWindow.h"

#include <vector>

class ZrFlashValue;
class ZrGuiMovie;
class ZrXmlNode;

class ZrGuiMainMenuCreditsSubWindow : public ZrGuiMainMenuAnimatedSubWindow
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    struct Entry
    {
        ZrString8 m_strDepartment;
        ZrString8 m_strCategory;
        std::vector<ZrString16> m_kNames;
    };
    // Bounds of the file: entries, names per entry, units of a key or a name (longer ones are cut).
    static constexpr u32 MAX_ENTRIES = 1024;
    static constexpr u32 MAX_NAMES = 512;
    static constexpr u32 MAX_TEXT = 256;
    // The clip's method that plays from a frame label.
    static constexpr u32 METHOD_PLAY_FROM = 259;

    explicit ZrGuiMainMenuCreditsSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    void BeginOpen(u32 transition) override;
    void OnBack(ZrGuiButton* button, i32 argument) override;

    // Appends the entries of a credits document in order, within the bounds; an entry missing an attribute is
    // skipped.
    static void ReadEntries(const ZrXmlNode* root, std::vector<Entry>& out);
    // The movie's "RefreshCredits": the next page, played.
    void ShowNextPage(bool play);

    const std::vector<Entry>& GetEntries() const { return m_kEntries; }
    u32 GetEntryIndex() const { return m_uEntry; }
    u32 GetNameLabelCount() const { return u32(m_kNameLabels.size()); }

private:
    static void OnRefreshCredits(void* object, const ZrFlashValue* args, u32 count);
    void ReadFile();

    ZrGuiLabel* m_pDepartmentLabel = nullptr;
    ZrGuiLabel* m_pCategoryLabel = nullptr;
    std::vector<ZrGuiLabel*> m_kNameLabels;
    std::vector<Entry> m_kEntries;
    u32 m_uEntry = 0;
    u32 m_uNameOffset = 0;
    ZrGuiPanel* m_pCreditsClip = nullptr;
    ZrGuiMovie* m_pMovie = nullptr;
};
