// ZrScriptSource: a small Lua-aware scanner that skips strings, long strings, comments and numbers and rewrites
// the special characters of identifiers.
#include "rtti/ZrScriptSource.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"

#include <cstring>

namespace
{
const char s_acSpecial[4] = {'!', '$', '&', '|'};
const char s_acCode[4] = {'B', 'D', 'A', 'P'};

// Locale-independent classes, as the lexer sees them.
bool IsAlpha(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsIdentStart(char c)
{
    return IsAlpha(c) || c == '_' || ZrScriptSource::IsSpecial(c);
}
bool IsIdentChar(char c)
{
    return IsIdentStart(c) || IsDigit(c);
}

char CodeOf(char c)
{
    for (u32 i = 0; i < 4; ++i)
        if (s_acSpecial[i] == c)
            return s_acCode[i];
    return 0;
}

// At s[i] == '[': the level of a long bracket "[==[" or -1.
i64 LongBracketLevel(const char* s, u64 n, u64 i)
{
    u64 j = i + 1;
    i64 level = 0;
    while (j < n && s[j] == '=') {
        ++j;
        ++level;
    }
    return (j < n && s[j] == '[') ? level : -1;
}

// Index just past the closing bracket of a long string or comment opened at i, or n when it is not closed.
u64 SkipLong(const char* s, u64 n, u64 i, i64 level)
{
    u64 j = i + static_cast<u64>(level) + 2;
    while (j < n) {
        if (s[j] == ']') {
            u64 k = j + 1;
            i64 l = 0;
            while (k < n && s[k] == '=') {
                ++k;
                ++l;
            }
            if (l == level && k < n && s[k] == ']')
                return k + 1;
            j = k;
        } else {
            ++j;
        }
    }
    return n;
}
} // namespace

bool ZrScriptSource::Rewrite(const char* source, u32 count, const char* chunkName, char** out, u32* outCount)
{
    *out = nullptr;
    *outCount = 0;
    if (!source)
        count = 0;
    // Worst case: every byte a special character of an identifier.
    u64 capacity = static_cast<u64>(count) * (ESCAPE_LENGTH + 1) + 1;
    if (capacity > 0x7FFFFFFFu) {
        ZR_LOG_ERROR("ZrScriptSource::Rewrite: script '%s' is too large\n", chunkName ? chunkName : "?");
        return false;
    }
    char* buffer = static_cast<char*>(ZrAllocator::Alloc(static_cast<u32>(capacity), 8));
    if (!buffer) {
        ZR_LOG_ERROR("ZrScriptSource::Rewrite: out of memory for script '%s'\n", chunkName ? chunkName : "?");
        return false;
    }
    const char* s = source;
    u64 n = count;
    u64 o = 0;
    // Binary chunks start with the escape character of the Lua signature.
    if (n > 0 && s[0] == '\x1b') {
        std::memcpy(buffer, s, n);
        *out = buffer;
        *outCount = static_cast<u32>(n);
        return true;
    }
    u64 i = 0;
    while (i < n) {
        char c = s[i];
        u64 end = i + 1;
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            i64 level = (i + 2 < n && s[i + 2] == '[') ? LongBracketLevel(s, n, i + 2) : -1;
            if (level >= 0) {
                end = SkipLong(s, n, i + 2, level);
            } else {
                end = i + 2;
                while (end < n && s[end] != '\n' && s[end] != '\r')
                    ++end;
            }
        } else if (c == '[') {
            i64 level = LongBracketLevel(s, n, i);
            if (level >= 0)
                end = SkipLong(s, n, i, level);
        } else if (c == '"' || c == '\'') {
            end = i + 1;
            while (end < n && s[end] != c && s[end] != '\n' && s[end] != '\r')
                end += (s[end] == '\\') ? 2 : 1;
            if (end < n && s[end] == c)
                ++end;
            if (end > n)
                end = n;
        } else if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(s[i + 1]))) {
            // As the lexer reads numerals: digits and dots, an exponent sign, then letters, digits and '_'.
            end = i;
            while (end < n && (IsDigit(s[end]) || s[end] == '.'))
                ++end;
            if (end < n && (s[end] == 'e' || s[end] == 'E')) {
                ++end;
                if (end < n && (s[end] == '+' || s[end] == '-'))
                    ++end;
            }
            while (end < n && (IsAlpha(s[end]) || IsDigit(s[end]) || s[end] == '_'))
                ++end;
        } else if (IsIdentStart(c)) {
            end = i;
            while (end < n && IsIdentChar(s[end]))
                ++end;
            u64 length = end - i;
            for (u64 k = i; k + ESCAPE_LENGTH <= end; ++k) {
                if (std::memcmp(s + k, ESCAPE, ESCAPE_LENGTH) == 0) {
                    ZR_LOG_ERROR("ZrScriptSource::Rewrite: script '%s' uses the reserved name part '%s'\n",
                                 chunkName ? chunkName : "?", ESCAPE);
                    ZrAllocator::Free(buffer);
                    return false;
                }
            }
            for (u64 k = 0; k < length; ++k) {
                char ch = s[i + k];
                if (IsSpecial(ch)) {
                    std::memcpy(buffer + o, ESCAPE, ESCAPE_LENGTH);
                    o += ESCAPE_LENGTH;
                    buffer[o++] = CodeOf(ch);
                } else {
                    buffer[o++] = ch;
                }
            }
            i = end;
            continue;
        }
        std::memcpy(buffer + o, s + i, end - i);
        o += end - i;
        i = end;
    }
    buffer[o] = 0;
    *out = buffer;
    *outCount = static_cast<u32>(o);
    return true;
}

