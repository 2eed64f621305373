// ZrGuiMainMenuCustomizeUserNameSubWindow: the database folder and its list, the choice and its load on Confirm,
// the abandoned set-up, and the checked write of a workshop download.
#include "screens/frontend/ZrGuiMainMenuCustomizeUserNameSubWindow.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "game/app/ZrGameApplication.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiPanel.h"
#include "core/ZrUrl.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiScrollingList.h"
#include "io/ZrFileSystem.h"
#include "io/ZrSocialInstance.h"
#include "io/ZrSocialManager.h"
#include "io/ZrSocialUser.h"
#include "rtti/ZrRttiClass.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"

#include <cmath>
#include <cstdio>
#include <vector>

ZR_SETTING_UCS2(s_kUserDatabaseSubDir, "ZR_GAME_USER_DATABASE_SUB_DIR", ZrSettings::CATEGORY_STARTUP, u"UserDatabase\\");
ZR_SETTING_ASCII(s_strWorkshopAddress, "ZR_GUI_MAIN_MENU_WORKSHOP_ADDRESS", ZrSettings::CATEGORY_TUNABLE,
                 "https://workshop.btv-game.example/items");
ZR_SETTING_UCS2(s_kTextDefaultDatabase, "ZR_GUI_MAIN_MENU_DEFAULT_DATABASE_TEXT", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextDatabaseChoice, "ZR_GUI_MAIN_MENU_DATABASE_CHOICE", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextDatabaseWarningTitle, "ZR_GUI_MAIN_MENU_DATABASE_WARNING_POPUP_TITLE",
                ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextDatabaseWarningText, "ZR_GUI_MAIN_MENU_DATABASE_WARNING_POPUP_TEXT",
                ZrSettings::CATEGORY_LOCALISED, u"");

namespace
{
using Parameters = ZrMainMenuNewGameParametersWithEvents;

// A download larger than this is refused: it is held whole before its atomic write.
constexpr u64 MAX_DOWNLOAD_BYTES = 256ull << 20;

bool EndsWith(const ZrStringBase16& text, const char16_t* suffix)
{
    const u32 n = static_cast<u32>(std::char_traits<char16_t>::length(suffix));
    if (text.Length() < n)
        return false;
    for (u32 i = 0; i < n; ++i)
        if (text.CStr()[text.Length() - n + i] != suffix[i])
            return false;
    return true;
}

bool SamePath(const ZrPath& a, const ZrPath& b)
{
    return ZrPath::Compare(a, b) == 0;
}

ZrString16 Text(const char* key)
{
    return ZrSettings::GetString16Unsafe(key);
}

// The store's current user; null without a store.
ZrSocialUser* CurrentStoreUser()
{
    ZrSocialManager* manager = ZrSocialManager::Instance();
    ZrSocialInstance* instance = manager ? manager->m_pCurrentInstance : nullptr;
    return instance ? instance->GetUser() : nullptr;
}

struct StoreContent
{
    ZrSocialUser* m_pUser;
    u64 m_uId;
};

u32 ReadStoreContent(void* context, u64 offset, u8* buffer, u32 count)
{
    const StoreContent* content = static_cast<const StoreContent*>(context);
    if (offset > 0xFFFFFFFFull)
        return 0;
    return content->m_pUser->ReadDownloadedFile(content->m_uId, buffer, count, static_cast<u32>(offset));
}
} // namespace

ZrGuiMainMenuCustomizeUserNameSubWindow::ZrGuiMainMenuCustomizeUserNameSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuCustomizeNameSubWindow(owner, BUTTON_BACK | BUTTON_CONFIRM, MODE_NONE)
{
}

//-----------------------------------------------------------------------------
// names and files
//-----------------------------------------------------------------------------

ZrString16 ZrGuiMainMenuCustomizeUserNameSubWindow::DisplayName(const ZrStringBase16& fileName)
{
    const char16_t* text = fileName.CStr();
    u32 start = 0;
    while (start < fileName.Length() && text[start] != u'-')
        ++start;
    start = start < fileName.Length() ? start + 1 : 0;
    ZrString16 out;
    out.Append(text + start, fileName.Length() - start);
    if (out.Length() >= 5)
        out.Truncate(out.Length() - 5);
    return out;
}

ZrPath ZrGuiMainMenuCustomizeUserNameSubWindow::MakeDatabaseFolder()
{
    ZrPath folder = ZrFileSystem::GetUserSavesRoot();
    folder.EnsureTrailingSeparator();
    folder.AppendText(ZrSettings::GetString16Unsafe("ZR_GAME_USER_DATABASE_SUB_DIR"));
    folder.EnsureTrailingSeparator();
    return folder;
}

