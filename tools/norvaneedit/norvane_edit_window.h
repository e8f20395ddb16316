#pragma once
// The window of NorvaneEdit: one text file, read-only, with a search line (Ctrl+F; F3 and
// Shift+F3 search on and back).
#include <QMainWindow>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class NorvaneEditWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit NorvaneEditWindow(QWidget* parent = nullptr);

    // Shows the file; false with a readable reason when it cannot be read (the window is then
    // left as it was).
    bool openFile(const QString& path, QString* error = nullptr);
    // Searches the text of the search line from the cursor on (or back); wraps round once. True
    // when it found the text, which is then selected.
    bool find(bool backward = false);

    QPlainTextEdit* textView() const { return text_; }
    QLineEdit* searchLine() const { return search_; }

private:
    QPlainTextEdit* text_;
    QLineEdit* search_;
    QCheckBox* matchCase_;
    QLabel* status_;
};
