// The text translator and the translation step, with a stand-in for our translation program (a
// script that answers from a small dictionary): registration and placeholders, what is not
// sent, the word file, request lines and their encoding, the step's walks over texts, multiline
// texts, attributes and dimension blocks, the layer filter, new layer and layer names, the
// counter file, and answers that do not match the texts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include "fake_service.h"
#include "kit/ops/blocks.h"
#include "kit/ops/entitytools.h"
#include "operations/text_translation.h"
#include "operations/text_translator.h"
#include "platform/textfile.h"
#include "settings/translation_key.h"
#include "step_support.h"
#include "test_env.h"

namespace {

// Reads a request file, which is written as UTF-16 with the low byte first; read as UTF-8 it would
// not match any expected text. A file that cannot be opened gives an empty string.
QString requestText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder decode(QStringDecoder::Utf16LE);
    return decode(f.readAll());
}

kit::MText* addMText(kit::BlockTableRecord* r, const QString& contents)
{
    auto* m = kit::newEntity<kit::MText>(r->database());
    m->setContents(contents);
    r->appendEntity(m);
    return m;
}

// Visible attributes are translated and invisible ones are not, so the tests use the flag to get
// an attribute that must keep its text.
kit::Attribute* addAttribute(kit::BlockReference* ref, const QString& value, bool invisible = false)
{
    auto* a = kit::newEntity<kit::Attribute>(ref->database());
    a->setTag(QStringLiteral("T"));
    a->setTextString(value);
    a->setHeight(2.0);
    a->setInvisible(invisible);
    ref->appendAttribute(a);
    return a;
}

// A job whose program folder holds the stand-in program and whose work folder is the test's.
struct TranslationJob : StepJob {
    // Both folder names end with a slash because file names are simply appended to them, here and
    // in the tests.
    QString programFolder = QDir(testenv::testDir()).filePath("program/");
    QString workFolder = QDir(testenv::testDir()).filePath("work/");

    // Prepares a job that is ready to run: German to English, with the first three kinds of text
    // switched on. Dimension blocks and layer names stay off, and a test that needs them turns on
    // kind 4 or 5 itself.
    TranslationJob()
    {
        QDir().mkpath(programFolder);
        QDir().mkpath(workFolder);
        const QString program = programFolder + QString::fromUtf16(kTranslationProgramName);
        QFile::copy(testenv::sourceDir() + "/tests/convlib/operations/data/fake_translate.py", program);
        // The program is started as a process of its own, so the copied script needs the right to
        // be executed.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        job.m_strProgramFolder = programFolder;
        job.m_strWorkFolder = workFolder;
        job.m_bTranslate = true;
        job.m_strTranslateFrom = QStringLiteral("de");
        job.m_strTranslateTo = QStringLiteral("en");
        job.m_bTranslateKind1 = true;
        job.m_bTranslateKind2 = true;
        job.m_bTranslateKind3 = true;
        job.m_strTranslateText8 = QStringLiteral("built-in-key");
        job.m_Statistics.allEntities = 10;
        job.SetStepText(QStringLiteral("Conversion Step 9"));
        qunsetenv("FAKE_TRANSLATE_MODE");
    }
    ~TranslationJob() { qunsetenv("FAKE_TRANSLATE_MODE"); }

    // The character count is the first line of its file. If there is no file, the result is an
    // empty string and not "0".
    QString counter() const
    {
        return platform::readTextLines(workFolder + QString::fromUtf16(kTranslationCountFileName)).value(0);
    }
};

}  // namespace

