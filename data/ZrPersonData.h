// ZrPersonData: a Persons row seen by the game rules: the measures drawn from the personality traits, and the rows
// that hang off a person (his player, user player and user person), made on demand.
#pragma once

#include "data/ZrDataWrapper.h"

class ZrNonplayerData;
class ZrSquadData;
class ZrUserPersonData;
class ZrUserPlayerData;

class ZrPersonData : public ZrDataRecordWord
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataRecordWord::ZrDataRecordWord;

    // (extroversion + neuroticism) / 2 within the emotionality limit; 0 for a null person.
    f32 GetEmotionality() const;
    // (extroversion - conscientiousness) / 2 within the fieriness limit; 0 for a null person.
    f32 GetFieriness() const;
    // (agreeableness - openness) / 2 within the team-confidence limit.
    f32 GetTeamConfidence() const;
    // -(openness + neuroticism) / 2 within the self-confidence limit; 0 for a null person.
    f32 GetSelfConfidence() const;
    // The trait / 100 (or the debug SET value); 0 for a null person.
    f32 GetConscientiousness() const;
    f32 GetOpenness() const;
    f32 GetExtroversion() const;
    f32 GetAgreeableness() const;
    f32 GetNeuroticism() const;

    void SetSquad(const ZrSquadData& squad) const;
    // Each stores trunc(x * 100).
    void SetNeuroticism(f32 x) const;
    void SetAgreeableness(f32 x) const;
    void SetExtroversion(f32 x) const;
    void SetConscientiousness(f32 x) const;
    void SetOpenness(f32 x) const;

    // A Players row of this person whose player has a UserPlayers row.
    bool IsUserPlayer() const;
    // A UserPersons row of this person with a Nonplayers row.
    bool IsUserNonplayer() const;
    // The first Players record of the person, or a new one with only pPerson set; 0 when none can be made.
    u32 GetOrCreatePlayer() const;
    ZrUserPlayerData GetUserPlayerData() const;
    // The first UserPersons row of the person, made when missing.
    ZrUserPersonData GetUserPersonData() const;
    // The non-player of the first Nonplayers row of the person's first UserPersons row; null when either is missing.
    ZrNonplayerData GetNonplayerData() const;
    // The first UserPersons record of the person; 0 when none.
    u32 FindUserPerson() const;
};
