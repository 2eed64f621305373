// ZrInteraction: the definitions loader, the participants and their status, roles, messages, start and the meeting
// points.
#include "world/ZrInteraction.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrAiAgentSetupEvent.h"
#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrObjectOwnershipManager.h"
#include "ai/ZrPathFindingComponent.h"
#include "ai/ZrPeopleCollisionsSolverManager.h"
#include "ai/ZrPersonAiComponent.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrMath.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrTransform.h"
#include "world/ZrEntityTurning.h"
#include "world/ZrObjectFinder.h"
#include "world/ZrPersonEntity.h"

#include <algorithm>
#include <cmath>

namespace
{
const ZrLabel8 ROLE_INITIATOR("Initiator");
const ZrLabel8 ROLE_RECEIVERS("Receivers");
const ZrLabel8 ROLE_PENDING_RECEIVERS("PendingReceivers");
const ZrLabel8 GROUP_AGENT("Agent");
const ZrLabel8 TAG_INDEX("Index");
const ZrLabel8 TAG_ACTOR("Actor");
const ZrLabel8 TAG_INTERACTION_GROUP("InteractionGroup");
const ZrLabel8 MODE_AT_SPECIFIC_ENTITY("AtSpecificEntity");
const ZrLabel8 MODE_TARGET_VOLUMES("TargetVolumes");
const ZrLabel8 MODE_MID_POINT("PositionModeMidPoint");
const ZrLabel8 SEARCH_NEAREST("Nearest");
const ZrLabel8 SEARCH_RANDOM("Random");
const ZrLabel8 OWNERSHIP_INTERACTION_TARGET("InteractionTarget");
const ZrLabel8 MESSAGE_READY("EntityReadyToGo");
const ZrLabel8 MESSAGE_LEFT("EntityLeftInteraction");
const ZrLabel8 MESSAGE_START("InteractionReadyToGo");
const ZrLabel8 ATTRIBUTE_INTERACTION("Interaction");
// A walk that ends this far from the interaction distance cannot be placed.
constexpr f32 PLACEMENT_TOLERANCE = 0.3f;
// A meeting point this much higher or lower than the centre is on another level of the grounds.
constexpr f32 PLACEMENT_HEIGHT_TOLERANCE = 0.15f;
constexpr f32 ZERO_COMPONENT = 1.1920929e-7f;
// Defensive bounds on what a definitions file may make.
constexpr u32 MAX_POSITIONING_ACTORS = 64;
constexpr u32 MAX_STEP_ACTORS = 64;

void BuildEntityData(ZrRttiGenericClass* type)
{
    using D = ZrInteraction::InteractionEntityData;
    ZrRttiRegisterMethod<D, &D::GetMeetingObject>(type, "GetMeetingObject");
    ZrRttiRegisterMethod<D, &D::GetMeetingPoint>(type, "GetMeetingPoint");
    ZrRttiRegisterMethod<D, &D::GetMeetingDirection>(type, "GetMeetingDirection");
    ZrRttiRegisterMethod<D, &D::IsMeetingPositionExact>(type, "IsMeetingPositionExact");
    ZrRttiRegisterMethod<D, &D::SetStatusFlag>(type, "SetStatusFlag");
    ZrRttiRegisterMethod<D, &D::ResetStatusFlag>(type, "ResetStatusFlag");
    ZrRttiRegisterMethod<D, &D::CheckStatusFlag>(type, "CheckStatusFlag");
    ZrRttiRegisterMethod<D, &D::HasMeetingDataBeenSet>(type, "HasMeetingDataBeenSet");
}

void BuildInteraction(ZrRttiGenericClass* type)
{
    using I = ZrInteraction;
    ZrRttiRegisterMethod<I, &I::GetInteractionId>(type, "GetInteractionId");
    ZrRttiRegisterMethod<I, &I::IsReadyToStart>(type, "IsReadyToStart");
    ZrRttiRegisterMethod<I, &I::SetEntityReadyToStart>(type, "SetEntityReadyToStart");
    ZrRttiRegisterMethod<I, &I::IsEntityReadyToStart>(type, "IsEntityReadyToStart");
    ZrRttiRegisterMethod<I, &I::GetNumActiveEntities>(type, "GetNumActiveEntities");
    ZrRttiRegisterMethod<I, &I::GetInitiator>(type, "GetInitiator");
    ZrRttiRegisterMethod<I, &I::GetOtherEntity>(type, "GetOtherEntity");
    ZrRttiRegisterMethod<I, &I::GetReceiverByIndex>(type, "GetReceiverByIndex");
    ZrRttiRegisterMethod<I, &I::SendMessageToAll>(type, "SendMessageToAll");
    ZrRttiRegisterMethod<I, &I::GetEntityInteractionData>(type, "GetEntityInteractionData");
    static const struct
    {
        const char* m_pName;
        u32 m_uValue;
    } FLAGS[] = {{"INTERACTION_STATUS_INITIATOR", I::INTERACTION_STATUS_INITIATOR},
                 {"INTERACTION_STATUS_RECEIVER", I::INTERACTION_STATUS_RECEIVER},
                 {"INTERACTION_STATUS_PENDING", I::INTERACTION_STATUS_PENDING},
                 {"INTERACTION_STATUS_AT_POSITION", I::INTERACTION_STATUS_AT_POSITION},
                 {"INTERACTION_STATUS_READY", I::INTERACTION_STATUS_READY},
                 {"INTERACTION_STATUS_TERMINATED", I::INTERACTION_STATUS_TERMINATED}};
    for (const auto& flag : FLAGS)
        ZrRttiRegisterConstant(type, flag.m_pName, &flag.m_uValue, ZrRttiType<u32>::Get());
}

ZrVec3 Plus(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX + b.m_fX, a.m_fY + b.m_fY, a.m_fZ + b.m_fZ);
}

