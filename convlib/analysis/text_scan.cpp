// The text and special-character scan: every text with the characters it holds, its "%%nnn"
// codes and control codes, its height, its text style and that style's font.
#include "analysis/analysis.h"

#include "kit/database.h"
#include "kit/ops/explode.h"

#include <vector>

namespace {

// The five control codes in the order of the control-code list.
constexpr const char16_t* kControlCodes[5] = {u"%%c", u"%%d", u"%%p", u"%%u", u"%%o"};

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

void ZelAnalysis::ScanTextEntity(kit::Entity* entity, kit::BlockTableRecord* block)
{
    kit::ObjectId styleId;
    bool hasHeight = false;
    double height = 0.0;

    if (auto* text = kit::cast<kit::Text>(entity)) {
        styleId = text->textStyleId();
        height = text->height();
        hasHeight = true;
        ScanTextCharacters(text->textString());
    } else if (auto* mtext = kit::cast<kit::MText>(entity)) {
        // The multiline text is scanned through its TEXT fragments, not through its contents
        // with their formatting codes: the fragments go into the block being scanned, each TEXT
        // fragment is scanned and erased (the drawing is never saved by an analysis).
        styleId = mtext->textStyleId();
        std::vector<kit::Entity*> parts;
        kit::explode(mtext, parts);
        for (kit::Entity* part : parts) {
            block->appendEntity(part);
            if (auto* fragment = kit::cast<kit::Text>(part)) {
                ScanTextCharacters(fragment->textString());
                fragment->erase();
            }
        }
    } else if (auto* arcText = kit::cast<kit::ArcAlignedText>(entity)) {
        styleId = arcText->textStyleId();
        ScanTextCharacters(arcText->textString());
    }

    // A text whose style the table lacks names no style and no font.
    if (const auto* style = styleId.as<kit::TextStyleTableRecord>()) {
        const QString styleName = style->name();
        const QString fontName = style->fileName();
        if (!styleName.isEmpty()) {
            const auto found = m_textStyleIndex.constFind(styleName);
            if (found != m_textStyleIndex.constEnd())
                m_arrTextStyles[*found].used = true;
        }
        if (!fontName.isEmpty() && !m_fontSet.contains(fontName)) {
            m_fontSet.insert(fontName);
            m_arrFonts.append(fontName);
        }
    }
    if (hasHeight && m_heightSet.insert(height).second)
        m_arrTextHeights.append(height);
}

void ZelAnalysis::ScanTextCharacters(const QString& text)
{
    if (!m_textSet.contains(text)) {
        m_textSet.insert(text);
        m_arrTexts.append(text);
    }

    const qsizetype length = text.size();
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype k = 0; k < length; ++k)
        m_arrSpecialChars[units[k] & 0xFF].chars.record(text, static_cast<uint32_t>(k + 1));

    if (!text.contains(QStringLiteral("%%")))
        return;

    // "%%" and three digits name a character code; codes 32 to 255 count, each once per text at
    // its first place. One walk finds the first place of every code.
    std::array<bool, 256> seen{};
    for (qsizetype i = 0; i + 4 < length; ++i) {
        if (units[i] != u'%' || units[i + 1] != u'%' || !isDigit(text[i + 2]) || !isDigit(text[i + 3]) ||
            !isDigit(text[i + 4]))
            continue;
        const int code = (units[i + 2] - u'0') * 100 + (units[i + 3] - u'0') * 10 + (units[i + 4] - u'0');
        if (code < 32 || code > 255 || seen[code])
            continue;
        seen[code] = true;
        m_arrSpecialChars[code].codes.record(text, static_cast<uint32_t>(i + 1));
    }

    for (int i = 0; i < 5; ++i) {
        const qsizetype at = text.indexOf(QStringView(kControlCodes[i]));
        if (at >= 0)
            m_arrControlCodes[i].codes.record(text, static_cast<uint32_t>(at + 1));
    }
}
