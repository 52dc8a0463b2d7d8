// The print program at its input bound: the time and the peak memory of a whole run (read, lay out,
// write the PDF or refuse) on a file of pagerun::MAX_MARKUP_BYTES, for real reports and for junk.
// Each figure is also given as its share of the limits any file must stay within: a minute and 1 GB.
#include <chrono>
#include <functional>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "pagerun/PageModel.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every input begins with this set-up tag, and atTheBound starts each file from it, so its bytes
// count toward the bound.
const QByteArray SETUP = "{INIT  TOP=0.7in BOTTOM=0.7in LEFT=0.5in RIGHT=0.5in FONTNAME=\"Arial\" FONTSIZE=\"12\" "
                         "LPP=65}{Portrait}";

// A page of the densest report the program writes: a statistics table of 55 lines of 20 columns.
QByteArray statisticsPage(int page)
{
    QByteArray markup = "{ALIGN=Center}{B}{FONT SIZE=18}Statistics{/FONT}\r\nSeason 2026\r\n{/ALIGN}{/FONT}{/B}"
                        "{FONT SIZE=10}Dec 13, 2026{GOTO LEFT=0}{LINE Dir=E LEN=11in}\r\n";
    for (int line = 0; line < 55; ++line) {
        markup += "Player " + QByteArray::number(line) + "{ALIGN=CENTER}";
        for (int column = 0; column < 20; ++column) {
            // Twenty placed cells per line, each left edge 0.3in past the one before, starting at
            // 2.25in: column 3 sits at 2.25 + 3 × 0.3 = 3.15in, and its cell holds line + column.
            markup
                += "{GOTO LEFT=" + QByteArray::number(2.25 + column * 0.3) + "in}" + QByteArray::number(line + column);
        }
        markup += "{/ALIGN}\r\n";
    }
    // The footer span and the page break close every page, so atTheBound adds whole pages only.
    return markup
        + "{SPAN TOP=10.25in}{FONT NAME='Arial' SIZE='8'}{ALIGN=Center}Banner{/Align}\r\n{GOTO TOP=0 "
          "LEFT=0in}www.tallyvane.example\r\n{GOTO TOP=0}{Align=Right}Page "
        + QByteArray::number(page) + "{/Align}{/Font}\r\n{/SPAN}{PAGE}";
}

// A page of a plain report: 60 lines of text, as the play log writes them.
QByteArray textPage(int page)
{
    QByteArray markup;
    for (int line = 0; line < 60; ++line) {
        // The same line sixty times, with only the page number changing, so a page grows by a byte
        // per line when that number gains a digit.
        markup += "Inning " + QByteArray::number(page) + ": Smith singled to left; Brown scored from second base.\r\n";
    }
    return markup + "{PAGE}";
}

// The set-up tag and whole units up to the bound.
QByteArray atTheBound(const std::function<QByteArray(int)>& unit)
{
    QByteArray markup = SETUP;
    // Units are numbered from 1 and appended until the next one would pass MAX_MARKUP_BYTES; that
    // unit is dropped and the loop returns, so the file holds the set-up and whole units only and
    // may fall short of the bound by less than one unit.
    for (int i = 1;; ++i) {
        const QByteArray next = unit(i);
        if (markup.size() + next.size() > pagerun::MAX_MARKUP_BYTES) {
            return markup;
        }
        markup += next;
    }
}

QByteArray repeated(const QByteArray& unit)
{
    // The unit's number is ignored: the same bytes are repeated up to the bound.
    return atTheBound([&unit](int) { return unit; });
}

