// Reading settings files of every header form, damaged files, the configuration file, the
// templates and the shipped data files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "settings/configuration_file.h"
#include "settings/key_tables.h"
#include "settings/settings_globals.h"
#include "settings/settings_writer.h"
#include "settings/translation_key.h"
#include "settings_test_support.h"
#include "test_env.h"

using namespace settings;
using settingstest::SettingsTest;
using settingstest::utf16File;
using settingstest::writeBytes;

namespace {

const QStringList kFamilyLines = {"[IDC_TGK31_1]", "1", "[IDC_TGK97]", "1", "[IDC_TGK44_31]", "1"};

}  // namespace

TEST_F(SettingsTest, OlderHeadersTakeOldValuesAndKeepTheExcludedKeys)
{
    for (const char* header : {"DXF20041", "DXF20040"}) {
        SConversionSettings r;
        ProgramOptions o;
        o.m_iTranslationLimit = 5;
        o.m_iTranslatedCount = 99;
        const QString path = file(QString::fromLatin1(header) + QStringLiteral(".opt"));
        writeBytes(path, utf16File(QStringList{QString::fromLatin1(header)} + kFamilyLines +
                                   QStringList{"[2010-g_bDWG]", "0", "[RV-DOUBLE]", "1"}));
        ASSERT_EQ(ReadSettingsFile({r, o, SettingsOwner::Document}, path), 1) << header;
        EXPECT_TRUE(r.m_bTGK31_1) << header;
        EXPECT_FALSE(r.m_bTGK97) << header;
        EXPECT_FALSE(r.m_bTGK44_31 || r.m_bTGK51_4) << header;
        // The keys of the 2010 and 2012 block take the old-header values, whatever the file says.
        EXPECT_TRUE(o.g_bDWG && o.g_b2013 && !o.g_b2010 && o.g_bDXFfehler);
        EXPECT_EQ(o.g_strTranlateSource, u"de");
        EXPECT_EQ(o.g_strTranlateTarget, u"en");
        EXPECT_TRUE(o.g_bTranslateManuallWrite && o.g_bTranslateTexte && !o.g_bTranslateLayername);
        EXPECT_EQ(o.g_iMakeKontur, 3);
        EXPECT_EQ(o.m_iTranslationLimit, 1048576);
        EXPECT_EQ(o.m_iTranslatedCount, 0);
        // The older program-wide keys are read by pairs from line 2 whatever the header.
        EXPECT_TRUE(o.m_bRV_DOUBLE);
    }
}

TEST_F(SettingsTest, HeaderFormsDecideWhichFamilyKeysAreTaken)
{
    const struct {
        const char* name;
        QStringList lines;
        bool excludedTaken;
    } cases[] = {
        {"rv.opt", QStringList{"DXFRV 1"} + kFamilyLines, true},
        {"line2.opt", QStringList{"TRMX2010950", "[RV-62-01]", "0"} + kFamilyLines, true},
        {"plain.opt", QStringList{"irgendwas"} + kFamilyLines, false},
        {"capital.OPT", QStringList{"DXFRV"} + kFamilyLines, false},
        {"konfig.cfg", kFamilyLines, false},
    };
    for (const auto& c : cases) {
        SConversionSettings r;
        ProgramOptions o;
        const QString path = file(QString::fromLatin1(c.name));
        writeBytes(path, utf16File(c.lines));
        ASSERT_EQ(ReadSettingsFile({r, o, SettingsOwner::Wizard}, path), 1) << c.name;
        EXPECT_TRUE(r.m_bTGK31_1) << c.name;
        EXPECT_EQ(r.m_bTGK97, c.excludedTaken) << c.name;
    }
}

TEST_F(SettingsTest, TheTwentyKeysAreTakenFromRvFilesOnly)
{
    QStringList lines;
    for (const char* key : kExcludedKeys)
        lines << QString::fromLatin1(key) << QStringLiteral("1");
    const auto switchesOn = [](const SConversionSettings& r) {
        int on = 0;
        for (const char* key : kExcludedKeys) {
            if (const auto i = FindKeyIndex(Family::TG, QString::fromLatin1(key)))
                on += r.*KeyTable(Family::TG)[*i].flag ? 1 : 0;
        }
        return on;
    };
    const struct {
        const char* name;
        const char* header;
        int on;
    } cases[] = {{"alt1.opt", "DXF20041", 0}, {"alt0.opt", "DXF20040", 0}, {"rv.opt", "DXFRV", 18},
                 {"konfig.cfg", "DXFRV", 0}};
    for (const auto& c : cases) {
        SConversionSettings r;
        ProgramOptions o;
        writeBytes(file(QString::fromLatin1(c.name)), utf16File(QStringList{QString::fromLatin1(c.header)} + lines));
        ASSERT_EQ(ReadSettingsFile({r, o, SettingsOwner::Wizard}, file(QString::fromLatin1(c.name))), 1);
        EXPECT_EQ(switchesOn(r), c.on) << c.name;
    }
}

