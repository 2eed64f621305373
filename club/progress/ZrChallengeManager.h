// ZrChallengeManager: the user's long-term goals. Challenge branches, read from the definition files and kept with
// the level's saved state, are worked through one current challenge at a time; challenges are marked completed on
// timers, after statistic changes and at the end of a training day, and awarded when a level loads on a training
// day: the branch's club-grounds upgrade gets the score of its next level and the user is congratulated.
#pragma once

#include "club/progress/ZrChallenge.h"
#include "core/ZrXmlDefinitionsLoader.h"
#include "scene/ZrComponent.h"

class ZrEnvironmentUpgradeManager;
class ZrEventMessage;

class ZrChallengeManager : public ZrLevelComponent
{
public:
    static constexpr u32 CLASS_VERSION = 2;

    class ZrChallengeBranch : public ZrRttiObject
    {
    public:
        ZR_RTTI_DECLARE_CLASS();
        ZrChallengeBranch() : m_kId(ZrLabel8("")) {}
        // The challenge at the index advances past an awarded one while a next one exists.
        void Append(const ZrChallenge& challenge);
        bool Contains(ZrLabel8 id) const;
        bool IsFinished() const { return m_kChallenges.empty() || m_kChallenges.back().m_bAwarded; }

        ZrLabel8 m_kId;
        ZrString8 m_strTopic;
        u32 m_kUpgrade = 11; // INVALID_BRANCH
        ZrChallenge::Array m_kChallenges;
        u32 m_uCurrent = 0;
    };
    // Stream form: a u32 count, then each branch; reading clears the array first.
    class ZrChallengeBranchArray : public std::vector<ZrChallengeBranch>
    {
    public:
        ZR_RTTI_DECLARE_GENERIC_CLASS();
    };

    ZrChallengeManager();
    ~ZrChallengeManager() override;
    ZrChallengeManager(const ZrChallengeManager&) = delete;
    ZrChallengeManager& operator=(const ZrChallengeManager&) = delete;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Loads the definitions over the restored state, subscribes its handlers and binds every challenge.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    void Update(ZrUpdateContext& context) override;

    // Reads a file or folder of definitions, keeping the awarded challenges of the branches held now.
    bool LoadDefinitions(const ZrPath& path);
    void Evaluate(bool award);
    const ZrChallenge* GetChallenge(u32 upgradeBranch, u32 index) const;
    u32 GetAwardedChallenges() const { return m_uAwardedChallenges; }
    f32 GetCheckCountdown() const { return m_fCheckCountdown; }
    // The award texts of the last congratulated batch: the pages of the congratulation panel, a copy the manager
    // owns, so that a queued panel never refers to texts rebuilt or freed later.
    const std::vector<ZrString8>& GetCongratulationPages() const { return m_kCongratulationPages; }

    // Handlers (public for the event and delegate tables).
    void OnStatisticsChanged();
    void OnLevelLoaded();
    void OnEndOfPlaygroundDay() { Evaluate(false); }

    ZrChallengeBranchArray m_kChallengeBranches;
    u32 m_uAwardedChallenges = 0;

private:
    class Loader : public ZrXmlDefinitionsLoader
    {
    public:
        explicit Loader(ZrChallengeManager* manager) : m_pManager(manager) {}
        bool ParseNode(ZrXmlNode* node) override;
        bool ParseChallenge(const ZrXmlNode* node, ZrChallenge& out);

        ZrChallengeManager* m_pManager;
        ZrChallengeBranchArray m_kSaved;
    };
    void Congratulate(const std::vector<const ZrChallenge*>& awarded);

    static void OnLevelLoadedMessage(void* object, const ZrEventMessage& message);
    static void OnEndOfDayMessage(void* object, const ZrEventMessage& message);
    static void OnFlushed(void* object, void* key, void* value);

    f32 m_fCheckCountdown;
    ZrEnvironmentUpgradeManager* m_pEnvironmentUpgradeManager = nullptr;
    std::vector<ZrString8> m_kCongratulationPages;
};

// Reads a definition's one "Condition" child into a statistic challenge (with "Stat" and "Operator") or a function
// challenge (with "Function" and "Progress"; a leading negateMarker negates it and leaves the name), named topic;
// false, logged, when the child is missing, "Value" is no 32-bit integer, or neither pair is there.
bool ZrReadChallengeCondition(ZrXmlDefinitionsLoader& loader, const ZrXmlNode* node, const ZrString8& topic,
                              const ZrString8& description, const ZrString8& award, const ZrString8& hint,
                              char negateMarker, ZrChallenge& out);
