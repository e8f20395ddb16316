// Qt's own dialogs in the program's German: the file dialog and the buttons of a question box.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "helpers/common_dialogs.h"
#include "helpers/qt_translation.h"
#include "platform/messages.h"

namespace {

// The visible texts of the next modal dialog's buttons and labels, then the dialog is closed.
void collectTextsOfNextDialog(QStringList& texts)
{
    // The list is captured by reference and filled only while the dialog runs, so it must outlive
    // the modal call that follows.
    QTimer::singleShot(0, [&texts] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        // Mnemonic marks are removed so that a text such as "&Ja" compares equal to "Ja"; hidden
        // widgets are left out because the user never sees their texts.
        for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            if (b->isVisible())
                texts << b->text().remove(u'&');
        for (const QLabel* l : dialog->findChildren<QLabel*>())
            if (l->isVisible())
                texts << l->text().remove(u'&');
        // A message box ends with the No result that the question test expects back. Other dialogs
        // are rejected, which the file dialog test sees as the result 2.
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            box->done(QMessageBox::No);
        else
            qobject_cast<QDialog*>(dialog)->reject();
    });
}

class QtTranslation : public testing::Test {
protected:
    void SetUp() override
    {
        // The locale is given explicitly, so the tests do not depend on the language of the
        // machine. The fixture owns the translator, which keeps German installed for the whole
        // test body.
        translator_ = InstallQtTranslation(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_NE(translator_, nullptr) << "Qt's German catalogue (Debian qt6-translations-l10n) is missing";
    }
    std::unique_ptr<QTranslator> translator_;
};

TEST_F(QtTranslation, FileDialogSpeaksGerman)
{
    CLSList open(true, "opt", QString(), OFN_HIDEREADONLY, "Dateiliste( *.opt )|*.opt||");
    QStringList texts;
    collectTextsOfNextDialog(texts);
    EXPECT_EQ(open.DoModal(), 2);
    for (const char* german : {"Öffnen", "Abbrechen", "Suchen in:", "Dateiname:"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(german))) << german << ": " << texts.join('|').toStdString();
    // The English text must be absent as well, since a partly translated dialog could still pass
    // the checks above.
    EXPECT_FALSE(texts.contains("Open")) << texts.join('|').toStdString();
}

TEST_F(QtTranslation, QuestionBoxButtonsSpeakGerman)
{
    QStringList texts;
    collectTextsOfNextDialog(texts);
    platform::QtMessageService service;
    const auto answer = service.show({QStringLiteral("Norvane 2020 beenden?"), QString(),
                                      platform::MessageIcon::Question, platform::MessageButtons::YesNoCancel});
    EXPECT_EQ(answer, platform::MessageAnswer::No);
    for (const char* german : {"Ja", "Nein", "Abbrechen"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(german))) << german << ": " << texts.join('|').toStdString();
}

// Destroying the translator takes Qt's German away again (the tests after this one see English).
TEST_F(QtTranslation, DestroyingTheTranslatorUninstallsIt)
{
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    // The QTranslator destructor removes it from the application. Without a translator, translate
    // returns the source text itself, hence "Cancel" below.
    translator_.reset();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

}  // namespace
