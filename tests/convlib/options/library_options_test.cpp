// The option store: load-time values, reset values, the entries the reset leaves alone, the
// shape of the entry table and the path setters.
#include <gtest/gtest.h>

#include "options/library_options.h"

#include <QSet>

#include <memory>
#include <type_traits>

namespace {

// True when the entry holds its load-time value (empty, off, 0).
bool holdsLoadTimeValue(const LibraryOptions& store, const LibraryOptionEntry& e)
{
    // The store is const here, so decltype gives a const reference. It has to be stripped before
    // V{} can build the empty value: an empty text or list, false, 0 or 0.0.
    return std::visit(
        [&](auto member) {
            // An entry without a member has nothing that could be wrong, so it passes.
            if constexpr (std::is_same_v<decltype(member), std::monostate>) {
                return true;
            } else {
                using V = std::remove_cvref_t<decltype(store.*member)>;
                return store.*member == V{};
            }
        },
        e.field);
}

}  // namespace

TEST(LibraryOptions, EveryEntryStartsEmptyOffOrZero)
{
    const auto store = std::make_unique<LibraryOptions>();
    // Walking the table covers a newly added entry without any change to this test.
    for (const LibraryOptionEntry& e : libraryOptionEntries())
        EXPECT_TRUE(holdsLoadTimeValue(*store, e)) << e.name;
}

// The expected values are spelled out by hand instead of being taken from the entry table, so a
// wrong default in the table shows up here. Changing a default on purpose means changing it in
// both places.
TEST(LibraryOptions, ResetGivesTheDefaultsThatDifferFromTheLoadTimeValues)
{
    LibraryOptions store;
    ResetOptionGlobals(store);
    EXPECT_EQ(store.g_str11_Layer, "Watermark");
    EXPECT_EQ(store.g_str10_SecCoor_Prefix1, "Morvex-");
    EXPECT_EQ(store.g_str16_DOS, "Windows");
    EXPECT_EQ(store.g_str16_WIN, "Windows");
    EXPECT_EQ(store.g_str07_layer, "morvex-purged");
    EXPECT_EQ(store.g_Creator, "Morvex 2020");
    // Only the presence of a text is checked, so its wording may change freely.
    EXPECT_FALSE(store.g_Producer.isEmpty());
    EXPECT_EQ(store.g_PdfVersion, "PDF 1.6");
    EXPECT_EQ(store.g_strPDFplotinScaleScale, "1:1");
    EXPECT_TRUE(store.g_b01_AuditFile);
    EXPECT_TRUE(store.g_b07_line && store.g_b07_polyline && store.g_b07_circle &&
                store.g_b07_solid && store.g_b07_arc && store.g_b07_layer);
    // The exception in its group: the other g_b07 switches above reset to on.
    EXPECT_FALSE(store.g_b07_block);
    EXPECT_TRUE(store.g_b11_Color);
    EXPECT_TRUE(store.g_b17_zoomext && store.g_b17_optcolor && store.g_b17_RGBtoJPEG &&
                store.g_b17_hidden);
    EXPECT_TRUE(store.g_b18_layout && store.g_b18_ext);
    EXPECT_TRUE(store.g_bDWGrepair && store.g_bEmbedded && store.g_bZoomToExtents);
    EXPECT_TRUE(store.g_bMergeLinesCrossing && store.g_bTextSearchable);
    EXPECT_DOUBLE_EQ(store.g_d02_CleanUpPolyTol, 0.001);
    EXPECT_EQ(store.g_d02_CleanUpPolyN, 10000);
    EXPECT_EQ(store.g_i03_Trap_Count, 10);
    EXPECT_DOUBLE_EQ(store.g_d04_ScaleXYZ, 1.0);
    EXPECT_EQ(store.g_i13_UniformColor, 7);
    EXPECT_EQ(store.g_i17_editx, 36000);
    EXPECT_EQ(store.g_i17_edity, 24000);
    EXPECT_EQ(store.g_i18_editdpi, 300);
    EXPECT_EQ(store.g_i18_tiefe, 5);
    EXPECT_EQ(store.g_iLanguage, 1);
    EXPECT_DOUBLE_EQ(store.g_dPaperH, 279.4);
    EXPECT_DOUBLE_EQ(store.g_dPaperW, 215.9);
    EXPECT_EQ(store.g_iPlotKind, 4);
    EXPECT_DOUBLE_EQ(store.g_dQRdimension, 5.0);
    EXPECT_EQ(store.g_iDCTQuality, 4);
    EXPECT_EQ(store.g_iGeomDPI, 9);
    EXPECT_EQ(store.g_iColorMode, 2);
    EXPECT_EQ(store.g_iPRCExport, 1);
    EXPECT_EQ(store.g_strOldLayerListFile, "ZelTempOldLayerList.txt");
    EXPECT_EQ(store.g_strOldLayerProtoListFile, "ZelTempOldLayerProtoList.txt");
    EXPECT_EQ(store.g_strOldLayerUsedFile, "ZelTempOldLayerUsed.txt");
    EXPECT_EQ(store.g_strOldColorsUsedFile, "ZelTempOldColorsUsed.txt");
    // Everything else resets to its load-time value.
    EXPECT_TRUE(store.g_strWorkFolder.isEmpty());
    // One text, one integer and one switch stand in for the many entries without a default of
    // their own.
    EXPECT_EQ(store.g_iOutputFormat, 0);
    EXPECT_FALSE(store.g_bTranslate);
}