ZrString16 ZrGuiMainMenuCustomizeUserNameSubWindow::MakeDownloadName(u64 id, const ZrStringBase16& itemName)
{
    const char16_t* text = itemName.CStr();
    const u32 length = itemName.Length();
    bool safe = length > 0 && length <= MAX_DOWNLOAD_NAME && EndsWith(itemName, u".zrdb") && length > 5;
    for (u32 i = 0; safe && i < length; ++i) {
        const char16_t c = text[i];
        if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\' || c == u':' ||
            (c == u'.' && i + 1 < length && text[i + 1] == u'.'))
            safe = false;
    }
    if (!safe) {
        ZR_LOG_ERROR("The workshop file \"%s\" has a name that is not taken; it is not stored\n",
                     ZrToUtf8(ZrConstString16(text, length < MAX_DOWNLOAD_NAME ? length : MAX_DOWNLOAD_NAME)).CStr());
        return ZrString16();
    }
    char prefix[32];
    std::snprintf(prefix, sizeof(prefix), "%08llX-", static_cast<unsigned long long>(id));
    ZrString16 name;
    for (const char* p = prefix; *p; ++p) {
        const char16_t unit = static_cast<char16_t>(*p);
        name.Append(&unit, 1);
    }
    name.Append(text, length);
    return name;
}

bool ZrGuiMainMenuCustomizeUserNameSubWindow::WriteDownload(const ZrPath& folder, u64 id,
                                                             const ZrStringBase16& itemName, u64 size,
                                                             ContentReader read, void* context)
{
    const ZrString16 name = MakeDownloadName(id, itemName);
    if (name.Length() == 0 || !read)
        return false;
    ZrPath path = folder;
    path.EnsureTrailingSeparator();
    path.AppendText(name);
    ZrPath parent = path.GetDirectory();
    parent.EnsureTrailingSeparator();
    ZrPath expected = folder;
    expected.EnsureTrailingSeparator();
    if (!SamePath(parent, expected)) {
        ZR_LOG_ERROR("The workshop file %s would lie outside the database folder; it is not stored\n",
                     ZrToUtf8(name).CStr());
        return false;
    }
    ZrFileSystem::FileStats stats{};
    if (ZrFileSystem::FileExistsOnDisk(path) && ZrFileSystem::GetFileStats(path, stats) && stats.m_uSize > 0)
        return false;
    if (size > MAX_DOWNLOAD_BYTES) {
        ZR_LOG_ERROR("The workshop file %s of %llu bytes is too large; it is not stored\n", ZrToUtf8(name).CStr(),
                     static_cast<unsigned long long>(size));
        return false;
    }
    std::vector<u8> bytes(static_cast<size_t>(size));
    u64 done = 0;
    while (done < size) {
        const u32 count = static_cast<u32>(size - done < DOWNLOAD_CHUNK ? size - done : DOWNLOAD_CHUNK);
        const u32 got = read(context, done, bytes.data() + done, count);
        if (got == 0 || got > count) {
            // The content ended early: nothing of it is kept.
            ZR_LOG_ERROR("The workshop file %s ended after %llu of %llu bytes; it is not stored\n",
                         ZrToUtf8(name).CStr(), static_cast<unsigned long long>(done),
                         static_cast<unsigned long long>(size));
            ZrFileSystem::DeleteFile(path);
            return false;
        }
        done += got;
    }
    // Written beside the name and moved over it: a cut write leaves no partial database.
    return ZrFileSystem::WriteFileReplacing(path, bytes.data(), size);
}

//-----------------------------------------------------------------------------
// page
//-----------------------------------------------------------------------------

