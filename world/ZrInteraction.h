// ZrInteraction: a scripted encounter between people of the club world (a chat, a question to the manager, a group at
// a bench): its participants with their status bits and meeting points, the roles its steps name, the messages it
// sends them, and the meeting points it computes around one participant or at tagged target volumes.
// ZrInteractionDefinitions: the interaction kinds read from the gameplay scripts folder's XML files.
//
// Index: definitions and their loader, the interaction, the receivers' query.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "core/ZrXmlDefinitionsLoader.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"
#include "app/ZrObject.h"
#include "world/ZrAiAgentFinder.h"

#include <map>
#include <vector>

class ZrAiAgentEntity;
class ZrGomapAttributesMap;
class ZrLevel;
class ZrPeopleCollisionsSolverManager;
class ZrSetupEvent;
class ZrXmlNode;

//-----------------------------------------------------------------------------
// Definitions
//-----------------------------------------------------------------------------

struct ZrInteractionDefinition
{
    struct PositioningActor
    {
        ZrLabel8 m_kName;
        ZrLabel8 m_kSearchFunction;
        ZrLabel8 m_kPositioningFunction;
        bool m_bExactPosition = true;
    };
    struct StepActor
    {
        ZrLabel8 m_kName;
        ZrLabel8 m_kFilter;
        ZrRefPtr<ZrSetupEvent> m_kCommands;
    };

    ZrLabel8 m_kName;
    u32 m_uMinimumActive = 2;
    i32 m_iUnused = -1;
    ZrLabel8 m_kPositionMode;
    ZrLabel8 m_kPositionEntityRole;
    ZrLabel8 m_kTargetTag;
    f32 m_fInteractionDistance = -1.0f;
    std::vector<PositioningActor> m_kPositioningActors;
    // By step label; a later step of a name replaces the actors of an earlier one.
    std::map<u32, std::vector<StepActor>> m_kSteps;
    bool m_bInitiatorEssential = true;

    // Null for a step the definition lacks.
    const std::vector<StepActor>* FindStep(ZrLabel8 step) const;
};

class ZrInteractionDefinitions
{
public:
    // The first definition of a name stays.
    void Add(const ZrInteractionDefinition& definition);
    // Null for a name without a definition.
    const ZrInteractionDefinition* Find(ZrLabel8 name) const;
    u32 GetCount() const { return u32(m_kDefinitions.size()); }
    // Every "*.xml" of the folder (ZR_GAME_SCRIPTS_FOLDER's by default); false when a file or an element failed.
    bool LoadFolder(const ZrPath& folder);
    bool LoadDefault();

private:
    std::map<u32, ZrInteractionDefinition> m_kDefinitions;
};

// Takes "Interaction" elements and hands every element to the base loader after.
class ZrInteractionDefinitionsLoader : public ZrXmlDefinitionsLoader
{
public:
    explicit ZrInteractionDefinitionsLoader(ZrInteractionDefinitions* table) : m_pTable(table) {}
    bool ParseNode(ZrXmlNode* node) override;

private:
    // The definition is stored even when part of it failed; false then.
    bool ParseInteraction(const ZrXmlNode* node);
    bool ParsePositioning(const ZrXmlNode* node, ZrInteractionDefinition& definition);
    bool ParseStep(const ZrXmlNode* node, ZrInteractionDefinition& definition);

    ZrInteractionDefinitions* m_pTable;
};

//-----------------------------------------------------------------------------
// The interaction
//-----------------------------------------------------------------------------

class ZrInteraction : public ZrObject
{
public:
    enum InteractionStatusFlag : u32
    {
        INTERACTION_STATUS_INITIATOR = 1,
        INTERACTION_STATUS_RECEIVER = 2,
        INTERACTION_STATUS_PENDING = 4,
        INTERACTION_STATUS_AT_POSITION = 8,
        INTERACTION_STATUS_READY = 16,
        INTERACTION_STATUS_TERMINATED = 32,
    };

    class InteractionEntityData : public ZrRttiVirtualObject
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        ZrObject* GetMeetingObject() const { return m_pMeetingObject; }
        ZrVec3 GetMeetingPoint() const { return m_vMeetingPoint; }
        ZrVec3 GetMeetingDirection() const { return m_vMeetingDirection; }
        bool IsMeetingPositionExact() const { return m_bMeetingPositionExact; }
        void SetStatusFlag(u32 flag) { m_uStatus |= flag; }
        void ResetStatusFlag(u32 flag) { m_uStatus &= ~flag; }
        bool CheckStatusFlag(i32 mask) const { return (m_uStatus & u32(mask)) != 0; }
        bool HasMeetingDataBeenSet() const { return m_bMeetingDataSet; }
        bool IsActive() const { return (m_uStatus & INTERACTION_STATUS_TERMINATED) == 0; }

