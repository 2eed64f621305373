// ZrSaveGameHelper: the one save-slot manager: which slot a new career or an automatic save goes to, the files of a
// save and their order, the footer that proves a save whole and of the right version, copies between slots and the
// game databases written into and read from a slot. A save is staged beside its slot and swapped in by rename, so a
// save killed at any moment leaves the previous one loadable.
#pragma once

#include "career/save/ZrSaveGameFooter.h"
#include "career/save/ZrSaveGameHeader.h"
#include "core/ZrMutex.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiGenericType.h"

#include <atomic>
#include <string>
#include <vector>

class ZrLevelScreen;
class ZrRttiGenericType;

// A save slot number, as reflected fields and scripts hold it (ZrSaveGameHelper::NO_SLOT for none).
enum ZrSaveSlot : i32
{
};

class ZrSaveGameHelper
{
public:
    // The save part that holds the save-game version.
    static const ZrConstString16 s_strSaveGameVersion;
    static constexpr i32 NO_SLOT = -1;
    // Slots 0 to 2 take new careers and automatic saves.
    static constexpr i32 CAREER_SLOTS = 3;
    // The training exercises reload the formations from this slot.
    static constexpr i32 FORMATIONS_SLOT = 4;
    // ListSaves' manual-only mode keeps the slots from here on.
    static constexpr i32 FIRST_MANUAL_SLOT = 15;

    // The steps of a save, for the test hook that stops a save as a crash would.
    enum ESaveStep : u32
    {
        STEP_NONE = 0,
        STEP_STAGED = 1,      // the staging folder holds a copy of the previous save
        STEP_DATABASES = 2,   // the databases are written beside their names
        STEP_VERSION = 3,
        STEP_HEADER = 4,
        STEP_OWNER = 5,       // the screen's own files
        STEP_FOOTER = 6,      // the staged save is complete
        STEP_SWAPPED = 7,     // the staged save took the slot's name; the old one waits for deletion
    };

    struct SaveInfo
    {
        i32 m_iSlot;
        ZrRefPtr<ZrSaveGameHeader> m_kHeader;
    };

    // The save part of the level's game clock.
    static constexpr const char16_t* PART_GAME_TIMER = u"GameTimer";

    // A career slot that cannot be continued from: the slot and its career day ("slot 2 (2013-08-17)") and what
    // is wrong, in words that name the file ("is damaged: MAINDB.GDB is missing", "was saved by a newer version").
    struct SlotRefusal
    {
        i32 m_iSlot;
        std::string m_strSlot;
        std::string m_strReason;
    };
    // The saved game's own files beyond the databases (the game clock, the level's components), read as its screen
    // would load them, nothing applied; matchDay: the header says the game was saved on a match day. refused
    // receives the first file it would refuse. The application fills it at start-up.
    using SavedGameCheck = bool (*)(const ZrPath& folder, bool matchDay, ZrPath* refused);
    void SetSavedGameCheck(SavedGameCheck check) { m_pSavedGameCheck = check; }

    // Made and published by the application-screens module's start, destroyed by its shutdown.
    static void CreateInstance();
    static void DestroyInstance();
    static ZrSaveGameHelper* Instance() { return s_pInstance; }
    static u32 GetInstanceState() { return s_uState; }

    i32 GetCurrentSlot() const { return m_iCurrentSlot; }
    void SetCurrentSlot(i32 slot)
    {
        m_iCurrentSlot = slot;
        ForgetWrittenSlot();
    }

    // A free career slot, else the oldest; its folder deleted, made current.
    i32 PrepareNewCareerSlot();
    // The automatic save: the slot PrepareNewCareerSlot would choose (nothing deleted), then SaveGameInSlot.
    bool SaveGame(ZrLevelScreen* owner);
    bool SaveGameInSlot(i32 slot, ZrLevelScreen* owner);
    // Copies the current slot into the slot, beside it first and then swapped in, so that a failed copy keeps the
    // slot's previous save; true at once for the current slot.
    bool SaveIntoSlot(i32 slot);
    // Makes the slot current, checks it and loads the databases, then the owner's own files.
    bool LoadGame(i32 slot, ZrLevelScreen* owner);
    // Everything a load of the slot reads, read without changing the game: its folder, footer and checksums, version,
    // databases, random states and the saved game's own files. False with the reason in words.
    bool CheckSlotLoads(i32 slot, std::string* reason);
    // The newest career slot that loads whole (CheckSlotLoads); each newer career slot passed over is added to
    // refused (all of them when none loads, NO_SLOT then). A refused slot is the one the next save takes first.
    i32 FindLoadableSlot(std::vector<SlotRefusal>* refused);
    // "slot 2 (2013-08-17)": the slot and the career day its game clock holds, else its header's season and week,
    // else the slot alone.
    std::string DescribeSlot(i32 slot);
    // Why a career slot's entry cannot take a save ("Save0 is a file, not a folder"); empty when it can (no entry
    // yet, or a folder this process may write).
    std::string GetSlotEntryFault(i32 slot) const;

