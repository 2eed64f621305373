// ZrGuiInterfaceLegend: the modal legend of the club grounds' icons: categories on the left, the chosen category's
// icons with their descriptions on the right, read from a resource file whose entries name settings. While it shows,
// the owning screen's logic is paused and the camera and most club-grounds input are off. Headless it has no movie:
// it keeps its lists and the category shown.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "gui/ZrGui2dInterface.h"

#include <vector>

class ZrCameraController;
class ZrLevel;
class ZrScreen;

class ZrGuiInterfaceLegend : public ZrGui2dInterface
{
public:
    // One line of a category: the icon's multi-icon frame and its description.
    struct Entry
    {
        f32 m_fIcon;
        ZrString8 m_strDescription;
    };
    // The trigger groups switched off while the legend shows.
    static constexpr u32 LOCKED_GROUP_COUNT = 4;

    explicit ZrGuiInterfaceLegend(ZrLevel* level, ZrScreen* screen = nullptr);
    ~ZrGuiInterfaceLegend() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrLevel* GetLevel() const { return m_pLevel; }

    // Reads the resources, then the GUI file; shows the first category.
    bool Initialise() override;
    void Detach() override;
    // The base update, then the first show.
    void Update() override;
    void SetVisible(bool visible) override;

    // Both lists end up in reverse document order; a root other than "config" leaves them empty.
    bool LoadResources(const ZrPath& path);
    // Shows the category's entries; an index past the last does nothing.
    void OnCategorySelected(u32 index);

    const std::vector<ZrString8>& GetCategoryTitles() const { return m_kCategoryTitles; }
    const std::vector<std::vector<Entry>>& GetCategoryEntries() const { return m_kCategoryEntries; }
    // The category the legend list shows; NONE_SELECTED before any.
    static constexpr u32 NONE_SELECTED = 0xFFFFFFFFu;
    u32 GetSelectedCategory() const { return m_uSelectedCategory; }
    bool IsFirstShowPending() const { return m_bFirstShowPending; }

private:
    void Show();
    void Hide();
    static void OnLevelDestroying(void* self, void* level, void*);

    // Both cleared when the level goes (the legend may still wait in the close queue then).
    ZrLevel* m_pLevel;
    ZrScreen* m_pScreen;
    std::vector<ZrString8> m_kCategoryTitles;
    std::vector<std::vector<Entry>> m_kCategoryEntries;
    u32 m_uSelectedCategory = NONE_SELECTED;
    ZrRefPtr<ZrCameraController> m_kSavedController;
    bool m_bScreenWasPaused = false;
    bool m_bFirstShowPending = true;
};
