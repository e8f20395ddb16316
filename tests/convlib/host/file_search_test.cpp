// The search for the files a drawing refers to, over folders made for each test and a registry
// that stands in for AutoCAD's: every kind of file, every kind of folder, the order of the
// steps, the substitute font; the lookups of an AutoCAD installation; web images.
#include <gtest/gtest.h>

#include "host/cad_installation.h"
#include "host/file_search.h"
#include "job/job.h"
#include "options/library_options.h"
#include "platform/profile.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

// GoogleTest looks this overload up in the namespace of the argument's type, and QString is
// global, so the function has to stay outside the anonymous namespace below. Without it a failed
// EXPECT_EQ would fall back to the generic printer, which does not show the text as one quoted
// string.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Registry values by root, key and name (case-insensitive), and first sub keys by key.
class FakeRegistry : public CadRegistry {
public:
    // A missing entry comes back as nullopt, so it stays distinct from a value that is present but
    // empty.
    std::optional<QString> value(RegistryRoot root, const QString& key, const QString& name) const override
    {
        // The map key is root, key and name joined with '|', with key and name in lower case.
        // set() builds the same string, so "CurVer" and "CURVER" reach one entry.
        const auto it = values.find(id(root, key) + u'|' + name.toLower());
        return it == values.end() ? std::nullopt : std::optional<QString>(*it);
    }
    // Answers from subKeys alone. A value set() below a deeper key does not make that key appear
    // here, so a test that needs a sub key has to enter it in the map itself.
    std::optional<QString> firstSubKey(RegistryRoot root, const QString& key) const override
    {
        const auto it = subKeys.find(id(root, key));
        return it == subKeys.end() ? std::nullopt : std::optional<QString>(*it);
    }
    // Overwrites an earlier value of the same root, key and name, whatever the letter case.
    void set(RegistryRoot root, const QString& key, const QString& name, const QString& v)
    {
        values[id(root, key) + u'|' + name.toLower()] = v;
    }
    // An AutoCAD release with a current profile whose "General" key holds the values.
    void plantProfile(const QMap<QString, QString>& general)
    {
        // The values form a chain: CurVer below AutoCAD names the release, CurVer below the
        // release names the product, and the unnamed value of Profiles names the current profile.
        // The strings of one step must equal the key part of the next, or a lookup following the
        // chain ends early.
        const QString product = QStringLiteral("SOFTWARE\\Autodesk\\AutoCAD\\R24.0\\ACAD-4101:409");
        set(RegistryRoot::CurrentUser, QStringLiteral("SOFTWARE\\Autodesk\\AutoCAD"), "CurVer", "R24.0");
        set(RegistryRoot::CurrentUser, QStringLiteral("SOFTWARE\\Autodesk\\AutoCAD\\R24.0"), "CurVer", "ACAD-4101:409");
        set(RegistryRoot::CurrentUser, product + "\\Profiles", "", "Standard");
        for (auto it = general.begin(); it != general.end(); ++it)
            set(RegistryRoot::CurrentUser, product + "\\Profiles\\Standard\\General", it.key(), it.value());
    }
    // Repeats both CurVer steps under LocalMachine. Entries are kept by root, so those
    // plantProfile() sets for CurrentUser are not found from here.
    void plantLocation(const QString& folder)
    {
        set(RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\Autodesk\\AutoCAD"), "CurVer", "R24.0");
        set(RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\Autodesk\\AutoCAD\\R24.0"), "CurVer", "ACAD-4101:409");
        set(RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\Autodesk\\AutoCAD\\R24.0\\ACAD-4101:409"),
            "AcadLocation", folder);
    }

    QMap<QString, QString> values;
    // Filled directly by a test, with the same text id() builds: root number, '|', key in lower
    // case.
    QMap<QString, QString> subKeys;

private:
    // A change of this format must also be made in FallsBackToTheFirstProfileAndCutsLongVersions,
    // which writes the string by hand because this function is private.
    static QString id(RegistryRoot root, const QString& key)
    {
        return QString::number(int(root)) + u'|' + key.toLower();
    }
};

// Creates the file (and its folders) below root; returns its path.
QString touch(const QString& root, const QString& relative)
{
    const QString path = root + u'/' + relative;
    // QFile::open does not create folders, so the parent has to exist first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function returns
    // a QString.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    return path;
}

}  // namespace

// One folder tree serves a whole table of searches. A row gives the name, the hint and the plot
// kind, and the path expected below root, so a row also fixes which folder wins when several could
// answer.
TEST(FileSearch, FindsEachKindOfFileInItsPlace)
{
    const QString root = testenv::testDir();
    // special.ctb lies in both ctbpath and prog/ctb, so the result shows which step came first.
    // The program folder has both "Fonts" and "fonts", which are two folders where the file system
    // distinguishes case.
    for (const char* f : {"prog/Fonts/romant.shx", "prog/ctb/plot.ctb", "prog/fonts/isocp.shx",
                          "drawing/plan.dxf", "drawing/xref1.dwg", "drawing/img.png",
                          "support2/simplex.shx", "support2/acad.pat", "acad/Fonts/txt.shx",
                          "acad/Support/hatch.pat", "printers/plotter.pc3", "printerdesc/model.pmp",
                          "styles/monochrome.stb", "ctbpath/special.ctb", "work/ZelTempCTBfile.ctb",
                          "xref/other.dwg", "shx/gothic.shx", "fontsys/truetype/DejaVuSans.ttf",
                          "avemaps/wood.jpg", "prog/ctb/special.ctb"})
        touch(root, QString::fromLatin1(f));

    FakeRegistry registry;
    // ACAD is a list separated by semicolons. Its first folder, support1, is never created, so
    // finding simplex.shx in support2 also shows that the search goes on past a folder that does
    // not exist.
    registry.plantProfile({{"ACAD", root + "/support1;" + root + "/support2"},
                           {"AVEMAPS", root + "/avemaps"},
                           {"PrinterConfigDir", root + "/printers"},
                           {"PrinterDescDir", root + "/printerdesc"},
                           {"PrinterStyleSheetDir", root + "/styles"}});
    registry.plantLocation(root + "/acad");
    FileSearchPlaces places;
    places.registry = &registry;
    places.fontFolders = {root + "/fontsys"};
    places.downloads = WebImageDownloadPolicy{};  // off

    using H = FileSearchHint;
    struct Case {
        const char* name;
        H hint;
        // Decides where special.ctb comes from: with 3 it is the folder of the plot-style path,
        // with 4 the program's "ctb" folder.
        int plotKind;
        const char* expected;  // below root; "" = not found
    };
    // Letter case counts differently by place: DEJAVUSANS.TTF finds DejaVuSans.ttf in the font
    // folders, while zeltempctbfile.ctb does not find ZelTempCTBfile.ctb in the work folder. The
    // substitute font answers for "unknown.shx" and for "unknown" with a font hint, but not for
    // "unknown.xyz".
    const Case cases[] = {
        // The standard search: the drawing's folder, an absolute path, the font folders.
        {"xref1.dwg", H::XRefDrawing, 4, "drawing/xref1.dwg"},
        {"..\\drawing\\xref1.dwg", H::XRefDrawing, 4, "drawing/xref1.dwg"},
        {"DEJAVUSANS.TTF", H::TrueTypeFontFile, 4, "fontsys/truetype/DejaVuSans.ttf"},
        // Printer folders, and nothing else for their kinds.
        {"plotter.pc3", H::Default, 4, "printers/plotter.pc3"},
        {"missing.pc3", H::Default, 4, ""},
        {"model.pmp", H::Default, 4, "printerdesc/model.pmp"},
        // Embedded images: beside the input drawing; web addresses only when downloads are on.
        {".\\img.png", H::EmbeddedImageFile, 4, "drawing/img.png"},
        {"elsewhere.png", H::EmbeddedImageFile, 4, ""},
        {"https://example.invalid/a.png", H::EmbeddedImageFile, 4, ""},
        {"HTTP://example.invalid/a.png", H::Default, 4, ""},
        // The profile's search list; a font name without extension keeps its name.
        {"simplex", H::FontFile, 4, "support2/simplex.shx"},
        {"simplex.fnt", H::FontFile, 4, "support2/simplex.shx"},
        {"acad.pat", H::PatternFile, 4, "support2/acad.pat"},
        {"C:\\maps\\wood.jpg", H::TextureMapFile, 4, "avemaps/wood.jpg"},
        {"nothing.jpg", H::TextureMapFile, 4, ""},
        // AutoCAD's installation folder.
        {"txt", H::FontFile, 4, "acad/Fonts/txt.shx"},
        {"hatch.pat", H::PatternFile, 4, "acad/Support/hatch.pat"},
        // Plot styles: the plot-style path, the temporary CTB file, the program's "ctb", the
        // profile's plot-style folder.
        {"special.ctb", H::Default, 3, "ctbpath/special.ctb"},
        {"special.ctb", H::Default, 4, "prog/ctb/special.ctb"},
        {"ZelTempCTBfile.ctb", H::Default, 4, "work/ZelTempCTBfile.ctb"},
        {"zeltempctbfile.ctb", H::Default, 4, ""},
        {"plot.ctb", H::Default, 4, "prog/ctb/plot.ctb"},
        {"monochrome.stb", H::Default, 4, "styles/monochrome.stb"},
        // External references and fonts of the job's folders, then the substitute font.
        {"other.dwg", H::XRefDrawing, 4, "xref/other.dwg"},
        {"nowhere.dwg", H::XRefDrawing, 4, ""},
        {"gothic.shx", H::Default, 4, "shx/gothic.shx"},
        {"romant.shx", H::CompiledShapeFile, 4, "prog/Fonts/romant.shx"},
        {"unknown.shx", H::Default, 4, "prog/fonts/isocp.shx"},
        {"unknown", H::FontFile, 4, "prog/fonts/isocp.shx"},
        {"unknown.xyz", H::Default, 4, ""},
    };
    for (const Case& c : cases) {
        // Made anew for each row, because a search may change the job's folders through the
        // fields, as the next test shows with the added slashes. One row must not hand its changes
        // to the following one.
        QString program = root + "/prog", work = root + "/work";
        const QString input = root + "/drawing/plan.dxf";
        // Names a file that is never created. The search uses the folder it lies in, which is how
        // ctbpath/special.ctb is found.
        const QString ctbPath = root + "/ctbpath/my.ctb";
        QString xref = root + "/xref", shx = root + "/shx";
        QStringList downloads;
        // Filled by position, and several neighbours are plain strings: swapping xref and shx
        // would still compile and search the wrong folders.
        FileSearchJobFields fields{program, work, input, c.plotKind, ctbPath, xref, shx, downloads};
        const QString drawing = root + "/drawing/plan.dxf";
        const QString found = SearchHostFile(QString::fromLatin1(c.name), drawing, c.hint, fields, places);
        // An empty expected text stands for "not found" and must not become root + "/", hence the
        // look at its first character.
        const QString expected = *c.expected ? QDir::cleanPath(root + u'/' + QLatin1String(c.expected)) : QString();
        // Both sides are cleaned so that a path still holding ".." compares equal:
        // drawing/../drawing/xref1.dwg becomes drawing/xref1.dwg.
        EXPECT_EQ(QDir::cleanPath(found), QDir::cleanPath(expected)) << c.name << " hint " << int(c.hint);
        // Holds for the two web addresses as well, since the policy in places is off.
        EXPECT_TRUE(downloads.isEmpty());
    }

    // An image named relative to the input drawing, asked for without a drawing.
    QString program = root + "/prog", work, xref, shx;
    const QString input = root + "/drawing/plan.dxf", ctb;
    QStringList downloads;
    FileSearchJobFields fields{program, work, input, 4, ctb, xref, shx, downloads};
    // With no drawing given, the folder of the input file has to answer; in the table above both
    // were the same file.
    EXPECT_EQ(SearchHostFile(".\\img.png", QString(), H::EmbeddedImageFile, fields, places),
              root + "/drawing/img.png");
}

// The folders are passed without a closing slash, or empty, and are read back after the searches
// to see what was written into them.
TEST(FileSearch, CompletesTheJobsFoldersAndTriesTheRootForAnEmptyXrefFolder)
{
    QString program = QStringLiteral("/nonexistent/prog"), work, xref, shx;
    const QString input, ctb;
    QStringList downloads;
    FileSearchJobFields fields{program, work, input, 4, ctb, xref, shx, downloads};
    // An empty registry gives no profile and no installation, so the outcome does not depend on
    // the machine running the test.
    FakeRegistry none;
    FileSearchPlaces places;
    places.registry = &none;
    places.fontFolders = {};
    EXPECT_EQ(SearchHostFile("missing.dwg", QString(), FileSearchHint::Default, fields, places), QString());
    // The closing slash is added to an empty folder too, which turns "" into "/", the root of the
    // file system.
    EXPECT_EQ(xref, QStringLiteral("/"));
    // The substitute font's path is returned although /nonexistent/prog does not exist, so a
    // caller cannot take a non-empty result as proof that the file is there.
    EXPECT_EQ(SearchHostFile("romans.shx", QString(), FileSearchHint::Default, fields, places),
              QStringLiteral("/nonexistent/prog/fonts/isocp.shx"));
    EXPECT_EQ(program, QStringLiteral("/nonexistent/prog/"));
    EXPECT_EQ(shx, QStringLiteral("/"));
}

// Goes through the JobHostServices interface instead of calling SearchHostFile, to show that the
// job passes its own members and not copies.
TEST(FileSearch, TheJobSearchesWithItsOwnFields)
{
    const QString root = testenv::testDir();
    touch(root, "xrefs/ground.dwg");
    LibraryOptions store;
    ZelTheigaConversion job(&store);
    job.m_strXREFpath = root + "/xrefs";
    // Given with its closing slash, unlike the xref path above; the font path expected below has a
    // single slash at that place.
    job.m_strProgramFolder = root + "/prog/";
    FakeRegistry none;
    FileSearchPlaces places;
    places.registry = &none;
    places.fontFolders = {};
    job.setFileSearchPlaces(&places);
    JobHostServices& services = job;
    EXPECT_EQ(services.findFile("ground.dwg", QString(), FileSearchHint::XRefDrawing), root + "/xrefs/ground.dwg");
    // The slash added during the search has reached the job's member.
    EXPECT_EQ(job.m_strXREFpath, root + "/xrefs/");
    // No font was created in this test, so "simplex" ends at the substitute font.
    EXPECT_EQ(services.findFile("simplex", QString(), FileSearchHint::FontFile), root + "/prog/fonts/isocp.shx");
}

TEST(FileSearch, SearchListNames)
{
    using H = FileSearchHint;
    // An extension is added to a bare font name, ROMANS.SHX keeps its own, and .fnt becomes .shx
    // even without a font hint. The dot in "fonts.d\simplex" belongs to the folder and does not
    // count as an extension. Texture maps lose their folders, with either kind of slash.
    const struct {
        const char* name;
        H hint;
        const char* expected;
    } cases[] = {
        {"simplex", H::FontFile, "simplex.shx"},
        {"txt", H::FontFile, "txt.shx"},
        {"ROMANS.SHX", H::FontFile, "ROMANS.SHX"},
        {"arial.TTF", H::Default, "arial.TTF"},
        {"plan.dwg", H::Default, "plan.dwg"},
        {"isocp.fnt", H::Default, "isocp.shx"},
        {"fonts.d\\simplex", H::FontFile, "fonts.d\\simplex.shx"},
        {"C:\\maps\\wood.jpg", H::TextureMapFile, "wood.jpg"},
        {"maps/sub/stone.png", H::TextureMapFile, "stone.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SearchListName(QString::fromLatin1(c.name), c.hint), QString::fromLatin1(c.expected)) << c.name;
}

// These calls name no registry and so read the default one. The empty results hold as long as
// nothing has planted AutoCAD keys there.
TEST(CadInstallation, EmptyWithoutAnyAutoCadKey)
{
    EXPECT_EQ(GetAcadProfileKey(), QString());
    EXPECT_EQ(GetAcadSupportPath(), QString());
    EXPECT_EQ(GetAcadAvemapsPath(), QString());
    EXPECT_EQ(GetAcadLocation(), QString());
    EXPECT_EQ(FindInAcadProfileFolder("PrinterConfigDir", "a.pc3"), QString());
}

TEST(CadInstallation, ReadsPlantedValuesOfTheProfileStore)
{
    const QString hkcu = QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\Autodesk\\AutoCAD");
    // ASSERT, because the lookups further down depend on every planted step.
    ASSERT_TRUE(platform::plantForeignValue(hkcu, "CurVer", "R24.0"));
    ASSERT_TRUE(platform::plantForeignValue(hkcu + "\\R24.0", "CurVer", "ACAD-4101:409"));
    ASSERT_TRUE(platform::plantForeignValue(hkcu + "\\R24.0\\ACAD-4101:409\\Profiles", "", "Standard"));
    // %NAME% in a profile value is replaced from the environment. A name that is not set stays as
    // written, so the second folder of the list keeps its %NOT_SET_HERE%.
    qputenv("ZEL_TEST_SUPPORT", "/opt/acad support");
    ASSERT_TRUE(platform::plantForeignValue(hkcu + "\\R24.0\\ACAD-4101:409\\Profiles\\Standard\\General",
                                            "ACAD", "%ZEL_TEST_SUPPORT%/fonts;%NOT_SET_HERE%/x"));
    // mid(18) cuts "HKEY_CURRENT_USER" and its backslash, 17 + 1 characters: the profile key is
    // returned relative to its root.
    EXPECT_EQ(GetAcadProfileKey(), hkcu.mid(18) + "\\R24.0\\ACAD-4101:409\\Profiles\\Standard");
    EXPECT_EQ(GetAcadSupportPath(), QStringLiteral("/opt/acad support/fonts;%NOT_SET_HERE%/x"));
    // The environment belongs to the whole process, so the variable is removed before other tests
    // run.
    qunsetenv("ZEL_TEST_SUPPORT");

    const QString hklm = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Autodesk\\AutoCAD");
    ASSERT_TRUE(platform::plantForeignValue(hklm, "CurVer", "R24.0"));
    ASSERT_TRUE(platform::plantForeignValue(hklm + "\\R24.0", "CurVer", "ACAD-4101:409"));
    // Release and product can be resolved by now, yet without the value itself the result is empty
    // and not a partial path.
    EXPECT_EQ(GetAcadLocation(), QString()) << "no AcadLocation yet";
    ASSERT_TRUE(platform::plantForeignValue(hklm + "\\R24.0\\ACAD-4101:409", "AcadLocation", "/opt/AutoCAD 2021"));
    EXPECT_EQ(GetAcadLocation(), QStringLiteral("/opt/AutoCAD 2021"));
}

TEST(CadInstallation, FallsBackToTheFirstProfileAndCutsLongVersions)
{
    FakeRegistry registry;
    const QString longVersion = QString(40, u'R');
    // Of the 40 characters 31 are kept. The product is planted below the shortened key, so a
    // lookup using the full version would find nothing.
    const QString cut = longVersion.left(31);
    registry.set(RegistryRoot::CurrentUser, "SOFTWARE\\Autodesk\\AutoCAD", "CurVer", longVersion);
    registry.set(RegistryRoot::CurrentUser, "SOFTWARE\\Autodesk\\AutoCAD\\" + cut, "CurVer", "P");
    const QString profiles = "SOFTWARE\\Autodesk\\AutoCAD\\" + cut + "\\P\\Profiles";
    // Profiles gets no unnamed value here, which forces the step to the first sub key. The map key
    // is in lower case, but the name it returns keeps its capitals and its space.
    registry.subKeys[QString::number(int(RegistryRoot::CurrentUser)) + u'|' + profiles.toLower()] = "Erstes Profil";
    registry.set(RegistryRoot::CurrentUser, profiles + "\\Erstes Profil\\General", "PrinterConfigDir",
                 testenv::testDir());
    EXPECT_EQ(GetAcadProfileKey(registry), profiles + "\\Erstes Profil");
    touch(testenv::testDir(), "a.pc3");
    EXPECT_EQ(FindInAcadProfileFolder("PrinterConfigDir", "a.pc3", IsReadableFile, registry),
              testenv::testDir() + "/a.pc3");
    // The folder is known but the file is missing: the result is empty, not the path where it
    // would have been.
    EXPECT_EQ(FindInAcadProfileFolder("PrinterConfigDir", "b.pc3", IsReadableFile, registry), QString());
}

TEST(WebImages, DownloadsAreOffByDefaultAndOnlyHttpsWhenOn)
{
    // Checked in two ways: the policy read from the settings, and the one a default
    // FileSearchPlaces carries.
    EXPECT_FALSE(webImageDownloadPolicy().enabled);
    EXPECT_FALSE(FileSearchPlaces{}.downloads.enabled);
    QString error;
    EXPECT_EQ(DownloadWebImage("https://example.invalid/a.png", webImageDownloadPolicy(), &error), QString());
    EXPECT_TRUE(error.contains("off")) << qPrintable(error);

    // The policy is read anew at the call that follows, so the setting takes effect without a
    // restart.
    ASSERT_TRUE(platform::ProfileStore().writeInt("ConversionLibrary", "DownloadWebImages", 1));
    const WebImageDownloadPolicy on = webImageDownloadPolicy();
    EXPECT_TRUE(on.enabled);
    EXPECT_GT(on.maxBytes, 0);
    EXPECT_GT(on.timeoutMs, 0);
    for (const char* address : {"http://example.invalid/a.png", "HTTP://example.invalid/a.png",
                                "ftp://example.invalid/a.png", "https:///a.png"}) {
        // Cleared so that the message of the previous address cannot satisfy the check for this
        // one.
        error.clear();
        EXPECT_EQ(DownloadWebImage(QString::fromLatin1(address), on, &error), QString()) << address;
        EXPECT_TRUE(error.contains("https")) << address << ": " << qPrintable(error);
    }
    // Recognising an address is wider than downloading it: any letter case and "http:x" without
    // slashes count, though http is refused above. "./http:x" is a file path, because the scheme
    // has to come first.
    EXPECT_TRUE(IsWebAddress("HTTPS://x") && IsWebAddress("http:x"));
    EXPECT_FALSE(IsWebAddress("./http:x"));
}
