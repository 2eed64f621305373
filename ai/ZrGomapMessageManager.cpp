// ZrGomapMessageManager: the kept messages.
#include "ai/ZrGomapMessageManager.h"

ZrGomapMessageManager& ZrGomapMessageManager::Get()
{
    static ZrGomapMessageManager s_kManager;
    return s_kManager;
}

void ZrGomapMessageManager::SendMessage(ZrLabel8 message, const ZrObject* sender, const ZrObject* receiver,
                                        std::vector<Attribute> attributes)
{
    if (m_kSent.size() >= MAX_KEPT)
        m_kSent.erase(m_kSent.begin());
    m_kSent.push_back(Message{message, sender, receiver, std::move(attributes)});
}

const ZrGomapMessageManager::Message* ZrGomapMessageManager::FindLast(ZrLabel8 message) const
{
    for (auto at = m_kSent.rbegin(); at != m_kSent.rend(); ++at) {
        if (at->m_kMessage.m_uValue == message.m_uValue)
            return &*at;
    }
    return nullptr;
}

u32 ZrGomapMessageManager::CountSent(ZrLabel8 message, const ZrObject* receiver) const
{
    u32 count = 0;
    for (const Message& sent : m_kSent) {
        if (sent.m_kMessage.m_uValue == message.m_uValue && sent.m_pReceiver == receiver)
            ++count;
    }
    return count;
}