void BM_PagerunAtTheBound(benchmark::State& state, const std::function<QByteArray()>& make)
{
    QTemporaryDir dir;
    const QString input = QDir(dir.path()).filePath(QStringLiteral("report.TMP"));
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("report.pdf"));
    {
        QFile file(input);
        // The input is written once, before any timing, inside its own scope so the file is closed
        // before the child reads it.
        if (!file.open(QIODevice::WriteOnly) || file.write(make()) < 0) {
            state.SkipWithError("the input could not be written");
            return;
        }
    }
    double seconds = 0;
    double peakMb = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Each iteration runs the program in a forked child, so its time and peak memory are
        // measured apart from the benchmark process; the child switches to the offscreen platform,
        // runs TV_PAGERUN on the input with --pdf, and exits with 127 where execl fails.
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::execl(TV_PAGERUN,
                TV_PAGERUN,
                QFile::encodeName(input).constData(),
                "--pdf",
                QFile::encodeName(pdf).constData(),
                static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        rusage usage {};
        ::wait4(child, &status, 0, &usage);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // On Linux, ru_maxrss is the child's peak resident size in kilobytes, so dividing by 1024
        // gives MB: 524,288 gives 512 MB.
        peakMb = double(usage.ru_maxrss) / 1024;
        // The wall time from fork to reap is the iteration's time, as UseManualTime in atTheBound
        // requires.
        state.SetIterationTime(seconds);
        // Only an exit code of 0 or 1 lets the runs go on; a signal, the 127 of a failed execl, or
        // any other code stops the benchmark.
        if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 1)) {
            state.SkipWithError("pagerun did not end with a PDF or a message");
            break;
        }
        // The PDF is removed so that each run writes it afresh.
        QFile::remove(pdf);
    }
    // With one iteration per repetition, these counters hold that iteration's figures: of_a_minute
    // 0.5 means 30 seconds, and of_1GB 0.25 means 256 MB.
    state.counters["peak_MB"] = peakMb;
    state.counters["of_a_minute"] = seconds / 60;
    state.counters["of_1GB"] = peakMb / 1024;
}

void atTheBound(benchmark::internal::Benchmark* b)
{
    // Each run is one iteration, repeated three times, with only the aggregates reported, timed by
    // the manual time above and shown in seconds.
    b->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseManualTime()->Unit(benchmark::kSecond);
}

BENCHMARK_CAPTURE(BM_PagerunAtTheBound, statistics_report, [] {
    return atTheBound(statisticsPage);
})->Apply(atTheBound);
BENCHMARK_CAPTURE(BM_PagerunAtTheBound, text_report, [] { return atTheBound(textPage); })->Apply(atTheBound);
BENCHMARK_CAPTURE(BM_PagerunAtTheBound, nul_bytes, [] { return repeated(QByteArray(1, '\0')); })->Apply(atTheBound);
BENCHMARK_CAPTURE(BM_PagerunAtTheBound, one_endless_line, [] { return repeated("x"); })->Apply(atTheBound);
BENCHMARK_CAPTURE(BM_PagerunAtTheBound, line_breaks, [] { return repeated("x\r\n"); })->Apply(atTheBound);
// Each line places 150 one-letter texts at left edges 0.05in apart, the last at 149 × 0.05 =
// 7.45in, and a line break ends the line.
BENCHMARK_CAPTURE(BM_PagerunAtTheBound, placed_texts, [] {
    QByteArray line;
    for (int i = 0; i < 150; ++i) {
        line += "{GOTO LEFT=" + QByteArray::number(i * 0.05) + "in}x";
    }
    return repeated(line + "\r\n");
})->Apply(atTheBound);
BENCHMARK_CAPTURE(BM_PagerunAtTheBound, rules, [] { return repeated("{LINE DIR=E LEN=1in}x"); })->Apply(atTheBound);
BENCHMARK_CAPTURE(BM_PagerunAtTheBound, narrow_span, [] {
    // Each unit is a span 0.1in wide holding 3,000 letters with no break.
    return repeated("{SPAN TOP=1in LEFT=1in WIDTH=0.1in}" + QByteArray(3000, 'x') + "{/SPAN}");
})->Apply(atTheBound);
BENCHMARK_CAPTURE(BM_PagerunAtTheBound, unknown_tags_in_a_narrow_span, [] {
    // The first unit opens one narrow span and then places {q}, and every later unit adds another
    // {q}, up to the bound.
    return atTheBound([](int i) { return QByteArray(i == 1 ? "{SPAN TOP=1in LEFT=1in WIDTH=0.1in}{q}" : "{q}"); });
})->Apply(atTheBound);

} // namespace

BENCHMARK_MAIN();
