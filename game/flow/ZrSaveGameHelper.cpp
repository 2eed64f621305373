// ZrSaveGameHelper: the slot choice, the staged save and its swap, the checks of a slot, the load, the slot
// headers and the random states part.
//
// Sections: 1. instance and settings  2. slot folders  3. choosing a slot  4. saving  5. checking and loading
//           6. headers and listings  7. random states
#include "game/flow/ZrSaveGameHelper.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "app/ZrProcessStart.h"
#include "career/save/ZrSaveGameFooter.h"
#include "career/save/ZrSaveGamePart.h"
#include "career/save/ZrSaveGameVersion.h"
#include "core/ZrLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrText.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "db/ZrDb.h"
#include "game/app/ZrGameApplication.h"
#include "game/flow/ZrBakingManagers.h"
#include "game/flow/ZrPhaseDirector.h"
#include "game/presentation/ZrPlayersPresentationComponent.h"
#include "game/screens/ZrLevelScreen.h"
#include "io/ZrFileStream.h"
#include "io/ZrFileSystem.h"
#include "io/ZrMemStream.h"
#include "platform/ZrPlatformFile.h"
#include "render/ZrSceneBaker.h"
#include "rtti/ZrRttiEnumeratorType.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

ZR_SETTING_UCS2(g_kSaveMainDatabaseFileName, "ZR_GAME_SAVE_MAIN_DATABASE_FILE_NAME", ZrSettings::CATEGORY_STARTUP,
                u"MAINDB.GDB");
ZR_SETTING_UCS2(g_kSaveTrainDatabaseFileName, "ZR_GAME_SAVE_TRAIN_DATABASE_FILE_NAME", ZrSettings::CATEGORY_STARTUP,
                u"TRAINDB.GDB");
ZR_SETTING_UCS2(g_kSaveFormationDatabaseFileName, "ZR_GAME_SAVE_FORMATION_DATABASE_FILE_NAME",
                ZrSettings::CATEGORY_STARTUP, u"FORMDB.GDB");

extern u32 g_uGameTimerStartYear;

//-----------------------------------------------------------------------------
// 1. Instance and settings
//-----------------------------------------------------------------------------

const ZrConstString16 ZrSaveGameHelper::s_strSaveGameVersion{u"SaveGameVersion"};

namespace
{
alignas(ZrSaveGameHelper) unsigned char s_aStorage[sizeof(ZrSaveGameHelper)];

const char16_t* const PART_HEADER = u"SaveGameHeader";
const char16_t* const PART_RANDOM_STATES = u"RandomStates";
// The mounted slot; made on use, since no allocated text may outlive the allocator at exit.
ZrPath SlotDrive()
{
    return ZrPath(u"user:\\");
}

// Main, formations, training: the order of the save's databases.
constexpr u32 DATABASE_COUNT = 3;
const char16_t* const DEFAULT_DATABASE_NAMES[DATABASE_COUNT] = {u"MAINDB.GDB", u"FORMDB.GDB", u"TRAINDB.GDB"};
const ZrGameApplication::EDatabase DATABASE_ORDER[DATABASE_COUNT] = {
    ZrGameApplication::DATABASE_MAIN, ZrGameApplication::DATABASE_FORMATIONS, ZrGameApplication::DATABASE_TRAINING};

ZrDb* GetDatabase(u32 index)
{
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    if (!data)
        return nullptr;
    switch (index) {
    case 0: return data->GetMainDb();
    case 1: return data->GetFormationDb();
    default: return data->GetTrainDb();
    }
}

ZrPath InFolder(const ZrPath& folder, const ZrStringBase16& name)
{
    ZrPath path = folder;
    path.EnsureTrailingSeparator();
    path.AppendText(name);
    return path;
}
} // namespace

namespace
{
ZrRttiEnumeratorType s_kSaveSlotType("ZrSaveSlot", 4, RTTI_MODULE_GAME, CLASS_INDEX_ZrSaveSlot);
} // namespace

ZrRttiGenericType* ZrRttiType<ZrSaveSlot>::Get()
{
    return &s_kSaveSlotType;
}

ZrSaveGameHelper* ZrSaveGameHelper::s_pInstance = nullptr;
u32 ZrSaveGameHelper::s_uState = LIFE_STATE_CONSTRUCTED;
u32 ZrSaveGameHelper::s_uStopAfterStep = STEP_NONE;

void ZrSaveGameHelper::CreateInstance()
{
    if (s_pInstance)
        return;
    s_uState = LIFE_STATE_STARTING;
    s_pInstance = new (s_aStorage) ZrSaveGameHelper();
    s_uState = LIFE_STATE_RUNNING;
}

void ZrSaveGameHelper::DestroyInstance()
{
    if (!s_pInstance)
        return;
    s_uState = LIFE_STATE_STOPPING;
    s_pInstance->~ZrSaveGameHelper();
    s_pInstance = nullptr;
    s_uState = LIFE_STATE_STOPPED;
}

ZrString16 ZrSaveGameHelper::GetDatabaseFileName(u32 database)
{
    const ZrConstString16* settings[DATABASE_COUNT] = {&g_kSaveMainDatabaseFileName, &g_kSaveFormationDatabaseFileName,
                                                  &g_kSaveTrainDatabaseFileName};
    if (database >= DATABASE_COUNT)
        return ZrString16();
    const ZrString16 value(settings[database]->CStr());
    // A name that is not one plain file name could write outside the slot.
    bool safe = value.Length() > 0 && !(value == u".") && !(value == u"..");
    for (u32 i = 0; safe && i < value.Length(); ++i) {
        const char16_t c = value.CStr()[i];
        safe = c != u'\\' && c != u'/' && c != u':';
    }
    return safe ? value : ZrString16(DEFAULT_DATABASE_NAMES[database]);
}

ZrPath ZrSaveGameHelper::MakeSavePartPath(const char16_t* part, const ZrPath& folder)
{
    return ZrSaveGamePart::MakePartPath(part, folder);
}

bool ZrSaveGameHelper::StopsAfter(u32 step)
{
    if (s_uStopAfterStep != step)
        return false;
    s_uStopAfterStep = STEP_NONE;
    return true;
}

//-----------------------------------------------------------------------------
// 2. Slot folders
//-----------------------------------------------------------------------------

