// The structure analysis: the layer, linetype, text-style and block tables and every entity of
// every block record, collected into the analysis lists, then written.
#include "analysis/analysis.h"
#include "analysis/lineweight_table.h"

#include "job/job.h"
#include "job/message_pump.h"
#include "kit/database.h"
#include "platform/paths.h"

#include <QFile>

#include <algorithm>

namespace {

// One row pairs a file version number with the text shown for it. GetDwgVersionName looks for an
// exact match, so a number between two rows, such as 24, comes out as "Unknown".
struct VersionName {
    int version;
    const char16_t* name;
};
constexpr VersionName kVersionNames[] = {
    {9, u"2.5"},          {10, u"2.9"},        {11, u"Release 9"},  {13, u"Release 10"},
    {16, u"Release 12"},  {19, u"Release 13"}, {21, u"Release 14"}, {23, u"2000/2002"},
    {25, u"2004-2006"},   {27, u"2007-2009"},  {29, u"2010-2012"},  {31, u"2013-2017"},
    {33, u"2018-2019"},
};

// Appends value unless the list holds an equal one (the index mirrors the list).
template <class List, class Set, class Value>
void appendOnce(List& list, Set& index, const Value& value)
{
    // The set's insert must return a pair whose second member tells whether the value was new, as
    // the standard sets do; one lookup then serves for both test and insertion.
    if (index.insert(value).second)
        list.append(value);
}
// QSet::insert returns an iterator and not a pair, so lists indexed by a QSet need this version
// with a separate test. It is the more specialised template and wins for a QList with a QSet of
// the same value type.
template <class Value>
void appendOnce(QList<Value>& list, QSet<Value>& index, const Value& value)
{
    if (!index.contains(value)) {
        index.insert(value);
        list.append(value);
    }
}

// The name of a table record an entity refers to, as the table spells it (an entity's group
// may differ in case); the entity's own text when the table has no such record.
template <class Lookup>
QString tableSpelling(QHash<QString, QString>& cache, const QString& raw, Lookup lookup)
{
    // The cache is keyed by the entity's own spelling, so lookup runs once for each distinct
    // spelling: with a table record "Walls", "WALLS" and "walls" make two entries that both yield
    // "Walls". A name without a record is cached as itself.
    const auto found = cache.constFind(raw);
    if (found != cache.constEnd())
        return *found;
    const kit::ObjectId id = lookup();
    const auto* record = id.as<kit::SymbolTableRecord>();
    const QString name = record ? record->name() : raw;
    cache.insert(raw, name);
    return name;
}

}  // namespace

ZelAnalysis::ZelAnalysis(ZelTheigaConversion& job) : m_job(job) {}

QString ZelAnalysis::GetDwgVersionName(int version)
{
    for (const VersionName& row : kVersionNames) {
        if (row.version == version)
            return QString::fromUtf16(row.name);
    }
    return QStringLiteral("Unknown");
}

QString ZelAnalysis::WorkPath(const QString& name) const
{
    return platform::joinPath(m_job.m_strWorkFolder, name);
}

void ZelAnalysis::FillLineweightTexts() { m_arrLineweightTexts = LineweightTexts(); }

// The value is read from the text list at that position, so FillLineweightTexts must have run
// first; ResetLists sees to that before a scan.
double ZelAnalysis::LineweightIndexToMillimetres(int index) const
{
    // These three are markers and not widths. They pass through unchanged, so -3 becomes -3.0 and
    // gets its own entry in the lineweight list.
    if (index == -1 || index == -2 || index == -3)
        return index;
    // Position 0 gives 0.0 without its text being read, and an index past the end does the same,
    // which keeps the access below in range.
    if (index <= 0 || index >= m_arrLineweightTexts.size())
        return 0.0;
    return m_arrLineweightTexts[index].toDouble();
}

