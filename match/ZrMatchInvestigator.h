// ZrMatchInvestigator: watches the match's action log for play that stopped and never restarted and reports it on
// every update until a restart, unless the match was skipped; it also holds the fixed kind sets by which the match
// managers classify actions.
#pragma once

#include "core/ZrRefPtr.h"
#include "match/ZrMatchActionManager.h"
#include "scene/ZrComponent.h"

class ZrComponentsTarget;
class ZrEventMessage;
class ZrMatchActivity;
class ZrObject;
class ZrPath;

class ZrMatchInvestigator : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrMatchInvestigator();
    ~ZrMatchInvestigator() override;

    // Follows the level's action log and the skip event.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // Logs while an end of play waits longer than the threshold of match clock for its restart.
    void Update(ZrUpdateContext& context) override;

    void OnMatchAction(const ZrMatchAction& action);
    void OnMatchSkip() { m_bSkipped = true; }
    bool IsPending() const { return m_bPending; }
    bool IsSkipped() const { return m_bSkipped; }

    //-----------------------------------------------------------------------------
    // kind sets
    //-----------------------------------------------------------------------------
    static bool IsEndOfPlayKind(u32 kind);
    static bool IsMatchEventKind(u32 kind);
    static bool IsRestartKind(u32 kind);
    static bool IsStillOpenKind(u32 kind);
    static bool IsSetPieceKind(u32 kind);
    static bool IsInjuryKind(u32 kind);
    static bool IsDirectShotKind(u32 kind);
    static bool IsGoalkeeperBallKind(u32 kind);
    static bool IsPlayerBallActionKind(u32 kind);
    static bool IsSuccessTestSetPieceKind(u32 kind);

    // Streams the file's object element (the document's root, or the first object of its stream) into the object,
    // whatever class the element names. False with "Cannot load %s: %s\n" for a file that cannot be read.
    static bool LoadXmlObject(const ZrPath& path, ZrObject* object);
    // Hands the object to the persistent component loader the file at path holds: mode 0 creates its components,
    // 1 loads and 2 saves them under the argument's folder. False with one line for another mode, a file without
    // a loader or an unreadable file.
    static bool LoadPersistentData(ZrComponentsTarget* object, const ZrPath& path, const ZrPath& argument, u32 mode);

private:
    static void OnMatchActionDelegate(void* object, void* manager, void* action);
    static void OnMatchSkipEvent(void* object, const ZrEventMessage& message);
    void Unsubscribe();

    ZrMatchActionSubscription m_kActions{this, &OnMatchActionDelegate};
    ZrRefPtr<ZrMatchActivity> m_kActivity;
    bool m_bPending = false;
    f32 m_fPendingTime = 0.0f;
    bool m_bSkipped = false;
    bool m_bSkipSubscribed = false;
};
