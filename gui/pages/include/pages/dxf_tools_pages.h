#pragma once
// The polyline, contour, line-alignment, HPGL and block-point pages (pages 95 to 99): small
// pages of geometry steps. "Tools 4" shows CDXFTools and CDXFTools3 and builds CDXFTools2 and
// DXFTools4 without showing them; "Tools 3" shows CDXFTools5.
#include <memory>

#include "pages/tool_page.h"
#include "settings/conversion_settings.h"

namespace Ui {
class CDXFTools;
class CDXFTools2;
class CDXFTools3;
class DXFTools4;
class CDXFTools5;
}  // namespace Ui

namespace pages {
// The join tolerance as the page keeps it: the text read as a number in the C locale (0 when it
// is none; a comma ends the number) and written with five decimals.
QString NormaliseTolerance(const QString& text);
}  // namespace pages

// "Polylinien": explode polylines, join lines and arcs within a tolerance.
class CDXFTools : public ToolPage {
    Q_OBJECT
public:
    explicit CDXFTools(QWidget* parent = nullptr);
    ~CDXFTools() override;

    quint8 m_nTGK95 = 0;   // [IDC_TGK95_11, _12, _21..24] bits 0..5; bits 6 and 7 pass through
    QString m_strEBK96_1;  // join tolerance

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    std::unique_ptr<Ui::CDXFTools> ui;
};

// "&HPGL in DXF    " (never shown): method and target folder of an HPGL conversion.
class CDXFTools2 : public ToolPage {
    Q_OBJECT
public:
    explicit CDXFTools2(QWidget* parent = nullptr);
    ~CDXFTools2() override;

    quint8 m_nRDK96 = 0;       // 1 lines, 2 polylines
    QString m_strSourceName;   // HPGL source file (not stored in the settings)
    QString m_strEBK96_2;      // DXF target folder

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    void OnChooseSource();
    void OnChooseTarget();

    std::unique_ptr<Ui::CDXFTools2> ui;
};

// "&Konturen schließen": close line contours within dX and dY.
class CDXFTools3 : public ToolPage {
    Q_OBJECT
public:
    explicit CDXFTools3(QWidget* parent = nullptr);
    ~CDXFTools3() override;

    quint8 m_nTGK97 = 0;   // 0 or 1
    QString m_strEBK97_1;  // dX
    QString m_strEBK97_2;  // dY

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    std::unique_ptr<Ui::CDXFTools3> ui;
};

// "&Linien ausrichten" (never shown): align slightly inclined lines below an angle.
class DXFTools4 : public ToolPage {
    Q_OBJECT
public:
    explicit DXFTools4(QWidget* parent = nullptr);
    ~DXFTools4() override;

    quint8 m_nTGK98 = 0;   // 0 or 1
    QString m_strEBK98_1;  // angle in degrees

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    std::unique_ptr<Ui::DXFTools4> ui;
};

// "Blockeinfügepunkt": move a block's insertion point into its geometric centre.
class CDXFTools5 : public ToolPage {
    Q_OBJECT
public:
    explicit CDXFTools5(QWidget* parent = nullptr);
    ~CDXFTools5() override;

    quint8 m_nTGK99 = 0;   // bit 0

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    std::unique_ptr<Ui::CDXFTools5> ui;
};
