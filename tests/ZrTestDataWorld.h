// ZrTestDataWorld: a fixture with the three game databases loaded empty and bound, the pitch boxes of the game's own
// layout parsed, and helpers that add players and formations row by row, for the data-model tests.
#pragma once

#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrString.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "data/ZrDataCache.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrFormationData.h"
#include "data/ZrFormationInformation.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestDataImages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The game's layout (gamedata/Scripts/Formation/FormationBoxes.xml), so tests read the roles the game reads.
inline const char* ZrTestFormationBoxes()
{
    return R"(<boxes>
<box role="GOALKEEPER" minX="0" maxX="0.1" minY="0.3" maxY="0.7" numPlayersAllowed="1"/>
<box role="DEFENDER_LEFT" minX="0" maxX="0.3" minY="0" maxY="0.25" numPlayersAllowed="1"/>
<box role="DEFENDER_RIGHT" minX="0" maxX="0.3" minY="0.75" maxY="1" numPlayersAllowed="1"/>
<box role="DEFENDER_SWEEPER" minX="0" maxX="0.15" minY="0.25" maxY="0.75" numPlayersAllowed="1"/>
<box role="DEFENDER_CENTRAL" minX="0.15" maxX="0.3" minY="0.25" maxY="0.75" numPlayersAllowed="3"/>
<box role="WINGBACK_LEFT" minX="0.3" maxX="0.45" minY="0" maxY="0.25" numPlayersAllowed="1"/>
<box role="WINGBACK_RIGHT" minX="0.3" maxX="0.45" minY="0.75" maxY="1" numPlayersAllowed="1"/>
<box role="MIDFIELDER_DEFENSIVE" minX="0.3" maxX="0.45" minY="0.25" maxY="0.75" numPlayersAllowed="2"/>
<box role="MIDFIELDER_LEFT" minX="0.45" maxX="0.65" minY="0" maxY="0.25" numPlayersAllowed="1"/>
<box role="MIDFIELDER_RIGHT" minX="0.45" maxX="0.65" minY="0.75" maxY="1" numPlayersAllowed="1"/>
<box role="MIDFIELDER_CENTRAL" minX="0.45" maxX="0.65" minY="0.25" maxY="0.75" numPlayersAllowed="3"/>
<box role="WINGER_LEFT" minX="0.65" maxX="1" minY="0" maxY="0.25" numPlayersAllowed="1"/>
<box role="WINGER_RIGHT" minX="0.65" maxX="1" minY="0.75" maxY="1" numPlayersAllowed="1"/>
<box role="MIDFIELDER_ATTACKING" minX="0.65" maxX="0.8" minY="0.25" maxY="0.75" numPlayersAllowed="2"/>
<box role="FORWARD" minX="0.8" maxX="0.88" minY="0.25" maxY="0.75" numPlayersAllowed="2"/>
<box role="STRIKER" minX="0.88" maxX="1" minY="0.25" maxY="0.75" numPlayersAllowed="3"/>
</boxes>)";
}

// Parses a boxes document into the object; false when the XML does not read or a child is refused.
inline bool ZrTestParseBoxes(ZrFormationInformation* boxes, const std::string& xml)
{
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml.data()), u32(xml.size()), &line);
    return root && boxes->ParseRoot(root.Get());
}

// One place of a test formation: stored role and coordinates.
struct ZrTestPlace
{
    u32 m_uRole;
    f32 m_fX;
    f32 m_fY;
};

