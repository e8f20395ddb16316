// The preparation step: one walk over the open drawing that counts entities, blocks and table
// records for the progress of the later steps, and collects the colours and layers an analysis
// lists.
#include "job/job.h"
#include "options/library_options.h"
#include "job/message_pump.h"
#include "kit/database.h"

#include <QSet>

#include <algorithm>

namespace {

// The library's colour number of a kit colour: the index, 256 for ByLayer, a true colour as
// -(red * 1000000 + green * 1000 + blue); ByBlock and colour-book colours give 0.
int colourCode(const kit::Color& colour)
{
    // A true colour packs its channels into three decimal digits each: red 255, green 128, blue 0
    // gives -255128000. The minus sign keeps true colours other than black apart from the index
    // numbers and from 256.
    switch (colour.method()) {
    case kit::Color::Method::ByIndex:
        return colour.colorIndex();
    case kit::Color::Method::ByLayer:
        return 256;
    case kit::Color::Method::ByColor:
        return -(colour.red() * 1000000 + colour.green() * 1000 + colour.blue());
    default:
        return 0;
    }
}

// A list that takes each entry once, in the order of first arrival.
template <class T>
class UniqueAppender {
public:
    // The set starts with what the list already holds, so a value collected by an earlier call is
    // not appended again.
    explicit UniqueAppender(QList<T>& list) : m_list(list), m_seen(list.begin(), list.end()) {}
    void add(const T& value)
    {
        if (!m_seen.contains(value)) {
            m_seen.insert(value);
            m_list.append(value);
        }
    }

private:
    // A reference to the caller's own list, which must outlive the appender. Entries that other
    // code appends meanwhile are not known to m_seen.
    QList<T>& m_list;
    QSet<T> m_seen;
};

}  // namespace

// The three flags choose the work: count fills the statistics, collect fills the colour and layer
// lists, and prototype skips the entity walk and lists the layers of a prototype drawing. Blocks
// are walked before layers, so colours met on entities and on layers end up in one list.
void ZelTheigaConversion::ZelPrepareConversion(kit::Database& db, bool count, bool collect,
                                               bool prototype)
{
    // Cleared before the guarded part, so counts never add up over several calls. The colour and
    // layer lists in the options are not cleared here and keep what earlier calls put in.
    m_Statistics = {};
    m_nEntities = 0;
    GuardStep([&] {
        JobObjectStatistics& s = m_Statistics;
        LibraryOptions& store = options();
        UniqueAppender<int> colours(store.g_arrColorsUsed);
        UniqueAppender<QString> usedLayers(store.g_arrOldLayersUsed);

        JobView& v = view();
        v.setProgressRange(0, 100);
        v.setProgressPos(0);
        const QString base = m_strStepText + QStringLiteral(": ");

        // For a prototype the entity counts therefore stay 0 and no used layers are gathered.
        if (!prototype) {
            int counter = 0;
            int lastPosition = 0;
            for (const kit::SymbolTableRecord* record : db.blockTable()->records()) {
                const auto* block = kit::cast<kit::BlockTableRecord>(record);
                if (!block || block->isErased())
                    continue;
                const QString name = block->name();
                // Block records are counted whatever the count flag says. Names that begin with an
                // asterisk, such as *Model_Space, count here but not among the named blocks.
                ++s.blockRecords;
                if (!name.startsWith(u'*'))
                    ++s.namedBlockRecords;
                const bool modelSpace = name.compare(u"*MODEL_SPACE", Qt::CaseInsensitive) == 0;
                v.setControlText(jobdlg::StepText, base + name);
                v.repaintNow();

                for (kit::EntityIterator it = block->newIterator(); !it.done(); it.step()) {
                    const kit::Entity* entity = it.entity();
                    // The total is not known in advance, so the bar runs round: the counter goes
                    // on from block to block and falls back to 0 after 10000. Entity 250 gives
                    // position 2.
                    if (++counter > 10000)
                        counter = 0;
                    const int position = counter * 100 / 10000;
                    // The position moves once per hundred entities or so. Messages and the user's
                    // break are handled just then, which keeps the walk fast and still lets a
                    // large drawing be interrupted.
                    if (position != lastPosition) {
                        lastPosition = position;
                        v.setProgressPos(position);
                        PumpWaitingMessages();
                        UserBreakTest();
                    }
                    if (count) {
                        if (modelSpace)
                            ++s.modelSpaceEntities;
                        ++m_nEntities;
                        // The first matching kind wins, so an entity raises one of these counters
                        // at most. Other kinds show up in m_nEntities alone.
                        if (entity->isKindOf<kit::AttributeDefinition>())
                            ++s.attributeDefinitions;
                        else if (entity->isKindOf<kit::Text>())
                            ++s.texts;
                        else if (entity->isKindOf<kit::MText>())
                            ++s.mtexts;
                        else if (entity->isKindOf<kit::Attribute>())
                            ++s.attributeDefinitions;
                        else if (entity->isKindOf<kit::ArcAlignedText>())
                            ++s.arcAlignedTexts;
                        else if (entity->isKindOf<kit::Dimension>())
                            ++s.dimensions;
                    }
                    // This covers the entities of each block walked, not just those in model
                    // space.
                    if (collect) {
                        colours.add(colourCode(entity->color()));
                        usedLayers.add(entity->layer());
                    }
                }
            }
        }
        v.setProgressPos(100);
        v.repaintNow();
        s.allEntities = m_nEntities;
        s.attributeDefinitionsCopy = s.attributeDefinitions;

        for (const kit::SymbolTableRecord* record : db.layerTable()->records()) {
            const auto* layer = kit::cast<kit::LayerTableRecord>(record);
            if (!layer || layer->isErased())
                continue;
            if (count)
                ++s.layers;
            // Collect takes precedence over prototype. With neither flag the loop goes on to the
            // next layer, so a run that just counts leaves the colour list without layer colours.
            if (collect)
                store.g_arrOldLayers.append(layer->name());
            else if (prototype)
                store.g_arrOldLayersProto.append(layer->name());
            else
                continue;
            colours.add(colourCode(layer->color()));
        }
        // Sorted after the last add, so the order of arrival is given up: negative true colours
        // come first, then 0, the indexes and 256.
        std::sort(store.g_arrColorsUsed.begin(), store.g_arrColorsUsed.end());

        if (count) {
            const auto live = [](const kit::SymbolTable* table) {
                return static_cast<int>(std::count_if(table->records().begin(), table->records().end(),
                                                      [](const kit::SymbolTableRecord* r) {
                                                          return !r->isErased() && !r->isSynthetic();
                                                      }));
            };
            s.linetypes = live(db.linetypeTable());
            s.textStyles = live(db.textStyleTable());
        }
    });
}
