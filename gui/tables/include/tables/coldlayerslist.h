#pragma once
// Pick list of the old layer of a property row: the analysed layers (sorted), optionally only
// those the drawings use, and "Einen neuen Layer definieren" ("[neu]").
#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class COldLayersList;
}

class COldLayersList : public QDialog {
    Q_OBJECT
public:
    explicit COldLayersList(QWidget* parent = nullptr);
    ~COldLayersList() override;

    QStringList m_arrNames;
    QString m_strResult;
    QStringList m_arrLayerDefs, m_arrLinetypeDefs;
    // The used layers of the last analysis, for "nur benutzte Layer anzeigen".
    QStringList m_arrUsedLayers;
    bool m_bNoValues = true;  // the caller clears it when it has names

    // Fills the list with all names, or with the names the used layers hold (any case).
    void FillNames(bool usedOnly);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnOK();

    std::unique_ptr<Ui::COldLayersList> ui_;
    bool initialised_ = false;
};
