/*
 * Reads and writes text-style records by group code, with kStyle naming the subclass a written
 * group belongs to. The TrueType data goes another way: it is unpacked from the extended data into
 * a struct and packed back from it, and the property copy chains these two steps. A new record
 * starts with both font files empty.
 */
#include "operations/text_style_records.h"

#include "kit/database.h"
#include "kit/ops/services.h"

namespace {

constexpr std::string_view kStyle = "AcDbTextStyleTableRecord";
const QString kAcad = QStringLiteral("ACAD");

// The bits of the description's flags (group 1071 of the extended data).
constexpr int64_t kItalic = 0x1000000;
constexpr int64_t kBold = 0x2000000;

// Takes only the masked bits from the source and keeps the target's others: mask 4, source 5 and
// target 64 give 68.
void copyInt(const kit::TextStyleTableRecord* from, kit::TextStyleTableRecord* to, int code, int mask)
{
    const int64_t value = (to->getInt(code) & ~int64_t(mask)) | (from->getInt(code) & mask);
    to->setInt(code, value, kStyle);
}

}  // namespace

TrueTypeDescription GetTrueTypeDescription(const kit::TextStyleTableRecord* style)
{
    TrueTypeDescription d;
    const kit::TagList x = style->xdata(kAcad);
    const int face = x.find(1000);
    // Without a typeface the flags are not read; the empty result makes SetTrueTypeDescription
    // clear the data.
    if (face < 0)
        return d;
    d.typeface = x.toString(face);
    const int flags = x.find(1071);
    if (flags >= 0) {
        // For example 0x2000122 gives bold, not italic, character set 1 and pitch and family 0x22.
        const int64_t f = x.toInt(flags);
        d.italic = f & kItalic;
        d.bold = f & kBold;
        d.charset = int((f >> 8) & 0xff);
        d.pitchAndFamily = int(f & 0xff);
    }
    return d;
}

void SetTrueTypeDescription(kit::TextStyleTableRecord* style, const TrueTypeDescription& d)
{
    if (d.typeface.isEmpty()) {
        style->setXData(kAcad, kit::TagList());
        return;
    }
    // Extended data belongs to a registered application, so the name is registered before the data
    // is attached.
    kit::addRegisteredApp(style->database(), kAcad);
    kit::TagList x;
    x.appendString(1000, d.typeface);
    // The masks keep both numbers within their own byte, so neither can reach the bits of its
    // neighbour.
    x.appendInt(1071, (d.italic ? kItalic : 0) | (d.bold ? kBold : 0) | (int64_t(d.charset & 0xff) << 8) |
                          (d.pitchAndFamily & 0xff));
    style->setXData(kAcad, x);
}

void SetTextStyleFontFile(kit::TextStyleTableRecord* style, const QString& fileName)
{
    style->setString(3, fileName, kStyle);
}

void SetTextStyleBigFontFile(kit::TextStyleTableRecord* style, const QString& fileName)
{
    style->setString(4, fileName, kStyle);
}

void CopyTextStyleProperties(const kit::TextStyleTableRecord* from, kit::TextStyleTableRecord* to, int what)
{
    if (what & kCopyBigFont)
        SetTextStyleBigFontFile(to, from->bigFontFileName());
    // Without kCopyShapeFlag the target keeps its own bit 1.
    copyInt(from, to, 70, (what & kCopyShapeFlag) ? 1 | 4 : 4);  // shape file, vertical
    copyInt(from, to, 71, 2 | 4);                                // backwards, upside down
    to->setDouble(50, from->getDouble(50), kStyle);              // obliquing angle (degrees)
    to->setDouble(42, from->priorSize(), kStyle);
    to->setDouble(40, from->textSize(), kStyle);
    to->setDouble(41, from->xScale(), kStyle);
    // A source without a typeface also clears the target's description.
    if (what & kCopyTrueType)
        SetTrueTypeDescription(to, GetTrueTypeDescription(from));
}

kit::TextStyleTableRecord* NewTextStyle(kit::Database& db, const QString& name)
{
    auto* style = db.create<kit::TextStyleTableRecord>();
    style->setName(name);
    style->setInt(70, 0, kStyle);
    // Height 0 means not fixed: the texts bring their own.
    style->setDouble(40, 0.0, kStyle);
    style->setDouble(41, 1.0, kStyle);
    style->setDouble(50, 0.0, kStyle);
    style->setInt(71, 0, kStyle);
    style->setDouble(42, 2.5, kStyle);
    style->setString(3, QString(), kStyle);
    style->setString(4, QString(), kStyle);
    return style;
}