    // The header of a valid slot (the slot just written counting as FindSaveSlot(true) counts it); null otherwise.
    ZrRefPtr<ZrSaveGameHeader> LoadHeader(i32 slot);
    // The header's start year and whether the game was saved on a match day; false without a valid header.
    bool LoadHeader(i32 slot, u32* year, bool* savedDuringMatch);
    // The slots whose header cannot be read are left out (and given in unreadable when asked).
    void ListSaves(std::vector<SaveInfo>& out, bool manualOnly, std::vector<i32>* unreadable = nullptr);
    // The footer's checksums, then the version (each with the slot mounted).
    bool IsSlotValid(i32 slot, bool logErrors);
    // latest: the most recently written valid career slot, else NO_SLOT. Otherwise the first career slot without a
    // valid save, else the oldest (never the current one among equal times).
    // The slot the last save wrote is the latest without checking any slot again while its files stay as that save
    // left them and no other slot is as new; loading it still checks it. Under the same condition the choice of a new
    // save's slot counts it as valid without reading its files.
    i32 FindSaveSlot(bool latest);
    static ZrPath MakeSavePartPath(const char16_t* part, const ZrPath& folder);
    bool DeleteSlot(i32 slot);
    bool CopySlot(i32 from, i32 to);
    // Writes only the formations database of the slot, with the footer steps around it.
    bool SaveFormations(i32 slot);
    bool LoadFormationsFromSlot4();

    // Baked pictures (the players presentation's "P*.DDS") belong to the save: they wait in a folder of their own
    // until the next save writes them into its staged slot and lists them in its footer. The folder the exporters
    // write into, made on the first call (emptied then of what an earlier process left, a cut write's ".tmp" too);
    // invalid (logged) when it cannot be made. Safe on an exporter's thread: the pictures belong to the career of the
    // current slot, which only the main thread moves (a load, a save into another slot, a new career).
    ZrPath PrepareHeldPictures();
    // Forgets the pictures waiting for a save.
    void DropHeldPictures();
    // The pictures file names a slot lacks, for a load to bake again: those of the names that neither the slot's
    // folder nor the waiting pictures hold.
    bool IsPictureHeldOrSaved(i32 slot, const ZrString16& name);

    // The screen's own save registers each file it wrote into the save folder, so the footer lists it.
    bool RecordFile(const ZrPath& path);
    // Writes bytes as a file of the save being assembled (atomic, listed in the footer); false outside a save.
    bool WriteSaveFile(const ZrPath& path, const void* bytes, u64 size);
    // Writes a reflected record as a save part of the save being assembled; false outside a save.
    bool WriteSavePart(const char16_t* part, const ZrPath& folder, const ZrRttiGenericType* type, const void* object);

    // The "RandomStates" part: every named generator's state and the shuffle generator's, bounded on reading.
    static bool WriteRandomStates(ZrSaveGameFooter* footer, const ZrPath& folder);
    static bool ReadRandomStates(const ZrPath& folder, bool apply);
    // The same from bytes (the fuzz target's door); false for anything malformed, nothing applied then.
    static bool ParseRandomStates(const u8* bytes, u64 size, bool apply);

    // The three database file names: a setting holding a separator or ".." falls back to its default.
    static ZrString16 GetDatabaseFileName(u32 database);

    // Test hook: the next save stops right after the step, leaving its files as a crash would.
    static void SetStopAfterStep(u32 step) { s_uStopAfterStep = step; }

private:
    bool SaveIntoFolder(const ZrPath& folder, ZrLevelScreen* owner);
    // The waiting pictures written into the save being assembled and listed in its footer.
    bool WriteHeldPictures(const ZrPath& folder);
    bool LoadFromFolder(const ZrPath& folder, ZrLevelScreen* owner);
    // skipped: files a save is about to rewrite, which need not be there. reason: the refusal in words.
    bool CheckFolder(const ZrPath& folder, bool logErrors, const std::vector<ZrPath>* skipped = nullptr,
                     std::string* reason = nullptr);
    // CheckFolder, then every file a load reads, read as the load would, nothing applied.
    bool CheckFolderLoads(const ZrPath& folder, std::string* reason);
    // The slot whose contents CheckSlotLoads or a save just vouched for, while its files stay as they were then.
    void TrustSlot(i32 slot);
    bool IsTrusted(i32 slot);
    // The slot just written when it is still the latest as FindSaveSlot(true) would find it, else NO_SLOT. When it is
    // found and times is given, times receives each career slot's modify time as the look-up read it, NO_SLOT_TIME
    // for a slot without a folder.
    static constexpr u64 NO_SLOT_TIME = ~0ull;
    i32 FindWrittenSlot(u64* times = nullptr);
    void ForgetWrittenSlot()
    {
        m_iWrittenSlot = NO_SLOT;
        m_kWrittenFiles.clear();
    }
    // Puts a slot back whose swap was cut between its two renames, and removes stale staging folders.
    void RecoverSlot(i32 slot);
    // The slot's staged folder takes the slot's place (its previous save kept on failure); false with one line.
    bool SwapStagedSlot(i32 slot);
    bool StopsAfter(u32 step);

    // Read by the exporters' mounts on their threads; moved only by the main thread.
    std::atomic<i32> m_iCurrentSlot{NO_SLOT};
    ZrRefPtr<ZrSaveGameFooter> m_kFooter;
    // The slot the last save wrote and its files' identities, sizes and times right after the save.
    i32 m_iWrittenSlot = NO_SLOT;
    std::vector<u64> m_kWrittenFiles;
    // Set when the test hook stopped the save: its files stay as a crash leaves them.
    bool m_bStopped = false;
    SavedGameCheck m_pSavedGameCheck = nullptr;
    // Whether this process emptied the waiting pictures' folder yet (under the lock, taken by an exporter's mount and
    // by a drop on the main thread), and the names the save being assembled takes from it.
    ZrMutex m_kPicturesLock;
    bool m_bPicturesFolderFresh = false;
    std::vector<ZrString16> m_kPicturesTaken;
    // Career slots a continue refused although their footer checks: the next save takes them first.
    u32 m_uRefusedSlots = 0;
    i32 m_iTrustedSlot = NO_SLOT;
    std::vector<u64> m_kTrustedFiles;

    static ZrSaveGameHelper* s_pInstance;
    static u32 s_uState;
    static u32 s_uStopAfterStep;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrSaveSlot);
