#include "pagerun/PageRenderer.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include "pagerun/PdfTarget.h"
#include "platform/UserFile.h"

namespace pagerun {

namespace {

constexpr double PEN_WIDTH = 0.01; // inches
constexpr int PDF_RESOLUTION = 600;

QFont fontOf(const TextRun& run)
{
    // A family the system lacks is matched by fontconfig to the nearest one it has.
    QFont font(run.fontName);
    font.setPointSizeF(run.pointSize);
    font.setBold(run.bold);
    font.setUnderline(run.underline);
    return font;
}

void paintText(QPainter& painter, const Item& item, double dpi)
{
    QPaintDevice* device = painter.device();
    double width = 0;
    for (const TextRun& run : item.runs) {
        width += QFontMetricsF(fontOf(run), device).horizontalAdvance(run.text);
    }
    double x = item.x * dpi;
    if (item.align == Align::Center) {
        x -= width / 2;
    } else if (item.align == Align::Right) {
        x -= width;
    }
    const double baseline = (item.y + item.height * BASELINE) * dpi;
    for (const TextRun& run : item.runs) {
        const QFont font = fontOf(run);
        painter.setFont(font);
        painter.drawText(QPointF(x, baseline), run.text);
        x += QFontMetricsF(font, device).horizontalAdvance(run.text);
    }
}

} // namespace

void paintPage(QPainter& painter, const Page& page, double dpi)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black);
    pen.setWidthF(PEN_WIDTH * dpi);
    painter.setPen(pen);
    for (const Item& item : page.items) {
        switch (item.kind) {
        case Item::Kind::Text:
            paintText(painter, item, dpi);
            break;
        case Item::Kind::Line:
            painter.drawLine(QPointF(item.x * dpi, item.y * dpi), QPointF(item.x2 * dpi, item.y2 * dpi));
            break;
        case Item::Kind::Rect:
            painter.setBrush(item.filled ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
            painter.drawRect(
                QRectF(QPointF(item.x * dpi, item.y * dpi), QPointF(item.x2 * dpi, item.y2 * dpi)).normalized());
            painter.setBrush(Qt::NoBrush);
            break;
        }
    }
    painter.restore();
}

bool renderPages(const Document& doc, QPagedPaintDevice& device, QString* error)
{
    const QPageLayout layout(QPageSize(QPageSize::Letter),
        doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(),
        QPageLayout::Inch);
    device.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error) {
            *error = QStringLiteral("The pages cannot be drawn on this device.");
        }
        return false;
    }
    const double dpi = device.logicalDpiX();
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) {
            device.newPage();
        }
        paintPage(painter, doc.pages[i], dpi);
    }
    return painter.end();
}

bool renderPdf(const Document& doc, const QString& path, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    if (const QString refused = refusedPdfTarget(path); !refused.isEmpty()) {
        return fail(refused);
    }
    // Drawn into a new file beside the target, which replaces it only once complete and on disk: a
    // render that fails on the way leaves the old file as it was. Leaving early cancels the new file.
    platform::UserFile out(path);
    if (!out.open()) {
        return fail(out.errorString());
    }
    {
        QPdfWriter writer(&out.file());
        writer.setResolution(PDF_RESOLUTION);
        writer.setCreator(QStringLiteral("pagerun"));
        if (!renderPages(doc, writer, error)) {
            return false;
        }
    }
    if (!out.commit()) {
        return fail(out.errorString());
    }
    return true;
}

} // namespace pagerun
