// ZrBtvProgress: the loading interface that covers the window during a screen switch: a row of labels, each showing
// one slide, a tip of the day's kind (a translated text and its picture) or a player of the user's squad (his
// portrait and motto), drawn from the loading configuration with the generator RANDOMIZER_BTV.
#pragma once

#include "core/ZrRandomizer.h"
#include "game/flow/ZrPhaseDirector.h"
#include "gui/ZrGui2dInterface.h"

#include <vector>

class ZrBtvProgress : public ZrGui2dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    struct Tip
    {
        ZrString8 m_strTextKey;
        ZrString16 m_strTexturePath;
    };
    // What one label shows: its text and its picture.
    struct Slide
    {
        ZrString8 m_strText;
        ZrPath m_kTexture;
    };

    // A configuration is outside input: its tips are bounded in number and length.
    static constexpr u32 MAX_TIPS = 1024;
    static constexpr u32 MAX_ATTRIBUTE_LENGTH = 260;

    // One slide per label "LoadingSlide<n>" of the movie, counted from 0.
    void OnMovieLoaded() override;
    void Update() override;
    // Called once when the switch machine creates the interface; false leaves the interface as it is.
    bool Initialise() override;
    bool HasScaleOverride() const override;
    void ResetScale() override;

    // The steps of Load.
    bool LoadConfiguration();
    bool ChooseSlides();
    // The labels "tipsText1", "tipsText2", ... the movie's tree holds, counted from 1 to the first missing one.
    void SetLabelCount(u32 count) { m_kLabels.assign(count, Slide()); }
    void SetDayType(ZrPhaseDirector::DayType type) { m_eDayType = type; }
    // A player of the user's squad with a presentation: his presentation file number and his slide text.
    void AddCandidatePlayer(u32 fileIndex, const ZrString8& text);

    f32 GetPlayersRate() const { return m_fPlayersRate; }
    const std::vector<Tip>& GetTips() const { return m_kTips; }
    // The slides in label order once applied.
    const std::vector<Slide>& GetLabels() const { return m_kLabels; }
    const std::vector<ZrPath>& GetLoadedTextures() const { return m_kLoadedTextures; }
    f32 GetMovieScale() const { return m_fMovieScale; }

private:
    bool CollectPlayers();
    bool ChoosePlayerSlides(ZrRandUint& random, std::vector<Slide>& slides);
    bool AddPlayerSlide(ZrRandUint& random, std::vector<Slide>& slides);
    void FillTipSlides(ZrRandUint& random, std::vector<Slide>& slides);
    // The picture is there (until the texture manager lands, the file is checked); remembered for release.
    bool LoadTexture(const ZrPath& path);

    f32 m_fMovieScale = 0.0f;
    ZrRefPtr<ZrGuiMovie> m_kGui;
    std::vector<Slide> m_kLabels;
    f32 m_fPlayersRate = 0.0f;
    std::vector<Tip> m_kTips;
    ZrPhaseDirector::DayType m_eDayType = ZrPhaseDirector::DAYTYPE_PLAYGROUND;
    std::vector<u32> m_kPlayerFileIndices;
    std::vector<ZrString8> m_kPlayerTexts;
    std::vector<ZrPath> m_kLoadedTextures;
};