ZrVec3 Minus(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX - b.m_fX, a.m_fY - b.m_fY, a.m_fZ - b.m_fZ);
}

void BuildReceiversQuery(ZrRttiGenericClass* type)
{
    using Q = ZrInteractionAiAgentFinder::Query;
    ZrRttiRegisterConstructor<Q, ZrAiAgentEntity*, ZrLabel8>(type);
    ZrRttiRegisterMethod<Q, &Q::SetNumReceivers>(type, "SetNumReceivers");
    ZrRttiRegisterMethod<Q, &Q::SetReceiversBounds>(type, "SetReceiversBounds");
}

f32 Length(const ZrVec3& v)
{
    return std::sqrt(v.m_fX * v.m_fX + v.m_fY * v.m_fY + v.m_fZ * v.m_fZ);
}

bool IsZero(const ZrVec3& v)
{
    return std::fabs(v.m_fX) < ZERO_COMPONENT && std::fabs(v.m_fY) < ZERO_COMPONENT &&
           std::fabs(v.m_fZ) < ZERO_COMPONENT;
}

ZrVec3 Scaled(const ZrVec3& v, f32 s)
{
    return ZrVec3(v.m_fX * s, v.m_fY * s, v.m_fZ * s);
}

// The person's spot for the computation: his earlier one given up.
void ReserveMeetingSpot(ZrPeopleCollisionsSolverManager* solver, ZrAiAgentEntity* person, const ZrVec3& at)
{
    if (!solver)
        return;
    solver->ReleaseReservation(person);
    solver->Reserve(person, at);
}

ZrVec3 Direction(const ZrVec3& from, const ZrVec3& to)
{
    const ZrVec3 d = Minus(to, from);
    return IsZero(d) ? ZrVec3(1.0f, 0.0f, 0.0f) : Scaled(d, 1.0f / Length(d));
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInteraction::InteractionEntityData, "ZrInteraction::InteractionEntityData",
                             ZrRttiVirtualObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrInteraction_InteractionEntityData, 6,
                             BuildEntityData)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInteraction, "ZrInteraction", ZrObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrInteraction, 6,
                             BuildInteraction)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInteractionAiAgentFinder, "ZrInteractionAiAgentFinder", ZrAiAgentFinder, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrInteractionAiAgentFinder, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInteractionAiAgentFinder::Query, "ZrInteractionAiAgentFinder::Query",
                             ZrObjectFinder::Query, RTTI_MODULE_GAME, CLASS_INDEX_ZrInteractionAiAgentFinder_Query, 6,
                             BuildReceiversQuery)

//-----------------------------------------------------------------------------
// Definitions and their loader
//-----------------------------------------------------------------------------

