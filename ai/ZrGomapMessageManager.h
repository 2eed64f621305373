// ZrGomapMessageManager: the one post office of messages to the club world's agents. Until the agents' planners
// exist it keeps what was sent, in order, so the senders' behaviour can be read back.
#pragma once

#include "core/ZrLabel.h"

#include <vector>

class ZrObject;

class ZrGomapMessageManager
{
public:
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
    };
    // The manager keeps at most this many messages; older ones are dropped first.
    static constexpr u32 MAX_KEPT = 1024;

    static ZrGomapMessageManager& Get();

    void SendMessage(ZrLabel8 message, const ZrObject* sender, const ZrObject* receiver,
                     std::vector<Attribute> attributes = {});
    const std::vector<Message>& GetSentMessages() const { return m_kSent; }
    u32 CountSent(ZrLabel8 message, const ZrObject* receiver) const;
    // The last message of that name; null when none was sent.
    const Message* FindLast(ZrLabel8 message) const;
    void Clear() { m_kSent.clear(); }

private:
    std::vector<Message> m_kSent;
};
