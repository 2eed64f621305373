// ZrPromisesDirector: the director that records the promises the manager makes to his players with the value, at
// that moment, of the psychology attribute each concerns, and judges them when they expire: a promise not kept
// sends the player "PromiseNotKept". Its promises are saved with the level.
#pragma once

#include "ai/ZrDirector.h"
#include "core/ZrDate.h"
#include "core/ZrLabel.h"

#include <vector>

class ZrEventMessage;
class ZrPlayerBaseEntity;
class ZrStream;

class ZrPromisesDirector : public ZrDirector
{
public:
    // Bits 0..15 of a promise mask: the attribute's topic.
    enum Topics : u32
    {
        TOPIC_TRAINER_FEEDBACK = 2,
        TOPIC_TRAINER_CHANGE_PROMISES = 8,
        TOPIC_TRAINER_PROMISE = 16,
        TOPIC_TRAINER_KEEP_PROMISES = 32,
        TOPIC_PUNISHMENT = 64,
        TOPIC_TRAINER_RULES_COHERENCE = 128,
        TOPIC_TRAINER_ENFORCE_RULES = 256,
        TOPIC_TRAINER_RULES_SEVERITY = 512,
        TOPIC_TRAINER_TALK = 1024,
        TOPIC_TRAINER_TRAIN_INTENSITY = 2048,
        TOPIC_TRAINER_TRAIN_VARIABILITY = 4096,
        TOPIC_TACTICS = 8192,
        TOPIC_TRAINER_TRAIN_CONDITION = 32768,
    };
    // Bits 16..23: the kind of promise.
    enum Promises : u32
    {
        PROMISE_CHANGE = 0x01,
        PROMISE_BETTER = 0x02,
        PROMISE_WORSE = 0x04,
        PROMISE_NO_CHANGE = 0x08,
    };
    // Bit 24 clear: long, set: short.
    enum Periods : u32
    {
        PERIOD_SHORT = 1u << 24,
    };
    // Bit 28 clear: other, set: match.
    enum Actions : u32
    {
        ACTION_MATCH = 1u << 28,
    };

    struct PromisesEntry
    {
        ZrLabel8 m_kEntityLabel = ZrLabel8("");
        u32 m_uParamMask = 0;
        f32 m_fPsychologyValue = 0.0f;
        ZrDate m_kStartingDate;
        ZrDate m_kExpiryDate;
    };
    // A saved list longer than this is refused with one line.
    static constexpr u32 MAX_SAVED_PROMISES = 4096;

    ZrPromisesDirector();
    ~ZrPromisesDirector() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    void MakePromise(ZrPlayerBaseEntity* player, u32 mask, u32 days);
    void PerformExpiryChecks(bool force);
    f32 GetRelatedPsychologyValue(const PromisesEntry& entry, u32 mask) const;
    // The value of the topic of a mask in a UserPlayers row.
    static f32 ReadTopic(u32 userPlayer, u32 mask);
    // Whether a promise of the mask's kind was kept from s to v (32-bit floats).
    static bool IsKept(u32 mask, f32 s, f32 v);

    // The list's stream form: a 32-bit count, then each entry (label, mask, value, two packed dates).
    bool SavePromises(ZrStream& stream) const;
    // Appends the entries read; false (logged) on a short or oversized stream, keeping what was read before it.
    bool LoadPromises(ZrStream& stream);

    std::vector<PromisesEntry> m_kPromisesContainer;

private:
    static void OnPlayersLoadedEvent(void* object, const ZrEventMessage& message);
    ZrPlayerBaseEntity* FindPlayer(ZrLabel8 label) const;

    bool m_bSubscribed = false;
};
