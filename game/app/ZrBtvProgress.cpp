// ZrBtvProgress: the loading interface's movie, its configuration of tips and players' rate, and the random choice
// of the slides its labels show.
#include "game/app/ZrBtvProgress.h"

#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrDataDatabase.h"
#include "game/app/ZrAppScreensClassIndex.h"
#include "game/app/ZrGameApplication.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "io/ZrFileSystem.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <cmath>

namespace
{
constexpr u32 PROGRESS_TUNABLE = ZrSettings::CATEGORY_TUNABLE;
ZR_SETTING_FLOAT(s_fMovieScale, "ZR_BTV_PROGRESS_MOVIE_SCALE", PROGRESS_TUNABLE, 0.5f);
ZR_SETTING_UCS2(s_kConfiguration, "ZR_BTV_PROGRESS_CONFIGURATION", PROGRESS_TUNABLE, u"Scripts\\GUI\\LoadingProgress.xml");
ZR_SETTING_UCS2(s_kMovie, "ZR_BTV_PROGRESS_MOVIE", PROGRESS_TUNABLE, u"Flash\\Gui\\ZrGuiLoadingScreen.xml");
ZR_SETTING_UCS2(s_kMottoFormat, "ZR_BTV_PROGRESS_MOTTO_FORMAT", ZrSettings::CATEGORY_LOCALISED, u"");
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBtvProgress, "ZrBtvProgress", ZrGui2dInterface, RTTI_MODULE_SCREENS,
                             CLASS_INDEX_ZrBtvProgress, 6, nullptr)

void ZrBtvProgress::Update()
{
    ZrGui2dInterface::Update();
    if (HasScaleOverride())
        ResetScale();
}

bool ZrBtvProgress::HasScaleOverride() const
{
    return ZrGui2dInterface::HasScaleOverride() || m_fMovieScale != s_fMovieScale;
}

void ZrBtvProgress::ResetScale()
{
    ZrGui2dInterface::ResetScale();
    m_fMovieScale = s_fMovieScale;
}

void ZrBtvProgress::OnMovieLoaded()
{
    u32 count = 0;
    while (m_kGui && m_kGui->FindChildByName(ZrString8("LoadingSlide%1").Arg(count), true))
        ++count;
    SetLabelCount(count);
}

bool ZrBtvProgress::Initialise()
{
    if (!ZrGui2dInterface::Initialise())
        return false;
    m_kGui = LoadGuiFile(ZrPath(ZrSettings::GetString16Unsafe("ZR_BTV_PROGRESS_MOVIE")));
    if (!m_kGui)
        return false;
    OnMovieLoaded();
    m_fMovieScale = 0.0f;
    // The movie's widget tree gives the labels; a movie without them shows nothing of this interface.
    if (m_kLabels.empty()) {
        ZR_LOG_ERROR("No labels found in the flash movie\n");
        return false;
    }
    // The day type stays the playground's until a level screen has a phase director.
    m_eDayType = ZrPhaseDirector::DAYTYPE_PLAYGROUND;
    if (!CollectPlayers())
        return false;
    if (!LoadConfiguration())
        return false;
    return ChooseSlides();
}

void ZrBtvProgress::AddCandidatePlayer(u32 fileIndex, const ZrString8& text)
{
    m_kPlayerFileIndices.push_back(fileIndex);
    m_kPlayerTexts.push_back(text);
}

bool ZrBtvProgress::CollectPlayers()
{
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    if (!data || !data->IsMainDbLoaded())
        return true;
    if (!ZrGameApplication::Instance()) {
        ZR_LOG_ERROR("Game application instance not found\n");
        return false;
    }
    // The players' presentations (their mottos and signatures) come with the players presentation scene; until then
    // no player of the squad has one.
    return true;
}

bool ZrBtvProgress::LoadConfiguration()
{
    m_kTips.clear();
    ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance();
    if (!manager) {
        ZR_LOG_ERROR("Unable to instantiate the Xml doc mananger\n");
        return false;
    }
    ZrRefPtr<ZrXmlNode> root = manager->GetDocument(ZrPath(ZrSettings::GetString16Unsafe("ZR_BTV_PROGRESS_CONFIGURATION")));
    if (!root) {
        ZR_LOG_ERROR("Unable to load the XML of the loading bar\n");
        return false;
    }
    if (!(root->GetName() == u"progress")) {
        ZR_LOG_ERROR("Expected progress tag not found\n");
        return false;
    }
    bool presentation = false;
    const u32 count = root->GetChildCount();
    for (u32 i = count; i-- > 0;) {
        const ZrXmlNode* child = root->GetChild(i);
        if (child->GetName() == u"presentation") {
            if (presentation) {
                ZR_LOG_ERROR("Presentation tag found more than once in progress xml\n");
                return false;
            }
            presentation = true;
            ZrString16 rate;
            if (!child->GetAttribute(u"players_rate", rate)) {
                ZR_LOG_ERROR("Presentation tag misses players_rate attribute\n");
                return false;
            }
            f32 value = 0.0f;
            if (!rate.ToFloat(&value) || !std::isfinite(value)) {
                ZR_LOG_ERROR("Unable to parse players_rate attribute\n");
                return false;
            }
            m_fPlayersRate = value;
        } else if (child->GetName() == u"tip") {
            ZrString16 group, text, texture;
            if (!child->GetAttribute(u"group", group)) {
                ZR_LOG_ERROR("Tip tag misses group attribute\n");
                return false;
            }
            const bool playground = group == u"playground";
            const bool match = group == u"match";
            if ((m_eDayType == ZrPhaseDirector::DAYTYPE_PLAYGROUND && !playground) ||
                (m_eDayType == ZrPhaseDirector::DAYTYPE_MATCH && !match))
                continue;
            if (!child->GetAttribute(u"text", text)) {
                ZR_LOG_ERROR("Tip tag misses text attribute\n");
                return false;
            }
            if (!child->GetAttribute(u"texture", texture)) {
                ZR_LOG_ERROR("Tip tag misses texture attribute\n");
                return false;
            }
            if (m_kTips.size() >= MAX_TIPS || text.Length() > MAX_ATTRIBUTE_LENGTH ||
                texture.Length() > MAX_ATTRIBUTE_LENGTH) {
                ZR_LOG_ERROR("Tip tag beyond the loading bar's limits\n");
                return false;
            }
            m_kTips.push_back(Tip{ZrToUtf8(text), texture});
        } else {
            ZR_LOG_ERROR("Unexpected tag while parsing progress xml\n");
            return false;
        }
    }
    if (!presentation) {
        ZR_LOG_ERROR("Presentation tag missingin progress xml\n");
        return false;
    }
    return !m_kTips.empty();
}