void ZelAnalysis::AddDefinedBlock(const QString& name) { appendOnce(m_arrBlocksDefined, m_definedSet, name); }
void ZelAnalysis::AddUsedBlock(const QString& name) { appendOnce(m_arrBlocksUsed, m_usedSet, name); }
void ZelAnalysis::AddThickness(double value) { appendOnce(m_arrThickness, m_thicknessSet, value); }
void ZelAnalysis::AddPolylineWidth(double value) { appendOnce(m_arrPolylineWidths, m_widthSet, value); }
void ZelAnalysis::AddLineweight(double value) { appendOnce(m_arrLineweights, m_lineweightSet, value); }

// The name must be in the table's spelling, because the hash compares case; ScanEntity passes it
// through tableSpelling first. A name without an entry changes nothing.
void ZelAnalysis::MarkLayerUsed(const QString& name)
{
    const auto found = m_layerUseIndex.constFind(name);
    if (found != m_layerUseIndex.constEnd())
        m_arrLayersUsed[*found].used = true;
}

void ZelAnalysis::MarkLinetypeUsed(const QString& name)
{
    const auto found = m_linetypeIndex.constFind(name);
    if (found != m_linetypeIndex.constEnd())
        m_arrLinetypes[*found].used = true;
}

// A list and its index must be emptied together: a set that kept an old value would keep that
// value out of the new list, and an old position would point at the wrong entry or past the end.
void ZelAnalysis::ResetLists()
{
    m_arrLayers.clear();
    m_arrLayersUsed.clear();
    m_arrLinetypes.clear();
    m_arrTextStyles.clear();
    m_arrFonts.clear();
    m_arrTextHeights.clear();
    m_arrTexts.clear();
    m_arrBlocksDefined.clear();
    m_arrBlocksUsed.clear();
    m_arrEntityKinds.clear();
    m_arrThickness.clear();
    m_arrPolylineWidths.clear();
    m_arrLineweights.clear();
    m_ColorsUsed.fill(0);
    // The text scan indexes this list by the low byte of a character and by codes up to 255, so it
    // needs its 256 entries before the first text is read.
    m_arrSpecialChars = QList<_ZelAnalyseSonderzeichen>(256);
    m_arrControlCodes = QList<_ZelAnalyseSonderzeichen>(5);
    m_Counters = {};
    m_strVersion.clear();
    m_layerUseIndex.clear();
    m_linetypeIndex.clear();
    m_textStyleIndex.clear();
    m_layerNames.clear();
    m_fontSet.clear();
    m_textSet.clear();
    m_definedSet.clear();
    m_usedSet.clear();
    m_thicknessSet.clear();
    m_widthSet.clear();
    m_lineweightSet.clear();
    m_heightSet.clear();
    // The cached spellings belong to the tables of one drawing; kept for the next, they could name
    // a layer in a way its table does not.
    m_layerSpelling.clear();
    m_linetypeSpelling.clear();
    FillLineweightTexts();
}

// Returns false only when the analysis is switched off. A collection that failed still returns
// true and shows in m_bFailed.
bool ZelAnalysis::ZelAnalyseStructure(kit::Database& db)
{
    if (!m_job.m_bAnalysis)
        return false;
    ResetLists();

    bool collected = true;
    // The start values stand for no version read: if an exception comes before that, low stays
    // 32767 and high 0, and the name becomes "Unknown - Unknown".
    int low = 32767;
    int high = 0;
    try {
        m_strStructFile = WorkPath(QStringLiteral("ZelStructAnalysis.temp"));
        m_strTextFile = WorkPath(QStringLiteral("ZelTextAnalysis.temp"));
        QFile::remove(m_strStructFile);
        QFile::remove(m_strTextFile);

        const int version = static_cast<int>(db.originalFileVersion());
        // One drawing has one version, so both bounds normally take it: 23 sets low and high to
        // 23, and the name is "2000/2002" without a dash.
        if (version > 0)
            high = version;
        if (version < 32767)
            low = version;

        // The tables come first because the block scan marks layers, linetypes and text styles
        // through the indexes built here; in the reverse order those marks would find no entry and
        // be lost.
        ScanTables(db);
        ScanBlocks(db);
    } catch (...) {
        // What was gathered up to the exception stays in the lists, and WriteAnalysisFiles below
        // still runs on it.
        collected = false;
        HandleCollectionError(std::current_exception());
    }

    m_strVersion = low == high ? GetDwgVersionName(low)
                               : GetDwgVersionName(low) + QStringLiteral(" - ") + GetDwgVersionName(high);
    // A collection that ended early gives the GUI program no result lists and no marker of new
    // data: it would take part of a drawing for the whole.
    if (collected && (m_job.m_bAnalyseInput || m_job.m_bPrototypeLists))
        WriteAnalysisResultLists();
    WriteAnalysisFiles();
    return true;
}

