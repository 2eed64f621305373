// ZrPortraitBar: the strip of the user squad's portraits on the club grounds' HUD. One entry per squad player; the
// entries that pass the role and squad-part filters form the view, of which a window shows in the visible slots and
// slides left and right. Each slot shows its player's shirt number and his notification, injury and card marks. The
// bar reports roll-over, roll-out, clicks, focus, opening and closing to its owner through six delegate lists.
#pragma once

#include "app/ZrEntity.h"
#include "core/ZrDelegateList.h"
#include "core/ZrRefPtr.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserPlayerData.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRefObject.h"

#include <vector>

class ZrComponentsTarget;
class ZrGuiButton;
class ZrGuiCheckBox;
class ZrGuiHUDPlayerPicAnimationManager;
class ZrGuiIconButton;
class ZrGuiLabel;
class ZrGuiMultiIcon;
class ZrGuiObject;
class ZrGuiRadioButton;
class ZrGuiWidget;
class ZrInjuryManager;
class ZrUserSquadManager;

// The selection icon of every slot by the role filter (0 all, 1 defenders, 2 attackers, 3 midfielders, 4 goalkeepers).
u32 ZrPortraitBar_FromRoleFilterToSelectionIcon(u32 roleFilter);
// The notification icon by the player's mark (0 none, 1 green, 2 yellow, 3 red).
u32 ZrPortraitbar_GetNotificationIcon(const ZrUserPlayerData& user);
// The injury icon by the highest seriousness of his injuries (0, 1, 2; anything else none).
u32 ZrPortraitBar_GetInjuryIcon(u32 seriousness);

class ZrPortraitBar : public ZrRefObject
{
public:
    // The delegate lists, in the bar's order.
    enum EList : u32
    {
        LIST_ROLLED_OVER,  // (player index)
        LIST_ROLLED_OUT,   // (player index)
        LIST_CLICKED,      // (player index, button argument)
        LIST_FOCUSED,      // (player index)
        LIST_OPENED,       // ()
        LIST_CLOSED,       // ()
        LIST_COUNT,
    };
    // The animation manager's codes.
    enum EAnimation : u32
    {
        ANIMATION_BUSY = 256,      // property: true while it animates
        ANIMATION_SHOWN = 257,     // property: the number of shown portraits
        ANIMATION_OPEN = 256,      // methods
        ANIMATION_CLOSE = 257,
        ANIMATION_REARRANGE = 258,
        ANIMATION_SLIDE_RIGHT = 259,
        ANIMATION_SLIDE_LEFT = 260,
        ANIMATION_REARRANGED = 256, // event
    };
    static constexpr u32 SQUAD_POSITION_NONE = 18;
    static constexpr i32 NO_FOCUS = -1;

    ZrPortraitBar();
    ~ZrPortraitBar() override;

    // 1 defender, 2 attacker, 3 midfielder, 4 goalkeeper; 5 (warned) for a code outside the table.
    static u32 FromRoleToFilterType(u32 role);

    // Binds the HUD movie's widgets under root and makes one entry per squad player; false after one line at the
    // first missing widget or a player without user data.
    bool Initialize(ZrGuiObject* root, const ZrSquadData& squad);
    bool Shutdown();
    bool IsInitialized() const { return m_kRoot.Get() != nullptr; }
    // Per frame: the level's squad manager and injury manager, the entities of the entries, the masks and slots.
    void Update(ZrComponentsTarget* level);
    void SetHidden(bool hidden);
    // The HUD's pause: the bar keeps it for its owner.
    void SetPaused(bool paused) { m_bPaused = paused; }
    bool IsPaused() const { return m_bPaused; }

    bool Close();
    bool PlayCloseAnimation();
    bool IsOpen() const { return m_bOpen; }
    bool HideLogoDisabling();
    bool FocusPlayer(u32 index);
    bool IsAnimationBusy() const;

    u32 GetPlayerCount() const { return u32(m_kEntries.size()); }
    bool FindPlayerIndex(const ZrPlayerData& player, u32& index) const;
    bool GetPlayerEntity(u32 index, ZrRefPtr<ZrEntity>& out) const;
    bool GetPlayerData(u32 index, ZrPlayerData& out) const;
    // The entity of the entry; null without one or out of range.
    ZrEntity* GetPlayerEntity(u32 index) const;
    bool SetPlayerSelection(u32 index);
    void ClearPlayerSelection();
    bool IsPlayerSelected(u32 index) const { return index < m_kEntries.size() && m_kEntries[index].m_bSelected; }
    // Takes (or lets go of) an entity for the entry of its player data; false, logged, when no entry has it.
    bool SetPlayerEntityForData(ZrEntity* entity, const ZrPlayerData& player, bool attach);
    u32 GetSquadPosition(u32 index) const { return index < m_kEntries.size() ? m_kEntries[index].m_uSquadPosition : 0; }