namespace
{
// "<saves root><prefix><slot>", without a trailing separator: the form the renames take.
ZrPath SideFolder(const char16_t* prefix, i32 slot)
{
    ZrPath path = ZrFileSystem::GetUserSavesRoot();
    if (!path.IsValid())
        return path;
    ZrString16 number;
    number.SetNumber(slot);
    path.AppendText(ZrConstString16(prefix));
    path.AppendText(number);
    return path;
}

ZrPath SlotFolder(i32 slot)
{
    const ZrString16 prefix = ZrSettings::GetString16Unsafe("STR_FS_SAVE");
    return SideFolder(prefix.CStr(), slot);
}

// The staged save of a slot, and the slot's previous save while the two-step swap runs.
ZrPath StagingFolder(i32 slot)
{
    return SideFolder(u"Staging", slot);
}

ZrPath ReplacedFolder(i32 slot)
{
    return SideFolder(u"Replaced", slot);
}

// The baked pictures waiting for the next save.
ZrPath HeldPicturesFolder()
{
    ZrPath path = ZrFileSystem::GetUserSavesRoot();
    if (path.IsValid())
        path.AppendText(ZrConstString16(u"HeldPictures"));
    return path;
}

bool EndsWith(const char16_t* name, const char16_t* suffix)
{
    const u32 length = ZrText::Length(name), tail = ZrText::Length(suffix);
    if (length < tail)
        return false;
    for (u32 i = 0; i < tail; ++i) {
        char16_t a = name[length - tail + i], b = suffix[i];
        if (a >= u'a' && a <= u'z')
            a = char16_t(a - u'a' + u'A');
        if (b >= u'a' && b <= u'z')
            b = char16_t(b - u'a' + u'A');
        if (a != b)
            return false;
    }
    return true;
}

// The names of a folder's entries that end with the suffix (letter case aside).
std::vector<ZrString16> ListEnding(const ZrPath& folder, const char16_t* suffix)
{
    struct Listing
    {
        const char16_t* m_pSuffix;
        std::vector<ZrString16> m_kNames;
    } listing{suffix, {}};
    ZrPlatformListFolder(
        folder.CStr(),
        [](const char16_t* name, const ZrPlatformFileInfo&, void* context) {
            Listing& to = *static_cast<Listing*>(context);
            if (EndsWith(name, to.m_pSuffix))
                to.m_kNames.push_back(ZrString16(name));
            return true;
        },
        &listing, true);
    std::sort(listing.m_kNames.begin(), listing.m_kNames.end(),
              [](const ZrString16& a, const ZrString16& b) { return ZrText::CompareCStrings(a.CStr(), b.CStr()) < 0; });
    return listing.m_kNames;
}

// A write cut by a crash leaves its temporary beside its file: it is no part of any save.
void RemoveTemporaries(const ZrPath& folder)
{
    for (const ZrString16& name : ListEnding(folder, u".tmp"))
        ZrPlatformDeleteFile(InFolder(folder, name).CStr());
}

bool RemoveFolder(const ZrPath& folder)
{
    return !ZrFileSystem::IsDirectory(folder) || ZrFileSystem::DeleteDirectory(folder, true);
}

// Per entry of a folder: its file id, device, name's hash, size, write and change times, in file-id order; latest
// receives the newest write time, as the slot's modify time is. False when the folder cannot be listed.
constexpr size_t FINGERPRINT_WORDS = 6;

bool ListFingerprint(const ZrPath& folder, std::vector<u64>& out, u64& latest)
{
    struct Listing
    {
        std::vector<std::array<u64, FINGERPRINT_WORDS>> m_kEntries;
        u64 m_uLatest;
    } listing{{}, 0};
    const bool listed = ZrPlatformListFolder(
        folder.CStr(),
        [](const char16_t* name, const ZrPlatformFileInfo& info, void* context) {
            Listing& to = *static_cast<Listing*>(context);
            const u64 nameHash = ZrSaveGamePart::HashBytes(name, u64(ZrText::Length(name)) * sizeof(char16_t));
            to.m_kEntries.push_back({info.m_uFileId, info.m_uDevice, nameHash, info.m_uSize,
                                     info.m_uWriteTimeNanoseconds, info.m_uChangeTimeNanoseconds});
            if (info.m_uWriteTimeNanoseconds > to.m_uLatest)
                to.m_uLatest = info.m_uWriteTimeNanoseconds;
            return true;
        },
        &listing);
    if (!listed)
        return false;
    std::sort(listing.m_kEntries.begin(), listing.m_kEntries.end());
    out.clear();
    for (const auto& entry : listing.m_kEntries)
        out.insert(out.end(), entry.begin(), entry.end());
    latest = listing.m_uLatest;
    return true;
}
} // namespace

void ZrSaveGameHelper::RecoverSlot(i32 slot)
{
    if (ZrFileSystem::IsUserDriveMountedHere())
        return;
    const ZrPath replaced = ReplacedFolder(slot);
    if (!ZrFileSystem::IsDirectory(replaced))
        return;
    // A two-step swap was cut after the slot's old save moved aside: put it back unless the new one took its place.
    if (!ZrFileSystem::UserDriveExists(slot))
        ZrPlatformRenameFolder(replaced.CStr(), SlotFolder(slot).CStr());
    else
        RemoveFolder(replaced);
}

bool ZrSaveGameHelper::DeleteSlot(i32 slot)
{
    ForgetWrittenSlot();
    return ZrFileSystem::DeleteUserDrive(slot);
}

bool ZrSaveGameHelper::CopySlot(i32 from, i32 to)
{
    if (from == to)
        return true;
    ForgetWrittenSlot();
    return ZrFileSystem::CopyUserDrive(from, to);
}

//-----------------------------------------------------------------------------
// 3. Choosing a slot
//-----------------------------------------------------------------------------

i32 ZrSaveGameHelper::FindWrittenSlot(u64* times)
{
    const i32 slot = m_iWrittenSlot;
    if (slot == NO_SLOT || slot != m_iCurrentSlot || ZrFileSystem::IsUserDriveMountedHere())
        return NO_SLOT;
    // Anything that touched the slot's files since the save, or a save in another slot as new as it, sends the
    // look-up through every slot's checks.
    RecoverSlot(slot);
    std::vector<u64> files;
    u64 written = 0;
    if (!ListFingerprint(SlotFolder(slot), files, written) || files != m_kWrittenFiles) {
        ForgetWrittenSlot();
        return NO_SLOT;
    }
    u64 found[CAREER_SLOTS];
    found[slot] = written;
    for (i32 other = 0; other < CAREER_SLOTS; ++other) {
        if (other == slot)
            continue;
        RecoverSlot(other);
        u64 time = 0;
        const bool exists =
            ZrFileSystem::UserDriveExists(other) && ZrFileSystem::GetUserDriveModifyTimeNanoseconds(other, time);
        if (exists && time >= written) {
            ForgetWrittenSlot();
            return NO_SLOT;
        }
        found[other] = exists ? time : NO_SLOT_TIME;
    }
    if (times)
        std::copy(found, found + CAREER_SLOTS, times);
    return slot;
}

