#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariantList>

#include "maintenance/TypedStatements.h"

// The rows the database browser shows. A table is read in row id order a page at a time as the grid
// asks for its rows, so a table of millions of rows opens at once and costs little memory: a few
// pages of values, and the row ids where the pages read begin and end, from which the next page is
// found (or from the table's end, whichever is nearer). Its values can be changed in place; each
// change writes that one row. A typed text that selects is run whole (each of its statements) and the
// rows of its last statement that returns rows are read, up to a bound, and shown read-only.
class BrowserModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit BrowserModel(QObject* parent = nullptr);

    // Shows the rows of a table of the working database, editable. Throws dao::Error; the rows shown
    // before stay when it fails.
    void showTable(const QString& table);
    // Runs a typed text (maintenance::runTypedStatements) and shows, read-only, the rows of its last
    // statement that returns rows (at most maintenance::TYPED_ROWS_KEPT); answers what the text did.
    // Throws maintenance::TypedError; the rows shown before stay when it fails.
    maintenance::TypedResult showQuery(const QString& text, const maintenance::KeepRunning& keepRunning = {});

    qint64 records() const; // rows of the table or query shown; 0 before any
    qint64 rowsRead() const; // rows read from the file since the table or query was shown

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Writes the typed value (empty text as Null) into the row's column; a value the database
    // refuses is told in a message box and the stored value is shown again.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void stored(); // a value typed into the grid was written

private:
    // The row's values with its row id first; empty when the row is gone.
    const QVariantList& tableRow(int row) const;

    QString m_table; // the table shown, empty for a query
    QStringList m_columns;
    qint64 m_tableRows = 0; // the table's rows when it was shown
    mutable QMap<qint64, qint64> m_anchors; // row ids of grid rows read, by grid row
    QList<QVariantList> m_queryRows; // a query's rows
    // Pages of table rows read (each row its id first), by page number, and the order they were used in (most recent
    // last).
    mutable QHash<qint64, QList<QVariantList>> m_pages;
    mutable QList<qint64> m_pageUse;
    mutable qint64 m_rowsRead = 0;
};
