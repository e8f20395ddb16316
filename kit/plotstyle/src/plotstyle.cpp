/*
 * Loads, edits and saves plot-style tables. Loading runs from the signature through the header
 * counts and zlib inflation to a text tree, and indexStyles then collects the style blocks; saving
 * writes the same tree out and compresses it. The getters and setStyle work on that tree directly,
 * so an edit needs no separate commit before toBytes. m_styles holds plain pointers to nodes that
 * m_root owns, so it has to be rebuilt whenever m_root is replaced.
 */
#include "kit/plotstyle.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <zlib.h>

#include "kit/color.h"
#include "kit/error.h"
#include "plotstyle_text.h"
#include "../../src/atomic_save.h"

namespace kit {

namespace {

// The signature line of each kind, 48 bytes with its codec name.
constexpr char kCtbSignature[] = "PIAFILEVERSION_2.0,CTBVER1,compress\r\npmzlibcodec";
constexpr char kStbSignature[] = "PIAFILEVERSION_2.0,STBVER1,compress\r\npmzlibcodec";
// Leaves out the terminating zero. The STB signature has the same length, so this one size and the
// header offsets built on it serve both kinds.
constexpr qsizetype kSignatureSize = sizeof(kCtbSignature) - 1;
constexpr qsizetype kHeaderSize = kSignatureSize + 12;  // checksum, text size, stream size
constexpr uint32_t kMaxTextSize = 16u << 20;             // real tables hold a few kilobytes

// Blanks around the number are accepted. Empty text, other characters or a value outside the range
// of int give the fallback instead of an error.
int toInt(const QByteArray& v, int fallback)
{
    bool ok = false;
    const int i = v.trimmed().toInt(&ok);
    return ok ? i : fallback;
}

}  // namespace

int PlotStyleColor::colorIndex() const
{
    // Has to come before the switch: 0xC3FFFFFF carries the method kIndex and would otherwise come
    // out as index 255.
    if (isObjectColor())
        return 256;
    switch (method()) {
    case kByLayer: return 256;
    case kByBlock: return 0;
    case kTrueColor: return rgbToIndex((uint32_t(red()) << 16) | (uint32_t(green()) << 8) | uint32_t(blue()));
    default: {
        // Methods other than the three above land here too and are read as an index in the low
        // byte: 0xC3000005 gives 5. A low byte of 0 is no usable index and counts as the object's
        // colour.
        const int index = int(uint32_t(value) & 0xFF);
        return index >= 1 && index <= 255 ? index : 256;
    }
    }
}

PlotStyleColor PlotStyleColor::fromRgb(int r, int g, int b)
{
    PlotStyleColor c;
    // Each channel keeps only its low eight bits, so 256 wraps to 0 rather than being clamped.
    // (255, 128, 0) gives 0xC2FF8000, which is negative as an int32_t and is written to the text
    // as -1023442944.
    c.value = int32_t((uint32_t(kTrueColor) << 24) | (uint32_t(r & 0xFF) << 16) | (uint32_t(g & 0xFF) << 8)
                      | uint32_t(b & 0xFF));
    return c;
}

PlotStyleTable::PlotStyleTable() : m_root(std::make_unique<Node>()) { m_root->block = true; }
// Defaulted here and not in the header, because destroying or moving the unique_ptr needs the
// complete Node, which plotstyle_text.h defines.
PlotStyleTable::~PlotStyleTable() = default;
// Moving hands over the tree without relocating its nodes, so the pointers in m_styles stay valid
// in the new owner. The source is left without a root.
PlotStyleTable::PlotStyleTable(PlotStyleTable&&) noexcept = default;
PlotStyleTable& PlotStyleTable::operator=(PlotStyleTable&&) noexcept = default;

PlotStyleTable PlotStyleTable::fromBytes(const QByteArray& bytes)
{
    PlotStyleTable t;
    // The signature is tested before the length: a file shorter than the signature is an
    // unsupported format, while one that has the signature but stops before the counts end is a
    // damaged table.
    if (bytes.startsWith(QByteArray(kCtbSignature, kSignatureSize)))
        t.m_colorDependent = true;
    else if (bytes.startsWith(QByteArray(kStbSignature, kSignatureSize)))
        t.m_colorDependent = false;
    else
        throw Error(ErrorCode::UnsupportedFormat, QStringLiteral("not a CTB or STB plot-style table"));
    if (bytes.size() < kHeaderSize)
        throw Error(ErrorCode::BadValue, QStringLiteral("the plot-style table ends in its header"));
    const uchar* counts = reinterpret_cast<const uchar*>(bytes.constData() + kSignatureSize);
    const uint32_t textSize = qFromLittleEndian<uint32_t>(counts + 4);
    const uint32_t streamSize = qFromLittleEndian<uint32_t>(counts + 8);
    // Both sizes are checked before anything is allocated or inflated. The subtraction cannot go
    // negative after the header check above, and bytes following the stream are tolerated.
    if (streamSize > uint64_t(bytes.size() - kHeaderSize) || textSize > kMaxTextSize || textSize == 0)
        throw Error(ErrorCode::BadValue, QStringLiteral("the plot-style table's sizes (%1 of text in %2 bytes) do not fit the file")
                                             .arg(textSize).arg(streamSize));
    QByteArray text(qsizetype(textSize), '\0');
    uLongf textLength = textSize;
    const int rc = uncompress(reinterpret_cast<Bytef*>(text.data()), &textLength,
                              reinterpret_cast<const Bytef*>(bytes.constData() + kHeaderSize), streamSize);
    // The buffer is exactly as large as the header promises. Longer text makes uncompress fail,
    // and shorter text shows up in textLength, so both mismatches are rejected.
    if (rc != Z_OK || textLength != textSize)
        throw Error(ErrorCode::BadValue, QStringLiteral("the plot-style table's compressed text is damaged"));
    // Drops the closing zero byte that toBytes appends. Left in, it would be parsed as a line of
    // its own and become a stray node at the end of the tree.
    if (text.endsWith('\0'))
        text.chop(1);
    t.m_root = detail::parsePlotStyleText(text);
    t.indexStyles();
    return t;
}

PlotStyleTable PlotStyleTable::load(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        throw Error(ErrorCode::FileNotFound, path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(ErrorCode::CannotOpenFile, QStringLiteral("%1: %2").arg(path, f.errorString()));
    // Checked before readAll, so an oversized file is never pulled into memory. The text limit is
    // reused here as the limit for the file.
    if (f.size() > qint64(kMaxTextSize))
        throw Error(ErrorCode::LimitExceeded, path);
    try {
        return fromBytes(f.readAll());
    } catch (const Error& e) {
        // Keeps the error code, so callers can still tell an unsupported file from a damaged one,
        // and puts the path before the description.
        throw Error(e.code(), QStringLiteral("%1: %2").arg(path, e.description()));
    }
}

QByteArray PlotStyleTable::toBytes() const
{
    QByteArray text = detail::writePlotStyleText(*m_root);
    text.append('\0');  // the files end their text with a zero byte
    // compressBound gives the worst-case size for the buffer; compress then replaces streamSize
    // with the length really used, and the truncate below cuts the rest off.
    uLongf streamSize = compressBound(uLong(text.size()));
    QByteArray stream(qsizetype(streamSize), '\0');
    if (compress(reinterpret_cast<Bytef*>(stream.data()), &streamSize,
                 reinterpret_cast<const Bytef*>(text.constData()), uLong(text.size())) != Z_OK)
        throw Error(ErrorCode::CannotWriteFile, QStringLiteral("the plot-style text could not be compressed"));
    stream.truncate(qsizetype(streamSize));
    QByteArray out(m_colorDependent ? kCtbSignature : kStbSignature, kSignatureSize);
    uchar counts[12];
    // The checksum covers the compressed stream, not the text, so it can only be computed after
    // the truncate. The inner adler32 call supplies the starting value.
    qToLittleEndian<uint32_t>(uint32_t(adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(stream.constData()),
                                               uInt(stream.size()))), counts);
    qToLittleEndian<uint32_t>(uint32_t(text.size()), counts + 4);
    qToLittleEndian<uint32_t>(uint32_t(stream.size()), counts + 8);
    out.append(reinterpret_cast<const char*>(counts), 12);
    out.append(stream);
    return out;
}

void PlotStyleTable::save(const QString& path) const
{
    // The bytes are built in full first, so a compression error is thrown before the target is
    // touched.
    const QByteArray bytes = toBytes();
    detail::writeFileAtomically(path, std::string_view(bytes.constData(), size_t(bytes.size())));
}

void PlotStyleTable::indexStyles()
{
    m_styles.clear();
    const Node* styles = m_root->child("plot_style");
    if (!styles)
        return;
    // A style's index is its position among the block children; plain key lines between them are
    // skipped and the blocks' own keys are not consulted.
    for (const auto& s : styles->children)
        if (s->block)
            m_styles.push_back(s.get());
}

bool PlotStyleTable::isColorDependent() const { return m_colorDependent; }
int PlotStyleTable::styleCount() const { return int(m_styles.size()); }

QString PlotStyleTable::styleName(int index) const
{
    // An index out of range, negative ones included, makes at() throw std::out_of_range. Text
    // values carry an opening quote but no closing one, so "Color_1 becomes Color_1.
    QByteArray v = m_styles.at(size_t(index))->valueOf("name");
    if (v.startsWith('"'))
        v.remove(0, 1);
    return QString::fromLatin1(v);
}

PlotStyleData PlotStyleTable::style(int index) const
{
    const Node* s = m_styles.at(size_t(index));
    PlotStyleData d;
    // The colour the style prints is its mode colour; older files have only the colour.
    const QByteArray color = s->valueOf("mode_color", s->valueOf("color"));
    d.color.value = int32_t(toInt(color, PlotStyleColor::kObjectColor));
    d.colorPolicy = toInt(s->valueOf("color_policy"), 1);
    d.physicalPen = toInt(s->valueOf("physical_pen_number"), 0);
    d.virtualPen = toInt(s->valueOf("virtual_pen_number"), 0);
    d.lineweight = toInt(s->valueOf("lineweight"), 0);
    return d;
}

void PlotStyleTable::setStyle(int index, const PlotStyleData& d)
{
    Node* s = m_styles.at(size_t(index));
    const QByteArray color = QByteArray::number(d.color.value);
    // Both colour keys get the same value, because style() prefers mode_color and would otherwise
    // return the old colour. Keys the block lacks are added at its end.
    s->set("color", color);
    s->set("mode_color", color);
    s->set("color_policy", QByteArray::number(d.colorPolicy));
    s->set("physical_pen_number", QByteArray::number(d.physicalPen));
    s->set("virtual_pen_number", QByteArray::number(d.virtualPen));
    // Negative lineweights mean the same as 0, the object's lineweight, and are stored as 0.
    s->set("lineweight", QByteArray::number(std::max(0, d.lineweight)));
}

QList<double> PlotStyleTable::lineweights() const
{
    QList<double> out;
    const Node* table = m_root->child("custom_lineweight_table");
    if (!table)
        return out;
    // Entries by their number; entry 0 stands for the object's lineweight.
    for (const auto& e : table->children) {
        bool ok = false;
        const int n = e->key.trimmed().toInt(&ok);
        // The upper bound keeps a wild entry number from growing the list without limit.
        if (!ok || n < 1 || n > 4096)
            continue;
        // Entries may come in any order. Entry 3 arriving first makes the list three long with
        // zeros in the gaps and fills out[2], the place that a style's lineweight of 3 refers to.
        // A repeated number overwrites the earlier value.
        if (out.size() < n)
            out.resize(n, 0.0);
        out[n - 1] = e->value.trimmed().toDouble();
    }
    return out;
}

}  // namespace kit
