/*
 * A modal, fixed-size editor of one game's comments. Form_Load runs inside the constructor: it
 * takes the caption and stored text from the game. OK stores the box's text through
 * saveGameComments and leaves the dialog open, while Cancel closes it. A database error is
 * reported by tell with the action and the error text, under the Game Comments title.
 */
#include "ingame/ui/frmComments.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/ui/AppGlobUi.h"
#include "ingame/GameComments.h"
#include "platform/MsgBox.h"
#include "platform/dao/Error.h"

namespace {

const QString TITLE = QStringLiteral("Game Comments");

// The action, a line break, then the error's own text, shown in an exclamation box with only OK.
void tell(const QString& action, const dao::Error& e)
{
    platform::msgBox(action + u'\n' + e.text(), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, TITLE);
}

} // namespace

frmComments::frmComments(qint32 gameId, QWidget* parent)
    : QDialog(parent)
    , m_gameId(gameId)
{
    setObjectName(QStringLiteral("frmComments"));
    setWindowTitle(TITLE);
    setModal(true);

    txtComments = new QPlainTextEdit(this);
    txtComments->setObjectName(QStringLiteral("txtComments"));
    txtComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtComments->setTabChangesFocus(true); // Tab goes on to the buttons; Enter starts a new line
    cmdOK = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmComments::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmComments::cmdCancel_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(txtComments, 1);
    top->addLayout(buttons);
    resize(480, 260);
    setFixedSize(size());
    APPGLOB::gmCenterForm(this);
    Form_Load();
}

void frmComments::Form_Load()
{
    try {
        // A game without a caption keeps the Game Comments title, and one without stored comments
        // leaves the box empty. A failure in either read stops the load and is reported.
        if (const auto caption = ingame::gameCommentsCaption(m_gameId)) {
            setWindowTitle(*caption);
        }
        if (const auto comments = ingame::loadGameComments(m_gameId)) {
            txtComments->setPlainText(*comments);
        }
    } catch (const dao::Error& e) {
        tell(QStringLiteral("Could not load the game's comments."), e);
    }
}

void frmComments::cmdOK_Click()
{
    try {
        // A false result means the game row is gone. In every case, saved or not, the dialog stays
        // open with the typed text, so OK can be pressed again.
        if (!ingame::saveGameComments(m_gameId, txtComments->toPlainText())) {
            platform::msgBox(QStringLiteral("The game is no longer in the database; the comments were not saved."),
                platform::MsgButtons::Ok,
                platform::MsgIcon::Exclamation,
                TITLE);
        }
    } catch (const dao::Error& e) {
        tell(QStringLiteral("Could not save the game's comments."), e);
    }
}

void frmComments::cmdCancel_Click()
{
    // Cancel only closes: text typed since the last OK is not stored.
    reject();
}
