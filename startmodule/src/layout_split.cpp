// Simplifier mode: the drawings of a map split into their layouts, simplified, or both.
#include "layout_split.h"

#include "drawing_conversion.h"

#include "kit/database.h"
#include "kit/error.h"
#include "kit/ops/layouts.h"
#include "kit/ops/simplify.h"
#include "platform/paths.h"
#include "startmodule/failure_causes.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <memory>

namespace relay {

QString layoutFileNamePart(const QString& layout)
{
    QString part = layout;
    for (QChar& c : part)
        if (c.unicode() < 0x20 || c == u'\x7f' || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    if (part.isEmpty() || part.count(u'.') == part.size())
        return QStringLiteral("Layout");
    return part;
}

namespace {

// An extension written in upper case ("PLAN.DWG") gives the temporary drawing ".DXF".
QString tempExtension(const QString& input)
{
    const QString extension = platform::extensionOf(input);
    const bool upper = extension.size() > 1 && extension == extension.toUpper() && extension != extension.toLower();
    return upper ? QStringLiteral(".DXF") : QStringLiteral(".dxf");
}

// The output name's prefix: what the map put before the input's name (the protection's prefix).
QString outputPrefix(const QString& input, const QString& output)
{
    const QString outputBase = platform::baseNameOf(output);
    const QString inputBase = platform::baseNameOf(input);
    return outputBase.endsWith(inputBase) ? outputBase.chopped(inputBase.size()) : QString();
}

// The input is there and, named ".dwg", begins as a DWG drawing does; false with the failure.
bool readable(const QString& input, std::pair<qint32, QString>& failure)
{
    if (!QFileInfo(input).isFile()) {
        failure = {ZelRelayInputMissing, QStringLiteral("the input file does not exist")};
        return false;
    }
    if (input.endsWith(QStringLiteral(".dwg"), Qt::CaseInsensitive) && lacksDwgMark(input)) {
        failure = {ZelRelayNotADwgDrawing, QStringLiteral("not a DWG drawing")};
        return false;
    }
    return true;
}

// Splits one input; its drawings are appended, false with the failure when it gives none.
bool splitOne(const launcher::MapFile& map, qsizetype i, const QString& folder, const kit::SimplifyOptions* simplify,
              SplitPass& pass, std::pair<qint32, QString>& failure)
{
    const QString& input = map.inputs[i];
    if (!readable(input, failure))
        return false;
    const QString outputFolder = platform::folderOf(map.outputs[i]).isEmpty()
                                     ? platform::withTrailingSeparator(map.outputFolder)
                                     : platform::folderOf(map.outputs[i]);
    const QString prefix = outputPrefix(input, map.outputs[i]);
    const QString base = platform::baseNameOf(input);
    const QString extension = tempExtension(input);
    try {
        std::unique_ptr<kit::Database> db = kit::Database::readDrawing(input);
        QStringList layouts;
        for (const kit::PaperLayout& layout : kit::paperLayouts(*db))
            layouts.append(layout.name);
        QSet<QString> names;
        int made = 0;
        for (const QString& layout : layouts) {
            // Each layout from the drawing as read: the extraction changes the whole drawing.
            if (!db)
                db = kit::Database::readDrawing(input);
            const int shown = kit::extractLayoutToModel(*db, layout).total();
            if (shown == 0) {
                db.reset();
                continue;
            }
            QString name = base + u'-' + layoutFileNamePart(layout);
            for (int n = 2; names.contains(name.toCaseFolded()); ++n)
                name = base + u'-' + layoutFileNamePart(layout) + u'-' + QString::number(n);
            names.insert(name.toCaseFolded());
            if (simplify)
                kit::simplifyDrawing(*db, *simplify);
            if (made == 0 && !QDir().mkpath(folder)) {
                failure = {ZelRelayOtherFailure, QStringLiteral("no folder for its layouts could be made in the work folder")};
                return false;
            }
            const QString temp = folder + name + QString::fromUtf16(kSplitTempMark) + extension;
            db->save(temp, kit::SaveType::DXF, db->version(), kit::SaveOptions());
            db.reset();
            pass.drawings.push_back({i, layout, temp, outputFolder + prefix + name + extension});
            ++made;
        }
        if (made == 0) {
            failure = {ZelRelayNoLayout, QStringLiteral("the drawing has no layout that shows anything")};
            return false;
        }
    } catch (const std::exception& e) {
        failure = {ZelRelayNotSplit,
                   QStringLiteral("the drawing could not be split into its layouts: %1").arg(QString::fromUtf8(e.what()))};
        return false;
    }
    return true;
}

// Simplifies one input into its temporary drawing; false with the failure when it cannot.
bool simplifyOne(const launcher::MapFile& map, qsizetype i, const QString& folder, const kit::SimplifyOptions& simplify,
                 SplitPass& pass, std::pair<qint32, QString>& failure)
{
    const QString& input = map.inputs[i];
    if (!readable(input, failure))
        return false;
    try {
        std::unique_ptr<kit::Database> db = kit::Database::readDrawing(input);
        kit::simplifyDrawing(*db, simplify);
        if (!QDir().mkpath(folder)) {
            failure = {ZelRelayOtherFailure, QStringLiteral("no folder for its simplified drawing could be made in the work folder")};
            return false;
        }
        const QString temp =
            folder + platform::baseNameOf(input) + QString::fromUtf16(kSplitTempMark) + tempExtension(input);
        db->save(temp, kit::SaveType::DXF, db->version(), kit::SaveOptions());
        pass.drawings.push_back({i, QString(), temp, map.outputs[i]});
    } catch (const std::exception& e) {
        failure = {ZelRelayOtherFailure,
                   QStringLiteral("the drawing could not be simplified: %1").arg(QString::fromUtf8(e.what()))};
        return false;
    }
    return true;
}

// Each input of the map made into temporary drawings by one of the functions above, each in a
// folder of its own below the work folder ("dwgsimplifirer-N/" for input N).
template <class MakeOne> SplitPass eachInput(const launcher::MapFile& map, const QString& workFolder, MakeOne makeOne)
{
    SplitPass pass;
    pass.failures.resize(static_cast<std::size_t>(map.inputs.size()));
    for (qsizetype i = 0; i < map.inputs.size(); ++i) {
        const QString folder =
            platform::withTrailingSeparator(workFolder) + QStringLiteral("dwgsimplifirer-%1/").arg(i);
        std::pair<qint32, QString>& failure = pass.failures[static_cast<std::size_t>(i)];
        const std::size_t before = pass.drawings.size();
        if (!makeOne(i, folder, pass, failure))
            pass.drawings.resize(before);
        if (QFileInfo::exists(folder))
            pass.folders.append(folder);
    }
    return pass;
}

}  // namespace

SplitPass splitIntoLayouts(const launcher::MapFile& map, const QString& workFolder, const kit::SimplifyOptions* simplify)
{
    return eachInput(map, workFolder, [&](qsizetype i, const QString& folder, SplitPass& pass, auto& failure) {
        return splitOne(map, i, folder, simplify, pass, failure);
    });
}

SplitPass simplifyDrawings(const launcher::MapFile& map, const QString& workFolder, const kit::SimplifyOptions& simplify)
{
    return eachInput(map, workFolder, [&](qsizetype i, const QString& folder, SplitPass& pass, auto& failure) {
        return simplifyOne(map, i, folder, simplify, pass, failure);
    });
}

launcher::MapFile splitMap(const launcher::MapFile& map, const SplitPass& split)
{
    launcher::MapFile out = map;
    out.inputs.clear();
    out.outputs.clear();
    for (const SplitDrawing& d : split.drawings) {
        out.inputs.append(d.temp);
        out.outputs.append(d.output);
    }
    return out;
}

}  // namespace relay
