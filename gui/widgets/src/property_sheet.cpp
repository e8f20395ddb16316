// Property sheets and their pages: tabs with OK and Abbrechen (and Übernehmen and Hilfe where a
// sheet wants them).
#include "widgets/property_sheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

PropertyPage::PropertyPage(const QString& title, QWidget* parent) : QWidget(parent), m_title(title) {}

// The sheet calls this when it activates a page, so pages nobody opened stay uninitialized and get
// no onOK, onApply or onCancel. The flag goes up first, so a call that comes back here from
// initPage or exchange returns at once.
void PropertyPage::ensureInitialized()
{
    if (m_initialized)
        return;
    m_initialized = true;
    initPage();
    exchange(false);
}

bool PropertyPage::exchange(bool)
{
    return true;
}

PropertySheet::PropertySheet(const QString& caption, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("AFX_IDC_TAB_CONTROL"));
    layout->addWidget(m_tabs);

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("IDOK"));
    m_ok->setDefault(true);
    m_cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("IDCANCEL"));
    m_apply = buttons->addButton(QStringLiteral("Übernehmen"), QDialogButtonBox::ApplyRole);
    m_apply->setObjectName(QStringLiteral("ID_APPLY_NOW"));
    m_apply->hide();
    m_help = buttons->addButton(QStringLiteral("Hilfe"), QDialogButtonBox::HelpRole);
    m_help->setObjectName(QStringLiteral("IDHELP"));
    m_help->hide();
    layout->addWidget(buttons);

    connect(m_ok, &QPushButton::clicked, this, &PropertySheet::accept);
    connect(m_cancel, &QPushButton::clicked, this, &PropertySheet::reject);
    connect(m_apply, &QPushButton::clicked, this, &PropertySheet::onApplyClicked);
    connect(m_help, &QPushButton::clicked, this, [this] { emit helpRequested(m_activeIndex); });
    connect(m_tabs, &QTabWidget::currentChanged, this, &PropertySheet::onTabChanged);
}

PropertySheet::~PropertySheet()
{
    // The pages belong to the caller: take them out of the tab widget before it deletes its
    // children.
    QSignalBlocker block(m_tabs);
    // With the signals blocked, removeTab cannot start onTabChanged and its page hooks during
    // destruction. A page that was already deleted reads as null here and is skipped.
    for (const QPointer<PropertyPage>& page : m_pages) {
        if (!page)
            continue;
        const int index = m_tabs->indexOf(page);
        if (index >= 0)
            m_tabs->removeTab(index);
        page->setParent(nullptr);
    }
}

void PropertySheet::addPage(PropertyPage* page)
{
    // addTab makes the first page current and would signal it; blocked, it initializes no page
    // before the sheet is shown. Pages are appended to m_pages and to the tabs alike, so one index
    // serves both.
    QSignalBlocker block(m_tabs);
    m_pages.push_back(page);
    m_tabs->addTab(page, page->title());
    if (m_activeIndex < 0)
        m_activeIndex = 0;
    m_tabs->setCurrentIndex(m_activeIndex);
}

PropertyPage* PropertySheet::activePage() const
{
    // Null with no pages, and also when the active page was deleted elsewhere, as m_pages holds
    // QPointers.
    return m_activeIndex >= 0 ? m_pages[static_cast<std::size_t>(m_activeIndex)].data() : nullptr;
}

bool PropertySheet::setActivePage(int index)
{
    if (index < 0 || index >= pageCount())
        return false;
    if (!isVisible()) {
        // Before the sheet runs nothing is set up yet: only remember which page opens first.
        m_activeIndex = index;
        QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(index);
        return true;
    }
    m_tabs->setCurrentIndex(index);
    // setCurrentIndex runs onTabChanged before it returns, and that may have gone back to the old
    // page, so m_activeIndex tells whether the change was accepted.
    return m_activeIndex == index;
}

void PropertySheet::setApplyButtonShown(bool shown)
{
    m_apply->setVisible(shown);
}

void PropertySheet::setHelpButtonShown(bool shown)
{
    m_help->setVisible(shown);
}

void PropertySheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The page that opens first gets no tab change, so its setup and activation happen here; on a
    // later show only onSetActive runs again.
    if (PropertyPage* page = activePage()) {
        page->ensureInitialized();
        page->onSetActive();
    }
}

void PropertySheet::onTabChanged(int index)
{
    if (m_switching || index == m_activeIndex)
        return;
    PropertyPage* previous = activePage();
    PropertyPage* next = index >= 0 ? m_pages[static_cast<std::size_t>(index)].data() : nullptr;
    // The old page is asked first, and its refusal keeps the new one from being initialized.
    // m_activeIndex moves only after both agree, so until then activePage() still gives the old
    // page.
    const bool leave = !previous || !previous->isInitialized() || previous->onKillActive();
    bool enter = false;
    if (leave && next) {
        next->ensureInitialized();
        enter = next->onSetActive();
    }
    if (!leave || !enter) {
        // Stay on the page that refused (or go back to it when the new page refused).
        m_switching = true;
        // Going back signals another tab change; m_switching keeps that from asking the pages
        // again.
        m_tabs->setCurrentIndex(m_activeIndex);
        m_switching = false;
        return;
    }
    m_activeIndex = index;
}

void PropertySheet::onApplyClicked()
{
    // The open page may veto through onKillActive, and then no page applies anything.
    PropertyPage* page = activePage();
    if (page && page->isInitialized() && !page->onKillActive())
        return;
    for (const QPointer<PropertyPage>& p : m_pages)
        if (p && p->isInitialized())
            p->onApply();
}

void PropertySheet::accept()
{
    // A refusal by the open page keeps the sheet open, and no page gets onOK.
    PropertyPage* page = activePage();
    if (page && page->isInitialized() && !page->onKillActive())
        return;
    for (const QPointer<PropertyPage>& p : m_pages)
        if (p && p->isInitialized())
            p->onOK();
    QDialog::accept();
}

void PropertySheet::reject()
{
    // Cancelling asks no page for leave; the initialized pages are told before the dialog closes.
    for (const QPointer<PropertyPage>& p : m_pages)
        if (p && p->isInitialized())
            p->onCancel();
    QDialog::reject();
}
