// ZrNeuralNet tests: activations, module and link bookkeeping, and the forward and recurrent passes.
#include "data/ZrNeuralNet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
ZrNeuralModule* MakeLogisticModule()
{
    return ZrNeuralNew<ZrNeuralModuleStandard>(ZrNeuralNew<ZrNeuralActivationLogistic>());
}

// n one-neuron modules, every ordered pair (self included) linked with the given weight.
void FillFullyLinked(ZrNeuralNet& net, u32 n, f32 weight)
{
    for (u32 i = 0; i < n; ++i)
        net.AddModule(i, MakeLogisticModule());
    for (u32 from = 0; from < n; ++from) {
        for (u32 to = 0; to < n; ++to) {
            auto* link = ZrNeuralNew<ZrNeuralLinkStandard>(net.GetModule(from), net.GetModule(to));
            link->SetWeight(0, 0, weight);
            net.AddLink(from, to, link);
        }
    }
}
} // namespace

TEST(ZrNeuralNet, ActivationsEvaluateAtKnownPoints)
{
    struct Case
    {
        f32 m_fOffset, m_fScale, m_fSlope, m_fX, m_fExpected;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f, 0.0f, 0.5f},
        {-0.5f, 2.0f, 4.0f, 0.0f, 0.5f},
        {0.0f, 1.0f, 1.0f, 2.0f, 0.8807971f},
        {0.0f, 1.0f, 1.0f, -40.0f, 0.0f},
    };
    for (const Case& c : cases) {
        ZrNeuralActivationLogistic logistic(c.m_fOffset, c.m_fScale, c.m_fSlope);
        EXPECT_NEAR(logistic.Evaluate(c.m_fX), c.m_fExpected, 1e-6f) << c.m_fX;
    }
    ZrNeuralActivationLogisticDer derivative;
    for (auto [x, expected] : {std::pair{0.5f, 0.25f}, {0.0f, 0.0f}, {1.0f, 0.0f}})
        EXPECT_FLOAT_EQ(derivative.Evaluate(x), expected) << x;
}

TEST(ZrNeuralNet, EmptyNetworksDoNothing)
{
    ZrNeuralNetRecurrent recurrent;
    EXPECT_FALSE(recurrent.Propagate());
    EXPECT_EQ(recurrent.Step(0.5f), 0.0f);
    ZrNeuralNetForward forward;
    EXPECT_FALSE(forward.Propagate());
    EXPECT_EQ(forward.GetNeuronCount(), 0u);
}

TEST(ZrNeuralNet, LinksAreUniquePerPairAndSurviveRemovingTheFirstModule)
{
    ZrNeuralNetRecurrent net;
    FillFullyLinked(net, 3, 0.0f);
    EXPECT_EQ(net.GetLinkCount(), 9u);
    EXPECT_EQ(net.GetNeuronCount(), 3u);

    ZrNeuralLink* first = net.FindLink(1, 1);
    EXPECT_FALSE(net.AddLink(1, 1, ZrNeuralNew<ZrNeuralLinkStandard>(net.GetModule(1), net.GetModule(1))));
    EXPECT_EQ(net.FindLink(1, 1), first);

    ZrNeuralModule* oldOne = net.GetModule(1);
    ZrNeuralModule* oldTwo = net.GetModule(2);
    ZrNeuralLink* oneToTwo = net.FindLink(1, 2);
    net.RemoveFirstModule();
    EXPECT_EQ(net.GetModuleCount(), 2u);
    EXPECT_EQ(net.GetLinkCount(), 4u);
    EXPECT_EQ(net.GetModule(0), oldOne);
    EXPECT_EQ(net.GetModule(1), oldTwo);
    EXPECT_EQ(net.FindLink(0, 1), oneToTwo);
    // The removed module's links left the survivors' incoming sets too.
    EXPECT_EQ(oldTwo->GetIncomingLinkCount(), 2u);
    EXPECT_EQ(net.FindInSideListA(1), 1);
    EXPECT_EQ(net.FindInSideListB(0), 0);

    EXPECT_TRUE(net.RemoveLink(0, 1));
    EXPECT_FALSE(net.RemoveLink(0, 1));
    EXPECT_EQ(net.FindLink(0, 1), nullptr);
}

