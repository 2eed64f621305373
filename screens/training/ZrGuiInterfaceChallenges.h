// ZrGuiInterfaceChallenges: the challenges log on the club information panel: seven visible branches of the
// challenge manager (scrolled when there are more), and for the chosen branch its current challenge in detail (title,
// caption, progress from 0 to its target, the approved mark) over the row of its challenges' targets. It changes
// nothing.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrTask.h"
#include "gui/ZrGui3dInterface.h"
#include "platform/ZrTypes.h"

class ZrChallenge;
class ZrChallengeManager;
class ZrGuiButton;
class ZrGuiLabel;
class ZrGuiMovie;
class ZrGuiMultiIcon;
class ZrGuiPanel;
class ZrGuiRadioButton;
class ZrGuiScrollBar;
class ZrGuiStatusIndicator;
class ZrGuiWidget;
class ZrLevel;

class ZrGuiInterfaceChallenges : public ZrGui3dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 SLOT_COUNT = 7;
    static constexpr u32 MAX_TARGETS = 5;
    static constexpr i32 NO_BRANCH = -1;

    explicit ZrGuiInterfaceChallenges(ZrLevel* level = nullptr);
    ~ZrGuiInterfaceChallenges() override;

    //--- the interface manager's calls
    bool Initialise() override;
    void LoadLayoutJob();
    // The level's challenge manager (unless one was given), then Fill, shown, completed.
    void MarkCompleted() override;
    void SetVisible(bool visible) override;
    // PAD_B closes the screen while it is not paused.
    void Update() override;
    void Detach() override;

    //--- the screen's steps
    void Bind(ZrGuiWidget* root);
    void Unbind();
    void SetChallengeManager(ZrChallengeManager* manager) { m_pChallenges = manager; }
    // The awarded count, the scroll range (0 up to seven branches, else the branches past seven), the slot buttons
    // and the first branch shown (or the details cleared without any).
    void Fill();
    // Slot i shows branch first + i: enabled with its topic's text, or disabled and empty past the last branch.
    void FillSlotButtons();
    // The selection follows its branch; the slots are selected again and filled.
    void OnScroll(i32 position);
    // A selected slot shows its branch; an unselected one only loses its focus.
    void OnSlot(u32 slot, bool selected);
    // The branch's current challenge and its targets row; a branch without challenges clears the details.
    void ShowBranch(u32 branch);
    void ClearDetails();

    // The value shown of a challenge: its target when completed, else its progress; then kept within 0..target.
    static i32 CurrentValue(const ZrChallenge& challenge);
    static i32 ClampToTarget(i32 value, i32 target);

    u32 GetBranchCount() const;
    u32 GetScrollRange() const { return m_uScrollRange; }
    u32 GetFirstBranch() const { return m_uFirstBranch; }
    i32 GetSelectedSlot() const { return m_iSelectedSlot; }
    i32 GetShownBranch() const { return m_iShownBranch; }
    u32 GetCloseCount() const { return m_uCloseCount; }
    ZrGuiMovie* GetLoadedMovie() const { return m_kLoaded.Get(); }

private:
    void OnCancel(ZrGuiWidget*, i32);
    void OnScrollEvent(ZrGuiWidget*, i32 position);
    void OnSlotEvent(ZrGuiWidget* button, i32 selected);
    void BindHandlers(bool on);
    void ShowChallenge(const ZrChallenge& challenge, bool approved);
    void Close();

    ZrChallengeManager* m_pChallenges = nullptr;
    ZrRefPtr<ZrGuiMovie> m_kLoaded;
    ZrRefPtr<ZrGuiWidget> m_kRoot;
    ZrGuiButton* m_pCancel = nullptr;
    ZrGuiScrollBar* m_pScroll = nullptr;
    ZrGuiRadioButton* m_apSlots[SLOT_COUNT] = {};
    ZrGuiLabel* m_pSuccess = nullptr;
    ZrGuiPanel* m_apTargetPanels[MAX_TARGETS] = {};
    ZrGuiLabel* m_apTargetLabels[MAX_TARGETS][MAX_TARGETS] = {};
    ZrGuiMultiIcon* m_apTargetIcons[MAX_TARGETS][MAX_TARGETS] = {};
    ZrGuiPanel* m_pApproved = nullptr;
    ZrGuiLabel* m_pTitle = nullptr;
    ZrGuiLabel* m_pCaption = nullptr;
    ZrGuiLabel* m_pMin = nullptr;
    ZrGuiLabel* m_pMax = nullptr;
    ZrGuiLabel* m_pMoving = nullptr;
    ZrGuiStatusIndicator* m_pIndicator = nullptr;
    bool m_bBound = false;
    u32 m_uFirstBranch = 0;
    i32 m_iSelectedSlot = 0;
    i32 m_iShownBranch = NO_BRANCH;
    u32 m_uScrollRange = 0;
    u32 m_uCloseCount = 0;
    bool m_bShown = false;
    bool m_bLayoutMissing = false;
    ZrTaskMemberJob<ZrGuiInterfaceChallenges> m_kLoadJob{this, &ZrGuiInterfaceChallenges::LoadLayoutJob};
};
