#pragma once

#include <QString>

#include "pagerun/PageModel.h"

class QPagedPaintDevice;
class QPainter;

namespace pagerun {

// Draws one page with the painter's origin at the paper's top-left corner, dotsPerInch device
// units to the inch.
void paintPage(QPainter& painter, const Page& page, double dotsPerInch);

// Every page onto a PDF file or a printer, US Letter in the document's orientation, no margins of
// the device's own (the markup carries them). False, with the reason, when it cannot be written.
// The PDF file is written as every file for the user is (platform::UserFile), to a target
// refusedPdfTarget accepts.
bool renderPdf(const Document& doc, const QString& path, QString* error = nullptr);
bool renderPages(const Document& doc, QPagedPaintDevice& device, QString* error = nullptr);

} // namespace pagerun
