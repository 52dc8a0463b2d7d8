#include "board/ui/frmMain.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "frame/Startup.h"
#include "frame/ui/AppGlobUi.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"

namespace {

constexpr int START_WIDTH_TWIPS = 9600;
constexpr int START_HEIGHT_TWIPS = 7200;
constexpr int HINT_HEIGHT_TWIPS = 405;

} // namespace

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tallyvane"));
    setMinimumSize(platform::twipsToPixels(MIN_WIDTH_TWIPS), platform::twipsToPixels(MIN_HEIGHT_TWIPS));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("picClient"));
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);

    lblExplain = new QLabel(client);
    lblExplain->setObjectName(QStringLiteral("lblExplain"));
    lblExplain->setAlignment(Qt::AlignCenter);
    lblExplain->setFixedHeight(platform::twipsToPixels(HINT_HEIGHT_TWIPS));
    QFont hint(QStringLiteral("Arial"));
    hint.setBold(true);
    lblExplain->setFont(hint);
    layout->addWidget(lblExplain);
    setCentralWidget(client);

    lblgameid = new QLabel(client);
    lblgameid->setObjectName(QStringLiteral("lblgameid"));
    lblgameid->hide();

    txtSomewhereToGetFocus = new QLineEdit(client);
    txtSomewhereToGetFocus->setObjectName(QStringLiteral("txtSomewhereToGetFocus"));
    placeHiddenControls();

    APPGLOB::setCloseDatabaseHook([this] { fmClearGame(); });
}

frmMain::~frmMain()
{
    APPGLOB::setCloseDatabaseHook(nullptr);
}

void frmMain::fmStartupLayout()
{
    // Each size passes through the minimum, as the board's resize handling raises it.
    resize(platform::twipsToPixels(START_WIDTH_TWIPS), height());
    resize(width(), platform::twipsToPixels(START_HEIGHT_TWIPS));
    APPGLOB::gmCenterForm(this);
}

void frmMain::fmExplain(const QString& text, const QString& style)
{
    const QString s = style.toUpper();
    QFont f = lblExplain->font();
    f.setBold(s == u"BOLD");
    lblExplain->setFont(f);
    lblExplain->setText(s == u"CLEAR" ? QString() : text);
}

void frmMain::fmLoadGame(qint32 gameId)
{
    Q_UNUSED(gameId);
}

void frmMain::fmClearGame()
{
    lblgameid->clear();
}

void frmMain::setPendingMoveTest(std::function<bool()> test)
{
    m_pendingMoveTest = std::move(test);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    if (m_pendingMoveTest && m_pendingMoveTest()) {
        platform::msgBox(QStringLiteral("You must complete the play before exiting"));
        event->ignore();
        return;
    }
    if (APPGLOB::gDatabase.isOpen() && !frame::storeCurrentGame(APPGLOB::glCurrentGameID)) {
        platform::msgBox(QStringLiteral("The current game could not be stored in the settings; the next start "
                                        "will not resume it."),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation);
    }
    APPGLOB::gmCloseDatabase();
    event->accept();
    emit closed();
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    placeHiddenControls();
}

void frmMain::placeHiddenControls()
{
    // Entirely outside the client area, so it can hold the focus without being seen.
    txtSomewhereToGetFocus->move(-10 - txtSomewhereToGetFocus->width(), -10 - txtSomewhereToGetFocus->height());
}
