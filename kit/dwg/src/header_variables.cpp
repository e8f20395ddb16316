// The header variables section: a fixed sequence of values whose presence depends on the release.
// The sequence is kept as one table read by a small interpreter. From R2007 the texts sit in a
// string stream (in their own order, at the end) and the handles in a handle stream.
#include <cmath>
#include <limits>

#include "kit/dwg/bit_writer.h"

#include "kit/dwg/format_error.h"
#include "parsers.h"
#include "sections.h"

namespace kit::dwg::detail {

namespace {

constexpr uint8_t kHeaderSentinel[16] = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                                         0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};

enum class Code {
    B, BS, BL, BD, RC, TV, H, CMC, BD3, RD2, Time, HandSeed, BLL,
    LineFlags,      // BL of packed flags: $CELWEIGHT, $ENDCAPS, $JOINSTYLE, $LWDISPLAY, ...
    PlotStyleRef,   // H present only when the previous value ($CEPSNTYPE) is 3
};

constexpr Version kFirst = Version::R13;
constexpr Version kLast = Version::R2018;

struct Var {
    const char* name;  // nullptr: read and dropped
    Code code;
    Version from = kFirst;
    Version until = kLast;
};

using V = Version;
// clang-format off
constexpr Var kVariables[] = {
    {nullptr, Code::BLL, V::R2013},  // required versions
    {nullptr, Code::BD}, {nullptr, Code::BD}, {nullptr, Code::BD}, {nullptr, Code::BD},
    {nullptr, Code::TV, kFirst, V::R2004}, {nullptr, Code::TV, kFirst, V::R2004},
    {nullptr, Code::TV, kFirst, V::R2004}, {nullptr, Code::TV, kFirst, V::R2004},
    {nullptr, Code::BL}, {nullptr, Code::BL},
    {nullptr, Code::BS, kFirst, V::R14},
    {nullptr, Code::H, kFirst, V::R2000},  // current viewport
    {"$DIMASO", Code::B}, {"$DIMSHO", Code::B},
    {"$DIMSAV", Code::B, kFirst, V::R14},
    {"$PLINEGEN", Code::B}, {"$ORTHOMODE", Code::B}, {"$REGENMODE", Code::B}, {"$FILLMODE", Code::B},
    {"$QTEXTMODE", Code::B}, {"$PSLTSCALE", Code::B}, {"$LIMCHECK", Code::B},
    {"$BLIPMODE", Code::B, kFirst, V::R14},
    {nullptr, Code::B, V::R2004},
    {"$USRTIMER", Code::B}, {"$SKPOLY", Code::B}, {"$ANGDIR", Code::B}, {"$SPLFRAME", Code::B},
    {"$ATTREQ", Code::B, kFirst, V::R14}, {"$ATTDIA", Code::B, kFirst, V::R14},
    {"$MIRRTEXT", Code::B}, {"$WORLDVIEW", Code::B},
    {"$WIREFRAME", Code::B, kFirst, V::R14},
    {"$TILEMODE", Code::B}, {"$PLIMCHECK", Code::B}, {"$VISRETAIN", Code::B},
    {"$DELOBJ", Code::B, kFirst, V::R14},
    {"$DISPSILH", Code::B}, {"$PELLIPSE", Code::B}, {"$PROXYGRAPHICS", Code::BS},
    {"$DRAGMODE", Code::BS, kFirst, V::R14},
    {"$TREEDEPTH", Code::BS}, {"$LUNITS", Code::BS}, {"$LUPREC", Code::BS}, {"$AUNITS", Code::BS},
    {"$AUPREC", Code::BS},
    {"$OSMODE", Code::BL, kFirst, V::R14},
    {"$ATTMODE", Code::BS},
    {"$COORDS", Code::BS, kFirst, V::R14},
    {"$PDMODE", Code::BS},
    {"$PICKSTYLE", Code::BS, kFirst, V::R14},
    {nullptr, Code::BL, V::R2004}, {nullptr, Code::BL, V::R2004}, {nullptr, Code::BL, V::R2004},
    {"$USERI1", Code::BS}, {"$USERI2", Code::BS}, {"$USERI3", Code::BS}, {"$USERI4", Code::BS},
    {"$USERI5", Code::BS}, {"$SPLINESEGS", Code::BS}, {"$SURFU", Code::BS}, {"$SURFV", Code::BS},
    {"$SURFTYPE", Code::BS}, {"$SURFTAB1", Code::BS}, {"$SURFTAB2", Code::BS},
    {"$SPLINETYPE", Code::BS}, {"$SHADEDGE", Code::BS}, {"$SHADEDIF", Code::BS},
    {"$UNITMODE", Code::BS}, {"$MAXACTVP", Code::BS}, {"$ISOLINES", Code::BS}, {"$CMLJUST", Code::BS},
    {"$TEXTQLTY", Code::BS},
    {"$LTSCALE", Code::BD}, {"$TEXTSIZE", Code::BD}, {"$TRACEWID", Code::BD}, {"$SKETCHINC", Code::BD},
    {"$FILLETRAD", Code::BD}, {"$THICKNESS", Code::BD}, {"$ANGBASE", Code::BD}, {"$PDSIZE", Code::BD},
    {"$PLINEWID", Code::BD}, {"$USERR1", Code::BD}, {"$USERR2", Code::BD}, {"$USERR3", Code::BD},
    {"$USERR4", Code::BD}, {"$USERR5", Code::BD}, {"$CHAMFERA", Code::BD}, {"$CHAMFERB", Code::BD},
    {"$CHAMFERC", Code::BD}, {"$CHAMFERD", Code::BD}, {"$FACETRES", Code::BD}, {"$CMLSCALE", Code::BD},
    {"$CELTSCALE", Code::BD},
    {"$MENU", Code::TV, kFirst, V::R2004},
    {"$TDCREATE", Code::Time}, {"$TDUPDATE", Code::Time},
    {nullptr, Code::BL, V::R2004}, {nullptr, Code::BL, V::R2004}, {nullptr, Code::BL, V::R2004},
    {"$TDINDWG", Code::Time}, {"$TDUSRTIMER", Code::Time},
    {"$CECOLOR", Code::CMC},
    {"$HANDSEED", Code::HandSeed},
    {"$CLAYER", Code::H}, {"$TEXTSTYLE", Code::H}, {"$CELTYPE", Code::H},
    {"$CMATERIAL", Code::H, V::R2007},
    {"$DIMSTYLE", Code::H}, {"$CMLSTYLE", Code::H},
    {"$PSVPSCALE", Code::BD, V::R2000},
    {"$PINSBASE", Code::BD3}, {"$PEXTMIN", Code::BD3}, {"$PEXTMAX", Code::BD3},
    {"$PLIMMIN", Code::RD2}, {"$PLIMMAX", Code::RD2}, {"$PELEVATION", Code::BD},
    {"$PUCSORG", Code::BD3}, {"$PUCSXDIR", Code::BD3}, {"$PUCSYDIR", Code::BD3},
    {"$PUCSNAME", Code::H},
    {"$PUCSORTHOREF", Code::H, V::R2000}, {"$PUCSORTHOVIEW", Code::BS, V::R2000},
    {"$PUCSBASE", Code::H, V::R2000},
    {"$PUCSORGTOP", Code::BD3, V::R2000}, {"$PUCSORGBOTTOM", Code::BD3, V::R2000},
    {"$PUCSORGLEFT", Code::BD3, V::R2000}, {"$PUCSORGRIGHT", Code::BD3, V::R2000},
    {"$PUCSORGFRONT", Code::BD3, V::R2000}, {"$PUCSORGBACK", Code::BD3, V::R2000},
    {"$INSBASE", Code::BD3}, {"$EXTMIN", Code::BD3}, {"$EXTMAX", Code::BD3},
    {"$LIMMIN", Code::RD2}, {"$LIMMAX", Code::RD2}, {"$ELEVATION", Code::BD},
    {"$UCSORG", Code::BD3}, {"$UCSXDIR", Code::BD3}, {"$UCSYDIR", Code::BD3},
    {"$UCSNAME", Code::H},
    {"$UCSORTHOREF", Code::H, V::R2000}, {"$UCSORTHOVIEW", Code::BS, V::R2000},
    {"$UCSBASE", Code::H, V::R2000},
    {"$UCSORGTOP", Code::BD3, V::R2000}, {"$UCSORGBOTTOM", Code::BD3, V::R2000},
    {"$UCSORGLEFT", Code::BD3, V::R2000}, {"$UCSORGRIGHT", Code::BD3, V::R2000},
    {"$UCSORGFRONT", Code::BD3, V::R2000}, {"$UCSORGBACK", Code::BD3, V::R2000},
    {"$DIMPOST", Code::TV, V::R2000, V::R2004}, {"$DIMAPOST", Code::TV, V::R2000, V::R2004},
    {"$DIMTOL", Code::B, kFirst, V::R14}, {"$DIMLIM", Code::B, kFirst, V::R14},
    {"$DIMTIH", Code::B, kFirst, V::R14}, {"$DIMTOH", Code::B, kFirst, V::R14},
    {"$DIMSE1", Code::B, kFirst, V::R14}, {"$DIMSE2", Code::B, kFirst, V::R14},
    {"$DIMALT", Code::B, kFirst, V::R14}, {"$DIMTOFL", Code::B, kFirst, V::R14},
    {"$DIMSAH", Code::B, kFirst, V::R14}, {"$DIMTIX", Code::B, kFirst, V::R14},
    {"$DIMSOXD", Code::B, kFirst, V::R14}, {"$DIMALTD", Code::RC, kFirst, V::R14},
    {"$DIMZIN", Code::RC, kFirst, V::R14}, {"$DIMSD1", Code::B, kFirst, V::R14},
    {"$DIMSD2", Code::B, kFirst, V::R14}, {"$DIMTOLJ", Code::RC, kFirst, V::R14},
    {"$DIMJUST", Code::RC, kFirst, V::R14}, {"$DIMFIT", Code::RC, kFirst, V::R14},
    {"$DIMUPT", Code::B, kFirst, V::R14}, {"$DIMTZIN", Code::RC, kFirst, V::R14},
    {"$DIMALTZ", Code::RC, kFirst, V::R14}, {"$DIMALTTZ", Code::RC, kFirst, V::R14},
    {"$DIMTAD", Code::RC, kFirst, V::R14}, {"$DIMUNIT", Code::BS, kFirst, V::R14},
    {"$DIMAUNIT", Code::BS, kFirst, V::R14}, {"$DIMDEC", Code::BS, kFirst, V::R14},
    {"$DIMTDEC", Code::BS, kFirst, V::R14}, {"$DIMALTU", Code::BS, kFirst, V::R14},
    {"$DIMALTTD", Code::BS, kFirst, V::R14}, {"$DIMTXSTY", Code::H, kFirst, V::R14},
    {"$DIMSCALE", Code::BD}, {"$DIMASZ", Code::BD}, {"$DIMEXO", Code::BD}, {"$DIMDLI", Code::BD},
    {"$DIMEXE", Code::BD}, {"$DIMRND", Code::BD}, {"$DIMDLE", Code::BD}, {"$DIMTP", Code::BD},
    {"$DIMTM", Code::BD},
    {"$DIMFXL", Code::BD, V::R2007}, {"$DIMJOGANG", Code::BD, V::R2007},
    {"$DIMTFILL", Code::BS, V::R2007}, {"$DIMTFILLCLR", Code::CMC, V::R2007},
    {"$DIMTOL", Code::B, V::R2000}, {"$DIMLIM", Code::B, V::R2000}, {"$DIMTIH", Code::B, V::R2000},
    {"$DIMTOH", Code::B, V::R2000}, {"$DIMSE1", Code::B, V::R2000}, {"$DIMSE2", Code::B, V::R2000},
    {"$DIMTAD", Code::BS, V::R2000}, {"$DIMZIN", Code::BS, V::R2000}, {"$DIMAZIN", Code::BS, V::R2000},
    {"$DIMARCSYM", Code::BS, V::R2007},
    {"$DIMTXT", Code::BD}, {"$DIMCEN", Code::BD}, {"$DIMTSZ", Code::BD}, {"$DIMALTF", Code::BD},
    {"$DIMLFAC", Code::BD}, {"$DIMTVP", Code::BD}, {"$DIMTFAC", Code::BD}, {"$DIMGAP", Code::BD},
    {"$DIMPOST", Code::TV, kFirst, V::R14}, {"$DIMAPOST", Code::TV, kFirst, V::R14},
    {"$DIMBLK", Code::TV, kFirst, V::R14}, {"$DIMBLK1", Code::TV, kFirst, V::R14},
    {"$DIMBLK2", Code::TV, kFirst, V::R14},
    {"$DIMALTRND", Code::BD, V::R2000}, {"$DIMALT", Code::B, V::R2000}, {"$DIMALTD", Code::BS, V::R2000},
    {"$DIMTOFL", Code::B, V::R2000}, {"$DIMSAH", Code::B, V::R2000}, {"$DIMTIX", Code::B, V::R2000},
    {"$DIMSOXD", Code::B, V::R2000},
    {"$DIMCLRD", Code::CMC}, {"$DIMCLRE", Code::CMC}, {"$DIMCLRT", Code::CMC},
    {"$DIMADEC", Code::BS, V::R2000}, {"$DIMDEC", Code::BS, V::R2000}, {"$DIMTDEC", Code::BS, V::R2000},
    {"$DIMALTU", Code::BS, V::R2000}, {"$DIMALTTD", Code::BS, V::R2000}, {"$DIMAUNIT", Code::BS, V::R2000},
    {"$DIMFRAC", Code::BS, V::R2000}, {"$DIMLUNIT", Code::BS, V::R2000}, {"$DIMDSEP", Code::BS, V::R2000},
    {"$DIMTMOVE", Code::BS, V::R2000}, {"$DIMJUST", Code::BS, V::R2000}, {"$DIMSD1", Code::B, V::R2000},
    {"$DIMSD2", Code::B, V::R2000}, {"$DIMTOLJ", Code::BS, V::R2000}, {"$DIMTZIN", Code::BS, V::R2000},
    {"$DIMALTZ", Code::BS, V::R2000}, {"$DIMALTTZ", Code::BS, V::R2000}, {"$DIMUPT", Code::B, V::R2000},
    {"$DIMATFIT", Code::BS, V::R2000},
    {"$DIMFXLON", Code::B, V::R2007},
    {"$DIMTXTDIRECTION", Code::B, V::R2010}, {"$DIMALTMZF", Code::BD, V::R2010},
    {"$DIMMZF", Code::BD, V::R2010},
    {"$DIMTXSTY", Code::H, V::R2000}, {"$DIMLDRBLK", Code::H, V::R2000}, {"$DIMBLK", Code::H, V::R2000},
    {"$DIMBLK1", Code::H, V::R2000}, {"$DIMBLK2", Code::H, V::R2000},
    {"$DIMLTYPE", Code::H, V::R2007}, {"$DIMLTEX1", Code::H, V::R2007}, {"$DIMLTEX2", Code::H, V::R2007},
    {"$DIMLWD", Code::BS, V::R2000}, {"$DIMLWE", Code::BS, V::R2000},
    // Objects the drawing's structure starts from (not DXF variables; named as the kinds they are).
    {"BLOCK_CONTROL", Code::H}, {"LAYER_CONTROL", Code::H}, {"STYLE_CONTROL", Code::H},
    {"LTYPE_CONTROL", Code::H}, {"VIEW_CONTROL", Code::H}, {"UCS_CONTROL", Code::H},
    {"VPORT_CONTROL", Code::H}, {"APPID_CONTROL", Code::H}, {"DIMSTYLE_CONTROL", Code::H},
    {"VX_CONTROL", Code::H, kFirst, V::R2000},
    {"DICTIONARY_ACAD_GROUP", Code::H}, {"DICTIONARY_ACAD_MLINESTYLE", Code::H},
    {"DICTIONARY_NAMED_OBJECT", Code::H},
    {"$TSTACKALIGN", Code::BS, V::R2000}, {"$TSTACKSIZE", Code::BS, V::R2000},
    {"$HYPERLINKBASE", Code::TV, V::R2000, V::R2004}, {"$STYLESHEET", Code::TV, V::R2000, V::R2004},
    {"DICTIONARY_LAYOUT", Code::H, V::R2000}, {"DICTIONARY_PLOTSETTINGS", Code::H, V::R2000},
    {"DICTIONARY_PLOTSTYLENAME", Code::H, V::R2000},
    {"DICTIONARY_MATERIAL", Code::H, V::R2004}, {"DICTIONARY_COLOR", Code::H, V::R2004},
    {"DICTIONARY_VISUALSTYLE", Code::H, V::R2007},
    {nullptr, Code::H, V::R2013},
    {nullptr, Code::LineFlags, V::R2000},
    {"$INSUNITS", Code::BS, V::R2000}, {"$CEPSNTYPE", Code::BS, V::R2000},
    {"$CPSNID", Code::PlotStyleRef, V::R2000},
    {"$FINGERPRINTGUID", Code::TV, V::R2000, V::R2004}, {"$VERSIONGUID", Code::TV, V::R2000, V::R2004},
    {"$SORTENTS", Code::RC, V::R2004}, {"$INDEXCTL", Code::RC, V::R2004}, {"$HIDETEXT", Code::RC, V::R2004},
    {"$XCLIPFRAME", Code::RC, V::R2004}, {"$DIMASSOC", Code::RC, V::R2004}, {"$HALOGAP", Code::RC, V::R2004},
    {"$OBSCOLOR", Code::BS, V::R2004}, {"$INTERSECTIONCOLOR", Code::BS, V::R2004},
    {"$OBSLTYPE", Code::RC, V::R2004}, {"$INTERSECTIONDISPLAY", Code::RC, V::R2004},
    {"$PROJECTNAME", Code::TV, V::R2004, V::R2004},
    {"BLOCK_RECORD_PSPACE", Code::H}, {"BLOCK_RECORD_MSPACE", Code::H},
    {"LTYPE_BYLAYER", Code::H}, {"LTYPE_BYBLOCK", Code::H}, {"LTYPE_CONTINUOUS", Code::H},
    {"$CAMERADISPLAY", Code::B, V::R2007},
    {nullptr, Code::BL, V::R2007}, {nullptr, Code::BL, V::R2007}, {nullptr, Code::BD, V::R2007},
    {"$STEPSPERSEC", Code::BD, V::R2007}, {"$STEPSIZE", Code::BD, V::R2007},
    {"$3DDWFPREC", Code::BD, V::R2007}, {"$LENSLENGTH", Code::BD, V::R2007},
    {"$CAMERAHEIGHT", Code::BD, V::R2007}, {"$SOLIDHIST", Code::RC, V::R2007},
    {"$SHOWHIST", Code::RC, V::R2007}, {"$PSOLWIDTH", Code::BD, V::R2007},
    {"$PSOLHEIGHT", Code::BD, V::R2007}, {"$LOFTANG1", Code::BD, V::R2007},
    {"$LOFTANG2", Code::BD, V::R2007}, {"$LOFTMAG1", Code::BD, V::R2007},
    {"$LOFTMAG2", Code::BD, V::R2007}, {"$LOFTPARAM", Code::BS, V::R2007},
    {"$LOFTNORMALS", Code::RC, V::R2007}, {"$LATITUDE", Code::BD, V::R2007},
    {"$LONGITUDE", Code::BD, V::R2007}, {"$NORTHDIRECTION", Code::BD, V::R2007},
    {"$TIMEZONE", Code::BL, V::R2007}, {"$LIGHTGLYPHDISPLAY", Code::RC, V::R2007},
    {"$TILEMODELIGHTSYNCH", Code::RC, V::R2007}, {"$DWFFRAME", Code::RC, V::R2007},
    {"$DGNFRAME", Code::RC, V::R2007}, {"$REALWORLDSCALE", Code::B, V::R2007},
    {"$INTERFERECOLOR", Code::CMC, V::R2007}, {"$INTERFEREOBJVS", Code::H, V::R2007},
    {"$INTERFEREVPVS", Code::H, V::R2007}, {"$DRAGVS", Code::H, V::R2007},
    {"$CSHADOW", Code::RC, V::R2007}, {"$SHADOWPLANELOCATION", Code::BD, V::R2007},
    // Four unknown shorts close the section before R2007; later releases end the data above.
    {nullptr, Code::BS, kFirst, V::R2004}, {nullptr, Code::BS, kFirst, V::R2004},
    {nullptr, Code::BS, kFirst, V::R2004}, {nullptr, Code::BS, kFirst, V::R2004},
};

// From R2007 the texts, in this order, in the string stream.
struct Text {
    const char* name;
    Version from = V::R2007;
};
constexpr Text kTexts[] = {
    {nullptr}, {nullptr}, {nullptr}, {nullptr},  // unit names
    {"$MENU"}, {"$DIMPOST"}, {"$DIMAPOST"}, {"$DIMALTMZS", V::R2010}, {"$DIMMZS", V::R2010},
    {"$HYPERLINKBASE"}, {"$STYLESHEET"}, {"$FINGERPRINTGUID"}, {"$VERSIONGUID"}, {"$PROJECTNAME"},
};

}  // namespace

