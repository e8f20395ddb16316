#pragma once
// A small drawing for the driver tests: an R12 DXF with the layers "0" and "Walls" (colour 7),
// three entities in model space (colour 1, ByLayer on "Walls", colour 5) and a block "B" with
// seven lines.
#include <QFile>
#include <QString>

inline QString WriteSmallDrawing(const QString& path)
{
    QByteArray text =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n2\n"
        "0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n"
        "0\nLAYER\n2\nWalls\n70\n0\n62\n7\n6\nCONTINUOUS\n"
        "0\nENDTAB\n0\nENDSEC\n"
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0.0\n20\n0.0\n30\n0.0\n";
    for (int i = 0; i < 7; ++i)
        text += "0\nLINE\n8\n0\n10\n0.0\n20\n" + QByteArray::number(i) + ".0\n30\n0.0\n11\n1.0\n21\n" +
                QByteArray::number(i) + ".0\n31\n0.0\n";
    text += "0\nENDBLK\n8\n0\n0\nENDSEC\n"
            "0\nSECTION\n2\nENTITIES\n"
            "0\nLINE\n8\n0\n62\n1\n10\n0.0\n20\n0.0\n30\n0.0\n11\n5.0\n21\n5.0\n31\n0.0\n"
            "0\nLINE\n8\nWalls\n10\n1.0\n20\n0.0\n30\n0.0\n11\n6.0\n21\n5.0\n31\n0.0\n"
            "0\nCIRCLE\n8\n0\n62\n5\n10\n2.0\n20\n2.0\n30\n0.0\n40\n1.0\n"
            "0\nENDSEC\n0\nEOF\n";
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}