const std::vector<ZrInteractionDefinition::StepActor>* ZrInteractionDefinition::FindStep(ZrLabel8 step) const
{
    const auto found = m_kSteps.find(step.m_uValue);
    return found != m_kSteps.end() ? &found->second : nullptr;
}

void ZrInteractionDefinitions::Add(const ZrInteractionDefinition& definition)
{
    m_kDefinitions.emplace(definition.m_kName.m_uValue, definition);
}

const ZrInteractionDefinition* ZrInteractionDefinitions::Find(ZrLabel8 name) const
{
    const auto found = m_kDefinitions.find(name.m_uValue);
    return found != m_kDefinitions.end() ? &found->second : nullptr;
}

bool ZrInteractionDefinitions::LoadFolder(const ZrPath& folder)
{
    ZrInteractionDefinitionsLoader loader(this);
    return loader.LoadFolder(folder, false);
}

bool ZrInteractionDefinitions::LoadDefault()
{
    return LoadFolder(ZrPath(ZrSettings::GetString16Unsafe("ZR_GAME_SCRIPTS_FOLDER")));
}

bool ZrInteractionDefinitionsLoader::ParseNode(ZrXmlNode* node)
{
    bool ok = true;
    if (node->GetName() == ZrConstString16(u"Interaction"))
        ok = ParseInteraction(node);
    return ZrXmlDefinitionsLoader::ParseNode(node) && ok;
}

bool ZrInteractionDefinitionsLoader::ParseInteraction(const ZrXmlNode* node)
{
    ZrInteractionDefinition definition;
    bool ok = ReadLabelAttribute(node, ZrConstString16(u"Name"), definition.m_kName, ATTRIBUTE_REQUIRED);
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (child->GetName() == ZrConstString16(u"Setup")) {
            for (u32 j = 0; j < child->GetChildCount(); ++j) {
                const ZrXmlNode* setup = child->GetChild(j);
                if (setup->GetName() == ZrConstString16(u"Positioning")) {
                    ok = ParsePositioning(setup, definition) && ok;
                } else {
                    ZR_LOG_ERROR("Invalid Interaction Setup Node (%s)", ZrNarrow(setup->GetName()).CStr());
                    ok = false;
                }
            }
        } else if (child->GetName() == ZrConstString16(u"Step")) {
            ok = ParseStep(child, definition) && ok;
        } else {
            ZR_LOG_ERROR("Invalid Interaction Sub Node (%s)", ZrNarrow(child->GetName()).CStr());
            ok = false;
        }
    }
    // Stored even when part of it failed; the first definition of a name stays.
    m_pTable->Add(definition);
    return ok;
}

bool ZrInteractionDefinitionsLoader::ParsePositioning(const ZrXmlNode* node, ZrInteractionDefinition& definition)
{
    bool ok = ReadLabelAttribute(node, ZrConstString16(u"Mode"), definition.m_kPositionMode, ATTRIBUTE_REQUIRED);
    if (definition.m_kPositionMode == MODE_AT_SPECIFIC_ENTITY) {
        ok = ReadLabelAttribute(node, ZrConstString16(u"PositionEntity"), definition.m_kPositionEntityRole,
                                ATTRIBUTE_REQUIRED) &&
             ok;
        ReadFloatAttribute(node, ZrConstString16(u"InteractionDistance"), definition.m_fInteractionDistance,
                           ATTRIBUTE_OPTIONAL);
    } else if (definition.m_kPositionMode == MODE_TARGET_VOLUMES) {
        ok = ReadLabelAttribute(node, ZrConstString16(u"TagName"), definition.m_kTargetTag, ATTRIBUTE_REQUIRED) && ok;
    }
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!(child->GetName() == ZrConstString16(u"Actor")))
            continue;
        if (definition.m_kPositioningActors.size() >= MAX_POSITIONING_ACTORS) {
            ZR_LOG_ERROR("Invalid Interaction Setup Node (%s): more than %u actors", "Actor", MAX_POSITIONING_ACTORS);
            return false;
        }
        ZrInteractionDefinition::PositioningActor actor;
        ok = ReadLabelAttribute(child, ZrConstString16(u"Name"), actor.m_kName, ATTRIBUTE_REQUIRED) && ok;
        ReadBoolAttribute(child, ZrConstString16(u"ExactPosition"), actor.m_bExactPosition, ATTRIBUTE_OPTIONAL);
        for (u32 j = 0; j < child->GetChildCount(); ++j) {
            const ZrXmlNode* function = child->GetChild(j);
            if (function->GetName() == ZrConstString16(u"SearchFunction"))
                ok = ReadLabelAttribute(function, ZrConstString16(u"Type"), actor.m_kSearchFunction,
                                        ATTRIBUTE_REQUIRED) &&
                     ok;
            else if (function->GetName() == ZrConstString16(u"PositioningFunction"))
                ok = ReadLabelAttribute(function, ZrConstString16(u"Type"), actor.m_kPositioningFunction,
                                        ATTRIBUTE_REQUIRED) &&
                     ok;
        }
        definition.m_kPositioningActors.push_back(actor);
    }
    return ok;
}