        ZrAiAgentEntity* m_pParticipant = nullptr;
        // Keeps the participant alive while his record is there: one who left the level is still read by the roles.
        ZrRefPtr<ZrObject> m_kParticipantHeld;
        ZrObject* m_pMeetingObject = nullptr;
        ZrVec3 m_vMeetingPoint{0.0f, 0.0f, 0.0f};
        ZrVec3 m_vMeetingDirection{0.0f, 0.0f, 0.0f};
        bool m_bMeetingPositionExact = false;
        bool m_bMeetingDataSet = false;
        u32 m_uStatus = 0;
    };

    // The level stands for the interactions manager that owns the interaction: its messages and tags are the
    // level's. Each participant's record holds him.
    ZrInteraction(ZrLevel* level, const ZrInteractionDefinition* definition, u32 id);
    ZrInteraction();
    ~ZrInteraction() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    const ZrInteractionDefinition* GetDefinition() const { return m_pDefinition; }
    u32 GetInteractionId() const { return m_uId; }
    bool IsStarted() const { return m_bStarted; }

    //--- participants (by label, each once)
    // The first person of an empty interaction is the initiator; later ones are receivers.
    void AddInitiator(ZrAiAgentEntity* person);
    void AddPendingReceiver(ZrAiAgentEntity* person);
    void AcceptReceiver(ZrAiAgentEntity* person);
    void RemoveEntity(ZrAiAgentEntity* person);
    // TERMINATED, then "EntityLeftInteraction" (its map's "Interaction" naming this) to the active others.
    void TerminateEntity(ZrAiAgentEntity* person);
    InteractionEntityData* GetEntityInteractionData(ZrAiAgentEntity* person) const;
    u32 GetParticipantCount() const { return u32(m_kParticipants.size()); }
    // In table order (by label value).
    const std::vector<InteractionEntityData*>& GetParticipants() const { return m_kOrder; }

    //--- roles: a participant's own label, "Initiator", "Receivers", "PendingReceivers", an "Index" tag or a group
    void GetEntitiesForRole(ZrLabel8 role, std::vector<ZrAiAgentEntity*>* out) const;
    ZrAiAgentEntity* GetFirstEntityForRole(ZrLabel8 role) const;
    // Null, with "No initiator available in the interaction", without one.
    ZrAiAgentEntity* GetInitiator() const;
    ZrAiAgentEntity* GetOtherEntity(ZrAiAgentEntity* person) const;
    // The index-th participant but the initiator; null at or beyond the participant count without looking.
    ZrAiAgentEntity* GetReceiverByIndex(u32 index) const;

    //--- state
    // True for no participants.
    virtual bool IsReadyToStart() const;
    virtual bool AreAllTerminated() const;
    // At least two active and the initiator (essential) not terminated.
    bool CanContinue() const;
    u32 GetNumActiveEntities() const;
    // Nothing for a person who is not a participant.
    void SetEntityReadyToStart(ZrAiAgentEntity* person);
    bool IsEntityReadyToStart(ZrAiAgentEntity* person) const;
    void FillInteractionTargetPosition(ZrAiAgentEntity* person, ZrVec3& out) const;

    // Through the level's message post office, to every active participant in table order.
    void SendMessageToAll(ZrObject* sender, ZrLabel8 message, ZrGomapAttributesMap* data);

    // Once all are ready: the exact ones placed and turned to their meeting direction, "InteractionReadyToGo" to
    // all, started.
    virtual void Update();
    // The meeting points by the definition's position mode; false when one participant cannot be placed.
    virtual bool Prepare(f32 time);
    virtual bool ComputeMeetingPositions();

    // Gives up the meeting objects the participants own; the first logs "Entity interaction data not found" for a
    // non-participant.
    void ReleaseMeetingObject(ZrAiAgentEntity* person);
    void ReleaseAllMeetingObjects();

private:
    InteractionEntityData* Add(ZrAiAgentEntity* person, u32 status);
    bool PlaceAroundEntity();
    // One participant around the centre's O at D (the walk back along his path, then a free spot by the level's
    // people collision solver when there is one); false when he cannot be placed.
    bool PlaceParticipant(ZrAiAgentEntity* person, const ZrAiAgentEntity* centre, const ZrVec3& origin,
                          ZrPeopleCollisionsSolverManager* solver, ZrVec3* point) const;
    bool ChooseTargets();

    ZrLevel* m_pLevel = nullptr;
    const ZrInteractionDefinition* m_pDefinition = nullptr;
    u32 m_uId = 0;
    std::map<u32, InteractionEntityData> m_kParticipants;
    std::vector<InteractionEntityData*> m_kOrder;
    bool m_bStarted = false;
};

//-----------------------------------------------------------------------------
// The receivers' query
//-----------------------------------------------------------------------------

class ZrInteractionAiAgentFinder : public ZrAiAgentFinder
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Who may receive an interaction of the name from the initiator: the agent finder's filters and sort over the
    // candidates, with the number of receivers wanted. Without a bound set, exactly one receiver.
    class Query : public ZrObjectFinder::Query
    {
    public:
        Query() = default;
        Query(ZrAiAgentEntity* initiator, ZrLabel8 interaction) : m_pInitiator(initiator), m_kInteraction(interaction) {}
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        void SetNumReceivers(u32 count) { m_uMinimum = m_uMaximum = count; }
        void SetReceiversBounds(u32 minimum, u32 maximum)
        {
            m_uMinimum = minimum;
            m_uMaximum = maximum;
        }

        ZrAiAgentEntity* m_pInitiator = nullptr; // not counted
        ZrLabel8 m_kInteraction;
        u32 m_uMinimum = 1;
        u32 m_uMaximum = 1;
    };
};
