#pragma once
// Chilfe: the text viewer of the help texts and of the analysis result files. Mode 0 lists one
// keyed section of a help text file, modes 1 to 3 (object, block, text analysis) a result file
// up to its first line that begins with "[".
#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class Chilfe;
}
class QListWidget;

// The file a viewer reads: an absolute path as given, a relative name below the program
// folder's "RV-Text-Files".
QString ChilfePath(const QString& file, const QString& programFolder);

// The lines the viewer lists (see the class comment); opened is false when the file cannot be
// opened.
QStringList ChilfeLines(const QString& path, int mode, const QString& key, bool* opened);

class Chilfe : public QDialog {
    Q_OBJECT
public:
    explicit Chilfe(QWidget* parent = nullptr);
    ~Chilfe() override;

    // Empties the list, fills it and sets the title of modes 1 to 3.
    void OnInitDialog();
    // Fills the list from the file; "Datei nicht geöffnet." when it cannot be opened.
    void FillList();

    QListWidget* m_List = nullptr;
    qint32 m_nMode = 0;
    QString m_strKey;
    QString m_strFile;

    int exec() override;

private:
    void fitToLines();
    std::unique_ptr<Ui::Chilfe> ui_;
};

// The wizard's step help: the section of the key from "german/assis_g.txt", shown modally.
void ShowWizardStepHelp(const QString& key, QWidget* parent = nullptr);
