// The sheet's page life: pages set up when first shown, never-shown pages untouched, a page
// that refuses to be left keeps the sheet on it, OK and Cancel reach only pages that were set up.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "widgets/property_sheet.h"

namespace {

class RecordingPage : public PropertyPage {
public:
    explicit RecordingPage(const QString& title) : PropertyPage(title)
    {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        layout->addWidget(edit);
    }
    void initPage() override { log += "init;"; }
    bool exchange(bool toMembers) override
    {
        log += toMembers ? "save;" : "load;";
        if (toMembers) {
            if (refuse)
                return false;
            member = edit->text();
        } else {
            edit->setText(member);
        }
        return true;
    }
    void onOK() override { log += "ok;"; }
    void onCancel() override { log += "cancel;"; }
    void onApply() override { log += "apply;"; }

    QLineEdit* edit;
    QString member;
    QString log;
    bool refuse = false;
};

}  // namespace

TEST(PropertySheet, PagesAreSetUpWhenShownAndCopiedBackOnOk)
{
    RecordingPage first(QStringLiteral("Eins"));
    RecordingPage second(QStringLiteral("Zwei"));
    RecordingPage never(QStringLiteral("Drei"));
    first.member = QStringLiteral("a");
    second.member = QStringLiteral("b");
    never.member = QStringLiteral("c");
    {
        PropertySheet sheet(QStringLiteral("Werkzeuge"));
        sheet.addPage(&first);
        sheet.addPage(&second);
        sheet.addPage(&never);
        sheet.show();
        EXPECT_EQ(first.log, "init;load;");
        EXPECT_EQ(first.edit->text(), "a");
        EXPECT_TRUE(second.log.isEmpty());

        sheet.tabs()->setCurrentIndex(1);
        EXPECT_EQ(sheet.activeIndex(), 1);
        EXPECT_EQ(first.log, "init;load;save;");
        EXPECT_EQ(second.log, "init;load;");

        second.edit->setText(QStringLiteral("B"));
        sheet.okButton()->click();
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
    }
    EXPECT_EQ(second.member, "B");
    EXPECT_EQ(second.log, "init;load;save;ok;");
    EXPECT_EQ(first.log, "init;load;save;ok;");
    EXPECT_TRUE(never.log.isEmpty());
    EXPECT_EQ(never.member, "c");
    // The pages outlive the sheet and are no longer its children.
    EXPECT_EQ(first.parent(), nullptr);
}

TEST(PropertySheet, RefusingPageKeepsTheSheetOnIt)
{
    RecordingPage first(QStringLiteral("Eins"));
    RecordingPage second(QStringLiteral("Zwei"));
    PropertySheet sheet(QStringLiteral("Werkzeuge"));
    sheet.addPage(&first);
    sheet.addPage(&second);
    sheet.setApplyButtonShown(true);
    sheet.show();
    first.refuse = true;
    sheet.tabs()->setCurrentIndex(1);
    EXPECT_EQ(sheet.activeIndex(), 0);
    EXPECT_EQ(sheet.tabs()->currentIndex(), 0);
    EXPECT_FALSE(second.isInitialized());

    sheet.applyButton()->click();
    EXPECT_FALSE(first.log.contains("apply"));
    sheet.okButton()->click();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_FALSE(first.log.contains("ok;"));

    first.refuse = false;
    sheet.applyButton()->click();
    EXPECT_TRUE(first.log.endsWith("save;apply;"));
    sheet.cancelButton()->click();
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_TRUE(first.log.endsWith("cancel;"));
    EXPECT_TRUE(second.log.isEmpty());
}

TEST(PropertySheet, ChosenFirstPageIsTheOneSetUp)
{
    RecordingPage first(QStringLiteral("Eins"));
    RecordingPage second(QStringLiteral("Zwei"));
    PropertySheet sheet(QStringLiteral("Werkzeuge"));
    sheet.addPage(&first);
    sheet.addPage(&second);
    ASSERT_TRUE(sheet.setActivePage(1));
    sheet.show();
    EXPECT_FALSE(first.isInitialized());
    EXPECT_EQ(second.log, "init;load;");
    sheet.reject();
    EXPECT_TRUE(first.log.isEmpty());
}
