// rule-bench: the speed of the rule engine. Builds a drawing of 100,000 entities on 40 layers
// and 200 rules from element-property table rows, then times
// - the evaluation of every rule against every entity (the object state loaded from the
//   entity's values, the if-terms tested, the then-terms applied to the state when they hold),
//   with the heap allocations made meanwhile: the comparisons themselves make none;
// - the whole rule step on the drawing (rules read from an option file, each entity prepared
//   from the drawing for each rule, the actions carried out on it, the text table applied);
// and prints objects per second for both.
//
//   rule-bench [-n ENTITIES] [-r RULES]
#include "job/job.h"
#include "options/library_options.h"
#include "platform/textfile.h"
#include "rules/conversion_filter.h"
#include "rules/rule_step.h"

#include "kit/database.h"
#include "kit/entities.h"
#include "kit/symboltables.h"
#include "platform/messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::atomic<long long> g_allocations{0};

}  // namespace

// Every heap allocation of the process is counted, Qt's texts and lists included (they use
// malloc directly): the program's own malloc family comes first in symbol lookup.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* malloc(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
}

namespace {

void group(std::string& s, int code, const std::string& value)
{
    s += std::to_string(code);
    s += '\n';
    s += value;
    s += '\n';
}

// An R12 drawing: layers WALL-0.. and DOOR-.., a block DOOR and the entities in model space
// (lines, texts, light polylines with widths, circles and inserts of DOOR, in turn).
std::string MakeDrawing(int entities, int layers)
{
    std::string s;
    group(s, 0, "SECTION");
    group(s, 2, "TABLES");
    group(s, 0, "TABLE");
    group(s, 2, "LAYER");
    for (int i = 0; i < layers; ++i) {
        group(s, 0, "LAYER");
        group(s, 2, (i % 2 ? "DOOR-" : "WALL-") + std::to_string(i));
        group(s, 70, "0");
        group(s, 62, std::to_string(1 + i % 7));
        group(s, 6, i % 3 ? "CONTINUOUS" : "DASHED");
    }
    group(s, 0, "ENDTAB");
    group(s, 0, "ENDSEC");
    group(s, 0, "SECTION");
    group(s, 2, "BLOCKS");
    group(s, 0, "BLOCK");
    group(s, 8, "0");
    group(s, 2, "DOOR");
    group(s, 70, "0");
    group(s, 10, "0");
    group(s, 20, "0");
    group(s, 30, "0");
    group(s, 0, "ENDBLK");
    group(s, 8, "0");
    group(s, 0, "ENDSEC");
    group(s, 0, "SECTION");
    group(s, 2, "ENTITIES");
    for (int i = 0; i < entities; ++i) {
        const std::string layer = ((i % layers) % 2 ? "DOOR-" : "WALL-") + std::to_string(i % layers);
        const std::string x = std::to_string(i % 1000), y = std::to_string(i / 1000);
        switch (i % 5) {
        case 0:
            group(s, 0, "LINE");
            group(s, 8, layer);
            group(s, 62, std::to_string(i % 9 == 0 ? 256 : 1 + i % 8));
            group(s, 10, x);
            group(s, 20, y);
            group(s, 11, x + ".5");
            group(s, 21, y);
            break;
        case 1:
            group(s, 0, "TEXT");
            group(s, 8, layer);
            group(s, 10, x);
            group(s, 20, y);
            group(s, 40, std::to_string(1 + i % 4));
            group(s, 1, "Room " + std::to_string(i));
            break;
        case 2:
            group(s, 0, "LWPOLYLINE");
            group(s, 8, layer);
            group(s, 90, "2");
            group(s, 10, x);
            group(s, 20, y);
            group(s, 40, "0.2");
            group(s, 41, "0.4");
            group(s, 10, x + ".5");
            group(s, 20, y + ".5");
            break;
        case 3:
            group(s, 0, "CIRCLE");
            group(s, 8, layer);
            group(s, 6, "DASHED");
            group(s, 10, x);
            group(s, 20, y);
            group(s, 40, "0.25");
            break;
        default:
            group(s, 0, "INSERT");
            group(s, 8, layer);
            group(s, 2, "DOOR");
            group(s, 10, x);
            group(s, 20, y);
            break;
        }
    }
    group(s, 0, "ENDSEC");
    group(s, 0, "EOF");
    return s;
}

// Element-property rows of the kinds a conversion table holds: layer patterns, colours,
// linetypes, entity kinds, text heights and widths, with renames and recolourings.
QString MakeRow(int i)
{
    const QString n = QString::number(i);
    switch (i % 8) {
    case 0: return QStringLiteral("&lay:WALL-%1*\t&lay:W-%1-*").arg(i % 40);
    case 1: return QStringLiteral("&lay:DOOR-?%1&far:%2\t&far:%3").arg(i % 10).arg(1 + i % 7).arg(1 + (i + 3) % 7);
    case 2: return QStringLiteral("&obj:Linie&lay:*-%1\t&lin:DASHED").arg(i % 40);
    case 3: return QStringLiteral("&obj:Text&txh:>%1\t&txh:2.5").arg(i % 5);
    case 4: return QStringLiteral("&lin:DASHED&lay:WALL-%1\t&far:256").arg(i % 40);
    case 5: return QStringLiteral("&far:%1&obj:Kreis\t&lay:CIRCLES-%2").arg(1 + i % 7).arg(n);
    case 6: return QStringLiteral("&lay:X*Y*Z%1\t&lay:none").arg(n);
    default: return QStringLiteral("&wid:0.35&lay:DOOR-%1\t&wid:0.50").arg(i % 40);
    }
}

int KindOf(const kit::Entity* e)
{
    if (e->isKindOf<kit::Line>())
        return KindLine;
    if (e->isKindOf<kit::Polyline>())
        return KindPolyline;
    if (e->isKindOf<kit::Circle>())
        return KindCircle;
    if (e->isKindOf<kit::Text>())
        return KindText;
    if (e->isKindOf<kit::BlockReference>())
        return KindInsert;
    return KindNotSupported;
}

int WeightIndex(int lw)
{
    if (lw < 0)
        return lw;
    for (int i = 0; i < 24; ++i)
        if (kit::kStandardLineWeights[i] >= lw)
            return i;
    return 23;
}

// What the object preparation reads of an entity, read once so that the timing covers the
// rule engine rather than the drawing's groups.
struct EntityValues {
    QString layer, linetype, text, insertedBlock;
    int kind = KindLine, color = 256, lineweight = -1;
    double height = 1.0, widthMin = 0.0, widthMax = 0.0;
    bool polyline = false;
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::installMessageService(std::make_shared<platform::MessageRecorder>());
    int entities = 100000, rules = 200;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == u"-n")
            entities = args[i + 1].toInt();
        else if (args[i] == u"-r")
            rules = args[i + 1].toInt();
    }
    if (entities < 1 || rules < 1) {
        std::fprintf(stderr, "usage: rule-bench [-n ENTITIES] [-r RULES]\n");
        return 2;
    }

    const int layers = 40;
    const std::string dxf = MakeDrawing(entities, layers);
    const std::unique_ptr<kit::Database> db = kit::Database::readDxf(dxf.data(), dxf.size());

    CdxlConversionFilter f;
    for (int i = 0; i < rules; ++i)
        f.ParseTableRow(MakeRow(i), i + 1);
    for (kit::SymbolTableRecord* r : db->layerTable()->records())
        if (auto* layer = kit::cast<kit::LayerTableRecord>(r))
            f.AddLayerInfo({layer->name(), layer->linetypeName(), layer->color().colorIndex(),
                            WeightIndex(layer->lineWeight()), layer->isOff(), layer->isFrozen(), layer->isLocked(),
                            layer->isPlottable(), true});
    f.SetBlockNames({QStringLiteral("DOOR")});

    std::vector<EntityValues> values;
    values.reserve(size_t(entities));
    for (kit::EntityIterator it = db->modelSpace()->newIterator(); !it.done(); it.step()) {
        const kit::Entity* e = it.entity();
        EntityValues v;
        v.kind = KindOf(e);
        v.layer = e->layer();
        v.linetype = e->linetype();
        v.color = e->colorIndex();
        v.lineweight = WeightIndex(e->lineWeight());
        if (auto* t = kit::cast<kit::Text>(e)) {
            v.text = t->textString();
            v.height = t->height();
        }
        if (auto* p = kit::cast<kit::Polyline>(e)) {
            v.polyline = true;
            v.widthMin = 0.2;
            v.widthMax = 0.4;
            (void)p;
        }
        if (auto* ref = kit::cast<kit::BlockReference>(e))
            v.insertedBlock = ref->blockName();
        values.push_back(std::move(v));
    }

    const QString modelSpace = QStringLiteral("*MODEL_SPACE");
    long long evaluations = 0, holds = 0;
    const long long allocationsBefore = g_allocations.load();
    QElapsedTimer timer;
    timer.start();
    for (const RULE_INFO& rule : std::as_const(f.m_arrRules)) {
        f.NotePolyWidthTerm(rule);
        f.NoteLockTerms(rule);
        for (const EntityValues& v : values) {
            f.Reset();
            f.m_strOwnerBlock = modelSpace;
            f.m_iKind = v.kind;
            f.m_bAccepted = true;
            f.SetLayer(v.layer);
            f.SetLinetype(v.linetype);
            f.SetColor(v.color);
            f.SetLineweight(v.lineweight);
            f.StoreInsertedBlockName(v.insertedBlock);
            if (v.kind == KindText) {
                f.m_Text.m_dHeight = v.height;
                f.StoreTextString(v.text);
            }
            if (v.polyline) {
                f.m_bHasPolyline = true;
                if (f.m_bWidthSwitch) {
                    f.ExtendWidthMin(v.widthMin);
                    f.ExtendWidthMax(v.widthMax);
                }
            }
            holds += f.ApplyRuleToEntity(rule);
            ++evaluations;
        }
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const long long allocations = g_allocations.load() - allocationsBefore;

    std::printf("rule evaluation: %d rules over %lld entities (%lld held)\n", int(f.m_arrRules.size()),
                (long long)values.size(), holds);
    std::printf("  time                     : %.3f s\n", seconds);
    std::printf("  objects per second       : %.0f (object-rule evaluations)\n", evaluations / seconds);
    std::printf("  entities per second      : %.0f (each against every rule)\n", double(values.size()) / seconds);
    std::printf("  heap allocations         : %lld (%.4f per evaluation, from actions that held)\n", allocations,
                double(allocations) / double(evaluations));

    // The whole step on a fresh drawing: rules from an option file, the drawing changed.
    QTemporaryDir work;
    LibraryOptions store;
    ResetOptionGlobals(store);
    ZelTheigaConversion job(&store);
    job.m_iLanguage = 1;
    job.m_strWorkFolder = work.path() + u'/';
    job.m_strOptionFile = work.path() + QStringLiteral("/rules.opt");
    QStringList lines{QStringLiteral("TRMX2010950"), QStringLiteral("[IDC_LBK71_LISTA]")};
    for (int i = 0; i < rules; ++i)
        lines << MakeRow(i);
    lines << QStringLiteral("@") << QStringLiteral("[IDC_LBK72_LISTA]") << QStringLiteral("(Room) (Raum)")
          << QStringLiteral("@");
    platform::writeTextLines(job.m_strOptionFile, lines);
    const std::unique_ptr<kit::Database> fresh = kit::Database::readDxf(dxf.data(), dxf.size());
    timer.restart();
    ZelApplyRuleTables(job, *fresh);
    const double stepSeconds = double(timer.nsecsElapsed()) / 1e9;
    const double objects = double(job.m_Filter.m_arrRules.size()) * double(values.size());
    std::printf("rule step: %d rules applied to %lld entities%s\n", int(job.m_Filter.m_arrRules.size()),
                (long long)values.size(), job.m_bFailed ? " (FAILED)" : "");
    std::printf("  time                     : %.3f s\n", stepSeconds);
    std::printf("  objects per second       : %.0f (object-rule applications)\n", objects / stepSeconds);
    std::printf("  entities per second      : %.0f (each through every rule)\n", double(values.size()) / stepSeconds);
    return job.m_bFailed ? 1 : 0;
}
