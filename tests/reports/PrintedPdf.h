#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "pagerun/PageModel.h"

// A PDF the print program wrote, read back by poppler as its reader sees it: its words with their
// boxes (pdftotext -bbox) and its ink (the page image of pdftoppm). Text drawn as boxes is no word;
// its ink is seen in the image.
namespace reportstest {

constexpr int IMAGE_DPI = 144;

struct Word
{
    QString text;
    double left, top, right, bottom; // points
};

// A printed page as poppler reads it: its words, and its image in grey levels.
struct PrintedPage
{
    double width = 0, height = 0; // points
    std::vector<Word> words;
    int columns = 0, rows = 0;
    QByteArray grey; // a byte a pixel, row by row, at IMAGE_DPI

    // Whether anything is drawn in the rectangle, in inches from the paper's corner.
    bool inked(double left, double top, double right, double bottom) const
    {
        const int x0 = std::max(0, int(std::floor(left * IMAGE_DPI)));
        const int x1 = std::min(columns, int(std::ceil(right * IMAGE_DPI)));
        const int y0 = std::max(0, int(std::floor(top * IMAGE_DPI)));
        const int y1 = std::min(rows, int(std::ceil(bottom * IMAGE_DPI)));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (quint8(grey[qsizetype(y) * columns + x]) < 128) {
                    return true;
                }
            }
        }
        return false;
    }
};

// The pages of the PDF, their images written into dir.
std::vector<PrintedPage> readPdf(const QString& pdf, const QString& dir);

// A report's markup file as the print program reads it, lays it out and prints it: its text, its
// page model, and its PDF (written into dir) read back; no pages where it could not be printed.
struct Printed
{
    QString markup;
    pagerun::Document doc;
    std::vector<PrintedPage> pages;
};

Printed printMarkupFile(const QString& markupFile, const QString& dir);

// A line for each word of a page (numbered `number`) that reaches past the paper's edges.
QStringList wordsOffThePaper(const PrintedPage& page, int number);

// Where a text item of the page model begins and ends on the page, in inches from the paper's left
// edge, by the width the print program draws it.
std::pair<double, double> drawnExtent(const pagerun::Item& item);

// A line for each text item of a page (numbered `number`, `model` its page model) that `named`
// accepts whose ink reaches into the gap of `gap` inches before the text that follows it on its line.
QStringList namesIntoTheGap(const PrintedPage& page,
    const pagerun::Page& model,
    int number,
    double gap,
    const std::function<bool(const QString&)>& named);

} // namespace reportstest