TEST_F(SettingsTest, CurrentHeaderWithoutNewerKeysReadsThemAsMissing)
{
    writeBytes(file(QStringLiteral("neu.opt")), utf16File({"TRMX2010950", "[RV-62-01]", "1", "[RV-DGN-STYLE]", "",
                                                           "[RV-DGN-SCALE]", "", "[2010-g_b2018]", "1"}));
    options.m_dRV_DGN_SCALE = 4.5;
    ASSERT_EQ(ReadSettingsFile(document(), file(QStringLiteral("neu.opt"))), 1);
    EXPECT_TRUE(options.m_bRV_62_01);
    EXPECT_TRUE(options.g_b2018);
    EXPECT_FALSE(options.g_bDWG || options.g_bDXFfehler || options.g_b2010);
    EXPECT_EQ(options.g_iMakeKontur, 0);
    EXPECT_EQ(options.g_strQuelleBetriebssysten, QString());
    EXPECT_EQ(options.m_strRV_DGN_STYLE, u"1025 Arial (empfohlen)");
    EXPECT_EQ(options.m_dRV_DGN_SCALE, 4.5);  // an empty value keeps the number held
    EXPECT_FALSE(options.m_bRV_DGN_V8);

    // The wizard's reader switches the error corrections on whatever the file holds.
    ProgramOptions w;
    ASSERT_TRUE(ReadRvOptions(w, file(QStringLiteral("neu.opt")), SettingsOwner::Wizard));
    EXPECT_TRUE(w.g_bDXFfehler && w.g_bDWGfehler);
}

TEST_F(SettingsTest, LayoutFlagComesFromTheThirdCharacterOfLineOne)
{
    writeBytes(file(QStringLiteral("a.cfg")), utf16File({"XX1", "[IDC_TGK31_1]", "1"}));
    ReadSettingsFile(document(), file(QStringLiteral("a.cfg")));
    EXPECT_FALSE(g_bSettingsFormat2);
    writeBytes(file(QStringLiteral("b.cfg")), utf16File({"XX2", "[IDC_TGK31_1]", "1"}));
    ReadSettingsFile(document(), file(QStringLiteral("b.cfg")));
    EXPECT_TRUE(g_bSettingsFormat2);
}

TEST_F(SettingsTest, MissingFileChangesNothing)
{
    options.m_bRV_62_01 = true;
    options.m_bRV_62_12 = true;
    record.m_bTGK31_1 = true;
    const QString missing = file(QStringLiteral("fehlt.opt"));
    EXPECT_FALSE(ReadRvOptions(options, missing));
    EXPECT_EQ(ReadSettingsFile(document(), missing, true), 0);
    EXPECT_TRUE(options.m_bRV_62_01 && options.m_bRV_62_12 && record.m_bTGK31_1);
    EXPECT_EQ(testenv::recorder().texts(), QStringList{QStringLiteral("Datei ") + missing + " nicht gefunden !"});
    EXPECT_EQ(testenv::recorder().shown().at(0).icon, platform::MessageIcon::Information);

    testenv::recorder().clear();
    EXPECT_EQ(ReadSettingsFile(document(), missing, false), 0);
    EXPECT_EQ(ReadSettingsFile(wizard(), missing, true), 0);
    EXPECT_TRUE(testenv::recorder().texts().isEmpty());

    // A path longer than 259 characters is refused, not cut.
    const QString longPath = file(QString(260, u'x') + QStringLiteral(".opt"));
    EXPECT_EQ(ReadSettingsFile(document(), longPath, true), 0);
    WriteOptionFile(document(), longPath);
    EXPECT_FALSE(QFileInfo::exists(longPath));
}

