/*
 * A modal dialog that previews one game's sheet. The constructor builds the widgets and fills the
 * two heading boxes from the stored report headings. Preview passes the game id and the headings
 * as typed to printGameSheet, and the edited headings go only into that call. Any outcome except
 * NotFound closes the dialog.
 */
#include "reports/ui/frmGameSheet.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "frame/ui/AppGlobUi.h"
#include "frame/ui/BusyPointer.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "reports/FixedReports.h"
#include "reports/GameSheet.h"

frmGameSheet::frmGameSheet(dao::Database& db, qint32 gameId, const QString& info, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_gameId(gameId)
{
    setObjectName(QStringLiteral("frmGameSheet"));
    setWindowTitle(QStringLiteral("Preview Game Sheet"));
    setModal(true);

    lblInfo = new QLabel(info, this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    QFont bold = lblInfo->font();
    bold.setBold(true);
    lblInfo->setFont(bold);
    lblID = new QLabel(QString::number(gameId), this);
    lblID->setObjectName(QStringLiteral("lblID"));
    lblID->hide();
    Label1 = new QLabel(QStringLiteral("Caption"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtCaption = new QLineEdit(this);
    txtCaption->setObjectName(QStringLiteral("txtCaption"));
    Label3 = new QLabel(QStringLiteral("SubCaption"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    txtSubCaption = new QLineEdit(this);
    txtSubCaption->setObjectName(QStringLiteral("txtSubCaption"));
    cmdPrint = new QPushButton(QStringLiteral("&Preview"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* form = new QGridLayout;
    form->addWidget(Label1, 0, 0);
    form->addWidget(txtCaption, 0, 1);
    form->addWidget(Label3, 1, 0);
    form->addWidget(txtSubCaption, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // A read failure leaves both boxes empty instead of stopping the dialog from opening.
    try {
        const reports::Headings headings = reports::setupHeadings(m_db);
        txtCaption->setText(headings.title);
        txtSubCaption->setText(headings.subtitle);
    } catch (const dao::Error&) {
        // The boxes start empty; the user may type the headings.
    }
    // The filter on both boxes selects their whole text when they gain focus, so typing replaces a
    // heading.
    txtCaption->installEventFilter(this);
    txtSubCaption->installEventFilter(this);
    connect(cmdPrint, &QPushButton::clicked, this, &frmGameSheet::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // Width is fixed at 420 while height follows the layout's hint, then the form is centred.
    resize(420, sizeHint().height());
    APPGLOB::gmCenterForm(this);
}

// Never consumes the event: it always passes on to the base filter, so the box still takes focus
// normally.
bool frmGameSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == txtCaption || watched == txtSubCaption)) {
        auto* box = static_cast<QLineEdit*>(watched);
        // After the focus change has settled, so that a mouse click does not undo the selection.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    return QDialog::eventFilter(watched, event);
}

void frmGameSheet::cmdPrint_Click()
{
    // Both buttons are off while printing, so a second click cannot start another print or close
    // the dialog midway.
    cmdPrint->setEnabled(false);
    cmdClose->setEnabled(false);
    reports::GameSheetOutcome outcome = reports::GameSheetOutcome::Failed;
    {
        // The busy cursor is scoped to the print call alone, so it is restored before the buttons
        // come back.
        APPGLOB::BusyPointer busy;
        outcome = reports::printGameSheet(m_db, m_gameId, txtCaption->text(), txtSubCaption->text());
    }
    cmdPrint->setEnabled(true);
    cmdClose->setEnabled(true);
    // NotFound alone keeps the dialog open; every other outcome accepts it.
    if (outcome != reports::GameSheetOutcome::NotFound) {
        accept();
    }
}
