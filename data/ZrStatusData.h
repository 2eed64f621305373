// ZrStatusData: the game date kept in the Status row of the main database, read and written under the status mutex
// so that another thread never sees half a date.
#pragma once

#include "core/ZrDate.h"
#include "rtti/ZrRttiObject.h"

class ZrMutex;

class ZrStatusData : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // False, out untouched, without a Status row or with a null date.
    static bool GetCurrentDate(ZrDate* out);
    // Makes the row when the table is empty; nothing without a bound table.
    static void SetCurrentDate(const ZrDate& date);

    // Created once when the data model starts; without it the date operations run unlocked.
    static void CreateMutex();
    static void DestroyMutex();
    static ZrMutex* GetMutex() { return s_pMutex; }

private:
    static ZrMutex* s_pMutex;
};