bool ZrInteractionDefinitionsLoader::ParseStep(const ZrXmlNode* node, ZrInteractionDefinition& definition)
{
    ZrLabel8 name;
    bool ok = ReadLabelAttribute(node, ZrConstString16(u"Name"), name, ATTRIBUTE_REQUIRED);
    std::vector<ZrInteractionDefinition::StepActor> actors;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!(child->GetName() == ZrConstString16(u"Actor"))) {
            ZR_LOG_ERROR("Invalid Interaction Sub Node (%s)", ZrNarrow(child->GetName()).CStr());
            ok = false;
            continue;
        }
        if (actors.size() >= MAX_STEP_ACTORS) {
            ZR_LOG_ERROR("Invalid Interaction Sub Node (%s): more than %u actors", "Actor", MAX_STEP_ACTORS);
            ok = false;
            break;
        }
        ZrInteractionDefinition::StepActor actor;
        ok = ReadLabelAttribute(child, ZrConstString16(u"Name"), actor.m_kName, ATTRIBUTE_REQUIRED) && ok;
        ReadLabelAttribute(child, ZrConstString16(u"ActorFilter"), actor.m_kFilter, ATTRIBUTE_OPTIONAL);
        actor.m_kCommands = ZrRefPtr<ZrSetupEvent>(new ZrAiAgentSetupEvent());
        ok = actor.m_kCommands->Parse(child) && ok;
        actors.push_back(actor);
    }
    // A later step of the same name replaces the earlier one's actors.
    definition.m_kSteps[name.m_uValue] = actors;
    return ok;
}

//-----------------------------------------------------------------------------
// The interaction
//-----------------------------------------------------------------------------

ZrInteraction::ZrInteraction(ZrLevel* level, const ZrInteractionDefinition* definition, u32 id)
    : m_pLevel(level), m_pDefinition(definition), m_uId(id)
{
}

ZrInteraction::ZrInteraction() = default;
ZrInteraction::~ZrInteraction() = default;

ZrInteraction::InteractionEntityData* ZrInteraction::Add(ZrAiAgentEntity* person, u32 status)
{
    if (!person)
        return nullptr;
    auto inserted = m_kParticipants.emplace(person->GetLabel().m_uValue, InteractionEntityData());
    if (!inserted.second)
        return nullptr;
    InteractionEntityData& data = inserted.first->second;
    data.m_pParticipant = person;
    data.m_kParticipantHeld = ZrRefPtr<ZrObject>(person);
    data.m_uStatus = status;
    m_kOrder.clear();
    for (auto& entry : m_kParticipants)
        m_kOrder.push_back(&entry.second);
    return &data;
}

void ZrInteraction::AddInitiator(ZrAiAgentEntity* person)
{
    Add(person, m_kParticipants.empty() ? INTERACTION_STATUS_INITIATOR : INTERACTION_STATUS_RECEIVER);
}

void ZrInteraction::AddPendingReceiver(ZrAiAgentEntity* person)
{
    Add(person, (m_kParticipants.empty() ? INTERACTION_STATUS_INITIATOR : INTERACTION_STATUS_RECEIVER) |
                    INTERACTION_STATUS_PENDING);
}

void ZrInteraction::AcceptReceiver(ZrAiAgentEntity* person)
{
    if (InteractionEntityData* data = GetEntityInteractionData(person))
        data->ResetStatusFlag(INTERACTION_STATUS_PENDING);
}

void ZrInteraction::RemoveEntity(ZrAiAgentEntity* person)
{
    if (!person || m_kParticipants.erase(person->GetLabel().m_uValue) == 0)
        return;
    m_kOrder.clear();
    for (auto& entry : m_kParticipants)
        m_kOrder.push_back(&entry.second);
}