i32 ZrSaveGameHelper::FindSaveSlot(bool latest)
{
    // The written slot's look-up has just recovered and listed every slot: its folders and times are taken as read.
    u64 times[CAREER_SLOTS];
    const i32 written = FindWrittenSlot(times);
    if (latest && written != NO_SLOT)
        return written;
    i32 chosen = NO_SLOT;
    u64 chosenTime = 0;
    for (i32 slot = 0; slot < CAREER_SLOTS; ++slot) {
        // An entry that cannot take a save is no slot for one; a slot a continue refused is the first to take one.
        if (!latest && !GetSlotEntryFault(slot).empty())
            continue;
        if (m_uRefusedSlots & (1u << slot)) {
            if (!latest)
                return slot;
            continue;
        }
        u64 time = 0;
        bool candidate;
        if (written != NO_SLOT) {
            time = times[slot];
            candidate = time != NO_SLOT_TIME && (slot == written || IsSlotValid(slot, false));
        } else {
            RecoverSlot(slot);
            candidate = ZrFileSystem::UserDriveExists(slot) && IsSlotValid(slot, false) &&
                        ZrFileSystem::GetUserDriveModifyTimeNanoseconds(slot, time);
        }
        if (!candidate) {
            if (!latest)
                return slot;
            continue;
        }
        // Saves within one clock tick have equal times: the current slot is then the latest, and never the one a
        // new save overwrites.
        bool better = chosen == NO_SLOT;
        if (!better && latest)
            better = time > chosenTime || (time == chosenTime && slot == m_iCurrentSlot);
        else if (!better)
            better = time < chosenTime || (time == chosenTime && chosen == m_iCurrentSlot);
        if (better) {
            chosen = slot;
            chosenTime = time;
        }
    }
    return chosen;
}

i32 ZrSaveGameHelper::PrepareNewCareerSlot()
{
    DropHeldPictures();
    i32 slot = FindSaveSlot(false);
    if (slot == NO_SLOT)
        slot = 0;
    DeleteSlot(slot);
    SetCurrentSlot(slot);
    return slot;
}

//-----------------------------------------------------------------------------
// 4. Saving
//-----------------------------------------------------------------------------

bool ZrSaveGameHelper::SaveGame(ZrLevelScreen* owner)
{
    // A day whose market brought new players saves their presentation pictures with it.
    if (ZrPhaseDirector* phases = owner ? ZrPhaseDirector::FindInLevel(owner->GetLevel()) : nullptr)
        if (phases->HasNewPlayersToPresent())
            ZrPlayersPresentationComponent::BakeDuePictures(m_iCurrentSlot, nullptr);
    i32 slot = FindSaveSlot(false);
    if (slot == NO_SLOT)
        slot = 0;
    for (i32 other = 0; other < CAREER_SLOTS; ++other) {
        const std::string fault = other == slot ? std::string() : GetSlotEntryFault(other);
        if (fault.empty())
            continue;
        ZR_LOG_WARNING("Slot %d cannot take a save (%s): this save goes into slot %d\n", other, fault.c_str(), slot);
        // The user is told once a run which slot is passed over and why; the saves go on in the others.
        static u32 s_uToldSlots = 0;
        if (!(s_uToldSlots & (1u << other))) {
            s_uToldSlots |= 1u << other;
            ZrReportRunNote(("slot " + std::to_string(other) + " cannot take a save (" + fault +
                             "); the saves go into the other slots")
                                .c_str());
        }
    }
    return SaveGameInSlot(slot, owner);
}

bool ZrSaveGameHelper::SaveIntoSlot(i32 slot)
{
    ZR_LOG_WARNING("Saving into slot $ %08X\n", static_cast<u32>(slot));
    if (m_iCurrentSlot == NO_SLOT) {
        ZR_LOG_ERROR("%s", "Latest Load not found\n");
        return false;
    }
    if (slot == m_iCurrentSlot)
        return true;
    if (slot < 0 || ZrFileSystem::IsUserDriveMountedHere()) {
        ZR_LOG_ERROR("Cannot save into slot %d\n", slot);
        return false;
    }
    ForgetWrittenSlot();
    RecoverSlot(m_iCurrentSlot);
    RecoverSlot(slot);
    // The copy is made beside the slot and swapped in whole: a copy cut short leaves the slot's previous save.
    const ZrPath source = SlotFolder(m_iCurrentSlot);
    const ZrPath staging = StagingFolder(slot);
    if (!source.IsValid() || !ZrFileSystem::IsDirectory(source) || !staging.IsValid() || !RemoveFolder(staging) ||
        !ZrFileSystem::CreateDirectory(staging, true) ||
        !ZrPlatformCopyFolderContents(source.CStr(), staging.CStr())) {
        ZR_LOG_ERROR("Cannot copy save %d for the save of slot %d\n", GetCurrentSlot(), slot);
        RemoveFolder(staging);
        return false;
    }
    RemoveTemporaries(staging);
    if (!SwapStagedSlot(slot))
        return false;
    // After an exchange the previous save lies in the staging folder.
    RemoveFolder(staging);
    return true;
}

bool ZrSaveGameHelper::SwapStagedSlot(i32 slot)
{
    const ZrPath staging = StagingFolder(slot);
    const ZrPath target = SlotFolder(slot);
    // The swap: the staged save takes the slot's name in one step where the file system can; else the old save
    // moves aside first and a cut between the two renames is put right by RecoverSlot.
    bool swapped = false;
    if (ZrFileSystem::IsDirectory(target)) {
        swapped = ZrPlatformExchangeFolders(staging.CStr(), target.CStr());
        if (!swapped) {
            const ZrPath replaced = ReplacedFolder(slot);
            RemoveFolder(replaced);
            swapped = ZrPlatformRenameFolder(target.CStr(), replaced.CStr()) &&
                      ZrPlatformRenameFolder(staging.CStr(), target.CStr());
            if (swapped)
                RemoveFolder(replaced);
            else
                RecoverSlot(slot);
        }
    } else {
        swapped = ZrPlatformRenameFolder(staging.CStr(), target.CStr());
    }
    if (!swapped) {
        ZR_LOG_ERROR("Cannot move the save into slot %d\n", slot);
        RemoveFolder(staging);
        return false;
    }
    return true;
}

