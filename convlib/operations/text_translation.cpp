/*
 * Walks the block records twice, with the translator run in between. The first walk swaps each
 * text worth sending for a numbered placeholder and remembers the value before; the second turns
 * the placeholders into translations, and layers are renamed after it. A failed translator or an
 * exception puts the remembered values back, marks the job as failed and leaves the character
 * counter alone. One TranslationWalk object has to serve both walks, because the selected layers,
 * the old values and the layer placeholders live in it.
 */
#include "operations/text_translation.h"

#include <QHash>
#include <QSet>

#include <vector>

#include "job/job.h"
#include "job/step_progress.h"
#include "kit/database.h"
#include "kit/error.h"
#include "operations/text_translator.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "steps/drawing_helpers.h"

namespace {

// Leading blanks stay. The translator files its entries under text trimmed in this way, so
// trimming before registration lets "Tor" and "Tor " share one entry.
QString trimmedEnd(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace())
        --n;
    return s.left(n);
}

// A text of the drawing that holds a placeholder between the walks, with its value before.
struct PlacedText {
    // Exactly one of the two pointers is set; restore() relies on that.
    kit::Text* text = nullptr;  // TEXT, attribute definition or attribute
    kit::MText* mtext = nullptr;
    QString original;

    void restore() const
    {
        if (text)
            text->setTextString(original);
        else
            mtext->setContents(original);
    }
};

class TranslationWalk {
public:
    TranslationWalk(ZelTheigaConversion& job, kit::Database& db, ZelTranslateString& translator)
        : m_job(job), m_db(db), m_tr(translator)
    {
    }

    void selectLayers()
    {
        // The set stays empty here, and entity() does not consult it without the filter.
        if (!m_job.m_bTranslateLayerFilter)
            return;
        // A single entry comes back in its original case, hence the comparison that ignores case.
        // Whole names are compared; when none matches, no entity is translated.
        const QStringList entries = TranslationLayerFilterEntries(m_job.m_strTranslateLayers);
        for (kit::SymbolTableRecord* r : m_db.layerTable()->records()) {
            if (r->isErased())
                continue;
            for (const QString& entry : entries)
                if (r->name().compare(entry, Qt::CaseInsensitive) == 0)
                    m_selectedLayers.insert(r->name().toLower());
        }
    }

    void pass(int number)
    {
        m_pass = number;
        // The layer is made before the layer names are registered, so its own name can be
        // translated as well; the rename after the second walk then takes the moved entities
        // along. The name is read back from the record.
        if (number == 1 && m_job.m_bTranslateOpt5) {
            const kit::LayerTableRecord* layer =
                GetOrCreateLayer(m_db, m_job.m_strTranslateText5, kit::Color::fromIndex(7), false);
            m_newLayer = layer->name();
        }
        if (m_job.m_bTranslateKind5 && number == 1)
            layerNames();
        JobStepProgress progress(m_job, m_job.m_Statistics.allEntities);
        const QString stepText = m_job.m_strStepText + QStringLiteral(": ");
        for (kit::SymbolTableRecord* r : m_db.blockTable()->records()) {
            auto* record = kit::cast<kit::BlockTableRecord>(r);
            if (!record || record->isErased())
                continue;
            // Blocks named "*D..." hold the drawn form of dimensions, so their texts are touched
            // only when m_bTranslateKind4 asks for it.
            if (record->isAnonymous() && record->name().startsWith(QStringLiteral("*D")) && !m_job.m_bTranslateKind4)
                continue;
            m_job.view().setControlText(jobdlg::StepText, stepText + record->name());
            m_job.view().repaintNow();
            for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
                progress.step();
                entity(it.entity());
            }
        }
        m_job.view().setProgressPos(100);
        m_job.view().repaintNow();
        // The layers are renamed after the walk, which finds the selected layers by name.
        if (m_job.m_bTranslateKind5 && number == 2)
            layerNames();
    }

    // Puts the value before back into every text that got a placeholder.
    void restore() const
    {
        for (const PlacedText& p : m_placed)
            p.restore();
    }

