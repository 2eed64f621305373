// ZrStatusData: the game date kept in the Status row of the main database, read and written under the status mutex
// so that another thread never sees half a date.
#pragma once

#include "core/ZrDate.h"
#include "rtti/ZrRttiObject.h"

class ZrRecursiveLock;

class ZrStatusData : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // False, out untouched, without a Status row or with a null date.
    static bool GetCurrentDate(ZrDate* out);
    // Makes the row when the table is empty; nothing without a bound table.
    static void SetCurrentDate(const ZrDate& date);

    // Created once when the data model starts; without it the date operations run unlocked. One recursive lock
    // serves the date and the game state that reads it, so a holder of one may take the other.
    static void CreateMutex();
    static void DestroyMutex();
    static ZrRecursiveLock* GetMutex() { return s_pMutex; }

private:
    static ZrRecursiveLock* s_pMutex;
};

// The current game date: from the installed game-state provider, else the Status row, else 1970-01-01 00:00.
ZrDate GetCurrentGameDate();
// The year of the current season: from the installed game-state provider, else the year of the current game date.
i32 GetCurrentSeasonYear();
using ZrGameDateSource = ZrDate (*)();
// Null restores the Status row as the source.
void SetGameDateSource(ZrGameDateSource source);
