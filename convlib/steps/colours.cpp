// Colour and lineweight conversion: lineweights to 0 or scaled, one uniform colour, the colour
// change table (old colour numbers to new ones), colour indexes to the palette's true colours
// and true colours to colour indexes; first for the objects of every block but the dimension
// blocks, then for the layers.
#include "steps/entity_steps.h"

#include <array>
#include <vector>

#include "job/job.h"
#include "job/step_progress.h"
#include "kit/database.h"
#include "kit/error.h"
#include "steps/colour_helpers.h"
#include "steps/step_guard.h"
#include "util/colour_palette.h"

namespace {

// The colour change table prepared for lookups: the new number of every old number 0 to 257
// (itself when unchanged) and the pairs whose old number is a true colour, in table order.
struct ColourChangeTable {
    std::array<int, 258> map{};
    std::vector<std::pair<int, int>> trueColourPairs;

    explicit ColourChangeTable(const ZelTheigaConversion& job)
    {
        for (int k = 0; k < int(map.size()); ++k)
            map[size_t(k)] = k;
        const QList<int>& olds = job.m_arrColorChangeOld;
        const QList<int>& news = job.m_arrColorChangeNew;
        if (news.size() < olds.size())
            throw kit::Error(kit::ErrorCode::InvalidArgument,
                             QStringLiteral("the colour change table has %1 old colours but only %2 new ones")
                                 .arg(olds.size())
                                 .arg(news.size()));
        for (qsizetype i = 0; i < olds.size(); ++i) {
            if (olds[i] >= 1 && olds[i] <= kColourNumberByBlock)
                map[size_t(olds[i])] = news[i];
            else
                trueColourPairs.emplace_back(olds[i], news[i]);
        }
    }

    bool changes(int number) const { return map[size_t(number)] != number; }

