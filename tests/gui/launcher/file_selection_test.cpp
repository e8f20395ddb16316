// The model of the batch file selection: the list, folder collection, removal, the version group
// and the target folder rules.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "launcher/file_selection.h"
#include "settings/program_options.h"
#include "settings/settings_globals.h"
#include "test_env.h"

namespace {

// Truncate makes the file exactly bytes long whatever was there before, and the size texts checked
// below depend on that. The parent folders are made first because opening a QFile for writing does
// not create them.
void touch(const QString& path, int bytes = 1)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QByteArray(bytes, 'x'));
}

}  // namespace

TEST(FileSelection, PathsAreKeptOnceIgnoringCase)
{
    QStringList list;
    EXPECT_TRUE(launcher::AddUniquePath(list, "/a/Plan.dxf"));
    // The whole path is compared ignoring case, so this spelling is a duplicate of the first
    // entry. The next path has the same file name but another folder and counts as new.
    EXPECT_FALSE(launcher::AddUniquePath(list, "/A/plan.DXF"));
    EXPECT_TRUE(launcher::AddUniquePath(list, "/b/plan.dxf"));
    launcher::RemoveByFileName(list, {"PLAN.dxf"});
    EXPECT_TRUE(list.isEmpty());  // every folder's entry of that name goes

    list = {"/a/x.dwg"};
    // Two of the four are added: /A/X.DWG repeats the entry already in the list, and /a/Y.dwg
    // repeats /a/y.dwg added earlier in the same call. The first spelling stays in the list.
    EXPECT_EQ(launcher::AddUniquePaths(list, {"/A/X.DWG", "/a/y.dwg", "/a/Y.dwg", "/a/z.dwg"}), 2);
    EXPECT_EQ(list, (QStringList{"/a/x.dwg", "/a/y.dwg", "/a/z.dwg"}));
}

TEST(FileSelection, FolderDrawingsByPatternAndSubfoldersDepthFirst)
{
    const QString root = testenv::testDir() + "/Zeichnungen";
    for (const char* name : {"b.DXF", "a.dxf", "c.dwg", "p.plt", "h.hpgl", "bild.tif", "notiz.txt", "u/z.dxf",
                             "u/v/y.dwg", "w/x.hgl"})
        touch(root + u'/' + QLatin1String(name));
    // The order is by pattern first and by name within a pattern: the two dxf files, then dwg, plt
    // and hpgl, so p.plt stands before h.hpgl. The trailing separator of the argument must not be
    // doubled in the results.
    EXPECT_EQ(launcher::CollectFolderFiles(root + "/"),
              (QStringList{root + "/a.dxf", root + "/b.DXF", root + "/c.dwg", root + "/p.plt", root + "/h.hpgl"}));
    // A folder's own files come before those of its subfolders, and one branch is finished before
    // the next begins: u/z.dxf, u/v/y.dwg, then w/x.hgl.
    EXPECT_EQ(launcher::CollectFolderFilesRecursive(root),
              (QStringList{root + "/a.dxf", root + "/b.DXF", root + "/c.dwg", root + "/p.plt", root + "/h.hpgl",
                           root + "/u/z.dxf", root + "/u/v/y.dwg", root + "/w/x.hgl"}));
    // A link back to a parent folder is searched once.
    QFile::link(root, root + "/u/loop");
    // The count stays at the eight files listed above; going through the link again would add the
    // same drawings once more under u/loop.
    EXPECT_EQ(launcher::CollectFolderFilesRecursive(root).size(), 8);
    // This folder is not created by the test, so a missing folder gives an empty list.
    EXPECT_TRUE(launcher::CollectFolderFiles(testenv::testDir() + "/leer").isEmpty());
}

TEST(FileSelection, RowsSizesAndTheRasterSwitchOfTheLastFile)
{
    const QString dir = testenv::testDir();
    // 1024 * 1024 + 512 * 1024 bytes are 1.5 times 1048576, which gives "1.50 MB" only if a
    // megabyte is counted as 1024 * 1024 bytes.
    touch(dir + "/a.dxf", 1024 * 1024 + 1024 * 512);
    touch(dir + "/b.TIF", 10);
    // The file weg.dxf is not created. It still gets a row, with a size of 0.00 MB, so rows and
    // input paths keep the same positions.
    const launcher::FileRows rows = launcher::BuildFileRows({dir + "/a.dxf", dir + "/b.TIF", dir + "/weg.dxf"});
    ASSERT_EQ(rows.rows.size(), 3u);
    EXPECT_EQ(rows.rows[0].name, QStringLiteral("a.dxf"));
    EXPECT_EQ(rows.rows[0].folder, dir + "/");
    EXPECT_EQ(rows.rows[0].sizeText, QStringLiteral("1.50 MB"));
    EXPECT_EQ(rows.rows[2].sizeText, QStringLiteral("0.00 MB"));
    // Only the last path decides: weg.dxf is no raster file, so the result is 0 although b.TIF
    // stands before it. A list ending in a raster file gives 1 and an empty list gives -1.
    EXPECT_EQ(rows.lastIsRaster, 0);
    EXPECT_EQ(launcher::BuildFileRows({dir + "/b.TIF"}).lastIsRaster, 1);
    EXPECT_EQ(launcher::BuildFileRows({}).lastIsRaster, -1);
    // The total also holds the 10 bytes of b.TIF, which vanish in the rounding to two decimals.
    EXPECT_EQ(launcher::SelectedVolumeText(rows.totalMB), QStringLiteral("Dateivolumen: 1.50 [MB]"));
    EXPECT_EQ(launcher::SelectedCountText(0), QString::fromUtf8("Ausgewählt: 0 Dateien"));
}

