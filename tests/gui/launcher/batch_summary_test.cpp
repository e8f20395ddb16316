// The summary line of a batch run on standard error: failed and cancelled drawings apart, file
// names with line breaks kept on the one line, and why a run found nothing to convert.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "launcher/conversion_pass.h"
#include "test_env.h"

namespace {

// Checks the text PrintBatchSummary writes to standard error, from RunResult values filled in by
// hand, so no drawing is converted. This helper points descriptor 2 at a file while the summary is
// printed, puts the old stream back and returns what the file holds. The tests compare the whole
// line, its closing line break included.
QString summaryOf(const launcher::RunResult& run, const QStringList& chosen)
{
    SConversionSettings settings;
    settings.m_strEBK22_D = "/out";
    settings.m_arrLBK22_SSELECT = chosen;
    settings::ProgramOptions options;
    launcher::PassContext context{settings, options};
    context.batch = true;

    const QString path = testenv::testDir() + "/stderr.txt";
    // Text still buffered from before must leave now, or it would land in the file.
    std::fflush(stderr);
    const int saved = dup(2);
    // O_TRUNC matters because one test calls this twice with the same path.
    const int fd = open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    close(fd);
    launcher::PrintBatchSummary(context, run);
    // Flushed while descriptor 2 is still the file; later the text would go to the restored
    // stream.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromLocal8Bit(file.readAll());
}

}  // namespace

TEST(BatchSummary, FailedCancelledAndLineBreaksOnOneLine)
{
    launcher::RunResult run;
    run.started = true;
    run.cancelled = true;
    run.drawings = {{"/in/a.dxf", "/out/a.dxf", true, false},
                    {"/in/b.dxf", "/out/b.dxf", false, false},
                    {"/in/c.dxf", "/out/c.dxf", false, true},
                    {"/in/d.dxf", "/out/d.dxf", false, true}};
    // Refused inputs are listed as failed, after the failed drawings, but do not count in the
    // total: it stays 4.
    run.refused = {"/in/zwei\nZeilen.dxf", "/in/wagen\rruecklauf.dxf"};
    EXPECT_EQ(summaryOf(run, {"/in"}),
              "Norvane: cancelled, 1 of 4 drawings converted into /out; failed: /in/b.dxf, /in/zwei\\nZeilen.dxf, "
              "/in/wagen\\rruecklauf.dxf; cancelled before: /in/c.dxf, /in/d.dxf\n");

    // Without a cancel, no drawing is called cancelled.
    run.cancelled = false;
    run.drawings = {{"/in/a.dxf", "/out/a.dxf", true, false}, {"/in/b.dxf", "/out/b.dxf", false, false}};
    run.refused.clear();
    EXPECT_EQ(summaryOf(run, {"/in"}), "Norvane: 1 of 2 drawings converted into /out; failed: /in/b.dxf\n");
}

TEST(BatchSummary, NothingToConvertSaysWhy)
{
    const QString dir = testenv::testDir();
    QDir().mkpath(dir + "/leer");
    QFile text(dir + "/plan.txt");
    // An empty file will do, as the name's ending decides.
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    launcher::RunResult run;
    run.started = true;
    // Each chosen path gets its own reason, in the order chosen: wrong ending, folder without
    // drawings, missing file.
    EXPECT_EQ(summaryOf(run, {dir + "/plan.txt", dir + "/leer", dir + "/fehlt.dwg"}),
              "Norvane: 0 of 0 drawings converted into /out; nothing to convert: " + dir +
                  "/plan.txt is no drawing (its name does not end in .dxf or .dwg), " + dir +
                  "/leer holds no drawing (.dxf, .dwg), " + dir + "/fehlt.dwg does not exist\n");
}