void ZelAnalysis::HandleCollectionError(std::exception_ptr error)
{
    m_job.m_bFailed = true;
    // Rethrowing brings back the type that the catch-all in the caller could not see, so the
    // handlers here can choose the message by it.
    try {
        std::rethrow_exception(error);
    } catch (const UserBreakAnalysis&) {
        m_job.ShowJobMessage(m_job.JobText(QStringLiteral("ELL_ANAUTIL_USER_BREAK")) + u'!');
    } catch (const std::exception& e) {
        // A description from the kit is held back in silent mode unless error messages are wanted.
        // An exception without one leads to the general break message, which does not pass that
        // test.
        if (const std::optional<QString> description = m_job.kitErrorDescription(e)) {
            if (!m_job.m_bSilent || m_job.m_bErrorMessages)
                m_job.ShowJobMessage(*description);
        } else {
            m_job.ShowJobMessage(m_job.JobText(QStringLiteral("ELL_ANAUTIL_BREAK")) + u'!');
        }
    } catch (...) {
        m_job.ShowJobMessage(m_job.JobText(QStringLiteral("ELL_ANAUTIL_BREAK")) + u'!');
    }
}

void ZelAnalysis::ScanTables(kit::Database& db)
{
    for (const kit::SymbolTableRecord* record : db.layerTable()->records()) {
        const auto* layer = kit::cast<kit::LayerTableRecord>(record);
        if (!layer || layer->isErased())
            continue;
        _ZelAnalyseLayer r;
        r.name = layer->name();
        r.color = layer->color().colorIndex();
        // The range takes in 0 and 256, the ByBlock and ByLayer values, beside the real colours;
        // other numbers leave no mark.
        if (r.color >= 0 && r.color <= 256)
            m_ColorsUsed[r.color] = 1;
        const auto* linetype = layer->linetypeId().as<kit::LinetypeTableRecord>();
        r.linetype = linetype ? linetype->name() : QStringLiteral("CONTINUOUS");
        if (layer->isFrozen()) {
            // The values are the bits of the DXF layer flags, 1 for frozen and 4 for locked, so a
            // layer that is both adds 5.
            r.flags += 1;
            r.frozen = true;
        }
        if (layer->isLocked()) {
            r.flags += 4;
            r.locked = true;
        }
        r.off = layer->isOff();
        r.lineweightIndex = LineweightToIndex(layer->lineWeight());
        AddLineweight(LineweightIndexToMillimetres(r.lineweightIndex));

        // Records of one name are rare (a damaged table); only then is the whole record compared.
        const bool nameSeen = m_layerNames.contains(r.name);
        // Records that share a name but differ elsewhere are both listed, while exact doubles are
        // dropped. The search through the whole list is skipped for a new name.
        if (!nameSeen || !m_arrLayers.contains(r))
            m_arrLayers.append(r);
        if (!nameSeen) {
            m_layerNames.insert(r.name);
            // The list size before the append is the position the record is about to get, so the
            // index must be filled first. Of two records named "A", the first alone gets a place
            // here, and entities on "A" are marked there.
            m_layerUseIndex.insert(r.name, m_arrLayersUsed.size());
            m_arrLayersUsed.append(r);
        }
        // Doubles count here too, unlike linetypes and text styles, whose counters skip a repeated
        // name.
        ++m_Counters[EntityKind::LayerTable];
    }

    for (const kit::SymbolTableRecord* record : db.linetypeTable()->records()) {
        const auto* linetype = kit::cast<kit::LinetypeTableRecord>(record);
        if (!linetype || linetype->isErased())
            continue;
        const QString name = linetype->name();
        if (m_linetypeIndex.contains(name))
            continue;
        _ZelAnalyseLinetype r;
        r.name = name;
        for (const kit::LinetypeTableRecord::Dash& dash : linetype->dashes())
            r.dashes.append(dash.length);
        m_linetypeIndex.insert(name, m_arrLinetypes.size());
        m_arrLinetypes.append(r);
        ++m_Counters.linetypes;
    }

    for (const kit::SymbolTableRecord* record : db.textStyleTable()->records()) {
        const auto* style = kit::cast<kit::TextStyleTableRecord>(record);
        if (!style || style->isErased())
            continue;
        const QString name = style->name();
        const QString font = style->fileName().toLower();
        if (!m_textStyleIndex.contains(name)) {
            m_textStyleIndex.insert(name, m_arrTextStyles.size());
            m_arrTextStyles.append({name, font, false});
            ++m_Counters.textStyles;
        }
        // This stands outside the name test, so a second style record of the same name can still
        // add its font.
        if (!font.isEmpty())
            appendOnce(m_arrFonts, m_fontSet, font);
    }
}

