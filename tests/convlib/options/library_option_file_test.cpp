// The library option file: write-then-read of every entry kind, a hand-made file, and files
// with unknown, missing or doubled keys, broken lists and odd byte-order marks.
#include <gtest/gtest.h>

#include "options/library_option_file.h"
#include "options/library_options.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <type_traits>

namespace {

// Low byte first: 'ä' (U+00E4) becomes E4 00. No byte-order mark is added, so the caller prepends
// one when the case needs it.
QByteArray utf16le(const QString& text)
{
    QByteArray bytes;
    for (QChar ch : text) {
        bytes.append(char(ch.unicode() & 0xFF));
        bytes.append(char(ch.unicode() >> 8));
    }
    return bytes;
}

// The high byte goes first here, so 'ä' becomes 00 E4. Together with kBomBE this builds the one
// big-endian case below.
QByteArray utf16be(const QString& text)
{
    QByteArray bytes;
    for (QChar ch : text) {
        bytes.append(char(ch.unicode() >> 8));
        bytes.append(char(ch.unicode() & 0xFF));
    }
    return bytes;
}

const QByteArray kBomLE("\xFF\xFE", 2);
const QByteArray kBomBE("\xFE\xFF", 2);
const QByteArray kBomUtf8("\xEF\xBB\xBF", 3);

// Writes the bytes exactly as given, with no encoding or line-end change, so a case controls each
// byte. WriteOnly empties an existing file, which lets the loops below reuse one name. The file is
// closed by its destructor on return, so the content is complete before a reader opens the path.
// The open check is an EXPECT because gtest's ASSERT macros can only be used in functions
// returning void.
QString writeBytes(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(testenv::testDir()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// An option file as its writer makes it: UTF-16LE with byte-order mark, lines ended by "\n".
QString writeOp4(const QStringList& lines)
{
    // join() puts "\n" only between the lines, so the last one needs its own: {"a", "b"} becomes
    // "a\nb\n".
    return writeBytes("ZelTempOpt.op4", kBomLE + utf16le(lines.join('\n') + '\n'));
}

// A distinct value for every entry, unlike its load-time and reset values.
void fillDistinct(LibraryOptions& store)
{
    // The first entry gets index 1, and entries without a member are counted too. Inserting an
    // entry therefore shifts the values of those behind it, which is harmless because nothing
    // compares against fixed numbers.
    int index = 0;
    for (const LibraryOptionEntry& e : libraryOptionEntries()) {
        ++index;
        std::visit(
            [&](auto member) {
                // Entries without a member hold std::monostate. The test has to be if constexpr,
                // since store.*member would not compile for that type.
                if constexpr (!std::is_same_v<decltype(member), std::monostate>) {
                    // v is a reference, so the assignments below land in the store. The values are
                    // chosen to expose a lossy round trip: a text with outer blanks and umlauts,
                    // an empty list element, negative numbers, 1e-7 and 2/3. Integers follow index
                    // * 7 - 500, so entry 3 gets -479; 500 is no multiple of 7, so none of them is
                    // 0. A switch gets the opposite of its reset value. All lists have three
                    // elements, which suits lists that share one count in the file.
                    auto& v = store.*member;
                    using V = std::remove_reference_t<decltype(v)>;
                    if constexpr (std::is_same_v<V, QString>)
                        v = QStringLiteral(" Wert äöü ß [%1] ").arg(e.nameText());
                    else if constexpr (std::is_same_v<V, bool>)
                        v = e.resetNumber == 0.0;
                    else if constexpr (std::is_same_v<V, int>)
                        v = e.has(libopt::ReadAsSwitch) ? 1 : index * 7 - 500;
                    else if constexpr (std::is_same_v<V, double>)
                        v = index + 0.1;
                    else if constexpr (std::is_same_v<V, QStringList>)
                        v = {QStringLiteral("Ebene 1"), QString(), QStringLiteral(" x ")};
                    else if constexpr (std::is_same_v<V, QList<int>>)
                        v = {index, -1, 256};
                    else
                        v = {0.35, 1e-7, 2.0 / 3.0};
                }
            },
            e.field);
    }
}

bool sameValue(const LibraryOptions& a, const LibraryOptions& b, const LibraryOptionEntry& e)
{
    // The same member pointer is applied to both stores, so one visitor serves each field type.
    // Numbers are compared with ==, which means a written double has to come back to the last bit.
    return std::visit(
        [&](auto member) {
            // With no member there is nothing to compare, and the entry counts as equal.
            if constexpr (std::is_same_v<decltype(member), std::monostate>)
                return true;
            else
                return a.*member == b.*member;
        },
        e.field);
}

}  // namespace

TEST(LibraryOptionFile, WriteThenReadGivesBackEveryEntryOfTheFile)
{
    LibraryOptions written;
    fillDistinct(written);
    const QString path = VersionOptionFilePath(testenv::testDir());
    QString error;
    ASSERT_TRUE(WriteVersionOptionFile(path, written, {"2018", "DXF", "/out/"}, &error)) << qPrintable(error);

    // The reset matters twice. Entries the file does not carry keep values that differ from the
    // written ones, which the loop below relies on, and the number lists start empty, since
    // reading appends to them.
    LibraryOptions read;
    ResetOptionGlobals(read);
    VersionOptionFileReport report;
    ASSERT_TRUE(ReadVersionOptionFile(path, read, &report));
    EXPECT_TRUE(report.missingKeys.isEmpty()) << qPrintable(report.missingKeys.join(' '));
    EXPECT_TRUE(report.listProblems.isEmpty()) << qPrintable(report.listProblems.join(' '));

    // Both directions are checked: what belongs to the file must arrive, and what does not must
    // stay behind. An entry without a member always compares equal, so it would fail the second
    // check unless it is in the file or marked Analysis.
    for (const LibraryOptionEntry& e : libraryOptionEntries()) {
        if (e.inFile()) {
            EXPECT_TRUE(sameValue(written, read, e)) << e.name;
        } else if (!e.has(libopt::Analysis)) {  // setter entries are not in the file
            EXPECT_FALSE(sameValue(written, read, e)) << e.name;
        }
    }

    // Looks at the raw keys without going through the store, which pins their spelling. The first
    // three values come from the extra argument of the write call, not from the store.
    VersionOptionFile file;
    ASSERT_TRUE(file.open(path));
    EXPECT_EQ(ReadOptionString(file, "[g_strOutputVersion]"), "2018");
    EXPECT_EQ(ReadOptionString(file, "[g_strOutputKind]"), "DXF");
    EXPECT_EQ(ReadOptionString(file, "[g_strTargetDirectiory]"), "/out/");
    // Each list family has its own key form. Text lists use "[strIx_name]" for the count and
    // "name-0", "name-1" for the elements; number lists use "name-Size"; the PDF lists put the
    // index inside the brackets, as in "[name0]". Indexes start at 0, so "g_arrLayerOld-2" is the
    // third element, with its blanks kept.
    EXPECT_EQ(ReadOptionString(file, "[strIx_g_arrLayerOld]"), "3");
    EXPECT_EQ(ReadOptionString(file, "g_arrLayerOld-2"), " x ");
    EXPECT_EQ(ReadOptionString(file, "g_Verw_ColorChangeNew-Size"), "3");
    EXPECT_EQ(ReadOptionString(file, "g_PDF_ColorChangeOld-Size"), "3");
    EXPECT_EQ(ReadOptionString(file, "[g_PDF_LineweightChangeNew0]"), "0.35");
    EXPECT_EQ(file.find("[g_strWorkFolder]"), nullptr);
}

TEST(LibraryOptionFile, IsWrittenOwnerOnlyAsUtf16WithByteOrderMark)
{
    LibraryOptions store;
    ResetOptionGlobals(store);
    store.g_strPDFsecUserPassword = "geheim";
    const QString path = VersionOptionFilePath(testenv::testDir());
    ASSERT_TRUE(WriteVersionOptionFile(path, store));

    // The word struct is needed because the function stat has the same name as the type.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type bits from st_mode. What remains must be read and write for the
    // owner and nothing for group or others, as the file carries passwords.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The first key has to follow the mark directly. Keys and values are paired from the first
    // line, so a heading line here would shift every pair.
    EXPECT_TRUE(bytes.startsWith(kBomLE + utf16le("[g_strOutputVersion]")));

    EXPECT_TRUE(DeleteVersionOptionFile(path));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(DeleteVersionOptionFile(path));  // already gone
}

// Each value takes exactly one line. "B\nC" would fill two, and every key behind it would then be
// read as a value. The error names the element by its zero-based index, so the second layer is
// "g_arrLayerNew-1".
TEST(LibraryOptionFile, TextWithALineBreakIsRefusedAndNothingIsWritten)
{
    LibraryOptions store;
    store.g_arrLayerNew = {"A", "B\nC"};
    const QString path = VersionOptionFilePath(testenv::testDir());
    QString error;
    EXPECT_FALSE(WriteVersionOptionFile(path, store, {}, &error));
    EXPECT_TRUE(error.contains("g_arrLayerNew-1")) << qPrintable(error);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(LibraryOptionFile, HandMadeFileFillsTheStore)
{
    LibraryOptions store;
    // Starting from the reset values makes the end of this test meaningful, because a missing key
    // has to overwrite a default that is not empty.
    ResetOptionGlobals(store);
    VersionOptionFileReport report;
    ASSERT_TRUE(ReadVersionOptionFile(QStringLiteral(TEST_DATA_DIR "/golden.op4"), store, &report));

    EXPECT_EQ(store.g_strProtoName, "/home/anna/prototypen/norm.dxf");
    EXPECT_TRUE(store.g_bProtoName);
    EXPECT_EQ(store.g_str11_Watermark, "KOPIE ");  // texts are taken untrimmed
    EXPECT_EQ(store.g_str11_Layer, "");
    EXPECT_EQ(store.g_iOutputFormat, 1);
    EXPECT_EQ(store.g_iLanguage, 3);
    EXPECT_FALSE(store.g_b01_AuditFile);
    EXPECT_TRUE(store.g_b04_MoveX);
    EXPECT_DOUBLE_EQ(store.g_d04_MoveX, -12.5);
    EXPECT_DOUBLE_EQ(store.g_d04_ScaleXYZ, 2.5);  // "2,5": the comma is the decimal point
    EXPECT_EQ(store.g_d02_CleanUpPolyN, 250);
    EXPECT_EQ(store.g_i18_tiefe, 24);
    EXPECT_EQ(store.g_iPdfAMode, 1);
    // A switch is on only when its value line is exactly "1". The reset had turned g_b07_line and
    // g_b07_arc on, so the read really switched them off.
    EXPECT_FALSE(store.g_b07_line);   // " 1"
    EXPECT_FALSE(store.g_b07_arc);    // "1 "
    EXPECT_FALSE(store.g_b07_block);  // "true"
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ(store.g_arrLayerOld, (QStringList{"Wände", "0", "Türen"}));
    // The empty element keeps its place, so "A-DOOR" stays at index 2, the same index as "Türen"
    // in the old names.
    EXPECT_EQ(store.g_arrLayerNew, (QStringList{"A-WALL", "", "A-DOOR"}));
    EXPECT_TRUE(store.g_arrLayerState.isEmpty());
    EXPECT_EQ(store.g_Verw_ColorChangeOld, (QList<int>{1, 3}));
    EXPECT_EQ(store.g_Verw_ColorChangeNew, (QList<int>{5, 7}));
    EXPECT_EQ(store.g_PDF_ColorChangeOld, (QList<int>{1, 2}));
    EXPECT_EQ(store.g_PDF_ColorChangeNew, (QList<int>{7, 250}));
    EXPECT_EQ(store.g_PDF_LineweightChangeNew, (QList<double>{0.35, 0.5}));
    EXPECT_EQ(store.g_strPDFsecMasterPassword, "Haupt#1");
    EXPECT_EQ(store.g_strPdfRaperSize, "ISO A4");
    EXPECT_TRUE(store.g_bPdfLauoutsSeparateDWG);
    EXPECT_TRUE(store.g_b14_ExplodeWhipeOut);
    // The first of two equal keys counts; unknown keys change nothing.
    EXPECT_EQ(store.g_i13_UniformColor, 3);

    // Keys the file lacks give the missing value of their type and are reported.
    EXPECT_EQ(store.g_i17_editx, -9999);
    // These were true, 279.4 and "PDF 1.6" after the reset. A missing key therefore does not leave
    // the default standing; it sets off, 0.0 or an empty text.
    EXPECT_FALSE(store.g_b17_zoomext);
    EXPECT_DOUBLE_EQ(store.g_dPaperH, 0.0);
    EXPECT_EQ(store.g_PdfVersion, "");
    EXPECT_TRUE(report.missingKeys.contains("[g_i17_editx]"));
    EXPECT_TRUE(report.missingKeys.contains("[strIx_g_arrLayerState]"));
    EXPECT_FALSE(report.missingKeys.contains("[g_iOutputFormat]"));
    EXPECT_TRUE(report.missingRequiredKeys.isEmpty());
    EXPECT_TRUE(report.listProblems.isEmpty()) << qPrintable(report.listProblems.join(' '));
}

// The read still returns true; the caller has to look at missingRequiredKeys to stop the run. Most
// keys are absent from this file, yet that list holds exactly one, while missingKeys names the
// output format as well.
TEST(LibraryOptionFile, MissingOutputFormatIsReportedForTheRunToFail)
{
    const QString path = writeOp4({"[g_iLanguage]", "1", "[g_b01_AuditFile]", "1"});
    LibraryOptions store;
    VersionOptionFileReport report;
    ASSERT_TRUE(ReadVersionOptionFile(path, store, &report));
    EXPECT_EQ(store.g_iOutputFormat, kMissingOptionInteger);
    EXPECT_EQ(report.missingRequiredKeys, QStringList{"[g_iOutputFormat]"});
    EXPECT_TRUE(report.missingKeys.contains("[g_iOutputFormat]"));
    EXPECT_FALSE(report.missingKeys.contains("[g_iLanguage]"));
}

TEST(LibraryOptionFile, MissingLanguageKeepsItsResetValue)
{
    // Not the missing integer: a language of -9999 would leave every interface text empty.
    const QString path = writeOp4({"[g_iOutputFormat]", "1"});
    LibraryOptions store;
    // Set to 3 so that the 1 expected below can only come from the read, not from the old value or
    // from the load-time 0.
    store.g_iLanguage = 3;
    VersionOptionFileReport report;
    ASSERT_TRUE(ReadVersionOptionFile(path, store, &report));
    EXPECT_EQ(store.g_iLanguage, 1);
    // Falling back to the reset value does not hide the gap: the key is still reported.
    EXPECT_TRUE(report.missingKeys.contains("[g_iLanguage]"));
    EXPECT_EQ(store.g_i17_editx, kMissingOptionInteger);  // other integers stay as they were read
}

TEST(LibraryOptionFile, KeyLinesAreComparedExactlyAndPairedFromTheFirstLine)
{
    struct Case {
        const char* what;
        QStringList lines;
        bool audit;
        int outputFormat;
    };
    // With "x" on top the pairs are (x, [g_b01_AuditFile]), (1, [g_iOutputFormat]) and (30,
    // nothing), so neither key is found. A key that is present with an empty or unusable value
    // gives 0, while an absent one gives -9999. An integer is read from its leading digits after
    // any blanks, so " 8008xyz" is 8008. A switch is stricter: "01" is off.
    const Case cases[] = {
        {"plain", {"[g_b01_AuditFile]", "1", "[g_iOutputFormat]", "30"}, true, 30},
        {"other case", {"[G_B01_AUDITFILE]", "1", "[g_ioutputformat]", "30"}, false, -9999},
        {"blank around key", {" [g_b01_AuditFile]", "1", "[g_iOutputFormat] ", "30"}, false, -9999},
        {"one extra line on top", {"x", "[g_b01_AuditFile]", "1", "[g_iOutputFormat]", "30"}, false, -9999},
        {"empty value", {"[g_b01_AuditFile]", "", "[g_iOutputFormat]", ""}, false, 0},
        {"not a number", {"[g_b01_AuditFile]", "yes", "[g_iOutputFormat]", "abc"}, false, 0},
        {"leading number", {"[g_b01_AuditFile]", "01", "[g_iOutputFormat]", " 8008xyz"}, false, 8008},
        {"value line missing at the end", {"[g_b01_AuditFile]", "1", "[g_iOutputFormat]"}, true, 0},
        {"key twice", {"[g_iOutputFormat]", "1", "[g_iOutputFormat]", "2", "[g_b01_AuditFile]", "1"}, true, 1},
        {"value taken for a key", {"[g_b01_AuditFile]", "[g_iOutputFormat]", "5", "6"}, false, -9999},
    };
    for (const Case& c : cases) {
        // No "\n" is added after the last line, unlike writeOp4, so the case ending in
        // "[g_iOutputFormat]" really ends with a key.
        const QString path =
            writeBytes("case.op4", kBomLE + utf16le(c.lines.join('\n')));
        // A new store for each case keeps values from leaking into the next. Its output format
        // starts at 0, so a -9999 was set by the read.
        LibraryOptions store;
        ASSERT_TRUE(ReadVersionOptionFile(path, store)) << c.what;
        EXPECT_EQ(store.g_b01_AuditFile, c.audit) << c.what;
        EXPECT_EQ(store.g_iOutputFormat, c.outputFormat) << c.what;
    }
}

TEST(LibraryOptionFile, BrokenListsGiveTheMissingValuesAndAreReported)
{
    // Each list is damaged in its own way. A count may have blanks around it (" 3 " is 3), while
    // "abc" and "-4" both give an empty list, even with an element line present.
    const QString path = writeOp4({
        "[strIx_g_arrLayerOld]", " 3 ",  // three announced, one present
        "g_arrLayerOld-0", "A",
        "[strIx_g_arrLayerNew]", "abc",  // not a number: no elements
        "g_arrLayerNew-0", "B",
        "[strIx_g_arrLayerState]", "-4",
        "[strIx_g_arrSubDirectories]", "2000000000",  // far more than the file could hold
        "g_Verw_ColorChangeOld-Size", "2",
        "g_Verw_ColorChangeOld-0", "5",
        // g_Verw_ColorChangeNew-Size absent: the list stays empty
        "g_Verw_ColorChangeNew-0", "9",
        "g_PDF_ColorChangeOld-Size", "2",
        "[g_PDF_ColorChangeOld0]", "1",
        "[g_PDF_ColorChangeNew0]", "2",
        "[g_PDF_LineweightChangeNew0]", "0.35",
        "[g_PDF_ColorChangeOld1]", "3",
    });
    LibraryOptions store;
    ResetOptionGlobals(store);
    VersionOptionFileReport report;
    ASSERT_TRUE(ReadVersionOptionFile(path, store, &report));

    EXPECT_EQ(store.g_arrLayerOld, (QStringList{"A", "", ""}));
    EXPECT_TRUE(store.g_arrLayerNew.isEmpty());
    EXPECT_TRUE(store.g_arrLayerState.isEmpty());
    // The count in the file must not decide the memory used. A list can never hold more elements
    // than the file has bytes, so that size serves as the upper bound.
    EXPECT_LE(store.g_arrSubDirectories.size(), QFileInfo(path).size());
    // The announced length is kept and gaps take the missing value of the element type: "" for
    // texts, -9999 for integers and 0.0 for numbers.
    EXPECT_EQ(store.g_Verw_ColorChangeOld, (QList<int>{5, -9999}));
    EXPECT_TRUE(store.g_Verw_ColorChangeNew.isEmpty());
    // The three PDF lists share the count of "g_PDF_ColorChangeOld-Size". Index 1 exists only for
    // the old colour, so the other two are filled up and all three stay equally long.
    EXPECT_EQ(store.g_PDF_ColorChangeOld, (QList<int>{1, 3}));
    EXPECT_EQ(store.g_PDF_ColorChangeNew, (QList<int>{2, -9999}));
    EXPECT_EQ(store.g_PDF_LineweightChangeNew, (QList<double>{0.35, 0.0}));

    // The numbers read as missing of announced: g_arrLayerOld announces three and has one, hence
    // "2 of 3".
    const QString problems = report.listProblems.join('\n');
    EXPECT_TRUE(problems.contains("g_arrLayerOld: 2 of 3")) << qPrintable(problems);
    EXPECT_TRUE(problems.contains("g_arrSubDirectories: count 2000000000")) << qPrintable(problems);
    EXPECT_TRUE(problems.contains("g_Verw_ColorChangeOld: 1 of 2")) << qPrintable(problems);
    EXPECT_TRUE(problems.contains("g_PDF_ColorChangeNew: 1 of 2")) << qPrintable(problems);
    EXPECT_TRUE(report.missingKeys.contains("g_Verw_ColorChangeNew-Size"));
}

// Without a reset in between, the second read leaves {4, 4} where the file says {4}. A caller that
// reads into a used store has to run ResetOptionGlobals first if it wants only the file's numbers.
TEST(LibraryOptionFile, ReadingTwiceAppendsTheNumberListsAndRebuildsTheTextLists)
{
    const QString path = writeOp4({
        "[strIx_g_arrLayerOld]", "1", "g_arrLayerOld-0", "A",
        "g_Verw_ColorChangeOld-Size", "1", "g_Verw_ColorChangeOld-0", "4",
        "g_PDF_ColorChangeOld-Size", "1", "[g_PDF_ColorChangeOld0]", "6",
        "[g_PDF_ColorChangeNew0]", "8", "[g_PDF_LineweightChangeNew0]", "0.25",
    });
    LibraryOptions store;
    ASSERT_TRUE(ReadVersionOptionFile(path, store));
    ASSERT_TRUE(ReadVersionOptionFile(path, store));
    EXPECT_EQ(store.g_arrLayerOld, QStringList{"A"});
    EXPECT_EQ(store.g_Verw_ColorChangeOld, (QList<int>{4, 4}));
    EXPECT_EQ(store.g_PDF_ColorChangeNew, (QList<int>{8, 8}));
    EXPECT_EQ(store.g_PDF_LineweightChangeNew, (QList<double>{0.25, 0.25}));
}

TEST(LibraryOptionFile, ByteOrderMarksAndBrokenBytesDoNotCrash)
{
    const QString text = "[g_iOutputFormat]\n2\n[g_str11_Layer]\nWasserzeichen äö\n";
    struct Case {
        const char* what;
        QByteArray bytes;
        bool readable;  // the values come out right
    };
    // In the half-mark case a lone FF is followed by one-byte characters, so no mark is recognised
    // and pairing the bytes as UTF-16 gives no known key. The odd byte stands behind the last "\n"
    // and cannot touch a value. The binary case needs its explicit length of 8, because it starts
    // with a zero byte that would otherwise end the text.
    const Case cases[] = {
        {"UTF-16LE with CR LF", kBomLE + utf16le(QString(text).replace("\n", "\r\n")), true},
        {"UTF-16BE", kBomBE + utf16be(text), true},
        {"UTF-8 with mark", kBomUtf8 + text.toUtf8(), true},
        {"no mark (read as UTF-16LE)", utf16le(text), true},
        {"half a mark", QByteArray("\xFF", 1) + text.toLatin1(), false},
        {"odd byte count", kBomLE + utf16le(text) + QByteArray("\x41", 1), true},
        {"mark only", kBomLE, false},
        {"empty", QByteArray(), false},
        {"binary", QByteArray("\x00\xFF\xFE\x00\n\r\n\x00", 8), false},
    };
    for (const Case& c : cases) {
        const QString path = writeBytes("bom.op4", c.bytes);
        LibraryOptions store;
        VersionOptionFileReport report;
        // Even an empty or binary file counts as read. False is left for a file that cannot be
        // opened.
        ASSERT_TRUE(ReadVersionOptionFile(path, store, &report)) << c.what;
        if (c.readable) {
            EXPECT_EQ(store.g_iOutputFormat, 2) << c.what;
            EXPECT_EQ(store.g_str11_Layer, QString("Wasserzeichen äö")) << c.what;
        } else {
            EXPECT_NE(store.g_iOutputFormat, 2) << c.what;
        }
    }
}

TEST(LibraryOptionFile, UnreadableFileLeavesTheStoreAsItWas)
{
    LibraryOptions store;
    ResetOptionGlobals(store);
    store.g_strWorkFolder = "/w/";
    VersionOptionFileReport report;
    // A failed open must not run the key pass, which would replace the defaults with missing
    // values. The report stays empty too, so only the return value tells this case from a complete
    // file.
    EXPECT_FALSE(ReadVersionOptionFile(QDir(testenv::testDir()).filePath("none.op4"), store, &report));
    EXPECT_EQ(store.g_iPlotKind, 4);
    EXPECT_EQ(store.g_strWorkFolder, "/w/");
    EXPECT_TRUE(report.missingKeys.isEmpty());
}
