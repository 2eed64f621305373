// ZrGuiInterfaceNewspaper: the news kiosk's newspaper, a 3D window showing the latest issue written by the
// newspapers manager: its title, subtitle and date, and the row of the match it is about (teams and score); a day
// without any issue shows the no-news text.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrTask.h"
#include "gui/ZrGui3dInterface.h"

class ZrGuiButton;
class ZrGuiWidget;

class ZrGuiInterfaceNewspaper : public ZrGui3dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // What the window shows of an issue.
    struct Issue
    {
        u32 m_uRecord = 0;
        ZrString16 m_strTitle, m_strSubTitle, m_strDate;
        ZrString16 m_strHome, m_strAway;
        u32 m_uHomeScore = 0, m_uAwayScore = 0;
        bool m_bMatch = false;
    };

    explicit ZrGuiInterfaceNewspaper(ZrLevel* level);
    ~ZrGuiInterfaceNewspaper() override;

    //--- the interface manager's calls
    // The layout job on a worker (inline outside the game's mode); false when an inline load failed.
    bool Initialise() override;
    // The layout and its widgets bound; LOADED.
    void LoadLayoutJob();
    // On the main thread after the job: the layout on its pick model, the issue of the level's date filled in.
    void OnLoadJobEnded() override;
    // Shown: the camera comes to the panel and the window is the top modal.
    void MarkCompleted() override;
    void SetVisible(bool visible) override;
    // PAD_B closes the window while it is not paused.
    void Update() override;
    void Detach() override;

    //--- the window's steps over a widget tree (the layout's, or a test's)
    void Bind(ZrGuiWidget* root);
    void Unbind();
    // The issue with the latest date not after the day (the later row on a tie); false when there is none.
    static bool FindIssue(u32 dayIndex, Issue& out);
    // Shows the issue of the day, or the no-news text.
    void Fill(u32 dayIndex);
    void Close();

    const Issue& GetShown() const { return m_kShown; }
    bool HasNews() const { return m_bNews; }
    // The day index the issue is chosen for; the level's game timer's when not set.
    void SetToday(u32 dayIndex) { m_uToday = dayIndex; }

private:
    void OnCancel(ZrGuiWidget* widget, i32 value);
    static void OnBack(void* self, ZrGuiMovie* movie);
    ZrGuiWidget* Find(const char* name) const;
    u32 Today() const;

    ZrRefPtr<ZrGuiMovie> m_kLoaded;
    // The load read no layout: the window says so and closes.
    bool m_bLayoutMissing = false;
    ZrRefPtr<ZrGuiWidget> m_kRoot;
    ZrGuiButton* m_pCancel = nullptr;
    Issue m_kShown;
    bool m_bNews = false;
    u32 m_uToday = 0xFFFFFFFFu;
    // The show sequence ran and no hiding undid it yet.
    bool m_bShown = false;
    ZrTaskMemberJob<ZrGuiInterfaceNewspaper> m_kLoadJob{this, &ZrGuiInterfaceNewspaper::LoadLayoutJob};
};
