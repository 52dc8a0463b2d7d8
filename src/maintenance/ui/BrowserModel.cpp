#include "maintenance/ui/BrowserModel.h"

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
    const dao::Statement head(
        APPGLOB::gDatabase, QStringLiteral("SELECT * FROM ") + quoted(table) + QStringLiteral(" WHERE 0"));
    std::vector<qint64> rowids;
    dao::Statement ids(APPGLOB::gDatabase,
        QStringLiteral("SELECT _rowid_ FROM ") + quoted(table) + QStringLiteral(" ORDER BY _rowid_"));
    while (ids.step()) {
        rowids.push_back(ids.value(0).toLongLong());
    }
    beginResetModel();
    m_table = table;
    m_columns = columnNames(head);
    m_rowids = std::move(rowids);
    m_queryRows.clear();
    m_pages.clear();
    m_pageUse.clear();
    m_rowsRead = 0;
    endResetModel();
}

void BrowserModel::showQuery(const QString& sql)
{
    dao::Statement st(APPGLOB::gDatabase, sql);
    QList<QVariantList> rows;
    while (st.step()) {
        rows << st.row();
    }
    beginResetModel();
    m_table.clear();
    m_columns = columnNames(st);
    m_rowids.clear();
    m_queryRows = std::move(rows);
    m_pages.clear();
    m_pageUse.clear();
    m_rowsRead = m_queryRows.size();
    endResetModel();
}

qint64 BrowserModel::records() const
{
    return m_table.isEmpty() ? m_queryRows.size() : qint64(m_rowids.size());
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

// The page holding the row, read when it is not kept; the least recently used page makes room.
// A row deleted since the table was shown comes back empty.
const QVariantList& BrowserModel::tableRow(int row) const
{
    static const QVariantList gone;
    const qint64 page = row / PAGE_ROWS;
    auto it = m_pages.find(page);
    if (it == m_pages.end()) {
        const size_t first = size_t(page * PAGE_ROWS);
        const size_t end = std::min(m_rowids.size(), first + size_t(PAGE_ROWS));
        QList<QVariantList> rows(qsizetype(end - first));
        try {
            dao::Statement st(APPGLOB::gDatabase,
                QStringLiteral("SELECT _rowid_, * FROM ") + quoted(m_table)
                    + QStringLiteral(" WHERE _rowid_ BETWEEN ? AND ? ORDER BY _rowid_"));
            st.bindAll({m_rowids[first], m_rowids[end - 1]});
            size_t at = first;
            while (st.step() && at < end) {
                const qint64 rowid = st.value(0).toLongLong();
                while (at < end && m_rowids[at] < rowid) {
                    ++at;
                }
                if (at < end && m_rowids[at] == rowid) {
                    QVariantList values = st.row();
                    values.removeFirst();
                    rows[qsizetype(at - first)] = std::move(values);
                    ++m_rowsRead;
                }
            }
        } catch (const dao::Error&) {
            // The table changed under the grid (dropped or altered by a statement): its rows show empty.
        }
        if (m_pages.size() >= PAGES_KEPT) {
            m_pages.remove(m_pageUse.takeFirst());
        }
        it = m_pages.insert(page, std::move(rows));
    } else {
        m_pageUse.removeOne(page);
    }
    m_pageUse << page;
    const QList<QVariantList>& rows = it.value();
    return rows.at(row - page * PAGE_ROWS);
}

QVariant BrowserModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    const QVariantList& row = m_table.isEmpty() ? m_queryRows.at(index.row()) : tableRow(index.row());
    return display(row.value(index.column()));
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
    const qint64 rowid = m_rowids[size_t(index.row())];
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
