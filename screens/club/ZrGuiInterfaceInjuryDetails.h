// ZrGuiInterfaceInjuryDetails: one player's injuries and illnesses on a body figure (one button per body part,
// coloured by seriousness) with a detail panel of the chosen injury: title, description, days left and the share
// of the injury still to heal. A 3D window opened for a player entity; the injuries are a snapshot at opening.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrTask.h"
#include "gui/ZrGui3dInterface.h"

#include <vector>

class ZrGuiButton;
class ZrGuiIconButton;
class ZrGuiWidget;
class ZrInjuryManager;
class ZrPlayerBaseEntity;

class ZrGuiInterfaceInjuryDetails : public ZrGui3dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 BODY_PART_COUNT = 12;
    // A body-part button's user value while it shows no injury.
    static constexpr u32 NO_INJURY = 0xFFFFFFFFu;
    // BodyPartButton's answer for a body part shown on no button.
    static constexpr u32 NO_BUTTON = BODY_PART_COUNT;

    // One injury as copied at opening, with what its definition says (undefined: shown nowhere).
    struct InjuryRecord
    {
        ZrLabel8 m_kInjuryId;
        u32 m_uUnitsLeft = 0;
        u32 m_uTotalUnits = 0;
        // The larger, the more recent; 0 never counts as the most recent.
        u32 m_uOrdering = 0;
        bool m_bDefined = false;
        ZrString16 m_strTitle;
        ZrString8 m_strDescription;
        u32 m_uSeriousness = 0;
        u32 m_uBodyPart = 0;
    };

    ZrGuiInterfaceInjuryDetails(ZrLevel* level, ZrPlayerBaseEntity* player);
    ~ZrGuiInterfaceInjuryDetails() override;

    //--- the interface manager's calls
    // The layout job on a worker (inline outside the game's mode); false when an inline load failed.
    bool Initialise() override;
    // The layout and its window found; LOADED.
    void LoadLayoutJob();
    // On the main thread after the job: the layout on its pick model, then Fill from the player and his injuries.
    void OnLoadJobEnded() override;
    // Shown: the camera comes to the panel and the window is the top modal.
    void MarkCompleted() override;
    void SetVisible(bool visible) override;
    // Hidden (modal and camera given back), handlers removed, root released.
    void Detach() override;

    //--- the window's steps over a widget tree (the layout's, or a test's)
    // Binds "Cancel" and the twelve body-part buttons under root, shows the name and colours the figure; the most
    // recent injury fills the panel.
    void Fill(ZrGuiWidget* root, const ZrStringBase16& name, u32 preferredFoot, const std::vector<InjuryRecord>& injuries,
              u32 unitsPerDay);
    // Nothing without a button or when its user value is not an injury's index.
    void ShowInjury(ZrGuiWidget* button);
    void Unbind();

    //--- the tables
    static const char* GetButtonName(u32 index);
    // The button index of a body-part bit; the sided parts by the preferred foot (1: left). NO_BUTTON otherwise.
    static u32 BodyPartButton(u32 bodyPart, u32 preferredFoot);
    // The multi-icon frame of a seriousness (0 blue, 1 yellow, 2 red, else empty).
    static u32 SeriousnessIcon(u32 seriousness);
    // ceil(units / perDay), perDay taken as at least 1.
    static u32 DaysLeft(u32 units, u32 perDay);
    // The index of the first injury with the largest ordering value above 0; NO_INJURY when all are 0.
    static u32 PickMostRecent(const std::vector<InjuryRecord>& injuries);
    // The player's injuries as the manager keeps them, in its order, with their definitions; ordering = position + 1.
    static std::vector<InjuryRecord> CopyInjuries(const ZrInjuryManager* manager, const ZrPlayerBaseEntity* player);

    //--- what the tests read
    const std::vector<InjuryRecord>& GetInjuries() const { return m_aInjuries; }
    ZrGuiIconButton* GetBodyPartButton(u32 index) const { return index < BODY_PART_COUNT ? m_apButtons[index] : nullptr; }
    u32 GetButtonIcon(u32 index) const { return index < BODY_PART_COUNT ? m_auIcons[index] : 0; }
    u32 GetShownInjury() const { return m_uShown; }
    ZrGuiWidget* GetRoot() const { return m_kRoot.Get(); }
    ZrPlayerBaseEntity* GetPlayer() const { return m_kPlayer.Get(); }

private:
    void OnCancel(ZrGuiWidget* widget, i32 value);
    void OnBodyPart(ZrGuiWidget* widget, i32 value);
    ZrGuiWidget* Find(const char* name) const;

    ZrRefPtr<ZrGuiWidget> m_kRoot;
    ZrRefPtr<ZrPlayerBaseEntity> m_kPlayer;
    ZrRefPtr<ZrGuiMovie> m_kLoaded;
    ZrGuiButton* m_pCancel = nullptr;
    ZrGuiIconButton* m_apButtons[BODY_PART_COUNT] = {};
    u32 m_auIcons[BODY_PART_COUNT] = {};
    std::vector<InjuryRecord> m_aInjuries;
    u32 m_uUnitsPerDay = 1;
    u32 m_uShown = NO_INJURY;
    // The show sequence ran and no hiding undid it yet.
    bool m_bShown = false;
    // The window the details were shown over (the injury list): while it stays open it keeps the camera at the
    // panel, so closing the details flies nowhere.
    const ZrGuiInterface* m_pShownOver = nullptr;
    ZrTaskMemberJob<ZrGuiInterfaceInjuryDetails> m_kLoadJob{this, &ZrGuiInterfaceInjuryDetails::LoadLayoutJob};
};
