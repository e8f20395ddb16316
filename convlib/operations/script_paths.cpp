/*
 * Splits and tidies path texts and tests whether a text fits on a script line. The two extension
 * functions share extensionDot, so for the same path their results joined together give the path
 * again.
 */
#include "operations/script_paths.h"

#include "util/path_helpers.h"

namespace {

// The position of the last "." that lies after the last separator; -1 when there is none.
qsizetype extensionDot(const QString& path)
{
    // For "a.b/c" the dot at 1 lies before the separator at 3, so there is no extension. Without
    // dot and separator both searches give -1, and the result is -1 too.
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > path.lastIndexOf(u'/') ? dot : -1;
}

}  // namespace

QString GetPathWithoutExtension(const QString& path)
{
    const qsizetype dot = extensionDot(path);
    return dot < 0 ? path : path.left(dot);
}

QString GetPathExtensionWithDot(const QString& path)
{
    const qsizetype dot = extensionDot(path);
    return dot < 0 ? QString() : path.mid(dot);
}

QString StripTrailingBackslash(const QString& folder)
{
    // Only one separator goes: "work/" becomes "work", but "work//" becomes "work/".
    QString text = folder;
    if (text.endsWith(u'/'))
        text.back() = u' ';
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    return text;
}

bool FindFileExists(const QString& path)
{
    return !path.isEmpty() && CheckFileExists(path);
}

bool IsScriptSafeText(const QString& text)
{
    // The line separators 0x85, 0x2028 and 0x2029 are tested one by one because they lie above the
    // control range below 0x20.
    for (QChar c : text)
        if (c == u'"' || c.unicode() < 0x20 || c == QChar(0x7f) || c == QChar(0x2028) || c == QChar(0x2029) ||
            c == QChar(0x85))
            return false;
    return true;
}
