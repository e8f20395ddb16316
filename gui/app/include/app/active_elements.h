#pragma once
// CAktiveElemente: the active-settings dialog. It lists the switches and radio values of one kind
// (1 manipulations, 2 tools, 3 scripts) by their descriptions from the key description file
// "prot_g.txt", split into "Aktivierte Optionen" and "Mögliche Optionen"; when it closes, the
// kind's switches are on exactly when their descriptions stand in "Aktivierte Optionen".
#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

#include "settings/conversion_settings.h"
#include "settings/key_tables.h"

class QListWidget;
namespace Ui {
class CAktiveElemente;
}

// The model, kept apart from the window so that it can be tested headless.
namespace activeelements {

// True when the key (family TG or RD, index in its table) belongs to the kind's key set.
bool InKind(int kind, settings::Family family, int index);
// The folder of the key description file and the defaults files: $MORVEX2006 (blanks trimmed;
// the program folder when it is not set) + "PROGRAM/HELP/".
QString HelpFolder();
QString DescriptionFilePath();

struct Lists {
    QStringList active;
    QStringList possible;
};
// The descriptions of the kind's keys from the lines of the key description file.
Lists Fill(const QStringList& fileLines, int kind, bool extras, const SConversionSettings& s);
// Moves the chosen entries (indexes into source) to target: each is removed from source and added
// to target unless target holds an entry that begins with it (case ignored).
void Move(QStringList& source, QStringList& target, const QList<int>& chosen);
// Every switch of the kind off (radio groups keep their values).
void SwitchKindOff(int kind, SConversionSettings& s);
// The closing rule: the kind's switches off, then on for every description that a prefix search
// finds in the active list.
void ApplyActive(const QStringList& fileLines, int kind, const QStringList& active, SConversionSettings& s);
// The first entry of the list that begins with text (case ignored), or -1.
int FindPrefix(const QStringList& list, const QString& text);

}  // namespace activeelements

class CAktiveElemente : public QDialog {
    Q_OBJECT
public:
    explicit CAktiveElemente(QWidget* parent = nullptr);
    ~CAktiveElemente() override;

    int exec() override;
    // Opening: empty lists, title, the defaults button of kind 2 disabled, FillLists(kind, on).
    void OnInitDialog();
    void FillLists(int kind, bool extras);

    void OnActivate();
    void OnDeactivate();
    void OnDeactivateAll();
    void OnActivateAll();
    void OnDefaults();
    // Every way of closing takes the lists into the copy.
    void OnClose();

    int m_nKind = 1;
    SConversionSettings m_settings;  // the copy of the values, filled and taken back by the caller

    QListWidget* m_ListActive = nullptr;    // 1053
    QListWidget* m_ListPossible = nullptr;  // 1064

    void done(int result) override;

private:
    static QStringList entries(const QListWidget* list);
    static void setEntries(QListWidget* list, const QStringList& entries);
    void move(QListWidget* from, QListWidget* to, bool all);

    std::unique_ptr<Ui::CAktiveElemente> ui_;
};