// Lineweight codes (0-23 standard widths in 1/100 mm; 29 ByLayer, 30 ByBlock, 31 default).
int lineweightFromCode(int code)
{
    static constexpr int kWidths[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                      53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    if (code >= 0 && code < int(std::size(kWidths)))
        return kWidths[code];
    // 28 is reserved; drawings that hold it show ByLayer in their DXF.
    return code == 28 || code == 29 ? -1 : code == 30 ? -2 : -3;
}
// clang-format on

namespace {

QList<double> list(std::initializer_list<double> v) { return QList<double>(v); }

}  // namespace

void checkHeaderSection(const QByteArray& section, Version v, int maintenance, QStringList& findings)
{
    openFramedSection(section, kHeaderSentinel, v, maintenance, "header variables", findings);
}

QList<HeaderVariable> parseHeaderVariables(const QByteArray& section, Version v, int maintenance,
                                           QStringList& findings)
{
    const FramedSection f = openFramedSection(section, kHeaderSentinel, v, maintenance, "header variables", findings);
    BitReader r(section, v);
    r.setEnd(f.dataEnd);
    r.seek(f.dataBegin);
    const bool split = v >= Version::R2007;
    // Before R2007 texts and handles are read in line from the one stream.
    BitReader strings(section, v);
    BitReader handles(section, v);
    bool hasStrings = false;
    if (split) {
        const uint32_t bitSize = r.RL();
        const uint64_t mainEnd = f.dataBegin + bitSize;
        if (mainEnd > f.dataEnd)
            throw FormatError(ErrorCode::BadSection, "DWG header variables bit size exceeds the section");
        const uint64_t strBegin = findStringStream(strings, f.dataBegin, mainEnd);
        if (strBegin) {
            strings.setEnd(mainEnd);
            strings.seek(strBegin);
            hasStrings = true;
        }
        handles.setEnd(f.dataEnd);
        handles.seek(mainEnd);
        r.seek(f.dataBegin + 32);
        r.setEnd(strBegin ? strBegin : mainEnd);
    }
    BitReader& h = split ? handles : r;
    auto handleText = [](uint64_t value) { return QString::number(value, 16).toUpper(); };

    QList<HeaderVariable> out;
    out.reserve(int(std::size(kVariables)) + 8);
    int previous = 0;
    for (const Var& var : kVariables) {
        if (v < var.from || v > var.until)
            continue;
        QVariant value;
        switch (var.code) {
        case Code::B: value = int(r.B()); break;
        case Code::BS: value = int(r.BS()); break;
        case Code::BL: value = r.BL(); break;
        case Code::RC: value = int(r.RC()); break;
        case Code::BLL: value = qulonglong(r.BLL()); break;
        case Code::BD: value = r.BD(); break;
        case Code::TV:
            if (split)
                continue;  // read from the string stream below
            value = r.TV();
            break;
        case Code::H: value = handleText(h.H().value); break;
        case Code::PlotStyleRef:
            if (previous != 3)
                continue;
            value = handleText(h.H().value);
            break;
        case Code::HandSeed: value = handleText(r.H().value); break;
        case Code::CMC: value = QVariant::fromValue(r.CMC()); break;
        case Code::Time: {
            const int32_t days = r.BL();
            const int32_t ms = r.BL();
            value = double(days) + double(ms) / 86400000.0;
            break;
        }
        case Code::BD3: {
            const Point3 p = r.BD3();
            value = QVariant::fromValue(list({p.x, p.y, p.z}));
            break;
        }
        case Code::RD2: {
            const Point2 p = r.RD2();
            value = QVariant::fromValue(list({p.x, p.y}));
            break;
        }
        case Code::LineFlags: {
            const int32_t flags = r.BL();
            out.append({QStringLiteral("$CELWEIGHT"), lineweightFromCode(flags & 0x1F)});
            out.append({QStringLiteral("$ENDCAPS"), (flags & 0x60) >> 5});
            out.append({QStringLiteral("$JOINSTYLE"), (flags & 0x180) >> 7});
            out.append({QStringLiteral("$LWDISPLAY"), (flags & 0x200) ? 0 : 1});
            out.append({QStringLiteral("$XEDIT"), (flags & 0x400) ? 0 : 1});
            out.append({QStringLiteral("$EXTNAMES"), (flags & 0x800) ? 1 : 0});
            out.append({QStringLiteral("$PSTYLEMODE"), (flags & 0x2000) ? 1 : 0});
            out.append({QStringLiteral("$OLESTARTUP"), (flags & 0x4000) ? 1 : 0});
            continue;
        }
        }
        previous = value.toInt();
        if (var.name)
            out.append({QString::fromLatin1(var.name), value});
    }
    if (hasStrings) {
        for (const Text& t : kTexts) {
            if (v < t.from)
                continue;
            const QString text = strings.TU();
            if (t.name)
                out.append({QString::fromLatin1(t.name), text});
        }
    }
    return out;
}

}  // namespace kit::dwg::detail

