/*
 * Reads a laid-out page model the way text appears in print, to judge where items sit and whether
 * a shortened label fits a name. Text items are grouped into lines by height and ordered across,
 * and an item's right end is found from its drawn width. Labels use ~ to mark left-out characters;
 * couldStandFor splits the label at the marks and partsFit searches the name for the kept parts in
 * order.
 */
#include "PrintedText.h"

#include <algorithm>
#include <cmath>

#include "platform/TextWidth.h"

namespace reportstest {

std::vector<std::vector<const pagerun::Item*>> printedLines(const pagerun::Page& page)
{
    std::vector<std::vector<const pagerun::Item*>> lines;
    for (const pagerun::Item& item : page.items) {
        if (item.kind != pagerun::Item::Kind::Text) {
            continue;
        }
        auto line = std::find_if(
            lines.begin(), lines.end(), [&item](const auto& l) { return std::abs(l.front()->y - item.y) < 1e-6; });
        if (line == lines.end()) {
            // Pointers into page.items, usable while that page lives and its items are not
            // changed.
            lines.push_back({&item});
        } else {
            line->push_back(&item);
        }
    }
    for (auto& line : lines) {
        // Items at equal x may end up in either order.
        std::sort(line.begin(), line.end(), [](const pagerun::Item* a, const pagerun::Item* b) { return a->x < b->x; });
    }
    return lines;
}

namespace {

// Whether the kept parts from `part` on can be found in name from `from` on, each mark between two
// of them leaving out at least one character, the last reaching the name's end unless cutAtEnd.
bool partsFit(const QStringList& parts, qsizetype part, const QString& name, qsizetype from, bool cutAtEnd)
{
    const QString& kept = parts.at(part);
    const bool last = part + 1 == parts.size();
    // Each occurrence is tried in turn, so a later one can fit where an earlier one fails.
    for (qsizetype at = name.indexOf(kept, from); at >= 0; at = name.indexOf(kept, at + 1)) {
        const qsizetype end = at + kept.size();
        // Starting the next search at end + 1 leaves out at least one character; the last part
        // must stop short of the name's end when cutAtEnd, and reach it exactly otherwise.
        if (last ? (end < name.size()) == cutAtEnd : partsFit(parts, part + 1, name, end + 1, cutAtEnd)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool couldStandFor(const QString& label, const QString& name)
{
    if (label == name) {
        return true;
    }
    if (!label.contains(u'~') || label == QStringLiteral("~")) {
        return false;
    }
    // "Jo~n" stands for "Johnson": it starts with "Jo" and the "n" at index 6 ends the name, while
    // the "n" at 3 does not.
    QStringList parts = label.split(u'~');
    const bool cutAtStart = parts.front().isEmpty();
    const bool cutAtEnd = parts.back().isEmpty();
    if (cutAtStart) {
        parts.removeFirst();
    }
    if (cutAtEnd) {
        parts.removeLast();
    }
    // An inner empty part, as in "a~~b", is rejected.
    if (parts.isEmpty() || parts.contains(QString())) {
        return false;
    }
    if (!cutAtStart) {
        // The first kept part is the name's start.
        return name.startsWith(parts.front())
            && (parts.size() == 1 ? name.size() > parts.front().size() && cutAtEnd
                                  : partsFit(parts, 1, name, parts.front().size() + 1, cutAtEnd));
    }
    // Searching from 1 leaves out at least one leading character: "~son" fits "Johnson" but not
    // "son".
    return partsFit(parts, 0, name, 1, cutAtEnd);
}

double rightEdge(const pagerun::Item& item)
{
    double width = 0;
    for (const pagerun::TextRun& run : item.runs) {
        // Each run is measured by its text, size and boldness alone.
        width += platform::drawnWidthInches(run.text, run.pointSize, run.bold);
    }
    switch (item.align) {
    case pagerun::Align::Left:
        return item.x + width;
    case pagerun::Align::Center:
        return item.x + width / 2;
    case pagerun::Align::Right:
        break;
    }
    return item.x;
}

} // namespace reportstest
