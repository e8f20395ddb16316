// The numbered result lists the GUI program reads back after an analysis: for an input analysis
// the marker of new data and "mar.1" to "mar.36", for a prototype analysis "mar.41" to "mar.44".
// An input analysis also leaves a German summary report, ZelAnalysisSummary.temp.
#include "analysis/analysis.h"
#include "analysis/analysis_output.h"

#include "job/job.h"
#include "rules/filter.h"

using namespace analysis_output;

namespace {

// The summary report of an input analysis.
class Summary {
public:
    // Holds a reference to the caller's Lines; names and numbers the caller adds between two
    // headings land in the same text.
    explicit Summary(Lines& out) : m_out(out) {}
    // An empty line, the separator, the heading and an empty line.
    void section(const char16_t* heading)
    {
        // Every section starts with an empty line, so the report's first heading is written
        // without this method.
        m_out.empty();
        m_out << separator() << QString::fromUtf16(heading);
        m_out.empty();
    }
    template <class Range>
    void names(const char16_t* heading, const Range& names)
    {
        section(heading);
        for (const QString& name : names)
            m_out << name;
    }

private:
    Lines& m_out;
};

}  // namespace

// Builds the list in the order of the kind table and leaves out kinds that did not occur: 12
// lines, 0 circles and 3 arcs give two records. The names are in the job's language at the time of
// the call.
QList<_ZelAnalyseEntity> ZelAnalysis::UsedKinds() const
{
    QList<_ZelAnalyseEntity> kinds;
    const bool german = m_job.IsGerman();
    for (int row = 0; row < kEntityKindCount; ++row) {
        const uint32_t count = m_Counters.kinds[row];
        if (count != 0)
            kinds.append({EntityKindName(static_cast<EntityKind>(row), german), count});
    }
    return kinds;
}

// Both writers call this first. The sorts are stable, so a second call changes nothing. Fonts,
// texts and block names are left in the order of collection.
void ZelAnalysis::SortLists()
{
    sortByName(m_arrLayers);
    sortByName(m_arrLayersUsed);
    sortByName(m_arrLinetypes);
    sortByName(m_arrTextStyles);
    sortNumbers(m_arrTextHeights);
    sortNumbers(m_arrLineweights);
    sortNumbers(m_arrPolylineWidths);
    sortNumbers(m_arrThickness);
    // The indexes follow the records.
    m_layerUseIndex.clear();
    // The indexes hold positions, which the sort has moved: with "B" at 0 and "A" at 1, "A" is at
    // 0 afterwards. An index not rebuilt would lead a later look-up to the wrong record.
    for (qsizetype i = 0; i < m_arrLayersUsed.size(); ++i)
        m_layerUseIndex.insert(m_arrLayersUsed[i].name, i);
    m_linetypeIndex.clear();
    for (qsizetype i = 0; i < m_arrLinetypes.size(); ++i)
        m_linetypeIndex.insert(m_arrLinetypes[i].name, i);
    m_textStyleIndex.clear();
    for (qsizetype i = 0; i < m_arrTextStyles.size(); ++i)
        m_textStyleIndex.insert(m_arrTextStyles[i].name, i);
}

