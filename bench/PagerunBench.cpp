// The print program on a long report: reading and laying out 50 pages of statistics table, and
// rendering them to PDF.
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "pagerun/PageModel.h"
#include "pagerun/PageRenderer.h"

namespace {

// A statistics report of 50 pages: a title, a header row and 55 lines of 20 centred columns per
// page, each page closed by its footer and a page break.
QString fiftyPages()
{
    QString markup = QStringLiteral(
        "{INIT  TOP=0.7in BOTTOM=0.7in LEFT=0.5in RIGHT=0.5in FONTNAME=\"Arial\" FONTSIZE=\"12\" LPP=65}{Portrait}");
    for (int page = 1; page <= 50; ++page) {
        markup += QStringLiteral("{ALIGN=Center}{B}{FONT SIZE=18}Statistics{/FONT}\r\nSeason 2026\r\n"
                                 "{/ALIGN}{/FONT}{/B}{FONT SIZE=10}Dec 13, 2026{GOTO LEFT=0}{LINE Dir=E LEN=11in}\r\n");
        for (int line = 0; line < 55; ++line) {
            markup += QStringLiteral("Player %1{ALIGN=CENTER}").arg(line);
            for (int column = 0; column < 20; ++column) {
                markup += QStringLiteral("{GOTO LEFT=%1in}%2").arg(2.25 + column * 0.3).arg(line + column);
            }
            markup += QStringLiteral("{/ALIGN}\r\n");
        }
        markup += QStringLiteral("{SPAN TOP=10.25in}{FONT NAME='Arial' SIZE='8'}{ALIGN=Center}Banner{/Align}\r\n"
                                 "{GOTO TOP=0 LEFT=0in}www.tallyvane.example\r\n{GOTO TOP=0}{Align=Right}Page %1"
                                 "{/Align}{/Font}\r\n{/SPAN}{PAGE}")
                      .arg(page);
    }
    return markup;
}

void BM_LayoutFiftyPages(benchmark::State& state)
{
    const QString markup = fiftyPages();
    for (auto _ : state) {
        benchmark::DoNotOptimize(pagerun::layoutMarkup(markup));
    }
}

BENCHMARK(BM_LayoutFiftyPages)->Unit(benchmark::kMillisecond);

void BM_PdfFiftyPages(benchmark::State& state)
{
    const QString markup = fiftyPages();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        const pagerun::Document doc = pagerun::layoutMarkup(markup);
        if (doc.pages.size() != 50 || !pagerun::renderPdf(doc, path)) {
            state.SkipWithError("the report did not render to 50 pages");
            break;
        }
    }
}

BENCHMARK(BM_PdfFiftyPages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