ZrInteraction::InteractionEntityData* ZrInteraction::GetEntityInteractionData(ZrAiAgentEntity* person) const
{
    if (!person)
        return nullptr;
    const auto found = m_kParticipants.find(person->GetLabel().m_uValue);
    return found != m_kParticipants.end() && found->second.m_pParticipant == person
               ? const_cast<InteractionEntityData*>(&found->second)
               : nullptr;
}

void ZrInteraction::TerminateEntity(ZrAiAgentEntity* person)
{
    InteractionEntityData* data = GetEntityInteractionData(person);
    if (!data)
        return;
    ZrRefPtr<ZrGomapAttributesMap> map(new ZrGomapAttributesMap());
    map->SetAttributeVirtual(ATTRIBUTE_INTERACTION, this);
    data->SetStatusFlag(INTERACTION_STATUS_TERMINATED);
    SendMessageToAll(person, MESSAGE_LEFT, map.Get());
}

void ZrInteraction::GetEntitiesForRole(ZrLabel8 role, std::vector<ZrAiAgentEntity*>* out) const
{
    out->clear();
    const auto own = m_kParticipants.find(role.m_uValue);
    if (own != m_kParticipants.end()) {
        out->push_back(own->second.m_pParticipant);
        return;
    }
    u32 mask = 0;
    if (role == ROLE_INITIATOR)
        mask = INTERACTION_STATUS_INITIATOR;
    else if (role == ROLE_RECEIVERS)
        mask = INTERACTION_STATUS_RECEIVER;
    else if (role == ROLE_PENDING_RECEIVERS)
        mask = INTERACTION_STATUS_RECEIVER | INTERACTION_STATUS_PENDING;
    if (mask) {
        for (const InteractionEntityData* data : m_kOrder) {
            if (data->m_pParticipant->IsInGroup(GROUP_AGENT) && (data->m_uStatus & mask) != 0)
                out->push_back(data->m_pParticipant);
        }
        return;
    }
    // Those whose meeting object carries the "Index" tag of the role, then the role's group.
    const ZrGameplayInterpreter* interpreter = m_pLevel ? m_pLevel->GetGameplayInterpreter() : nullptr;
    if (interpreter) {
        for (const InteractionEntityData* data : m_kOrder) {
            if (data->m_pMeetingObject &&
                interpreter->IsObjectTaggedAs(data->m_pMeetingObject->GetLabel(), TAG_INDEX, role))
                out->push_back(data->m_pParticipant);
        }
    }
    for (const InteractionEntityData* data : m_kOrder) {
        if (data->m_pParticipant->IsInGroup(role))
            out->push_back(data->m_pParticipant);
    }
}

ZrAiAgentEntity* ZrInteraction::GetFirstEntityForRole(ZrLabel8 role) const
{
    std::vector<ZrAiAgentEntity*> entities;
    GetEntitiesForRole(role, &entities);
    return entities.empty() ? nullptr : entities.front();
}

ZrAiAgentEntity* ZrInteraction::GetInitiator() const
{
    ZrAiAgentEntity* initiator = GetFirstEntityForRole(ROLE_INITIATOR);
    if (!initiator)
        ZR_LOG_ERROR("%s", "No initiator available in the interaction\n");
    return initiator;
}

ZrAiAgentEntity* ZrInteraction::GetOtherEntity(ZrAiAgentEntity* person) const
{
    for (const InteractionEntityData* data : m_kOrder) {
        if (data->m_pParticipant != person)
            return data->m_pParticipant;
    }
    return nullptr;
}

ZrAiAgentEntity* ZrInteraction::GetReceiverByIndex(u32 index) const
{
    if (index >= m_kOrder.size())
        return nullptr;
    u32 count = 0;
    for (const InteractionEntityData* data : m_kOrder) {
        if (data->m_uStatus & INTERACTION_STATUS_INITIATOR)
            continue;
        if (count++ == index)
            return data->m_pParticipant;
    }
    return nullptr;
}

bool ZrInteraction::IsReadyToStart() const
{
    for (const InteractionEntityData* data : m_kOrder) {
        if (!(data->m_uStatus & INTERACTION_STATUS_READY))
            return false;
    }
    return true;
}