TEST(TextTranslator, PlaceholdersNormalisingAndWhatIsNotSent)
{
    ZelTranslateString t;
    QString a = QStringLiteral("Wand");
    QString b = QStringLiteral("Decke");
    QString c = QStringLiteral("Wand");
    // The call replaces the text by its placeholder, which is why the texts are variables. Equal
    // texts share one entry: "Wand" gets number 0, "Decke" number 1 and the second "Wand" number 0
    // again, so two entries are kept for three texts.
    EXPECT_TRUE(t.RegisterText(a));
    EXPECT_TRUE(t.RegisterText(b));
    EXPECT_TRUE(t.RegisterText(c));
    EXPECT_EQ(a, u"ZELTRANSLATE-0");
    EXPECT_EQ(b, u"ZELTRANSLATE-1");
    EXPECT_EQ(c, u"ZELTRANSLATE-0");
    EXPECT_EQ(t.entries().size(), 2);

    // Texts without a real word are not sent: numbers with units, drawing codes, a single letter
    // or only signs. Two letters are enough, as "Ab" shows, but a text with an ampersand is held
    // back although it has words.
    const struct {
        const char16_t* text;
        bool sent;
    } cases[] = {
        {u"12.50 mm\u00B2", false}, {u"%%c50", false}, {u"Ab", true}, {u"A", false},
        {u"Haus & Hof", false},     {u"(3) + [4]", false}, {u"Tür", true},
    };
    for (const auto& k : cases) {
        QString s = QString::fromUtf16(k.text);
        EXPECT_EQ(t.RegisterText(s), k.sent) << QString::fromUtf16(k.text).toStdString();
        // A text that is refused must also stay as it was, without a placeholder that nobody would
        // replace later.
        EXPECT_EQ(s.startsWith(u"ZELTRANSLATE-"), k.sent);
    }
    // The codes for diameter, degree and plus-minus become their characters in small or capital
    // letters, the underline code disappears, and the escape with four hexadecimal digits becomes
    // its letter.
    EXPECT_EQ(t.NormalizeText(QStringLiteral("%%c50 %%d %%P1 %%uA\\U+00E4")), u"ø50 ° ±1 Aä");
    // The escape breaks off after two of its four digits, so it is no escape and stays as plain
    // text.
    EXPECT_EQ(ZelTranslateString::DecodeUnicodeEscapes(QStringLiteral("x\\U+00")), u"x\\U+00");

    // The abbreviation list holds words never sent.
    const QString list = QDir(testenv::testDir()).filePath("abk.txt");
    // The list has blanks around a word, an empty line and the same word twice, to show that such
    // lines do no harm.
    platform::writeTextLines(list, {" Nr ", "", "Nr", "ca"}, platform::TextWriteMode::Windows1252);
    ZelTranslateString g;
    g.LoadAbbreviations(list);
    // Without the listed word, only a full stop and a digit are left, so nothing in the text needs
    // translating.
    QString nr = QStringLiteral("Nr. 5");
    EXPECT_FALSE(g.RegisterText(nr));
    // The text looks like a placeholder, but no text was registered under number 7. The call
    // reports false for it.
    QString placeholder = QStringLiteral("ZELTRANSLATE-7");
    EXPECT_FALSE(g.ReplacePlaceholder(placeholder));
}

TEST(TextTranslator, WordFilePairsReplaceWholeWords)
{
    const QString file = QDir(testenv::testDir()).filePath("words.txt");
    // The second line has no quoted pair and must not disturb the pair before it.
    platform::writeTextLines(file, {"\"Wand\",\"wall\"", "no pair here"}, platform::TextWriteMode::Windows1252);
    ZelTranslateString t;
    t.LoadWordFile(true, file);
    EXPECT_EQ(t.ApplyWordFile(QStringLiteral("Wand")), u"wall");
    EXPECT_EQ(t.ApplyWordFile(QStringLiteral("Wand (Beton)")), u"wall (Beton)");
    // "Wandtafel" starts with the word but goes on with letters, so it stays; in the line before,
    // a blank ends the word and it is replaced.
    EXPECT_EQ(t.ApplyWordFile(QStringLiteral("Wandtafel")), u"Wandtafel");
}

