// ZrChallengeManager: loading over the saved state, evaluation and awarding, the handlers and the stream forms.
#include "club/progress/ZrChallengeManager.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/upgrades/ZrEnvironmentUpgradeType.h"
#include "club/progress/ZrStatisticsTracker.h"
#include "club/toasts/ZrToast.h"
#include "club/upgrades/ZrEnvironmentUpgradeManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrText.h"
#include "core/ZrXmlNode.h"
#include "data/ZrDataServiceHolder.h"
#include "data/ZrGameStateProvider.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrRttiProcess.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrUpdateContext.h"

ZR_SETTING_UCS2(g_kGameChallengeDefinitionsPath, "ZR_GAME_CHALLENGE_DEFINITIONS_PATH", ZrSettings::CATEGORY_TUNABLE,
                u"Scripts/Challenges");
ZR_SETTING_UCS2(g_kGameChallengeScriptFile, "ZR_GAME_CHALLENGE_SCRIPT_FILE", ZrSettings::CATEGORY_TUNABLE,
                u"ChallengeFunctions.lua");
ZR_SETTING_UINT(g_uGameChallengeDefinitionNegateReturn, "ZR_GAME_CHALLENGE_DEFINITION_NEGATE_RETURN",
                ZrSettings::CATEGORY_TUNABLE, 33u);
ZR_SETTING_FLOAT(g_fGameChallengeCheckDelay, "ZR_GAME_CHALLENGE_CHECK_DELAY", ZrSettings::CATEGORY_TUNABLE, 120.0f);
ZR_SETTING_FLOAT(g_fGameChallengeCheckStatsDelay, "ZR_GAME_CHALLENGE_CHECK_STATS_DELAY", ZrSettings::CATEGORY_TUNABLE,
                 10.0f);
ZR_SETTING_ASCII(g_kGameChallengeCongratulationPanelTopic, "ZR_GAME_CHALLENGE_CONGRATULATION_PANEL_TOPIC",
                 ZrSettings::CATEGORY_TUNABLE, "ZR_CHALLENGE_CONGRATULATION_TOPIC");
ZR_SETTING_UCS2(g_kGameChallengeCongratulationPanelPicture, "ZR_GAME_CHALLENGE_CONGRATULATION_PANEL_PICTURE",
                ZrSettings::CATEGORY_TUNABLE, u"FlashImages\\TutorialPlayerWaitTraining1.dds");
ZR_SETTING_FLOAT(g_fChallengeFullAddictionThreshold, "ZR_CHALLENGE_FULL_ADDICTION_THRESHOLD",
                 ZrSettings::CATEGORY_TUNABLE, 80.0f);
ZR_SETTING_INT(g_iChallengeEnthusiasticPlayerMinThreshold, "ZR_CHALLENGE_ENTHUSIASTIC_PLAYER_MIN_THRESHOLD",
               ZrSettings::CATEGORY_TUNABLE, 6);
ZR_SETTING_INT(g_iChallengeEnthusiasticPlayerMaxThreshold, "ZR_CHALLENGE_ENTHUSIASTIC_PLAYER_MAX_THRESHOLD",
               ZrSettings::CATEGORY_TUNABLE, 6);

