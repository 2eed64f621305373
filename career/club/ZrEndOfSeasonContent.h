// ZrEndOfSeasonContent: the pages the match screen shows at the end of a season, one per nation of the user's league
// and season result (cup won, promoted, relegated, game over), read from the end-of-season file.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "core/ZrXmlDefinitionsLoader.h"
#include "rtti/ZrRefObject.h"

#include <array>
#include <unordered_map>

class ZrEndOfSeasonContent : public ZrRefObject
{
public:
    static constexpr u32 NATION_COUNT = 11;
    static constexpr u32 RESULT_COUNT = 11;
    static constexpr u32 RESULT_USER_WON_CUP = 0;
    static constexpr u32 RESULT_GAME_OVER = 10;
    // "Content" elements one nation may hold; more are taken for a broken file.
    static constexpr u32 MAX_CONTENTS = 64;
    // The division type of the continental cup.
    static constexpr u32 DIVISION_TYPE_EUROPEAN_CUP = 3;
    // Texts of the "Nation" and "Result" attributes; their positions are the indexes.
    static const char16_t* const NATIONS[NATION_COUNT];
    static const char16_t* const RESULTS[RESULT_COUNT];

    struct Page
    {
        ZrString16 m_strTitle;
        ZrString16 m_strDescription;
        ZrString16 m_strImage;
    };
    using Pages = std::array<Page, RESULT_COUNT>;

    ZrEndOfSeasonContent();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Reads the file named by ENDOFSEASON_DATA_FILE; the definitions loader's result.
    bool Load();
    bool LoadFile(const ZrPath& path);

    // The page of the result for the nation of the division of the user squad's last match, handed to the
    // interface (the page it shows); false without an interface, a division or pages for the nation.
    bool Show(Page* interface, u32 result);
    // The same for a known nation index and division type.
    bool ShowFor(Page* interface, u32 nation, u32 divisionType, u32 result);

    // The pages of a nation index; null when the file gave none.
    const Pages* FindPages(u32 nation) const;
    u32 GetNationCount() const { return static_cast<u32>(m_kPages.size()); }

    // Index of the text in the list (exact comparison), or the count when it is not there.
    static u32 FindText(const char16_t* const* texts, u32 count, const ZrString16& text);

private:
    class Loader : public ZrXmlDefinitionsLoader
    {
    public:
        explicit Loader(ZrEndOfSeasonContent* content) : m_pContent(content) {}
        bool ParseNode(ZrXmlNode* node) override;

    private:
        bool ParseContent(const ZrXmlNode* node, Pages& pages);
        ZrEndOfSeasonContent* m_pContent;
    };

    std::unordered_map<u32, Pages> m_kPages;
    Loader m_kLoader;
};