void ZrScriptSource::Escape(const char* name, u32 length, ZrString8& out)
{
    out.Clear();
    for (u32 i = 0; i < length; ++i) {
        char c = name[i];
        if (IsSpecial(c)) {
            out.Append(ESCAPE, ESCAPE_LENGTH);
            char code = CodeOf(c);
            out.Append(&code, 1);
        } else {
            out.Append(&c, 1);
        }
    }
}

void ZrScriptSource::Unescape(const char* text, u32 length, ZrString8& out)
{
    out.Clear();
    u32 start = 0;
    for (u32 i = 0; i + ESCAPE_LENGTH < length; ++i) {
        if (std::memcmp(text + i, ESCAPE, ESCAPE_LENGTH) != 0)
            continue;
        char code = text[i + ESCAPE_LENGTH];
        for (u32 k = 0; k < 4; ++k) {
            if (s_acCode[k] == code) {
                out.Append(text + start, i - start);
                out.Append(&s_acSpecial[k], 1);
                start = i + ESCAPE_LENGTH + 1;
                i = start - 1;
                break;
            }
        }
    }
    out.Append(text + start, length - start);
}

void ZrScriptSource::Unescape(ZrString8& text)
{
    ZrString8 copy;
    Unescape(text.CStr(), text.Length(), copy);
    text = copy;
}

bool ZrScriptSource::UnescapeInto(const char* text, u32 length, char* out, u32 capacity, u32* outLength)
{
    u32 o = 0;
    for (u32 i = 0; i < length; ++i) {
        char c = text[i];
        if (i + ESCAPE_LENGTH < length && std::memcmp(text + i, ESCAPE, ESCAPE_LENGTH) == 0) {
            char code = text[i + ESCAPE_LENGTH];
            for (u32 k = 0; k < 4; ++k) {
                if (s_acCode[k] == code) {
                    c = s_acSpecial[k];
                    i += ESCAPE_LENGTH;
                    break;
                }
            }
        }
        if (o + 1 >= capacity)
            return false;
        out[o++] = c;
    }
    if (o >= capacity)
        return false;
    out[o] = 0;
    *outLength = o;
    return true;
}

bool ZrScriptSource::EscapeInto(const char* text, u32 length, char* out, u32 capacity, u32* outLength)
{
    u32 o = 0;
    for (u32 i = 0; i < length; ++i) {
        char c = text[i];
        u32 need = IsSpecial(c) ? ESCAPE_LENGTH + 1 : 1;
        if (o + need + 1 > capacity)
            return false;
        if (IsSpecial(c)) {
            std::memcpy(out + o, ESCAPE, ESCAPE_LENGTH);
            o += ESCAPE_LENGTH;
            out[o++] = CodeOf(c);
        } else {
            out[o++] = c;
        }
    }
    if (o >= capacity)
        return false;
    out[o] = 0;
    *outLength = o;
    return true;
}
