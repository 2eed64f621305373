// ZrGuiInterfaceMatchResult: the 2D results of one calendar match, over the window: the result page and the details
// page of its content, loaded by a load job (on a worker in the game's mode). The result page's "Cancel" closes it;
// its closed list is called when it leaves the scene.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrRefPtr.h"
#include "core/ZrTask.h"
#include "gui/ZrGui2dInterface.h"
#include "screens/match/ZrGuiMatchResultsContent.h"

class ZrGuiWidget;

class ZrGuiInterfaceMatchResult : public ZrGui2dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    explicit ZrGuiInterfaceMatchResult(u32 calendarMatch);
    ~ZrGuiInterfaceMatchResult() override;
    u32 GetMatch() const { return m_uMatch; }

    // ZR_GAME_MATCH_RESULT_SHOWN at once, then both pages' load job.
    bool Initialise() override;
    // Cancel bound, the content shown, both pages added: the result page visible, the details page hidden.
    void MarkCompleted() override;
    void ResetScale() override;
    // The cancel handler and the content's buttons go, then the closed list hears it (once).
    void Detach() override;
    void Close();

    ZrGuiMatchResultsContent* GetContent() const { return m_kContent.Get(); }

    ZrDelegateList m_kClosed;

private:
    void OnCancel(ZrGuiWidget* widget, i32 value);

    u32 m_uMatch;
    ZrRefPtr<ZrGuiMatchResultsContent> m_kContent;
    ZrTaskMemberJob<ZrGuiMatchResultsContent> m_kLoadJob;
    bool m_bCancelBound = false;
    bool m_bDetached = false;
};