// Returns false in two different cases: the marker could not be created, which also fails the job,
// or a prototype analysis has written its four lists as planned. A caller that must tell them
// apart has to look at the job's failure flag.
bool ZelAnalysis::WriteAnalysisResultLists()
{
    const bool prototype = m_job.m_bPrototypeLists;
    const auto write = [this](const char* name, const Lines& lines) {
        writeFile(WorkPath(QString::fromLatin1(name)), lines.text());
    };

    // The marker is an empty file and is created before the lists. The prototype test stands
    // first, so a prototype run never creates a marker.
    if (!prototype && !writeFile(WorkPath(QStringLiteral("mar.AreNewAnalizeData")), QString())) {
        m_job.ShowJobMessage(QStringLiteral("Analyse kann nicht erstellt weden!"));
        // Without the marker the GUI program never takes the results: the analysis failed.
        m_job.m_bFailed = true;
        return false;
    }

    SortLists();
    // The layers' lineweights in millimetres as the rule filter converts them.
    const CdxlFilter filter;
    // Captures the local filter by reference; that holds because layerGroups calls it at once and
    // doesn't keep it.
    const auto millimetres = [&filter](int index) { return filter.GetLineweight(index); };
    Lines layers;
    layerGroups(layers, m_arrLayers, millimetres);
    // Both runs get the same five lines for each layer, only under another name. The lists by
    // layer state exist for an input analysis alone.
    if (prototype) {
        write("mar.41", layers);
    } else {
        write("mar.1", layers);
        Lines frozen, locked, off;
        namesWhere(frozen, m_arrLayers, [](const _ZelAnalyseLayer& l) { return l.frozen; });
        namesWhere(locked, m_arrLayers, [](const _ZelAnalyseLayer& l) { return l.locked; });
        namesWhere(off, m_arrLayers, [](const _ZelAnalyseLayer& l) { return l.off; });
        write("mar.34", frozen);
        write("mar.35", locked);
        write("mar.36", off);
        Lines used;
        // Taken from the layer-use list, because the used flag in m_arrLayers has no meaning.
        namesWhere(used, m_arrLayersUsed, [](const _ZelAnalyseLayer& l) { return l.used; });
        write("mar.7", used);
    }

    Lines linetypes;
    namesWhere(linetypes, m_arrLinetypes, [](const _ZelAnalyseLinetype&) { return true; });
    write(prototype ? "mar.42" : "mar.2", linetypes);
    Lines dashes;
    for (const _ZelAnalyseLinetype& linetype : m_arrLinetypes) {
        // The two runs have different layouts. A linetype "DASHED" with dashes 0.5 and -0.25 gives
        // a prototype four lines, "DASHED", "2", "0.500000" and "-0.250000"; the count tells how
        // many lines follow. An input analysis gets the single line "DASHED 0.5000 -0.2500".
        if (prototype) {
            dashes << linetype.name << QString::number(linetype.dashes.size());
            numbers(dashes, linetype.dashes, 6);
        } else {
            QString line = linetype.name;
            for (double dash : linetype.dashes)
                line += u' ' + fixed(dash, 4);
            dashes << line;
        }
    }
    write(prototype ? "mar.44" : "mar.40", dashes);

    Lines styles;
    for (const _ZelAnalyseTextStyle& style : m_arrTextStyles) {
        styles << style.name;
        // An input analysis gets three lines for each style (name, font, empty line), a prototype
        // the name alone.
        if (!prototype) {
            styles << style.font;
            styles.empty();
        }
    }
    write(prototype ? "mar.43" : "mar.3", styles);
    // A prototype run ends here, before the used lists, the summary and the success message.
    if (prototype)
        return false;

    Lines usedStyles, fonts, heights, usedLinetypes, colourLines;
    namesWhere(usedStyles, m_arrTextStyles, [](const _ZelAnalyseTextStyle& s) { return s.used; });
    for (const QString& font : std::as_const(m_arrFonts))
        fonts << font;
    numbers(heights, m_arrTextHeights, 6);
    namesWhere(usedLinetypes, m_arrLinetypes, [](const _ZelAnalyseLinetype& l) { return l.used; });
    colours(colourLines, m_ColorsUsed);
    write("mar.12", usedStyles);
    write("mar.33", fonts);
    write("mar.31", heights);
    write("mar.8", usedLinetypes);
    write("mar.6", colourLines);

    Lines lineweights, widths, thickness;
    numbers(lineweights, m_arrLineweights, 2);
    numbers(widths, m_arrPolylineWidths, 4);
    numbers(thickness, m_arrThickness, 2);
    write("mar.20", lineweights);
    write("mar.32", widths);
    write("mar.9", thickness);

    // Taken once and used twice, for the names in "mar.30" and for the names with counts in the
    // summary.
    const QList<_ZelAnalyseEntity> kinds = UsedKinds();
    Lines kindNames, defined, usedBlocks, characters, codes;
    for (const _ZelAnalyseEntity& kind : kinds)
        kindNames << kind.name;
    for (const QString& name : std::as_const(m_arrBlocksDefined))
        defined << name;
    for (const QString& name : std::as_const(m_arrBlocksUsed))
        usedBlocks << name;
    characterSamples(characters, m_arrSpecialChars);
    codeSamples(codes, m_arrSpecialChars, m_arrControlCodes);
    write("mar.30", kindNames);
    write("mar.5", defined);
    write("mar.10", usedBlocks);
    write("mar.14", characters);
    // The file is created without lines, so the numbered set has no gap at this place.
    write("mar.15", Lines());
    write("mar.16", codes);

    // The summary report.
    Lines report;
    // Shares the report's Lines, so direct output and headings mix in call order.
    Summary summary(report);
    // Written by hand, because section would open the file with an empty line.
    report << separator() << QStringLiteral("Definierte Layer:");
    report.empty();
    report << QStringLiteral("(Layername)") << QStringLiteral("\t(Linientyp)\t(Farbindex)\t(Strichstärke)\t(Eigenschaften)");
    report.empty();
    for (const _ZelAnalyseLayer& layer : std::as_const(m_arrLayers)) {
        // The lineweight is converted by the job's own table here, while "mar.1" uses the rule
        // filter. The colour is not negated for an off layer, unlike in "mar.1".
        report << layer.name
               << u'\t' + layer.linetype + u'\t' + QString::number(layer.color) + u'\t' +
                      fixed(LineweightIndexToMillimetres(layer.lineweightIndex), 2) + u'\t' +
                      QString::number(layer.flags);
        report.empty();
    }
    // Returns a list of names, as Summary::names puts the heading out first and then needs
    // something to walk through; namesWhere would write straight into a Lines.
    const auto layerNames = [this](const QList<_ZelAnalyseLayer>& list, auto test) {
        QStringList names;
        for (const _ZelAnalyseLayer& layer : list) {
            if (test(layer))
                names << layer.name;
        }
        return names;
    };
    summary.names(u"Benutzte Layer:", layerNames(m_arrLayersUsed, [](const auto& l) { return l.used; }));
    summary.names(u"Ausgeschaltete Layer:", layerNames(m_arrLayers, [](const auto& l) { return l.off; }));
    summary.names(u"Gefrorene Layer:", layerNames(m_arrLayers, [](const auto& l) { return l.frozen; }));
    summary.names(u"Gesperrte Layer:", layerNames(m_arrLayers, [](const auto& l) { return l.locked; }));
    QStringList allLinetypes, usedLinetypeNames;
    // One pass fills both lists, so the used linetypes come in the same sorted order as the
    // defined ones.
    for (const _ZelAnalyseLinetype& linetype : std::as_const(m_arrLinetypes)) {
        allLinetypes << linetype.name;
        if (linetype.used)
            usedLinetypeNames << linetype.name;
    }
    summary.names(u"Definierte Linientypen:", allLinetypes);
    summary.names(u"Benutzte Linientypen:", usedLinetypeNames);

    report.empty();
    // Written by hand because the line of column titles follows the heading directly, where
    // section would put an empty line between them.
    report << separator() << QStringLiteral("Definierte Textstile:") << QStringLiteral("(Name)\t\t(Font)");
    report.empty();
    QStringList usedStyleNames;
    for (const _ZelAnalyseTextStyle& style : std::as_const(m_arrTextStyles)) {
        report << style.name + QStringLiteral("\t\t") + style.font;
        // The used names are collected while the defined styles are written, and go out as the
        // next section.
        if (style.used)
            usedStyleNames << style.name;
    }
    summary.names(u"Benutzte Textstile:", usedStyleNames);
    summary.names(u"Benutzte Textfonts:", m_arrFonts);
    summary.section(u"Benutzte Texthöhen:");
    numbers(report, m_arrTextHeights, 6);
    summary.section(u"Benutzte Farben (Index):");
    colours(report, m_ColorsUsed);
    summary.section(u"Benutzte Strichstärken:");
    numbers(report, m_arrLineweights, 2);
    summary.section(u"Benutzte Polylinienbreiten:");
    numbers(report, m_arrPolylineWidths, 4);
    summary.section(u"Benutzte Objekthöhen(Thickness):");
    numbers(report, m_arrThickness, 2);
    summary.section(u"Benutzte Objektarten:");
    // The count is printed unsigned here, without the cast that the report in WriteAnalysisFiles
    // makes.
    for (const _ZelAnalyseEntity& kind : kinds)
        report << kind.name + u'\t' + QString::number(kind.count);
    summary.names(u"Definierte Blöcke:", m_arrBlocksDefined);
    summary.names(u"Benutzte Blöcke:", m_arrBlocksUsed);

    report.empty();
    // Plain text and not a format, so both percent signs appear in the file.
    report << separator() << QStringLiteral("Benutzte %%nnn-Zeichen:") << QStringLiteral("(Text-Kontext)");
    report.empty();
    // Shows only codes written as "%%nnn" in a text; characters typed directly are in "mar.14". A
    // code found in two texts gives its "ASCII:" line and two tabbed samples.
    codeContexts(report, m_arrSpecialChars);
    report.empty();
    write("ZelAnalysisSummary.temp", report);

    // Set only after the files have been gone through, so the message can't appear for a run that
    // stopped at the marker or for a prototype.
    m_job.view().setControlText(jobdlg::StepText,
                                m_job.FixedText(u"Analyse wurde erfolgreich abgeschlossen!", u"Analysis was successful!"));
    m_job.view().repaintNow();
    return true;
}
