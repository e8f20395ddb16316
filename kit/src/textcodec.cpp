/*
 * Converts strings between a drawing's encoding and UTF-8, with characters the encoding lacks
 * written as \U+XXXX escapes. setCodePage picks either a table for the upper 128 bytes or a pair
 * of Qt converters, while m_utf8 overrides that choice in both directions. decode turns bytes into
 * UTF-8 first and expands escapes afterwards; encode goes the other way character by character.
 * Both append to out and leave what is there.
 */
#include "textcodec.h"

#include <QString>
#include <cstring>

#include "codepages/codepage_data.h"

namespace kit::detail {

namespace {

// Multi-byte code pages and the converter names that decode them.
struct MultiByte {
    const char* dxfName;
    const char* codec;
};
// Several names share a converter. An entry is used only if Qt can provide that converter at run
// time; otherwise setCodePage ends at its fallback.
const MultiByte kMultiByte[] = {
    {"ANSI_932", "Shift_JIS"}, {"DOS932", "Shift_JIS"}, {"ANSI_936", "GBK"},
    {"GB2312", "GB2312"},      {"ANSI_949", "EUC-KR"},  {"KSC5601", "EUC-KR"},
    {"ANSI_950", "Big5"},      {"BIG5", "Big5"},        {"ANSI_1361", "Johab"},
    {"JOHAB", "Johab"},
};

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Tells whether decoding would leave the text unchanged. A backslash counts against it, since it
// may begin an escape.
bool isAsciiPlain(std::string_view s)
{
    // Eight bytes at a time: any high bit, or a byte equal to the backslash (zero after the xor).
    constexpr uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    constexpr uint64_t kBackslashes = kOnes * uint64_t('\\');
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t w;
        // memcpy, because the text may start at any address and a direct 64-bit read could be
        // misaligned.
        std::memcpy(&w, s.data() + i, 8);
        const uint64_t x = w ^ kBackslashes;
        // A backslash byte is 0 after the xor; subtracting 1 gives 0xFF, whose high bit survives
        // the mask. For 'A' the xor gives 0x1D, and 0x1C & 0xE2 is 0, so nothing is reported.
        if ((w | ((x - kOnes) & ~x)) & kHighs)
            return false;
    }
    for (; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80 || c == '\\')
            return false;
    }
    return true;
}

// Replaces "\U+XXXX" escapes (surrogate pairs joined) in UTF-8 text.
void expandEscapes(std::string_view in, std::string& out)
{
    size_t i = 0;
    while (i < in.size()) {
        const char c = in[i];
        // An escape has seven characters, with its last digit at i + 6, so that position must
        // exist. If a digit is not hexadecimal, the backslash is copied as an ordinary character
        // and the scan goes on behind it.
        if (c == '\\' && i + 6 < in.size() + 0 && (in[i + 1] == 'U' || in[i + 1] == 'u') && in[i + 2] == '+') {
            int v = 0;
            bool ok = true;
            for (int k = 0; k < 4; ++k) {
                const int h = hexValue(in[i + 3 + size_t(k)]);
                if (h < 0) {
                    ok = false;
                    break;
                }
                v = v * 16 + h;
            }
            if (ok) {
                uint32_t cp = uint32_t(v);
                size_t used = 7;
                // A high surrogate is half a character; it is joined when a second complete
                // escape, ending at i + 13, follows directly.
                if (cp >= 0xD800 && cp <= 0xDBFF && i + 13 < in.size() + 0 && in[i + 7] == '\\'
                    && (in[i + 8] == 'U' || in[i + 8] == 'u') && in[i + 9] == '+') {
                    int lo = 0;
                    bool ok2 = true;
                    for (int k = 0; k < 4; ++k) {
                        const int h = hexValue(in[i + 10 + size_t(k)]);
                        if (h < 0) {
                            ok2 = false;
                            break;
                        }
                        lo = lo * 16 + h;
                    }
                    if (ok2 && lo >= 0xDC00 && lo <= 0xDFFF) {
                        // For D83D and DE00: 0x3D shifted by 10 is 0xF400, plus 0x200 and 0x10000
                        // gives U+1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + uint32_t(lo - 0xDC00);
                        used = 14;
                    }
                }
                // A zero would put a NUL into the text, and a surrogate without its partner has no
                // valid UTF-8 form. Both stay as the written escape, so no information is lost.
                if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) {
                    out.append(in.substr(i, used));
                } else {
                    appendUtf8(cp, out);
                }
                i += used;
                continue;
            }
        }
        out.push_back(c);
        ++i;
    }
}

// Length of a valid UTF-8 sequence at s[i], or 0.
int utf8Length(std::string_view s, size_t i)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int n;
    uint32_t cp;
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, and the bytes past the end are not
    // read.
    if (i + size_t(n) > s.size())
        return 0;
    for (int k = 1; k < n; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + size_t(k)]);
        if ((d & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (d & 0x3F);
    }
    // Rejects values written with more bytes than needed, surrogates and values above U+10FFFF. C1
    // 81 would decode to 0x41, which fits one byte, so it gives 0.
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))
        || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// Relies on n coming from utf8Length for the same position and checks nothing again. E2 82 AC with
// n = 3 gives 0x2, 0x82, then 0x20AC.
uint32_t decodeUtf8At(std::string_view s, size_t i, int n)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (n == 1)
        return c;
    uint32_t cp = n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < n; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
    return cp;
}

