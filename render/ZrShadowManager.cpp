// ZrShadowManager: the engine shadow manager's start and stop, the configuration map, the choice of the split-map
// generator, the shadow switch and the shadow clicks of render pass 0.
#include "render/ZrShadowManager.h"

#include "app/ZrCamera.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "engine/frame/EnShadowManager.h"
#include "render/ZrCullingProcess.h"
#include "render/ZrShadowGenerator.h"
#include "render/shadows/ZrEnShadowClickGenerator.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrShadowManager, "ZrShadowManager", ZrRttiVirtualObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrShadowManager, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZrShadowManager* ZrShadowManager::s_pInstance = nullptr;

namespace
{
bool IsMultiSlice(const EnPSSMConfiguration* configuration)
{
    return configuration && configuration->GetSliceCount() > 1;
}

void HandConfiguration(EnShadowClickGenerator* clickGenerator, EnShadowGenerator* generator,
                       EnPSSMConfiguration* configuration)
{
    if (clickGenerator && clickGenerator->GetRTTI()->IsKindOf(&EnClassRecords::EnPSSMShadowClickGenerator))
        static_cast<EnPSSMShadowClickGenerator*>(clickGenerator)->SetConfiguration(generator, configuration);
}
} // namespace

bool ZrShadowManager::Create()
{
    if (s_pInstance)
        return true;
    s_pInstance = new ZrShadowManager();
    if (!EnShadowManager::GetShadowManager())
        s_pInstance->m_bOwnsEngineManager = EnShadowManager::Initialize();
    EnPointer<ZrEnPSSMConfiguration> configuration(new ZrEnPSSMConfiguration());
    EnPointer<ZrEnShadowClickGenerator> clickGenerator(new ZrEnShadowClickGenerator(configuration));
    if (!s_pInstance->RegisterClickGenerator(clickGenerator))
        return false;
    s_pInstance->m_pClickGenerator = clickGenerator;
    if (EnShadowManager* engine = EnShadowManager::GetShadowManager())
        engine->SetActiveShadowClickGenerator(EnFixedString(ZrEnShadowClickGenerator::CLICK_GENERATOR_NAME));
    return true;
}

void ZrShadowManager::Destroy()
{
    if (!s_pInstance)
        return;
    EnPSSMShadowClickGenerator::SetDesignatedGenerator(nullptr);
    if (ZrRendererManager* renderer = ZrRendererManager::Get())
        if (ZrRenderPass* pass = renderer->GetRenderPass(ZrRendererManager::PASS_PRE_PROCESS)) {
            for (const EnPointer<EnRenderClick>& click : s_pInstance->m_kClicks)
                pass->RemoveClick(click);
            if (pass->GetPreProcessingCallback() == &OnShadowPassBegin)
                pass->SetPreProcessingCallback(nullptr, nullptr);
        }
    s_pInstance->m_kClicks.clear();
    s_pInstance->m_kGenerators.clear();
    s_pInstance->m_kConfigurations.clear();
    s_pInstance->m_kClickGenerators.clear();
    // The material library's engine manager outlives this one: it is started afresh, without this manager's
    // generators, so levels loaded later still find their techniques.
    const bool restart = !s_pInstance->m_bOwnsEngineManager && EnShadowManager::GetShadowManager();
    EnShadowManager::Shutdown();
    if (restart)
        EnShadowManager::Initialize();
    delete s_pInstance;
    s_pInstance = nullptr;
}

ZrShadowManager::~ZrShadowManager() = default;

void ZrShadowManager::SetupShadowRenderPass()
{
    ZrRendererManager* renderer = ZrRendererManager::Get();
    ZrRenderPass* pass = renderer ? renderer->GetRenderPass(ZrRendererManager::PASS_PRE_PROCESS) : nullptr;
    if (!pass)
        return;
    // Shadow maps whose receivers no view shows are skipped; the maps' own views cull what they draw.
    if (EnShadowManager* engine = EnShadowManager::GetShadowManager())
        engine->SetCullingProcess(renderer->GetCullingProcess());
    pass->SetPreProcessingCallback(&OnShadowPassBegin, nullptr);
}

bool ZrShadowManager::OnShadowPassBegin(EnRenderStep*, void*)
{
    if (s_pInstance)
        s_pInstance->RebuildShadowClicks();
    return true;
}

bool ZrShadowManager::RegisterClickGenerator(EnShadowClickGenerator* clickGenerator)
{
    if (!clickGenerator)
        return false;
    m_kClickGenerators.emplace_back(clickGenerator);
    EnShadowManager* engine = EnShadowManager::GetShadowManager();
    if (!engine || !engine->AddShadowClickGenerator(clickGenerator)) {
        ZR_LOG_ERROR("Cannot register the PSSM shadow click generator\n");
        return false;
    }
    for (auto& entry : m_kConfigurations)
        HandConfiguration(clickGenerator, const_cast<EnShadowGenerator*>(entry.first), entry.second);
    return true;
}

void ZrShadowManager::SetSceneCamera(ZrCamera* camera)
{
    m_pCamera = camera;
    if (EnShadowManager* engine = EnShadowManager::GetShadowManager())
        engine->SetSceneCamera(camera ? camera->GetEnCamera() : nullptr);
}

bool ZrShadowManager::AreShadowsEnabled() const
{
    EnShadowManager* engine = EnShadowManager::GetShadowManager();
    return engine && engine->GetActive();
}

