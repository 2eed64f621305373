// ZrTutorialTipManager: the paged help pop-ups. Tips are read from their definition files and shown (handed to the
// listeners that display them) on a named event or label, a right click on a world icon, a moment of a given game
// day and the start of a season; closing a tip runs its action, and a tip may speak through the tip sound project.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrXmlDefinitionsLoader.h"
#include "scene/ZrComponent.h"

#include <map>
#include <unordered_map>
#include <vector>

class ZrEventMessage;
class ZrLevel;

// One tip: a title and its pages (text, picture, video), the time of a timed tip and what closing it does.
struct ZrTutorialTip
{
    ZrString8 m_strTopic;
    std::vector<ZrString8> m_kPageTexts;
    std::vector<ZrPath> m_kPagePictures;
    std::vector<ZrPath> m_kPageVideos;
    std::vector<bool> m_kPageVideoLooped;
    i32 m_iHour = 0;
    i32 m_iMinute = 0;
    ZrLabel8 m_kEntityToGoToOnClose{""};
    ZrLabel8 m_kInterfaceToOpenOnClose{""};
    ZrString8 m_strObjectToGoToOnClose;
    bool m_bMatchDayTip = false;
    bool m_bEnabled = true;
    ZrString8 m_strSound;

    u32 GetPageCount() const { return u32(m_kPageTexts.size()); }
};

class ZrTutorialTipManager : public ZrLevelComponent
{
public:
    // Bounds of outside input: tips beyond these counts are dropped with one log line per file.
    static constexpr u32 MAX_TIPS = 1024;
    static constexpr u32 MAX_PAGES = 64;

    ZrTutorialTipManager();
    ~ZrTutorialTipManager() override;
    ZrTutorialTipManager(const ZrTutorialTipManager&) = delete;
    ZrTutorialTipManager& operator=(const ZrTutorialTipManager&) = delete;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Reads the tip files, subscribes the ten events and, on a training day, turns a new season into the season tip.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    void Update(ZrUpdateContext& context) override;

    // Reads a file or a folder of tip files into the three tables; false when a file failed (what was read is kept).
    bool LoadTips(const ZrPath& path);
    bool OpenTutorialTipByLabel(ZrLabel8 label);
    bool OpenTutorialTipByEvent(ZrLabel8 label) { return OpenTutorialTipByLabel(label); }
    // False for a disabled tip; else the listeners get it (unless muted, pageless or not notified) and it speaks.
    bool ShowTip(ZrTutorialTip& tip, bool notify);
    // What closing the tip does: show an entity, move the camera to an object or open a place.
    void RunCloseAction(const ZrTutorialTip& tip, ZrLevel* level);
    // Loads the tip sound project of the current language (else by its plain name) and un-pauses its category.
    static void LoadTutorialSoundProject();
    static void StopTutorialSounds();
    // The label text of the season tip for the season, division and objective (0 to 7); empty above 7.
    static ZrString8 GetSeasonTipText(bool firstSeason, bool firstDivision, u32 objective);
    // The season tip of the current season: first season by the game timer, division and objective of the user's
    // squad.
    bool OpenSeasonTip();
    bool OpenSeasonTip(bool firstSeason, bool firstDivision, u32 objective);

    ZrTutorialTip* FindEventTip(ZrLabel8 label);
    ZrTutorialTip* FindWorldIconTip(u32 icon);
    std::vector<ZrTutorialTip>* FindTimedTips(u32 day);
    bool IsSeasonTipPending() const { return m_bSeasonTipPending; }
    bool AreTipsMuted() const { return m_bTipsMuted; }

    // Listeners that display a shown tip: FunctionPointers2 delegates called with (tip, manager).
    ZrDelegateList m_kTipOpenedDelegates;
    bool m_bIsNewSeason = false;

private:
    class Loader : public ZrXmlDefinitionsLoader
    {
    public:
        explicit Loader(ZrTutorialTipManager* manager) : m_pManager(manager) {}
        bool ParseNode(ZrXmlNode* node) override;

        ZrTutorialTipManager* m_pManager;
    };

    // The ten events, in the order the attach subscribes them.
    void Subscribe(bool on);
    void CheckTrainingDay();
    void CheckMatchDay();
    // Shows a due timed tip, disables it and moves the next allowed time.
    void ShowTimedTip(ZrTutorialTip& tip);
    static void PlayTipSound(const ZrTutorialTip& tip);

    static void OnShowTutorialTip(void* object, const ZrEventMessage& message);
    static void OnOpenBuildingRequest(void* object, const ZrEventMessage& message);
    static void OnStartOfNewSeason(void* object, const ZrEventMessage& message);
    static void OnRightClickOnWorldIcon(void* object, const ZrEventMessage& message);
    static void OnMatchResultShown(void* object, const ZrEventMessage& message);
    static void OnOnceOnlyTipEvent(void* object, const ZrEventMessage& message);
    static void OnStopSounds(void* object, const ZrEventMessage& message);

    std::unordered_map<u32, ZrTutorialTip> m_kTipsByEvent;
    std::unordered_map<u32, ZrTutorialTip> m_kTipsByWorldIcon;
    std::map<u32, std::vector<ZrTutorialTip>> m_kTimedTips;
    u32 m_uTipCount = 0;
    u32 m_uLastCheck = 0;
    u32 m_uNextTipAllowed = 0;
    bool m_bSeasonTipPending = false;
    bool m_bMatchDay = false;
    bool m_bTipsMuted = false;
    bool m_bSubscribed = false;
};