TEST(FileSelection, TheVersionGroupAndTheProgramWideValues)
{
    settings::ProgramOptions options;
    options.g_b2010 = false;
    launcher::FormatSwitches s = launcher::ReadFormatSwitches(options);
    EXPECT_EQ(s.checkedVersion(), launcher::FormatSwitches::kVersion2010);  // none set: 2010
    // Slot 4 of the versions belongs to 2010. The fallback marks the slot itself, so the group has
    // a checked entry even when the options name none.
    EXPECT_TRUE(s.versions[4]);
    // Slot 5 is 2013, as the stored g_b2013 shows below. Choosing it must also release slot 4, or
    // storing would set g_b2010 as well.
    s.chooseVersion(5);
    s.dwg = false;
    EXPECT_EQ(s.checkedVersion(), 5);
    s.sourceSystem = "DOS";
    launcher::StoreProgramWideValues(s, options);
    EXPECT_FALSE(options.g_bDWG);
    EXPECT_TRUE(options.g_b2013);
    EXPECT_FALSE(options.g_b2010);
    EXPECT_EQ(options.g_strQuelleBetriebssysten, QStringLiteral("DOS"));
}

TEST(FileSelection, TargetFolderRules)
{
    const QString dir = testenv::testDir();
    g_szProgramFolder = dir + "/prefix/lib/norvane";
    QDir().mkpath(g_szProgramFolder + "/x");
    // The stored path is the fallback that the three replacements below return, so it has to be
    // written before them.
    launcher::WriteInitPath(dir);
    EXPECT_EQ(launcher::ReadInitPath(), dir);
    // The blanks are trimmed before the check. The folder exists, since it was created above, and
    // is replaced only because it lies in the program folder.
    EXPECT_EQ(launcher::RefreshedTargetFolder("  " + g_szProgramFolder + "/x "), dir);
    EXPECT_EQ(launcher::RefreshedTargetFolder(dir + "/fehlt"), dir);
    EXPECT_EQ(launcher::RefreshedTargetFolder(""), dir);
    // A batch run keeps the folder it was given; OK then decides.
    EXPECT_EQ(launcher::RefreshedTargetFolder(" " + dir + "/fehlt", true), dir + "/fehlt");
    // With the batch flag even a folder inside the program folder comes back unchanged;
    // TargetFolderError is what refuses it.
    EXPECT_EQ(launcher::RefreshedTargetFolder(g_szProgramFolder + "/x", true), g_szProgramFolder + "/x");
    EXPECT_EQ(launcher::TargetFolderError(g_szProgramFolder + "/x"),
              QStringLiteral("Zielverzeichnis darf nicht im Windows-Verzeichnis \"Programme\" gewählt werden!"));
    EXPECT_EQ(launcher::TargetFolderError(dir + "/fehlt"), QStringLiteral("Zielverzeichnis existiert nicht!"));
    // An empty target is no error here, while RefreshedTargetFolder replaces it with the stored
    // path.
    EXPECT_TRUE(launcher::TargetFolderError("").isEmpty());
    EXPECT_TRUE(launcher::TargetFolderError(dir).isEmpty());
}

TEST(FileSelection, ProgramsFoldersAreComparedAsPathsNotAsNames)
{
    const QString dir = testenv::testDir();
    // The ending lib/norvane is what makes dir/prefix the installation prefix, so that folders
    // such as prefix/share/out are refused too.
    g_szProgramFolder = dir + "/prefix/lib/norvane";
    QDir().mkpath(g_szProgramFolder);
    QDir().mkpath(dir + "/Programmentwurf");
    ASSERT_TRUE(QFile::link(g_szProgramFolder, dir + "/link-to-program"));
    struct Case {
        QString folder;
        bool refused;
    };
    // Many of these folders do not exist, so the check must also work for a target that is yet to
    // be created. Names are compared whole: /prefixed is not below /prefix, and /usrdata is not
    // below /usr. The path with ../.. comes down to prefix/out and is refused.
    const Case cases[] = {
        {g_szProgramFolder, true},
        {g_szProgramFolder + "/", true},
        {g_szProgramFolder + "/Ziel/neu", true},
        {dir + "/prefix", true},                  // the installation prefix
        {dir + "/prefix/share/out", true},
        {dir + "/link-to-program/out", true},     // the program folder through a link
        {dir + "/prefix/lib/norvane/../../out", true},
        {"/usr", true},
        {"/usr/local/share/norvane-out", true},
        {g_szProgramFolder + "/$-Output", false},  // the output folder the program offers
        {g_szProgramFolder + "/$-Output/a", false},
        {dir + "/Programmentwurf", false},        // a name holding "programme"
        {dir + "/Program Files/x", false},
        {dir + "/prefixed", false},
        {"/usrdata/out", false},
        {dir + "/out", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(launcher::IsInProgramsFolder(c.folder), c.refused) << c.folder.toStdString();
    // Without an installation layout there is no prefix: only the folder itself.
    g_szProgramFolder = dir + "/build/bin";
    EXPECT_TRUE(launcher::IsInProgramsFolder(dir + "/build/bin/x"));
    EXPECT_FALSE(launcher::IsInProgramsFolder(dir + "/build/out"));
}