namespace kit::dwg::detail {

int lineweightCode(int lineweight)
{
    static constexpr int kWidths[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                      53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    if (lineweight == -1)
        return 29;
    if (lineweight == -2)
        return 30;
    for (int i = 0; i < int(std::size(kWidths)); ++i)
        if (kWidths[i] == lineweight)
            return i;
    return 31;
}

QByteArray writeHeaderVariables(const HeaderValues& values, Version v, int maintenance)
{
    // From R2007 the texts go into a string stream after the values, the handles into a stream
    // of their own after that; the data starts with the bit size of values and texts.
    const bool split = v >= Version::R2007;
    BitWriter w(v);
    BitWriter handles(v);
    BitWriter& h = split ? handles : w;
    if (split)
        w.RL(0);
    // The values of the unnamed fields, in their order.
    int unnamedBD = 0, unnamedTV = 0, unnamedBL = 0;
    static constexpr double kUnnamedBD[] = {412148564080.0, 1.0, 1.0, 1.0};
    static constexpr const char* kUnnamedTV[] = {"m", "", "", ""};
    static constexpr int32_t kUnnamedBL[] = {24, 0};
    int previous = 0;
    for (const Var& var : kVariables) {
        if (v < var.from || v > var.until)
            continue;
        const char* name = var.name;
        int current = 0;
        switch (var.code) {
        case Code::B: w.B(name ? values.integer(name) != 0 : false); break;
        case Code::BS: current = name ? int(values.integer(name)) : 0; w.BS(int16_t(current)); break;
        case Code::BL:
            current = name ? int(values.integer(name)) : unnamedBL < 2 ? kUnnamedBL[unnamedBL++] : 0;
            w.BL(current);
            break;
        case Code::RC: w.RC(uint8_t(name ? values.integer(name) : 0)); break;
        case Code::BLL: w.BLL(0); break;
        case Code::BD: w.BD(name ? values.real(name) : unnamedBD < 4 ? kUnnamedBD[unnamedBD++] : 0.0); break;
        case Code::TV:
            if (split)
                break;  // in the string stream below
            w.TVBytes(name ? values.text(name) : QByteArray(unnamedTV < 4 ? kUnnamedTV[unnamedTV++] : ""));
            break;
        case Code::H: h.H(5, name ? values.handle(name) : 0); break;
        case Code::PlotStyleRef:
            if (previous == 3)
                h.H(5, values.handle(name));
            break;
        case Code::HandSeed: w.H(0, values.handle(name)); break;
        case Code::CMC: {
            Color c;
            c.index = int16_t(values.integer(name));
            w.CMC(c);
            break;
        }
        case Code::Time: {
            const double t = values.real(name);
            const double days = std::floor(t);
            w.BL(int32_t(days));
            w.BL(int32_t(std::llround((t - days) * 86400000.0)));
            break;
        }
        case Code::BD3: w.BD3(values.point(name)); break;
        case Code::RD2: {
            const Point3 p = values.point(name);
            w.RD2(Point2{p.x, p.y});
            break;
        }
        case Code::LineFlags: {
            int32_t flags = lineweightCode(int(values.integer("$CELWEIGHT", -1))) & 0x1F;
            flags |= int32_t(values.integer("$ENDCAPS") & 3) << 5;
            flags |= int32_t(values.integer("$JOINSTYLE") & 3) << 7;
            flags |= values.integer("$LWDISPLAY") ? 0 : 0x200;
            flags |= values.integer("$XEDIT", 1) ? 0 : 0x400;
            flags |= values.integer("$EXTNAMES", 1) ? 0x800 : 0;
            flags |= values.integer("$PSTYLEMODE", 1) ? 0x2000 : 0;
            flags |= values.integer("$OLESTARTUP") ? 0x4000 : 0;
            w.BL(flags);
            break;
        }
        }
        previous = current;
    }
    if (split) {
        BitWriter strings(v);
        int unnamed = 0;
        for (const Text& t : kTexts) {
            if (v < t.from)
                continue;
            strings.TU(t.name ? QString::fromUtf8(values.text(t.name)) : QString::fromLatin1(unnamed++ == 0 ? "m" : ""));
        }
        const uint64_t bits = strings.position();
        w.append(strings);
        w.textStreamSize(bits);
        w.B(true);
        w.patchRL(0, uint32_t(w.position()));
        w.append(handles);
    }
    return frameSection(kHeaderSentinel, w, v, maintenance);
}

}  // namespace kit::dwg::detail
