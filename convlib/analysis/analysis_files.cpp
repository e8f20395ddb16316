// The list and report files of every structure analysis: the 22 "ZelAnalyse-<kind>.temp" lists
// (some only when no result lists are asked for), the text analysis ZelTextAnalysis.temp and the
// readable report ZelStructAnalysis.temp with headings from the interface text table.
#include "analysis/analysis.h"
#include "analysis/analysis_output.h"

#include "job/job.h"

using namespace analysis_output;

namespace {

// The report: sections of a separator, a heading from the text table followed by ":" and an
// empty line, and a body; every section after the first opens with an empty line.
class Report {
public:
    // Keeps references only, so the Lines and the job must outlive the report. The caller writes
    // section bodies straight into the same Lines between the calls, which is why the order of
    // statements in WriteAnalysisFiles is the order of the text.
    Report(Lines& out, ZelTheigaConversion& job) : m_out(out), m_job(job) {}
    // The keys hold umlauts and "ß", so they have to be read as UTF-8; read as Latin-1 they would
    // no longer match the text table.
    QString text(const char* key) { return m_job.JobText(QString::fromUtf8(key)); }
    void section(const char* key)
    {
        // The counter is tested before it goes up: the first call sees 0 and adds no line, later
        // calls see 1 or more and put an empty line before the separator.
        if (m_sections++ > 0)
            m_out.empty();
        m_out << separator() << text(key) + u':';
        m_out.empty();
    }
    // An empty list still gives the heading, so a section without entries stays visible in the
    // report.
    void names(const char* key, const QStringList& names)
    {
        section(key);
        for (const QString& name : names)
            m_out << name;
    }

private:
    Lines& m_out;
    ZelTheigaConversion& m_job;
    int m_sections = 0;
};

// Keeps the order of the list, so the result is sorted only when SortLists has run before.
template <class Record, class Test>
QStringList namesOf(const QList<Record>& list, Test test)
{
    QStringList names;
    for (const Record& r : list) {
        if (test(r))
            names << r.name;
    }
    return names;
}

}  // namespace

