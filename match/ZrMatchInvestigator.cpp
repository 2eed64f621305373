// ZrMatchInvestigator: play that stopped without a restart, and the kind sets of the match's actions.
#include "match/ZrMatchInvestigator.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "core/ZrXmlNode.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActivity.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneNames.h"
#include "world/ZrPersistentComponentLoader.h"

#include <initializer_list>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchInvestigator, "ZrMatchInvestigator", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchInvestigator, 6, nullptr)

ZR_SETTING_FLOAT(g_fMatchFreezeTimeMinTimeThreshold, "ZR_MATCH_FREEZE_TIME_MIN_TIME_THRESHOLD",
                 ZrSettings::CATEGORY_TUNABLE, 1000.0f);

namespace
{
// Bit k set: kind k belongs to the set (kinds 0 to 63).
constexpr u64 KindBits(std::initializer_list<u32> kinds)
{
    u64 bits = 0;
    for (u32 k : kinds)
        bits |= u64(1) << k;
    return bits;
}
constexpr u64 KindRange(u32 first, u32 last)
{
    u64 bits = 0;
    for (u32 k = first; k <= last; ++k)
        bits |= u64(1) << k;
    return bits;
}
bool InSet(u64 set, u32 kind)
{
    return kind < 64 && ((set >> kind) & 1) != 0;
}
} // namespace

bool ZrMatchInvestigator::IsEndOfPlayKind(u32 kind)
{
    return InSet(KindRange(33, 36) | KindBits({42, 43}), kind);
}
bool ZrMatchInvestigator::IsMatchEventKind(u32 kind)
{
    return InSet(KindBits({22, 23}) | KindRange(37, 41) | KindRange(46, 48), kind);
}
bool ZrMatchInvestigator::IsRestartKind(u32 kind)
{
    return InSet(KindBits({2, 5, 7, 8, 44}) | KindRange(25, 30), kind);
}
bool ZrMatchInvestigator::IsStillOpenKind(u32 kind)
{
    return kind == 14 || kind == 15;
}
bool ZrMatchInvestigator::IsSetPieceKind(u32 kind)
{
    return InSet(KindRange(0, 11) | KindRange(18, 20) | KindRange(25, 30), kind);
}
bool ZrMatchInvestigator::IsInjuryKind(u32 kind)
{
    return kind >= 49 && kind <= 54;
}
bool ZrMatchInvestigator::IsDirectShotKind(u32 kind)
{
    return kind <= 2 || kind == 27;
}
bool ZrMatchInvestigator::IsGoalkeeperBallKind(u32 kind)
{
    return kind >= 15 && kind <= 17;
}
bool ZrMatchInvestigator::IsPlayerBallActionKind(u32 kind)
{
    return InSet(KindRange(0, 20) | KindRange(25, 32), kind);
}
bool ZrMatchInvestigator::IsSuccessTestSetPieceKind(u32 kind)
{
    return InSet(KindBits({0, 2, 3, 11}) | KindRange(5, 8) | KindRange(25, 30), kind);
}

ZrMatchInvestigator::ZrMatchInvestigator()
{
    SetName(ZrString8("MatchInvestigator"));
}

ZrMatchInvestigator::~ZrMatchInvestigator()
{
    Unsubscribe();
}

bool ZrMatchInvestigator::OnTargetAttach()
{
    m_kActions.Take(GetLevel());
    m_kActivity = ZrMatchActivity::FindInLevel(GetLevel());
    if (ZrEventsManager* events = ZrEventsManager::Instance(); events && !m_bSkipSubscribed) {
        events->Subscribe(&g_kEventGameMatchSkip, ZrEventDelegate{this, &OnMatchSkipEvent});
        m_bSkipSubscribed = true;
    }
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrMatchInvestigator::OnTargetDetach(bool bulk)
{
    Unsubscribe();
    m_kActivity = nullptr;
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrMatchInvestigator::Unsubscribe()
{
    m_kActions.Drop();
    if (!m_bSkipSubscribed)
        return;
    m_bSkipSubscribed = false;
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        events->Unsubscribe(&g_kEventGameMatchSkip, ZrEventDelegate{this, &OnMatchSkipEvent});
        // The delegate names this object, which may go before the next dispatch.
        events->ApplyPendingSubscriptions();
    }
}

void ZrMatchInvestigator::OnMatchActionDelegate(void* object, void*, void* action)
{
    static_cast<ZrMatchInvestigator*>(object)->OnMatchAction(*static_cast<const ZrMatchAction*>(action));
}

void ZrMatchInvestigator::OnMatchSkipEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrMatchInvestigator*>(object)->OnMatchSkip();
}

void ZrMatchInvestigator::OnMatchAction(const ZrMatchAction& action)
{
    const u32 kind = action.m_uKind;
    if (IsEndOfPlayKind(kind)) {
        // 42 and 43 close a period: they neither start nor end a wait.
        if (kind >= 33 && kind <= 36) {
            m_bPending = true;
            m_fPendingTime = action.m_fTime;
        }
    } else if (IsRestartKind(kind)) {
        m_bPending = false;
    }
}

void ZrMatchInvestigator::Update(ZrUpdateContext&)
{
    if (!m_bPending || m_bSkipped || !m_kActivity)
        return;
    if (m_kActivity->GetMatchClock() - m_fPendingTime >= g_fMatchFreezeTimeMinTimeThreshold)
        ZR_LOG_ERROR("%s", "An end of play action action occurred a while ago without restarting play\n");
}

bool ZrMatchInvestigator::LoadPersistentData(ZrComponentsTarget* object, const ZrPath& path, const ZrPath& argument,
                                             u32 mode)
{
    return ZrPersistentComponentLoader::Run(path, mode, object, argument);
}

bool ZrMatchInvestigator::LoadXmlObject(const ZrPath& path, ZrObject* object)
{
    if (!object)
        return false;
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    const bool pushed = stream.PushDocument(path);
    bool read = false;
    ZrXmlNode* element = pushed ? stream.GetCurrentLoadNode() : nullptr;
    if (element && !ZrSameText(element->GetName(), ZrSceneNames::NAME_OBJECT)) {
        ZrXmlNode* root = element;
        element = nullptr;
        for (u32 i = 0; i < root->GetChildCount() && !element; ++i) {
            if (ZrSameText(root->GetChild(i)->GetName(), ZrSceneNames::NAME_OBJECT))
                element = root->GetChild(i);
        }
        if (!element)
            stream.ReportError(ZrString8("No object in %1").Arg(ZrToUtf8(path.ToString16())));
    }
    if (element) {
        stream.PushLoadNode(element);
        read = stream.LoadDescriptor(object) && stream.GetScene()->Build();
        stream.PopLoadNode();
    }
    if (!read)
        ZR_LOG_ERROR("Cannot load %s: %s\n", ZrToUtf8(path.ToString16()).CStr(), stream.GetLastErrorMessage().CStr());
    if (pushed)
        stream.PopDocument();
    stream.GetScene()->Clear();
    return read;
}
