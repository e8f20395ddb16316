// The German reasons of the end summary and the escaping of what a dialog cannot show.
#include "launcher/failure_texts.h"

#include "startmodule/failure_causes.h"

namespace launcher {

QString EscapeUnprintable(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        // These three come before the general branches, which would turn a tab into "\x09" instead
        // of "\t".
        if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else if (c.isPrint() && c != QChar::ReplacementCharacter)
            escaped += c;
        else if (c.unicode() < 0x100)
            escaped += QStringLiteral("\\x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            escaped += QStringLiteral("\\u") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
    }
    return escaped;
}

// Picks a fixed sentence by cause, then appends the escaped detail for some causes only. An empty
// result means there is no reason to show.
QString FailureText(int cause, const QString& detail)
{
    QString text;
    switch (cause) {
    case ZelRelayConverted:
        return QString();
    case ZelRelayInputMissing:
        text = QString::fromUtf8("Die Datei existiert nicht.");
        break;
    case ZelRelayNotADwgDrawing:
        text = QString::fromUtf8("Keine DWG-Zeichnung (der Dateianfang ist keine DWG-Versionskennung).");
        break;
    case ZelRelayOutputFolderMissing:
        text = QString::fromUtf8("Das Zielverzeichnis existiert nicht.");
        break;
    case ZelRelayOutputIsInput:
        text = QString::fromUtf8("Der Name der Ausgabe ist der einer Eingabedatei dieses Laufs.");
        break;
    case ZelRelayLibraryFailed:
        text = QString::fromUtf8("Die Zeichnung konnte nicht konvertiert werden.");
        break;
    case ZelRelayNothingSaved:
        text = QString::fromUtf8("Es wurde keine Zeichnung gespeichert.");
        break;
    case ZelRelayNotRenamed:
        text = QString::fromUtf8("Die konvertierte Zeichnung konnte nicht umbenannt werden.");
        break;
    case ZelRelayCancelled:
        text = QString::fromUtf8("Abgebrochen, bevor die Zeichnung an der Reihe war.");
        break;
    case ZelRelayProcessEnded:
        text = QString::fromUtf8("Der Konvertierungsprozess endete unerwartet.");
        break;
    // Returns at once, so the detail is dropped here whatever number this cause has.
    case ZelRelayNoLayout:
        return QString::fromUtf8("Kein Layout der Zeichnung zeigt etwas.");
    case ZelRelayNotSplit:
        text = QString::fromUtf8("Die Zeichnung konnte nicht in ihre Layouts zerlegt werden.");
        break;
    // ZelRelayOtherFailure lands here too, as does any number without a case; those above it still
    // get their detail.
    default:
        text = QString::fromUtf8("Nicht konvertiert.");
        break;
    }
    // The library's messages name what it found in the drawing; the module's own reasons for
    // the first causes are said in full above.
    const bool withDetail = cause == ZelRelayLibraryFailed || cause == ZelRelayOtherFailure ||
                            cause == ZelRelayNotRenamed || cause == ZelRelayProcessEnded || cause > ZelRelayOtherFailure;
    // Trimming must precede escaping, or a trailing line break would show as a literal "\n". A
    // detail of blanks alone becomes empty and adds nothing, while inner breaks are escaped and
    // keep the reason on one line.
    const QString shown = EscapeUnprintable(detail.trimmed());
    if (withDetail && !shown.isEmpty())
        text += u' ' + shown;
    return text;
}

}  // namespace launcher