private:
    void entity(kit::Entity* e)
    {
        if (!e->isVisible())
            return;
        // An attribute is judged by the layer of its block reference, as only the reference passes
        // through here.
        if (m_job.m_bTranslateLayerFilter && !m_selectedLayers.contains(e->layer().toLower()))
            return;
        const bool attributes = m_job.m_bTranslateKind3;
        if (auto* t = kit::cast<kit::Text>(e)) {
            // An attribute definition is accepted with either switch, a plain text only with
            // m_bTranslateKind1.
            if ((attributes && kit::cast<kit::AttributeDefinition>(e)) || m_job.m_bTranslateKind1)
                text(t, e);
        } else if (auto* m = kit::cast<kit::MText>(e)) {
            if (m_job.m_bTranslateKind2)
                mtext(m);
        } else if (auto* ref = kit::cast<kit::BlockReference>(e); ref && attributes) {
            for (kit::Attribute* a : ref->attributes())
                if (!a->isErased() && !a->isInvisible())
                    text(a, ref);
        }
    }

    // holder: the entity that moves to the new layer (the reference of an attribute).
    void text(kit::Text* t, kit::Entity* holder)
    {
        QString value = t->textString();
        if (m_pass == 1) {
            // Underscores are sent as blanks: "Tor_1 " becomes "Tor 1", and RegisterText then
            // overwrites that with, say, "ZELTRANSLATE-0". The untouched value is kept for
            // restore().
            QString sent = trimmedEnd(QString(value).replace(u'_', u' '));
            if (!sent.isEmpty() && m_tr.RegisterText(sent)) {
                // Remembered before the text is changed, so that an exception from the change is
                // covered by restore() too.
                m_placed.push_back({t, nullptr, value});
                t->setTextString(sent);
            }
        } else if (m_tr.ReplacePlaceholder(value)) {
            t->setTextString(value);
            moveToNewLayer(holder);
        }
    }

    void mtext(kit::MText* m)
    {
        QString value = m->contents();
        if (m_pass == 1) {
            // Contents are handled as in text(), with formatting codes sent along as they stand.
            QString sent = trimmedEnd(QString(value).replace(u'_', u' '));
            if (!sent.isEmpty() && m_tr.RegisterText(sent)) {
                m_placed.push_back({nullptr, m, value});
                m->setContents(sent);
            }
        } else if (m_tr.ReplacePlaceholder(value)) {
            m->setContents(value);
            moveToNewLayer(m);
        }
    }

    void moveToNewLayer(kit::Entity* e) const
    {
        if (m_job.m_bTranslateOpt5 && !m_newLayer.isEmpty())
            e->setLayer(m_newLayer);
    }

    // Layer names are registered in the first walk and renamed together in the second, so the
    // entities are walked once for all layers.
    void layerNames()
    {
        if (m_pass == 1) {
            for (kit::SymbolTableRecord* r : m_db.layerTable()->records()) {
                // Layer "0" must exist in every drawing under that name, so it is never sent.
                if (r->isErased() || r->name() == u"0")
                    continue;
                QString sent = trimmedEnd(r->name().replace(u'_', u' '));
                // The placeholder is kept beside the record and the layer keeps its name until the
                // second walk. A failure in between therefore leaves no layer name to put back.
                if (!sent.isEmpty() && m_tr.RegisterText(sent))
                    m_layerPlaceholders.push_back({r, sent});
            }
            return;
        }
        QHash<QString, QString> renames;  // old name in lower case -> new name
        for (const auto& [record, placeholder] : m_layerPlaceholders) {
            QString name = placeholder;
            // Empty and unchanged translations are dropped. The comparison respects case, so a
            // change from "WAND" to "Wand" still counts as a rename.
            if (m_tr.ReplacePlaceholder(name) && !name.isEmpty() && name != record->name())
                renames.insert(record->name().toLower(), name);
        }
        renameLayers(renames);
    }

    void renameLayers(const QHash<QString, QString>& renames)
    {
        if (renames.isEmpty())
            return;
        // Two layers may not end up with one name.
        QSet<QString> names;
        // The final names of all layers are checked before anything is renamed, so a clash throws
        // while the layers are still untouched. Comparing final names lets "A" become "B" while
        // "B" becomes "C"; two layers that would both become "Wall" or "wall" are refused.
        for (kit::SymbolTableRecord* r : m_db.layerTable()->records()) {
            if (r->isErased())
                continue;
            const QString name = renames.value(r->name().toLower(), r->name());
            if (names.contains(name.toLower()))
                throw kit::Error(kit::ErrorCode::InvalidArgument, QStringLiteral("layer \"%1\" exists").arg(name));
            names.insert(name.toLower());
        }
        // Each entity is looked up once by its old name, so with the renames A to B and B to C an
        // entity on A ends on B. The lambda gets itself as an argument because it has to recurse
        // into sub-entities and the sequence end, which have layers of their own.
        const auto renameOn = [&](auto& self, kit::Entity* e) -> void {
            if (const auto it = renames.constFind(e->layer().toLower()); it != renames.constEnd())
                e->setLayer(*it);
            for (kit::Entity* s : e->subEntities())
                self(self, s);
            if (e->sequenceEnd())
                self(self, e->sequenceEnd());
        };
        for (kit::SymbolTableRecord* r : m_db.blockTable()->records()) {
            auto* b = kit::cast<kit::BlockTableRecord>(r);
            if (!b || b->isErased())
                continue;
            for (kit::Entity* e : b->entities())
                renameOn(renameOn, e);
            // The begin and end entities of a block are reached separately from its entity list
            // and carry a layer too.
            if (b->blockBegin())
                renameOn(renameOn, b->blockBegin());
            if (b->blockEnd())
                renameOn(renameOn, b->blockEnd());
        }
        kit::HeaderVariables& h = m_db.header();
        const QString clayer = QStringLiteral("$CLAYER");
        // The current layer follows the rename only where the header holds it as a string.
        if (h.has(clayer) && h.typeOf(clayer) == kit::ValueType::String) {
            if (const auto it = renames.constFind(h.getString(clayer).toLower()); it != renames.constEnd())
                h.setString(clayer, *it);
        }
        for (kit::SymbolTableRecord* r : m_db.layerTable()->records())
            if (!r->isErased())
                if (const auto it = renames.constFind(r->name().toLower()); it != renames.constEnd())
                    r->setName(*it);
        // The table is told once, after the last record has its new name.
        m_db.layerTable()->nameChanged();
    }

    ZelTheigaConversion& m_job;
    kit::Database& m_db;
    ZelTranslateString& m_tr;
    int m_pass = 1;
    QSet<QString> m_selectedLayers;  // lower case
    // Stays empty unless m_bTranslateOpt5 is on; set at the start of the first walk.
    QString m_newLayer;
    std::vector<PlacedText> m_placed;
    // The second member is the placeholder, not the layer's name.
    std::vector<std::pair<kit::SymbolTableRecord*, QString>> m_layerPlaceholders;
};

