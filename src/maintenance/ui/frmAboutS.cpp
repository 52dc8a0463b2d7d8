/*
 * Shows a modal about box with the program's name, version and build, system details and support
 * contacts in a two-column grid. The e-mail and web labels act as links: an event filter turns the
 * hovered one white and opens its target on a left click. A left click on the title label closes
 * the box and records a browser request. run waits for the box to close and calls the browser
 * callback only after the box is destroyed. Any key, or a left click on the bare background, also
 * closes it.
 */
#include "maintenance/ui/frmAboutS.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSysInfo>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/ui/AppGlobUi.h"
#include "platform/MsgBox.h"
#include "platform/ui/ShellOpen.h"

const QString frmAboutS::SUPPORT_EMAIL = QStringLiteral("support@tallyvane.example");
const QString frmAboutS::WEB_ADDRESS = QStringLiteral("https://www.tallyvane.example");
const QString frmAboutS::SUPPORT_PHONE = QStringLiteral("(555) 010-0140");

namespace {

QLabel* label(QWidget* parent, const QString& name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    // An empty name leaves the label's object name unset.
    if (!name.isEmpty()) {
        l->setObjectName(name);
    }
    return l;
}

void setColour(QLabel* l, const QColor& colour)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
}

} // namespace

frmAboutS::frmAboutS(std::function<void()> openBrowser, QWidget* parent)
    : QDialog(parent)
    , m_openBrowser(std::move(openBrowser))
{
    setObjectName(QStringLiteral("frmAboutS"));
    setWindowTitle(QStringLiteral("About Tallyvane"));
    setModal(true);
    // Tracking lets mouseMoveEvent arrive without a button held, so moving from a link onto the
    // background turns the link blue again.
    setMouseTracking(true);

    Label1 = label(this, QStringLiteral("Label1"), QStringLiteral("Tallyvane Baseball/Softball"));
    QFont title = Label1->font();
    title.setPointSize(12);
    Label1->setFont(title);
    lblVersion = label(this, QStringLiteral("lblVersion"), QStringLiteral("Version X.XX"));
    lblWinVer = label(this, QStringLiteral("lblWinVer"));
    lblDBPath = label(this, QStringLiteral("lblDBPath"));
    lblWinDir = label(this, QStringLiteral("lblWinDir"));
    lblTeamID = label(this, QStringLiteral("lblTeamID"));
    lblEmailAddr = label(this, QStringLiteral("lblEmailAddr"), SUPPORT_EMAIL);
    lblWebAddr = label(this, QStringLiteral("lblWebAddr"), WEB_ADDRESS);
    for (QLabel* link : {lblEmailAddr, lblWebAddr}) {
        QFont f = link->font();
        f.setUnderline(true);
        link->setFont(f);
        link->setCursor(Qt::PointingHandCursor);
        link->setMouseTracking(true);
        link->installEventFilter(this);
    }
    // The title is filtered only for its click, which closes the box as a browser request.
    Label1->installEventFilter(this);
    // nullptr means no link is hovered, so both start blue.
    setLinkColours(nullptr);

    auto* grid = new QGridLayout(this);
    int row = 0;
    // centred spans both columns. pair puts a right-aligned caption in column 0 and its value in
    // column 1. Both move row on, which they capture by reference.
    const auto centred = [&](QLabel* l) {
        l->setAlignment(Qt::AlignCenter);
        grid->addWidget(l, row++, 0, 1, 2);
    };
    const auto pair = [&](int miscIndex, const QString& caption, QLabel* value) {
        // A negative miscIndex leaves the caption unnamed; 5 names it lblMisc(5).
        QLabel* c = label(this, miscIndex >= 0 ? QStringLiteral("lblMisc(%1)").arg(miscIndex) : QString(), caption);
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(c, row, 0);
        grid->addWidget(value, row++, 1);
    };
    centred(Label1);
    centred(lblVersion);
    centred(label(this, {}, QStringLiteral("Copyright (c) Tallyvane Software.  All rights reserved.")));
    centred(label(this, {}, QStringLiteral("This program is protected by copyright law.")));
    pair(5, QStringLiteral("Operating System:"), lblWinVer);
    pair(15, QStringLiteral("Database Path:"), lblDBPath);
    pair(14, QStringLiteral("Windows Directory:"), lblWinDir);
    pair(3, QStringLiteral("Ruvata Team ID:"), lblTeamID);
    centred(label(this, {}, QStringLiteral("Call (555) 010-0150 for other Tallyvane products.")));
    centred(label(this, {}, QStringLiteral("For technical support :")));
    pair(-1, QStringLiteral("Phone:"), label(this, {}, SUPPORT_PHONE));
    pair(-1, QStringLiteral("Fax:"), label(this, {}, QStringLiteral("(555) 010-0141")));
    pair(-1, QStringLiteral("e-mail:"), lblEmailAddr);
    pair(-1, QStringLiteral("Web Addr:"), lblWebAddr);

    APPGLOB::gmCenterForm(this);
    // The version is shown with two decimals, so 3.5 reads "Version 3.50".
    lblVersion->setText(QStringLiteral("Version ") + QString::number(double(frame::PROGRAM_VERSION), 'f', 2)
        + QStringLiteral("     Build ") + QString::number(frame::PROGRAM_BUILD));
    // Any nonzero giSportType shows Baseball; zero shows Softball.
    Label1->setText(
        APPGLOB::giSportType != 0 ? QStringLiteral("Tallyvane Baseball") : QStringLiteral("Tallyvane Softball"));
    fmShowSystemInfo();
}