namespace
{
using ChallengeManagerClass = ZrChallengeManager;
using Branch = ZrChallengeManager::ZrChallengeBranch;

constexpr u16 CHALLENGE_MANAGER_FLAGS = 6;
// Bounds of outside input: a definition file or a saved stream naming more is cut there.
constexpr u32 MAX_BRANCHES = 256;
constexpr u32 MAX_CHALLENGES = 1024;

void WriteBranchArrays(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* writer = static_cast<ZrRttiSerializationProcess*>(process);
    const auto* arrays = static_cast<const ChallengeManagerClass::ZrChallengeBranchArray*>(data);
    for (u32 i = 0; i < count; ++i) {
        const u32 size = u32(arrays[i].size());
        writer->WriteObject(ZrRttiType<u32>::Get(), &size, 1);
        for (const Branch& branch : arrays[i])
            writer->WriteObject(Branch::GetStaticRtti(), &branch, 1);
    }
}

void ReadBranchArrays(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    auto* arrays = static_cast<ChallengeManagerClass::ZrChallengeBranchArray*>(data);
    for (u32 i = 0; i < count && !reader->HasFailed(); ++i) {
        arrays[i].clear();
        u32 size = 0;
        reader->ReadObject(ZrRttiType<u32>::Get(), &size, 1);
        for (u32 n = 0; n < size && !reader->HasFailed(); ++n) {
            Branch branch;
            reader->ReadObject(Branch::GetStaticRtti(), &branch, 1);
            // A label streams as nothing: the id comes back from the topic it is made from.
            branch.m_kId = ZrLabel8(branch.m_strTopic);
            if (!reader->HasFailed() && arrays[i].size() < MAX_BRANCHES)
                arrays[i].push_back(branch);
        }
    }
}

// The level component part, the branches, the awarded counter; version 1 stored one more u32 after it.
void WriteManagers(const ZrRttiGenericType* type, void* data, u32 count, ZrRttiProcess* process)
{
    auto* writer = static_cast<ZrRttiSerializationProcess*>(process);
    const auto* cls = static_cast<const ZrRttiGenericClass*>(type);
    auto* managers = static_cast<ChallengeManagerClass*>(data);
    const u32 version = process->GetClassVersion(type);
    for (u32 i = 0; i < count; ++i) {
        writer->WriteObject(cls->m_pParent, ZrRttiClass::Convert(&managers[i], cls, cls->m_pParent), 1);
        writer->WriteObject(ChallengeManagerClass::ZrChallengeBranchArray::GetStaticRtti(), &managers[i].m_kChallengeBranches, 1);
        writer->WriteObject(ZrRttiType<u32>::Get(), &managers[i].m_uAwardedChallenges, 1);
        if (version < 2) {
            const u32 unused = 0;
            writer->WriteObject(ZrRttiType<u32>::Get(), &unused, 1);
        }
    }
}

void ReadManagers(const ZrRttiGenericType* type, void* data, u32 count, ZrRttiProcess* process)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    const auto* cls = static_cast<const ZrRttiGenericClass*>(type);
    auto* managers = static_cast<ChallengeManagerClass*>(data);
    const u32 version = process->GetClassVersion(type);
    for (u32 i = 0; i < count && !reader->HasFailed(); ++i) {
        reader->ReadObject(cls->m_pParent, ZrRttiClass::Convert(&managers[i], cls, cls->m_pParent), 1);
        reader->ReadObject(ChallengeManagerClass::ZrChallengeBranchArray::GetStaticRtti(), &managers[i].m_kChallengeBranches, 1);
        reader->ReadObject(ZrRttiType<u32>::Get(), &managers[i].m_uAwardedChallenges, 1);
        if (version < 2) {
            u32 dropped = 0;
            reader->ReadObject(ZrRttiType<u32>::Get(), &dropped, 1);
        }
    }
}

void BuildBranch(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_kId", &Branch::m_kId);
    ZrRttiRegisterField(type, "m_strTopic", &Branch::m_strTopic);
    ZrRttiRegisterField(type, "m_kUpgrade", &Branch::m_kUpgrade);
    ZrRttiRegisterField(type, "m_kChallenges", &Branch::m_kChallenges);
    ZrRttiRegisterField(type, "m_uCurrent", &Branch::m_uCurrent);
}

void BuildBranchArray(ZrRttiGenericClass* type)
{
    type->m_pWriteWalker = WriteBranchArrays;
    type->m_pReadWalker = ReadBranchArrays;
}

void BuildChallengeManager(ZrRttiGenericClass* type)
{
    type->m_uReserved = ChallengeManagerClass::CLASS_VERSION;
    ZrRttiRegisterMethod<ChallengeManagerClass, &ChallengeManagerClass::GetAwardedChallenges>(type, "GetAwardedChallenges");
    ZrRttiRegisterField(type, "m_kChallengeBranches", &ChallengeManagerClass::m_kChallengeBranches);
    ZrRttiRegisterField(type, "m_uAwardedChallenges", &ChallengeManagerClass::m_uAwardedChallenges);
    type->m_pWriteWalker = WriteManagers;
    type->m_pReadWalker = ReadManagers;
}

ZrStatisticsTracker* FindTracker(ZrLevel* level)
{
    return level ? static_cast<ZrStatisticsTracker*>(level->GetComponentByRtti(ZrStatisticsTracker::GetStaticRtti()))
                 : nullptr;
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrChallengeManager::ZrChallengeBranch, "ZrChallengeManager::ZrChallengeBranch", ZrRttiObject,
                     RTTI_MODULE_GAME, CLASS_INDEX_ZrChallengeManager_ZrChallengeBranch, 0, BuildBranch)
ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrChallengeManager::ZrChallengeBranchArray,
                                  "ZrChallengeManager::ZrChallengeBranchArray", RTTI_MODULE_GAME,
                                  CLASS_INDEX_ZrChallengeManager_ZrChallengeBranchArray, 0, BuildBranchArray)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrChallengeManager, "ZrChallengeManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrChallengeManager, CHALLENGE_MANAGER_FLAGS, BuildChallengeManager)

