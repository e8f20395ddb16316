#pragma once
// Texts of DXF files: decoding the bytes of a file into UTF-8 (code page of older files,
// UTF-8 of R2007+, "\U+XXXX" escapes) and encoding UTF-8 back for writing.
#include <QStringDecoder>
#include <QStringEncoder>
#include <memory>
#include <string>
#include <string_view>

namespace codepages {
struct Table;
}

namespace kit::detail {


class TextCodec {
public:
    TextCodec();
    ~TextCodec();
    // "ANSI_1252" and the other $DWGCODEPAGE names; unknown names fall back to ANSI_1252.
    void setCodePage(std::string_view name);
    // Files of R2007 and later are UTF-8.
    void setUtf8(bool yes) { m_utf8 = yes; }
    bool isUtf8() const { return m_utf8; }

    // False when raw file bytes are their own UTF-8 form (plain ASCII without escapes).
    static bool needsDecoding(std::string_view raw);
    // Appends the UTF-8 form of raw file bytes to out.
    void decode(std::string_view raw, std::string& out) const;
    // Appends the file form of a UTF-8 text: UTF-8 for Unicode files, else the code page with
    // "\U+XXXX" for characters it lacks.
    void encode(std::string_view utf8, std::string& out) const;

private:
    void decode8Bit(std::string_view raw, std::string& out) const;
    bool m_utf8 = false;
    const codepages::Table* m_table = nullptr;  // 8-bit code pages
    mutable std::unique_ptr<QStringDecoder> m_decoder;  // multi-byte code pages
    mutable std::unique_ptr<QStringEncoder> m_encoder;
};

// Appends the UTF-8 bytes of a code point.
void appendUtf8(uint32_t cp, std::string& out);

}  // namespace kit::detail