void frmAboutS::run(QWidget* parent, const std::function<void()>& openBrowser)
{
    bool browser = false;
    {
        frmAboutS box(openBrowser, parent);
        box.exec();
        browser = box.browserRequested();
    }
    // A request made with an empty callback does nothing.
    if (browser && openBrowser) {
        openBrowser();
    }
}

bool frmAboutS::browserRequested() const
{
    return m_browserRequested;
}

void frmAboutS::fmShowSystemInfo()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lblWinVer->setText(QSysInfo::prettyProductName());
    // Shown as it is: on a case-sensitive file system a lower-cased path names another folder.
    lblDBPath->setText(QDir::toNativeSeparators(QDir::currentPath()));
    // Lower-cased; empty where windir is not set.
    lblWinDir->setText(qEnvironmentVariable("windir").toLower());
    QApplication::restoreOverrideCursor();
    lblTeamID->setText(APPGLOB::gsOwnTeamRuvataID);
}

void frmAboutS::setLinkColours(QLabel* hovered)
{
    const QColor blue(0, 0, 255);
    const QColor white(255, 255, 255);
    setColour(lblWebAddr, hovered == lblWebAddr ? white : blue);
    setColour(lblEmailAddr, hovered == lblEmailAddr ? white : blue);
}

void frmAboutS::openLink(const QString& target)
{
    const platform::ShellTarget opened = platform::shellOpen(target);
    // A failure shows its reason in an exclamation box, and the dialog stays open.
    if (!opened.ok) {
        platform::msgBox(opened.reason, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    }
}

void frmAboutS::keyPressEvent(QKeyEvent* event)
{
    // Any key, not only Escape or Enter, closes the box as accepted, bypassing QDialog's own key
    // handling.
    event->accept();
    accept();
}

void frmAboutS::mouseReleaseEvent(QMouseEvent* event)
{
    // Clicks on a plain label come here too; only the bare background closes the box.
    if (event->button() == Qt::LeftButton && !qobject_cast<QLabel*>(childAt(event->position().toPoint()))) {
        accept();
    }
}

void frmAboutS::mouseMoveEvent(QMouseEvent* event)
{
    // Over the background no link is hovered, so both turn blue. Over a label the filter sets the
    // colours instead.
    if (!qobject_cast<QLabel*>(childAt(event->position().toPoint()))) {
        setLinkColours(nullptr);
    }
    QDialog::mouseMoveEvent(event);
}

bool frmAboutS::eventFilter(QObject* watched, QEvent* event)
{
    // Only left-button releases act. Returning true keeps the handled click from reaching the
    // label.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Label1) {
            m_browserRequested = true;
            accept();
            return true;
        }
        if (watched == lblWebAddr) {
            openLink(WEB_ADDRESS);
            return true;
        }
        if (watched == lblEmailAddr) {
            openLink(QStringLiteral("mailto:") + SUPPORT_EMAIL);
            return true;
        }
    }
    // Entering a link or moving within it makes that link white and the other blue.
    if ((event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
        && (watched == lblWebAddr || watched == lblEmailAddr)) {
        setLinkColours(static_cast<QLabel*>(watched));
    }
    // Every other event goes on to the base class unchanged.
    return QDialog::eventFilter(watched, event);
}