bool ZrGuiMainMenuCustomizeUserNameSubWindow::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuCustomizeNameSubWindow::Initialize(mainWindow, childWindow) ||
        !InitNameEntry(childWindow, 1, 15))
        return false;
    ZrGuiWidget* clip = GetContentClip();
    m_pDropDownPanel = ZrRttiKindCast<ZrGuiPanel>(clip->FindChildByName(ZrString8("DBDropDownPanel"), true));
    m_pDropDown = ZrRttiKindCast<ZrGuiButton>(clip->FindChildByName(ZrString8("DatabaseDropDown"), true));
    m_pList = ZrRttiKindCast<ZrGuiScrollingList>(clip->FindChildByName(ZrString8("DBScrollingList"), true));
    m_pWorkshopButton = ZrRttiKindCast<ZrGuiButton>(clip->FindChildByName(ZrString8("SteamButton"), true));
    const char* names[] = {"DBDropDownPanel", "DatabaseDropDown", "DBScrollingList", "SteamButton"};
    const bool found[] = {m_pDropDownPanel != nullptr, m_pDropDown != nullptr, m_pList != nullptr,
                          m_pWorkshopButton != nullptr};
    for (u32 i = 0; i < 4; ++i)
        if (!found[i]) {
            ZR_LOG_ERROR("Unable to find %s GUI widget\n", names[i]);
            return false;
        }
    m_pList->AddListHandler(ZrGuiScrollingList::EVENT_SELECTED,
                            ZrBind<&ZrGuiMainMenuCustomizeUserNameSubWindow::OnListSelected>(this));
    m_pWorkshopButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuCustomizeUserNameSubWindow::OnWorkshopButton>(this),
                                          true);
    m_kDatabaseFolder = MakeDatabaseFolder();
    if (!ZrFileSystem::FileExistsOnDisk(m_kDatabaseFolder) && !ZrFileSystem::CreateDirectory(m_kDatabaseFolder, true))
        ZR_LOG_WARNING("Unable to create the user database folder %s\n",
                       ZrToUtf8(m_kDatabaseFolder.ToString16()).CStr());
    BuildDatabaseList();
    m_kUser = CurrentStoreUser();
    if (m_kUser)
        m_kUser->AddCompletionDelegate(this, &OnStoreReply);
    m_uPendingCount = 0;
    m_kPendingDownloads.clear();
    RefreshIndicator();
    if (m_kUser)
        m_kUser->EnumerateDownloadableFiles();
    return true;
}

void ZrGuiMainMenuCustomizeUserNameSubWindow::Shutdown()
{
    if (m_kUser)
        m_kUser->RemoveCompletionDelegate(this, &OnStoreReply);
    m_kUser = nullptr;
    m_kPendingDownloads.clear();
    m_uPendingCount = 0;
    m_uIndicator = 0;
    if (m_pWorkshopButton)
        m_pWorkshopButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuCustomizeUserNameSubWindow::OnWorkshopButton>(this),
                                              false);
    if (m_pList)
        m_pList->RemoveListHandler(ZrGuiScrollingList::EVENT_SELECTED,
                                   ZrBind<&ZrGuiMainMenuCustomizeUserNameSubWindow::OnListSelected>(this));
    m_pList = nullptr;
    m_pDropDownPanel = nullptr;
    m_pDropDown = m_pWorkshopButton = nullptr;
    m_kDatabaseFiles.clear();
    m_kChosenDatabase = ZrPath();
    m_bAbandoned = false;
    ZrGuiMainMenuCustomizeNameSubWindow::Shutdown();
}

i32 ZrGuiMainMenuCustomizeUserNameSubWindow::Update()
{
    if (m_uPendingCount != 0)
        RefreshIndicator();
    return ZrGuiMainMenuCustomizeNameSubWindow::Update();
}

//-----------------------------------------------------------------------------
// the store's side
//-----------------------------------------------------------------------------

void ZrGuiMainMenuCustomizeUserNameSubWindow::RefreshIndicator()
{
    f64 progress = 0.0;
    if (m_uPendingCount != 0 && m_kUser && !m_kPendingDownloads.empty()) {
        f64 sum = 0.0;
        for (u64 id : m_kPendingDownloads) {
            u32 done = 0, total = 0;
            if (m_kUser->GetDownloadProgress(id, &done, &total))
                sum += f64(done) / (f64(total) + 1.0);
        }
        progress = sum / f64(m_kPendingDownloads.size()) * 100.0;
    } else if (m_uPendingCount == 0) {
        m_kPendingDownloads.clear();
    }
    m_uIndicator = static_cast<u32>(std::ceil(progress));
    ZrGuiWidget* clip = GetContentClip();
    ZrGuiMovie* movie = clip ? clip->GetMovie() : nullptr;
    if (ZrFlashMovie* flash = movie ? movie->GetFlashMovie() : nullptr) {
        ZrFlashValue value;
        value.SetNumber(static_cast<f32>(m_uIndicator));
        flash->Invoke(ZrString8("UpdateIndicator"), &value, 1);
    }
}

void ZrGuiMainMenuCustomizeUserNameSubWindow::StartDownload(u64 id)
{
    m_kUser->DownloadFile(id);
    m_kPendingDownloads.push_back(id);
}