    // Filters and view.
    void SetRoleFilter(u32 index, bool forced);
    void SetSquadFilter(u32 index);
    u32 GetRoleFilter() const { return m_uRoleFilter; }
    u32 GetSquadFilter() const { return m_uSquadFilter; }
    void RecomputeFilterMasks(bool animate);
    void ApplyPlayerView(u32 first, i32 focus);
    void RefreshSlots();
    const std::vector<u32>& GetView() const { return m_kView; }
    u32 GetShownStart() const { return m_uStart; }
    u32 GetShownEnd() const { return m_uEnd; }
    i32 GetPendingFocus() const { return m_iPendingFocus; }
    u32 GetSlotCount() const { return u32(m_kSlots.size()); }
    // The view entry a slot shows (-1: none); whether its content is valid.
    i32 GetSlotEntry(u32 slot) const;
    bool IsSlotValid(u32 slot) const { return slot < m_kSlots.size() && m_kSlots[slot].m_bValid; }

    // Handlers (public for the movie's events and the owner's tests).
    void OnLogoClicked(ZrGuiWidget* widget, i32 argument);
    void OnSlideArrowClicked(ZrGuiWidget* widget, i32 argument);
    void OnRearrangeDone(ZrGuiWidget* widget, i32 argument);
    void OnRoleFilterSelected(ZrGuiWidget* widget, i32 argument);
    void OnSquadFilterSelected(ZrGuiWidget* widget, i32 argument);
    void OnSlotClicked(ZrGuiWidget* widget, i32 argument);
    void OnSlotRolledOver(ZrGuiWidget* widget, i32 argument);
    void OnSlotRolledOut(ZrGuiWidget* widget, i32 argument);
    void OnSlotEvent518(ZrGuiWidget* widget, i32 argument);
    void OnTacticalChangesConfirmed();
    void SetOpen(bool open);

    ZrGuiButton* GetLeftArrow() const { return m_pLeftArrow; }
    ZrGuiButton* GetRightArrow() const { return m_pRightArrow; }
    ZrGuiIconButton* GetSlotButton(u32 slot) const { return slot < m_kSlots.size() ? m_kSlots[slot].m_pSelection : nullptr; }

    ZrDelegateList m_akLists[LIST_COUNT];

private:
    struct Slot
    {
        ZrGuiIconButton* m_pSelection = nullptr;
        ZrGuiMultiIcon* m_pNotification = nullptr;
        ZrGuiMultiIcon* m_pInjury = nullptr;
        ZrGuiMultiIcon* m_pCards = nullptr;
        ZrGuiLabel* m_pNumber = nullptr;
        bool m_bInteractive = false;
        ZrString8 m_strPicture;
        u32 m_uWidth = 0;
        u32 m_uHeight = 0;
        const ZrEntity* m_pEntity = nullptr;
        u32 m_uPlayer = 0;
        u32 m_uNotification = 0;
        u32 m_uInjury = 0;
        u32 m_uCard = 0;
        u32 m_uShirt = 0;
        bool m_bSelected = false;
        bool m_bValid = false;
    };
    struct Radio
    {
        ZrGuiRadioButton* m_pRadio = nullptr;
        u32 m_uKey = 0;
        bool m_bSelected = false;
        bool m_bValid = false;
    };
    struct Entry
    {
        ZrRefPtr<ZrEntity> m_kEntity;
        ZrPlayerData m_kPlayer;
        ZrUserPlayerData m_kUser;
        ZrSquadData m_kSquad;
        u32 m_uCardIcon = 0;
        u32 m_uSquadPosition = SQUAD_POSITION_NONE;
        u32 m_uRoleType = 5;
        bool m_bSelected = false;
    };

    bool PassesRole(const Entry& entry) const;
    bool PassesSquadPart(const Entry& entry) const;
    // The slot's widgets written from the entry; false without an entity.
    bool UpdateSlot(Slot& slot, u32 entry);
    // The slots, filters and the strip's ground shown or hidden with the bar's opening.
    void ShowStrip(bool shown);
    i32 FindSlotEntry(ZrGuiWidget* widget) const;
    void Subscribe(bool on);
    u32 CardIcon(const Entry& entry) const;

    ZrRefPtr<ZrGuiObject> m_kRoot;
    u32 m_uRoleFilter = 0;
    u32 m_uSquadFilter = 0;
    std::vector<Slot> m_kSlots;
    u32 m_uLeftBuffer = 1;
    u32 m_uVisible = 11;
    ZrGuiButton* m_pLeftArrow = nullptr;
    ZrGuiButton* m_pRightArrow = nullptr;
    ZrGuiIconButton* m_pLogo = nullptr;
    std::vector<Radio> m_kRoleRadios;
    std::vector<Radio> m_kSquadRadios;
    ZrGuiHUDPlayerPicAnimationManager* m_pAnimation = nullptr;
    u32 m_uShownSent = 0;
    bool m_bShownValid = false;
    u32 m_uSelectionIcon = 0;
    bool m_bSelectionIconValid = false;
    bool m_abArrowEnabled[2] = {};
    bool m_abArrowVisible[2] = {};
    bool m_bArrowEnabledValid = false;
    bool m_bArrowVisibleValid = false;
    std::vector<Entry> m_kEntries;
    std::vector<u8> m_kMask;
    std::vector<u8> m_kNextMask;
    std::vector<u32> m_kView;
    u32 m_uFirst = 0;
    u32 m_uStart = 0;
    u32 m_uEnd = 0;
    i32 m_iPendingFocus = NO_FOCUS;
    bool m_bOpen = false;
    bool m_bPaused = false;
    ZrUserSquadManager* m_pSquadManager = nullptr;
    ZrInjuryManager* m_pInjuryManager = nullptr;
    const ZrComponentsTarget* m_pLevel = nullptr;
};
