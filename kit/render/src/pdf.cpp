// PDF output: one page per space, vector graphics and embedded text through QPdfWriter, written
// to a temporary file that replaces the target only when the whole document is done.
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "kit/database.h"
#include "kit/render/render.h"

namespace kit::render {

namespace {

// toHtmlEscaped leaves single quotes as they are, so the result fits element text but not the
// single-quoted attributes used below.
QString xmlEscaped(const QString& s) { return s.toHtmlEscaped(); }

// The document's author, subject and keywords as XMP metadata (the PDF's info dictionary gets
// the title from the writer).
QByteArray xmpMetadata(const PdfPage& page)
{
    QString x = QStringLiteral(
        "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
        "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
        "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
        "xmlns:pdf='http://ns.adobe.com/pdf/1.3/'>\n");
    // An empty field gets no element. Each piece is filled in by its own arg call before being
    // appended, so a %1 inside a title is not replaced by a later value.
    if (!page.title.isEmpty())
        x += QStringLiteral("<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>\n")
                 .arg(xmlEscaped(page.title));
    if (!page.author.isEmpty())
        x += QStringLiteral("<dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n").arg(xmlEscaped(page.author));
    if (!page.subject.isEmpty())
        x += QStringLiteral("<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:description>\n")
                 .arg(xmlEscaped(page.subject));
    if (!page.keywords.isEmpty())
        x += QStringLiteral("<pdf:Keywords>%1</pdf:Keywords>\n").arg(xmlEscaped(page.keywords));
    x += QStringLiteral("</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>");
    return x.toUtf8();
}

}  // namespace

// Draws each entry of spaces on its own page. The counts and errors are added to the report, which
// is not reset first; a failure is thrown as an exception.
void renderToPdf(const Database& db, const QString& path, const PdfPage& page, const std::vector<RenderOptions>& spaces,
                 RenderReport* report)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(ErrorCode::CannotWriteFile, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    {
        // The writer lives in an inner scope so that it has finished with the file before commit
        // is called.
        QPdfWriter writer(&file);
        writer.setResolution(page.resolution);
        switch (page.version) {
        case PdfVersion::V1_4: writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4); break;
        case PdfVersion::A1b: writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b); break;
        case PdfVersion::V1_6: writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6); break;
        }
        writer.setTitle(page.title);
        writer.setCreator(QStringLiteral("Norvane"));
        // Metadata given here takes the place of what Qt would generate, which is why xmpMetadata
        // repeats the title. With a title alone, Qt's own is kept.
        if (!page.author.isEmpty() || !page.subject.isEmpty() || !page.keywords.isEmpty())
            writer.setDocumentXmpMetadata(xmpMetadata(page));
        QSizeF mm = page.paperMm;
        // A size that is zero, negative or NaN in either direction falls back to A4 for both.
        if (!(mm.width() > 0) || !(mm.height() > 0))
            mm = QSizeF(210.0, 297.0);
        writer.setPageSize(QPageSize(mm, QPageSize::Millimeter));
        writer.setPageOrientation(page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        // With no margins on the writer, its width and height cover the whole sheet; the page's
        // margins are taken off in target instead.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        QPainter painter;
        if (!painter.begin(&writer))
            throw Error(ErrorCode::CannotWriteFile, QStringLiteral("Cannot write %1").arg(path));
        // Device dots per millimetre: at 600 dots per inch this is about 23.6, so a 10 mm margin
        // takes 236 dots.
        const double perMm = page.resolution / 25.4;
        const QRectF sheet(0, 0, writer.width(), writer.height());
        const QRectF target = sheet.adjusted(page.marginLeft * perMm, page.marginTop * perMm, -page.marginRight * perMm,
                                             -page.marginBottom * perMm);
        // Margins that leave no room, such as 110 mm on both sides of a 210 mm sheet, are dropped
        // and the whole sheet is used.
        const QRectF area = target.isValid() && !target.isEmpty() ? target : sheet;
        bool first = true;
        try {
            for (const RenderOptions& space : spaces) {
                // Beginning the painter already opened the first page, so newPage comes only
                // between spaces. An empty list gives one blank page.
                if (!first)
                    writer.newPage();
                first = false;
                RenderOptions o = space;
                // A white background is left to the paper instead of being painted. This overrides
                // the caller's fillBackground.
                o.fillBackground = o.background != QColor(Qt::white);
                const RenderReport r = render(db, painter, area, perMm, o);
                if (report) {
                    report->drawn += r.drawn;
                    report->skipped += r.skipped;
                    report->failed += r.failed;
                    report->errors += r.errors;
                }
            }
        } catch (...) {
            // The painter ends first, while the writer and file still exist. cancelWriting then
            // keeps the target as it was, and the report keeps the counts of the pages already
            // finished.
            painter.end();
            file.cancelWriting();
            throw;
        }
        painter.end();
    }
    // QSaveFile remembers write errors, so a failure during painting also shows up here.
    if (!file.commit())
        throw Error(ErrorCode::CannotWriteFile, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

}  // namespace kit::render
