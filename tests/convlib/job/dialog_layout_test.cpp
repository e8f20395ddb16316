// The job dialog and the PDF dialogs laid out in both languages: every visible control inside its dialog, no
// caption cut, and a picture of each saved into the build folder for people to look at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>

#include "job/dwg_to_pdf_dialog.h"
#include "job/job_dialog.h"
#include "job/pdf_settings_page.h"
#include "job_support.h"
#include "test_env.h"

namespace {

void checkLayout(QWidget& dialog, const QString& name)
{
    dialog.show();
    dialog.adjustSize();
    EXPECT_LE(dialog.width(), 1024) << name.toStdString();
    EXPECT_LE(dialog.height(), 700) << name.toStdString();
    const QRect inside = dialog.rect();
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->parentWidget() != &dialog)
            continue;
        EXPECT_TRUE(inside.contains(w->geometry())) << name.toStdString() << ": " << w->objectName().toStdString();
        QString caption;
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap())
            caption = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            caption = b->text();
        if (!caption.isEmpty())
            EXPECT_GE(w->width(), w->fontMetrics().horizontalAdvance(QString(caption).remove(u'&')))
                << name.toStdString() << ": caption cut: " << caption.toStdString();
    }
    const QString dir = testenv::binDir() + QStringLiteral("/../dialog-pictures");
    QDir().mkpath(dir);
    EXPECT_TRUE(dialog.grab().save(dir + u'/' + name + QStringLiteral(".png")));
    dialog.hide();
}

}  // namespace

TEST(DialogLayout, PdfDialogsInBothLanguages)
{
    for (int language : {1, 3}) {
        const QString suffix = language == 1 ? QStringLiteral("-en") : QStringLiteral("-de");
        ZelDlgPdfDirect page;
        page.m_nLanguage = language;
        page.OnInitDialog();
        checkLayout(page, QStringLiteral("9002-pdf-settings") + suffix);
        ZelDlgDwgToPdf progress;
        progress.m_nLanguage = language;
        progress.m_strProgramFolder = testenv::binDir();
        progress.m_strWorkFolder = testenv::testDir();
        progress.OnInitDialog();
        checkLayout(progress, QStringLiteral("9001-dwg-to-pdf") + suffix);
    }
}

// The job dialog as a conversion shows it: the job's texts in its language, a step under way.
TEST(DialogLayout, JobDialogInBothLanguages)
{
    for (int language : {1, 3}) {
        RecordedJob t;
        t.job.m_iLanguage = language;
        t.job.m_strProgramFolder = testenv::binDir();
        t.job.m_strWorkFolder = testenv::testDir();
        ZelJobDialog dialog(t.job);
        t.job.setView(&dialog);
        t.job.OnInitDialog();
        dialog.killTimer(jobdlg::kJobTimer);  // the picture only: no run starts
        dialog.setControlText(jobdlg::StepText, QStringLiteral("plan-r2000.dxf"));
        dialog.setControlText(jobdlg::Examined, QStringLiteral("1234"));
        dialog.setCancelVisible(true);
        dialog.setCancelEnabled(true);
        dialog.setProgressPos(40);
        EXPECT_FALSE(dialog.windowTitle().isEmpty());
        checkLayout(dialog, QStringLiteral("9000-job") + (language == 1 ? QStringLiteral("-en") : QStringLiteral("-de")));
        t.job.setView(nullptr);
    }
}