bool ZrSaveGameHelper::SaveGameInSlot(i32 slot, ZrLevelScreen* owner)
{
    ForgetWrittenSlot();
    if (slot < 0 || ZrFileSystem::IsUserDriveMountedHere()) {
        ZR_LOG_ERROR("%s", "Failed to mount user drive");
        return false;
    }
    // The save takes only the pictures already written: every bake asked for so far (the squad's presentation, the
    // day's new players) runs to its end first, so that what the save holds never depends on the bakes' speed.
    if (ZrPlayersPresentationBakingManager* baking = ZrPlayersPresentationBakingManager::Instance())
        baking->FinishQueuedPictures();
    RecoverSlot(slot);
    const ZrPath staging = StagingFolder(slot);
    const ZrPath target = SlotFolder(slot);
    // A staging folder left by a save that was cut short is no save.
    if (!staging.IsValid() || !RemoveFolder(staging) || !ZrFileSystem::CreateDirectory(staging, true)) {
        ZR_LOG_ERROR("Cannot prepare the save of slot %d\n", slot);
        return false;
    }
    // The save starts from the current save, so files it does not rewrite come along with their checksums; the
    // databases, written whole by every save, are not copied.
    const i32 source = GetCurrentSlot();
    ZrString16 databases[DATABASE_COUNT];
    const char16_t* skipped[DATABASE_COUNT + 1] = {};
    for (u32 i = 0; i < DATABASE_COUNT; ++i) {
        databases[i] = GetDatabaseFileName(i);
        skipped[i] = databases[i].CStr();
    }
    if (source != NO_SLOT && ZrFileSystem::UserDriveExists(source) &&
        !ZrPlatformCopyFolderContents(SlotFolder(source).CStr(), staging.CStr(), skipped)) {
        ZR_LOG_ERROR("Cannot copy save %d for the save of slot %d\n", source, slot);
        RemoveFolder(staging);
        return false;
    }
    RemoveTemporaries(staging);
    if (StopsAfter(STEP_STAGED))
        return false;
    if (!ZrFileSystem::MountUserDriveFolder(staging)) {
        ZR_LOG_ERROR("%s", "Failed to mount user drive");
        RemoveFolder(staging);
        return false;
    }
    m_bStopped = false;
    bool ok = SaveIntoFolder(SlotDrive(), owner);
    if (!ZrFileSystem::UnmountUserDrive()) {
        ZR_LOG_ERROR("%s", "Failed to unmount user drive");
        ok = false;
    }
    if (m_bStopped)
        return false;
    if (!ok) {
        RemoveFolder(staging);
        return false;
    }
    if (!SwapStagedSlot(slot))
        return false;
    if (StopsAfter(STEP_SWAPPED))
        return false;
    RemoveFolder(staging);
    m_iCurrentSlot = slot;
    if (slot < CAREER_SLOTS)
        m_uRefusedSlots &= ~(1u << slot);
    // The waiting pictures now belong to this save.
    for (const ZrString16& name : m_kPicturesTaken)
        ZrPlatformDeleteFile(InFolder(HeldPicturesFolder(), name).CStr());
    m_kPicturesTaken.clear();
    // Checked as it was written: its footer holds the hashes of the bytes just written.
    u64 written = 0;
    if (ListFingerprint(target, m_kWrittenFiles, written))
        m_iWrittenSlot = slot;
    TrustSlot(slot);
    return true;
}

bool ZrSaveGameHelper::SaveIntoFolder(const ZrPath& folder, ZrLevelScreen* owner)
{
    if (!ZrFileSystem::IsDirectory(folder))
        ZrFileSystem::CreateDirectory(folder, true);
    // The previous footer keeps the checksums of the files this save does not rewrite; the databases it rewrites
    // are not checked (a staged save does not copy them).
    std::vector<ZrPath> databases;
    for (u32 i = 0; i < DATABASE_COUNT; ++i)
        databases.push_back(InFolder(folder, GetDatabaseFileName(i)));
    m_kFooter = CheckFolder(folder, false, &databases) ? ZrSaveGameFooter::ReadFrom(folder, false)
                                                       : ZrRefPtr<ZrSaveGameFooter>();
    if (!m_kFooter)
        m_kFooter = new ZrSaveGameFooter();
    ZrFileSystem::DeleteFile(MakeSavePartPath(ZrSaveGameFooter::PART_NAME, folder));

    bool ok = true;
    for (u32 i = 0; i < DATABASE_COUNT; ++i) {
        const ZrPath path = InFolder(folder, GetDatabaseFileName(i));
        const ZrString8 name = ZrToUtf8(path);
        ZrDb* db = GetDatabase(i);
        // The image goes to its file straight from where it is built.
        struct Writing
        {
            ZrSaveGameFooter* m_pFooter;
            const ZrPath* m_pPath;
            bool m_bWriteFailed;
        } writing{m_kFooter.Get(), &path, false};
        const bool saved = db && db->SaveImage(
                                     [](const u8* bytes, u32 size, void* context) {
                                         Writing* to = static_cast<Writing*>(context);
                                         to->m_bWriteFailed = !to->m_pFooter->WriteFile(*to->m_pPath, bytes, size);
                                         return !to->m_bWriteFailed;
                                     },
                                     &writing, name.CStr());
        if (!saved && writing.m_bWriteFailed) {
            ZR_LOG_ERROR("Cannot open %s for writing: %s\n", name.CStr(), "the file cannot be written");
            ok = false;
        } else if (!saved) {
            ZR_LOG_ERROR("Cannot save the database in %s\n", name.CStr());
            ok = false;
        }
    }
    if (StopsAfter(STEP_DATABASES))
        return !(m_bStopped = true);

    ZrRefPtr<ZrSaveGameVersion> version(new ZrSaveGameVersion());
    ok = m_kFooter->WritePart(s_strSaveGameVersion.CStr(), folder, ZrSaveGameVersion::GetStaticRtti(), version.Get()) &&
         ok;
    if (StopsAfter(STEP_VERSION))
        return !(m_bStopped = true);

    ZrRefPtr<ZrSaveGameHeader> header(new ZrSaveGameHeader());
    header->m_bTutorialGame = false;
    if (ZrGameApplication* app = ZrGameApplication::Instance()) {
        const ZrDbRowRef squad = app->GetUserCurrentSquad();
        if (!squad.IsEmpty()) {
            header->m_strUserName = ZrSquadsDataTable::GetCoachName(squad.m_uRecord);
            header->m_strUserTeam = ZrSquadsDataTable::GetName(squad.m_uRecord);
            // The logo record as the load and save menus show it; a shorter stored record ends in zeros.
            u8 logo[ZrSaveGameHeader::LOGO_BYTES] = {};
            const ZrDataBlock stored = ZrSquadsDataTable::GetLogo(squad.m_uRecord);
            for (u32 i = 0; stored.m_pBytes && i < stored.m_uLength && i < ZrSaveGameHeader::LOGO_BYTES; ++i)
                logo[i] = stored.m_pBytes[i];
            header->SetTeamLogo(logo);
        }
    }
    if (owner) {
        if (ZrPhaseDirector* phases = ZrPhaseDirector::FindInLevel(owner->GetLevel())) {
            header->m_eDayType = phases->GetNextDayType();
            header->m_uSeason = phases->GetNextWeekSeason();
            header->m_uWeek = phases->GetNextWeekSeasonNumber();
        }
    }
    header->StampForSave(ZrDate::Now());
    ok = m_kFooter->WritePart(PART_HEADER, folder, ZrSaveGameHeader::GetStaticRtti(), header.Get()) && ok;
    if (StopsAfter(STEP_HEADER))
        return !(m_bStopped = true);

    ok = WriteRandomStates(m_kFooter.Get(), folder) && ok;
    ok = WriteHeldPictures(folder) && ok;
    if (owner && !owner->SaveGame(folder))
        ok = false;
    if (StopsAfter(STEP_OWNER))
        return !(m_bStopped = true);

    // Nothing is committed when a part failed: the staged folder is dropped whole.
    ok = ok && m_kFooter->WriteSelf(folder);
    m_kFooter = nullptr;
    if (StopsAfter(STEP_FOOTER))
        return !(m_bStopped = true);
    return ok;
}