//-----------------------------------------------------------------------------
// Branches
//-----------------------------------------------------------------------------

void ZrChallengeManager::ZrChallengeBranch::Append(const ZrChallenge& challenge)
{
    m_kChallenges.push_back(challenge);
    if (m_uCurrent < m_kChallenges.size() && m_kChallenges[m_uCurrent].m_bAwarded &&
        m_uCurrent + 1 < m_kChallenges.size())
        ++m_uCurrent;
}

bool ZrChallengeManager::ZrChallengeBranch::Contains(ZrLabel8 id) const
{
    for (const ZrChallenge& challenge : m_kChallenges)
        if (challenge.m_kId == id)
            return true;
    return false;
}

//-----------------------------------------------------------------------------
// Attach, detach, update
//-----------------------------------------------------------------------------

ZrChallengeManager::ZrChallengeManager() : m_fCheckCountdown(g_fGameChallengeCheckDelay)
{
}

ZrChallengeManager::~ZrChallengeManager() = default;

bool ZrChallengeManager::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    LoadDefinitions(ZrPath(g_kGameChallengeDefinitionsPath));
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        events->Subscribe(&g_kEventEngineLevelLoaded, ZrEventDelegate{this, &OnLevelLoadedMessage});
        events->Subscribe(&g_kEventGameEndOfPlaygroundDay, ZrEventDelegate{this, &OnEndOfDayMessage});
    }
    ZrLevel* level = GetLevel();
    ZrStatisticsTracker* tracker = FindTracker(level);
    if (tracker)
        tracker->m_kFlushedDelegates.Add(ZrDelegate(this, &OnFlushed));
    m_pEnvironmentUpgradeManager = ZrEnvironmentUpgradeManager::FindInLevel(level);
    const ZrPath script(g_kGameChallengeScriptFile);
    for (Branch& branch : m_kChallengeBranches)
        for (ZrChallenge& challenge : branch.m_kChallenges)
            challenge.Bind(tracker, script);
    return true;
}

bool ZrChallengeManager::OnTargetDetach(bool bulk)
{
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        events->Unsubscribe(&g_kEventEngineLevelLoaded, ZrEventDelegate{this, &OnLevelLoadedMessage});
        events->Unsubscribe(&g_kEventGameEndOfPlaygroundDay, ZrEventDelegate{this, &OnEndOfDayMessage});
        // The delegates name this object, which may go before the next dispatch.
        events->ApplyPendingSubscriptions();
    }
    if (ZrStatisticsTracker* tracker = FindTracker(GetLevel()))
        tracker->m_kFlushedDelegates.Remove(ZrDelegate(this, &OnFlushed));
    m_pEnvironmentUpgradeManager = nullptr;
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrChallengeManager::Update(ZrUpdateContext& context)
{
    m_fCheckCountdown -= context.GetUpdateTimeDelta();
    if (m_fCheckCountdown < 0.0f)
        Evaluate(false);
}

//-----------------------------------------------------------------------------
// Evaluation
//-----------------------------------------------------------------------------

void ZrChallengeManager::Evaluate(bool award)
{
    std::vector<const ZrChallenge*> awarded;
    for (Branch& branch : m_kChallengeBranches) {
        if (branch.IsFinished() || branch.m_uCurrent >= branch.m_kChallenges.size())
            continue;
        ZrChallenge& challenge = branch.m_kChallenges[branch.m_uCurrent];
        if (!challenge.m_bCompleted)
            challenge.m_bCompleted = challenge.IsConditionMet();
        if (!challenge.m_bCompleted || !award)
            continue;
        if (m_pEnvironmentUpgradeManager) {
            m_pEnvironmentUpgradeManager->AddNextLevelScore(branch.m_kUpgrade);
            awarded.push_back(&challenge);
        }
        if (branch.m_uCurrent == 0)
            if (ZrStatisticsTracker* tracker = FindTracker(GetLevel()))
                tracker->EditStat(ZrString8("ZR_STAT_1ST_LEVEL_CHALLENGES"), 1.0f);
        ++m_uAwardedChallenges;
        challenge.m_bCompleted = true;
        challenge.m_bAwarded = true;
        if (branch.m_uCurrent + 1 < branch.m_kChallenges.size())
            ++branch.m_uCurrent;
    }
    if (!awarded.empty())
        Congratulate(awarded);
    m_fCheckCountdown = g_fGameChallengeCheckDelay;
}

