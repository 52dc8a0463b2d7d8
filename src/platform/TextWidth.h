#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The printed width of a text estimated without a font, so that headless code (the report
// writers, the print program's page model) can fit names into their columns and wrap text. The
// advances are those of a wide sans-serif face, so that text measured here fits whichever
// common face prints it.
namespace platform {

// The width in inches of text set at pointSize points.
double textWidthInches(QStringView text, double pointSize, bool bold = false);

// The longest beginning of text whose width is at most widthInches.
QString fitTextToWidth(const QString& text, double widthInches, double pointSize, bool bold = false);

// text broken into lines of at most widthInches: each line ends at the last blank that fits (the
// blank dropped), a word longer than a line is cut where it reaches the width, and every line holds
// at least one character. The print program wraps the text of its blocks so.
QStringList wrapText(const QString& text, double widthInches, double pointSize, bool bold = false);

} // namespace platform
