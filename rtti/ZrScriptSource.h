// ZrScriptSource: the identifier rewrite run before every script load, so that names holding "!", "$", "&" and "|"
// (the mangled class and static names) reach the stock Lua lexer as plain identifiers.
#pragma once

#include "core/ZrString.h"

class ZrScriptSource
{
public:
    // Every special character inside an identifier becomes ESCAPE followed by one letter. Sources that already use
    // the escape inside an identifier are refused, so no other identifier can collide with a rewritten one.
    static constexpr char ESCAPE[] = "__Zr";
    static constexpr u32 ESCAPE_LENGTH = 4;

    // Rewrites count bytes of source into a new allocator block (*out, *outCount; free with ZrAllocator::Free).
    // Newlines, strings, comments and numbers are kept byte for byte; binary chunks are copied unchanged.
    // False (logged, chunk named in the log) when the source holds the escape or memory runs out.
    static bool Rewrite(const char* source, u32 count, const char* chunkName, char** out, u32* outCount);
    // The identifier form of a name ("A!B" -> "A__ZrBB").
    static void Escape(const char* name, u32 length, ZrString8& out);
    // Turns escapes back into their characters, for names and error texts shown to people.
    static void Unescape(ZrString8& text);
    // Unescape of a C string into out.
    static void Unescape(const char* text, u32 length, ZrString8& out);
    // Both directions into a caller's buffer (terminated); false when it does not fit. No allocation, so the
    // bridge can use them between Lua calls that may raise.
    static bool UnescapeInto(const char* text, u32 length, char* out, u32 capacity, u32* outLength);
    static bool EscapeInto(const char* text, u32 length, char* out, u32 capacity, u32* outLength);
    static bool IsSpecial(char c) { return c == '!' || c == '$' || c == '&' || c == '|'; }
};