// Each member gets a value unlike both its load-time and its reset value, so kept, reset and
// untouched can be told apart. The language going from 3 to 1 shows that the reset overwrites and
// does not merely fill empty entries. The lists have to be emptied as well, because reading an
// option file appends to the number lists.
TEST(LibraryOptions, ResetLeavesThePrototypeAndRasterFormatAndEmptiesTheRest)
{
    LibraryOptions store;
    store.g_strProtoName = "/p/proto.dxf";
    store.g_bProtoName = true;
    store.g_i17_format = 3;
    store.g_strWorkFolder = "/work/";
    store.g_iLanguage = 3;
    store.g_dPaperH = 400;
    store.g_arrLayerOld = {"A", "B"};
    store.g_Verw_ColorChangeOld = {1, 2};
    store.g_PDF_LineweightChangeNew = {0.35};
    store.g_arrColorsUsed = {7};

    ResetOptionGlobals(store);

    EXPECT_EQ(store.g_strProtoName, "/p/proto.dxf");
    EXPECT_TRUE(store.g_bProtoName);
    EXPECT_EQ(store.g_i17_format, 3);
    EXPECT_TRUE(store.g_strWorkFolder.isEmpty());
    EXPECT_EQ(store.g_iLanguage, 1);
    EXPECT_DOUBLE_EQ(store.g_dPaperH, 279.4);
    EXPECT_TRUE(store.g_arrLayerOld.isEmpty());
    EXPECT_TRUE(store.g_Verw_ColorChangeOld.isEmpty());
    EXPECT_TRUE(store.g_PDF_LineweightChangeNew.isEmpty());
    EXPECT_TRUE(store.g_arrColorsUsed.isEmpty());
}

// The call without an argument acts on the store that libraryOptions() returns by reference. That
// store is shared by the whole process, so the test leaves it in its reset state for whatever runs
// next.
TEST(LibraryOptions, ResetOptionGlobalsWorksOnTheLibrarysStore)
{
    libraryOptions().g_strWorkFolder = "/somewhere/";
    ResetOptionGlobals();
    EXPECT_TRUE(libraryOptions().g_strWorkFolder.isEmpty());
    EXPECT_EQ(libraryOptions().g_iPlotKind, 4);
}

