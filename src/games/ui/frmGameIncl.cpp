/*
 * Collects the game list's earliest date and status limit. The constructor builds the form and
 * preselects the status it was given. The first programmatic show places the dialog. OK checks the
 * date and keeps both answers before accepting; Cancel clears them before rejecting. The caller
 * reads date() and status() once the dialog closes. Until OK, the date stays empty and the status
 * stays the one passed in.
 */
#include "games/ui/frmGameIncl.h"

#include <optional>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include "frame/GameStatus.h"
#include "frame/TextUtil.h"
#include "frame/ui/AppGlobUi.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "platform/ui/Beep.h"
#include "roster/LineUp.h"
#include "roster/ui/RosterUi.h"

frmGameIncl::frmGameIncl(const QString& date, const QString& status, bool searchMode, QWidget* parent)
    : QDialog(parent)
    , m_searchMode(searchMode)
    , m_status(status)
{
    setObjectName(QStringLiteral("frmGameIncl"));
    setWindowTitle(QStringLiteral("Include Games"));
    Label1 = new QLabel(QStringLiteral("Include Games After This Date:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtDate = roster::ui::makeBox(this, "txtDate", 10);
    txtDate->setText(date);
    Label2 = new QLabel(QStringLiteral("Include Games of This Status:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    cboStatus = new QComboBox(this);
    cboStatus->setObjectName(QStringLiteral("cboStatus"));
    cboStatus->addItems({QStringLiteral("All"),
        frame::gameStatusText(frame::GameStatus::Sched),
        frame::gameStatusText(frame::GameStatus::InProg),
        frame::gameStatusText(frame::GameStatus::Final)});
    // A status that is not among the items makes findText return -1, so nothing is selected and OK
    // would give an empty status.
    cboStatus->setCurrentIndex(cboStatus->findText(status, Qt::MatchExactly));
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = roster::ui::makeButton(this, "Command2", QStringLiteral("&Cancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtDate, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(cboStatus, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    grid->addLayout(buttons, 2, 0, 1, 2);
    roster::ui::setTabChain({txtDate, cboStatus, Command1, Command2});
    txtDate->setFocus();

    connect(Command1, &QPushButton::clicked, this, &frmGameIncl::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmGameIncl::Command2_Click);
}

QString frmGameIncl::date() const
{
    return m_date;
}

QString frmGameIncl::status() const
{
    return m_status;
}

void frmGameIncl::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows that come from the window system, such as a restore after minimizing, leave the
    // position alone, so only the opening show places the dialog.
    if (event->spontaneous()) {
        return;
    }
    if (m_searchMode || !parentWidget()) {
        APPGLOB::gmCenterForm(this);
    } else {
        const QPoint corner = parentWidget()->window()->frameGeometry().topLeft();
        // Places the dialog's top-left 1500 twips right of and 300 twips below the top-left corner
        // of the opener's window frame.
        move(corner + QPoint(platform::twipsToPixels(1500), platform::twipsToPixels(300)));
    }
    // The box that has the focus shows its whole text selected, ready to be typed over.
    QTimer::singleShot(0, this, [] { APPGLOB::gmSelectActiveText(); });
}

void frmGameIncl::Command1_Click()
{
    const QString typed = roster::trimmedRight(txtDate->text());
    std::optional<QString> day;
    // A box that is empty after trimming the right means no date limit, so no check is made and OK
    // stores an empty date.
    if (!typed.isEmpty()) {
        day = APPGLOB::gmFixDateYear(typed);
        // The dialog stays open on a date that cannot be completed, with the box selected to be
        // typed over.
        if (!day) {
            platform::beep();
            platform::msgBox(QStringLiteral("Invalid Date Entered"));
            txtDate->setFocus();
            txtDate->selectAll();
            return;
        }
    }
    m_date = day.value_or(QString());
    m_status = cboStatus->currentText();
    accept();
}

void frmGameIncl::Command2_Click()
{
    // Clearing both answers lets the caller tell Cancel apart from OK.
    m_date.clear();
    m_status.clear();
    reject();
}