TEST_F(SettingsTest, DamagedFilesAreReadAsFarAsTheyAreSound)
{
    const QByteArray lineOk = utf16File({"[IDC_TGK31_2]", "1"}).mid(2);
    const struct {
        const char* name;
        QByteArray bytes;
        bool tgk31_2;
    } cases[] = {
        {"empty.opt", QByteArray(), false},
        {"bom-only.opt", QByteArray("\xFF\xFE", 2), false},
        {"odd-length.opt", utf16File({"TRMX2010950", "[RV-62-01]", "1", "[IDC_TGK31_2]", "1"}) + QByteArray("\x41", 1), true},
        {"big-endian.opt", [] {
             QByteArray b("\xFE\xFF", 2);
             for (const char c : QByteArray("[IDC_TGK31_2]\r\n1\r\n"))
                 b.append('\0').append(c);
             return b;
         }(), true},
        {"utf8.opt", QByteArray("\xEF\xBB\xBF[IDC_TGK31_2]\r\n1\r\n"), true},
        {"no-bom.opt", QByteArray("[IDC_TGK31_2]\n1\n"), true},
        {"garbage.opt", QByteArray("\xFF\xFE", 2) + QByteArray(4000, '\x07') + QByteArray("\r\0\n\0", 4) + lineOk, true},
        {"binary.opt", QByteArray("\x00\x01\xFF\xFE\x00\xD8\x00\xDC\x0D", 9), false},
    };
    for (const auto& c : cases) {
        SConversionSettings r;
        ProgramOptions o;
        writeBytes(file(QString::fromLatin1(c.name)), c.bytes);
        EXPECT_EQ(ReadSettingsFile({r, o, SettingsOwner::Document}, file(QString::fromLatin1(c.name))), 1) << c.name;
        EXPECT_EQ(r.m_bTGK31_2, c.tgk31_2) << c.name;
    }
}

TEST_F(SettingsTest, RandomBytesNeverBreakTheReader)
{
    // Random files made of key lines, numbers and noise, in a fixed sequence.
    quint32 seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    const QStringList fragments = {"TRMX2010950", "[RV-62-01]", "[RV-COLORTABLE]", "[RV-LAYERTABLE]", "[IDC_LBK71_LISTA]",
                                "[IDC_LBK73_LISTA]", "[IDC_TGK31_1]", "[IDC_EB", "@", "1", "99999999", "-1",
                                "ä\t&x", "* a*b", ")", "(", ""};
    for (int n = 0; n < 60; ++n) {
        QByteArray bytes = (n % 3 == 0) ? QByteArray() : QByteArray("\xFF\xFE", 2);
        QStringList lines;
        for (int i = 0, count = int(next() % 40); i < count; ++i)
            lines << fragments[next() % fragments.size()];
        bytes += utf16File(lines).mid(2);
        for (int i = 0, noise = int(next() % 8); i < noise; ++i)
            bytes.insert(int(next() % (bytes.size() + 1)), char(next() & 0xff));
        const QString path = file(QStringLiteral("zufall%1.opt").arg(n));
        writeBytes(path, bytes);
        SConversionSettings r;
        ProgramOptions o;
        EXPECT_EQ(ReadSettingsFile({r, o, n % 2 ? SettingsOwner::Wizard : SettingsOwner::Document}, path), 1);
        EXPECT_LE(o.layerTable.size(), lines.size() + 8);
        EXPECT_EQ(r.m_arrLBK73_OldFont.size(), r.m_arrLBK73_Scale.size());
    }
}

