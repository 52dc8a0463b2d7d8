#include "maintenance/ui/frmBrowser.h"

#include <algorithm>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

#include "frame/AppGlob.h"
#include "frame/ui/AppGlobUi.h"
#include "maintenance/BoardGameReload.h"
#include "platform/MsgBox.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"

namespace {

constexpr int TWIPS_PER_PIXEL = 15;

int px(int twips)
{
    return twips / TWIPS_PER_PIXEL;
}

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

} // namespace

frmBrowser::frmBrowser(std::function<void(qint32)> loadGame, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_loadGame(std::move(loadGame))
{
    setObjectName(QStringLiteral("frmBrowser"));
    setWindowTitle(QStringLiteral("Tech Support File Browser"));
    Label1 = new QLabel(QStringLiteral("Table"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cboTables = new QComboBox(this);
    cboTables->setObjectName(QStringLiteral("cboTables"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    txtQuery = new QTextEdit(this);
    txtQuery->setObjectName(QStringLiteral("txtQuery"));
    txtQuery->setAcceptRichText(false);
    cmdQuery = new QPushButton(QStringLiteral("Issue Query"), this);
    cmdQuery->setObjectName(QStringLiteral("cmdQuery"));

    // The design sizes, widened where this font needs more for the caption to read whole.
    const auto atLeastHint = [](QWidget* w, int width, int height) {
        return QSize(std::max(width, w->sizeHint().width()), std::max(height, w->sizeHint().height()));
    };
    Label1->setGeometry(QRect(QPoint(px(120), px(150)), atLeastHint(Label1, px(405), px(195))));
    cboTables->setGeometry(px(840), px(120), px(4455), px(315));
    cmdClose->setGeometry(px(5520), px(50), px(1095), px(375));
    lblCaption->setGeometry(px(135), px(480), px(6495), 18);
    DBGrid1->setGeometry(px(135), px(480) + 18, px(6495), px(4110) - 18);
    txtQuery->setGeometry(px(120), px(4680), px(5655), px(735));
    cmdQuery->setGeometry(QRect(QPoint(px(5880), px(4680)), atLeastHint(cmdQuery, px(700), px(735))));
    resize(px(6690), px(5505));
    setAttribute(Qt::WA_DeleteOnClose);

    connect(cboTables, &QComboBox::activated, this, [this] { cboTables_Click(); });
    connect(cmdQuery, &QPushButton::clicked, this, &frmBrowser::cmdQuery_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(DBGrid1, &QTableWidget::itemChanged, this, &frmBrowser::cellChanged);

    APPGLOB::gmCenterForm(this);
    fmLoadTableList();
    cboTables->setCurrentIndex(-1);
}

void frmBrowser::fmLoadTableList()
{
    cboTables->clear();
    QStringList names;
    try {
        for (const QVariantList& row : APPGLOB::gDatabase.queryRows(
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"))) {
            names << row.value(0).toString();
        }
    } catch (const dao::Error& e) {
        platform::msgBox(QStringLiteral("Error #%1 Opening Table\r\n").arg(e.number()) + e.description());
    }
    names << QStringLiteral("sqlite_master");
    const auto own = [](const QString& name) {
        return name.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive);
    };
    for (const QString& name : names) {
        if (!own(name)) {
            cboTables->addItem(name);
        }
    }
    for (const QString& name : names) {
        if (own(name)) {
            cboTables->addItem(name);
        }
    }
}

void frmBrowser::fill(const QString& sql, bool editable)
{
    dao::Statement st(APPGLOB::gDatabase, sql);
    QList<QVariantList> rows;
    while (st.step()) {
        rows << st.row();
    }
    m_filling = true;
    DBGrid1->clear();
    const int first = editable ? 1 : 0; // a table's rows are read with their row id first
    DBGrid1->setColumnCount(st.columnCount() - first);
    QStringList headers;
    for (int c = first; c < st.columnCount(); ++c) {
        headers << st.columnName(c);
    }
    DBGrid1->setHorizontalHeaderLabels(headers);
    DBGrid1->setRowCount(int(rows.size()));
    m_rowids.clear();
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantList& row = rows.at(r);
        if (editable) {
            m_rowids << row.value(0).toLongLong();
        }
        for (int c = first; c < row.size(); ++c) {
            auto* item = new QTableWidgetItem(display(row.at(c)));
            if (!editable) {
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            }
            DBGrid1->setItem(r, c - first, item);
        }
    }
    m_rowCount = rows.size();
    m_filling = false;
}

void frmBrowser::cboTables_Click()
{
    const QString table = cboTables->currentText();
    if (table.isEmpty()) {
        return;
    }
    try {
        // The name is one of the database's own, quoted as an identifier.
        fill(QStringLiteral("SELECT _rowid_, * FROM ") + quoted(table), true);
        m_table = table;
    } catch (const dao::Error& e) {
        platform::msgBox(QStringLiteral("Error #%1 Opening Table\r\n").arg(e.number()) + e.description());
        return;
    }
    lblCaption->setText(table + QStringLiteral(" : ") + QString::number(m_rowCount) + QStringLiteral(" Records "));
}

void frmBrowser::cmdQuery_Click()
{
    const QString text = txtQuery->toPlainText();
    try {
        if (text.trimmed().toUpper().startsWith(QStringLiteral("SELECT"))) {
            fill(text, false);
            m_table.clear();
            lblCaption->setText(QString::number(m_rowCount) + QStringLiteral(" Records ") + text);
        } else {
            if (text.trimmed().isEmpty()) {
                throw dao::Error(1, QStringLiteral("There is no statement to run."));
            }
            APPGLOB::gDatabase.execute(text);
            const int affected = APPGLOB::gDatabase.changes();
            lblCaption->setText(cboTables->currentText() + QStringLiteral(" : ") + QString::number(m_rowCount)
                + QStringLiteral(" Records : ") + QString::number(affected) + QStringLiteral(" records affected."));
            maintenance::reloadBoardGame(m_loadGame);
        }
    } catch (const dao::Error& e) {
        platform::msgBox(QStringLiteral("Error #%1 Executing Query\r\n").arg(e.number()) + e.description(),
            platform::MsgButtons::Ok,
            platform::MsgIcon::None,
            QStringLiteral("Error Executing Query"));
    }
}

void frmBrowser::cellChanged(QTableWidgetItem* item)
{
    if (m_filling || m_table.isEmpty() || item->row() >= m_rowids.size()) {
        return;
    }
    const QString column = DBGrid1->horizontalHeaderItem(item->column())->text();
    const QString typed = item->text();
    const QVariant value = typed.isEmpty() ? QVariant() : QVariant(typed);
    try {
        APPGLOB::gDatabase.execute(QStringLiteral("UPDATE ") + quoted(m_table) + QStringLiteral(" SET ")
                + quoted(column) + QStringLiteral(" = ? WHERE _rowid_ = ?"),
            {value, m_rowids.at(item->row())});
    } catch (const dao::Error& e) {
        platform::msgBox(QStringLiteral("Error #%1 Updating Record\r\n").arg(e.number()) + e.description());
        // Show what is stored again.
        m_filling = true;
        item->setText(display(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT ") + quoted(column)
                + QStringLiteral(" FROM ") + quoted(m_table) + QStringLiteral(" WHERE _rowid_ = ?"),
            {m_rowids.at(item->row())})));
        m_filling = false;
        return;
    }
    maintenance::reloadBoardGame(m_loadGame);
}

// The grid and the statement box follow the window's size; nothing shrinks below 10 twips.
void frmBrowser::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const qint64 w = qint64(width()) * TWIPS_PER_PIXEL;
    const qint64 h = qint64(height()) * TWIPS_PER_PIXEL;
    const auto at = [](qint64 twips) {
        return int(std::max<qint64>(twips, 10) / TWIPS_PER_PIXEL);
    };
    const auto tw = [](int pixels) {
        return qint64(pixels) * TWIPS_PER_PIXEL;
    };
    cmdClose->move(at(w - tw(cmdClose->width()) - 5), cmdClose->y());
    cboTables->resize(at(tw(cmdClose->x()) - tw(cboTables->x()) - 5), cboTables->height());
    const int gridWidth = at(w - 2 * tw(DBGrid1->x()));
    lblCaption->resize(gridWidth, lblCaption->height());
    txtQuery->resize(at(w - tw(txtQuery->x()) - tw(cmdQuery->width()) - 5), txtQuery->height());
    cmdQuery->move(at(w - tw(cmdQuery->width()) - 5), cmdQuery->y());
    txtQuery->move(txtQuery->x(), at(h - tw(txtQuery->height()) - 10));
    cmdQuery->move(cmdQuery->x(), at(h - tw(cmdQuery->height()) - 10));
    DBGrid1->resize(gridWidth, at(tw(txtQuery->y()) - tw(DBGrid1->y()) - 5));
}
