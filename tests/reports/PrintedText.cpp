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
            lines.push_back({&item});
        } else {
            line->push_back(&item);
        }
    }
    for (auto& line : lines) {
        std::sort(line.begin(), line.end(), [](const pagerun::Item* a, const pagerun::Item* b) { return a->x < b->x; });
    }
    return lines;
}

bool couldStandFor(const QString& label, const QString& name)
{
    const bool before = label.startsWith(u'~');
    const bool after = label.size() > 1 && label.endsWith(u'~');
    const QString core = label.mid(before ? 1 : 0, label.size() - (before ? 1 : 0) - (after ? 1 : 0));
    for (qsizetype at = name.indexOf(core); at >= 0; at = name.indexOf(core, at + 1)) {
        if ((at > 0) == before && (at + core.size() < name.size()) == after) {
            return true;
        }
    }
    return false;
}

double rightEdge(const pagerun::Item& item)
{
    double width = 0;
    for (const pagerun::TextRun& run : item.runs) {
        width += platform::textWidthInches(run.text, run.pointSize, run.bold);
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
