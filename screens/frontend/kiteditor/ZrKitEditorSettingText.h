// ZrKitEditorSettingText: the kit editor's settings that hold lists (animations, dressing meshes, shape meshes,
// colours) read as lines and comma-separated names, trimmed and bounded, since settings files are outside input.
#pragma once

#include "core/ZrLogger.h"
#include "platform/ZrTypes.h"

#include <string>
#include <vector>

namespace ZrKitEditorSettingText
{
constexpr u32 MAX_LINES = 64;
constexpr u32 MAX_LINE_LENGTH = 256;

// Trims " \n\r\t" at both ends.
inline std::string Trim(const std::string& text)
{
    const char* const blanks = " \n\r\t";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The pieces of text between separators, each trimmed; empty text gives one empty piece, as a split does. Past
// maxPieces, or for a piece longer than MAX_LINE_LENGTH, one line is logged naming the setting: the extra pieces are
// dropped and a long piece reads empty.
inline std::vector<std::string> Split(const char* text, char separator, u32 maxPieces, const char* setting)
{
    std::vector<std::string> pieces;
    const std::string all = text ? text : "";
    bool reported = false;
    size_t start = 0;
    for (;;) {
        const size_t end = all.find(separator, start);
        std::string piece = Trim(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (pieces.size() == maxPieces) {
            ZR_LOG_WARNING("%s holds more than %u entries; the rest are ignored\n", setting, maxPieces);
            break;
        }
        if (piece.size() > MAX_LINE_LENGTH) {
            if (!reported)
                ZR_LOG_WARNING("%s holds an entry longer than %u characters; it is ignored\n", setting,
                               MAX_LINE_LENGTH);
            reported = true;
            piece.clear();
        }
        pieces.push_back(piece);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return pieces;
}
} // namespace ZrKitEditorSettingText