bool ZrInteraction::AreAllTerminated() const
{
    for (const InteractionEntityData* data : m_kOrder) {
        if (data->IsActive())
            return false;
    }
    return true;
}

u32 ZrInteraction::GetNumActiveEntities() const
{
    u32 count = 0;
    for (const InteractionEntityData* data : m_kOrder)
        count += data->IsActive() ? 1u : 0u;
    return count;
}

bool ZrInteraction::CanContinue() const
{
    const u32 minimum = m_pDefinition ? m_pDefinition->m_uMinimumActive : 2u;
    if (GetNumActiveEntities() < minimum)
        return false;
    if (m_pDefinition && !m_pDefinition->m_bInitiatorEssential)
        return true;
    for (const InteractionEntityData* data : m_kOrder) {
        if ((data->m_uStatus & INTERACTION_STATUS_INITIATOR) && !data->IsActive())
            return false;
    }
    return true;
}

void ZrInteraction::SetEntityReadyToStart(ZrAiAgentEntity* person)
{
    InteractionEntityData* data = GetEntityInteractionData(person);
    if (!data)
        return;
    data->SetStatusFlag(INTERACTION_STATUS_READY);
    SendMessageToAll(person, MESSAGE_READY, nullptr);
}

bool ZrInteraction::IsEntityReadyToStart(ZrAiAgentEntity* person) const
{
    const InteractionEntityData* data = GetEntityInteractionData(person);
    return data && (data->m_uStatus & INTERACTION_STATUS_READY) != 0;
}

void ZrInteraction::FillInteractionTargetPosition(ZrAiAgentEntity* person, ZrVec3& out) const
{
    if (const InteractionEntityData* data = GetEntityInteractionData(person))
        out = data->m_vMeetingPoint;
}

void ZrInteraction::SendMessageToAll(ZrObject* sender, ZrLabel8 message, ZrGomapAttributesMap* data)
{
    // A copy: a receiver's planner may make someone leave.
    const std::vector<InteractionEntityData*> order = m_kOrder;
    for (const InteractionEntityData* participant : order) {
        if (participant->IsActive())
            ZrGomapMessageManager::Get().DeliverToGomaps(participant->m_pParticipant, sender, message, data);
    }
}

void ZrInteraction::Update()
{
    if (m_bStarted || !IsReadyToStart())
        return;
    for (const InteractionEntityData* data : m_kOrder) {
        auto* person = ZrRttiKindCast<ZrPersonEntity>(data->m_pParticipant);
        if (!person || !data->m_bMeetingDataSet || !data->m_bMeetingPositionExact)
            continue;
        person->SetTranslation(data->m_vMeetingPoint);
        // Turned through his AI component, as the person's mobile AI turns him.
        if (ZrComponent* ai = person->GetAiComponent())
            TurnEntityTowards(ai, Plus(data->m_vMeetingPoint, data->m_vMeetingDirection), ZrMath::PI);
    }
    SendMessageToAll(this, MESSAGE_START, nullptr);
    m_bStarted = true;
}

bool ZrInteraction::Prepare(f32)
{
    return ComputeMeetingPositions();
}

bool ZrInteraction::ComputeMeetingPositions()
{
    const ZrLabel8 mode = m_pDefinition ? m_pDefinition->m_kPositionMode : ZrLabel8();
    if (mode == ZrLabel8())
        return true;
    if (mode == MODE_AT_SPECIFIC_ENTITY)
        return PlaceAroundEntity();
    if (mode == MODE_TARGET_VOLUMES)
        return ChooseTargets();
    if (mode == MODE_MID_POINT) {
        ZR_LOG_ERROR("%s", "Mid Point not supported yet\n");
        return false;
    }
    ZR_LOG_ERROR("%s", "Invalid interaction position mode\n");
    return false;
}

