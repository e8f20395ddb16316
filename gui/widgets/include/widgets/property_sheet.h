#pragma once
// Property sheets and their pages. A sheet shows its pages as tabs with OK and Abbrechen (and,
// where a sheet wants them, Übernehmen and Hilfe). The caller copies settings into the pages'
// members before the sheet runs and copies them back only when it returns Accepted.
//
// A page is set up the first time it is shown: initPage() fills its controls, then
// exchange(false) copies the members into them. Leaving a page (another tab, OK, Übernehmen)
// asks onKillActive(), which by default copies the controls back with exchange(true); a page
// that refuses keeps the focus and the sheet stays open. A page that was never shown is never
// set up nor exchanged, so its members pass through unchanged.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class QDialogButtonBox;
class QPushButton;
class QTabWidget;

class PropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit PropertyPage(const QString& title = QString(), QWidget* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    // True once the page has been shown and set up.
    bool isInitialized() const { return m_initialized; }

    // Runs initPage() and exchange(false) once; later calls do nothing. The sheet calls it when
    // the page first becomes current; a page shown on its own (tests, layout pictures) may call
    // it directly.
    void ensureInitialized();

    // Fills the controls when the page is first shown (the page's opening order).
    virtual void initPage() {}
    // Controls to members (true) or members to controls (false). Returns false to refuse, after
    // telling the user why.
    virtual bool exchange(bool toMembers);
    // The page becomes current; false keeps the previous page.
    virtual bool onSetActive() { return true; }
    // The page is left; false keeps it current.
    virtual bool onKillActive() { return exchange(true); }
    // The sheet closes with OK (after the current page was left successfully), for every page
    // that was set up.
    virtual void onOK() {}
    // The sheet closes with Abbrechen, for every page that was set up.
    virtual void onCancel() {}
    // Übernehmen was pressed; the page has already copied its controls.
    virtual void onApply() {}

private:
    QString m_title;
    bool m_initialized = false;
};

class PropertySheet : public QDialog {
    Q_OBJECT
public:
    explicit PropertySheet(const QString& caption, QWidget* parent = nullptr);
    ~PropertySheet() override;

    // Adds a page as the next tab. The sheet does not own its pages: its destructor hands back
    // the pages still alive without deleting them, and a page destroyed first is simply gone.
    void addPage(PropertyPage* page);
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    PropertyPage* page(int index) const { return m_pages.at(static_cast<std::size_t>(index)).data(); }
    int activeIndex() const { return m_activeIndex; }
    PropertyPage* activePage() const;
    // Makes a page current; before the sheet runs it names the page shown first. Returns false
    // when the current page refuses to be left.
    bool setActivePage(int index);

    void setApplyButtonShown(bool shown);
    void setHelpButtonShown(bool shown);

    QTabWidget* tabs() const { return m_tabs; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* helpButton() const { return m_help; }

signals:
    void helpRequested(int pageIndex);

public slots:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onTabChanged(int index);
    void onApplyClicked();

    QTabWidget* m_tabs = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_help = nullptr;
    std::vector<QPointer<PropertyPage>> m_pages;
    int m_activeIndex = -1;
    bool m_switching = false;
};
