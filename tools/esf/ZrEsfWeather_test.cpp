// ZrEsfWeather tests: the stadiums' rain and snow scene files that zresf writes from gamedata/Art/Effects/, loaded and
// run for five seconds of fixed updates: how many particles live and where they fall.
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/particle/EnPSControllers.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestParticleScope.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
class ZrEsfWeatherTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ZrTestStartSceneFramework(); }

    // The file's root node and its particle system, after `seconds` of updates at 30 a second.
    void Run(const char* file, f32 seconds)
    {
        std::ifstream in(std::string(BTV_GAMEDATA_DIR) + "/Effects/Weather/" + file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        const std::vector<u8> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_TRUE(EnLoadObjects(m_kStream, bytes)) << m_kStream.GetLastErrorMessage();
        m_spRoot = EnDynamicCast<EnNode>(m_kStream.GetObjectAt(0));
        ASSERT_NE(m_spRoot, nullptr);
        for (u32 i = 0; i < m_spRoot->GetArrayCount(); ++i)
            if (auto* pk = EnDynamicCast<EnPSParticleSystem>(m_spRoot->GetAt(i)))
                m_spSystem = pk;
        ASSERT_NE(m_spSystem, nullptr);
        ASSERT_NE(EnDynamicCast<EnPSEmitParticlesCtlr>(m_spSystem->GetControllers()), nullptr);
        const u32 steps = u32(seconds * 30.0f + 0.5f);
        for (u32 i = 0; i <= steps; ++i) {
            m_spRoot->Update(f32(i) / 30.0f);
            EnSyncPair pair{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_VISIBLE, nullptr};
            m_spSystem->CompleteModifiers(pair);
        }
    }
    // Whether every live particle lies inside the emitter's box swept down to the ground (the first one outside
    // in the message).
    testing::AssertionResult InsideTheSweptBox(f32 margin) const
    {
        for (u32 i = 0; i < m_spSystem->GetNumParticles(); ++i) {
            const f32* p = m_spSystem->GetPositions() + 3 * i;
            if (!(p[0] >= -60.0f - margin && p[0] <= 60.0f + margin && p[1] >= -40.0f - margin &&
                  p[1] <= 40.0f + margin && p[2] >= -margin && p[2] <= 25.0f + margin))
                return testing::AssertionFailure() << "particle " << i << " of " << m_spSystem->GetNumParticles()
                                                   << " at " << p[0] << " " << p[1] << " " << p[2];
        }
        return testing::AssertionSuccess();
    }

    EnTestParticleScope m_kScope;
    EnStream m_kStream;
    EnPointer<EnNode> m_spRoot;
    EnPointer<EnPSParticleSystem> m_spSystem;
};

TEST_F(ZrEsfWeatherTest, RainHoldsItsSteadyCountAndFallsInsideItsCloudsBoxDownToTheGround)
{
    Run("Rain.esf", 5.0f);
    // 3,000 a second, each living the 25 m fall at 9 m/s (2.8 s) before the ground kills it.
    EXPECT_GE(m_spSystem->GetNumParticles(), 8000u);
    EXPECT_LE(m_spSystem->GetNumParticles(), 10000u);
    EXPECT_TRUE(InsideTheSweptBox(0.01f));
    for (u32 i = 0; i < m_spSystem->GetNumParticles(); ++i) {
        const f32* v = m_spSystem->GetVelocities() + 3 * i;
        ASSERT_NEAR(v[2], -9.0f, 1e-4f) << "straight down";
        ASSERT_EQ(m_spSystem->GetColors()[4 * i + 2], 210) << "pale blue";
    }
}

TEST_F(ZrEsfWeatherTest, SnowFallsSlowlyAndDriftsStayingOverThePitch)
{
    Run("Snow.esf", 5.0f);
    // 800 a second, none old enough to reach the ground yet.
    EXPECT_NEAR(f32(m_spSystem->GetNumParticles()), 4000.0f, 2.0f);
    EXPECT_TRUE(InsideTheSweptBox(10.0f)) << "a random walk of a few metres at most";
    u32 drifted = 0;
    for (u32 i = 0; i < m_spSystem->GetNumParticles(); ++i) {
        const f32* v = m_spSystem->GetVelocities() + 3 * i;
        drifted += (v[0] * v[0] + v[1] * v[1]) > 1e-4f;
        ASSERT_GT(m_spSystem->GetPositions()[3 * i + 2], 15.0f) << "about 1 m/s down";
    }
    EXPECT_GT(drifted, m_spSystem->GetNumParticles() / 2) << "the wind and turbulence move the flakes sideways";
}
} // namespace
