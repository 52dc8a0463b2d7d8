/*
 * Prints a report's markup file with the print program and reads the PDF back through poppler's
 * command-line tools, so tests can check what a reader of the PDF would see. printMarkupFile
 * builds the page model in-process with pagerun, runs the print program into dir, and passes the
 * PDF to readPdf, which takes word boxes from pdftotext and grey pixels from pdftoppm.
 * wordsOffThePaper works on the read words alone. namesIntoTheGap sets the page model against the
 * page image, placing each following item by drawnExtent. Failures are gtest expectations, so a
 * test goes on with whatever was read.
 */
#include "PrintedPdf.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "platform/TextWidth.h"

namespace reportstest {

std::vector<PrintedPage> readPdf(const QString& pdf, const QString& dir)
{
    std::vector<PrintedPage> pages;
    // findExecutable gives an empty string for a tool not on the path; the expectation records
    // that but does not stop the run.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    EXPECT_FALSE(pdftotext.isEmpty() || pdftoppm.isEmpty()) << "pdftotext and pdftoppm (poppler-utils) are needed";
    QProcess bbox;
    bbox.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // The text goes to standard output ("-"); whatever was written within the minute is parsed.
    bbox.waitForFinished(60000);
    const QString html = QString::fromUtf8(bbox.readAllStandardOutput());
    // The lazy match with dots matching newlines ends at each page's own closing tag, so words are
    // then looked for only inside that page.
    static const QRegularExpression page(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">.*?</page>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.-]+)\" yMin=\"([0-9.-]+)\" xMax=\"([0-9.-]+)\" yMax=\"([0-9.-]+)\">([^<]*)</word>"));
    for (auto p = page.globalMatch(html); p.hasNext();) {
        const auto m = p.next();
        PrintedPage& printed = pages.emplace_back();
        printed.width = m.captured(1).toDouble();
        printed.height = m.captured(2).toDouble();
        for (auto w = word.globalMatch(m.captured(0)); w.hasNext();) {
            const auto n = w.next();
            printed.words.push_back({n.captured(5),
                n.captured(1).toDouble(),
                n.captured(2).toDouble(),
                n.captured(3).toDouble(),
                n.captured(4).toDouble()});
        }
    }
    const QString root = QDir(dir).filePath(QStringLiteral("page"));
    // One grey PGM a page at IMAGE_DPI, named from the prefix "page" in dir.
    EXPECT_EQ(QProcess::execute(
                  pdftoppm, {QStringLiteral("-r"), QString::number(IMAGE_DPI), QStringLiteral("-gray"), pdf, root}),
        0);
    // Images are matched to pages by index: with 12 pages the third is page-03.pgm.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // One image a page, numbered from 1 with as many digits as the last page's number.
        QFile image(QStringLiteral("%1-%2.pgm")
                        .arg(root)
                        .arg(qulonglong(i + 1), int(QString::number(pages.size()).size()), 10, QChar(u'0')));
        EXPECT_TRUE(image.open(QIODevice::ReadOnly)) << image.fileName().toStdString();
        // "P5" is expected on the first line and the width and height on the second, three fields
        // in all.
        QList<QByteArray> header = image.readLine().trimmed().split(' ');
        header += image.readLine().trimmed().split(' ');
        image.readLine(); // the largest grey level
        // value() gives an empty array past the end, so a short header fails this comparison
        // rather than being read out of range.
        EXPECT_EQ(header, QList<QByteArray>({"P5", header.value(1), header.value(2)}));
        // Only a good header fills columns, rows and grey; otherwise they stay zero and inked
        // finds no ink on the page.
        if (header.size() == 3 && header[0] == "P5") {
            pages[i].columns = header[1].toInt();
            pages[i].rows = header[2].toInt();
            pages[i].grey = image.readAll();
            EXPECT_EQ(pages[i].grey.size(), qsizetype(pages[i].columns) * pages[i].rows);
        }
    }
    return pages;
}

QStringList wordsOffThePaper(const PrintedPage& page, int number)
{
    QStringList off;
    for (const Word& w : page.words) {
        // Right and bottom may pass the paper by 0.01 pt to allow for rounding in the reported
        // boxes; left and top may not go below zero.
        if (w.left < 0 || w.right > page.width + 0.01 || w.top < 0 || w.bottom > page.height + 0.01) {
            off << QStringLiteral("page %1: \"%2\" at %3-%4 pt across, %5-%6 pt down, off the paper of %7 by %8 pt")
                       .arg(number)
                       .arg(w.text)
                       .arg(w.left)
                       .arg(w.right)
                       .arg(w.top)
                       .arg(w.bottom)
                       .arg(page.width)
                       .arg(page.height);
        }
    }
    return off;
}

std::pair<double, double> drawnExtent(const pagerun::Item& item)
{
    double width = 0;
    for (const pagerun::TextRun& run : item.runs) {
        // Runs sit end to end, so their widths, each measured with its font name, add up.
        width += platform::drawnWidthInches(run.text, run.pointSize, run.bold, run.fontName);
    }
    double left = item.x;
    // With x at 4 in and a width of 2 in, the extent is 4-6 left aligned, 3-5 centred and 2-4
    // right aligned.
    if (item.align == pagerun::Align::Center) {
        left -= width / 2;
    } else if (item.align == pagerun::Align::Right) {
        left -= width;
    }
    return {left, left + width};
}

Printed printMarkupFile(const QString& markupFile, const QString& dir)
{
    Printed printed;
    QFile file(markupFile);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << markupFile.toStdString();
    printed.markup = pagerun::decodeMarkup(file.readAll());
    printed.doc = pagerun::layoutMarkup(printed.markup);
    const QString pdf = QDir(dir).filePath(QStringLiteral("report.pdf"));
    // Any nonzero exit, including a program that could not start, leaves pages empty.
    if (QProcess::execute(QStringLiteral(TV_PAGERUN), {markupFile, QStringLiteral("--pdf"), pdf}) == 0) {
        printed.pages = readPdf(pdf, dir);
    } else {
        ADD_FAILURE() << "the print program did not print " << markupFile.toStdString();
    }
    return printed;
}

QStringList namesIntoTheGap(const PrintedPage& page,
    const pagerun::Page& model,
    int number,
    double gap,
    const std::function<bool(const QString&)>& named)
{
    // 0.3 pt in inches: stopping the strip this far short of the next item keeps that item's own
    // first glyph out of it.
    constexpr double HAIR = 0.3 / 72;
    QStringList found;
    for (const pagerun::Item& name : model.items) {
        if (name.kind != pagerun::Item::Kind::Text || !named(name.text())) {
            continue;
        }
        for (const pagerun::Item& next : model.items) {
            // Only non-blank text items on the same line, their y equal within 1e-6, are compared.
            if (next.kind != pagerun::Item::Kind::Text || &next == &name || std::abs(next.y - name.y) > 1e-6
                || next.text().trimmed().isEmpty()) {
                continue;
            }
            const double left = drawnExtent(next).first;
            // Every item starting right of the name is checked, not only the nearest; with gap 0.1
            // and a start at 3.0 in, the strip runs from 2.9 to about 2.996 in across, and down
            // from a tenth of the name's height to its bottom.
            if (left > name.x
                && page.inked(left - gap, name.y + name.height * 0.1, left - HAIR, name.y + name.height)) {
                found << QStringLiteral("page %1: \"%2\" runs within %3 in of \"%4\" at %5 in")
                             .arg(number)
                             .arg(name.text())
                             .arg(gap)
                             .arg(next.text())
                             .arg(left);
            }
        }
    }
    return found;
}

} // namespace reportstest