    // The new number of a true colour: the first pair for it.
    std::optional<int> forTrueColour(const kit::Color& c) const
    {
        const int number = TrueColourNumber(c.red(), c.green(), c.blue());
        for (const auto& [oldNumber, newNumber] : trueColourPairs)
            if (oldNumber == number)
                return newNumber;
        return std::nullopt;
    }
};

bool isTrueColour(const kit::Color& c)
{
    return c.method() == kit::Color::Method::ByColor || c.method() == kit::Color::Method::ByBook;
}

kit::Color paletteColour(int index)
{
    const PaletteRgb& p = ColourPalette()[size_t(index)];
    return kit::Color::fromRgb(p.r, p.g, p.b);
}

// A layer's colour for a colour number: ByLayer, ByBlock and numbers that are no colour give 7.
kit::Color layerColour(int number)
{
    const std::optional<kit::Color> c = ColourFromNumber(number);
    return !c || c->isByLayer() || c->isByBlock() ? kit::Color::fromIndex(7) : *c;
}

void convertEntity(const ZelTheigaConversion& job, const ColourChangeTable* table, kit::Entity* e)
{
    const kit::Color initial = e->color();
    if (job.m_bLineWeight0)
        e->setLineWeight(0, true);
    else if (job.m_bLineWeightScale && e->lineWeight() != 0)
        e->setLineWeight(ScaleLineweight(e->lineWeight(), job.m_dLWscale), true);

    if (job.m_b13_UniformColor)
        if (const std::optional<kit::Color> c = ColourFromNumber(job.m_i13_UniformColor))
            e->setColor(*c);

    if (table) {
        if (auto* mtext = kit::cast<kit::MText>(e))
            for (int k = 0; k <= kColourNumberByBlock; ++k)
                if (table->changes(k))
                    ConvertMTextColorCodes(mtext, k, table->map[size_t(k)], false);
        std::optional<int> n;
        if (initial.isByLayer() && table->changes(kColourNumberByLayer))
            n = table->map[kColourNumberByLayer];
        else if (initial.isByBlock() && table->changes(kColourNumberByBlock))
            n = table->map[kColourNumberByBlock];
        else if (isTrueColour(initial))
            n = table->forTrueColour(initial);
        else if (initial.method() == kit::Color::Method::ByIndex && table->changes(initial.colorIndex()))
            n = table->map[size_t(initial.colorIndex())];
        if (n)
            if (const std::optional<kit::Color> c = ColourFromNumber(*n))
                e->setColor(*c);
    }

    if (isTrueColour(initial) && job.m_bRGBToIndex)
        e->setColor(kit::Color::fromIndex(RgbToAci(initial.red(), initial.green(), initial.blue(), false)));
    else if (initial.method() == kit::Color::Method::ByIndex && job.m_b15_IndexToRGB)
        e->setColor(paletteColour(initial.colorIndex()));
}

void convertLayer(const ZelTheigaConversion& job, const ColourChangeTable* table, kit::LayerTableRecord* layer)
{
    const kit::Color initial = layer->color();
    if (job.m_bLineWeight0)
        layer->setLineWeight(0);
    else if (job.m_bLineWeightScale)
        layer->setLineWeight(ScaleLineweight(layer->lineWeight(), job.m_dLWscale));

    if (job.m_b13_UniformColor)
        layer->setColor(layerColour(job.m_i13_UniformColor));

    if (table) {
        std::optional<int> n;
        if (isTrueColour(initial))
            n = table->forTrueColour(initial);
        else if (initial.colorIndex() >= 1 && initial.colorIndex() <= 255 && table->changes(initial.colorIndex()))
            n = table->map[size_t(initial.colorIndex())];
        // A layer has no ByLayer or ByBlock colour: those targets leave it as it is.
        if (n && *n != kColourNumberByLayer && *n != kColourNumberByBlock)
            layer->setColor(layerColour(*n));
    }

    if (isTrueColour(initial) && job.m_bRGBToIndex)
        layer->setColor(layerColour(RgbToAci(initial.red(), initial.green(), initial.blue(), false)));
    else if (!isTrueColour(initial) && job.m_b15_IndexToRGB && initial.colorIndex() >= 1 && initial.colorIndex() <= 255)
        layer->setColor(paletteColour(initial.colorIndex()));
}

}  // namespace

bool ZelConvertColors(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_bRGBToIndex && !job.m_b15_IndexToRGB && !job.m_b15_ColorTable && !job.m_b13_UniformColor &&
        !job.m_b13_ByLayerNo && !job.m_b13_ByLayerAll && !job.m_bLineWeight0 && !job.m_bLineWeightScale)
        return false;
    // A table that does not fit ends the step before anything changed (the driver reports it).
    std::optional<ColourChangeTable> table;
    if (job.m_b15_ColorTable)
        table.emplace(job);
    job.SetStepText(job.JobText(QStringLiteral("ELL_CONVERT_COLORS")));
    const bool lineweights = job.m_bLineWeight0 || job.m_bLineWeightScale;
    JobStepProgress progress(job, job.m_nEntities);
    GuardDrawingStep(job, db, [&] {
        for (kit::SymbolTableRecord* r : db.blockTable()->records()) {
            auto* record = kit::cast<kit::BlockTableRecord>(r);
            if (!record || record->isErased() || record->name().startsWith(QStringLiteral("*D")))
                continue;
            for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
                kit::Entity* e = it.entity();
                if (e->isKindOf<kit::Dimension>() || (lineweights && e->isKindOf<kit::Text>()))
                    continue;
                progress.step();
                convertEntity(job, table ? &*table : nullptr, e);
            }
        }
        for (kit::SymbolTableRecord* r : db.layerTable()->records()) {
            auto* layer = kit::cast<kit::LayerTableRecord>(r);
            if (!layer || layer->isErased())
                continue;
            progress.step();
            convertLayer(job, table ? &*table : nullptr, layer);
        }
    });
    job.view().setProgressPos(100);
    return true;
}