void ZrGuiMainMenuCustomizeUserNameSubWindow::FinishDownload(const ZrSocialObject::QueryReturnData& reply)
{
    const auto& download = static_cast<const ZrSocialUser::DownloadFileReturnData&>(reply);
    if (reply.m_bSucceeded) {
        StoreContent content{m_kUser.Get(), download.m_uFileHandle};
        ZrString16 name;
        name.FromUtf8(download.m_strFileName.CStr());
        WriteDownload(m_kDatabaseFolder, download.m_uFileHandle, name, download.m_uSize, &ReadStoreContent, &content);
        BuildDatabaseList();
    } else {
        // Counted as finished all the same: a failure the store never answers again would keep the indicator up.
        ZR_LOG_WARNING("The workshop file %llX could not be downloaded\n",
                       static_cast<unsigned long long>(download.m_uFileHandle));
    }
    if (m_uPendingCount != 0)
        --m_uPendingCount;
    RefreshIndicator();
}

void ZrGuiMainMenuCustomizeUserNameSubWindow::OnStoreReply(void* object, ZrSocialObject*,
                                                           ZrSocialObject::QueryReturnData* reply)
{
    auto* page = static_cast<ZrGuiMainMenuCustomizeUserNameSubWindow*>(object);
    if (!reply || !page->m_kUser)
        return;
    switch (reply->m_uKind) {
    case ZrSocialObject::KIND_FILES_ENUMERATED: {
        const auto* files = static_cast<const ZrSocialUser::EnumerateDownloadableFilesReturnData*>(reply);
        if (!reply->m_bSucceeded || !files->m_kFiles)
            return;
        u32 started = 0;
        for (u32 i = 0; i < files->m_kFiles->GetCount(); ++i) {
            const ZrSocialDownloadableFile& file = files->m_kFiles->GetAt(i);
            if (file.m_bPresent) {
                page->StartDownload(file.m_uFileHandle);
                ++started;
            }
        }
        page->m_uPendingCount += started;
        page->RefreshIndicator();
        break;
    }
    case ZrSocialObject::KIND_FILE_SUBSCRIBED:
        page->StartDownload(static_cast<const ZrSocialUser::FileSubscribedReturnData*>(reply)->m_uFileHandle);
        ++page->m_uPendingCount;
        page->RefreshIndicator();
        break;
    case ZrSocialObject::KIND_FILE_DOWNLOADED:
        page->FinishDownload(*reply);
        break;
    default:
        break;
    }
}

void ZrGuiMainMenuCustomizeUserNameSubWindow::OnWorkshopButton(ZrGuiWidget*, i32)
{
    const ZrUrl address(s_strWorkshopAddress.CStr());
    if (!address.IsValid() || !address.OpenExternally())
        ZR_LOG_WARNING("The workshop page %s could not be opened\n", s_strWorkshopAddress.CStr());
}

void ZrGuiMainMenuCustomizeUserNameSubWindow::BuildDatabaseList()
{
    m_kDatabaseFiles.clear();
    std::vector<ZrFlashValue> rows(1);
    rows[0].SetString(Text("ZR_GUI_MAIN_MENU_DEFAULT_DATABASE_TEXT"));
    ZrPath pattern = m_kDatabaseFolder;
    pattern.AppendText(u"*.zrdb");
    ZrFileSystem::FileFoundList found;
    if (ZrFileSystem::FindFiles(pattern, 1, found))
        for (u32 i = 0; i < found.Count(); ++i) {
            const ZrString16& name = found[i].m_kName.ToString16();
            m_kDatabaseFiles.push_back(name);
            rows.emplace_back();
            rows.back().SetString(DisplayName(name));
        }
    if (m_pList)
        m_pList->SetListData(rows);
}

void ZrGuiMainMenuCustomizeUserNameSubWindow::SetDropDownText(const ZrString16& text)
{
    if (m_pDropDown)
        m_pDropDown->SetPropertyString(ZrGuiButton::PROPERTY_CAPTION, text);
}

void ZrGuiMainMenuCustomizeUserNameSubWindow::SelectDatabase(u32 row)
{
    if (!GetNewGameParameters())
        return;
    if (row == 0) {
        m_kChosenDatabase = ZrPath();
        SetDropDownText(Text("ZR_GUI_MAIN_MENU_DEFAULT_DATABASE_TEXT"));
    } else if (row - 1 < m_kDatabaseFiles.size()) {
        m_kChosenDatabase = m_kDatabaseFolder;
        m_kChosenDatabase.AppendText(m_kDatabaseFiles[row - 1]);
        SetDropDownText(DisplayName(m_kDatabaseFiles[row - 1]));
    } else {
        return;
    }
    if (m_pDropDownPanel)
        m_pDropDownPanel->SetPropertyString(516, ZrConstString16(u"Close"));
}

