// ZrGomapMessageManager: the one post office of messages to the club world's agents. It keeps what was sent, in
// order, so the senders' behaviour can be read back, and delivers a message with its attributes map at once to the
// receivers' planners (an agent's gomaps, a director's gomap). Reflected so scripts hold it and send through it.
#pragma once

#include "ai/ZrGomapAttributesMap.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "rtti/ZrRttiObject.h"
#include "world/ZrObjectFinder.h"

#include <vector>

class ZrDirector;
class ZrObject;

class ZrGomapMessageManager : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // A named value a message carries (a label's value, a count, an object's address).
    struct Attribute
    {
        ZrLabel8 m_kName;
        u64 m_uValue;
    };
    struct Message
    {
        ZrLabel8 m_kMessage;
        const ZrObject* m_pSender;
        // Null when the receiver could not be found: the message goes nowhere.
        const ZrObject* m_pReceiver;
        std::vector<Attribute> m_kAttributes;
        // The planner's attributes map of a delivered message; null for the others.
        ZrRefPtr<ZrGomapAttributesMap> m_kData;
    };
    // The manager keeps at most this many messages; older ones are dropped first.
    static constexpr u32 MAX_KEPT = 1024;

    // A receiver's planner: handles a delivered message during the call and may write answers into its attributes.
    using Planner = void (*)(void* user, const Message& message, std::vector<Attribute>* attributes);

    static ZrGomapMessageManager& Get();

    void SendMessage(ZrLabel8 message, const ZrObject* sender, const ZrObject* receiver,
                     std::vector<Attribute> attributes = {});
    const std::vector<Message>& GetSentMessages() const { return m_kSent; }
    u32 CountSent(ZrLabel8 message, const ZrObject* receiver) const;
    // The last message of that name; null when none was sent.
    const Message* FindLast(ZrLabel8 message) const;
    void Clear() { m_kSent.clear(); }

    // Kept as SendMessage keeps it; then the receiver's planner, when one is set, answers into the attributes.
    void DeliverMessage(ZrLabel8 message, const ZrObject* sender, const ZrObject* receiver,
                        std::vector<Attribute>* attributes);
    // At once to the receiver's planners: an entity's main, then idle gomap, or a director's gomap; kept as
    // SendMessage keeps it. True when a planner took it. A receiver without a planner logs "Invalid message
    // receiver" and answers false. A stand-in planner set on the receiver (SetPlanner) answers in their place: its
    // answers, floats, are written into the data as numbers.
    bool DeliverToGomaps(const ZrObject* receiver, const ZrObject* sender, ZrLabel8 message,
                         ZrGomapAttributesMap* data, f32 time = 0.0f);
    // To the main gomap of every entity of the group that the director keeps, but the sender; each is kept. True
    // when a planner took it.
    bool BroadcastSynchronizedGomapMessage(const ZrDirector* director, const ZrObject* sender, ZrLabel8 group,
                                           ZrLabel8 message, ZrGomapAttributesMap* data, f32 time = 0.0f);
    // Script methods: to the level object of that name in the sender's level (the sender an entity of a level);
    // false, with "Invalid message receiver", when no such object is found.
    bool SendSynchronizedGomapMessage(ZrObject* sender, ZrLabel8 receiver, ZrLabel8 message);
    bool SendSynchronizedGomapMessageWithData(ZrObject* sender, ZrLabel8 receiver, ZrLabel8 message,
                                              ZrGomapAttributesMap* data);
    // Script broadcasts over the agents of the game director of the sender's level (the sender an entity of a level,
    // a component of one, or the level): each selected agent but the sender gets the message in its main gomap only.
    // True when at least one accepted. The script name of the group form is "BroadcastSynchronizedGomapMessage".
    bool BroadcastSynchronizedGomapMessageToGroup(ZrObject* sender, ZrLabel8 group, ZrLabel8 message,
                                                  ZrGomapAttributesMap* data);
    // The query's filters in turn over the director's active agents, then its sort; a null query selects none.
    bool BroadcastSynchronizedGomapMessageWithQuery(ZrObject* sender, ZrObjectFinder::Query* query, ZrLabel8 message,
                                                    ZrGomapAttributesMap* data);
    bool BroadcastSynchronizedGomapMessageToAll(ZrObject* sender, ZrLabel8 message, ZrGomapAttributesMap* data);
    // Delivered, each with a fresh empty attributes map, to every spawner of the game director (to every director
    // among the level's components); true when at least one delivery was taken.
    bool BroadcastSynchronizedGomapMessageToSpawners(ZrObject* sender, ZrLabel8 message);
    bool BroadcastSynchronizedGomapMessageToDirectors(ZrObject* sender, ZrLabel8 message);

    // A stand-in for a receiver's gomaps; a null planner removes the receiver's.
    void SetPlanner(const ZrObject* receiver, Planner planner, void* user);
    // Values that are floats travel as their bits.
    static Attribute MakeFloatAttribute(ZrLabel8 name, f32 value);
    // The attribute's float; fallback when the attributes do not hold it.
    static f32 ReadFloatAttribute(const std::vector<Attribute>& attributes, ZrLabel8 name, f32 fallback);

private:
    struct PlannerEntry
    {
        const ZrObject* m_pReceiver;
        Planner m_pPlanner;
        void* m_pUser;
    };

    std::vector<Message> m_kSent;
    std::vector<PlannerEntry> m_kPlanners;
};