void ZelAnalysis::ScanBlocks(kit::Database& db)
{
    JobView& view = m_job.view();
    view.setProgressRange(0, 100);
    view.setProgressPos(0);
    const QString stepText = m_job.m_strStepText + QStringLiteral(": ");
    // At least 1, because the percentage below divides by it.
    const int64_t total = m_job.m_nEntities > 0 ? m_job.m_nEntities : 1;
    int64_t n = 0;
    int64_t last = 0;

    for (const kit::SymbolTableRecord* record : db.blockTable()->records()) {
        // The records come as const, but ScanEntity needs a block it can change: the text scan
        // appends the fragments of multiline texts to it.
        auto* block = const_cast<kit::BlockTableRecord*>(kit::cast<kit::BlockTableRecord>(record));
        if (!block || block->isErased())
            continue;
        const QString name = block->name();
        const QString upper = name.toUpper();
        // A leading asterisk marks model space, paper space and anonymous blocks. They are not
        // listed as defined, but are counted and scanned like the others.
        if (!upper.startsWith(u'*'))
            AddDefinedBlock(upper);
        ++m_Counters[EntityKind::Block];
        view.setControlText(jobdlg::StepText, stepText + name);
        view.repaintNow();

        for (kit::EntityIterator it = block->newIterator(); !it.done(); it.step()) {
            ++n;
            // Whole percents keep the display and the break test from running for every entity of
            // a large drawing: with 250 entities the value is 0 for the first two and becomes 1 at
            // the third (300 / 250).
            const int64_t percent = n * 100 / total;
            if (percent != last) {
                last = percent;
                // The percentage passes 100 if the blocks hold more entities than the job's count
                // says; the bound keeps the cast to int in range.
                view.setProgressPos(static_cast<int>(std::min<int64_t>(percent, 1 << 30)));
                // Messages are handled before the flag is read, so a break that arrives with them
                // takes effect at this step. The throw leaves both loops and is caught in
                // ZelAnalyseStructure.
                PumpWaitingMessages();
                if (m_job.m_bUserBreak)
                    throw UserBreakProperties();
            }
            ScanEntity(it.entity(), block);
        }
    }
    view.setProgressPos(100);
    view.repaintNow();
}

