#pragma once
// CZel53 "Externe Referenzen und Blocke": exploding non-uniformly scaled and mirrored blocks,
// binding external references.
#include <memory>

#include "pages/tool_page.h"

struct SConversionSettings;
namespace Ui {
class CZel53;
}

class CZel53 : public ToolPage {
    Q_OBJECT
public:
    explicit CZel53(QWidget* parent = nullptr);
    ~CZel53() override;

    // The page-53 byte: the page edits bits 0..2; bits 3..5 come back from CZel34.
    quint8 m_nTGK53 = 0;

    // In: the whole byte. Back: all bits but 3..5 (CZel34's).
    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    std::unique_ptr<Ui::CZel53> ui;
};