bool ZrSaveGameHelper::WriteHeldPictures(const ZrPath& folder)
{
    m_kPicturesTaken.clear();
    // Only pictures this process baked: an earlier one's wait for no save of this career.
    const ZrPath held = HeldPicturesFolder();
    if (!m_bPicturesFolderFresh || !held.IsValid() || !ZrFileSystem::IsDirectory(held))
        return true;
    for (const ZrString16& name : ListEnding(held, u".DDS")) {
        const ZrPath source = InFolder(held, name);
        ZrRefPtr<ZrFileStream> file(new ZrFileStream(source, ZrFileStream::READ_ONLY));
        if (!file->IsOpened()) {
            ZR_LOG_ERROR("Cannot open %s for reading\n", ZrToUtf8(source).CStr());
            return false;
        }
        std::vector<u8> bytes(file->GetSize());
        if (file->Read(bytes.data(), bytes.size()) != bytes.size() || !file->IsSuccess() ||
            !m_kFooter->WriteFile(InFolder(folder, name), bytes.data(), bytes.size())) {
            ZR_LOG_ERROR("Cannot take the picture %s into the save\n", ZrToUtf8(source).CStr());
            return false;
        }
        m_kPicturesTaken.push_back(name);
    }
    return true;
}

ZrPath ZrSaveGameHelper::PrepareHeldPictures()
{
    const ZrPath held = HeldPicturesFolder();
    if (!held.IsValid())
        return held;
    ZrMutexScope hold(m_kPicturesLock);
    // What an earlier process left waits for no save of this one.
    if (!m_bPicturesFolderFresh) {
        m_bPicturesFolderFresh = true;
        RemoveFolder(held);
    }
    if (!ZrFileSystem::IsDirectory(held) && !ZrFileSystem::CreateDirectory(held, true)) {
        ZR_LOG_ERROR("Cannot make the folder %s for the baked pictures\n", ZrToUtf8(held).CStr());
        return ZrPath();
    }
    RemoveTemporaries(held);
    return held;
}

void ZrSaveGameHelper::DropHeldPictures()
{
    const ZrPath held = HeldPicturesFolder();
    ZrMutexScope hold(m_kPicturesLock);
    if (held.IsValid())
        RemoveFolder(held);
    m_bPicturesFolderFresh = true;
}

bool ZrSaveGameHelper::IsPictureHeldOrSaved(i32 slot, const ZrString16& name)
{
    const ZrPath held = HeldPicturesFolder();
    return (held.IsValid() && ZrFileSystem::FileExistsOnDisk(InFolder(held, name))) ||
           (slot != NO_SLOT && ZrFileSystem::FileExistsOnDisk(InFolder(SlotFolder(slot), name)));
}

bool ZrSaveGameHelper::RecordFile(const ZrPath& path)
{
    u64 hash = 0;
    if (!m_kFooter || !ZrSaveGamePart::HashFile(path, hash))
        return false;
    m_kFooter->SetChecksum(path, hash);
    return true;
}

bool ZrSaveGameHelper::WriteSaveFile(const ZrPath& path, const void* bytes, u64 size)
{
    return m_kFooter && m_kFooter->WriteFile(path, bytes, size);
}

bool ZrSaveGameHelper::WriteSavePart(const char16_t* part, const ZrPath& folder, const ZrRttiGenericType* type,
                                     const void* object)
{
    return m_kFooter && m_kFooter->WritePart(part, folder, type, object);
}

bool ZrSaveGameHelper::SaveFormations(i32 slot)
{
    if (slot == NO_SLOT) {
        ZR_LOG_ERROR("%s", "Invalid save slot");
        return false;
    }
    ForgetWrittenSlot();
    if (!ZrFileSystem::MountUserDrive(slot)) {
        ZR_LOG_ERROR("%s", "Failed to mount user drive");
        return false;
    }
    m_kFooter = CheckFolder(SlotDrive(), false) ? ZrSaveGameFooter::ReadFrom(SlotDrive(), false)
                                                : ZrRefPtr<ZrSaveGameFooter>();
    if (!m_kFooter)
        m_kFooter = new ZrSaveGameFooter();
    bool ok = false;
    ZrRefPtr<ZrMemStream> memory(new ZrMemStream);
    if (ZrDb* db = GetDatabase(1); db && db->Save(memory.Get()) && memory->IsSuccess())
        ok = m_kFooter->WriteFile(InFolder(SlotDrive(), GetDatabaseFileName(1)), memory->GetData(), memory->GetSize());
    ok = ok && m_kFooter->WriteSelf(SlotDrive());
    m_kFooter = nullptr;
    if (!ZrFileSystem::UnmountUserDrive()) {
        ZR_LOG_ERROR("%s", "Failed to unmount user drive");
        return false;
    }
    return ok;
}

