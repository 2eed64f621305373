// ZrGomapMessageManager: the one post office of messages to the club world's agents. Until the agents' planners
// exist it keeps what was sent, in order, so the senders' behaviour can be read back.
#pragma once

#include "core/ZrLabel.h"

#include <vector>

class ZrObject;

class ZrGomapMessageManager
{
public:
    struct Message
    {
        ZrLabel8 m_kMessage;
        const ZrObject* m_pSender;
        // Null when the receiver could not be found: the message goes nowhere.
        const ZrObject* m_pReceiver;
    };
    // The manager keeps at most this many messages; older ones are dropped first.
    static constexpr u32 MAX_KEPT = 1024;

    static ZrGomapMessageManager& Get();

    void SendMessage(ZrLabel8 message, const ZrObject* sender, const ZrObject* receiver);
    const std::vector<Message>& GetSentMessages() const { return m_kSent; }
    u32 CountSent(ZrLabel8 message, const ZrObject* receiver) const;
    void Clear() { m_kSent.clear(); }

private:
    std::vector<Message> m_kSent;
};
