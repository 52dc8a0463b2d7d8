#pragma once

#include <functional>

#include <QDialog>

class QLabel;

// The about box: the program's title for the current sport, version and build, the system, the
// working folder, the own team's id at the statistics service and the support contacts with a web
// and an e-mail link. Any key or a click on the bare background closes it; a click on the title
// closes it and then opens the database browser.
class frmAboutS : public QDialog
{
    Q_OBJECT

public:
    // openBrowser: opens the database browser (may be empty while none is available).
    explicit frmAboutS(std::function<void()> openBrowser = {}, QWidget* parent = nullptr);

    // Shows the about box modally over parent; when it was closed by a click on its title, the
    // browser is opened afterwards, so that it stands alone.
    static void run(QWidget* parent, const std::function<void()>& openBrowser);

    // Whether the title was clicked to close it.
    bool browserRequested() const;

    QLabel* Label1 = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblWinVer = nullptr;
    QLabel* lblDBPath = nullptr;
    QLabel* lblWinDir = nullptr;
    QLabel* lblTeamID = nullptr;
    QLabel* lblEmailAddr = nullptr;
    QLabel* lblWebAddr = nullptr;

    static const QString SUPPORT_EMAIL;
    static const QString WEB_ADDRESS;
    static const QString SUPPORT_PHONE;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fmShowSystemInfo();
    void setLinkColours(QLabel* hovered);
    void openLink(const QString& target);

    std::function<void()> m_openBrowser;
    bool m_browserRequested = false;
};
