/*
 * Changes a drawing's colours, header variables and text styles in place, as the job's switches
 * ask. The colour step walks the entities of the block records, while the text style step walks
 * the style table and hands each font change to ReplaceTextStyleFont. Where a font change needs a
 * copy of the style, the table grows during the walk and a rule for the style's texts is left in
 * the job's filter.
 */
#include "operations/table_steps.h"

#include "job/job.h"
#include "rules/conversion_filter.h"
#include "kit/database.h"
#include "kit/ops/entitytools.h"
#include "kit/ops/extents.h"
#include "operations/operation_progress.h"
#include "operations/text_style_records.h"
#include "options/gui_option_file.h"

void ZelReduceToBasicColors(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_bTGK35_22)
        return;
    job.SetStepText(job.FixedText(u"Umwandlung der Farben", u"Conversion of colors"));
    OperationProgress progress(job, job.m_Statistics.allEntities);
    // The block table is walked as a whole, so entities inside block definitions are recoloured as
    // well as those of the model space.
    for (kit::SymbolTableRecord* r : db.blockTable()->records()) {
        auto* record = kit::cast<kit::BlockTableRecord>(r);
        if (!record || record->isErased())
            continue;
        for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
            progress.step();
            kit::Entity* e = it.entity();
            const kit::Color color = e->color();
            // True colours carry a nearest index, but they are not extended index colours.
            if (color.method() != kit::Color::Method::ByIndex)
                continue;
            // Indexes below 8 stay as they are, and so do values above 255. The new colour is also
            // passed on to the entity's sub-entities.
            const int index = color.colorIndex();
            if (index >= 8 && index <= 255)
                kit::setColorWithSubEntities(e, kit::Color::fromIndex(CdxlFilter::GetNearestBasicColor(index)));
        }
    }
    progress.finish();
}

void ZelSetHeaderVariables(ZelTheigaConversion& job, kit::Database& db)
{
    kit::HeaderVariables& header = db.header();
    header.setString(QStringLiteral("$DWGCODEPAGE"), QStringLiteral("ANSI_1252"));
    if (job.m_bTGK61_1) {
        // A scale that is zero or negative is replaced by 1.0, so the header never receives such a
        // value from the option text.
        const double scale = OptionValueToDouble(job.m_strEBK61_1);
        header.setDouble(QStringLiteral("$LTSCALE"), scale > 0.0 ? scale : 1.0);
    }
    if (job.m_bTGK61_3)
        header.setInt(QStringLiteral("$TILEMODE"), job.m_bRDK61_11 ? 0 : 1);
    if (job.m_bTGK61_5)
        header.setInt(QStringLiteral("$FILLMODE"), job.m_bRDK61_21 ? 0 : 1);
    if (job.m_bTGK61_6)
        header.setInt(QStringLiteral("$QTEXTMODE"), job.m_bRDK61_41 ? 0 : 1);
    if (job.m_bTGK61_4)
        header.setInt(QStringLiteral("$PDMODE"), job.m_bRDK61_31 ? 0 : 32);
    if (job.m_bTGK61_2) {
        // The extents are computed from the model space's geometry as it stands at this call, so
        // steps that move or resize entities must run before it to be counted.
        kit::Extents3d ext;
        if (const kit::BlockTableRecord* model = db.modelSpace())
            ext = kit::geometricExtents(model);
        header.setPoint(QStringLiteral("$EXTMIN"), ext.minPoint);
        header.setPoint(QStringLiteral("$EXTMAX"), ext.maxPoint);
    }
}

void ZelConvertTextStyles(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_bTGK41_21 && !job.m_bTGK41_31 && !job.m_bTGK41_32)
        return;
    job.SetStepText(job.FixedText(u"Umwandlung der Textstildefinitionen", u"Conversion of text style table record"));
    OperationProgress progress(job, job.m_Statistics.textStyles);
    // Rules and rows from an earlier pass are cleared first, so that the filter holds only what
    // this drawing's styles produce.
    job.m_Filter.ClearCarriedRules();
    job.m_Filter.ClearTextStyleRows();
    kit::SymbolTable* styles = db.textStyleTable();
    // Copies appended by the font change are not visited.
    const size_t count = styles->records().size();
    // The list is fetched again on each pass, because ReplaceTextStyleFont can add a style and so
    // change the list. The count taken beforehand keeps such copies out of the loop.
    for (size_t i = 0; i < count; ++i) {
        auto* style = kit::cast<kit::TextStyleTableRecord>(styles->records()[i]);
        if (!style || style->isErased())
            continue;
        if (progress.step())
            job.UserBreakTest();
        if (job.m_bTGK41_21) {
            // Shape file styles hold shapes and not a text font, so while the font switch is on
            // they are passed over, big font included.
            if (style->isShapeFile())
                continue;
            ReplaceTextStyleFont(job, db, job.m_strEBK41_2, style);
        }
        if (job.m_bTGK41_31)
            SetTextStyleBigFontFile(style, job.m_strEBK41_3.toLower());
        // This runs after the assignment above, so with both switches on the style ends without a
        // big font.
        if (job.m_bTGK41_32)
            SetTextStyleBigFontFile(style, QString());
    }
    progress.finish();
}

void ReplaceTextStyleFont(ZelTheigaConversion& job, kit::Database& db, const QString& newFont,
                          kit::TextStyleTableRecord* style)
{
    // In lower case the ending test and the stored file name do not depend on how the option was
    // typed.
    const QString font = newFont.toLower();
    const bool newTrueType = font.endsWith(u".ttf");
    const bool oldTrueType = style->fileName().toLower().contains(u"ttf");
    if (newTrueType) {
        TrueTypeDescription description;
        // The typeface is the file name without its four-character ending, in capitals:
        // "Arial.ttf" becomes "arial.ttf" and gives "ARIAL".
        description.typeface = font.left(font.size() - 4).toUpper();
        SetTrueTypeDescription(style, description);
        SetTextStyleFontFile(style, font);
        return;
    }
    // Shape font to shape font needs only the new file name, so the style is changed in place and
    // its texts keep their style.
    if (!oldTrueType) {
        SetTextStyleFontFile(style, font);
        return;
    }
    // A shape font cannot replace a TrueType font in place: the texts move to a copy.
    const QString name = style->name();
    const QString copyName = QStringLiteral("RV-") + name;
    kit::SymbolTable* styles = db.textStyleTable();
    if (styles->has(copyName))
        return;
    kit::TextStyleTableRecord* copy = NewTextStyle(db, copyName);
    // The big font is taken over from the old style, but the TrueType properties are not, since
    // the copy gets a shape font.
    CopyTextStyleProperties(style, copy, kCopyBigFont);
    SetTextStyleFontFile(copy, font);
    styles->add(copy);
    // The old style keeps its TrueType font; it is this rule that sends its texts to the copy, for
    // example from "NOTES" to "RV-NOTES".
    job.m_Filter.AddCarriedTextStyleRule(name, copyName);
}