TEST(TextTranslator, RequestLinesCarryEncodedTextsAndNoKey)
{
    TranslationJob s;
    ZelTranslateString t;
    t.SetProgramFile(s.programFolder + QString::fromUtf16(kTranslationProgramName));
    t.SetRequestFile(s.workFolder + "Input.txt");
    t.SetAnswerPrefix(s.workFolder + "Output-");
    // The key is given to the translator but must not reach the request file, where the key field
    // stays empty.
    t.SetServiceKey(QStringLiteral("secret-key"));
    t.SetSourceLanguage(QStringLiteral("de"));
    t.SetTargetLanguage(QStringLiteral("en"));
    // Long enough to fill a request line alone, so the other two texts have to share a second
    // line.
    QString longText = QString(600, u'x');
    QString next = QStringLiteral("Zitat \"a\\b\"");
    QString amp = QStringLiteral("50% Rabatt #1");
    // Registering has to come before the run. It also turns the three variables into placeholders,
    // which are exchanged for the answers further down.
    ASSERT_TRUE(t.RegisterText(longText));
    ASSERT_TRUE(t.RegisterText(next));
    ASSERT_TRUE(t.RegisterText(amp));
    ASSERT_TRUE(t.RunTranslator());

    // A text of 600 characters closes its line at once; the next starts a new one.
    EXPECT_EQ(t.textsPerRequestLine(), (QList<int>{1, 2}));
    const QString request = requestText(s.workFolder + "Input.txt");
    EXPECT_FALSE(request.contains(u"secret-key"));
    const QStringList lines = request.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(ZelTranslateString::PublicServiceAddress() +
                                    "/language/translate/v2?key=&format=text&prettyprint=true&source=de&target=en&q="));
    // Blanks, quotes, backslashes, percent signs and number signs have a meaning in an address or
    // are not allowed there, so they are sent as %20, %22, %5C, %25 and %23.
    EXPECT_TRUE(lines[1].endsWith(u"&q=Zitat%20%22a%5Cb%22&q=50%25%20Rabatt%20%231"));
    // Counts the characters of the texts themselves and not their encoded form: "50% Rabatt #1"
    // counts as 13 although it is longer in the request.
    EXPECT_EQ(t.GetCharacterCount(), 600 + 11 + 13);

    // Escaped quotes and backslashes in the answers are decoded.
    EXPECT_TRUE(t.ReplacePlaceholder(next));
    EXPECT_EQ(next, u"quote \"a\\b\"");
    EXPECT_TRUE(t.ReplacePlaceholder(amp));
    EXPECT_EQ(amp, u"50% Rabatt #1");
}

TEST(TextTranslation, TranslatesTextsMultilineTextsAndAttributes)
{
    TranslationJob s;
    // The file already holds 120 characters from earlier runs, so the check at the end can tell
    // adding from overwriting.
    platform::writeTextLines(s.workFolder + QString::fromUtf16(kTranslationCountFileName), {"120"});
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* ms = db->modelSpace();
    kit::Text* wand = opsfix::addText(ms, {0, 0, 0}, 1, QStringLiteral("Wand"));
    kit::Text* wand2 = opsfix::addText(ms, {0, 5, 0}, 1, QStringLiteral("Wand"));
    // Differs from the attribute "tür" only in its capitals. The two are registered as separate
    // texts and each keeps its own way of writing, DOOR and door.
    kit::Text* caps = opsfix::addText(ms, {0, 10, 0}, 1, QStringLiteral("TÜR"));
    // Before sending, the underscore becomes a blank and the blank at the end is dropped. The
    // cleaned text is the one that ends up in the drawing.
    kit::Text* same = opsfix::addText(ms, {0, 15, 0}, 1, QStringLiteral("Wall_Type "));
    kit::Text* number = opsfix::addText(ms, {0, 20, 0}, 1, QStringLiteral("12.50"));
    kit::MText* window = addMText(ms, QStringLiteral("Fenster"));
    kit::BlockTableRecord* def = kit::createBlockRecord(db.get(), QStringLiteral("B"));
    auto* attdef = kit::newEntity<kit::AttributeDefinition>(db.get());
    // The attribute definition sits in the block and not in model space, so it is only found if
    // the step also goes through block definitions.
    attdef->setTextString(QStringLiteral("Decke"));
    def->appendEntity(attdef);
    kit::BlockReference* ref = opsfix::addInsert(ms, QStringLiteral("B"), {0, 0, 0});
    kit::Attribute* door = addAttribute(ref, QStringLiteral("tür"));
    kit::Attribute* hidden = addAttribute(ref, QStringLiteral("Dach"), true);
    kit::Dimension* dim = addDimension(db.get(), ms, {0, 0, 0}, {10, 0, 0});
    // Lies in the block that draws the dimension. The first run has to leave it alone, and the
    // second, with kind 4 on, has to translate it.
    kit::MText* dimText = addMText(dim->dimBlockId().as<kit::BlockTableRecord>(), QStringLiteral("Dach"));

    EXPECT_TRUE(ZelTranslateTexts(s.job, *db));
    EXPECT_FALSE(s.job.m_bFailed);
    // The messages are printed if there are any, since they tell why a translation failed.
    EXPECT_TRUE(testenv::recorder().texts().isEmpty()) << testenv::recorder().texts().join("|").toStdString();
    EXPECT_EQ(wand->textString(), u"Wall");
    EXPECT_EQ(wand2->textString(), u"Wall");
    EXPECT_EQ(caps->textString(), u"DOOR");
    EXPECT_EQ(same->textString(), u"Wall Type");
    EXPECT_EQ(number->textString(), u"12.50");
    EXPECT_EQ(window->contents(), u"window");
    EXPECT_EQ(attdef->textString(), u"ceiling");
    EXPECT_EQ(door->textString(), u"door");
    EXPECT_EQ(hidden->textString(), u"Dach");
    // Dimension blocks only with their switch.
    EXPECT_EQ(dimText->contents(), u"Dach");
    // Sent: "Wand", "TÜR", "Wall Type", "Fenster", "Decke", "tür" once each.
    EXPECT_EQ(s.counter(), QString::number(120 + 4 + 3 + 9 + 7 + 5 + 3));

    s.job.m_bTranslateKind4 = true;
    EXPECT_TRUE(ZelTranslateTexts(s.job, *db));
    EXPECT_EQ(dimText->contents(), u"roof");
}

