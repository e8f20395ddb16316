/*
 * Builds a read-only text view over a search bar and fills it with the decoded text of a file.
 * openFile() replaces the text, while the buttons, the Enter key and the shortcuts all end in
 * find(), which moves the view's own cursor. That cursor is the only search state: each search
 * goes on from the last match. The status label holds the result of the last failed search until a
 * search succeeds or another file is opened.
 */
#include "norvane_edit_window.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextCursor>
#include <QVBoxLayout>

#include "text_decoding.h"

// The widgets hang below the central widget, which the window owns once setCentralWidget() has
// run, so nothing is deleted by hand.
NorvaneEditWindow::NorvaneEditWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("NorvaneEdit"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    text_ = new QPlainTextEdit(central);
    text_->setObjectName(QStringLiteral("text"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(text_);

    auto* bar = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Suchen:"), central);
    search_ = new QLineEdit(central);
    search_->setObjectName(QStringLiteral("search"));
    label->setBuddy(search_);
    auto* next = new QPushButton(QStringLiteral("&Weitersuchen"), central);
    next->setObjectName(QStringLiteral("findNext"));
    auto* previous = new QPushButton(QStringLiteral("&Zurück"), central);
    previous->setObjectName(QStringLiteral("findPrevious"));
    matchCase_ = new QCheckBox(QStringLiteral("Groß-/Kleinschreibung"), central);
    matchCase_->setObjectName(QStringLiteral("matchCase"));
    status_ = new QLabel(central);
    status_->setObjectName(QStringLiteral("status"));
    bar->addWidget(label);
    bar->addWidget(search_, 1);
    bar->addWidget(next);
    bar->addWidget(previous);
    bar->addWidget(matchCase_);
    bar->addWidget(status_);
    layout->addLayout(bar);
    setCentralWidget(central);
    resize(900, 640);

    // The lambdas fix the direction; connected directly, the button's checked state would be
    // passed as the backward argument.
    connect(next, &QPushButton::clicked, this, [this] { find(false); });
    connect(previous, &QPushButton::clicked, this, [this] { find(true); });
    connect(search_, &QLineEdit::returnPressed, this, [this] { find(false); });
    auto* focusSearch = new QShortcut(QKeySequence::Find, this);
    connect(focusSearch, &QShortcut::activated, this, [this] {
        search_->setFocus();
        // With the old text selected, typing replaces it at once.
        search_->selectAll();
    });
    connect(new QShortcut(QKeySequence::FindNext, this), &QShortcut::activated, this, [this] { find(false); });
    connect(new QShortcut(QKeySequence::FindPrevious, this), &QShortcut::activated, this, [this] { find(true); });
}

bool NorvaneEditWindow::openFile(const QString& path, QString* error)
{
    QFile file(path);
    // Both checks come before the view is touched, so a failure leaves the former text and title
    // in place. The isFile() test turns folders away.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Die Datei \"%1\" konnte nicht geöffnet werden.").arg(path);
        return false;
    }
    // Setting the text also puts the cursor at the start, so the first search in a new file begins
    // at the top.
    text_->setPlainText(DecodeTextFile(file.readAll()));
    setWindowTitle(QStringLiteral("NorvaneEdit - ") + QFileInfo(path).fileName());
    status_->clear();
    return true;
}

bool NorvaneEditWindow::find(bool backward)
{
    const QString wanted = search_->text();
    // An empty search line counts as not found but leaves the status as it is.
    if (wanted.isEmpty())
        return false;
    QTextDocument::FindFlags flags;
    if (backward)
        flags |= QTextDocument::FindBackward;
    if (matchCase_->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    // A hit moves the cursor and selects the text, which makes it the starting point of the next
    // call.
    if (text_->find(wanted, flags)) {
        status_->clear();
        return true;
    }
    // Once round from the other end.
    const QTextCursor keep = text_->textCursor();
    // A backward search restarts at the end, a forward one at the start. With the cursor behind
    // the only "Wand", the first search fails and this second one finds that same word again.
    QTextCursor cursor(text_->document());
    cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    text_->setTextCursor(cursor);
    if (text_->find(wanted, flags)) {
        status_->clear();
        return true;
    }
    // The failed second try has left the cursor at one end of the text; putting the old one back
    // keeps the reader's place and selection.
    text_->setTextCursor(keep);
    status_->setText(QStringLiteral("Nicht gefunden."));
    return false;
}
