// ZrGuiMainMenuCustomizePlayersSubWindow: the player page (kind 22): the customised team's players twelve rows a
// page with sortable columns; names, nicknames, nationality and foot are edited in a working copy that Confirm writes
// into the new-game parameters and Back drops after a warning.
#pragma once

#include "db/ZrDbRowRef.h"
#include "screens/frontend/kiteditor/ZrGuiMainMenuKitEditorSubWindow.h"

#include <vector>

class ZrGuiLabel;
class ZrGuiMultiIcon;
class ZrGuiPanel;
class ZrGuiTextInput;

class ZrGuiMainMenuCustomizePlayersSubWindow : public ZrGuiMainMenuKitEditorSubWindow
{
public:
    static constexpr u32 KIND = 22;
    static constexpr u32 ROWS = 12;
    static constexpr u32 COLUMNS = 7;
    static constexpr u32 SORT_NONE = 9;
    enum EColumn : u32
    {
        COLUMN_ROLE,
        COLUMN_NUMBER,
        COLUMN_NAME,
        COLUMN_SURNAME,
        COLUMN_NICKNAME,
        COLUMN_NATIONALITY,
        COLUMN_FOOT,
    };
    enum ESortMode : u32
    {
        SORT_ASCENDING = 0,
        SORT_DESCENDING = 1,
        SORT_SQUAD_ORDER = 2,
    };
    // The editable texts of a row.
    enum EText : u32
    {
        TEXT_NAME = 1,
        TEXT_SURNAME = 2,
        TEXT_NICKNAME = 3,
    };

    struct PlayerEditRow
    {
        ZrDbRowRef m_kPlayer{0, 0};
        i32 m_iSquadOrder = 0;
        u32 m_uRole = 0;
        i32 m_iRoleKey = 16;
        i32 m_iShirtNumber = 0;
        ZrString16 m_strName, m_strSurname, m_strNickname;
        u32 m_uNationality = 0;
        u32 m_uFoot = 2;
        u32 m_uHeight = 0;
    };

    explicit ZrGuiMainMenuCustomizePlayersSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    void OnMenuCompleted() override;
    void OnDatabaseChanged() override;
    void BeginOpen(u32 transition) override;
    void OnOpened() override;
    void OnBack(ZrGuiButton*, i32) override;
    void OnConfirm(ZrGuiButton*, i32) override;
    void OnPopupClosed(u32 result) override;

    // Tabs and line breaks become spaces, the ends are trimmed, double spaces collapse; false when nothing is left.
    static bool NormalizeText(const ZrStringBase16& text, ZrString16& out);
    static i32 RoleKey(u32 role);

    void PressColumn(u32 column);
    void PressPage(bool next);
    void PressNationality(u32 row, i32 delta);
    void PressFoot(u32 row, i32 delta);
    void OnInputFocusGained(ZrGuiTextInput* input);
    void OnInputFocusLost(ZrGuiTextInput* input);
    void OnSubmit();

    const std::vector<PlayerEditRow>& GetEntries() const { return m_kEntries; }
    const std::vector<u32>& GetOrder() const { return m_kOrder; }
    const std::vector<ZrDbRowRef>& GetNations() const { return m_kNations; }
    u32 GetFirstRow() const { return m_uFirstRow; }
    u32 GetSortColumn() const { return m_uSortColumn; }
    u32 GetSortMode() const { return m_uSortMode; }
    bool IsChanged() const { return m_bChanged; }
    ZrGuiTextInput* GetInput(u32 row, u32 text) const;
    ZrGuiPanel* GetRowPanel(u32 row) const { return row < ROWS ? m_akRows[row].m_pPanel : nullptr; }
    ZrGuiLabel* GetNationalityLabel(u32 row) const { return row < ROWS ? m_akRows[row].m_pNationality : nullptr; }

private:
    struct RowWidgets
    {
        ZrGuiPanel* m_pPanel = nullptr;
        ZrGuiMultiIcon* m_pRoleIcon = nullptr;
        ZrGuiLabel* m_pRole = nullptr;
        ZrGuiLabel* m_pNumber = nullptr;
        ZrGuiTextInput* m_apInputs[3] = {};
        ZrGuiButton* m_pNationalityLeft = nullptr;
        ZrGuiLabel* m_pNationality = nullptr;
        ZrGuiButton* m_pNationalityRight = nullptr;
        ZrGuiButton* m_pFootLeft = nullptr;
        ZrGuiLabel* m_pFoot = nullptr;
        ZrGuiButton* m_pFootRight = nullptr;
    };
    void OnButtonEvent(ZrGuiWidget* widget, i32 value);
    void OnFocusGainedEvent(ZrGuiWidget* widget, i32 value);
    void OnFocusLostEvent(ZrGuiWidget* widget, i32 value);
    static void OnSubmitEvent(void* object, void* unused0, void* unused1);
    void BuildNations();
    void Load();
    void Sort();
    void DrawRows();
    void DrawPageLabel();
    void DrawColumnButtons();
    void DrawRow(u32 row);
    void CommitEdit(ZrGuiTextInput* input);
    void EndEditing();
    bool WriteWorkingCopy();
    bool Less(u32 a, u32 b) const;
    bool FindInput(const ZrGuiWidget* widget, u32& row, u32& text) const;
    ZrString16 NationLabel(u32 nation) const;

    ZrGuiLabel* m_pTotalLabel = nullptr;
    ZrGuiLabel* m_pPagesLabel = nullptr;
    ZrGuiButton* m_pLeftButton = nullptr;
    ZrGuiButton* m_pRightButton = nullptr;
    ZrGuiButton* m_apColumnButtons[COLUMNS] = {};
    RowWidgets m_akRows[ROWS];
    std::vector<PlayerEditRow> m_kEntries;
    std::vector<ZrDbRowRef> m_kNations;
    std::vector<u32> m_kOrder;
    u32 m_uFirstRow = 0;
    u32 m_uSortColumn = COLUMN_ROLE;
    u32 m_uSortMode = SORT_SQUAD_ORDER;
    bool m_bChanged = false;
    bool m_bManagerSubscribed = false;
    ZrGuiTextInput* m_pEditing = nullptr;
};
