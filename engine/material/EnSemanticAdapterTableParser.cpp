// EnSemanticAdapterTableParser: the annotation's tokens and entries, characters classified as in the C locale.
#include "engine/material/EnSemanticAdapterTableParser.h"

#include <cstring>

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
} // namespace

void EnSemanticAdapterTableParser::NextToken()
{
    m_uTokenStart = m_uPosition;
    m_eToken = TOKEN_NONE;
    for (char c; (c = m_pcText[m_uPosition]) != 0;) {
        if (m_eToken == TOKEN_NUMBER) {
            if (!IsDigit(c))
                return;
            ++m_uPosition;
        } else if (m_eToken == TOKEN_IDENTIFIER) {
            if (!IsLetter(c) && !IsDigit(c))
                return;
            ++m_uPosition;
        } else if (IsBlank(c)) {
            ++m_uTokenStart;
            ++m_uPosition;
        } else if (IsDigit(c) || IsLetter(c)) {
            m_eToken = IsDigit(c) ? TOKEN_NUMBER : TOKEN_IDENTIFIER;
            ++m_uPosition;
        } else {
            m_eToken = c == ':' ? TOKEN_COLON : c == ';' ? TOKEN_SEMICOLON : c == '@' ? TOKEN_AT : TOKEN_OTHER;
            ++m_uPosition;
            return;
        }
    }
    if (m_eToken == TOKEN_NONE)
        m_eToken = TOKEN_END;
}

bool EnSemanticAdapterTableParser::Accept(EToken kind)
{
    if (m_eToken != kind)
        return false;
    NextToken();
    return true;
}

// Digits past the limit are refused rather than wrapped: a long run of digits cannot pass as a small number.
bool EnSemanticAdapterTableParser::ParseNumber(u32* value)
{
    if (m_eToken != TOKEN_NUMBER)
        return false;
    u32 number = 0;
    for (u32 i = m_uTokenStart; i < m_uPosition; ++i) {
        number = number * 10 + u32(m_pcText[i] - '0');
        if (number > MAX_NUMBER)
            return false;
    }
    *value = number;
    NextToken();
    return true;
}

bool EnSemanticAdapterTableParser::ParseIdentifier(EnFixedString* name)
{
    if (m_eToken != TOKEN_IDENTIFIER)
        return false;
    const u32 length = m_uPosition - m_uTokenStart;
    char buffer[256];
    if (length < sizeof(buffer)) {
        std::memcpy(buffer, m_pcText + m_uTokenStart, length);
        buffer[length] = 0;
        *name = buffer;
    } else {
        char* copy = static_cast<char*>(EnMemMalloc(length + 1));
        std::memcpy(copy, m_pcText + m_uTokenStart, length);
        copy[length] = 0;
        *name = copy;
        EnMemFree(copy);
    }
    NextToken();
    return true;
}

bool EnSemanticAdapterTableParser::ParseSemantic(EnFixedString* name, u32* index)
{
    EnFixedString parsed;
    if (!ParseIdentifier(&parsed))
        return false;
    u32 number = 0;
    if (Accept(TOKEN_COLON) && (!ParseNumber(&number) || number > MAX_SEMANTIC_INDEX))
        return false;
    *name = parsed;
    *index = number;
    return true;
}

bool EnSemanticAdapterTableParser::ParseEntry(EnSemanticAdapterTable* table)
{
    u32 count = 0;
    if (!ParseNumber(&count) || count < 1 || count > MAX_COMPONENTS)
        return false;
    EnFixedString generic;
    u32 genericIndex = 0;
    if (!ParseSemantic(&generic, &genericIndex))
        return false;
    EnFixedString renderer = generic;
    u32 rendererIndex = genericIndex;
    u32 position = 0;
    if (Expect(TOKEN_IDENTIFIER)) {
        if (!ParseSemantic(&renderer, &rendererIndex))
            return false;
        if (Accept(TOKEN_AT) && (!ParseNumber(&position) || position > MAX_SHARED_POSITION))
            return false;
    }
    const u32 index = table->GetFreeEntry();
    table->SetComponentCount(index, static_cast<u8>(count));
    table->SetGenericSemantic(index, generic, static_cast<u8>(genericIndex));
    table->SetRendererSemantic(index, renderer, static_cast<u8>(rendererIndex));
    table->SetSharedRendererSemanticPosition(index, static_cast<u8>(position));
    return true;
}

bool EnParseSemanticAdapterTable(const char* text, EnSemanticAdapterTable* table)
{
    if (!text || !table)
        return false;
    EnSemanticAdapterTableParser parser(text);
    for (;;) {
        parser.NextToken();
        if (parser.Expect(EnSemanticAdapterTableParser::TOKEN_END))
            return true;
        if (!parser.ParseEntry(table))
            return false;
        if (parser.Expect(EnSemanticAdapterTableParser::TOKEN_END))
            return true;
        if (!parser.Expect(EnSemanticAdapterTableParser::TOKEN_SEMICOLON))
            return false;
    }
}
