#include "mtextparse.h"

namespace kit::ops_detail {

namespace {

// Replaces the %% codes of a text at position i; returns the characters consumed (0 when none).
int percentCode(const QString& s, qsizetype i, QString& out)
{
    if (i + 2 >= s.size() || s[i] != u'%' || s[i + 1] != u'%')
        return 0;
    const QChar c = s[i + 2].toLower();
    switch (c.unicode()) {
    case 'd': out += QChar(0x00B0); return 3;
    case 'c': out += QChar(0x2300); return 3;
    case 'p': out += QChar(0x00B1); return 3;
    case 'u': case 'o': case 'k': return 3;
    case '%': out += u'%'; return 3;
    default: break;
    }
    if (c.isDigit()) {
        qsizetype j = i + 2;
        int v = 0;
        while (j < s.size() && j < i + 5 && s[j].isDigit())
            v = v * 10 + s[j++].digitValue();
        out += QChar(v);
        return int(j - i);
    }
    return 0;
}

}  // namespace

QString plainText(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size();) {
        const int n = percentCode(s, i, out);
        if (n > 0) {
            i += n;
            continue;
        }
        out += s[i++];
    }
    return out;
}

std::vector<MTextLine> parseMText(const QString& s)
{
    std::vector<MTextLine> lines(1);
    std::vector<MTextRun> stack;  // formatting of the enclosing { } groups
    MTextRun cur;
    auto flush = [&] {
        if (!cur.text.isEmpty()) {
            lines.back().runs.push_back(cur);
            cur.text.clear();
        }
    };
    auto newLine = [&] {
        flush();
        lines.emplace_back();
    };
    // The value of a \X...; code starting at i (after the letter); moves i past the ';'.
    auto value = [&](qsizetype& i) {
        const qsizetype semi = s.indexOf(u';', i);
        const qsizetype end = semi < 0 ? s.size() : semi;
        QString v = s.mid(i, end - i);
        i = semi < 0 ? s.size() : semi + 1;
        return v;
    };
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c == u'{') {
            flush();
            stack.push_back(cur);
            ++i;
            continue;
        }
        if (c == u'}') {
            flush();
            if (!stack.empty()) {
                cur = stack.back();
                cur.text.clear();
                stack.pop_back();
            }
            ++i;
            continue;
        }
        if (c == u'\n') {
            newLine();
            ++i;
            continue;
        }
        // Control characters are kept in the caret form of the DXF file: "^J" is a line feed,
        // "^I" a tab, "^ " a caret of its own; other control characters show nothing.
        if (c == u'^' && i + 1 < s.size()) {
            const QChar next = s[i + 1];
            i += 2;
            if (next == u'J')
                newLine();
            else if (next == u'I')
                cur.text += u'\t';
            else if (next == u' ')
                cur.text += u'^';
            else if (next.unicode() < u'@' || next.unicode() > u'_')
                (cur.text += u'^') += next;  // not a control character: as written
            continue;
        }
        if (c == u'%') {
            const int n = percentCode(s, i, cur.text);
            if (n > 0) {
                i += n;
                continue;
            }
        }
        if (c != u'\\' || i + 1 >= s.size()) {
            cur.text += c;
            ++i;
            continue;
        }
        const QChar code = s[i + 1];
        i += 2;
        switch (code.unicode()) {
        case 'P':
            newLine();
            break;
        case '~':
            cur.text += QChar(0x00A0);
            break;
        case '\\': case '{': case '}':
            cur.text += code;
            break;
        case 'L': case 'l': case 'O': case 'o': case 'K': case 'k':
            break;
        case 'S': {
            QString v = value(i);
            v.replace(u'^', u'/').replace(u'#', u'/');
            cur.text += v;
            break;
        }
        case 'H': {
            flush();
            QString v = value(i);
            if (v.endsWith(u'x', Qt::CaseInsensitive)) {
                cur.heightFactor *= v.chopped(1).toDouble();
            } else {
                cur.height = v.toDouble();
                cur.heightFactor = 1.0;
            }
            break;
        }
        case 'W': {
            flush();
            QString v = value(i);
            if (v.endsWith(u'x', Qt::CaseInsensitive))
                v.chop(1);
            cur.widthFactor = v.toDouble();
            break;
        }
        case 'Q':
            flush();
            cur.oblique = value(i).toDouble();
            break;
        case 'T': {
            flush();
            QString v = value(i);
            if (v.endsWith(u'x', Qt::CaseInsensitive))
                v.chop(1);
            cur.tracking = v.toDouble();
            break;
        }
        case 'f': case 'F':
            flush();
            cur.font = value(i).section(u'|', 0, 0);
            break;
        case 'C': case 'c':
            flush();
            if (code == u'C')
                cur.colorIndex = value(i).toInt();
            else
                value(i);
            break;
        case 'A': case 'p':
            value(i);
            break;
        case 'X':
            newLine();
            break;
        case 'U':
            if (i < s.size() && s[i] == u'+') {
                bool ok = false;
                const uint v = s.mid(i + 1, 4).toUInt(&ok, 16);
                if (ok) {
                    cur.text += QChar(char16_t(v));
                    i += 5;
                }
            }
            break;
        case 'N':
            newLine();
            break;
        default:
            cur.text += code;
            break;
        }
    }
    flush();
    return lines;
}

}  // namespace kit::ops_detail