TEST(TextTranslation, AnswersThatDoNotMatchFailTheStepAndLeaveNoPlaceholder)
{
    const struct {
        const char* mode;
        const char16_t* message;
    } cases[] = {
        {"drop-one", u"Not enouhgt Google Translator Output Words (1/2)!"},
        {"no-list", u"Disrupted Internet Connection to Google Translator(R) Position 2!\nPlease check your "
                    u"system.\nThe service answered 500."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Both modes run within one test, so the messages of the first must be removed before
        // those of the second are compared.
        testenv::recorder().clear();
        TranslationJob s;
        // Set after the job was made, because its constructor clears this variable.
        qputenv("FAKE_TRANSLATE_MODE", c.mode);
        auto db = opsfix::emptyDrawing();
        // The underscore would be lost in the text that is sent. Finding "Wand_" again after the
        // failure shows that the original was put back and not the cleaned form.
        kit::Text* wand = opsfix::addText(db->modelSpace(), {0, 0, 0}, 1, QStringLiteral("Wand_"));
        kit::MText* window = addMText(db->modelSpace(), QStringLiteral("Fenster"));
        EXPECT_FALSE(ZelTranslateTexts(s.job, *db));
        EXPECT_TRUE(s.job.m_bFailed);
        EXPECT_EQ(wand->textString(), u"Wand_");
        EXPECT_EQ(window->contents(), u"Fenster");
        // Comparing the whole list also makes sure that a failure is reported once and not once
        // for each text.
        EXPECT_EQ(testenv::recorder().texts(), QStringList{QString::fromUtf16(c.message)});
        // Characters are only counted after a successful translation, so a failed run leaves no
        // counter file.
        EXPECT_FALSE(QFile::exists(s.workFolder + QString::fromUtf16(kTranslationCountFileName)));
    }
}

TEST(TextTranslation, AMissingProgramFailsTheStep)
{
    TranslationJob s;
    // The constructor has just copied the program, so it is taken away again here. The text was
    // already registered by the time the start fails, and it must still come back as "Wand".
    QFile::remove(s.programFolder + QString::fromUtf16(kTranslationProgramName));
    auto db = opsfix::emptyDrawing();
    kit::Text* wand = opsfix::addText(db->modelSpace(), {0, 0, 0}, 1, QStringLiteral("Wand"));
    EXPECT_FALSE(ZelTranslateTexts(s.job, *db));
    EXPECT_TRUE(s.job.m_bFailed);
    EXPECT_EQ(wand->textString(), u"Wand");
    ASSERT_EQ(testenv::recorder().texts().size(), 1);
    EXPECT_TRUE(testenv::recorder().texts()[0].startsWith(u"Disrupted Internet Connection"));
}

TEST(TextTranslation, SwitchOffAndNothingSelected)
{
    TranslationJob s;
    platform::writeTextLines(s.workFolder + QString::fromUtf16(kTranslationCountFileName), {"35"});
    auto db = opsfix::emptyDrawing();
    // A number alone is never sent, so the step is switched on below but finds no work.
    opsfix::addText(db->modelSpace(), {0, 0, 0}, 1, QStringLiteral("12"));
    s.job.m_bTranslate = false;
    // False here means that nothing was done and not that something failed. With the switch on,
    // the step returns true even if there was nothing to send.
    EXPECT_FALSE(ZelTranslateTexts(s.job, *db));
    s.job.m_bTranslate = true;
    EXPECT_TRUE(ZelTranslateTexts(s.job, *db));
    EXPECT_EQ(s.counter(), u"35");
    // With no text to send, the program is not needed, so no request is written and the count
    // stays at 35.
    EXPECT_FALSE(QFile::exists(s.workFolder + "Input.txt"));
}

TEST(TextTranslation, LayerFilterNewLayerAndLayerNames)
{
    // A list with commas is put into small letters and its empty entries are dropped, but blanks
    // remain part of the names. A single name without a comma is returned as it was written.
    EXPECT_EQ(TranslationLayerFilterEntries(QStringLiteral("Walls,,, Doors,")), (QStringList{"walls", " doors"}));
    EXPECT_EQ(TranslationLayerFilterEntries(QStringLiteral("Walls")), QStringList{"Walls"});

    TranslationJob s;
    auto db = opsfix::emptyDrawing();
    opsfix::addLayer(db.get(), QStringLiteral("Wand"));
    opsfix::addLayer(db.get(), QStringLiteral("Doors"));
    kit::BlockTableRecord* ms = db->modelSpace();
    kit::Text* onWalls = opsfix::addText(ms, {0, 0, 0}, 1, QStringLiteral("Fenster"));
    onWalls->setLayer(QStringLiteral("Walls"));
    kit::Text* onDoors = opsfix::addText(ms, {0, 0, 0}, 1, QStringLiteral("Fenster"));
    // The list names this layer too, but as " doors" with a blank in front, so its text is neither
    // translated nor moved.
    onDoors->setLayer(QStringLiteral("Doors"));
    kit::Text* onWand = opsfix::addText(ms, {0, 0, 0}, 1, QStringLiteral("Dach"));
    onWand->setLayer(QStringLiteral("Wand"));
    kit::BlockTableRecord* def = kit::createBlockRecord(db.get(), QStringLiteral("B"));
    opsfix::addText(def, {0, 0, 0}, 1, QStringLiteral("x"));
    kit::BlockReference* ref = opsfix::addInsert(ms, QStringLiteral("B"), {0, 0, 0});
    // Written in capitals while the list says "Walls": the comparison ignores case, so the
    // reference is selected and moved to the new layer.
    ref->setLayer(QStringLiteral("WALLS"));
    addAttribute(ref, QStringLiteral("Decke"))->setLayer(QStringLiteral("Walls"));

    s.job.m_bTranslateLayerFilter = true;
    // Of the three names only the first matches a layer, since the other two begin with a blank.
    s.job.m_strTranslateLayers = QStringLiteral("Walls,,, Doors, wand");
    s.job.m_bTranslateOpt5 = true;
    s.job.m_strTranslateText5 = QStringLiteral("Dach");
    s.job.m_bTranslateKind5 = true;
    EXPECT_TRUE(ZelTranslateTexts(s.job, *db));
    EXPECT_FALSE(s.job.m_bFailed) << testenv::recorder().texts().join("|").toStdString();

    // The new layer "Dach" was made first and its name translated with the others.
    EXPECT_EQ(onWalls->textString(), u"window");
    // Two steps lead here: the text moves from "Walls" to the new layer "Dach", and that layer is
    // then renamed to "roof".
    EXPECT_EQ(onWalls->layer(), u"roof");
    EXPECT_EQ(onDoors->textString(), u"Fenster");
    EXPECT_EQ(onDoors->layer(), u"Doors");
    // " wand" keeps its blank and selects no layer; layer names are translated all the same.
    EXPECT_EQ(onWand->textString(), u"Dach");
    EXPECT_EQ(onWand->layer(), u"Wall");
    EXPECT_EQ(ref->layer(), u"roof");
    EXPECT_TRUE(db->layerTable()->has(QStringLiteral("Wall")));
    // The layer is renamed and not copied, so the old name is gone and the text on it shows the
    // new one.
    EXPECT_FALSE(db->layerTable()->has(QStringLiteral("Wand")));
    EXPECT_TRUE(db->layerTable()->has(QStringLiteral("roof")));
}

// The step with our translation program against the stand-in for the service.
TEST(TextTranslation, EndToEndThroughOurProgramAndAServiceOnThisMachine)
{
    // The second mode lets the service answer with one translation too few, so the check for
    // missing answers is tested in the real program as well.
    const struct {
        const char* mode;
        bool translated;
    } cases[] = {{"ok", true}, {"short", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        testenv::recorder().clear();
        FakeTranslationService service;
        ASSERT_TRUE(service.start(c.mode));
        // Chooses where the key is stored and has to come before the key is saved in the next
        // line.
        qputenv("NORVANE_SECRET_BACKEND", "file");
        ASSERT_TRUE(settings::SetTranslationServiceKey(QStringLiteral("store-key")));
        TranslationJob s;
        // Replaces the folder with the script by the one that holds the built program. This must
        // follow the constructor, which sets the script's folder.
        s.job.m_strProgramFolder = testenv::binDir();
        s.job.m_bTranslateKind4 = true;
        auto db = opsfix::emptyDrawing();
        kit::BlockTableRecord* ms = db->modelSpace();
        kit::Text* wand = opsfix::addText(ms, {0, 0, 0}, 1, QStringLiteral("Wand"));
        kit::MText* window = addMText(ms, QStringLiteral("Fenster"));
        kit::BlockTableRecord* def = kit::createBlockRecord(db.get(), QStringLiteral("B"));
        // Gives the block some content that is not sent, so the number of texts stays at four.
        opsfix::addText(def, {0, 0, 0}, 1, QStringLiteral("1"));
        kit::BlockReference* ref = opsfix::addInsert(ms, QStringLiteral("B"), {0, 0, 0});
        kit::Attribute* door = addAttribute(ref, QStringLiteral("Tür"));
        kit::Dimension* dim = addDimension(db.get(), ms, {0, 0, 0}, {10, 0, 0});
        kit::MText* dimText = addMText(dim->dimBlockId().as<kit::BlockTableRecord>(), QStringLiteral("Dach"));

        EXPECT_EQ(ZelTranslateTexts(s.job, *db), c.translated);
        EXPECT_EQ(s.job.m_bFailed, !c.translated);
        EXPECT_EQ(wand->textString(), c.translated ? u"wall" : u"Wand");
        EXPECT_EQ(window->contents(), c.translated ? u"window" : u"Fenster");
        EXPECT_EQ(door->textString(), c.translated ? u"door" : u"Tür");
        EXPECT_EQ(dimText->contents(), c.translated ? u"roof" : u"Dach");
        // All four texts fit into one request line, so the service is asked once. The number is
        // checked first because the next lines read that request.
        ASSERT_EQ(service.requests().size(), 1);
        // The program adds the key from the store when it calls the service. The request file it
        // works from must not contain it, as the next line checks.
        EXPECT_TRUE(service.requests()[0].contains(u"key=store-key&"));
        EXPECT_FALSE(requestText(s.workFolder + "Input.txt").contains(u"store-key"));
        if (!c.translated) {
            const QStringList shown = testenv::recorder().texts();
            ASSERT_EQ(shown.size(), 1);
            // Four texts were sent: the text, the multiline text, the attribute and the one in the
            // dimension block. The counts in the message come from the program and have to reach
            // the user.
            EXPECT_TRUE(shown[0].contains(u"gave 3 translations for 4 texts")) << shown[0].toStdString();
        }
    }
}

TEST(TextTranslation, AUserBreakAndTheShippedAbbreviations)
{
    TranslationJob s;
    // Uses the list that comes with the program, so the test also notices if "Nr" is missing from
    // it.
    QFile::copy(testenv::sourceDir() + "/data/abk-list-ger.txt", s.programFolder + "abk-list-ger.txt");
    auto db = opsfix::emptyDrawing();
    kit::Text* number = opsfix::addText(db->modelSpace(), {0, 0, 0}, 1, QStringLiteral("Nr. 12"));
    kit::Text* wand = opsfix::addText(db->modelSpace(), {0, 0, 0}, 1, QStringLiteral("Wand"));
    s.job.m_bUserBreak = true;
    EXPECT_FALSE(ZelTranslateTexts(s.job, *db));
    EXPECT_TRUE(s.job.m_bFailed);
    EXPECT_EQ(wand->textString(), u"Wand");
    // A break is shown to the user as a message and marks the job as failed; here it does not
    // leave the step as an exception.
    EXPECT_EQ(testenv::recorder().texts(), QStringList{s.job.JobText("TXT_CONVERT_USER_BREAK") + u'!'});

    // Both flags stay set after the break, so they are cleared by hand before the same job runs
    // again.
    s.job.m_bUserBreak = false;
    s.job.m_bFailed = false;
    EXPECT_TRUE(ZelTranslateTexts(s.job, *db));
    EXPECT_EQ(number->textString(), u"Nr. 12");
    EXPECT_EQ(wand->textString(), u"Wall");
    // Only the four letters of "Wand" are counted: "Nr. 12" was not sent, and the run that was
    // broken off added nothing.
    EXPECT_EQ(s.counter(), u"4");
}