//-----------------------------------------------------------------------------
// 5. Checking and loading
//-----------------------------------------------------------------------------

bool ZrSaveGameHelper::CheckFolder(const ZrPath& folder, bool logErrors, const std::vector<ZrPath>* skipped,
                                   std::string* reason)
{
    if (!ZrSaveGameFooter::IsSlotValid(folder, logErrors, skipped, reason))
        return false;
    const ZrPath path = MakeSavePartPath(ZrSaveGameHelper::s_strSaveGameVersion.CStr(), folder);
    ZrRefPtr<ZrSaveGameVersion> version = ZrSaveGamePart::Read<ZrSaveGameVersion>(path, false);
    if (!version) {
        if (logErrors)
            ZR_LOG_ERROR("%s", "Wrong save file version.");
        if (reason)
            *reason = ZrSaveGameFooter::DescribeUnreadable(path, "does not read as the save's version record");
        return false;
    }
    if (!version->CheckOnLoad(logErrors)) {
        const u32 saved = version->m_uSaveGameMainVersion;
        const std::string current = std::to_string(ZrSaveGameVersion::MAIN_VERSION);
        if (reason && saved > ZrSaveGameVersion::MAIN_VERSION)
            *reason = "saved by a newer version of Btv (" + std::to_string(saved) + "; this one reads up to " +
                      current + ")";
        else if (reason)
            *reason = "saved by an older version of Btv (" + std::to_string(saved) + "; this one reads " + current +
                      ")";
        return false;
    }
    return true;
}

bool ZrSaveGameHelper::CheckFolderLoads(const ZrPath& folder, std::string* reason)
{
    if (!CheckFolder(folder, true, nullptr, reason))
        return false;
    static const char* const DATABASE_WORDS[DATABASE_COUNT] = {"main", "formations", "training"};
    for (u32 i = 0; i < DATABASE_COUNT; ++i) {
        const ZrPath path = InFolder(folder, GetDatabaseFileName(i));
        if (!ZrGameApplication::CheckDatabaseFile(DATABASE_ORDER[i], path)) {
            if (reason)
                *reason = ZrSaveGameFooter::FileName(path) + " does not load as the game's " + DATABASE_WORDS[i] +
                          " database";
            return false;
        }
    }
    const ZrPath states = MakeSavePartPath(PART_RANDOM_STATES, folder);
    if (ZrFileSystem::ExistFile(states) && !ReadRandomStates(folder, false)) {
        if (reason)
            *reason = ZrSaveGameFooter::FileName(states) + " does not read as the save's random states";
        return false;
    }
    const ZrPath headerPath = MakeSavePartPath(PART_HEADER, folder);
    ZrRefPtr<ZrSaveGameHeader> header = ZrSaveGamePart::Read<ZrSaveGameHeader>(headerPath, true);
    if (!header) {
        if (reason)
            *reason = ZrSaveGameFooter::FileName(headerPath) + " does not read as the save's header";
        return false;
    }
    ZrPath refused;
    if (m_pSavedGameCheck && !m_pSavedGameCheck(folder, header->m_eDayType == ZrPhaseDirector::DAYTYPE_MATCH,
                                                &refused)) {
        if (reason)
            *reason = ZrSaveGameFooter::FileName(refused) +
                      " is refused by the load: it does not hold what the game saved under its name";
        return false;
    }
    return true;
}

void ZrSaveGameHelper::TrustSlot(i32 slot)
{
    u64 latest = 0;
    m_iTrustedSlot = ListFingerprint(SlotFolder(slot), m_kTrustedFiles, latest) ? slot : NO_SLOT;
}

bool ZrSaveGameHelper::IsTrusted(i32 slot)
{
    if (slot == NO_SLOT || slot != m_iTrustedSlot)
        return false;
    std::vector<u64> files;
    u64 latest = 0;
    return ListFingerprint(SlotFolder(slot), files, latest) && files == m_kTrustedFiles;
}

bool ZrSaveGameHelper::CheckSlotLoads(i32 slot, std::string* reason)
{
    RecoverSlot(slot);
    const std::string fault = GetSlotEntryFault(slot);
    if (!fault.empty() || !ZrFileSystem::UserDriveExists(slot)) {
        if (reason)
            *reason = fault.empty() ? "its folder is missing" : fault;
        return false;
    }
    if (!ZrFileSystem::MountUserDrive(slot)) {
        ZR_LOG_ERROR("%s", "Failed to mount user drive");
        if (reason)
            *reason = "its folder cannot be opened";
        return false;
    }
    const bool loads = CheckFolderLoads(SlotDrive(), reason);
    if (!ZrFileSystem::UnmountUserDrive()) {
        ZR_LOG_ERROR("%s", "Failed to unmount user drive");
        return false;
    }
    if (loads)
        TrustSlot(slot);
    return loads;
}

i32 ZrSaveGameHelper::FindLoadableSlot(std::vector<SlotRefusal>* refused)
{
    // Newest first, by the time of the slot's newest file; an entry that is no folder by its own time.
    struct Candidate
    {
        i32 m_iSlot;
        u64 m_uTime;
    };
    std::vector<Candidate> candidates;
    for (i32 slot = 0; slot < CAREER_SLOTS; ++slot) {
        RecoverSlot(slot);
        const ZrPath folder = SlotFolder(slot);
        u64 time = 0;
        if (ZrFileSystem::UserDriveExists(slot)) {
            ZrFileSystem::GetUserDriveModifyTimeNanoseconds(slot, time);
        } else if (ZrPlatformGetEntryKind(folder.CStr()) != ZR_PLATFORM_ENTRY_NONE) {
            ZrPlatformFileInfo info;
            time = ZrPlatformGetFileInfo(folder.CStr(), &info) ? info.m_uWriteTimeNanoseconds : 0;
        } else {
            continue;
        }
        candidates.push_back({slot, time});
    }
    // Equal times: the current slot first, as FindSaveSlot takes it.
    std::stable_sort(candidates.begin(), candidates.end(), [this](const Candidate& a, const Candidate& b) {
        if (a.m_uTime != b.m_uTime)
            return a.m_uTime > b.m_uTime;
        return a.m_iSlot == m_iCurrentSlot && b.m_iSlot != m_iCurrentSlot;
    });
    for (const Candidate& candidate : candidates) {
        std::string reason;
        if (CheckSlotLoads(candidate.m_iSlot, &reason)) {
            m_uRefusedSlots &= ~(1u << candidate.m_iSlot);
            return candidate.m_iSlot;
        }
        m_uRefusedSlots |= 1u << candidate.m_iSlot;
        // A save of another version is whole: only the others are damaged.
        const bool otherVersion = reason.rfind("saved by ", 0) == 0;
        // A folder the game may not write holds no damage: the user is told what stands in the way.
        static const std::string UNWRITABLE = " cannot be written";
        const bool unwritable = reason.size() > UNWRITABLE.size() &&
                                reason.compare(reason.size() - UNWRITABLE.size(), UNWRITABLE.size(), UNWRITABLE) == 0;
        if (refused)
            refused->push_back({candidate.m_iSlot, DescribeSlot(candidate.m_iSlot),
                                otherVersion ? "was " + reason
                                : unwritable ? "cannot be continued: its folder " + reason
                                             : "is damaged: " + reason});
    }
    return NO_SLOT;
}