// Adds the characters sent to the counter file of the work folder.
void addToCounter(const QString& workFolder, int characters)
{
    const QString path = platform::joinPath(workFolder, QString::fromUtf16(kTranslationCountFileName));
    int before = 0;
    platform::TextFileReader reader;
    QString line;
    if (reader.open(path, platform::TextEncoding::Utf16LE) && reader.readLine(line)) {
        qsizetype digits = 0;
        // isDigit() also accepts digits of other scripts; the upper limit leaves only 0 to 9. "120
        // x" counts as 120, and a line without leading digits as 0.
        while (digits < line.size() && line[digits].isDigit() && line[digits].unicode() <= u'9')
            ++digits;
        before = line.left(digits).toInt();
    }
    // Closed first, since the same path is opened for writing next.
    reader.close();
    platform::TextFileWriter writer;
    if (writer.open(path)) {
        // The new total replaces the old content: 120 before and 35 sent give 155.
        writer.write(QString::number(before + characters) + u'\n');
        writer.close();
    }
}

}  // namespace

QStringList TranslationLayerFilterEntries(const QString& filter)
{
    // Without a comma the text is returned untouched, neither trimmed nor in lower case.
    if (!filter.contains(u','))
        return {filter};
    QString s = filter.toLower();
    // Longer runs shrink in several rounds: 25 commas become 7 at length 10, and those become one
    // at length 7.
    for (int run = 10; run >= 2; --run)
        s.replace(QString(run, u','), QStringLiteral(","));
    s = s.trimmed();
    if (s.size() >= 2 && s.startsWith(u',')) {
        s.remove(0, 1);
        s = s.trimmed();
    }
    if (s.size() >= 2 && s.endsWith(u',')) {
        s.chop(1);
        s = s.trimmed();
    }
    QStringList entries;
    // "Walls,,Doors," gives "walls" and "doors". A filter of a lone comma gives no entries at all,
    // so it selects no layer.
    for (const QString& part : s.split(u','))
        if (!part.isEmpty())
            entries << part;
    return entries;
}

