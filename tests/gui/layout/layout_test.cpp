// Opens every registered dialog and page offscreen and checks what a person would notice: the
// dialog fits a 1024x700 screen, every visible control lies inside its parent, no two visible
// controls of one parent overlap, and no caption is cut. A picture of each goes into
// <build>/dialog-pictures so people can look at them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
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

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogLayout, ::testing::ValuesIn(layouttest::layoutCases()), caseName);

}  // namespace