TEST(LibraryOptions, EntryTableHoldsEveryEntryOnceWithItsKindAndJobMember)
{
    QSet<QString> names;
    int texts = 0, textLists = 0, intLists = 0, numberLists = 0;
    for (const LibraryOptionEntry& e : libraryOptionEntries()) {
        // findLibraryOption looks entries up by name, so a doubled name would make one of the two
        // unreachable.
        EXPECT_FALSE(names.contains(e.nameText())) << e.name;
        names.insert(e.nameText());
        // Dropped entries still take part in the name check above, but not in the counts below.
        if (e.dropped())
            continue;
        texts += e.kind == LibraryOptionKind::Text;
        textLists += e.kind == LibraryOptionKind::TextList;
        intLists += e.kind == LibraryOptionKind::IntegerList;
        numberLists += e.kind == LibraryOptionKind::NumberList;
    }
    // Adding or removing an entry of one of these four kinds means adjusting its number here.
    // Entries of other kinds are not counted.
    EXPECT_EQ(texts, 49);
    EXPECT_EQ(textLists, 7);
    EXPECT_EQ(intLists, 5);
    EXPECT_EQ(numberLists, 1);

    struct Case {
        const char* name;
        const char* jobMember;
    };
    // An empty string means that the table names no job member for the entry. Where two members
    // belong to one entry they stand in one string, separated by a comma and a blank, and the
    // comparison takes that string as a whole.
    const Case cases[] = {
        {"g_iOutputFormat", "JobMode"},
        {"g_b01_AuditFile", "m_b01_AuditFile"},
        {"g_PDF_LineweightChangeNew", "m_arrPdfLineweight"},
        {"g_Verw_ColorChangeOld", "m_arrColorChangeOld"},
        {"g_strWorkFolder", "m_strWorkFolder, m_strWorkPath"},
        {"g_arrSubDirectories", ""},
        {"g_iVersion", ""},
        {"g_bEmbeddedOptimized", ""},
        {"g_bQuer", ""},
        // Keys spelled as the writer of the file spells them.
        {"g_strPdfRaperSize", "m_strPdfRaperSize"},
        {"g_bPdfLauoutsSeparateDWG", "m_bPdfLauoutsSeparateDWG"},
        {"g_b14_ExplodeWhipeOut", "m_b14_ExplodeWhipeOut"},
    };
    for (const Case& c : cases) {
        const LibraryOptionEntry* e = findLibraryOption(QString::fromLatin1(c.name));
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_STREQ(e->jobMember, c.jobMember) << c.name;
    }
    // The lookup is exact: only the spelling used as the key in the file is found, and the
    // corrected spelling gives null. A dropped entry can still be found.
    ASSERT_NE(findLibraryOption(u"g_strTargetDirectiory"), nullptr);
    EXPECT_TRUE(findLibraryOption(u"g_strTargetDirectiory")->dropped());
    EXPECT_EQ(findLibraryOption(u"g_strTargetDirectory"), nullptr);
    EXPECT_TRUE(findLibraryOption(u"g_strSignaturePassword")->has(libopt::Secret));
}

TEST(LibraryOptions, PathSettersCompleteTheFolders)
{
    struct Case {
        const char* program;
        const char* work;
        const char* protocol;
        const char* wantProgram;
        const char* wantWork;
        const char* wantProtocol;
    };
    // A slash is added only where it is lacking, and blanks around the protocol folder are cut
    // off. An empty or blank protocol folder falls back to the finished work folder, so "/w" and "
    // " give "/w/" twice. Empty input stays empty; adding a slash to it would turn it into the
    // root folder.
    const Case cases[] = {
        {"/opt/norvane", "/home/u/.cache/norvane", "/home/u/prot", "/opt/norvane/",
         "/home/u/.cache/norvane/", "/home/u/prot/"},
        {"/opt/norvane/", "/w/", "/prot/", "/opt/norvane/", "/w/", "/prot/"},
        {"/p", "/w", "", "/p/", "/w/", "/w/"},
        {"/p", "/w", "   ", "/p/", "/w/", "/w/"},
        {"/p", "/w", "  /prot ", "/p/", "/w/", "/prot/"},
        {"", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        LibraryOptions store;
        SetLibraryPaths(store, c.program, c.work, c.protocol);
        EXPECT_EQ(store.g_strProgramFolder, c.wantProgram) << c.program;
        EXPECT_EQ(store.g_strWorkFolder, c.wantWork) << c.work;
        EXPECT_EQ(store.g_strProtocolFolder, c.wantProtocol) << c.protocol;
    }
}
