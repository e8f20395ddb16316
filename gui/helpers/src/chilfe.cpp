// Chilfe: the text viewer of the help texts and of the analysis result files.
#include "helpers/chilfe.h"

#include <QDir>
#include <QFontDatabase>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

#include "widgets/control_ids.h"
#include "helpers/text_files.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "settings/settings_globals.h"
#include "ui_chilfe.h"

QString ChilfePath(const QString& file, const QString& programFolder)
{
    if (QDir::isAbsolutePath(file))
        return file;
    return platform::joinPath(platform::joinPath(programFolder.trimmed(), QStringLiteral("RV-Text-Files")), file);
}

QStringList ChilfeLines(const QString& path, int mode, const QString& key, bool* opened)
{
    QStringList lines;
    CUnicodeLineReader reader;
    reader.Open(path);
    *opened = reader.m_iOpen != 0;
    if (!*opened)
        return lines;
    QString line;
    if (mode == 0) {
        // Only the key's length is compared, so "[ID_ASS1] Dateiauswahl" is the line of "[ID_ASS1]".
        bool found = false;
        while (reader.ReadLine(line))
            if (line.startsWith(key)) {
                found = true;
                break;
            }
        if (found)
            while (reader.ReadLine(line) && !line.startsWith(u'['))
                lines << line;
    } else if (reader.ReadLine(line)) {
        lines << line;
        while (reader.ReadLine(line) && !line.startsWith(u'['))
            lines << line;
    }
    reader.Close();
    return lines;
}

Chilfe::Chilfe(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::Chilfe>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    m_List = findChild<QListWidget*>(QStringLiteral("1064"));
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(9);
    m_List->setFont(font);
    connect(findChild<QPushButton*>(QStringLiteral("1")), &QPushButton::clicked, this, &QDialog::accept);
}

Chilfe::~Chilfe() = default;

void Chilfe::fitToLines()
{
    // The list is as wide as its longest line (up to what a 1024-pixel screen holds; beyond, it
    // scrolls) and shows about twenty lines, so no line is cut at the right.
    const QFontMetrics metrics(m_List->font());
    int widest = metrics.horizontalAdvance(QString(60, u'x'));
    for (int i = 0; i < m_List->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(m_List->item(i)->text()));
    const int frame = 2 * m_List->frameWidth() + m_List->verticalScrollBar()->sizeHint().width() + 8;
    m_List->setMinimumSize(std::min(widest + frame, 960), metrics.lineSpacing() * 20 + frame);
}

int Chilfe::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void Chilfe::OnInitDialog()
{
    m_List->clear();
    FillList();
    fitToLines();
    static const char* const kTitles[] = {"Objektanalyse", "Blockanalyse", "Textanalyse"};
    if (m_nMode >= 1 && m_nMode <= 3)
        setWindowTitle(QString::fromLatin1(kTitles[m_nMode - 1]));
}

void Chilfe::FillList()
{
    bool opened = false;
    const QString path = ChilfePath(m_strFile, g_szProgramFolder);
    const QStringList lines = ChilfeLines(path, m_nMode, m_strKey, &opened);
    if (!opened) {
        // The message names the file, so the user knows which one is missing.
        platform::showMessage(QString::fromUtf8("Datei nicht geöffnet.") + u'\n' + path);
        return;
    }
    m_List->addItems(lines);
}

void ShowWizardStepHelp(const QString& key, QWidget* parent)
{
    Chilfe help(parent);
    help.m_nMode = 0;
    help.m_strKey = key;
    help.m_strFile = QStringLiteral("german/assis_g.txt");
    help.exec();
}
