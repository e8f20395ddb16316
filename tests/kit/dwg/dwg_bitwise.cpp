// dwg-bitwise: reads DWG files, writes each back in its own release and prints, per release and
// kind, how many objects differ from the file's own bit for bit (object_bits.h), with the first
// differences of each kind.
//   dwg-bitwise [--all] [--kind NAME] [--table] FILE.dwg...
// --table prints the differing counts as the rows of the bit-for-bit test's table instead.
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cstdio>

#include "object_bits.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bool all = false, table = false;
    QString only;
    QStringList files;
    for (qsizetype k = 0; k < args.size(); ++k) {
        if (args[k] == QLatin1String("--all"))
            all = true;
        else if (args[k] == QLatin1String("--table"))
            table = true;
        else if (args[k] == QLatin1String("--kind") && k + 1 < args.size())
            only = args[++k];
        else
            files << args[k];
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: dwg-bitwise [--all] [--kind NAME] [--table] FILE.dwg...\n");
        return 2;
    }
    int total = 0, differing = 0;
    for (const QString& path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s: cannot open\n", qPrintable(path));
            return 1;
        }
        const dwgbits::Comparison c = dwgbits::resaveAndCompare(f.readAll());
        if (!c.error.isEmpty()) {
            std::printf("%s: %s\n", qPrintable(path), qPrintable(c.error));
            continue;
        }
        const QHash<QString, int> bad = dwgbits::countByKind(c);
        if (table) {
            QStringList kinds = bad.keys();
            std::sort(kinds.begin(), kinds.end());
            for (const QString& kind : kinds)
                std::printf("    {\"%s\", \"%s\", %d},\n", qPrintable(c.release), qPrintable(kind), bad.value(kind));
            continue;
        }
        std::printf("%s (%s): %d objects, %d differ\n", qPrintable(path), qPrintable(c.release), c.compared,
                    int(c.differences.size()));
        total += c.compared;
        differing += int(c.differences.size());
        QStringList kinds = c.comparedByKind.keys();
        std::sort(kinds.begin(), kinds.end());
        for (const QString& kind : kinds) {
            if (!only.isEmpty() && kind != only)
                continue;
            const int n = bad.value(kind);
            std::printf("  %-40s %5d of %5d differ\n", qPrintable(kind), n, c.comparedByKind.value(kind));
            int shown = 0;
            for (const dwgbits::Difference& d : c.differences) {
                if (d.kind != kind || (!all && shown >= 2))
                    continue;
                ++shown;
                std::printf("      %llX: %s\n", static_cast<unsigned long long>(d.handle), qPrintable(d.where));
            }
        }
    }
    if (!table)
        std::printf("all: %d objects, %d differ\n", total, differing);
    return 0;
}
