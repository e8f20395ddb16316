#pragma once
// The property row editor: one row of the element-property table field by field, the filter
// (old part) with its operator buttons on the left, the new properties and the switches of the
// row on the right. The user can move to the previous, next or a new row; the editor works on
// its own copy of the table, which the page takes back after OK.
#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

#include "tables/property_lists.h"
#include "tables/property_row.h"

class CFunctionButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
namespace Ui {
class CZel86;
}

class CZel86 : public QDialog {
    Q_OBJECT
public:
    explicit CZel86(QWidget* parent = nullptr);
    ~CZel86() override;

    // The shown row: old values with their marks in front while outside the dialog.
    PropertyRowFields m_fields;
    // The "$...$" part of the old and new layer.
    QString m_strOldLayerProps, m_strNewLayerProps;
    // The editor's copy of the table.
    QStringList m_arrOldRows, m_arrNewRows;
    int m_iCurrentRow = 0;
    unsigned m_uRowNumber = 1;
    // The field that last received the focus (pick-list codes; 1 = old layer).
    int m_iFieldCode = 1;
    PropertyAnalysisLists m_lists;
    PrototypeLists m_prototypes;

    void GoToRow(int target);
    void SetNewLayerMode(bool on);
    void SyncSwitches();
    void UpdateEnabling();
    void UpdateBlockLabel();
    // Reading (write = false): the leading mark of text goes to the button; writing: the
    // button's mark is put in front of a non-empty text.
    static void ExchangeOperator(QString& text, CFunctionButton& button, bool write);

    // Pick lists.
    void ShowPickButton(int code);
    void HidePickButton(int code);
    void TakePick(const QString& text, bool append = false);
    void CollectNewLayers(QStringList& layers) const;

    void accept() override;

signals:
    // A pick list or the colour picker is about to run modally (tests answer it here).
    void pickListOpening(QDialog* dialog);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Property;
    void OnInitDialog();
    // Fields from the controls (true) or controls from the fields (false).
    void exchange(bool toMembers);
    void exchangeOperators(bool write);
    void setNewFieldsEnabled(bool enabled, bool withBlock);
    void OnSwitchClicked(QCheckBox* box);
    void OnDeleteClicked();
    void OnStandardButton();
    void OnPrevious();
    void OnNext();
    void OnNewRow();
    void OnKindTextChanged();
    void OnFieldFocus(QWidget* field);
    void OnFieldLeft(QWidget* field);
    void OnNewLineweightChosen(int index);
    void OnPickButton(int code);
    // Shows a failed check and puts the focus back into the field.
    void refuse(QWidget* field, const QString& message);
    int runPickDialog(QDialog& dialog);
    void pickLayer(bool oldSide);
    void pickLinetype(bool oldSide);
    void pickColor(bool oldSide);
    void pickTextStyle(bool oldSide);
    void pickFromList(int mode, const QStringList& items);

    QLineEdit* edit(const char* id) const;
    QCheckBox* check(const char* id) const;
    QPushButton* button(const char* id) const;
    CFunctionButton* operatorButton(const char* id) const;
    QComboBox* newLineweightList() const;

    std::unique_ptr<Ui::CZel86> ui_;
    bool initialised_ = false;
    bool filling_ = false;
    bool refusing_ = false;
};
