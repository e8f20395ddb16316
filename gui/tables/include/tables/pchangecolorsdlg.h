#pragma once
// The colour and layer table page: the program-wide colour table (old colour 1..255 to a new
// one) and layer table (renames "old<TAB>--><TAB>new"), edited in place. The tool sheet builds
// it without showing it.
#include <QStringList>

#include <array>
#include <memory>

#include "settings/program_options.h"
#include "tables/owner_drawn_lists.h"
#include "widgets/property_sheet.h"

namespace Ui {
class PChangeColorsDlg;
}

// A colour number with its swatch and name ("5 (blau)").
class PColorsListBox : public OwnerDrawnList {
    Q_OBJECT
public:
    using OwnerDrawnList::OwnerDrawnList;
    void AddColor(int number);
    // The text of a colour: its digits, and " (name)" for the numbers the lists name.
    static QString ColorText(int number);

protected:
    void drawRow(QPainter& painter, const QRect& rect, int row, bool selected) override;
    // Swatch and text of a number at x; returns the x behind the swatch.
    int drawColor(QPainter& painter, const QRect& rect, int x, int number, bool selected);
};

// A pair of the colour table: old colour, " ---> ", new colour. The row text is the old number.
class PColorConvListBox : public PColorsListBox {
    Q_OBJECT
public:
    using PColorsListBox::PColorsListBox;
    const settings::ColourTable* m_pTable = nullptr;

protected:
    void drawRow(QPainter& painter, const QRect& rect, int row, bool selected) override;
};

class PChangeColorsDlg : public PropertyPage {
    Q_OBJECT
public:
    // The page on the running program's tables.
    explicit PChangeColorsDlg(QWidget* parent = nullptr);
    PChangeColorsDlg(settings::ColourTable& colours, QStringList& layers, QWidget* parent = nullptr);
    ~PChangeColorsDlg() override;
    // Dynamic creation: a page on the heap.
    static PChangeColorsDlg* CreateObject() { return new PChangeColorsDlg; }

    unsigned m_uNewColor = 0, m_uOldColor = 0;
    bool m_bOnlyUsed = false;
    int m_iLastColor = 255, m_iFirstColor = 1;
    // Read-only inputs of the last analysis: the used-colour flags (0..257) and the defined layers.
    std::array<bool, 258> m_usedColors{};
    QStringList m_arrDefinedLayers;

    void initPage() override;
    bool exchange(bool toMembers) override;

    void FillOldColors();
    void FillPairList();
    void StoreLayerTable();
    void EnableLayerControls();
    static QString LayerRowOldName(const QString& row);
    static QString LayerRowNewName(const QString& row);

private:
    void setup();
    void selectByNumber(QListWidget* list, unsigned number);
    void OnColorSelected(bool oldList);
    void OnInsertColor();
    void OnDeleteColor();
    void OnOnlyUsed();
    void OnLayerSelected();
    void OnInsertLayer();
    void OnChangeLayer();
    void OnDeleteLayer();
    void OnDeleteAllLayers();

    settings::ColourTable& m_colours;
    QStringList& m_layers;
    std::unique_ptr<Ui::PChangeColorsDlg> ui_;
};
