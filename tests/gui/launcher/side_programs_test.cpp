// The AutoSketch command file and the start of dxf2dwg (a fake program records its arguments).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>

#include "launcher/side_programs.h"
#include "platform/textfile.h"
#include "test_env.h"

TEST(SidePrograms, SketchScriptHasABlockPerChosenDrawing)
{
    const QString out = testenv::testDir() + QStringLiteral("/Ausgabe ä");
    ASSERT_TRUE(QDir().mkpath(out));
    SConversionSettings s;
    s.m_strEBK22_D = out + QStringLiteral("/ ");  // a trailing separator and blank: one separator
    // The switch m_bTGK27_3 is still off here, so nothing is written even though the target folder
    // exists.
    EXPECT_FALSE(launcher::WriteSketchScript(s, {"/in/a.dxf"}));  // switched off
    s.m_bTGK27_3 = true;
    ASSERT_TRUE(launcher::WriteSketchScript(s, {"/in/a.dxf", "/in/b.dxf"}));
    const QStringList lines = platform::readTextLines(out + QStringLiteral("/sketch.dat"));
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines[0], QStringLiteral("NEWFILE"));
    EXPECT_EQ(lines[3], QStringLiteral("SET DXFFILENAME /in/a.dxf"));
    // The target name is the drawing's base name with the ending skd, placed in the target folder
    // with its trailing separator and blank reduced to one separator.
    EXPECT_EQ(lines[8], QStringLiteral("SET DRAWINGFILENAME ") + out + QStringLiteral("/a.skd"));
    EXPECT_EQ(lines[11 + 8], QStringLiteral("SET DRAWINGFILENAME ") + out + QStringLiteral("/b.skd"));
    // A target folder that cannot be written leaves the file unwritten.
    s.m_strEBK22_D = QStringLiteral("/proc/nicht-da");
    EXPECT_FALSE(launcher::WriteSketchScript(s, {"/in/a.dxf"}));
}

TEST(SidePrograms, Dxf2DwgStartsOnTheTargetOrReportsItsAbsence)
{
    const QString program = testenv::testDir() + QStringLiteral("/Programm");
    ASSERT_TRUE(QDir().mkpath(program));
    // Clearing first makes the count below cover only the message about the missing program.
    testenv::recorder().clear();
    EXPECT_FALSE(launcher::StartDxf2Dwg(program, QStringLiteral("/ziel")));
    ASSERT_EQ(testenv::recorder().texts().size(), 1);
    EXPECT_TRUE(testenv::recorder().texts()[0].contains(QStringLiteral("dxf2dwg")));

    QFile f(program + QStringLiteral("/dxf2dwg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> \"$(dirname \"$0\")/record.txt\"; done\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The first target has outer blanks, inner blanks and quotation marks; the second is empty and
    // asks for the default folder.
    for (const QString& target : {QStringLiteral("  /ziel mit \"Anführung\" "), QString()}) {
        // The script appends to its record, so without this removal the second round would find
        // the four lines of the first and stop waiting at once.
        QFile::remove(program + QStringLiteral("/record.txt"));
        ASSERT_TRUE(launcher::StartDxf2Dwg(program, target));
        QStringList args;
        // Waits at most two seconds and reads the file afresh each time, until all four lines are
        // there; a shorter list means the script is still writing.
        for (int i = 0; i < 100 && args.size() < 4; ++i) {
            QThread::msleep(20);
            QFile record(program + QStringLiteral("/record.txt"));
            if (record.open(QIODevice::ReadOnly))
                args = QString::fromUtf8(record.readAll()).split(u'\n', Qt::SkipEmptyParts);
        }
        // The outer blanks are trimmed, and an empty target becomes $-Output in the program
        // folder.
        const QString expected = target.isEmpty() ? program + QStringLiteral("/$-Output") : target.trimmed();
        // The quotation marks inside the path arrive unchanged, and the path stays one argument.
        EXPECT_EQ(args, (QStringList{"-d", expected, "-t", "1"}));
    }
}