// Results of writeFile are not looked at here: a file that can't be written neither stops the
// files after it nor changes the return value. The collected lists are sorted in place, and
// m_arrEntityKinds is filled on the way.
bool ZelAnalysis::WriteAnalysisFiles()
{
    // An input analysis gets the short set of lists; the blocks under this flag are written for
    // other runs only. The text analysis and the report don't depend on it.
    const bool allLists = !m_job.m_bAnalyseInput;
    const auto write = [this](const char* kind, const Lines& lines) {
        writeFile(WorkPath(QStringLiteral("ZelAnalyse-%1.temp").arg(QString::fromLatin1(kind))), lines.text());
    };
    const auto all = [](const auto&) { return true; };

    // Has to come before the name lists below, which copy names in the present order of the
    // records. Fonts, texts and block names are not sorted and stay in the order in which they
    // were collected.
    SortLists();
    const auto millimetres = [this](int index) { return LineweightIndexToMillimetres(index); };
    const QStringList frozen = namesOf(m_arrLayers, [](const _ZelAnalyseLayer& l) { return l.frozen; });
    const QStringList locked = namesOf(m_arrLayers, [](const _ZelAnalyseLayer& l) { return l.locked; });
    const QStringList off = namesOf(m_arrLayers, [](const _ZelAnalyseLayer& l) { return l.off; });
    const QStringList usedLayers = namesOf(m_arrLayersUsed, [](const _ZelAnalyseLayer& l) { return l.used; });
    const QStringList linetypes = namesOf(m_arrLinetypes, all);
    const QStringList usedLinetypes = namesOf(m_arrLinetypes, [](const _ZelAnalyseLinetype& l) { return l.used; });
    const QStringList usedStyles = namesOf(m_arrTextStyles, [](const _ZelAnalyseTextStyle& s) { return s.used; });
    const auto nameLines = [](const QStringList& names) {
        Lines lines;
        for (const QString& name : names)
            lines << name;
        return lines;
    };
    // The number of decimals belongs to the list: a value of 2.5 is written as "2.500000" in
    // TxhUsed, "2.5000" in PolyWeightUsed and "2.50" in ObjhUsed.
    const auto numberLines = [](const QList<double>& values, int decimals) {
        Lines lines;
        numbers(lines, values, decimals);
        return lines;
    };

    Lines layerDef;
    layerGroups(layerDef, m_arrLayers, millimetres);
    write("LayerDef", layerDef);
    write("LayerFro", nameLines(frozen));
    write("LayerLock", nameLines(locked));
    write("LayerOff", nameLines(off));
    write("LayerUsed", nameLines(usedLayers));
    if (allLists) {
        write("LtypeDef", nameLines(linetypes));
        Lines styles;
        // Two lines for each style, name and then font; a style with no font still takes its
        // second line, so the pairs stay in step.
        for (const _ZelAnalyseTextStyle& style : std::as_const(m_arrTextStyles))
            styles << style.name << style.font;
        write("StyleDef", styles);
        write("StyleUsed", nameLines(usedStyles));
        write("FontUsed", nameLines(m_arrFonts));
        write("TxhUsed", numberLines(m_arrTextHeights, 6));
        write("LtypeUsed", nameLines(usedLinetypes));
    }
    Lines colourLines;
    colours(colourLines, m_ColorsUsed);
    write("ColorUsed", colourLines);
    if (allLists) {
        write("WeightUsed", numberLines(m_arrLineweights, 2));
        write("PolyWeightUsed", numberLines(m_arrPolylineWidths, 4));
        write("ObjhUsed", numberLines(m_arrThickness, 2));
    }

    // Kept in the member because the report further down lists the same kinds again, there with
    // their counts.
    m_arrEntityKinds = UsedKinds();
    Lines kindNames;
    for (const _ZelAnalyseEntity& kind : std::as_const(m_arrEntityKinds))
        kindNames << kind.name;
    write("EntityUsed", kindNames);
    Lines counters;
    // The count is printed as a signed number: 3000000000 would appear as -1294967296.
    const auto count = [&counters](uint32_t value) { counters << QString::number(static_cast<int>(value)); };
    // The file has 13 lines without labels, the version first and then twelve counts, so a value
    // is known only by its line. Adding or moving a count shifts the meaning of the lines after
    // it.
    counters << m_strVersion;
    count(m_Counters[EntityKind::LayerTable]);
    count(m_Counters.linetypes);
    count(m_Counters.textStyles);
    count(m_Counters[EntityKind::Line]);
    count(m_Counters[EntityKind::Hatch]);
    count(m_Counters[EntityKind::Block]);
    count(m_Counters[EntityKind::Dimension]);
    count(m_Counters[EntityKind::Spline]);
    count(m_Counters[EntityKind::Solid]);
    // Both kinds of two-dimensional polyline share one line: 5 light ones and 2 others give 7.
    // Polyline3d has a counter of its own and is not part of the sum.
    count(m_Counters[EntityKind::LwPolyline] + m_Counters[EntityKind::Polyline2d]);
    count(m_Counters[EntityKind::Insert]);
    // Counts the Text row only; MText and ArcAlignedText have their own rows and show up in the
    // report's list of kinds.
    count(m_Counters[EntityKind::Text]);
    write("EntityCounter", counters);

    if (allLists) {
        write("BlocksDef", nameLines(m_arrBlocksDefined));
        write("BlocksUsed", nameLines(m_arrBlocksUsed));
        Lines characters, codes;
        characterSamples(characters, m_arrSpecialChars);
        codeSamples(codes, m_arrSpecialChars, m_arrControlCodes);
        write("charUsed", characters);
        // An empty Lines still creates the file, so the name is present in the set although it
        // holds no line.
        write("nnnUsed", Lines());
        write("acadUsed", codes);
    }

    // The text analysis: every text in double quotes, as it is.
    Lines texts;
    for (const QString& text : std::as_const(m_arrTexts))
        texts << u'"' + text + u'"';
    writeFile(m_strTextFile, texts.text());

    Lines out;
    Report report(out, m_job);
    report.section("ELL_ANAUTIL_Definierte Layer");
    // Takes two lines, the name and then the tabbed columns, in the same layout as each layer
    // below. The four texts go into one arg call, which replaces all places in a single pass, so a
    // "%1" inside a translated text is not taken for a place.
    out << u'(' + report.text("ELL_ANAUTIL_Layername") + u')'
        << QStringLiteral("\t(%1)\t(%2)\t(%3)\t(%4)")
               .arg(report.text("ELL_ANAUTIL_Linientyp"), report.text("ELL_ANAUTIL_Farbindex"),
                    report.text("ELL_ANAUTIL_Strichstärke"), report.text("ELL_ANAUTIL_Eigenschaften"));
    out.empty();
    for (const _ZelAnalyseLayer& layer : std::as_const(m_arrLayers)) {
        // The colour stays positive here even when the layer is off, unlike in LayerDef; the off
        // state has its own section. A layer with linetype "Continuous", colour 7, width 0.25 that
        // is frozen and locked gives "Continuous", "7", "0.25" and "5" (1 + 4), each after a tab.
        out << layer.name
            << u'\t' + layer.linetype + u'\t' + QString::number(layer.color) + u'\t' +
                   fixed(millimetres(layer.lineweightIndex), 2) + u'\t' + QString::number(layer.flags);
        out.empty();
    }
    report.names("ELL_ANAUTIL_Benutzte_Layer", usedLayers);
    report.names("ELL_ANAUTIL_Ausgeschaltete_Layer", off);
    report.names("ELL_ANAUTIL_Gefrorene_Layer", frozen);
    report.names("ELL_ANAUTIL_Gesperrte_Layer", locked);
    report.names("ELL_ANAUTIL_Definierte_Linientypen", linetypes);
    report.names("ELL_ANAUTIL_Benutzte_Linientypen", usedLinetypes);
    // Opened with section and not with names, because the body has two columns and a line of
    // column titles.
    report.section("ELL_ANAUTIL_Definierte_Textstile");
    out << QStringLiteral("(%1)\t\t(%2)").arg(report.text("ELL_ANAUTIL_Name"), report.text("ELL_ANAUTIL_Font"));
    out.empty();
    for (const _ZelAnalyseTextStyle& style : std::as_const(m_arrTextStyles))
        out << style.name + QStringLiteral("\t\t") + style.font;
    report.names("ELL_ANAUTIL_Benutzte_Textstile", usedStyles);
    report.names("ELL_ANAUTIL_Benutzte_Textfonts", m_arrFonts);
    report.section("ELL_ANAUTIL_Benutzte_Texthöhen");
    numbers(out, m_arrTextHeights, 6);
    report.section("ELL_ANAUTIL_Benutzte_Index_Farben");
    colours(out, m_ColorsUsed);
    report.section("ELL_ANAUTIL_Benutzte_Strichstärken");
    numbers(out, m_arrLineweights, 2);
    report.section("ELL_ANAUTIL_Benutzte_Polylinienbreiten");
    numbers(out, m_arrPolylineWidths, 4);
    report.section("ELL_ANAUTIL_Benutzte_Objekthöhen");
    numbers(out, m_arrThickness, 2);
    report.section("ELL_ANAUTIL_Benutzte_Objektarten");
    // The kinds come in the order of the kind table, not by name or count, and kinds with a count
    // of 0 are already left out.
    for (const _ZelAnalyseEntity& kind : std::as_const(m_arrEntityKinds))
        out << kind.name + u'\t' + QString::number(static_cast<int>(kind.count));
    report.names("ELL_ANAUTIL_Definierte_Blöcke", m_arrBlocksDefined);
    report.names("ELL_ANAUTIL_Benutzte_Blöcke", m_arrBlocksUsed);
    out.empty();
    // Written by hand because section would put ":" after the heading, while this one ends in
    // "(%nnn);" and is followed by a second heading. The literal is not a format string, so its
    // single "%" is printed as it stands.
    out << separator() << report.text("ELL_ANAUTIL_Benutzte_Sonderzeicheneichen") + QStringLiteral(" (%nnn);");
    out.empty();
    out.empty();
    out << report.text("ELL_ANAUTIL_Text-Kontext") + u':';
    out.empty();
    // Each code brings its own empty line in front, so none is added between the codes here.
    codeContexts(out, m_arrSpecialChars);
    out.empty();
    writeFile(m_strStructFile, out.text());
    return true;
}