TEST_F(SettingsTest, DamagedLinesKeysAndCounts)
{
    writeBytes(file(QStringLiteral("kaputt.opt")),
               utf16File({"TRMX2010950", "[RV-62-01]", "1", "[RV-COLORTABLE]", "999999", "3", "300", "-7", "abc",
                          "[RV-LAYERTABLE]", "2147483647", "L1\t-->\tL2", "[IDC_TG", "1", "; [IDC_TGK31_3]", "1",
                          "[IDC_TGK31_99]", "1", "[IDC_LBK72_LISTA]", "(a) (b)", "[IDC_TGK31_4]", "1", "[IDC_TGK31_5]"}));
    record.m_bTGK31_5 = true;
    ASSERT_EQ(ReadSettingsFile(document(), file(QStringLiteral("kaputt.opt"))), 1);
    EXPECT_EQ(options.colourTable[0], 3);
    EXPECT_EQ(options.colourTable[1], -1);  // 300 is no colour index
    EXPECT_EQ(options.colourTable[2], -1);
    EXPECT_EQ(options.colourTable[3], 0);   // "abc" reads as 0
    EXPECT_EQ(options.colourTable[10], 1);   // the table runs on through the lines that follow
    EXPECT_EQ(options.colourTable[18], -1);  // past the end of the file nothing is invented
    // The count is bounded by the file: no more rows than the file has lines.
    EXPECT_LE(options.layerTable.size(), 30);
    EXPECT_EQ(options.layerTable.value(0), u"L1\t-->\tL2");
    // "[IDC_TG" is the beginning of the first switch key.
    EXPECT_TRUE(record.m_bTGK20_SOURCE);
    EXPECT_FALSE(record.m_bTGK31_3);
    // The list without "@" takes every line to the end of the file.
    EXPECT_EQ(record.m_arrLBK72_Old.size(), 4);
    EXPECT_FALSE(record.m_bTGK31_4);
    EXPECT_TRUE(record.m_bTGK31_5);  // its key line is a list row here

    // A key line at the end of the file takes an empty value; a negative layer count gives none.
    writeBytes(file(QStringLiteral("ende.opt")),
               utf16File({"TRMX2010950", "[RV-LAYERTABLE]", "-3", "x", "[IDC_TGK31_5]"}));
    ASSERT_EQ(ReadSettingsFile(document(), file(QStringLiteral("ende.opt"))), 1);
    EXPECT_FALSE(record.m_bTGK31_5);
    EXPECT_TRUE(options.layerTable.isEmpty());
}

TEST_F(SettingsTest, LoadedOptionFilesDoNotSetProgramPathsOrTheTempFolder)
{
    const QStringList lines = {"TRMX2010950", "[RV-62-01]", "0", "[IDC_EBK25_4]", "/usr/bin/fremd", "[IDC_EBK25_3]",
                               "/tmp/fremd", "[IDC_EBK27_1]", "[IDC_TGK31_1]", "[IDC_EBK25_1]", "/daten/tabellen",
                               "[IDC_TGK31_1]", "1", "[2012-g_StrGoogleKey]", "fremder-schluessel"};
    writeBytes(file(QStringLiteral("fremd.opt")), utf16File(lines));
    const QString tempBefore = g_strTempFolder;
    ASSERT_EQ(ReadSettingsFile(document(), file(QStringLiteral("fremd.opt"))), 1);
    EXPECT_TRUE(record.m_strEBK25_4.isEmpty());
    EXPECT_TRUE(record.m_strEBK25_3.isEmpty());
    EXPECT_TRUE(record.m_strEBK27_1.isEmpty());
    EXPECT_EQ(g_strTempFolder, tempBefore);
    EXPECT_EQ(record.m_strEBK25_1, u"/daten/tabellen");
    EXPECT_TRUE(record.m_bTGK31_1);
    // A translation-service key in a file is never taken over.
    EXPECT_EQ(TranslationServiceKey(), QString());

    // The configuration file sets them.
    writeBytes(file(QStringLiteral("norvane-2019.cfg")), utf16File(lines.mid(3)));
    ASSERT_EQ(ReadSettingsFile(document(), file(QStringLiteral("norvane-2019.cfg")), false,
                               SettingsSource::ConfigurationFile),
              1);
    EXPECT_EQ(record.m_strEBK25_4, u"/usr/bin/fremd");
    EXPECT_EQ(g_strTempFolder, u"/tmp/fremd/");
}

TEST_F(SettingsTest, TemplateLinesBecomeKeysWithValues)
{
    record.m_bTGK25_1 = true;
    record.m_arrLBK22_SSELECT = QStringList{"/a/1.dwg", "/a/2.dxf"};
    record.m_nRDK27 = 4;
    writeBytes(file(QStringLiteral("t.dat")),
               utf16File({"; Vorlage", "[IDC_TGK25_1]", "; [IDC_TGK25_1]", "[IDC_LBK22_SSELECT]", "[IDC_TGK25_2]",
                          "[IDC_RDK27_14]", "[IDC_RDK27_4]"}));
    WriteSettingsFromTemplate(document(), file(QStringLiteral("t.dat")), file(QStringLiteral("t.xwi")));
    EXPECT_EQ(settingstest::fileLines(file(QStringLiteral("t.xwi"))),
              QStringList({"; Vorlage", "[IDC_TGK25_1]", "1", "; [IDC_TGK25_1]", "****** unknow key ******",
                           "[IDC_LBK22_SSELECT]", "/a/1.dwg", "/a/2.dxf", "@", "[IDC_TGK25_2]", "0",
                           "[IDC_RDK27_4]", "1"}));

    // Read back: the key after the list survives.
    SConversionSettings back;
    back.m_bTGK25_2 = true;
    ASSERT_EQ(ReadSettingsFile({back, options, SettingsOwner::Document}, file(QStringLiteral("t.xwi"))), 1);
    EXPECT_TRUE(back.m_bTGK25_1);
    EXPECT_FALSE(back.m_bTGK25_2);
    EXPECT_EQ(back.m_arrLBK22_SSELECT, record.m_arrLBK22_SSELECT);
    EXPECT_EQ(back.m_nRDK27, 4);
}