class ZrTestDataWorld : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartDataModel();
        // New role ids draw from the data generator, as in the game.
        ZrRandomizer::SeedAll();
        ZrDataDatabase::DestroyInstance();
        ZrDataDatabase::CreateInstance();
        m_pData = ZrDataDatabase::Instance();
        ASSERT_NE(m_pData, nullptr);
        for (u32 d = 0; d < ZrDataSchema::DATABASE_COUNT; ++d) {
            auto database = static_cast<ZrDataSchema::EDatabase>(d);
            ZrTestBytes bytes = ZrTestBuildImage(database);
            ZrMemStream stream(bytes.data(), bytes.size());
            u32 version = 0;
            bool ok = database == ZrDataSchema::DATABASE_FORMATION ? m_pData->LoadFormationDb(&stream, version) &&
                                                                        m_pData->BindFormationTables()
                      : database == ZrDataSchema::DATABASE_TRAINING
                          ? m_pData->LoadTrainDb(&stream, version) && m_pData->BindTrainTables()
                          : m_pData->LoadMainDb(&stream, version) && m_pData->BindMainTables();
            ASSERT_TRUE(ok);
        }
        ZrFormationInformation::DestroyInstance();
        ZrFormationInformation::CreateInstance();
        ASSERT_TRUE(ZrTestParseBoxes(ZrFormationInformation::Instance(), ZrTestFormationBoxes()));
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }

    // The next test makes its own.
    void TearDown() override
    {
        ZrDataCacheRegistry::Flush();
        ZrDataDatabase::DestroyInstance();
        ZrDataDatabase::CreateInstance();
    }

    // A Players row with the id.
    u32 AddPlayer(u32 playerId)
    {
        ZrDbRowRef row = m_pData->GetPlayersTable()->CreateRow();
        ZrPlayersDataTable::SetPlayerId(row.m_uRecord, playerId);
        return row.m_uRecord;
    }

    // A FormationsSettings row of the type with one position row per place (ids from 1000 + formation count * 100),
    // positions after the places left empty.
    ZrFormationData AddFormation(i8 type, const std::vector<ZrTestPlace>& places, const char16_t* name = u"")
    {
        ZrDbRowRef row = m_pData->GetFormationsSettingsTable()->CreateRow();
        ZrFormationsSettingsDataTable::SetFormationId(row.m_uRecord, ++m_uFormations);
        ZrFormationsSettingsDataTable::SetType(row.m_uRecord, type);
        ZrFormationsSettingsDataTable::SetName(row.m_uRecord, ZrString16(name));
        for (u32 p = 0; p < places.size(); ++p) {
            ZrDbRowRef place = m_pData->GetFormationsPlayerSettingsTable()->CreateRow();
            ZrFormationsPlayerSettingsDataTable::SetFormationRoleId(place.m_uRecord, 1000 + m_uFormations * 100 + p);
            ZrFormationsPlayerSettingsDataTable::SetRole(place.m_uRecord, u8(places[p].m_uRole));
            ZrFormationsPlayerSettingsDataTable::SetPositionX(place.m_uRecord, places[p].m_fX);
            ZrFormationsPlayerSettingsDataTable::SetPositionY(place.m_uRecord, places[p].m_fY);
            ZrDataTable::WriteRow(m_pData->GetFormationsSettingsTable()->GetColumn(7 + p), row.m_uRecord, place);
        }
        return ZrFormationData(row.m_uRecord);
    }

    // Eleven pitch places of a 4-4-2 and seven bench places, every one inside the box of its stored role.
    static std::vector<ZrTestPlace> Places442()
    {
        return {{64, 0.05f, 0.5f},  {69, 0.2f, 0.1f},   {65, 0.2f, 0.4f},   {65, 0.2f, 0.6f},  {73, 0.2f, 0.9f},
                {70, 0.55f, 0.1f},  {66, 0.55f, 0.4f},  {66, 0.55f, 0.6f},  {74, 0.55f, 0.9f}, {67, 0.84f, 0.4f},
                {67, 0.84f, 0.6f},  {64, 0.05f, 0.5f},  {65, 0.2f, 0.5f},   {73, 0.2f, 0.9f},  {66, 0.55f, 0.5f},
                {70, 0.55f, 0.1f},  {98, 0.7f, 0.5f},   {99, 0.9f, 0.5f}};
    }

    std::string ErrorsSinceStart() const { return ZrTestLogTextAfter(ZrLogger::ERROR, m_uSequence); }
    std::string WarningsSinceStart() const { return ZrTestLogTextAfter(ZrLogger::WARNING, m_uSequence); }
    u32 Errors(const std::string& text) const { return ZrTestCountLogAfter(ZrLogger::ERROR, m_uSequence, text); }

    ZrDataDatabase* m_pData = nullptr;
    u32 m_uSequence = 0;
    u32 m_uFormations = 0;
};

// A data world run beside another fixture (a GUI test's): the test starts and stops it and reaches its helpers.
class ZrTestDataWorldRunner : public ZrTestDataWorld
{
public:
    void TestBody() override {}
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using ZrTestDataWorld::AddFormation;
    using ZrTestDataWorld::AddPlayer;
    using ZrTestDataWorld::Errors;
    using ZrTestDataWorld::Places442;
    using ZrTestDataWorld::m_pData;
};

// The low 8 bits of each unit of a text, for comparing the GUI's texts with literals.
inline std::string ZrTestNarrow(const ZrStringBase16& text)
{
    const ZrString8 narrow = ZrNarrow(text);
    return std::string(narrow.CStr(), narrow.Length());
}

