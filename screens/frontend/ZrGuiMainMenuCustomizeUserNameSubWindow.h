// ZrGuiMainMenuCustomizeUserNameSubWindow: the new career's first page (kind 14): the manager's name and the game
// database to start from, the default one or a "*.zrdb" file of the user's database folder; Confirm loads the
// chosen database and goes on to the nation page. The store's workshop items the user subscribed to are downloaded
// into the folder under a checked name while the page exists, their progress shown by the movie's indicator; a
// button opens the workshop's page.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "io/ZrSocialObject.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeNameSubWindow.h"

#include <vector>

class ZrGuiScrollingList;
class ZrSocialUser;

class ZrGuiMainMenuCustomizeUserNameSubWindow : public ZrGuiMainMenuCustomizeNameSubWindow
{
public:
    static constexpr u32 KIND = 14;
    // The longest workshop file name taken.
    static constexpr u32 MAX_DOWNLOAD_NAME = 200;
    static constexpr u32 DOWNLOAD_CHUNK = 1048576;

    explicit ZrGuiMainMenuCustomizeUserNameSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    // While downloads are under way the indicator follows their progress.
    i32 Update() override;
    void BeginOpen(u32 transition) override;
    void OnClosed() override;
    void OnBack(ZrGuiButton* button, i32 value) override;
    void OnConfirm(ZrGuiButton* button, i32 value) override;
    void OnPopupClosed(u32 result) override;

    // "prefix-Title.zrdb" shows as "Title"; without "-" the name without its extension.
    static ZrString16 DisplayName(const ZrStringBase16& fileName);
    // The user's data folder and ZR_GAME_USER_DATABASE_SUB_DIR ("\" a separator), with a trailing separator.
    static ZrPath MakeDatabaseFolder();
    // The name a workshop item is stored under: the id in upper-case hexadecimal (8 digits at least), "-" and the
    // item's base name; empty (logged) for a name with separators, ":", "..", control characters, over 200
    // characters or not ending ".zrdb".
    static ZrString16 MakeDownloadName(u64 id, const ZrStringBase16& itemName);
    // Reads the item's content at increasing offsets into at most size bytes; answers the bytes read.
    using ContentReader = u32 (*)(void* context, u64 offset, u8* buffer, u32 count);
    // Writes a download into the folder under its checked name: the file must be new or empty and lie in the
    // folder; the copy stops at the reported size, and a read of zero bytes before it ends the copy and deletes the
    // partial file. False (logged) when nothing whole was written.
    static bool WriteDownload(const ZrPath& folder, u64 id, const ZrStringBase16& itemName, u64 size,
                              ContentReader read, void* context);

    // Row 0 the default database, row i the file i - 1.
    void SelectDatabase(u32 row);
    void BuildDatabaseList();
    const std::vector<ZrString16>& GetDatabaseFiles() const { return m_kDatabaseFiles; }
    const ZrPath& GetDatabaseFolder() const { return m_kDatabaseFolder; }
    const ZrPath& GetChosenDatabase() const { return m_kChosenDatabase; }

    //-----------------------------------------------------------------------------
    // the store's side (no store user: local files only, the indicator at 0)
    //-----------------------------------------------------------------------------
    ZrSocialUser* GetStoreUser() const { return m_kUser.Get(); }
    u32 GetPendingCount() const { return m_uPendingCount; }
    const std::vector<u64>& GetPendingDownloads() const { return m_kPendingDownloads; }
    // The last percentage sent to the movie's "UpdateIndicator".
    u32 GetIndicator() const { return m_uIndicator; }
    // The mean of done / (total + 1) over the pending items the store reports on, in percent rounded up; 0 (and
    // the list emptied) when nothing is pending.
    void RefreshIndicator();

    // Each called as (listener, this page, null).
    ZrDelegateList m_kOnNewGameAbandoned;
    ZrDelegateList m_kOnDatabaseSwitched;

private:
    void OnListSelected(ZrGuiWidget* widget, i32 value);
    void OnWorkshopButton(ZrGuiWidget* widget, i32 value);
    static void OnStoreReply(void* object, ZrSocialObject* issuer, ZrSocialObject::QueryReturnData* reply);
    void StartDownload(u64 id);
    // One download answered: written when it succeeded; either way it no longer counts as under way.
    void FinishDownload(const ZrSocialObject::QueryReturnData& reply);
    void SetDropDownText(const ZrString16& text);

    ZrGuiPanel* m_pDropDownPanel = nullptr;
    ZrGuiButton* m_pDropDown = nullptr;
    ZrGuiScrollingList* m_pList = nullptr;
    ZrGuiButton* m_pWorkshopButton = nullptr;
    ZrPath m_kDatabaseFolder;
    std::vector<ZrString16> m_kDatabaseFiles;
    ZrPath m_kChosenDatabase;
    bool m_bAbandoned = false;
    ZrRefPtr<ZrSocialUser> m_kUser;
    std::vector<u64> m_kPendingDownloads;
    u32 m_uPendingCount = 0;
    u32 m_uIndicator = 0;
};
