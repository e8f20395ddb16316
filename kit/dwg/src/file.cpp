#include "kit/dwg/file.h"

#include <algorithm>

#include "kit/dwg/format_error.h"
#include "parsers.h"
#include "sections.h"

namespace kit::dwg {

File File::open(const QByteArray& bytes)
{
    const std::optional<Version> v = versionFromSignature(bytes.left(6));
    if (!v) {
        if (bytes.startsWith("AC10") || bytes.startsWith("AC1.") || bytes.startsWith("AC2"))
            throw FormatError(ErrorCode::UnsupportedVersion, "DWG release " + bytes.left(6).toStdString()
                                                                 + " is not supported (R1.4 to R12 and R13 to R2018 are)");
        throw FormatError(ErrorCode::NotDwg, "not a DWG file (no release code at its start)");
    }
    detail::RawSections raw;
    if (*v <= Version::R2000)
        raw = detail::readR2000Container(bytes, *v);
    else if (*v == Version::R2007)
        raw = detail::readR2007Container(bytes);
    else
        raw = detail::readR2004Container(bytes, *v);

    File f;
    f.m_version = *v;
    f.m_maintenance = raw.maintenance;
    f.m_codepage = raw.codepage;
    f.m_findings = raw.findings;
    f.m_header = raw.header;
    f.m_objects = raw.objects;
    f.m_dataStorageSection = raw.dataStorage;
    if (!raw.dataStorage.isEmpty()) {
        try {
            f.m_dataStorage = readDataStorage(raw.dataStorage);
        } catch (const FormatError& e) {
            f.m_dataStorage.damage = QString::fromStdString(e.what());
            f.m_findings << f.m_dataStorage.damage;
        }
    }
    detail::checkHeaderSection(raw.header, *v, raw.maintenance, f.m_findings);
    f.m_classes = detail::parseClasses(raw.classes, *v, raw.maintenance, f.m_findings);
    for (qsizetype i = 0; i < f.m_classes.size(); ++i)
        f.m_classByNumber.insert(f.m_classes[i].number, i);
    f.m_map = detail::parseObjectMap(raw.handles, f.m_objects.size(), f.m_findings);
    // Maps list their handles in order (each section counts up from its first); a repeated
    // handle then stands beside its first. A map out of order is indexed by a hash instead.
    f.m_mapSorted = std::is_sorted(f.m_map.begin(), f.m_map.end(),
                                   [](const auto& a, const auto& b) { return a.first < b.first; });
    qsizetype duplicates = 0;
    if (f.m_mapSorted) {
        for (size_t i = 1; i < f.m_map.size(); ++i)
            duplicates += f.m_map[i].first == f.m_map[i - 1].first;
    } else {
        f.m_offsetByHandle.reserve(qsizetype(f.m_map.size()));
        for (const auto& [handle, offset] : f.m_map) {
            if (f.m_offsetByHandle.contains(handle))
                ++duplicates;
            f.m_offsetByHandle.insert(handle, offset);
        }
    }
    if (duplicates)
        f.m_findings << QStringLiteral("object map lists %1 handles more than once (the last entry wins)")
                            .arg(duplicates);
    return f;
}

namespace {

// The fixed kinds' names as shared strings, so naming an object never allocates.
const QList<QString>& fixedTypeNames()
{
    static const QList<QString> names = [] {
        QList<QString> out(500);
        for (int type = 0; type < 500; ++type)
            if (const char* name = detail::fixedTypeName(type))
                out[type] = QString::fromLatin1(name);
        return out;
    }();
    return names;
}

}  // namespace

QString File::typeName(int type) const
{
    if (type >= 0 && type < 500)
        return fixedTypeNames()[type];
    const auto it = m_classByNumber.constFind(type);
    return it == m_classByNumber.constEnd() ? QString() : m_classes[*it].dxfName;
}

bool File::typeIsEntity(int type) const
{
    if (type < 500)
        return detail::fixedTypeIsEntity(type);
    const auto it = m_classByNumber.constFind(type);
    return it != m_classByNumber.constEnd() && m_classes[*it].isEntity;
}

ObjectInfo File::objectInfoAt(qint64 offset, bool checkCrc) const
{
    ObjectInfo info = detail::readObjectHeader(m_objects, offset, m_version,
                                               [this](int type) { return typeIsEntity(type); }, checkCrc);
    info.typeName = typeName(info.type);
    return info;
}

std::optional<ObjectInfo> File::objectInfo(uint64_t handle) const
{
    if (m_mapSorted) {
        // The last entry of the handle wins, as in the hash.
        const auto it = std::upper_bound(m_map.begin(), m_map.end(), handle,
                                         [](uint64_t h, const auto& e) { return h < e.first; });
        if (it == m_map.begin() || std::prev(it)->first != handle)
            return std::nullopt;
        return objectInfoAt(std::prev(it)->second);
    }
    const auto it = m_offsetByHandle.constFind(handle);
    if (it == m_offsetByHandle.constEnd())
        return std::nullopt;
    return objectInfoAt(*it);
}

qsizetype File::forEachObject(const std::function<void(const ObjectInfo&)>& visit) const
{
    qsizetype visited = 0;
    qsizetype failed = 0;
    qsizetype badCrc = 0;
    // Objects do not overlap in real files: the bytes decoded in all stay near the stream size,
    // which keeps hostile maps (many handles into one huge object) linear.
    const qint64 budget = 2 * m_objects.size() + 1024 * 1024;
    qint64 spent = 0;
    for (const auto& [handle, offset] : m_map) {
        ObjectInfo info;
        try {
            spent += detail::objectSizeAt(m_objects, offset, m_version);
            if (spent > budget)
                throw FormatError(ErrorCode::LimitExceeded,
                                  "DWG object map points many times into the same data (objects overlap)");
            info = objectInfoAt(offset);
        } catch (const FormatError& e) {
            if (e.code() == ErrorCode::LimitExceeded)
                throw;
            if (failed++ < 10)
                m_findings << QStringLiteral("object %1: %2").arg(QString::number(handle, 16).toUpper(),
                                                                  QString::fromStdString(e.what()));
            continue;
        }
        if (!info.crcOk && badCrc++ < 10)
            m_findings << QStringLiteral("object %1 (%2): CRC mismatch")
                              .arg(QString::number(handle, 16).toUpper(), info.typeName);
        if (info.handle != handle && failed++ < 10)
            m_findings << QStringLiteral("object map handle %1 points at an object with handle %2")
                              .arg(QString::number(handle, 16).toUpper(), QString::number(info.handle, 16).toUpper());
        visit(info);
        ++visited;
    }
    if (failed > 10)
        m_findings << QStringLiteral("%1 objects did not decode in all").arg(failed);
    if (badCrc > 10)
        m_findings << QStringLiteral("%1 objects with CRC mismatches in all").arg(badCrc);
    return visited;
}

QList<HeaderVariable> File::headerVariables() const
{
    QList<HeaderVariable> vars;
    vars.append({QStringLiteral("$ACADVER"), releaseCode(m_version)});
    vars.append({QStringLiteral("$DWGCODEPAGE"), codepageName(m_codepage)});
    QStringList checkedAtOpen;
    vars.append(detail::parseHeaderVariables(m_header, m_version, m_maintenance, checkedAtOpen));
    return vars;
}

}  // namespace kit::dwg
