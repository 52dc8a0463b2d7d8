#include "maintenance/ui/BrowserModel.h"

#include <algorithm>

#include "frame/AppGlob.h"
#include "platform/MsgBox.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"

namespace {

constexpr qint64 PAGE_ROWS = 256;
constexpr int PAGES_KEPT = 32;

QString quoted(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString display(const QVariant& v)
{
    if (v.isNull()) {
        return {};
    }
    if (v.userType() == QMetaType::QByteArray) {
        return QStringLiteral("(binary)");
    }
    return v.toString();
}

QStringList columnNames(const dao::Statement& st)
{
    QStringList names;
    for (int c = 0; c < st.columnCount(); ++c) {
        names << st.columnName(c);
    }
    return names;
}

} // namespace

BrowserModel::BrowserModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void BrowserModel::showTable(const QString& table)
{
    // The name is one of the database's own, quoted as an identifier.
    // Prepared as the pages will be read, so that a table without row ids is refused here.
    const dao::Statement head(
        APPGLOB::gDatabase, QStringLiteral("SELECT _rowid_, * FROM ") + quoted(table) + QStringLiteral(" WHERE 0"));
    // Counted from the table's smallest index without reading its rows.
    const qint64 count
        = APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM ") + quoted(table)).toLongLong();
    beginResetModel();
    m_table = table;
    m_columns = columnNames(head).mid(1);
    m_tableRows = count;
    m_anchors.clear();
    m_queryRows.clear();
    m_pages.clear();
    m_pageUse.clear();
    m_rowsRead = 0;
    endResetModel();
}

maintenance::TypedResult BrowserModel::showQuery(const QString& text, const maintenance::KeepRunning& keepRunning)
{
    maintenance::TypedResult result = maintenance::runTypedStatements(text, maintenance::TypedRows::Kept, keepRunning);
    beginResetModel();
    m_table.clear();
    m_columns = result.columns;
    m_tableRows = 0;
    m_anchors.clear();
    m_queryRows = std::move(result.rows);
    m_pages.clear();
    m_pageUse.clear();
    m_rowsRead = m_queryRows.size();
    endResetModel();
    return result;
}

qint64 BrowserModel::records() const
{
    return m_table.isEmpty() ? m_queryRows.size() : m_tableRows;
}

qint64 BrowserModel::rowsRead() const
{
    return m_rowsRead;
}

int BrowserModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(records());
}

int BrowserModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// The page holding the row, read when it is not kept; the least recently used page makes room. The
// page is reached from the nearest grid row whose row id is known, or from the table's start or end,
// skipping the rows between in row id order. A row deleted since the table was shown comes back
// empty.
const QVariantList& BrowserModel::tableRow(int row) const
{
    const qint64 page = row / PAGE_ROWS;
    auto it = m_pages.find(page);
    if (it == m_pages.end()) {
        const qint64 first = page * PAGE_ROWS;
        const qint64 end = std::min(m_tableRows, first + PAGE_ROWS);
        // Forward from the known row at or before the page (or the start), or backward from the one at
        // or after its end (or the table's end): whichever skips fewer rows.
        auto before = m_anchors.upperBound(first);
        const bool fromAnchorBefore = before != m_anchors.begin();
        const qint64 skipForward = fromAnchorBefore ? first - std::prev(before).key() : first;
        const auto after = m_anchors.lowerBound(end - 1);
        const bool fromAnchorAfter = after != m_anchors.end();
        const qint64 skipBackward = fromAnchorAfter ? after.key() - (end - 1) : m_tableRows - end;
        const bool forward = skipForward <= skipBackward;
        QString sql = QStringLiteral("SELECT _rowid_, * FROM ") + quoted(m_table);
        QVariantList params;
        if (forward && fromAnchorBefore) {
            sql += QStringLiteral(" WHERE _rowid_ >= ?");
            params << std::prev(before).value();
        } else if (!forward && fromAnchorAfter) {
            sql += QStringLiteral(" WHERE _rowid_ <= ?");
            params << after.value();
        }
        sql += forward ? QStringLiteral(" ORDER BY _rowid_ LIMIT ? OFFSET ?")
                       : QStringLiteral(" ORDER BY _rowid_ DESC LIMIT ? OFFSET ?");
        params << end - first << (forward ? skipForward : skipBackward);
        QList<QVariantList> rows;
        try {
            dao::Statement st(APPGLOB::gDatabase, sql);
            st.bindAll(params);
            while (st.step()) {
                rows << st.row();
            }
        } catch (const dao::Error&) {
            // The table changed under the grid (dropped or altered by a statement): its rows show empty.
            rows.clear();
        }
        if (!forward) {
            std::reverse(rows.begin(), rows.end());
        }
        m_rowsRead += rows.size();
        if (!rows.isEmpty() && rows.size() == end - first) {
            m_anchors.insert(first, rows.first().value(0).toLongLong());
            m_anchors.insert(end - 1, rows.last().value(0).toLongLong());
        }
        rows.resize(end - first);
        if (m_pages.size() >= PAGES_KEPT) {
            m_pages.remove(m_pageUse.takeFirst());
        }
        it = m_pages.insert(page, std::move(rows));
    } else {
        m_pageUse.removeOne(page);
    }
    m_pageUse << page;
    return it.value().at(row - page * PAGE_ROWS);
}

QVariant BrowserModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    if (m_table.isEmpty()) {
        return display(m_queryRows.at(index.row()).value(index.column()));
    }
    return display(tableRow(index.row()).value(index.column() + 1));
}

QVariant BrowserModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return m_columns.value(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags BrowserModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!m_table.isEmpty()) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

bool BrowserModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || m_table.isEmpty()) {
        return false;
    }
    const QString column = m_columns.value(index.column());
    const QString typed = value.toString();
    const QVariantList& row = tableRow(index.row());
    if (row.isEmpty()) {
        return false; // the row is gone
    }
    const qint64 rowid = row.constFirst().toLongLong();
    bool written = true;
    try {
        APPGLOB::gDatabase.execute(QStringLiteral("UPDATE ") + quoted(m_table) + QStringLiteral(" SET ")
                + quoted(column) + QStringLiteral(" = ? WHERE _rowid_ = ?"),
            {typed.isEmpty() ? QVariant() : QVariant(typed), rowid});
    } catch (const dao::Error& e) {
        platform::msgBox(QStringLiteral("Error #%1 Updating Record\r\n").arg(e.number()) + e.description());
        written = false;
    }
    // The row's page is read again, so the grid shows what is stored.
    const qint64 page = index.row() / PAGE_ROWS;
    m_pages.remove(page);
    m_pageUse.removeOne(page);
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    if (written) {
        emit stored();
    }
    return written;
}