TEST_F(SettingsTest, TemplateWriterFailures)
{
    WriteSettingsFromTemplate(document(), file(QStringLiteral("fehlt.dat")), file(QStringLiteral("x.cfg")));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("x.cfg"))));
    EXPECT_TRUE(testenv::recorder().texts().isEmpty());

    const QString templ = ProgramFile(QString::fromUtf16(kConfigurationTemplate));
    const QString unwritable = file(QStringLiteral("kein/ordner/x.cfg"));
    WriteSettingsFromTemplate(wizard(), templ, unwritable);
    EXPECT_TRUE(testenv::recorder().texts().isEmpty());
    WriteSettingsFromTemplate(document(), templ, unwritable);
    EXPECT_EQ(testenv::recorder().texts(), QStringList{"Configuration File Saving Failed!"});
}

TEST_F(SettingsTest, ConfigurationFileIsWrittenWhenMissingAndReadBack)
{
    const QString cfg = ConfigurationFilePath();
    ASSERT_TRUE(cfg.startsWith(GetTempFolder()));
    ASSERT_FALSE(QFileInfo::exists(cfg));
    // Every configuration key of the shipped template, set to a value other than its start value.
    record.m_bTGK25_1 = record.m_bTGK26_2 = record.m_bTGK27_5 = true;
    record.m_nRDK25 = 3;
    record.m_nRDK26_1 = 2;
    record.m_nRDK26_2 = 2;
    record.m_nRDK27 = 4;
    record.m_strEBK25_1 = QStringLiteral("/daten/tabellen");
    record.m_strEBK25_3 = QStringLiteral("/daten/temp/");
    record.m_strEBK25_4 = QStringLiteral("/opt/cad/bin/cad");
    record.m_strEBK26_5 = QStringLiteral("Köln");
    record.m_strEBK27_2 = QStringLiteral("12");
    EXPECT_EQ(ProvideConfigurationFile(document(), false), ConfigurationResult::Written);
    ASSERT_TRUE(QFileInfo::exists(cfg));
    EXPECT_EQ(QFileInfo(cfg).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    const QStringList lines = settingstest::fileLines(cfg);
    EXPECT_FALSE(lines.contains(QStringLiteral("****** unknow key ******")));
    EXPECT_EQ(lines.size() % 2, 0);  // pure pairs, so pair readers of the file stay in step

    SConversionSettings back;
    ProgramOptions backOptions;
    EXPECT_EQ(ProvideConfigurationFile({back, backOptions, SettingsOwner::Wizard}, true), ConfigurationResult::Read);
    EXPECT_EQ(settingstest::differences(back, record), QStringList());
    EXPECT_EQ(g_strTempFolder, u"/daten/temp/");
}

TEST_F(SettingsTest, ScriptSettingsAreWrittenFromTheirTemplates)
{
    record.m_nRDK28_1 = 2;
    record.m_strEBK30_11 = QStringLiteral("/skripte/anfang.scr");
    record.m_bTGK29_52 = true;
    record.m_bTGK35_22 = true;
    record.m_strEBK64_2 = QStringLiteral("0.25");
    WriteScriptSettings(wizard());
    for (const char16_t* name : {kStartSettingsFileName, kScriptSettingsFileName}) {
        const QString path = g_strTempFolder + QString::fromUtf16(name);
        ASSERT_TRUE(QFileInfo::exists(path));
        EXPECT_FALSE(settingstest::fileLines(path).contains(QStringLiteral("****** unknow key ******")));
        SConversionSettings back;
        ProgramOptions o;
        ASSERT_EQ(ReadSettingsFile({back, o, SettingsOwner::Wizard}, path), 1);
        if (QString::fromUtf16(name) == u"script.xwi") {
            EXPECT_EQ(back.m_nRDK28_1, 2);
            EXPECT_EQ(back.m_strEBK30_11, record.m_strEBK30_11);
            EXPECT_TRUE(back.m_bTGK29_52);
        } else {
            EXPECT_TRUE(back.m_bTGK35_22);
            EXPECT_EQ(back.m_strEBK64_2, u"0.25");
        }
    }
}

TEST_F(SettingsTest, ShippedDefaultFilesHoldTheBuiltInDefaults)
{
    ASSERT_EQ(ReadSettingsFile(document(), ProgramFile(QString::fromUtf16(kDefaultOptionFileName)), true), 1);
    EXPECT_EQ(settingstest::differences(options, ProgramOptions()), QStringList());
    EXPECT_EQ(record.m_nRDK20_S, 1);
    EXPECT_EQ(record.m_nRDK28_1, 3);
    EXPECT_EQ(record.m_nRDK61_1, 2);
    EXPECT_EQ(record.m_strTXK61_1, u"ACAD");
    EXPECT_EQ(record.m_strEBK64_2, u"0.1");
    EXPECT_EQ(record.m_strTXK73_PLIKNAME, u"no name");
    EXPECT_EQ(record.m_dEBK100_1, 0.00001);
    EXPECT_FALSE(record.m_bTGK31_1);

    SConversionSettings fromDefs;
    ProgramOptions o;
    for (const char16_t* name : {kConfigurationDefaults, kStartDefaults, kScriptDefaults})
        ASSERT_EQ(ReadSettingsFile({fromDefs, o, SettingsOwner::Document}, ProgramFile(QString::fromUtf16(name)), true,
                                   SettingsSource::ConfigurationFile),
                  1);
    EXPECT_FALSE(fromDefs.m_bTGK25_3);
    EXPECT_EQ(fromDefs.m_nRDK25, 1);
    EXPECT_EQ(fromDefs.m_strEBK27_2, u"10");
    EXPECT_EQ(fromDefs.m_nRDK64, 1);
    EXPECT_EQ(fromDefs.m_strEBK33_1, u"0.0");
    EXPECT_EQ(fromDefs.m_nRDK29_3, 1);
    EXPECT_EQ(fromDefs.m_strEBK28_1, u"5");
    EXPECT_EQ(DisplayScaleX, 1.0);

    // Every line of the shipped templates is a key of a family.
    for (const char16_t* name : {kConfigurationTemplate, kStartTemplate, kScriptTemplate}) {
        for (const QString& line : settingstest::fileLines(ProgramFile(QString::fromUtf16(name)))) {
            const auto family = FindFamilyPrefix(line);
            ASSERT_TRUE(family) << line.toStdString();
            const auto index = FindKeyIndex(*family, line);
            ASSERT_TRUE(index) << line.toStdString();
            EXPECT_EQ(QString::fromLatin1(KeyTable(*family)[*index].key), line);
            EXPECT_NE(KeyTable(*family)[*index].kind, MemberKind::None) << line.toStdString();
        }
    }
}

TEST_F(SettingsTest, ReadingTwiceGivesTheSameSettings)
{
    const QString path = ProgramFile(QString::fromUtf16(kDefaultOptionFileName));
    ASSERT_EQ(ReadSettingsFile(document(), path), 1);
    const SConversionSettings once = record;
    const ProgramOptions onceOptions = options;
    DisplayScaleX = 1.7;
    ASSERT_EQ(ReadSettingsFile(document(), path), 1);
    EXPECT_TRUE(record == once);
    EXPECT_TRUE(options == onceOptions);
    EXPECT_EQ(DisplayScaleX, 1.0);
}

TEST_F(SettingsTest, FilesWithoutAByteOrderMarkAreUtf16)
{
    // The same settings with and without the mark: every key is read from both.
    const QByteArray withMark = utf16File({"XX1", "[IDC_TGK31_1]", "1"});
    writeBytes(file(QStringLiteral("plain.cfg")), withMark.mid(2));
    record.m_bTGK31_1 = false;
    EXPECT_EQ(ReadSettingsFile(document(), file(QStringLiteral("plain.cfg"))), 1);
    EXPECT_TRUE(record.m_bTGK31_1);
}