void ZrChallengeManager::Congratulate(const std::vector<const ZrChallenge*>& awarded)
{
    // The congratulation goes through the game-events interface of the common GUI manager; headless there is
    // none, and the challenges stand awarded all the same.
    if (!ZrToastAction::FindLevelComponent(GetLevel(), "ZrCommonGuiManager"))
        return;
    if (ZrEventsManager* events = ZrEventsManager::Instance())
        if (!events->PostMessage(ZrEventMessage(&g_kEventGameChallengeAwarded, nullptr)))
            ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
    m_kCongratulationPages.clear();
    for (const ZrChallenge* challenge : awarded)
        m_kCongratulationPages.push_back(challenge->m_strAward);
}

const ZrChallenge* ZrChallengeManager::GetChallenge(u32 upgradeBranch, u32 index) const
{
    for (const Branch& branch : m_kChallengeBranches)
        if (branch.m_kUpgrade == upgradeBranch)
            return index < branch.m_kChallenges.size() ? &branch.m_kChallenges[index] : nullptr;
    return nullptr;
}

void ZrChallengeManager::OnStatisticsChanged()
{
    if (g_fGameChallengeCheckStatsDelay < m_fCheckCountdown)
        m_fCheckCountdown = g_fGameChallengeCheckStatsDelay;
}

void ZrChallengeManager::OnLevelLoaded()
{
    // The day type is the phase director's; the game state answers it for the day the director runs.
    if (!ZrToastAction::FindLevelComponent(GetLevel(), "ZrPhaseDirector"))
        return;
    ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState();
    Evaluate(game && game->IsPlaygroundDay());
}

void ZrChallengeManager::OnLevelLoadedMessage(void* object, const ZrEventMessage&)
{
    static_cast<ChallengeManagerClass*>(object)->OnLevelLoaded();
}

void ZrChallengeManager::OnEndOfDayMessage(void* object, const ZrEventMessage&)
{
    static_cast<ChallengeManagerClass*>(object)->OnEndOfPlaygroundDay();
}

void ZrChallengeManager::OnFlushed(void* object, void*, void*)
{
    static_cast<ChallengeManagerClass*>(object)->OnStatisticsChanged();
}

//-----------------------------------------------------------------------------
// Loading
//-----------------------------------------------------------------------------

bool ZrChallengeManager::LoadDefinitions(const ZrPath& path)
{
    Loader loader(this);
    loader.m_kSaved.swap(m_kChallengeBranches);
    const bool isFolder = !path.IsValid() || path.GetExtension().IsEmpty();
    const bool loaded = isFolder ? loader.LoadFolder(path, false) : loader.LoadFile(path);
    if (!loaded)
        ZR_LOG_ERROR("Failed to load Xml File (%s)\n", ZrNarrow(path.ToString16()).CStr());
    return loaded;
}

bool ZrChallengeManager::Loader::ParseNode(ZrXmlNode* node)
{
    if (!(node->GetName() == u"ChallengeBranch"))
        return ZrXmlDefinitionsLoader::ParseNode(node);
    ZrString8 topic;
    ZrString16 upgrade;
    const bool hasTopic = ReadStringAttribute(node, ZrConstString16(u"Topic"), topic, ATTRIBUTE_REQUIRED);
    const bool hasUpgrade = ReadAttribute(node, ZrConstString16(u"Upgrade"), upgrade, ATTRIBUTE_REQUIRED);
    if (!hasTopic || !hasUpgrade)
        return false;
    ZrChallengeBranchArray& branches = m_pManager->m_kChallengeBranches;
    Branch fresh;
    fresh.m_kId = ZrLabel8(topic);
    fresh.m_strTopic = topic;
    fresh.m_kUpgrade = ZrParseChallengeUpgradeBranch(upgrade);
    Branch* target = &fresh;
    for (Branch& existing : branches)
        if (existing.m_kId == fresh.m_kId)
            target = &existing;
    const u32 children = node->GetChildCount();
    if (target == &fresh) {
        for (const Branch& saved : m_kSaved) {
            if (saved.m_kId != fresh.m_kId)
                continue;
            for (const ZrChallenge& challenge : saved.m_kChallenges) {
                if (!challenge.m_bAwarded || fresh.m_kChallenges.size() >= children)
                    break;
                fresh.Append(challenge);
            }
            break;
        }
    }
    bool success = true;
    if (target->m_kChallenges.size() < children) {
        for (u32 i = 0; i < children; ++i) {
            const ZrXmlNode* child = node->GetChild(i);
            if (!(child->GetName() == u"Challenge"))
                continue;
            ZrChallenge challenge;
            if (!ParseChallenge(child, challenge)) {
                success = false;
                break;
            }
            if (!target->Contains(challenge.m_kId) && target->m_kChallenges.size() < MAX_CHALLENGES)
                target->Append(challenge);
        }
    }
    if (target == &fresh && branches.size() < MAX_BRANCHES)
        branches.push_back(fresh);
    return success;
}

