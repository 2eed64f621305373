// ZrNewsPapersManager: writes the newspaper issue about the user's latest match: the day after a match of the
// user's squad, an issue with a title and a subtitle chosen from the newspaper texts goes into the game database,
// and the club-grounds screens can ask whether there is news today.
#pragma once

#include "career/dialogue/ZrDialogManager.h"
#include "core/ZrDate.h"
#include "scene/ZrComponent.h"

class ZrNewsPapersManager : public ZrLevelComponent
{
public:
    // The type of an issue about a match of the user's squad.
    static constexpr i8 ISSUE_TYPE_USER_MATCH = 1;

    // Reads "Scripts\NewsPaper\newspaper.xml".
    ZrNewsPapersManager();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Checks the user's latest match (below), then the base attach.
    bool OnTargetAttach() override;
    // Writes the issue of the user squad's latest played match when its date plus one day is later than the last
    // issue written; answers whether it wrote one.
    bool CheckLatestUserMatch();

    bool IsThereNewsToday() const { return m_bNewsToday; }
    ZrDialogManager& GetDialogManager() { return m_kTexts; }

    // The reflected field: the date of the last issue written; the null date until the first.
    ZrDate m_kLastUserMatchNewsDate;

private:
    bool m_bNewsToday = false;
    ZrDialogManager m_kTexts;
};
