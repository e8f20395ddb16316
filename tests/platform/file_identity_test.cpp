// Same file by the file system: every spelling of one path, a folder reached through a
// symbolic link, files that exist and files that do not exist yet.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/file_identity.h"
#include "test_env.h"

using namespace platform;

namespace {

struct Tree {
    QString root = testenv::testDir();
    Tree()
    {
        EXPECT_TRUE(QDir(root).mkpath("in"));
        EXPECT_TRUE(QDir(root).mkpath("out"));
        QFile file(root + "/in/x.dxf");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(QFile::link(root + "/in", root + "/link"));
    }
};

}  // namespace

TEST(FileIdentity, EverySpellingOfOneFileIsTheSameFile)
{
    const Tree t;
    const QString r = t.root;
    // Existing files (device and inode) and files not written yet (resolved paths) alike.
    for (const QString name : {QStringLiteral("x.dxf"), QStringLiteral("new.dxf")}) {
        const QString input = r + "/in/" + name;
        for (const QString& spelling :
             {r + "/in/./" + name, r + "/in//" + name, r + "/out/../in/" + name,
              r + "/link/" + name, r + "/missing/../in/" + name, r + "/link/../in/" + name}) {
            EXPECT_TRUE(sameFile(spelling, input)) << qPrintable(spelling);
            EXPECT_EQ(resolvedPath(spelling), resolvedPath(input)) << qPrintable(spelling);
        }
        EXPECT_FALSE(sameFile(r + "/out/" + name, input));
        EXPECT_FALSE(sameFile(r + "/IN/" + name, input));
    }
    // Folders too; an empty path names nothing.
    EXPECT_TRUE(sameFile(r + "/link", r + "/out/../in/"));
    EXPECT_FALSE(sameFile(QString(), QString()));
}

TEST(FileIdentity, RelativePathsResolveFromTheCurrentFolder)
{
    const Tree t;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(t.root + "/out"));
    EXPECT_TRUE(sameFile("../in/x.dxf", t.root + "/link/x.dxf"));
    EXPECT_TRUE(sameFile("../link//new.dxf", t.root + "/in/new.dxf"));
    QDir::setCurrent(before);
}

TEST(FileIdentity, ASetFindsItsFilesUnderEverySpelling)
{
    const Tree t;
    const QString r = t.root;
    FileSet set;
    set.insert(r + "/in/x.dxf");
    set.insert(r + "/out/later.dxf");  // not written yet
    EXPECT_TRUE(set.contains(r + "/link//x.dxf"));
    EXPECT_TRUE(set.contains(r + "/out/../in/./x.dxf"));
    EXPECT_TRUE(set.contains(r + "/in/../out/later.dxf"));
    EXPECT_FALSE(set.contains(r + "/in/later.dxf"));
    EXPECT_FALSE(set.contains(QString()));
}
