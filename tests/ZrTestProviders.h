// ZrTestProviders: doubles of the game-state and player-state providers with plain fields, and a scope that installs
// them into the data model's holders and empties the holders again, for tests of the data model's game queries.
#pragma once

#include "data/ZrDataServiceHolder.h"
#include "data/ZrUserPlayerData.h"
#include "tests/ZrTestDataImages.h"

#include <set>

class ZrTestGameState : public ZrGameStateProvider
{
public:
    bool IsMatchDay() override { return m_bMatchDay; }
    bool IsPlaygroundDay() override { return m_bPlaygroundDay; }
    void SetTimeSource(ZrGameTimeSource*) override {}
    void SetWeatherSource(ZrWeatherSource*) override {}
    void SetMatchSource(ZrMatchSource*) override {}
    void SetReportTarget(ZrReportTarget*) override {}
    ZrDate* GetCurrentDate(ZrDate* out) override
    {
        *out = m_kDate;
        return out;
    }
    f32 GetGameTime() override { return 0.0f; }
    i32 GetSeasonYear() override { return m_iSeasonYear; }
    u32 GetWeatherKind() override { return m_uWeather; }
    f32 GetTemperature() override { return m_fTemperature; }
    f32 GetMatchClock() override { return m_fMatchClock; }
    void SetMatchClock(f32 seconds) override { m_fMatchClock = seconds; }
    void SetMatchPlayed() override { m_bMatchPlayed = true; }
    bool IsMatchPlayed() override { return m_bMatchPlayed; }
    bool IsMatchInProgress() override { return m_bMatchInProgress; }
    void Reset() override {}
    bool IsActive() override { return true; }
    void Report(u32, f32) override {}
    void ReportValue(u32) override {}

    bool m_bMatchDay = false;
    bool m_bPlaygroundDay = false;
    bool m_bMatchPlayed = false;
    bool m_bMatchInProgress = false;
    ZrDate m_kDate = ZrDate(2031, 8, 1, 10, 0);
    i32 m_iSeasonYear = 2031;
    u32 m_uWeather = 0;
    f32 m_fTemperature = 20.0f;
    f32 m_fMatchClock = 0.0f;
};

class ZrTestPlayerState : public ZrPlayerStateProvider
{
public:
    u32 GetWeakestVice(ZrUserPlayerData*, i32* value, f32* trend) override
    {
        *value = m_iWeakest;
        *trend = m_fWeakestTrend;
        return 1;
    }
    u32 GetStrongestVice(ZrUserPlayerData*, i32* value, f32* trend) override
    {
        *value = m_iStrongest;
        *trend = m_fStrongestTrend;
        return 2;
    }
    bool HasPunishmentEntry(ZrUserPlayerData* player) override { return IsPunished(player); }
    bool IsPunished(ZrUserPlayerData* player) override { return m_kPunished.count(player->GetRecord()) != 0; }
    void ListPunishedTeammates(ZrUserPlayerData* player, ZrArray<ZrUserPlayerData*>* guilty,
                               ZrArray<ZrUserPlayerData*>* innocent) override
    {
        for (ZrUserPlayerData* mate : m_vTeammates) {
            if (mate->GetRecord() == player->GetRecord() || !IsPunished(mate))
                continue;
            if (mate->GetBadBehavior().m_eType != 0)
                guilty->PushBack(mate);
            else
                innocent->PushBack(mate);
        }
    }
    bool GetEnergyThresholds(f32* high, f32* low) override
    {
        *high = m_fHigh;
        *low = m_fLow;
        return true;
    }

    i32 m_iStrongest = 0;
    f32 m_fStrongestTrend = 0.0f;
    i32 m_iWeakest = 0;
    f32 m_fWeakestTrend = 0.0f;
    std::set<u32> m_kPunished;
    std::vector<ZrUserPlayerData*> m_vTeammates;
    f32 m_fHigh = 70.0f;
    f32 m_fLow = 30.0f;
};

// Installs both doubles (owned by the holders) and empties the holders when it ends. Starts the data model first, so
// that the holders exist even when a test runs alone.
class ZrTestProviderScope
{
public:
    ZrTestProviderScope() : m_pGame(nullptr), m_pPlayers(nullptr)
    {
        ZrTestStartDataModel();
        // The providers the game module installed stay aside, not destroyed, for the tests after this one.
        if (ZrDataServiceHolder* holder = ZrDataServiceHolder::GetGameStateHolder())
            m_pPreviousGame = holder->Release();
        if (ZrDataServiceHolder* holder = ZrDataServiceHolder::GetPlayerStateHolder())
            m_pPreviousPlayers = holder->Release();
        m_pGame = new ZrTestGameState();
        m_pPlayers = new ZrTestPlayerState();
        ZrDataServiceHolder::InstallGameState(m_pGame);
        ZrDataServiceHolder::InstallPlayerState(m_pPlayers);
    }
    ~ZrTestProviderScope()
    {
        if (ZrDataServiceHolder* holder = ZrDataServiceHolder::GetGameStateHolder())
            holder->Install(m_pPreviousGame);
        else
            delete m_pPreviousGame;
        if (ZrDataServiceHolder* holder = ZrDataServiceHolder::GetPlayerStateHolder())
            holder->Install(m_pPreviousPlayers);
        else
            delete m_pPreviousPlayers;
    }
    ZrTestProviderScope(const ZrTestProviderScope&) = delete;
    ZrTestProviderScope& operator=(const ZrTestProviderScope&) = delete;

    ZrTestGameState* m_pGame;
    ZrTestPlayerState* m_pPlayers;

private:
    ZrDataService* m_pPreviousGame = nullptr;
    ZrDataService* m_pPreviousPlayers = nullptr;
};
