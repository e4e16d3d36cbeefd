#include "TextDecoding.h"

#include "Codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace docbridge {

bool isValidUtf8(std::string_view s)
{
    const auto *p = reinterpret_cast<const unsigned char *>(s.data());
    const unsigned char *const end = p + s.size();
    const auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            // After an ASCII character, maybe a run of them.
            while (end - p >= 8) {
                std::uint64_t eight;
                std::memcpy(&eight, p, 8);
                if ((eight & 0x8080808080808080ull) != 0)
                    break;
                p += 8;
            }
        } else if (c < 0xC2) {
            return false; // a continuation byte, or the lead of an overlong form
        } else if (c < 0xE0) {
            if (end - p < 2 || !continuation(p[1]))
                return false;
            p += 2;
        } else if (c < 0xF0) {
            // Not overlong (E0 80..9F), not a surrogate (ED A0..BF).
            if (end - p < 3 || !continuation(p[1]) || !continuation(p[2]) || (c == 0xE0 && p[1] < 0xA0)
                || (c == 0xED && p[1] >= 0xA0))
                return false;
            p += 3;
        } else if (c < 0xF5) {
            // Not overlong (F0 80..8F), not past U+10FFFF (F4 90..BF).
            if (end - p < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3])
                || (c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] >= 0x90))
                return false;
            p += 4;
        } else {
            return false;
        }
    }
    return true;
}

TextEncoding detectEncoding(Bytes b, std::size_t &bom)
{
    bom = 0;
    if (b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        bom = 3;
        return TextEncoding::Utf8;
    }
    if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        bom = 2;
        return TextEncoding::Utf16LE;
    }
    if (b.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        bom = 2;
        return TextEncoding::Utf16BE;
    }
    return isValidUtf8(std::string_view(reinterpret_cast<const char *>(b.data()), b.size())) ? TextEncoding::Utf8
                                                                                             : TextEncoding::Cp1251;
}

// Decoded in one sized buffer, runs of ASCII eight bytes at a time, checked
// as isValidUtf8 checks it on the way.
bool appendUtf8(std::string_view s, std::u16string &out)
{
    const std::size_t from = out.size();
    out.resize(from + s.size());
    const auto *p = reinterpret_cast<const unsigned char *>(s.data());
    const unsigned char *const end = p + s.size();
    char16_t *o = out.data() + from;
    const auto fail = [&] {
        out.resize(from);
        return false;
    };
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            *o++ = c;
            ++p;
            // After an ASCII character, maybe a run of them.
            while (end - p >= 8) {
                std::uint64_t eight;
                std::memcpy(&eight, p, 8);
                if ((eight & 0x8080808080808080ull) != 0)
                    break;
                for (int k = 0; k < 8; ++k)
                    o[k] = char16_t(p[k]);
                o += 8;
                p += 8;
            }
        } else if ((c & 0xE0) == 0xC0) {
            if (end - p < 2 || (p[1] & 0xC0) != 0x80 || c < 0xC2)
                return fail();
            *o++ = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if ((c & 0xF0) == 0xE0) {
            if (end - p < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80)
                return fail();
            const char32_t cp = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
            if (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000))
                return fail();
            *o++ = char16_t(cp);
            p += 3;
        } else if ((c & 0xF8) == 0xF0) {
            if (end - p < 4 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80)
                return fail();
            char32_t cp = ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
            if (cp < 0x10000 || cp > 0x10FFFF)
                return fail();
            cp -= 0x10000;
            *o++ = char16_t(0xD800 + (cp >> 10));
            *o++ = char16_t(0xDC00 + (cp & 0x3FF));
            p += 4;
        } else {
            return fail();
        }
    }
    out.resize(std::size_t(o - out.data()));
    return true;
}

namespace {

bool decodeUtf8(std::string_view s, std::u16string &out)
{
    out.clear();
    return appendUtf8(s, out);
}

} // namespace

std::u16string decodeText(Bytes b)
{
    std::size_t bom = 0;
    // Without a byte order mark of UTF-16, the text is UTF-8 when it decodes
    // as UTF-8, in one pass.
    const bool utf16 = b.size() >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF));
    if (!utf16) {
        bom = b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF ? 3 : 0;
        const std::string_view bytes(reinterpret_cast<const char *>(b.data()) + bom, b.size() - bom);
        std::u16string out;
        if (decodeUtf8(bytes, out))
            return out;
        if (bom == 0)
            return decodeCp1251(bytes);
    }
    const TextEncoding encoding = detectEncoding(b, bom);
    const std::string_view bytes(reinterpret_cast<const char *>(b.data()) + bom, b.size() - bom);
    switch (encoding) {
    case TextEncoding::Utf8: return utf8ToUtf16(bytes);
    case TextEncoding::Cp1251: return decodeCp1251(bytes);
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        std::u16string out(bytes.size() / 2, u'\0');
        const bool le = encoding == TextEncoding::Utf16LE;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const unsigned char a = static_cast<unsigned char>(bytes[2 * i]);
            const unsigned char c = static_cast<unsigned char>(bytes[2 * i + 1]);
            out[i] = le ? char16_t(a | (c << 8)) : char16_t((a << 8) | c);
        }
        return out;
    }
    }
    return {};
}

// The result replaces what out held. When iconv does not know the name, out is left as it was, so
// a caller can fall back to another decoding.
bool decodeCharset(std::string_view charset, std::string_view bytes, std::u16string &out)
{
    std::string name;
    for (char c : charset)
        name.push_back(c >= 'a' && c <= 'z' ? char(c - 32) : c);
    if (name == "UTF-8" || name == "UTF8") {
        out = utf8ToUtf16(bytes);
        return true;
    }
    if (name == "WINDOWS-1251" || name == "CP1251" || name == "WIN-1251") {
        out = decodeCp1251(bytes);
        return true;
    }
    // The target names its byte order, so iconv writes no mark of its own and the low byte comes
    // first in each pair below.
    iconv_t cd = iconv_open("UTF-16LE", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    out.clear();
    out.reserve(bytes.size());
    char *in = const_cast<char *>(bytes.data());
    std::size_t inLeft = bytes.size();
    char buffer[4096];
    while (inLeft > 0) {
        char *o = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
        // Taken at once, because the push_back calls below may allocate and change errno.
        const int err = errno;
        const std::size_t produced = (sizeof buffer - outLeft) / 2;
        for (std::size_t i = 0; i < produced; ++i)
            out.push_back(char16_t(static_cast<unsigned char>(buffer[2 * i])
                                   | (static_cast<unsigned char>(buffer[2 * i + 1]) << 8)));
        // E2BIG only says that the buffer is full: in and inLeft have moved on, and the next round
        // continues from there.
        if (r == static_cast<std::size_t>(-1) && err != E2BIG) {
            // A byte the charset cannot decode, or a sequence cut short.
            out.push_back(u'\uFFFD');
            // Stepping over one byte makes sure that the loop ends even when every byte is bad.
            ++in;
            --inLeft;
            // Puts a charset with shift states back into its initial state before the next byte is
            // tried.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return true;
}

} // namespace docbridge
