// ZrGameTimer: the time factors of the modes, the date cache and the season tests.
#include "app/ZrGameTimer.h"

#include "app/ZrProcessLocalField.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

namespace
{
ZrRttiEnumeratorType s_kFactorType("ZrGameTimer::EGameTimeFactor", 4, RTTI_MODULE_ENGINE,
                                   CLASS_INDEX_ZrGameTimer_EGameTimeFactor);

struct FactorName
{
    ZrGameTimer::EGameTimeFactor m_eFactor;
    const char* m_pName;
};
const FactorName FACTOR_NAMES[] = {
    {ZrGameTimer::GAME_TIME_FACTOR_NORMAL, "GAME_TIME_FACTOR_NORMAL"},
    {ZrGameTimer::GAME_TIME_FACTOR_MATCH, "GAME_TIME_FACTOR_MATCH"},
    {ZrGameTimer::GAME_TIME_FACTOR_MATCH_SLOW_MOTION, "GAME_TIME_FACTOR_MATCH_SLOW_MOTION"},
    {ZrGameTimer::GAME_TIME_FACTOR_REALISTIC, "GAME_TIME_FACTOR_REALISTIC"},
};

// The real time the timer ran is the frames' time, not the game's: a save holds none of it, so that its bytes do
// not depend on the frame rate the game was played at.
void WriteTimers(const ZrRttiGenericType* type, void* data, u32 count, ZrRttiProcess* process)
{
    ZrProcessLocalField::Write(type, data, count, process, "m_fRealTimeInSeconds");
}

void ReadTimers(const ZrRttiGenericType* type, void* data, u32 count, ZrRttiProcess* process)
{
    ZrProcessLocalField::Read(type, data, count, process, "m_fRealTimeInSeconds");
}

// Scripts read the calendar; the object streams see the reflected fields.
void BuildGameTimer(ZrRttiGenericClass* type)
{
    using C = ZrGameTimer;
    ZrRttiRegisterField(type, "m_fGameTimeInSeconds", &C::m_fGameTimeInSeconds);
    ZrRttiRegisterField(type, "m_fRealTimeInSeconds", &C::m_fRealTimeInSeconds);
    ZrRttiRegisterField(type, "m_kStartDate", &C::m_kStartDate);
    ZrRttiRegisterField(type, "m_kFirstSeasonDate", &C::m_kFirstSeasonDate);
    ZrRttiRegisterField(type, "m_kLastSeasonDate", &C::m_kLastSeasonDate);
    ZrRttiRegisterField(type, "m_eGameTimeFactor", &C::m_eGameTimeFactor);
    ZrRttiRegisterMethod<C, &C::GetSeconds>(type, "GetSeconds");
    ZrRttiRegisterMethod<C, &C::GetDate>(type, "GetDate");
    ZrRttiRegisterMethod<C, &C::SetDate>(type, "SetDate");
    ZrRttiRegisterMethod<C, &C::GetFirstSeasonDate>(type, "GetFirstSeasonDate");
    ZrRttiRegisterMethod<C, &C::GetLastSeasonDate>(type, "GetLastSeasonDate");
    ZrRttiRegisterMethod<C, &C::SetGameTimeFactor>(type, "SetGameTimeFactor");
    ZrRttiRegisterMethod<C, &C::GetCurrentDayStart>(type, "GetCurrentDayStart");
    ZrRttiRegisterMethod<C, &C::IsNextSeasonStarting>(type, "IsNextSeasonStarting");
    ZrRttiRegisterMethod<C, &C::IsEndOfSeason>(type, "IsEndOfSeason");
    for (const FactorName& row : FACTOR_NAMES)
        ZrRttiRegisterConstant(type, row.m_pName, &row.m_eFactor, &s_kFactorType);
    type->m_pWriteWalker = WriteTimers;
    type->m_pReadWalker = ReadTimers;
}
} // namespace

ZrRttiGenericType* ZrRttiType<ZrGameTimer::EGameTimeFactor>::Get()
{
    return &s_kFactorType;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGameTimer, "ZrGameTimer", ZrRefObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrGameTimer, 6,
                             BuildGameTimer)

const char16_t* const ZrGameTimer::NAME = u"GameTimer";

