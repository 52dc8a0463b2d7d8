/*
 * Compares two line lists position by position and gathers every mismatch into one test failure.
 */
#include "GoldenLines.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

namespace reportstest {

void expectLines(const QStringList& actual, const QStringList& expected)
{
    std::string diff;
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const QString want = i < expected.size() ? expected.at(i) : QStringLiteral("<none>");
        const QString got = i < actual.size() ? actual.at(i) : QStringLiteral("<none>");
        if (want != got) {
            diff += "line " + std::to_string(i + 1) + "\n  - " + want.toStdString() + "\n  + " + got.toStdString()
                + "\n";
        }
    }
    EXPECT_TRUE(diff.empty()) << diff;
}

} // namespace reportstest