bool ZrChallengeManager::Loader::ParseChallenge(const ZrXmlNode* node, ZrChallenge& out)
{
    ZrString8 topic, description, award, hint;
    if (!ReadStringAttribute(node, ZrConstString16(u"Topic"), topic, ATTRIBUTE_REQUIRED) ||
        !ReadStringAttribute(node, ZrConstString16(u"Description"), description, ATTRIBUTE_REQUIRED) ||
        !ReadStringAttribute(node, ZrConstString16(u"Award"), award, ATTRIBUTE_REQUIRED))
        return false;
    ReadStringAttribute(node, ZrConstString16(u"TrainingHint"), hint, ATTRIBUTE_OPTIONAL);
    return ZrReadChallengeCondition(*this, node, topic, description, award, hint,
                                    char(g_uGameChallengeDefinitionNegateReturn), out);
}

bool ZrReadChallengeCondition(ZrXmlDefinitionsLoader& loader, const ZrXmlNode* node, const ZrString8& topic,
                              const ZrString8& description, const ZrString8& award, const ZrString8& hint,
                              char negateMarker, ZrChallenge& out)
{
    const u32 optional = ZrXmlDefinitionsLoader::ATTRIBUTE_OPTIONAL;
    const u32 required = ZrXmlDefinitionsLoader::ATTRIBUTE_REQUIRED;
    const ZrXmlNode* condition = node->GetChildCount() == 1 ? node->GetChild(0) : nullptr;
    if (!condition || !(condition->GetName() == u"Condition")) {
        ZR_LOG_WARNING("Only expecting one <Condition> node in %s.\n", ZrXmlDefinitionsLoader::DescribeNode(node).CStr());
        return false;
    }
    ZrString8 stat, op, function, progress, value;
    loader.ReadStringAttribute(condition, ZrConstString16(u"Stat"), stat, optional);
    loader.ReadStringAttribute(condition, ZrConstString16(u"Operator"), op, optional);
    loader.ReadStringAttribute(condition, ZrConstString16(u"Function"), function, optional);
    loader.ReadStringAttribute(condition, ZrConstString16(u"Progress"), progress, optional);
    if (!loader.ReadStringAttribute(condition, ZrConstString16(u"Value"), value, required))
        return false;
    const char* cursor = value.CStr();
    u64 magnitude = 0;
    bool negative = false;
    if (!ZrParseInteger8(&cursor, &magnitude, &negative, 0) || *cursor != 0 ||
        magnitude > (negative ? 0x80000000ull : 0x7FFFFFFFull)) {
        ZR_LOG_WARNING("Challenge value '%s' is not a 32-bit integer in %s.\n", value.CStr(),
                       ZrXmlDefinitionsLoader::DescribeNode(node).CStr());
        return false;
    }
    const i32 number = negative ? i32(-i64(magnitude)) : i32(magnitude);
    if (!stat.IsEmpty() && !op.IsEmpty()) {
        out = ZrChallenge(topic, description, award, hint, stat, op, number);
        return true;
    }
    if (function.IsEmpty() || progress.IsEmpty()) {
        ZR_LOG_WARNING("A challenge needs a statistic and an operator, or a function and a progress, in %s.\n",
                       ZrXmlDefinitionsLoader::DescribeNode(node).CStr());
        return false;
    }
    const bool negate = function[0] == negateMarker;
    std::string name;
    for (u32 i = 0; i < function.Length(); ++i)
        if (function[i] != negateMarker)
            name.push_back(function[i]);
    out = ZrChallenge(negate, number, topic, description, award, hint, ZrString8(name.c_str()), progress);
    return true;
}
