#include "operations/acad_scripts.h"

#include "operations/script_paths.h"
#include "options/gui_option_file.h"
#include "platform/textfile.h"
#include "util/path_helpers.h"

#include <algorithm>

namespace {

const QString kFileNamePlaceholder = QStringLiteral("$$FileName$$");
const QString kFactorPlaceholder = QStringLiteral("$$Factor$$");
const QString kScaleMark = QStringLiteral("$ZELSCALE");

// The Varia factor keys in the order they are read: the last one that is on decides.
struct FactorKey {
    const char16_t* key;
    double factor;
};
constexpr FactorKey kFactorKeys[] = {
    {u"[IDC_TGK29_11]", 0.01}, {u"[IDC_TGK29_12]", 0.1}, {u"[IDC_TGK29_13]", 2.54},
    {u"[IDC_TGK29_14]", 10.0}, {u"[IDC_TGK29_15]", 100.0},
};

// The switches that only turn a member on.
struct SwitchKey {
    const char16_t* key;
    bool CdxlAcadScripts::*member;
};
constexpr SwitchKey kSwitchKeys[] = {
    {u"[IDC_TGK29_52]", &CdxlAcadScripts::m_bPurge},
    {u"[IDC_TGK29_21]", &CdxlAcadScripts::m_bDxfR12},
    {u"[IDC_TGK29_51]", &CdxlAcadScripts::m_bSlide},
    {u"[IDC_TGK29_41]", &CdxlAcadScripts::m_bZoomExtents},
    {u"[IDC_TGK29_42]", &CdxlAcadScripts::m_bZoom08},
    {u"[IDC_TGK29_43]", &CdxlAcadScripts::m_bZoom05},
};

// The user scripts: switch key, path key, members.
struct UserScriptKey {
    const char16_t* switchKey;
    const char16_t* pathKey;
    bool CdxlAcadScripts::*on;
    QString CdxlAcadScripts::*path;
};
constexpr UserScriptKey kUserScriptKeys[] = {
    {u"[IDC_TGK30_11]", u"[IDC_EBK30_11]", &CdxlAcadScripts::m_bOpeningScript, &CdxlAcadScripts::m_strOpeningScript},
    {u"[IDC_TGK30_12]", u"[IDC_EBK30_12]", &CdxlAcadScripts::m_bSecondScript, &CdxlAcadScripts::m_strSecondScript},
    {u"[IDC_TGK30_21]", u"[IDC_EBK30_21]", &CdxlAcadScripts::m_bPrototype, &CdxlAcadScripts::m_strPrototype},
    {u"[IDC_TGK30_22]", u"[IDC_EBK30_22]", &CdxlAcadScripts::m_bEndScript, &CdxlAcadScripts::m_strEndScript},
};

QString key(const char16_t* text)
{
    return QString::fromUtf16(text);
}

QString withSeparator(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

}  // namespace

CdxlAcadScripts::CdxlAcadScripts()
{
    Reset();
}

void CdxlAcadScripts::Reset()
{
    m_strScriptsFolder.clear();
    m_strTemplateFolder.clear();
    m_bFirstDrawing = m_bClose = false;
    m_bVaria = false;
    m_dVariaFactor = 1.0;
    m_bViewSW = m_bViewSE = m_bViewNE = false;
    m_bPurge = m_bSlide = false;
    m_bZoomExtents = m_bZoom08 = m_bZoom05 = false;
    m_bDxfR12 = false;
    m_bOpeningScript = m_bSecondScript = m_bPrototype = m_bEndScript = false;
    m_strOpeningScript.clear();
    m_strSecondScript.clear();
    m_strPrototype.clear();
    m_strEndScript.clear();
    m_arrLines.clear();
    m_strScaleText.clear();
}

void CdxlAcadScripts::ReadOptionKeys(const GuiOptionLookup& file)
{
    for (const FactorKey& f : kFactorKeys)
        if (file.IsOptionSet(key(f.key))) {
            m_bVaria = true;
            m_dVariaFactor = f.factor;
        }
    if (file.IsOptionSet(QStringLiteral("[IDC_TGK29_16]"))) {
        m_bVaria = true;
        m_dVariaFactor = OptionValueToDouble(file.GetOptionValue(QStringLiteral("[IDC_EBK29_1]")));
    }
    for (const SwitchKey& s : kSwitchKeys)
        if (file.IsOptionSet(key(s.key)))
            this->*s.member = true;
    if (file.IsOptionSet(QStringLiteral("[IDC_TGK29_31]"))) {
        if (file.IsOptionSet(QStringLiteral("[IDC_RDK29_31]")))
            m_bViewSW = true;
        else if (file.IsOptionSet(QStringLiteral("[IDC_RDK29_32]")))
            m_bViewSE = true;
        else if (file.IsOptionSet(QStringLiteral("[IDC_RDK29_33]")))
            m_bViewNE = true;
    }
    for (const UserScriptKey& u : kUserScriptKeys)
        if (file.IsOptionSet(key(u.switchKey))) {
            this->*u.on = true;
            this->*u.path = file.GetOptionValue(key(u.pathKey));
        }
}

AcadScriptResult CdxlAcadScripts::MakeAcadScripts(const QStringList& drawings, bool dxf, int /*version*/,
                                                  int templateVersion, const QString& outputFolder,
                                                  const QString& workFolder, const QString& programFolder,
                                                  int drawingsPerScript, bool singleDrawingClose)
{
    AcadScriptResult result;
    m_nDrawingsPerScript = std::max(1, drawingsPerScript);
    const QString versionFolder = QString::number(templateVersion) + (dxf ? QStringLiteral("/DXF") : QStringLiteral("/DWG"));
    const QString work = StripTrailingBackslash(workFolder);
    const QString program = StripTrailingBackslash(programFolder);
    m_strScriptsFolder = program + QStringLiteral("/RV-Scripts");
    m_strTemplateFolder = m_strScriptsFolder + u'/' + versionFolder;

    // Every drawing is addressed in the output folder; a name that would break its line is
    // refused and gets no script lines.
    const QString output = StripTrailingBackslash(outputFolder);
    const QString extension = dxf ? QStringLiteral(".dxf") : QStringLiteral(".dwg");
    QStringList paths;
    for (const QString& drawing : drawings) {
        const QString path = output + u'/' + GetPathBaseName(drawing) + extension;
        if (IsScriptSafeText(path))
            paths.append(path);
        else
            result.refused.append(path);
    }
    m_pResult = &result;
    WriteScriptFiles(work, work + u'/' + QString::fromUtf16(kScriptListName), paths, singleDrawingClose, result);
    m_pResult = nullptr;
    return result;
}

void CdxlAcadScripts::WriteScriptFiles(const QString& workFolder, const QString& listPath,
                                       const QStringList& drawings, bool singleDrawingClose,
                                       AcadScriptResult& result)
{
    const qsizetype n = drawings.size();
    const qsizetype p = std::max(1, m_nDrawingsPerScript);
    int k = 0;
    for (qsizetype s = 0; s < n; s += p) {
        const qsizetype e = std::min(s + p, n);
        for (qsizetype i = s; i < e; ++i) {
            m_bFirstDrawing = i == s;
            m_bClose = n == 1 ? singleDrawingClose : i == e - 1;
            AppendDrawing(drawings[i], drawings[i]);
        }
        const QString script = workFolder + QStringLiteral("/morvexrv-%1.scr").arg(++k);
        result.scripts.append(script);
        if (!platform::writeTextLines(script, m_arrLines, platform::TextWriteMode::Utf16LE, true))
            result.unwritten.append(script);
        m_arrLines.clear();
    }
    m_bFirstDrawing = m_bClose = false;
    result.listWritten = platform::writeTextLines(listPath, result.scripts, platform::TextWriteMode::Utf16LE, true);
}

void CdxlAcadScripts::AppendDrawing(const QString& openPath, const QString& savePath)
{
    AppendStep(Step::Open, openPath);
    if (m_bOpeningScript)
        AppendStep(Step::OpeningScript, openPath);
    if (m_bPrototype)
        AppendStep(Step::Prototype, openPath);
    if (m_bVaria)
        AppendStep(Step::Varia, openPath);
    if (m_bViewSW || m_bViewSE || m_bViewNE)
        AppendStep(Step::ViewPoint, openPath);
    if (m_bPurge)
        AppendStep(Step::Purge, openPath);
    if (m_bZoomExtents || m_bZoom08 || m_bZoom05)
        AppendStep(Step::Zoom, openPath);
    if (m_bDxfR12)
        AppendStep(Step::DxfR12, openPath);
    if (m_bEndScript)
        AppendStep(Step::EndScript, openPath);
    if (m_bSlide)
        AppendStep(Step::Slide, openPath);
    AppendStep(Step::Save, savePath);
    if (m_bClose)
        AppendStep(Step::Close, openPath);
}

bool CdxlAcadScripts::Quoted(const QString& path, QString& quoted)
{
    if (!IsScriptSafeText(path)) {
        if (m_pResult && !m_pResult->refused.contains(path))
            m_pResult->refused.append(path);
        return false;
    }
    quoted = u'"' + path + u'"';
    return true;
}

void CdxlAcadScripts::AppendStep(Step step, const QString& drawingPath)
{
    m_strScriptsFolder = withSeparator(m_strScriptsFolder);
    m_strTemplateFolder = withSeparator(m_strTemplateFolder);
    const QString& S = m_strScriptsFolder;
    const QString& T = m_strTemplateFolder;
    QString quoted;
    switch (step) {
    case Step::Open:
        if (Quoted(drawingPath, quoted))
            AppendTemplate(T + (m_bFirstDrawing ? QStringLiteral("Open-first.scr") : QStringLiteral("Open-second.scr")), kFileNamePlaceholder, quoted);
        break;
    case Step::OpeningScript:
        AppendUserScript(m_strOpeningScript);
        break;
    case Step::Prototype:
        if (Quoted(m_strPrototype, quoted))
            AppendTemplate(S + QStringLiteral("Prototype.scr"), kFileNamePlaceholder, quoted);
        break;
    case Step::Varia:
        AppendTemplate(S + QStringLiteral("Varia.scr"), kFactorPlaceholder, QString::asprintf("%f", m_dVariaFactor));
        break;
    case Step::ViewPoint: {
        QString name;
        if (m_bViewSW)
            name = QStringLiteral("vpointSW.scr");
        if (m_bViewSE)
            name = QStringLiteral("vpointSO.scr");
        if (m_bViewNE)
            name = QStringLiteral("vpointNO.scr");
        AppendTemplate(S + name, QString(), QString());
        break;
    }
    case Step::Purge:
        AppendTemplate(S + QStringLiteral("Purge.scr"), QString(), QString());
        break;
    case Step::Zoom: {
        QString name;
        if (m_bZoomExtents)
            name = QStringLiteral("Zoom-Extension.scr");
        if (m_bZoom08)
            name = QStringLiteral("Zoom-08x.scr");
        if (m_bZoom05)
            name = QStringLiteral("Zoom-05x.scr");
        AppendTemplate(S + name, QString(), QString());
        break;
    }
    case Step::DxfR12:
        if (Quoted(GetPathWithoutExtension(drawingPath) + QStringLiteral("-R12-AutoCAD.dxf"), quoted))
            AppendTemplate(S + QStringLiteral("DXF-Out-12.scr"), kFileNamePlaceholder, quoted);
        break;
    case Step::EndScript:
        AppendUserScript(m_strEndScript);
        break;
    case Step::Slide:
        if (Quoted(GetPathWithoutExtension(drawingPath) + QStringLiteral(".sld"), quoted))
            AppendTemplate(S + QStringLiteral("Machdia.scr"), kFileNamePlaceholder, quoted);
        break;
    case Step::Save: {
        // A DXF drawing is saved as a DWG drawing beside it.
        const QString save = GetPathExtensionWithDot(drawingPath) == u".dxf"
                                 ? GetPathWithoutExtension(drawingPath) + QStringLiteral(".dwg")
                                 : drawingPath;
        if (Quoted(save, quoted))
            AppendTemplate(T + QStringLiteral("Save.scr"), kFileNamePlaceholder, quoted);
        break;
    }
    case Step::Close:
        AppendTemplate(T + QStringLiteral("Ende.scr"), QString(), QString());
        break;
    }
}

void CdxlAcadScripts::AppendTemplate(const QString& path, const QString& placeholder, const QString& replacement)
{
    // A missing template adds nothing.
    bool ok = false;
    const QStringList lines = platform::readTextLines(path, &ok);
    if (!ok)
        return;
    for (const QString& line : lines)
        m_arrLines.append(!placeholder.isEmpty() && line == placeholder ? replacement : line);
}

void CdxlAcadScripts::AppendUserScript(const QString& path)
{
    bool ok = false;
    const QStringList lines = platform::readTextLines(path, &ok);
    if (!ok)
        return;
    const bool scaled = !m_strScaleText.isEmpty() &&
                        std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(kScaleMark); });
    for (const QString& line : lines)
        m_arrLines.append(scaled ? QString(line).replace(kScaleMark, m_strScaleText) : line);
}
