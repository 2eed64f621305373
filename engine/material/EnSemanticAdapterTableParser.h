// EnSemanticAdapterTableParser: reads the SemanticAdapterTable annotation of an effect technique, entries such as
// "2 UV:1 TEX:3@2" separated by semicolons, into a semantic adapter table. The text comes from effect files.
#pragma once

#include "engine/material/EnSemanticAdapterTable.h"

class EnSemanticAdapterTableParser
{
public:
    enum EToken : u32
    {
        TOKEN_NONE = 0,
        TOKEN_OTHER = 1,
        TOKEN_NUMBER = 2,
        TOKEN_COLON = 3,
        TOKEN_SEMICOLON = 4,
        TOKEN_AT = 5,
        TOKEN_IDENTIFIER = 6,
        TOKEN_END = 7,
    };
    // Numbers above this are refused: counts, indexes and positions need three digits at most.
    static constexpr u32 MAX_NUMBER = 0xFFFF;
    static constexpr u32 MAX_SEMANTIC_INDEX = 255;
    static constexpr u32 MAX_COMPONENTS = 4;
    static constexpr u32 MAX_SHARED_POSITION = 3;

    // The text is not copied: it must outlive the parse.
    explicit EnSemanticAdapterTableParser(const char* text) : m_pcText(text) {}

    void NextToken();
    bool Expect(EToken kind) const { return m_eToken == kind; }
    bool Accept(EToken kind);
    bool ParseNumber(u32* value);
    bool ParseIdentifier(EnFixedString* name);
    // An identifier, optionally ":" and an index; the outputs are written only on success.
    bool ParseSemantic(EnFixedString* name, u32* index);
    // One entry; the table changes only when the whole entry is valid.
    bool ParseEntry(EnSemanticAdapterTable* table);

    EToken GetToken() const { return m_eToken; }
    u32 GetTokenStart() const { return m_uTokenStart; }
    u32 GetPosition() const { return m_uPosition; }

private:
    const char* m_pcText;
    u32 m_uTokenStart = 0;
    u32 m_uPosition = 0;
    EToken m_eToken = TOKEN_NONE;
};

// The whole text; false for a null text or at the first fault, with the entries read before it kept.
bool EnParseSemanticAdapterTable(const char* text, EnSemanticAdapterTable* table);