void ZelAnalysis::ScanEntity(kit::Entity* entity, kit::BlockTableRecord* block)
{
    MarkLayerUsed(tableSpelling(m_layerSpelling, entity->layer(), [entity] { return entity->layerId(); }));
    MarkLinetypeUsed(
        tableSpelling(m_linetypeSpelling, entity->linetype(), [entity] { return entity->linetypeId(); }));
    AddLineweight(LineweightIndexToMillimetres(LineweightToIndex(entity->lineWeight())));
    // The unsigned type folds two bounds into one test: a negative index such as -1 becomes 65535
    // and fails it.
    const auto colour = static_cast<uint16_t>(entity->colorIndex());
    if (colour <= 256)
        m_ColorsUsed[colour] = 1;
    if (entity->isErased())
        return;

    EntityKind kind;
    // An entity of no known kind ends here, uncounted, but its layer, linetype, lineweight and
    // colour have been recorded above.
    if (!ClassifyEntity(entity, kind))
        return;
    ++m_Counters[kind];
    // The static casts below have no check at run time; they rely on ClassifyEntity giving the
    // kind that fits the entity's class.
    switch (kind) {
    case EntityKind::Line:
        AddThickness(static_cast<kit::Line*>(entity)->thickness());
        break;
    case EntityKind::LwPolyline: {
        const auto* polyline = static_cast<kit::Polyline*>(entity);
        AddThickness(polyline->thickness());
        if (polyline->constantWidth() != 0.0)
            AddPolylineWidth(polyline->constantWidth());
        if (polyline->hasWidth()) {
            for (const kit::Polyline::Vertex& v : polyline->vertices()) {
                // A segment counts when it keeps one width from start to end: 2.0 to 2.0 is
                // listed, a taper from 2.0 to 0.5 is not. Zero means no width.
                if (v.startWidth == v.endWidth && v.startWidth != 0.0)
                    AddPolylineWidth(v.startWidth);
            }
        }
        break;
    }
    case EntityKind::Polyline2d: {
        const auto* polyline = static_cast<kit::Polyline2d*>(entity);
        AddThickness(polyline->thickness());
        const double start = polyline->defaultStartWidth();
        if (start == polyline->defaultEndWidth() && start != 0.0)
            AddPolylineWidth(start);
        // Here the vertices are sub-entities of their own, so each is cast and tested for erasure
        // before its widths are compared as above.
        for (const kit::Entity* sub : polyline->subEntities()) {
            const auto* vertex = kit::cast<kit::Vertex2d>(sub);
            if (vertex && !vertex->isErased() && vertex->startWidth() == vertex->endWidth() &&
                vertex->startWidth() != 0.0)
                AddPolylineWidth(vertex->startWidth());
        }
        break;
    }
    case EntityKind::Circle:
        AddThickness(static_cast<kit::Circle*>(entity)->thickness());
        break;
    case EntityKind::Arc:
        AddThickness(static_cast<kit::Arc*>(entity)->thickness());
        break;
    case EntityKind::Point:
        AddThickness(static_cast<kit::PointEntity*>(entity)->thickness());
        break;
    case EntityKind::Solid:
        AddThickness(static_cast<kit::Solid*>(entity)->thickness());
        break;
    case EntityKind::Shape:
        AddThickness(static_cast<kit::Shape*>(entity)->thickness());
        break;
    case EntityKind::Trace:
        AddThickness(static_cast<kit::Trace*>(entity)->thickness());
        break;
    case EntityKind::Insert:
        // An insert whose block record cannot be reached adds no name, though it has been counted.
        if (const auto* referenced = static_cast<kit::BlockReference*>(entity)->blockTableRecord()
                                         .as<kit::BlockTableRecord>()) {
            const QString name = referenced->name();
            if (!name.startsWith(u'*'))
                AddUsedBlock(name);
        }
        break;
    case EntityKind::Text:
    case EntityKind::MText:
    case EntityKind::ArcAlignedText:
        ScanTextEntity(entity, block);
        break;
    default:
        break;
    }
}