void ZrShadowManager::SetShadowsEnabled(bool enable)
{
    EnShadowManager* engine = EnShadowManager::GetShadowManager();
    if (!engine || engine->GetActive() == enable)
        return;
    if (engine->GetActive())
        for (auto* position = engine->GetActiveShadowGenerators().GetHeadPos(); position;
             position = position->m_pkNext)
            ClearPssmGenerator(position->m_pkElement);
    engine->SetShadowsEnabled(enable, false);
    if (!enable)
        return;
    for (auto* position = engine->GetActiveShadowGenerators().GetHeadPos(); position; position = position->m_pkNext)
        ChoosePssmGenerator(position->m_pkElement);
}

bool ZrShadowManager::AddShadowGenerator(ZrShadowGenerator* generator)
{
    EnShadowManager* engine = EnShadowManager::GetShadowManager();
    EnShadowGenerator* own = generator ? generator->GetEngineGenerator() : nullptr;
    if (!engine || !own || !engine->AddShadowGenerator(own)) {
        ZR_LOG_WARNING("Cannot add %s to the shadow manager\n",
                       generator ? generator->GetDebugName().CStr() : "a null generator");
        return false;
    }
    EnPSSMConfiguration* configuration = generator->GetEnPssmConfiguration();
    m_kConfigurations[own] = configuration;
    m_kGenerators[own] = generator;
    if (IsMultiSlice(configuration))
        for (const EnPointer<EnShadowClickGenerator>& clickGenerator : m_kClickGenerators)
            HandConfiguration(clickGenerator, own, configuration);
    if (engine->GetActive() && own->GetActive())
        ActivateShadowGenerator(generator);
    return true;
}

bool ZrShadowManager::RemoveShadowGenerator(ZrShadowGenerator* generator)
{
    EnShadowManager* engine = EnShadowManager::GetShadowManager();
    EnShadowGenerator* own = generator ? generator->GetEngineGenerator() : nullptr;
    const ZrString8 debugName = generator ? generator->GetDebugName() : ZrString8("a null generator");
    const char* name = debugName.CStr();
    bool result = true;
    // The engine's removal never refuses a generator it holds; one it never held is refused here.
    bool held = false;
    if (engine && own)
        for (auto* position = engine->GetShadowGenerators().GetHeadPos(); position && !held;
             position = position->m_pkNext)
            held = position->m_pkElement == own;
    if (!held || !engine->RemoveShadowGenerator(own)) {
        ZR_LOG_WARNING("Cannot remove %s from the shadow manager\n", name);
        result = false;
    }
    if (!own || !m_kConfigurations.erase(own)) {
        ZR_LOG_WARNING("Cannot remove the PSSM configuration from the map\n");
        result = false;
    }
    for (const EnPointer<EnShadowClickGenerator>& clickGenerator : m_kClickGenerators)
        if (own)
            HandConfiguration(clickGenerator, own, nullptr);
    if (engine && engine->GetActive() && own && own->GetActive())
        DeactivateShadowGenerator(generator);
    ClearPssmGenerator(own);
    if (EnDynamicEffect* light = own ? own->GetAssignedLight() : nullptr)
        light->SetShadowGenerator(nullptr);
    // Last: the map may hold the only reference to the generator.
    if (own)
        m_kGenerators.erase(own);
    return result;
}

void ZrShadowManager::ActivateShadowGenerator(ZrShadowGenerator* generator)
{
    if (!generator || !generator->GetEngineGenerator())
        return;
    ChoosePssmGenerator(generator->GetEngineGenerator());
    if (EnShadowManager* engine = EnShadowManager::GetShadowManager())
        engine->ReorganizeActiveShadowGenerators();
}

void ZrShadowManager::DeactivateShadowGenerator(ZrShadowGenerator* generator)
{
    if (!generator || !generator->GetEngineGenerator())
        return;
    ClearPssmGenerator(generator->GetEngineGenerator());
    if (EnShadowManager* engine = EnShadowManager::GetShadowManager())
        engine->ReorganizeActiveShadowGenerators();
}

void ZrShadowManager::ChoosePssmGenerator(EnShadowGenerator* generator)
{
    if (IsMultiSlice(GetConfiguration(generator)))
        EnPSSMShadowClickGenerator::SetDesignatedGenerator(generator);
}

void ZrShadowManager::ClearPssmGenerator(EnShadowGenerator* generator)
{
    if (generator && EnPSSMShadowClickGenerator::GetDesignatedGenerator() == generator)
        EnPSSMShadowClickGenerator::SetDesignatedGenerator(nullptr);
}

const EnShadowGenerator* ZrShadowManager::GetPssmGenerator() const
{
    return EnPSSMShadowClickGenerator::GetDesignatedGenerator();
}

EnPSSMConfiguration* ZrShadowManager::GetConfiguration(const EnShadowGenerator* generator) const
{
    auto found = m_kConfigurations.find(generator);
    return found != m_kConfigurations.end() ? found->second.Get() : nullptr;
}

bool ZrShadowManager::HasShadowGenerator(const ZrShadowGenerator* generator) const
{
    return generator && m_kGenerators.count(generator->GetEngineGenerator()) != 0;
}

bool ZrShadowManager::RebuildShadowClicks()
{
    ZrRendererManager* renderer = ZrRendererManager::Get();
    ZrRenderPass* pass = renderer ? renderer->GetRenderPass(ZrRendererManager::PASS_PRE_PROCESS) : nullptr;
    for (const EnPointer<EnRenderClick>& click : m_kClicks)
        if (pass)
            pass->RemoveClick(click);
    m_kClicks.clear();
    EnShadowManager* engine = EnShadowManager::GetShadowManager();
    if (!engine || !engine->GetSceneCamera())
        return true;
    EnShadowManager::ClickList& clicks = engine->GetShadowRenderClicks();
    for (auto* position = clicks.GetHeadPos(); position; position = position->m_pkNext) {
        m_kClicks.emplace_back(position->m_pkElement);
        if (pass)
            pass->AddClick(position->m_pkElement);
    }
    return true;
}
