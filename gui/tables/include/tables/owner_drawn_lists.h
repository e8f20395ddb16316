// List boxes that paint their rows themselves: a linetype with its dash pattern, a layer with
// its colour, state icons, lineweight, linetype and pattern, a colour name with its swatch.
// The rows are the names; the definitions come from the dialog before it fills the list.
#pragma once

#include <QListWidget>
#include <QPixmap>

#include "tables/style_defs.h"

class QPainter;

// A list whose delegate hands each row to drawRow. Texts beginning with "<" (such as
// "<keine Analysewerte vorhanden>") are drawn whole with nothing behind them. A text that had
// to be shortened to its column is noted in the list's property "cutTexts" (a string list), so
// a layout check sees what a person would see cut.
class OwnerDrawnList : public QListWidget {
    Q_OBJECT
public:
    explicit OwnerDrawnList(QWidget* parent = nullptr);

    // Paints one row into rect (used by the delegate; the tests paint rows through grab()).
    void paintRow(QPainter& painter, const QRect& rect, int row, bool selected);

    // The least row height the rows need (their icons); 0 when the default height will do.
    virtual int minimumRowHeight() const { return 0; }

protected:
    virtual void drawRow(QPainter& painter, const QRect& rect, int row, bool selected) = 0;

    // The widest row text not beginning with "<" so far; it never shrinks.
    int nameColumnWidth(const QPainter& painter);
    // Draws a text at x, shortened from its end to fit width (texts beginning with "<" whole),
    // opaque up to the row's right edge; centred vertically unless top is set.
    void drawText(QPainter& painter, const QRect& rect, int x, int width, const QString& text,
                  bool selected, bool top = false) const;
    // A square swatch of the colour at x; returns the side (the row height).
    int drawSwatch(QPainter& painter, const QRect& rect, int x, const QColor& colour, bool selected) const;
    // The dash pattern of a linetype in the definitions (exact name), over x..right edge.
    static void drawPattern(QPainter& painter, const QRect& rect, int x, const QList<norvane::tables::SStyleDef>& defs,
                            const QString& name);

private:
    int nameWidth_ = 0;
    int measuredRows_ = -1;
};

// Paints a dash pattern into rect with the painter's pen after framing rect in grey.
void DrawDashPattern(QPainter& painter, const QRect& rect, const double* values, int count);

class CLineStyleListBox : public OwnerDrawnList {
    Q_OBJECT
public:
    explicit CLineStyleListBox(QWidget* parent = nullptr);
    void ParseLinetypeDefs(const QStringList& texts);
    const QList<norvane::tables::SStyleDef>& linetypeDefs() const { return m_arrStyles; }

protected:
    void drawRow(QPainter& painter, const QRect& rect, int row, bool selected) override;

private:
    QList<norvane::tables::SStyleDef> m_arrStyles;
};

class CLayerStyleListBox : public OwnerDrawnList {
    Q_OBJECT
public:
    explicit CLayerStyleListBox(QWidget* parent = nullptr);
    void ParseLinetypeDefs(const QStringList& texts);
    // Appends the layers of the texts (five texts a layer).
    void ParseLayerDefs(const QStringList& texts);
    const QList<norvane::tables::SLayerDef>& layerDefs() const { return m_arrLayers; }

    // The state icons: on, off, frozen, thawed, frozen in new viewports, thawed there, locked,
    // unlocked.
    enum Icon { On, Off, Frozen, Thawed, FrozenNew, ThawedNew, Locked, Unlocked, IconCount };
    static QPixmap stateIcon(Icon icon);

    // Rows are at least as high as the state icons, so an icon never reaches into the next row.
    int minimumRowHeight() const override { return 18; }

protected:
    void drawRow(QPainter& painter, const QRect& rect, int row, bool selected) override;

private:
    // The widest "d=<lineweight> <linetype>" text of the layer definitions, in the painter's
    // font; measured again when layers were added.
    int weightColumnWidth(const QPainter& painter);

    QList<norvane::tables::SStyleDef> m_arrStyles;
    QList<norvane::tables::SLayerDef> m_arrLayers;
    int weightWidth_ = 0;
    qsizetype measuredLayers_ = -1;
};

class CColorListBox : public OwnerDrawnList {
    Q_OBJECT
public:
    explicit CColorListBox(QWidget* parent = nullptr);
    static int ColorNumberOf(const QString& text);

protected:
    void drawRow(QPainter& painter, const QRect& rect, int row, bool selected) override;
};

