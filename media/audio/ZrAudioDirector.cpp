// ZrAudioDirector: the configuration of players, the prepared configurators, sounds played and stopped by name, and
// fades that stop a sound once their time has run.
#include "media/audio/ZrAudioDirector.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrUpdateContext.h"

namespace
{
constexpr u16 AUDIO_DIRECTOR_FLAGS = 6;
const ZrLabel8 LABEL_BEHAVIOUR("AudioDirectorBehaviour");
const ZrLabel8 LABEL_NORMAL_SCHEDULE("AudioDirectorNormalSchedule");
const ZrLabel8 LABEL_NONE("None");
const char16_t* const CONFIGURATION_PATH = u"Audio\\AudioDirectorConfig.xml";
const char* const NOT_PREPARED = "The player you are trying to use has not been prepared !!\n";
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAudioDirector, "ZrAudioDirector", ZrDirector, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrAudioDirector, AUDIO_DIRECTOR_FLAGS, nullptr)

ZrAudioDirector::ZrAudioDirector() : ZrDirector("AudioDirector") {}

ZrAudioDirector::~ZrAudioDirector() = default;

ZrAudioDirector* ZrAudioDirector::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrAudioDirector*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrAudioDirector::OnTargetAttach()
{
    if (!ZrDirector::OnTargetAttach())
        return false;
    SetGomapBehaviour(LABEL_BEHAVIOUR);
    SetGomapSchedule(LABEL_NORMAL_SCHEDULE);
    LoadConfiguration(ZrPath(CONFIGURATION_PATH));
    return true;
}

bool ZrAudioDirector::OnTargetDetach(bool bulk)
{
    for (Prepared& prepared : m_kPrepared)
        if (prepared.m_kConfigurator)
            prepared.m_kConfigurator->StopAll();
    m_kRunning.clear();
    m_kPrepared.clear();
    return ZrDirector::OnTargetDetach(bulk);
}

void ZrAudioDirector::Update(ZrUpdateContext& context)
{
    ZrDirector::Update(context);
    const f32 elapsed = context.GetUpdateTimeDelta() * 1000.0f;
    for (size_t i = 0; i < m_kRunning.size();) {
        Running& running = m_kRunning[i];
        running.m_fRemaining -= elapsed;
        if (running.m_fRemaining > 0.0f) {
            ++i;
            continue;
        }
        running.m_kSound->Stop();
        m_kRunning.erase(m_kRunning.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool ZrAudioDirector::LoadConfiguration(const ZrPath& path)
{
    const ZrString8 name = ZrToUtf8(path.ToString16());
    ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = manager ? manager->GetDocument(path) : ZrRefPtr<ZrXmlNode>();
    if (!root) {
        ZR_LOG_ERROR("Error parsing %s. Last error = %s\n", name.CStr(),
                     manager ? "the document could not be read" : "no XML document manager");
        return false;
    }
    if (!(root->GetName() == u"players")) {
        ZR_LOG_ERROR("Unexpected tag %s looking for <players />\n", ZrToUtf8(root->GetName()).CStr());
        return false;
    }
    for (u32 i = root->GetChildCount(); i-- > 0;) {
        ZrXmlNode* child = root->GetChild(i);
        ZrString16 player;
        ZrString16 file;
        if (!child->GetAttribute(u"name", player) || !child->GetAttribute(u"value", file))
            break;
        const ZrLabel8 label(ZrToUtf8(player));
        bool replaced = false;
        for (Configured& configured : m_kConfigured) {
            if (configured.m_kPlayer == label) {
                configured.m_strPath = ZrToUtf8(file);
                replaced = true;
            }
        }
        if (!replaced)
            m_kConfigured.push_back(Configured{label, ZrToUtf8(file)});
    }
    return true;
}

ZrAudioDirector::Prepared* ZrAudioDirector::FindPrepared(ZrLabel8 player)
{
    for (Prepared& prepared : m_kPrepared)
        if (prepared.m_kPlayer == player)
            return &prepared;
    return nullptr;
}

const ZrAudioDirector::Prepared* ZrAudioDirector::FindPrepared(ZrLabel8 player) const
{
    for (const Prepared& prepared : m_kPrepared)
        if (prepared.m_kPlayer == player)
            return &prepared;
    return nullptr;
}

ZrDesignerEventComplexPlayerConfigurator* ZrAudioDirector::PreparePlayer(ZrLabel8 player)
{
    if (Prepared* prepared = FindPrepared(player))
        return prepared->m_kConfigurator.Get();
    for (const Configured& configured : m_kConfigured) {
        if (configured.m_kPlayer != player)
            continue;
        // A file that fails stays prepared without a configurator: it is not tried again until closed.
        m_kPrepared.push_back(Prepared{
            player, ZrDesignerEventComplexPlayerConfigurator::LoadFromFile(
                        ZrPath(ZrString16().FromUtf8(configured.m_strPath)))});
        return m_kPrepared.back().m_kConfigurator.Get();
    }
    ZR_LOG_ERROR("%s", "The player you are trying to use is not defined in AudioDirectorConfig.xml !!\n");
    return nullptr;
}

void ZrAudioDirector::ClosePlayer(ZrLabel8 player)
{
    for (auto it = m_kPrepared.begin(); it != m_kPrepared.end(); ++it) {
        if (it->m_kPlayer == player) {
            m_kPrepared.erase(it);
            return;
        }
    }
    ZR_LOG_ERROR("%s", "The player you are trying to close has not been prepared !!\n");
}

ZrDesignerEventSimplePlayer* ZrAudioDirector::FindSound(ZrLabel8 player, ZrLabel8 sound)
{
    Prepared* prepared = FindPrepared(player);
    if (!prepared) {
        ZR_LOG_ERROR("%s", NOT_PREPARED);
        return nullptr;
    }
    return prepared->m_kConfigurator ? prepared->m_kConfigurator->GetPlayerByLabel(sound) : nullptr;
}

void ZrAudioDirector::PlaySound(ZrLabel8 player, ZrLabel8 sound)
{
    if (ZrDesignerEventSimplePlayer* found = FindSound(player, sound))
        found->Play();
}

void ZrAudioDirector::StopSound(ZrLabel8 player, ZrLabel8 sound)
{
    if (ZrDesignerEventSimplePlayer* found = FindSound(player, sound))
        found->Stop();
}

void ZrAudioDirector::StopAllSounds(ZrLabel8 player)
{
    Prepared* prepared = FindPrepared(player);
    if (!prepared) {
        ZR_LOG_ERROR("%s", NOT_PREPARED);
        return;
    }
    if (prepared->m_kConfigurator)
        prepared->m_kConfigurator->StopAll();
}

void ZrAudioDirector::FadeOutPlayer(ZrLabel8 player, u32 milliseconds)
{
    Prepared* prepared = FindPrepared(player);
    if (prepared && prepared->m_kConfigurator)
        prepared->m_kConfigurator->FadeOutPlayers(this, player, milliseconds);
}

void ZrAudioDirector::FadeOutSound(ZrLabel8 player, ZrDesignerEventSimplePlayer* sound, u32 milliseconds)
{
    if (!sound || player == LABEL_NONE)
        return;
    m_kFadeOuts.push_back(FadeOut{player, sound->GetNameLabel(), milliseconds});
    for (const Running& running : m_kRunning)
        if (running.m_kSound.Get() == sound)
            return;
    m_kRunning.push_back(Running{ZrRefPtr<ZrDesignerEventSimplePlayer>(sound), static_cast<f32>(milliseconds)});
}