void appendEscape(uint32_t cp, std::string& out)
{
    char buf[16];
    // Four digits reach U+FFFF at most, so higher characters become two escapes: U+1F600 is
    // written as D83D and DE00, which expandEscapes joins again.
    if (cp > 0xFFFF) {
        const uint32_t v = cp - 0x10000;
        std::snprintf(buf, sizeof buf, "\\U+%04X", 0xD800 + (v >> 10));
        out.append(buf);
        std::snprintf(buf, sizeof buf, "\\U+%04X", 0xDC00 + (v & 0x3FF));
        out.append(buf);
        return;
    }
    std::snprintf(buf, sizeof buf, "\\U+%04X", cp);
    out.append(buf);
}

}  // namespace

// Expects a valid code point and does not check it. U+00E9 becomes C3 A9: the upper bits, 3, go
// into the first byte and the lower six, 0x29, into the second.
void appendUtf8(uint32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// Gives the single-byte path a table even if setCodePage is never called.
TextCodec::TextCodec() { m_table = codepages::find("ANSI_1252"); }
TextCodec::~TextCodec() = default;

void TextCodec::setCodePage(std::string_view name)
{
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
        name.remove_prefix(1);
    // A converter left from an earlier call would take precedence over the new table, because
    // decode and encode ask for it first.
    m_decoder.reset();
    m_encoder.reset();
    if (const codepages::Table* t = codepages::find(name)) {
        m_table = t;
        return;
    }
    for (const MultiByte& m : kMultiByte) {
        // A string_view need not end in a NUL, so the lengths are compared first and the
        // comparison is bounded.
        if (std::strlen(m.dxfName) == name.size() && qstrnicmp(m.dxfName, name.data(), name.size()) == 0) {
            // Stateless, so that an incomplete character at the end of one string does not run
            // into the next.
            auto dec = std::make_unique<QStringDecoder>(m.codec, QStringConverter::Flag::Stateless);
            auto enc = std::make_unique<QStringEncoder>(m.codec, QStringConverter::Flag::Stateless);
            if (dec->isValid() && enc->isValid()) {
                // m_table keeps its earlier value here; the UTF-8 path of decode still takes stray
                // bytes from it.
                m_decoder = std::move(dec);
                m_encoder = std::move(enc);
                return;
            }
        }
    }
    // Unknown names fall back to ANSI_1252, without an error.
    m_table = codepages::find("ANSI_1252");
}

void TextCodec::decode8Bit(std::string_view raw, std::string& out) const
{
    for (unsigned char c : raw) {
        if (c < 0x80) {
            out.push_back(char(c));
            continue;
        }
        uint32_t cp = m_table->upper[c - 0x80];
        if (cp == 0xFFFD)
            cp = c;  // undefined bytes keep their value, so they come back on writing
        appendUtf8(cp, out);
    }
}

bool TextCodec::needsDecoding(std::string_view raw)
{
    // When this is false, decode() would copy the bytes unchanged, so a caller can use them
    // directly.
    return !isAsciiPlain(raw);
}

void TextCodec::decode(std::string_view raw, std::string& out) const
{
    if (isAsciiPlain(raw)) {
        out.append(raw);
        return;
    }
    // Escapes are expanded after conversion, not before: in Shift_JIS, GBK and Big5 the byte of
    // the backslash can also be the second half of a character.
    std::string tmp;
    tmp.reserve(raw.size() + 8);
    if (m_utf8) {
        // UTF-8, with stray bytes of older writers taken from the code page.
        size_t i = 0;
        while (i < raw.size()) {
            const int n = utf8Length(raw, i);
            if (n > 0) {
                tmp.append(raw.substr(i, size_t(n)));
                i += size_t(n);
            } else {
                // Just one byte is taken, and the next is tried as UTF-8 again. In "caf" followed
                // by E9 the last byte is no complete sequence, so the code page supplies the
                // character.
                decode8Bit(raw.substr(i, 1), tmp);
                ++i;
            }
        }
    } else if (m_decoder) {
        const QString s = m_decoder->decode(QByteArrayView(raw.data(), qsizetype(raw.size())));
        const QByteArray u = s.toUtf8();
        tmp.append(u.constData(), size_t(u.size()));
    } else {
        decode8Bit(raw, tmp);
    }
    expandEscapes(tmp, out);
}

void TextCodec::encode(std::string_view utf8, std::string& out) const
{
    bool plain = true;
    for (unsigned char c : utf8) {
        if (c >= 0x80) {
            plain = false;
            break;
        }
    }
    if (plain || m_utf8) {
        out.append(utf8);
        return;
    }
    size_t i = 0;
    while (i < utf8.size()) {
        int n = utf8Length(utf8, i);
        // Malformed input costs one '?' per byte, and the scan resumes at the next byte.
        if (n <= 0) {
            out.push_back('?');
            ++i;
            continue;
        }
        const uint32_t cp = decodeUtf8At(utf8, i, n);
        i += size_t(n);
        if (cp < 0x80) {
            out.push_back(char(cp));
            continue;
        }
        if (m_encoder) {
            const QString s = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
            const QByteArray b = m_encoder->encode(s);
            // Some converters put "?" for a character they lack instead of reporting an error. A
            // real question mark is ASCII and was written above, so here it means failure.
            if (!m_encoder->hasError() && !b.isEmpty() && b != "?") {
                out.append(b.constData(), size_t(b.size()));
                continue;
            }
            // Clears the error, which would otherwise make the following characters look
            // unconvertible too.
            m_encoder->resetState();
            appendEscape(cp, out);
            continue;
        }
        bool found = false;
        for (int k = 0; k < 128; ++k) {
            const uint32_t t = m_table->upper[k];
            // The reverse of decode8Bit, including its undefined bytes: if 0x81 has no character
            // in the table, it was decoded to U+0081 and is written as byte 0x81 again.
            if (t == cp || (t == 0xFFFD && cp == uint32_t(0x80 + k))) {
                out.push_back(char(0x80 + k));
                found = true;
                break;
            }
        }
        if (!found)
            appendEscape(cp, out);
    }
}

}  // namespace kit::detail
