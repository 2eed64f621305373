// ZrVehicleDataComponent tests: a new vehicle's two empty seats filled in order, a taken or missing seat refused
// with its line, passengers removed and found, the broken vehicle's cruise speed and the seats' node names; the
// vehicle agent's data component and lights.
#include "world/ZrVehicleDataComponent.h"

#include "ai/ZrVehicleEntity.h"
#include "app/ZrEntity.h"
#include "core/ZrLogger.h"
#include "tests/ZrLogCapture.h"
#include "scene/ZrPriorityCollection.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class VehicleDataTest : public ::testing::Test
{
protected:
    void SetUp() override { ZrStartSceneForTests(); }
    static u32 Errors(u32 mark, const char* text) { return ZrTestCountLogAfter(ZrLogger::ERROR, mark, text); }
};
} // namespace

TEST_F(VehicleDataTest, SeatsFillInOrderAndATakenOrMissingSeatIsRefused)
{
    ZrRefPtr<ZrVehicleDataComponent> car(new ZrVehicleDataComponent());
    ZrRefPtr<ZrEntity> driver(new ZrEntity());
    ZrRefPtr<ZrEntity> passenger(new ZrEntity());
    ZrRefPtr<ZrEntity> third(new ZrEntity());
    EXPECT_EQ(car->GetNumSeats(), 2u);
    EXPECT_TRUE(car->IsVehicleEmpty());
    EXPECT_FALSE(car->GetIsBroken());
    EXPECT_EQ(car->AddPassenger(driver.Get()), 0);
    EXPECT_EQ(car->AddPassenger(passenger.Get()), 1);
    EXPECT_EQ(car->AddPassenger(third.Get()), -1);
    EXPECT_TRUE(car->IsVehicleFull());
    EXPECT_EQ(car->GetDriver(), driver.Get());

    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(car->SetDriver(third.Get()));
    EXPECT_FALSE(car->SetPassenger(7, third.Get())) << "a seat past the last";
    EXPECT_EQ(car->GetPassenger(2), nullptr);
    EXPECT_EQ(Errors(mark, "Failed to add passenger"), 3u);
    EXPECT_EQ(car->GetNumPassengers(), 2u);

    car->RemovePassenger(driver.Get());
    EXPECT_EQ(car->GetDriver(), nullptr);
    EXPECT_EQ(car->GetPassengerSeat(passenger.Get()), 1);
    const u32 second = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    car->RemovePassenger(driver.Get());
    EXPECT_EQ(car->GetPassengerSeat(driver.Get()), -1);
    EXPECT_EQ(Errors(second, "Passenger not found"), 2u);
    EXPECT_TRUE(car->SetDriver(third.Get()));
    car->SetNumSeats(4);
    EXPECT_EQ(car->GetNumPassengers(), 2u);
    EXPECT_EQ(car->AddPassenger(driver.Get()), 2);
}

TEST_F(VehicleDataTest, ABrokenVehicleCruisesSlowlyAndSeatsNameTheirNodes)
{
    ZrRefPtr<ZrVehicleDataComponent> car(new ZrVehicleDataComponent());
    EXPECT_FLOAT_EQ(car->GetCruiseSpeed(), 10.0f);
    car->SetIsBroken(true);
    EXPECT_FLOAT_EQ(car->GetCruiseSpeed(), 3.0f);
    EXPECT_FLOAT_EQ(car->GetMaxSpeed(), 40.0f);
    EXPECT_FLOAT_EQ(car->GetAcceleration(), 1.0f);
    const struct
    {
        u32 m_uSeat;
        const char* m_pName;
    } rows[] = {{0, "BIP01_CAR_DRI"}, {1, "BIP01_CAR_PASS"}, {2, "BIP01_CAR_PASS 1"}, {11, "BIP01_CAR_PASS10"}};
    for (const auto& row : rows)
        EXPECT_STREQ(ZrVehicleDataComponent::GetSeatNodeName(row.m_uSeat).CStr(), row.m_pName) << row.m_uSeat;
}

TEST_F(VehicleDataTest, AVehicleAgentCarriesItsDataComponentAndItsLights)
{
    ZrRefPtr<ZrVehicleEntity> car(new ZrVehicleEntity());
    EXPECT_EQ(car->GetVehicleDataComponent(), nullptr);
    ASSERT_TRUE(car->PostCreate());
    ASSERT_TRUE(car->PostCreate());
    ASSERT_NE(car->GetVehicleDataComponent(), nullptr);
    EXPECT_EQ(car->GetVehicleDataComponent()->GetOwner(), car.Get());
    EXPECT_EQ(car->GetComponents().CountLive(), 1u);
    EXPECT_FALSE(car->GetLightBeamState());
    car->SetLightBeamState(true);
    EXPECT_TRUE(car->GetLightBeamState());
    EXPECT_TRUE(car->IsInGroup(ZrLabel8("Agent")));
}