std::string ZrSaveGameHelper::DescribeSlot(i32 slot)
{
    std::string text = "slot " + std::to_string(slot);
    if (!ZrFileSystem::UserDriveExists(slot) || !ZrFileSystem::MountUserDrive(slot))
        return text;
    if (ZrRefPtr<ZrGameTimer> timer =
            ZrSaveGamePart::Read<ZrGameTimer>(MakeSavePartPath(PART_GAME_TIMER, SlotDrive()), false)) {
        const ZrDate date = timer->GetDate();
        char day[16];
        std::snprintf(day, sizeof(day), "%04u-%02u-%02u", date.GetYear() % 10000, u32(date.GetMonth()),
                      date.GetMonthDay());
        text += std::string(" (") + day + ")";
    } else if (ZrRefPtr<ZrSaveGameHeader> header =
                   ZrSaveGamePart::Read<ZrSaveGameHeader>(MakeSavePartPath(PART_HEADER, SlotDrive()), false)) {
        text += " (season " + std::to_string(header->m_uSeason) + ", week " + std::to_string(header->m_uWeek) + ")";
    }
    ZrFileSystem::UnmountUserDrive();
    return text;
}

std::string ZrSaveGameHelper::GetSlotEntryFault(i32 slot) const
{
    const ZrPath folder = SlotFolder(slot);
    if (!folder.IsValid())
        return "the saves' folder is not known";
    const std::string name = ZrSaveGameFooter::FileName(folder);
    switch (ZrPlatformGetEntryKind(folder.CStr())) {
    case ZR_PLATFORM_ENTRY_NONE: return std::string();
    case ZR_PLATFORM_ENTRY_FILE: return name + " is a file, not a folder";
    case ZR_PLATFORM_ENTRY_LINK: return name + " is a link, not a folder";
    case ZR_PLATFORM_ENTRY_SPECIAL: return name + " is not a folder (a FIFO or a device)";
    default: return ZrPlatformCanWriteFolder(folder.CStr()) ? std::string() : name + " cannot be written";
    }
}

bool ZrSaveGameHelper::IsSlotValid(i32 slot, bool logErrors)
{
    RecoverSlot(slot);
    if (!ZrFileSystem::UserDriveExists(slot))
        return false;
    if (!ZrFileSystem::MountUserDrive(slot)) {
        ZR_LOG_ERROR("%s", "Failed to mount user drive");
        return false;
    }
    const bool valid = CheckFolder(SlotDrive(), logErrors);
    if (!ZrFileSystem::UnmountUserDrive()) {
        ZR_LOG_ERROR("%s", "Failed to unmount user drive");
        return false;
    }
    return valid;
}

bool ZrSaveGameHelper::LoadGame(i32 slot, ZrLevelScreen* owner)
{
    // The waiting pictures belong to the career of the current slot: a load of that slot (a day's load) keeps them,
    // a load of another career drops them, once every bake asked for so far has ended (an export still writing
    // would otherwise lose its file or leave it for the loaded career).
    if (slot != m_iCurrentSlot) {
        if (ZrPlayersPresentationBakingManager* baking = ZrPlayersPresentationBakingManager::Instance())
            baking->FinishQueuedPictures();
        DropHeldPictures();
    }
    m_iCurrentSlot = slot;
    RecoverSlot(slot);
    if (!ZrFileSystem::MountUserDrive(slot)) {
        ZR_LOG_ERROR("%s", "Failed to mount user drive");
        return false;
    }
    bool ok = LoadFromFolder(SlotDrive(), owner);
    if (!ZrFileSystem::UnmountUserDrive()) {
        ZR_LOG_ERROR("%s", "Failed to unmount user drive");
        ok = false;
    }
    // The pictures the loaded career has records of but the slot lacks (a run stopped before they were baked).
    if (ok)
        if (ZrPlayersPresentationBakingManager* baking = ZrPlayersPresentationBakingManager::Instance())
            baking->BakeMissingPictures(slot);
    return ok;
}

bool ZrSaveGameHelper::LoadFromFolder(const ZrPath& folder, ZrLevelScreen* owner)
{
    // The whole slot is checked before anything is loaded: a refused load leaves the game's databases as they were.
    // Its contents are read once more unless a check or this process's save vouched for them as they stand.
    std::string reason;
    if (IsTrusted(m_iCurrentSlot) ? !CheckFolder(folder, true, nullptr, &reason) : !CheckFolderLoads(folder, &reason)) {
        ZR_LOG_ERROR("The save of slot %d cannot be loaded: %s\n", GetCurrentSlot(), reason.c_str());
        if (m_iCurrentSlot >= 0 && m_iCurrentSlot < CAREER_SLOTS)
            m_uRefusedSlots |= 1u << m_iCurrentSlot;
        return false;
    }
    ZrGameApplication* app = ZrGameApplication::Instance();
    bool ok = true;
    for (u32 i = 0; i < DATABASE_COUNT && ok; ++i)
        ok = ZrGameApplication::LoadDatabaseFile(DATABASE_ORDER[i], InFolder(folder, GetDatabaseFileName(i)));
    if (!ok)
        return false;
    // The squads cached from the databases that were replaced.
    if (app)
        app->InvalidateDatabaseCaches();
    // Saves of builds before the random states continue with the generators as they stand.
    const ZrPath states = MakeSavePartPath(PART_RANDOM_STATES, folder);
    if (ZrFileSystem::ExistFile(states) && !ReadRandomStates(folder, true))
        return false;
    return owner ? owner->LoadGame(folder) : true;
}