namespace
{
ZR_SETTING_FLOAT(s_fFactorNormal, "ZR_ENGINE_GAME_TIME_FACTOR_NORMAL", ZrSettings::CATEGORY_TUNABLE, 20.0f);
ZR_SETTING_FLOAT(s_fFactorMatch, "ZR_ENGINE_GAME_TIME_FACTOR_MATCH", ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_FLOAT(s_fSlowMotion, "ZR_ENGINE_MATCH_SLOW_MOTION_MULTIPLIER", ZrSettings::CATEGORY_TUNABLE, 0.025f);
ZR_SETTING_FLOAT(s_fFactorRealistic, "ZR_ENGINE_GAME_TIME_FACTOR_REALISTIC", ZrSettings::CATEGORY_TUNABLE, 1.0f);
} // namespace

// Declared here for the settings files; the level reads the start date, the game flow the one-phase factor.
ZR_SETTING_FLOAT(g_fGameTimeFactorOnePhase, "ZR_ENGINE_GAME_TIME_FACTOR_NORMAL_ONE_PHASE_GAME_FLOW",
                 ZrSettings::CATEGORY_TUNABLE, 96.0f);
ZR_SETTING_UINT(g_uGameTimerStartYear, "ZR_ENGINE_GAME_TIMER_START_YEAR", ZrSettings::CATEGORY_TUNABLE, 2013);
ZR_SETTING_UINT(g_uGameTimerStartMonth, "ZR_ENGINE_GAME_TIMER_START_MONTH", ZrSettings::CATEGORY_TUNABLE, 7);
ZR_SETTING_UINT(g_uGameTimerStartDay, "ZR_ENGINE_GAME_TIMER_START_DAY", ZrSettings::CATEGORY_TUNABLE, 1);
ZR_SETTING_UINT(g_uGameTimerStartHour, "ZR_ENGINE_GAME_TIMER_START_HOUR", ZrSettings::CATEGORY_TUNABLE, 0);

f32 ZrGameTimer::GetTimeFactor() const
{
    switch (m_eGameTimeFactor) {
    case GAME_TIME_FACTOR_NORMAL: return s_fFactorNormal;
    case GAME_TIME_FACTOR_MATCH: return s_fFactorMatch;
    case GAME_TIME_FACTOR_MATCH_SLOW_MOTION: return s_fSlowMotion * s_fFactorMatch;
    case GAME_TIME_FACTOR_REALISTIC: return s_fFactorRealistic;
    }
    // A mode from a script or a stream outside the table: the calendar keeps running at its usual pace.
    ZR_LOG_ERROR("Invalid game timer factor mode\n");
    return s_fFactorNormal;
}

void ZrGameTimer::Advance(f32 dt)
{
    if (m_bPaused)
        return;
    const f32 step = GetTimeFactor() * dt;
    m_fGameTimeInSeconds += step;
    m_fRealTimeInSeconds += dt;
}

ZrDate ZrGameTimer::GetDate()
{
    if (m_fGameTimeInSeconds != m_fCachedGameTime) {
        m_kCachedDate = m_kStartDate;
        m_kCachedDate.AddDifference(ZrDateDifference(static_cast<i64>(m_fGameTimeInSeconds)));
        m_fCachedGameTime = m_fGameTimeInSeconds;
    }
    return m_kCachedDate;
}

void ZrGameTimer::SetDate(const ZrDate& date)
{
    const i64 seconds = m_kStartDate.Subtract(date).GetSeconds();
    m_fGameTimeInSeconds = static_cast<f32>(seconds);
    m_kCachedDate = date;
    m_fCachedGameTime = m_fGameTimeInSeconds;
    ++m_uJumpCount;
}

f32 ZrGameTimer::GetCurrentDayStart() const
{
    const ZrDate dayStart = ZrDate::FromPacked(static_cast<u64>(m_kCachedDate.Date()) << ZrDate::INDEX_SHIFT);
    return static_cast<f32>(m_kStartDate.Subtract(dayStart).GetSeconds());
}

bool ZrGameTimer::IsNextSeasonStarting() const
{
    return m_kCachedDate.m_uDate > m_kLastSeasonDate.m_uDate;
}

bool ZrGameTimer::IsEndOfSeason() const
{
    return m_kCachedDate.IsSameDay(m_kLastSeasonDate);
}

bool ZrGameTimer::IsFirstDayOfSeason() const
{
    return m_kCachedDate.IsSameDay(m_kFirstSeasonDate);
}

i32 ZrGameTimer::GetSeasonYear() const
{
    // The year in which the season began: a season ends in the year after, except a short one that ends in the year
    // it began, whose first date says so.
    const i32 fromLast = static_cast<i32>(m_kLastSeasonDate.GetYear()) - 1;
    const i32 fromFirst = static_cast<i32>(m_kFirstSeasonDate.GetYear());
    return !(m_kFirstSeasonDate == ZrDate()) && fromFirst > fromLast ? fromFirst : fromLast;
}
