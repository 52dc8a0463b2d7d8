#include "platform/ui/QtMsgBoxHandler.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace platform {

MsgAnswer QtMsgBoxHandler::show(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    QWidget* owner = QApplication::activeWindow();
    if (owner == nullptr) {
        owner = QApplication::activeModalWidget();
    }
    const QPointer<QWidget> window(owner);
    QMessageBox box(owner);
    box.setWindowTitle(title);
    // Names and file names go into these texts; one that looks like markup is shown as typed.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (icon) {
    case MsgIcon::None:
        break;
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    switch (buttons) {
    case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MsgButtons::YesNoDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MsgButtons::RetryCancel:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    }
    switch (defaultAnswer(buttons)) {
    case MsgAnswer::Ok:
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case MsgAnswer::Cancel:
        box.setDefaultButton(QMessageBox::Cancel);
        break;
    case MsgAnswer::Yes:
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case MsgAnswer::No:
        box.setDefaultButton(QMessageBox::No);
        break;
    case MsgAnswer::Retry:
        box.setDefaultButton(QMessageBox::Retry);
        break;
    }
    const int chosen = box.exec();
    // Without a window manager nobody hands the keyboard back to the window when the box goes: do it
    // here, so that what the caller focuses next is where the user's next key lands.
    if (window && window->isVisible()) {
        window->activateWindow();
    }
    switch (chosen) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    case QMessageBox::Retry:
        return MsgAnswer::Retry;
    default:
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoDefaultNo ? MsgAnswer::No : MsgAnswer::Ok;
    }
}

} // namespace platform
