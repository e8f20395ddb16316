// The analysis lists an analysis run writes into the work folder.
#include <gtest/gtest.h>

#include "job/job.h"
#include "options/library_options.h"
#include "test_env.h"

#include <QDir>
#include <QFile>

namespace {

// The placeholder keeps a list that was not written from comparing equal to one that is empty.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

const char* const kListFiles[] = {"ZelTempOldLayerList.txt", "ZelTempOldLayerUsed.txt",
                                  "ZelTempOldLayerProtoList.txt", "ZelTempOldColorsUsed.txt"};

struct AnalysisJob {
    LibraryOptions store;
    ZelTheigaConversion job{&store};
    QString work = testenv::testDir() + QStringLiteral("/work/");
    AnalysisJob()
    {
        QDir().mkpath(work);
        // Runs before the sample lists are assigned, so whatever it resets cannot undo them.
        ResetOptionGlobals(store);  // the list file names
        job.m_strWorkFolder = work;
        // The samples carry outer spaces, a tab and an umlaut, so the byte comparison covers the
        // handling of whitespace and the encoding.
        store.g_arrOldLayers = QStringList{"0", " Wall ", "Tür\t"};
        store.g_arrOldLayersUsed = QStringList{"Wall", "0"};
        store.g_arrOldLayersProto = QStringList{"  Proto-A"};
        store.g_arrColorsUsed = {256, 1, -255128000, 0};
    }
};

}  // namespace

TEST(AnalysisLists, AreWrittenAsTheGuiProgramReadsThem)
{
    AnalysisJob t;
    // The layer lists depend on these two switches; with both off only the colours are written.
    t.job.m_bAnalyseInput = true;
    t.job.m_bAnalysePrototype = true;
    t.job.WriteAnalysisLists();
    const QString golden = QStringLiteral(TEST_DATA_DIR "/analysis/");
    for (const char* name : kListFiles)
        EXPECT_EQ(fileBytes(t.work + QLatin1String(name)),
                  fileBytes(golden + QLatin1String(name)))
            << name;
}

TEST(AnalysisLists, WithoutAnalysisKindsOnlyTheColoursAreWritten)
{
    AnalysisJob t;
    t.store.g_arrColorsUsed = {256};
    t.job.WriteAnalysisLists();
    EXPECT_EQ(QDir(t.work).entryList(QDir::Files),
              QStringList{QStringLiteral("ZelTempOldColorsUsed.txt")});
    // The bytes are a UTF-16 little-endian mark, three digits and a line end: 2 + 6 + 4 = 12. The
    // length is given because the text holds zero bytes, and the literal is split so that a digit
    // is not drawn into the escape before it.
    EXPECT_EQ(fileBytes(t.work + QStringLiteral("ZelTempOldColorsUsed.txt")),
              QByteArray("\xff\xfe" "2\0" "5\0" "6\0" "\r\0\n\0", 12));
}

TEST(AnalysisLists, AnUncreatableFileIsSkippedAndTheNextWritten)
{
    AnalysisJob t;
    t.job.m_bAnalyseInput = true;
    // An empty list still creates its file, holding just the byte order mark.
    t.store.g_arrOldLayersUsed.clear();
    // Opening a folder for writing fails, which must neither stop the later lists nor show a
    // message.
    QDir(t.work).mkdir(QStringLiteral("ZelTempOldLayerList.txt"));  // a folder in its place
    t.job.WriteAnalysisLists();
    EXPECT_EQ(fileBytes(t.work + QStringLiteral("ZelTempOldLayerUsed.txt")), QByteArray("\xff\xfe"));
    EXPECT_EQ(fileBytes(t.work + QStringLiteral("ZelTempOldColorsUsed.txt")),
              fileBytes(QStringLiteral(TEST_DATA_DIR "/analysis/ZelTempOldColorsUsed.txt")));
    EXPECT_TRUE(testenv::recorder().shown().empty());
}
