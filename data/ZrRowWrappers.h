// ZrRowWrappers: the one-word row wrappers that carry no rules of their own (groups, nations, rounds, player history,
// competition rules) and the reflected holder of the preferred-foot enumeration.
#pragma once

#include "data/ZrDataWrapper.h"

class ZrGroupData : public ZrDataRecordWord
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataRecordWord::ZrDataRecordWord;
};

class ZrNationData : public ZrDataRecordWord
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataRecordWord::ZrDataRecordWord;

    // The Divisions records of the nation; out is emptied first.
    void GetDivisions(ZrDbRowVector& out) const;
};

class ZrRoundData : public ZrDataRecordWord
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataRecordWord::ZrDataRecordWord;
};

class ZrPlayerHistoryData : public ZrDataRecordWord
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataRecordWord::ZrDataRecordWord;
};

class ZrCompetitionRuleData : public ZrDataRecordWord
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataRecordWord::ZrDataRecordWord;
};

// The value set of the Players column ePreferredFoot.
class ZrPlayersDataTypes
{
public:
    ZR_RTTI_DECLARE_GENERIC_CLASS();

    enum PreferredFoot : u32
    {
        LEFT_FOOT = 1,
        RIGHT_FOOT = 2,
        BOTH_FEET = 3,
    };
};