void ZrGuiMainMenuCustomizeUserNameSubWindow::OnListSelected(ZrGuiWidget*, i32 value)
{
    if (value >= 0)
        SelectDatabase(static_cast<u32>(value));
}

void ZrGuiMainMenuCustomizeUserNameSubWindow::BeginOpen(u32 transition)
{
    if (Parameters* parameters = GetNewGameParameters())
        SetName(parameters->m_strSpareName);
    // The database button reads its text from the first visit on (it stayed blank until a pick or a Back).
    if (m_kChosenDatabase.Length() == 0)
        SetDropDownText(Text("ZR_GUI_MAIN_MENU_DATABASE_CHOICE"));
    ZrGuiMainMenuCustomizeNameSubWindow::BeginOpen(transition);
}

void ZrGuiMainMenuCustomizeUserNameSubWindow::OnClosed()
{
    if (m_bAbandoned) {
        m_bAbandoned = false;
        m_kOnNewGameAbandoned.Invoke2Pointers(this, nullptr);
        if (Parameters* parameters = GetNewGameParameters()) {
            SetName(parameters->m_strSpareName);
            ShowName();
        }
    }
    ZrGuiMainMenuCustomizeNameSubWindow::OnClosed();
}

void ZrGuiMainMenuCustomizeUserNameSubWindow::OnBack(ZrGuiButton* button, i32 value)
{
    ZrGuiMainMenuCustomizeNameSubWindow::OnBack(button, value);
    m_bAbandoned = true;
    SetDropDownText(Text("ZR_GUI_MAIN_MENU_DATABASE_CHOICE"));
    m_kChosenDatabase = ZrPath();
    if (m_pList)
        m_pList->ResetItems();
}

void ZrGuiMainMenuCustomizeUserNameSubWindow::OnConfirm(ZrGuiButton* button, i32 value)
{
    Parameters* parameters = GetNewGameParameters();
    if (!parameters)
        return;
    if (!SamePath(m_kChosenDatabase, parameters->m_kDatabasePath)) {
        ZrGameApplication* app = ZrGameApplication::Instance();
        bool loaded = false;
        if (m_kChosenDatabase.Length() != 0) {
            loaded = app ? app->LoadUserMainDatabase(m_kChosenDatabase)
                         : ZrGameApplication::LoadDatabaseFile(ZrGameApplication::DATABASE_MAIN, m_kChosenDatabase);
            if (!loaded)
                ShowPopup(Text("ZR_GUI_MAIN_MENU_DATABASE_WARNING_POPUP_TITLE"),
                          Text("ZR_GUI_MAIN_MENU_DATABASE_WARNING_POPUP_TEXT"), POPUP_CONFIRM);
        }
        if (m_kChosenDatabase.Length() == 0 || !loaded) {
            if (app)
                app->LoadMainDatabase();
            else
                ZrGameApplication::LoadDatabaseFile(ZrGameApplication::DATABASE_MAIN, ZrPath(u"./DB/Main.zrdb"));
            m_kChosenDatabase = ZrPath();
        }
        if (app) {
            app->LoadFormationsDatabase();
            app->LoadTrainingDatabase();
            app->InvalidateDatabaseCaches();
        } else {
            ZrGameApplication::LoadDatabaseFile(ZrGameApplication::DATABASE_FORMATIONS,
                                                ZrPath(u"./DB/FormationsSettings.zrdb"));
            ZrGameApplication::LoadDatabaseFile(ZrGameApplication::DATABASE_TRAINING, ZrPath(u"./DB/Training.zrdb"));
        }
        parameters->m_kDatabasePath = m_kChosenDatabase;
        m_kOnDatabaseSwitched.Invoke2Pointers(this, nullptr);
        // The default coming back stays on the page: the next Confirm goes on.
        if (!loaded)
            return;
    }
    ZrGuiMainMenuCustomizeNameSubWindow::OnConfirm(button, value);
    parameters->m_strSpareName = GetName();
}

void ZrGuiMainMenuCustomizeUserNameSubWindow::OnPopupClosed(u32 result)
{
    ZrGuiMainMenuCustomizeNameSubWindow::OnPopupClosed(result);
    RefreshButtons(true);
}