bool ZrInteraction::PlaceParticipant(ZrAiAgentEntity* person, const ZrAiAgentEntity* centre, const ZrVec3& origin,
                                     ZrPeopleCollisionsSolverManager* solver, ZrVec3* point) const
{
    const f32 distance = m_pDefinition->m_fInteractionDistance;
    const ZrPathFindingComponent* paths = person->GetPathFindingComponent();
    std::vector<ZrPathNode::Point> path;
    bool reached = false;
    if (paths)
        paths->FindPath(path, person->GetTranslation(), origin, origin, false, 0, false, &reached);
    // Back along the path from its end, the interaction distance.
    ZrVec3 cur = origin;
    f32 remaining = distance;
    while (!path.empty() && remaining > 0.0f) {
        const ZrVec3 last = path.back().m_vPosition;
        const ZrVec3 segment = Minus(last, cur);
        const f32 length = Length(segment);
        if (length > remaining) {
            cur = Plus(cur, Scaled(segment, remaining / length));
            remaining = 0.0f;
        } else {
            remaining -= length;
            cur = last;
            path.pop_back();
        }
    }
    if (path.empty() && remaining > 0.0f) {
        ZrVec3 away = Minus(cur, origin);
        if (IsZero(away))
            away = Minus(person->GetTranslation(), origin);
        if (IsZero(away))
            return false;
        away = Scaled(away, 1.0f / Length(away));
        std::vector<ZrPathNode::Point> again;
        const ZrVec3 goal = Plus(origin, Scaled(away, distance));
        if (paths)
            paths->FindPath(again, person->GetTranslation(), goal, goal, false, 0, false, &reached);
        // A new path of no point fails the placement; it is never read.
        if (again.empty())
            return false;
        cur = again.back().m_vPosition;
    }
    const ZrVec3 v = Minus(cur, origin);
    const f32 length = Length(v);
    if (length <= 0.0f || std::fabs(length - distance) > PLACEMENT_TOLERANCE)
        return false;
    ZrVec3 placed = Plus(origin, Scaled(v, distance / length));
    // A spot another holds, or off the walkable surface, gives way to a free one around the centre.
    if (solver && solver->IsPositionBlocked(placed, origin, centre) &&
        !solver->FindFreePositionAround(origin, placed, person))
        return false;
    if (std::fabs(placed.m_fZ - origin.m_fZ) > PLACEMENT_HEIGHT_TOLERANCE)
        return false;
    *point = placed;
    return true;
}

bool ZrInteraction::PlaceAroundEntity()
{
    ZrAiAgentEntity* centre = GetFirstEntityForRole(m_pDefinition->m_kPositionEntityRole);
    if (!centre)
        return false;
    const ZrVec3 origin = centre->GetTranslation();
    ZrPeopleCollisionsSolverManager* solver = ZrPeopleCollisionsSolverManager::FindInLevel(m_pLevel);
    std::map<u32, ZrVec3> claimed;
    ZrLabel8 firstOther;
    bool hasFirstOther = false;
    std::vector<ZrAiAgentEntity*> people;
    for (const ZrInteractionDefinition::PositioningActor& actor : m_pDefinition->m_kPositioningActors) {
        GetEntitiesForRole(actor.m_kName, &people);
        for (ZrAiAgentEntity* person : people) {
            const InteractionEntityData* data = GetEntityInteractionData(person);
            if (!data || data->m_bMeetingDataSet)
                continue;
            if (person == centre) {
                claimed[person->GetLabel().m_uValue] = origin;
                ReserveMeetingSpot(solver, person, origin);
                continue;
            }
            if (!hasFirstOther) {
                firstOther = person->GetLabel();
                hasFirstOther = true;
            }
            ZrVec3 point;
            if (!PlaceParticipant(person, centre, origin, solver, &point))
                return false;
            claimed[person->GetLabel().m_uValue] = point;
            ReserveMeetingSpot(solver, person, point);
        }
    }
    for (const ZrInteractionDefinition::PositioningActor& actor : m_pDefinition->m_kPositioningActors) {
        GetEntitiesForRole(actor.m_kName, &people);
        for (ZrAiAgentEntity* person : people) {
            InteractionEntityData* data = GetEntityInteractionData(person);
            const auto own = claimed.find(person->GetLabel().m_uValue);
            // Meeting data set before the computation is kept.
            if (!data || own == claimed.end())
                continue;
            const auto other = claimed.find(firstOther.m_uValue);
            const ZrVec3 target = person == centre ? (hasFirstOther && other != claimed.end() ? other->second : origin)
                                                   : centre->GetTranslation();
            data->m_vMeetingPoint = own->second;
            data->m_vMeetingDirection = Direction(own->second, target);
            data->m_bMeetingPositionExact = actor.m_bExactPosition;
            data->m_bMeetingDataSet = true;
        }
    }
    return true;
}