bool ZrBtvProgress::LoadTexture(const ZrPath& path)
{
    if (!ZrFileSystem::ExistFile(path))
        return false;
    m_kLoadedTextures.push_back(path);
    return true;
}

bool ZrBtvProgress::AddPlayerSlide(ZrRandUint& random, std::vector<Slide>& slides)
{
    while (!m_kPlayerFileIndices.empty()) {
        const u32 pick = random.Next() % static_cast<u32>(m_kPlayerFileIndices.size());
        const u32 file = m_kPlayerFileIndices[pick];
        const ZrString8 text = m_kPlayerTexts[pick];
        m_kPlayerFileIndices.erase(m_kPlayerFileIndices.begin() + pick);
        m_kPlayerTexts.erase(m_kPlayerTexts.begin() + pick);
        const ZrString16 drive = ZrSettings::GetString16Unsafe("STR_FS_USER");
        const ZrPath path(ZrString16(u"%1:\\P%2.DDS").Arg(drive).Arg(file, 7, 16, u'0'));
        if (LoadTexture(path)) {
            slides.push_back(Slide{text, path});
            return true;
        }
    }
    return false;
}

bool ZrBtvProgress::ChoosePlayerSlides(ZrRandUint& random, std::vector<Slide>& slides)
{
    if (m_kPlayerFileIndices.empty())
        return true;
    const u32 threshold = static_cast<u32>(m_fPlayersRate * 100.0f);
    bool mounted = false;
    bool ok = true;
    for (size_t label = 0; label < m_kLabels.size() && !m_kPlayerFileIndices.empty(); ++label) {
        if (random.Next() % 100 >= threshold)
            continue;
        if (!mounted) {
            ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
            if (!saves) {
                ZR_LOG_ERROR("ZrSaveGameHelper instance is null");
                return false;
            }
            // A career without a slot has no portraits.
            if (saves->GetCurrentSlot() == ZrSaveGameHelper::NO_SLOT)
                return true;
            if (!ZrFileSystem::MountUserDrive(saves->GetCurrentSlot())) {
                ZR_LOG_ERROR("Failed to mount user drive");
                return false;
            }
            mounted = true;
        }
        if (!AddPlayerSlide(random, slides)) {
            ok = false;
            break;
        }
    }
    if (mounted && !ZrFileSystem::UnmountUserDrive()) {
        ZR_LOG_ERROR("Failed to unmount user drive");
        ok = false;
    }
    return ok;
}

void ZrBtvProgress::FillTipSlides(ZrRandUint& random, std::vector<Slide>& slides)
{
    std::vector<Tip> tips = m_kTips;
    while (slides.size() < m_kLabels.size() && !tips.empty()) {
        const u32 pick = random.Next() % static_cast<u32>(tips.size());
        const Tip tip = tips[pick];
        tips.erase(tips.begin() + pick);
        // A key that names no setting drops its tip.
        if (!ZrSettings::Find(tip.m_strTextKey.CStr()))
            continue;
        const ZrString8 text = ZrToUtf8(ZrSettings::GetString16Unsafe(tip.m_strTextKey.CStr()));
        const ZrPath texture(tip.m_strTexturePath);
        if (LoadTexture(texture))
            slides.push_back(Slide{text, texture});
    }
}

bool ZrBtvProgress::ChooseSlides()
{
    // One Park-Miller state for the whole choice, taken from the named generator with its output mask undone.
    ZrRandUint random(static_cast<i32>(g_kRandomizerBtv.Draw() ^ ZR_RAND_DRAW_MASK));
    std::vector<Slide> slides;
    if (!ChoosePlayerSlides(random, slides))
        return false;
    FillTipSlides(random, slides);
    if (slides.empty()) {
        ZR_LOG_ERROR("No screens to be shown\n");
        return false;
    }
    for (size_t i = 0; slides.size() < m_kLabels.size(); ++i)
        slides.push_back(slides[i]);
    for (u32 i = static_cast<u32>(slides.size()); i >= 2; --i) {
        const u32 j = random.Next() % i;
        std::swap(slides[j], slides[i - 1]);
    }
    // The movie takes each label's text and the picture registered under the label's number.
    for (size_t label = m_kLabels.size(); label-- > 0;)
        m_kLabels[label] = slides[label];
    return true;
}