bool ZelTranslateTexts(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_bTranslate)
        return false;
    const QString programFolder = platform::withTrailingSeparator(job.m_strProgramFolder);
    const QString workFolder = platform::withTrailingSeparator(job.m_strWorkFolder);

    ZelTranslateString translator;
    translator.SetProgramFile(programFolder + QString::fromUtf16(kTranslationProgramName));
    translator.SetRequestFile(workFolder + QStringLiteral("Input.txt"));
    translator.SetAnswerPrefix(workFolder + QStringLiteral("Output-"));
    translator.SetServiceKey(job.m_bTranslateKind7 ? job.m_strTranslateText7 : job.m_strTranslateText8);
    translator.SetSourceLanguage(job.m_strTranslateFrom);
    translator.SetTargetLanguage(job.m_strTranslateTo);
    if (job.m_strTranslateFrom == u"de")
        translator.LoadAbbreviations(programFolder + QStringLiteral("abk-list-ger.txt"));
    translator.LoadWordFile(job.m_bTranslateOpt1, job.m_strTranslateText1);
    translator.Reset();

    // Declared outside the try block so that the handler can still call restore().
    TranslationWalk walk(job, db, translator);
    try {
        walk.selectLayers();
        walk.pass(1);
        translator.RunTranslator();
        if (translator.HasFailed()) {
            // Without an answer for every text nothing is translated: the texts get their values
            // back and the drawing is not saved.
            walk.restore();
            job.m_bFailed = true;
            return false;
        }
        // No entries means that no text got a placeholder, so there is nothing to write back.
        if (!translator.entries().isEmpty())
            walk.pass(2);
    } catch (...) {
        // The drawing is put right before any message is shown.
        walk.restore();
        job.m_bFailed = true;
        try {
            // Rethrown only to sort the exception by type; the inner handlers end it here, and the
            // caller learns of it through the result and m_bFailed.
            throw;
        } catch (const UserBreakProperties&) {
            job.ShowJobMessage(job.JobText(QStringLiteral("TXT_CONVERT_USER_BREAK")) + u'!');
        } catch (const UserBreakAnalysis&) {
            job.ShowJobMessage(job.JobText(QStringLiteral("TXT_CONVERT_USER_BREAK")) + u'!');
        } catch (const std::exception& e) {
            const std::optional<QString> description = job.kitErrorDescription(e);
            // A break is reported in every case, while a described kit error is held back here in
            // silent mode.
            if (!description)
                job.ShowJobMessage(job.JobText(QStringLiteral("ELL_CONVERT_BREAK")) + u'!');
            else if (!job.m_bSilent)
                job.ShowJobMessage(*description);
        } catch (...) {
            job.ShowJobMessage(job.JobText(QStringLiteral("ELL_CONVERT_BREAK")) + u'!');
        }
        return false;
    }
    // The flag may have been set outside the branches above; the characters are then not counted.
    if (job.m_bFailed)
        return false;
    addToCounter(workFolder, translator.GetCharacterCount());
    return true;
}
