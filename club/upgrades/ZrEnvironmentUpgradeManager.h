// ZrEnvironmentUpgradeManager: the club grounds' growth. Each upgrade branch climbs levels as score is credited;
// a reached level unlocks activities and exercises and offers or applies upgrades, which switch a piece of the
// grounds from one scene instance to another and are played to the user by the upgrade sequence. Misbehaviour
// hands out punishment exercises one step at a time. The versions standing live in the "EnvironmentUpgrade" rows.
#pragma once

#include "career/upgrades/ZrEnvironmentUpgradeDefinitions.h"
#include "core/ZrRefPtr.h"
#include "db/ZrDbRowRef.h"
#include "scene/ZrComponent.h"

class ZrComponent;
class ZrObject;
class ZrPlaygroundUpgradeSequence;
class ZrSceneInstance;

class ZrEnvironmentUpgradeManager : public ZrLevelComponent
{
public:
    using Defs = ZrEnvironmentUpgradeDefinitions;
    static constexpr u32 VICE_COUNT = 6;

    ZrEnvironmentUpgradeManager();
    ~ZrEnvironmentUpgradeManager() override;
    ZrEnvironmentUpgradeManager(const ZrEnvironmentUpgradeManager&) = delete;
    ZrEnvironmentUpgradeManager& operator=(const ZrEnvironmentUpgradeManager&) = delete;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrEnvironmentUpgradeManager* FindInLevel(const ZrComponentsTarget* level);
    // Whether the club's upgrades have unlocked the activity (its EnvironmentActivity row).
    static bool IsActivityUnlocked(ZrLabel8 activity);
    // The EnvironmentExercise table holds a row of the exercise type at the location category.
    static bool HasExerciseRow(u32 type, u32 category);
    // That row (its "shown" flag is the training screens'); the null handle when there is none.
    static ZrDbRowRef FindExerciseRow(u32 type, u32 category);

    // Reads the definitions file, attaches a building zoom controller to the active camera (when that class is
    // registered) and makes a new idle sequence.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // The debug triggers, then the sequence by the update time.
    void Update(ZrUpdateContext& context) override;

    // Brings the scene in line with the "EnvironmentUpgrade" rows; a branch whose level still has unplayed items
    // starts a scan, so that an upgrade earned just before a save is played after the load.
    bool InitialiseScene();
    void StartPendingUpgrades();

    //--- scores and levels
    // Truncated toward zero and added to both scores; the level rises only at the next CheckLevelUp.
    void AddScore(u32 branch, f32 score);
    void AddNextLevelScore(u32 branch);
    // At most one level per call.
    void CheckLevelUp(u32 branch);
    void ApplyUpgrade(u32 branch, const Defs::UpgradeItem* item, u8 level);
    void CollectOpenChoices(u32 branch, u8 level, std::vector<const Defs::UpgradeItem*>& out) const;
    bool IsUpgradeInProgress() const;
    bool IsUpgradePending() const { return m_bUpgradePending; }
    // Each vice yields at most one step between two attaches; the steps repeat from the first.
    void UnlockPunishmentStep(u32 vice);
    // Script methods.
    void LevelScoreIncreaseHandler(f32 score, u32 branch) { AddScore(branch, score); }
    void OnBadBehaviourEvent(u32 vice) { UnlockPunishmentStep(vice); }

    // The first branch, in branch order, with a level whose exercise unlocks name the type at the location
    // category, and that level's position in the branch's list (0 for its first level, as the branch's challenges
    // are counted); false when no level unlocks it.
    bool FindUnlockingUpgrade(u32 category, u32 type, u32& branch, u32& level) const;

    //--- versions of the grounds
    u8 GetUpgradeVersion(u32 type) const;
    // The version an item plays: its own number, or the one after the current version for 0.
    u8 GetTargetVersion(const Defs::UpgradeItem& item) const;
    void EnableVersion(u32 type, u8 version);
    void DisableCurrentVersion(u32 type);
    // The level's scene instance with that name; null without a level or such an instance.
    ZrSceneInstance* FindSceneInstance(const ZrStringBase8& name) const;
    // The level object named by the upgrade's object name; null when absent.
    ZrObject* FindUpgradeObject(u32 type) const;
    // Through the level's screen-transition component: false without one (no fade, nothing to wait for).
    bool StartFadeOut();
    bool StartFadeIn();

    const Defs& GetDefinitions() const { return m_kDefinitions; }
    Defs& GetDefinitions() { return m_kDefinitions; }
    ZrPlaygroundUpgradeSequence* GetSequence() const { return m_kSequence.Get(); }
    ZrComponent* GetZoomCameraController() const { return m_kZoomCameraController.Get(); }

    //--- reflected state (saved through reflection), by branch and by vice - 64
    u8 m_uCurrentLevel[UPGRADE_BRANCH_COUNT];
    u8 m_uCurrentUpgradeLevel[UPGRADE_BRANCH_COUNT];
    u32 m_uLevelScore[UPGRADE_BRANCH_COUNT];
    u32 m_uTotalScore[UPGRADE_BRANCH_COUNT];
    u8 m_uCurrentVicePunishmentIndex[VICE_COUNT];

private:
    void UnlockActivities(const Defs::LevelDefinition& level);
    void UnlockExercises(const Defs::LevelDefinition& level);
    void OfferUpgrade(u32 branch, const Defs::LevelDefinition& level);
    // The level's items whose target version is not standing yet.
    bool HasUnplayedItems(u32 branch) const;
    void UpdateDebugTriggers();
    bool StartFade(bool out);
    // Version-0 items of a level just reached become the next defined version above the one standing, so that
    // they play once.
    void ResolveNextVersions(u32 branch);

    Defs m_kDefinitions;
    ZrRefPtr<ZrComponent> m_kZoomCameraController;
    ZrRefPtr<ZrPlaygroundUpgradeSequence> m_kSequence;
    bool m_bViceHandled[VICE_COUNT];
    bool m_bUpgradePending = false;
};