TEST(ZrNeuralNet, AddModuleKeepsSideListsInModuleOrder)
{
    ZrNeuralNetForward net;
    net.AddModule(0, MakeLogisticModule());
    net.AddModule(0, MakeLogisticModule());
    net.AddModule(1, MakeLogisticModule());
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(net.FindInSideListA(i), i32(i));
        EXPECT_EQ(net.FindInSideListB(i), i32(i));
    }
}

TEST(ZrNeuralNet, StepBlendsAndReportsTheChange)
{
    struct Case
    {
        f32 m_fBlend;
        bool m_bHeld;
        f32 m_fState;
        f32 m_fChange;
    };
    // One module linked to itself with weight 0: the new state is logistic(0) = 0.5 from a start of 0.
    const Case cases[] = {
        {1.0f, false, 0.5f, 0.5f},
        {0.0f, false, 0.0f, 0.5f},
        {0.5f, false, 0.25f, 0.5f},
        {1.0f, true, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        ZrNeuralNetRecurrent net;
        FillFullyLinked(net, 1, 0.0f);
        net.GetModule(0)->SetHeld(c.m_bHeld);
        EXPECT_FLOAT_EQ(net.Step(c.m_fBlend), c.m_fChange) << c.m_fBlend;
        EXPECT_FLOAT_EQ(net.GetModule(0)->m_kOutput[0], c.m_fState) << c.m_fBlend;
    }
}

TEST(ZrNeuralNet, RecurrentUpdateIsSynchronousAndForwardIsNot)
{
    // Two modules, 0 feeds 1 with weight 2; module 0 starts at 1 and holds.
    auto build = [](ZrNeuralNet& net) {
        FillFullyLinked(net, 2, 0.0f);
        net.FindLink(0, 1)->SetWeight(0, 0, 2.0f);
        net.GetModule(0)->m_kOutput.Set(0, 1.0f);
    };
    ZrNeuralNetRecurrent recurrent;
    build(recurrent);
    ZrNeuralNetForward forward;
    build(forward);
    ASSERT_TRUE(recurrent.Propagate());
    ASSERT_TRUE(forward.Propagate());
    // Recurrent: module 1 saw module 0's old output 1; forward: module 0 first became logistic(0) = 0.5.
    EXPECT_NEAR(recurrent.GetModule(1)->m_kOutput[0], 1.0f / (1.0f + std::exp(-2.0f)), 1e-6f);
    EXPECT_NEAR(forward.GetModule(1)->m_kOutput[0], 1.0f / (1.0f + std::exp(-1.0f)), 1e-6f);
    EXPECT_FLOAT_EQ(recurrent.GetModule(0)->m_kOutput[0], 0.5f);
}

TEST(ZrNeuralNet, GenericPropagateMatchesTheFastPath)
{
    ZrNeuralModule* source = MakeLogisticModule();
    ZrNeuralModule* destination = MakeLogisticModule();
    source->Resize(3);
    destination->Resize(2);
    for (u32 j = 0; j < 3; ++j)
        source->m_kOutput.Set(j, f32(j + 1));
    ZrNeuralLinkStandard link(source, destination);
    for (u32 i = 0; i < 2; ++i)
        for (u32 j = 0; j < 3; ++j)
            link.SetWeight(i, j, f32(i) - f32(j) * 0.5f);
    ZrVecN product = link.Propagate();
    f32 fast[2] = {0.0f, 0.0f};
    link.AddPropagated(fast);
    ASSERT_EQ(product.GetCount(), 2u);
    for (u32 i = 0; i < 2; ++i)
        EXPECT_FLOAT_EQ(fast[i], product[i]);
    EXPECT_FLOAT_EQ(product[0], -4.0f);
    destination->~ZrNeuralModule();
    ZrAllocator::Free(destination);
    source->~ZrNeuralModule();
    ZrAllocator::Free(source);
}

TEST(ZrNeuralNet, TrainingObjectsAreMadeAndFreed)
{
    ZrAssistantTrainer trainer;
    ASSERT_NE(trainer.m_pBackprop, nullptr);
    EXPECT_EQ(trainer.m_pBackprop->m_pPatterns, trainer.m_pPatterns);
    EXPECT_EQ(trainer.m_pBackprop->m_uCount, 10u);
    ZrNeuralAlgoBackprop byName;
    EXPECT_EQ(byName.m_uCount, 1000u);
    EXPECT_FLOAT_EQ(byName.m_afParameters[2], 0.8f);
}
