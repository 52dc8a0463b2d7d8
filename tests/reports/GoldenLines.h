#pragma once

#include <QStringList>

namespace reportstest {

// Compares a report file's lines with the expected ones; fails with every differing line, numbered,
// so that a golden mismatch reads as a diff.
void expectLines(const QStringList& actual, const QStringList& expected);

} // namespace reportstest