bool ZrInteraction::ChooseTargets()
{
    const ZrGameplayInterpreter* interpreter = m_pLevel ? m_pLevel->GetGameplayInterpreter() : nullptr;
    ZrObjectOwnershipManager* owners = ZrObjectOwnershipManager::FindInLevel(m_pLevel);
    ZrLabel8 group;
    std::vector<ZrAiAgentEntity*> people;
    for (const ZrInteractionDefinition::PositioningActor& actor : m_pDefinition->m_kPositioningActors) {
        GetEntitiesForRole(actor.m_kName, &people);
        for (ZrAiAgentEntity* person : people) {
            InteractionEntityData* data = GetEntityInteractionData(person);
            if (!data || data->m_bMeetingDataSet)
                continue;
            ZrRefPtr<ZrObjectFinder::Query> query(new ZrObjectFinder::Query());
            query->PushTagPair(m_pDefinition->m_kTargetTag, ZrLabel8());
            query->PushTagPair(TAG_ACTOR, actor.m_kName);
            if (group != ZrLabel8())
                query->PushTagPair(TAG_INTERACTION_GROUP, group);
            if (actor.m_kSearchFunction == SEARCH_NEAREST)
                query->SetSortMethod(new ZrObjectFinder::NearestSortMethod(person));
            else if (actor.m_kSearchFunction == SEARCH_RANDOM)
                query->SetSortMethod(new ZrObjectFinder::ShuffleSortMethod());
            ZrObjectFinder::ObjectSet objects;
            if (interpreter)
                ZrObjectFinder::Query::CollectObjects(objects, query.Get(), interpreter);
            ZrObjectFinder::ObjectList list;
            for (ZrObject* object : objects) {
                // Another's target is taken.
                if (!owners || !owners->IsObjectOwnedCurrentTime(object->GetLabel()))
                    list.push_back(object);
            }
            query->Run(list);
            ZrObject* chosen = list.empty() ? nullptr : static_cast<ZrObject*>(list.front());
            if (!chosen)
                return false;
            if (owners)
                owners->AddObjectOwnership(person, chosen->GetLabel(), OWNERSHIP_INTERACTION_TARGET,
                                           owners->GetCurrentTime(), ZrObjectOwnershipManager::INFINITE_DURATION);
            data->m_pMeetingObject = chosen;
            if (auto* volume = ZrRttiKindCast<ZrTargetVolume>(chosen)) {
                // A volume's root is the level's: its own transform is its place, also before the engine's first
                // pass has computed the world one (the finder measures from it too).
                const ZrSceneGraphNode* node = volume->GetSceneGraphRoot();
                const ZrTransform world = node ? node->GetLocalTransform() : ZrTransform();
                const ZrMat3 rotation = world.GetRotation();
                data->m_vMeetingPoint = world.GetTranslation();
                data->m_vMeetingDirection = ZrVec3(rotation[0], rotation[3], rotation[6]);
                data->m_bMeetingPositionExact = actor.m_bExactPosition;
                data->m_bMeetingDataSet = true;
            }
            if (group == ZrLabel8() && interpreter && interpreter->HasTagType(chosen->GetLabel(), TAG_INTERACTION_GROUP))
                group = interpreter->GetTagParam(chosen->GetLabel(), TAG_INTERACTION_GROUP);
        }
    }
    return true;
}

void ZrInteraction::ReleaseMeetingObject(ZrAiAgentEntity* person)
{
    InteractionEntityData* data = GetEntityInteractionData(person);
    if (!data) {
        ZR_LOG_ERROR("%s", "Entity interaction data not found\n");
        return;
    }
    if (!data->m_pMeetingObject)
        return;
    ZrObjectOwnershipManager* owners = ZrObjectOwnershipManager::FindInLevel(m_pLevel);
    if (owners && owners->GetOwnerAt(data->m_pMeetingObject->GetLabel(), owners->GetCurrentTime()) == person)
        owners->RemoveObjectOwnershipByIdentifier(person, OWNERSHIP_INTERACTION_TARGET);
    data->m_pMeetingObject = nullptr;
}

void ZrInteraction::ReleaseAllMeetingObjects()
{
    for (InteractionEntityData* data : m_kOrder)
        ReleaseMeetingObject(data->m_pParticipant);
}
