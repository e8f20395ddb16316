// Opens every registered dialog and page offscreen and checks what a person would notice: the
// dialog fits a 1024x700 screen, every visible control lies inside its parent, no two visible
// controls of one parent overlap, no caption is cut, and no row of a list is cut (a plain list
// row wider than its list without a scroll bar to reach it, or a text an owner-drawn list had to
// shorten while painting). A picture of each goes into <build>/dialog-pictures so people can look
// at them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "layout_registry.h"
#include "test_env.h"

namespace layouttest {

std::vector<LayoutCase>& layoutCases()
{
    static std::vector<LayoutCase> cases;
    return cases;
}

}  // namespace layouttest

namespace {

using layouttest::LayoutCase;

// Our own controls carry an object name (the id of the form); Qt's inner parts start with "qt_"
// or have none.
bool isControl(const QWidget* w)
{
    const QString name = w->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && w->isVisible() && !w->isWindow();
}

QString captionOf(const QWidget* w)
{
    if (const auto* l = qobject_cast<const QLabel*>(w); l && !l->wordWrap() && l->pixmap().isNull())
        return l->text().contains(u'<') ? QString() : l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && b->icon().isNull())
        return b->text();
    return {};
}

int indicatorWidth(const QWidget* w)
{
    if (qobject_cast<const QCheckBox*>(w))
        return w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w);
    if (qobject_cast<const QRadioButton*>(w))
        return w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w);
    return 0;
}

void checkChildren(const QWidget& parent, const QString& dialog, QStringList& problems)
{
    std::vector<const QWidget*> controls;
    for (const QObject* o : parent.children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (w && isControl(w))
            controls.push_back(w);
    }
    const QRect inside = parent.rect();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QWidget* w = controls[i];
        const QString where = dialog + u'/' + w->objectName();
        if (!inside.contains(w->geometry()))
            problems << where + QStringLiteral(" lies outside its parent");
        const QString caption = QString(captionOf(w)).remove(u'&');
        if (!caption.isEmpty()) {
            const int needed = w->fontMetrics().horizontalAdvance(caption) + indicatorWidth(w);
            if (w->width() < needed)
                problems << where + QStringLiteral(": caption cut: ") + caption;
        }
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            if (w->geometry().intersects(controls[j]->geometry()))
                problems << where + QStringLiteral(" overlaps ") + controls[j]->objectName();
    }
    for (const QObject* o : parent.children())
        if (const auto* w = qobject_cast<const QWidget*>(o); w && w->isVisible() && !w->isWindow())
            checkChildren(*w, dialog, problems);
}

// The rows of the visible lists, checked after the dialog was painted.
void checkListRows(const QWidget& dialog, const QString& name, QStringList& problems)
{
    for (const QListWidget* list : dialog.findChildren<QListWidget*>()) {
        if (!list->isVisible())
            continue;
        const QString where = name + u'/' + list->objectName();
        for (const QString& cut : list->property("cutTexts").toStringList())
            problems << where + QStringLiteral(": row cut: ") + cut;
        const bool scrolls = list->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                             list->horizontalScrollBar()->maximum() > 0;
        if (list->inherits("OwnerDrawnList") || list->wordWrap() || scrolls)
            continue;
        const int room = list->viewport()->width();
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem* item = list->item(i);
            const int icon = item->icon().isNull() ? 0 : list->iconSize().width() + 4;
            if (list->fontMetrics().horizontalAdvance(item->text()) + icon + 4 > room)
                problems << where + QStringLiteral(": row cut: ") + item->text();
        }
    }
}

class DialogLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DialogLayout, FitsAndSavesItsPicture)
{
    const LayoutCase& c = GetParam();
    std::unique_ptr<QWidget> dialog = c.make();
    ASSERT_TRUE(dialog) << c.name.toStdString();
    dialog->show();
    dialog->adjustSize();
    EXPECT_LE(dialog->width(), 1024) << c.name.toStdString();
    EXPECT_LE(dialog->height(), 700) << c.name.toStdString();
    QStringList problems;
    checkChildren(*dialog, c.name, problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

    const QString dir = testenv::binDir() + QStringLiteral("/../dialog-pictures");
    QDir().mkpath(dir);
    EXPECT_TRUE(dialog->grab().save(dir + u'/' + c.name + QStringLiteral(".png")));
    QStringList rows;
    checkListRows(*dialog, c.name, rows);
    EXPECT_TRUE(rows.isEmpty()) << rows.join(u'\n').toStdString();
    dialog->hide();
}

std::string caseName(const ::testing::TestParamInfo<LayoutCase>& info)
{
    std::string name;
    for (QChar ch : info.param.name)
        name += ch.isLetterOrNumber() && ch.unicode() < 128 ? static_cast<char>(ch.unicode()) : '_';
    return name;
}

// The checks themselves find a control outside, two overlapping controls and a cut caption.
TEST(DialogLayoutCheck, FindsMisplacedControls)
{
    QWidget dialog;
    dialog.resize(200, 100);
    auto* a = new QLabel(QStringLiteral("Ein recht langer Text"), &dialog);
    a->setObjectName(QStringLiteral("IDC_A"));
    a->setGeometry(10, 10, 30, 20);
    auto* b = new QCheckBox(QStringLiteral("B"), &dialog);
    b->setObjectName(QStringLiteral("IDC_B"));
    b->setGeometry(20, 15, 60, 20);
    auto* c = new QCheckBox(QStringLiteral("C"), &dialog);
    c->setObjectName(QStringLiteral("IDC_C"));
    c->setGeometry(180, 80, 60, 20);
    dialog.show();
    QStringList problems;
    checkChildren(dialog, QStringLiteral("bad"), problems);
    const QString all = problems.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("bad/IDC_A: caption cut"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("bad/IDC_A overlaps IDC_B"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("bad/IDC_C lies outside"))) << all.toStdString();
}

// The list check finds a plain row wider than its list and a text an owner-drawn list cut.
TEST(DialogLayoutCheck, FindsCutListRows)
{
    QWidget dialog;
    auto* plain = new QListWidget(&dialog);
    plain->setObjectName(QStringLiteral("IDC_LIST"));
    plain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plain->addItem(QStringLiteral("Eine Zeile, die viel zu lang ist für diese schmale Liste"));
    plain->setGeometry(0, 0, 80, 60);
    auto* drawn = new QListWidget(&dialog);
    drawn->setObjectName(QStringLiteral("IDC_DRAWN"));
    drawn->setProperty("cutTexts", QStringList{QStringLiteral("d=0.25 CONTINUOUS")});
    drawn->setGeometry(100, 0, 80, 60);
    dialog.resize(200, 80);
    dialog.show();
    QStringList problems;
    checkListRows(dialog, QStringLiteral("bad"), problems);
    const QString all = problems.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("bad/IDC_LIST: row cut"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("bad/IDC_DRAWN: row cut: d=0.25 CONTINUOUS"))) << all.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogLayout, ::testing::ValuesIn(layouttest::layoutCases()), caseName);

}  // namespace
