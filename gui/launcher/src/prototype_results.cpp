// The results of a prototype analysis: the layers, linetypes and text styles read from "mar.41",
// "mar.44" and "mar.43" into the program's prototype lists.
#include "launcher/prototype_results.h"

#include <algorithm>

#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/textfile.h"

namespace launcher {

// Turns the result files of a prototype analysis into text lists. ReadResults parses the files
// into records, MergeNames puts the names into sorted lists without duplicates, and the two
// exports append the full records in file order. TakePrototypeResults runs these steps in that
// order, since merging and exporting work on what was read before.
void PrototypeLists::clear()
{
    for (QStringList* list : {&m_arrProtoLayer, &m_arrProtoLtype, &m_arrProtoStyle, &m_arrProtoLtypePattern,
                              &m_arrProtoLayerRecords, &m_arrProtoSixth})
        list->clear();
}

PrototypeLists& prototypeLists()
{
    // Created on the first call and shared by all callers, so a change through one reference is
    // seen through the others.
    static PrototypeLists lists;
    return lists;
}

CPrototypesAnalise::CPrototypesAnalise(const QString& prototypePath) : m_prototype(prototypePath) {}

namespace {

// A result list read as UTF-16 text; a line beyond the end reads as the empty text.
struct Reader {
    platform::TextFileReader file;
    bool open = false;
    Reader(const QString& folder, const char* name)
    {
        open = file.open(platform::joinPath(folder, QLatin1String(name)), platform::TextEncoding::Utf16LE);
    }
    // A file that did not open behaves like one at its end, so a missing result file gives no
    // records and no error.
    bool next(QString& line) { return open && file.readLine(line); }
    // For lines within a record: a record cut short is completed with empty texts instead of being
    // dropped.
    QString inside()
    {
        QString line;
        if (!next(line))
            line.clear();
        return line;
    }
};

}  // namespace

// Replaces the records of an earlier read. It returns true even if no file could be opened, so the
// result says nothing about their presence.
bool CPrototypesAnalise::ReadResults(const QString& folder)
{
    m_layers.clear();
    m_linetypes.clear();
    m_styles.clear();
    QString line;

    Reader layers(folder, "mar.41");
    while (layers.next(line)) {
        LAYER_PROTOTYPE_INFO layer;
        layer.name = line;
        // A layer takes five lines: name, flags, colour, linetype, lineweight. Each call moves the
        // file on by one, so the order of these statements is the file format.
        layer.flags = platform::textToInt(layers.inside());
        layer.colour = platform::textToInt(layers.inside());
        layer.linetype = layers.inside();
        layer.lineweight = platform::textToDouble(layers.inside());
        m_layers.push_back(std::move(layer));
    }

    Reader linetypes(folder, "mar.44");
    while (linetypes.next(line)) {
        LINETYPE_PROTOTYPE_INFO linetype;
        linetype.name = line;
        const int count = platform::textToInt(linetypes.inside());
        // The dashes exist only for a positive count, so a continuous linetype is its name and
        // "0". The lines "DASH", "2", "0.5", "-0.25" give two dashes, and the next line starts a
        // new linetype.
        if (count > 0) {
            linetype.dashes.emplace();
            // The count comes from the file: a count beyond its end stops at the end.
            for (int i = 0; i < count && linetypes.next(line); ++i)
                linetype.dashes->push_back(platform::textToDouble(line));
        }
        m_linetypes.push_back(std::move(linetype));
    }

    Reader styles(folder, "mar.43");
    while (styles.next(line))
        m_styles.append(line);
    return true;
}

// The list must already be in this order, or the search lands in the wrong place and duplicates
// slip in. The comparison heeds case, so "Wall" and "WALL" are both kept.
void CPrototypesAnalise::InsertSorted(QStringList& list, const QString& text)
{
    // The list is ascending, so the place is found by a binary search with the same order.
    const auto at = std::lower_bound(list.begin(), list.end(), text,
                                     [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    // The search gives the first entry not less than the text, so an equal one can only stand
    // right here.
    if (at != list.end() && *at == text)
        return;
    list.insert(at, text);
}

// Adds to the given lists without clearing them, so names of several prototypes can be gathered in
// one list.
void CPrototypesAnalise::MergeNames(QStringList& layers, QStringList& linetypes, QStringList& styles) const
{
    for (const LAYER_PROTOTYPE_INFO& layer : m_layers)
        InsertSorted(layers, layer.name);
    for (const LINETYPE_PROTOTYPE_INFO& linetype : m_linetypes)
        InsertSorted(linetypes, linetype.name);
    for (const QString& style : m_styles)
        InsertSorted(styles, style);
}

// One line per linetype: "DASH" with 0.5 and -0.25 becomes "DASH 0.500000 -0.250000"; without
// dashes the name stands alone.
void CPrototypesAnalise::ExportLinetypePatterns(QStringList& lines) const
{
    for (const LINETYPE_PROTOTYPE_INFO& linetype : m_linetypes) {
        QString line = linetype.name;
        if (linetype.dashes)
            for (double dash : *linetype.dashes)
                line += u' ' + platform::formatDouble("%f", dash);
        lines.append(line);
    }
}

// Writes five lines per layer in the order in which ReadResults takes them, so a reader must step
// by five.
void CPrototypesAnalise::ExportLayerRecords(QStringList& lines) const
{
    for (const LAYER_PROTOTYPE_INFO& layer : m_layers)
        lines << layer.name << platform::formatInt("%d", layer.flags) << platform::formatInt("%d", layer.colour)
              << layer.linetype << platform::formatDouble("%.2f", layer.lineweight);
}

// The exports append, so a second call without clearing the lists first repeats the pattern and
// record lines, while the merged names stay unique. m_arrProtoSixth is not filled here.
void TakePrototypeResults(const QString& prototypePath, const QString& folder, PrototypeLists& lists)
{
    CPrototypesAnalise results(prototypePath);
    results.ReadResults(folder);
    results.MergeNames(lists.m_arrProtoLayer, lists.m_arrProtoLtype, lists.m_arrProtoStyle);
    results.ExportLinetypePatterns(lists.m_arrProtoLtypePattern);
    results.ExportLayerRecords(lists.m_arrProtoLayerRecords);
}

}  // namespace launcher
