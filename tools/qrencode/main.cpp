// norvane-qrencode: encodes a text as a QR symbol and writes the QR module file that the
// conversion's QR step draws into a drawing.
//
//   norvane-qrencode [-l L|M|Q|H] [--form N] [--module SIZE] [--origin X,Y] [--layer NAME]
//                    [--no-hatch] [--background] [--no-boundary] [--index-colors] TEXT OUTPUT
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <qrencode.h>

#include "module_file.h"
#include "platform/textfile.h"

namespace {

// Returns 2, the exit code for a wrong call, so main can print the help and leave in one
// statement.
int usage()
{
    std::fprintf(stderr,
                 "usage: norvane-qrencode [-l L|M|Q|H] [--form N] [--module SIZE] [--origin X,Y] [--layer NAME]\n"
                 "                        [--no-hatch] [--background] [--no-boundary] [--index-colors] TEXT OUTPUT\n");
    return 2;
}

// Compares the whole text without regard to case, so "q" gives QR_ECLEVEL_Q while "QQ" fails. When
// nothing matches, out keeps its value.
bool level(const QString& text, QRecLevel& out)
{
    static const struct {
        const char* name;
        QRecLevel level;
    } kLevels[] = {{"L", QR_ECLEVEL_L}, {"M", QR_ECLEVEL_M}, {"Q", QR_ECLEVEL_Q}, {"H", QR_ECLEVEL_H}};
    for (const auto& l : kLevels)
        if (text.compare(QLatin1StringView(l.name), Qt::CaseInsensitive) == 0) {
            out = l.level;
            return true;
        }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QRecLevel ec = QR_ECLEVEL_M;
    QrDrawingSettings settings;
    QStringList plain;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option that needs a value but stands last fails its own test, falls through to the
        // leading-dash branch and ends in the usage text. A value is taken whatever it looks like,
        // so "--origin -5,2" sets x to -5 and y to 2.
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (a == u"-l" && hasValue) {
            ok = level(args[++i], ec);
        } else if (a == u"--form" && hasValue) {
            settings.form = args[++i].toInt(&ok);
        } else if (a == u"--module" && hasValue) {
            settings.moduleSize = args[++i].toDouble(&ok);
            // Zero would collapse the grid and a negative size would mirror it, since its lines
            // lie at origin + count * size.
            ok = ok && settings.moduleSize > 0;
        } else if (a == u"--origin" && hasValue) {
            const QStringList xy = args[++i].split(u',');
            // The result for y needs its own variable: sharing ok would let a good y hide a bad x.
            bool okY = false;
            ok = xy.size() == 2;
            if (ok) {
                settings.originX = xy[0].toDouble(&ok);
                settings.originY = xy[1].toDouble(&okY);
                ok = ok && okY;
            }
        } else if (a == u"--layer" && hasValue) {
            settings.layer = args[++i];
            // The module file holds one value a line, so a line break in the name would shift the
            // values after it.
            ok = !settings.layer.contains(u'\n') && !settings.layer.contains(u'\r');
        } else if (a == u"--no-hatch") {
            settings.hatch = false;
        } else if (a == u"--background") {
            settings.background = true;
        } else if (a == u"--no-boundary") {
            settings.boundary = false;
        } else if (a == u"--index-colors") {
            settings.indexColors = true;
        } else if (a.startsWith(u'-') && a.size() > 1) {
            // Unknown options end here, and so does a TEXT or OUTPUT of two or more characters
            // that begins with a dash. A lone "-" counts as plain.
            ok = false;
        } else {
            plain << a;
        }
        if (!ok)
            return usage();
    }
    if (plain.size() != 2 || plain[0].isEmpty())
        return usage();

    const QByteArray text = plain[0].toUtf8();
    // Version 0 lets the library choose the smallest symbol that holds the UTF-8 bytes at this
    // correction level. The result belongs to the caller until QRcode_free.
    QRcode* code = QRcode_encodeString8bit(text.constData(), 0, ec);
    if (!code) {
        std::fprintf(stderr, "norvane-qrencode: the text cannot be encoded (%d bytes; too long for a QR symbol?)\n",
                     int(text.size()));
        return 1;
    }
    QrSymbol symbol;
    symbol.width = code->width;
    symbol.dark.resize(size_t(code->width) * size_t(code->width));
    // Only the lowest bit of a library byte tells dark from light; the higher bits mark the
    // module's role and must be masked off. The library also stores rows from the top, so the
    // index carries over unchanged.
    for (size_t k = 0; k < symbol.dark.size(); ++k)
        symbol.dark[k] = code->data[k] & 1;
    QRcode_free(code);

    platform::TextFileWriter out;
    bool written = out.open(plain[1], platform::TextWriteMode::Utf16LE);
    for (const QString& line : qrModuleFileLines(symbol, settings))
        written = written && out.writeLine(line);
    // close stands left of the && so that it runs even after a failed line, and a failure of its
    // own also counts.
    written = out.close() && written;
    if (!written) {
        std::fprintf(stderr, "norvane-qrencode: %s cannot be written\n", qPrintable(plain[1]));
        return 1;
    }
    return 0;
}