bool ZrSaveGameHelper::LoadFormationsFromSlot4()
{
    if (!ZrFileSystem::MountUserDrive(FORMATIONS_SLOT)) {
        ZR_LOG_ERROR("%s", "Failed to mount user drive");
        return false;
    }
    bool ok = ZrGameApplication::LoadDatabaseFile(ZrGameApplication::DATABASE_FORMATIONS,
                                                  InFolder(SlotDrive(), GetDatabaseFileName(1)));
    if (!ZrFileSystem::UnmountUserDrive()) {
        ZR_LOG_ERROR("%s", "Failed to unmount user drive");
        ok = false;
    }
    return ok;
}

//-----------------------------------------------------------------------------
// 6. Headers and listings
//-----------------------------------------------------------------------------

ZrRefPtr<ZrSaveGameHeader> ZrSaveGameHelper::LoadHeader(i32 slot)
{
    // The slot just written is valid as written while its files stay so; its load checks it.
    const bool written = slot >= 0 && slot == FindWrittenSlot();
    if (!written && (slot < 0 || !ZrFileSystem::UserDriveExists(slot) || !IsSlotValid(slot, false)))
        return ZrRefPtr<ZrSaveGameHeader>();
    if (!ZrFileSystem::MountUserDrive(slot)) {
        ZR_LOG_ERROR("%s", "Failed to mount user drive");
        return ZrRefPtr<ZrSaveGameHeader>();
    }
    ZrRefPtr<ZrSaveGameHeader> header =
        ZrSaveGamePart::Read<ZrSaveGameHeader>(MakeSavePartPath(PART_HEADER, SlotDrive()), false);
    if (!ZrFileSystem::UnmountUserDrive()) {
        ZR_LOG_ERROR("%s", "Failed to unmount user drive");
        return ZrRefPtr<ZrSaveGameHeader>();
    }
    return header;
}

bool ZrSaveGameHelper::LoadHeader(i32 slot, u32* year, bool* savedDuringMatch)
{
    ZrRefPtr<ZrSaveGameHeader> header = LoadHeader(slot);
    if (!header)
        return false;
    if (year)
        *year = header->m_uStartYear;
    if (savedDuringMatch)
        *savedDuringMatch = header->m_eDayType == ZrPhaseDirector::DAYTYPE_MATCH;
    return true;
}

void ZrSaveGameHelper::ListSaves(std::vector<SaveInfo>& out, bool manualOnly, std::vector<i32>* unreadable)
{
    ZrFileSystem::SlotList slots;
    if (!ZrFileSystem::ListUserDrives(slots))
        return;
    for (u32 i = 0; i < slots.Count(); ++i) {
        const i32 slot = slots[i];
        if (manualOnly && slot < FIRST_MANUAL_SLOT)
            continue;
        if (ZrRefPtr<ZrSaveGameHeader> header = LoadHeader(slot))
            out.push_back(SaveInfo{slot, header});
        else if (unreadable)
            unreadable->push_back(slot);
    }
}

//-----------------------------------------------------------------------------
// 7. Random states
//-----------------------------------------------------------------------------

namespace
{
// "RNDS", version, generator count, {name hash, state} per generator, the shuffle generator's state.
constexpr u32 RANDOM_STATES_MAGIC = 0x53444E52;
constexpr u32 RANDOM_STATES_VERSION = 1;
// More generators than the program could ever name is damage.
constexpr u32 MAX_RANDOM_STATES = 256;

void PutU32(std::vector<u8>& out, u32 value)
{
    for (u32 i = 0; i < 4; ++i)
        out.push_back(u8(value >> (8 * i)));
}

u32 GetU32(const u8* bytes)
{
    return u32(bytes[0]) | u32(bytes[1]) << 8 | u32(bytes[2]) << 16 | u32(bytes[3]) << 24;
}
} // namespace

bool ZrSaveGameHelper::WriteRandomStates(ZrSaveGameFooter* footer, const ZrPath& folder)
{
    if (!footer)
        return false;
    std::vector<u8> bytes;
    u32 count = 0;
    for (ZrRandomizer* r = ZrRandomizer::GetFirst(); r; r = r->GetNext())
        ++count;
    PutU32(bytes, RANDOM_STATES_MAGIC);
    PutU32(bytes, RANDOM_STATES_VERSION);
    PutU32(bytes, count);
    for (ZrRandomizer* r = ZrRandomizer::GetFirst(); r; r = r->GetNext()) {
        PutU32(bytes, ZrLabel8(r->GetName()).m_uValue);
        PutU32(bytes, u32(r->GetState()));
    }
    PutU32(bytes, ZrShuffleRandom::GetState());
    return footer->WriteFile(MakeSavePartPath(PART_RANDOM_STATES, folder), bytes.data(), bytes.size());
}

bool ZrSaveGameHelper::ParseRandomStates(const u8* bytes, u64 size, bool apply)
{
    if (!bytes || size < 16 || GetU32(bytes) != RANDOM_STATES_MAGIC || GetU32(bytes + 4) != RANDOM_STATES_VERSION) {
        ZR_LOG_ERROR("%s", "The random states of the save are damaged\n");
        return false;
    }
    const u32 count = GetU32(bytes + 8);
    if (count > MAX_RANDOM_STATES || size != 12 + u64(count) * 8 + 4) {
        ZR_LOG_ERROR("%s", "The random states of the save are damaged\n");
        return false;
    }
    if (!apply)
        return true;
    for (u32 i = 0; i < count; ++i) {
        const u8* entry = bytes + 12 + 8 * i;
        const u32 name = GetU32(entry);
        for (ZrRandomizer* r = ZrRandomizer::GetFirst(); r; r = r->GetNext()) {
            if (ZrLabel8(r->GetName()).m_uValue == name)
                r->SetState(i32(GetU32(entry + 4)));
        }
    }
    ZrShuffleRandom::SetState(GetU32(bytes + 12 + u64(count) * 8));
    return true;
}

bool ZrSaveGameHelper::ReadRandomStates(const ZrPath& folder, bool apply)
{
    const ZrPath path = MakeSavePartPath(PART_RANDOM_STATES, folder);
    ZrRefPtr<ZrFileStream> file(new ZrFileStream(path, ZrFileStream::READ_ONLY));
    if (!file->IsOpened()) {
        ZR_LOG_ERROR("Save file %s is missing\n", ZrToUtf8(path).CStr());
        return false;
    }
    const u64 size = file->GetSize();
    if (size > 12 + u64(MAX_RANDOM_STATES) * 8 + 4) {
        ZR_LOG_ERROR("%s", "The random states of the save are damaged\n");
        return false;
    }
    std::vector<u8> bytes(size);
    if (file->Read(bytes.data(), size) != size)
        return false;
    return ParseRandomStates(bytes.data(), size, apply);
}
