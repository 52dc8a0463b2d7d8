#pragma once

#include <functional>
#include <initializer_list>

#include <QKeySequence>
#include <QString>
#include <QStringList>

#include "platform/MsgBox.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QWidget;

namespace dao {
class Error;
}

// Small pieces the team, player and line-up windows share.
namespace roster::ui {

// Shows "RuvataID:  " and the id without its blanks, or hides the label when the id is blank or "0".
void showRuvataId(QLabel* label, const QString& id);

// A database failure as the windows report it: the sentence naming the action, a line break, the
// error's number and description.
void showDbError(const QString& lead,
    const dao::Error& e,
    const QString& title,
    platform::MsgIcon icon = platform::MsgIcon::Exclamation,
    const QString& lineBreak = QStringLiteral("\r\n"));

// Runs one change of the database under the busy pointer; a database failure is shown as
// showDbError does and answers false.
bool tryChange(const std::function<void()>& change,
    const QString& lead,
    const QString& title,
    platform::MsgIcon icon = platform::MsgIcon::Exclamation,
    const QString& lineBreak = QStringLiteral("\r\n"));

// Asks a Yes/No question with the question icon (Yes the default button unless buttons say
// otherwise); true on Yes.
bool askYes(const QString& text, const QString& title, platform::MsgButtons buttons = platform::MsgButtons::YesNo);

// Controls named as their members: a line edit with its character limit, a button that is never
// the default by taking the focus, a menu item with its shortcut.
QLineEdit* makeBox(QWidget* parent, const char* name, int maxLength);
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption);
QAction* makeItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {});

// The window's menu bar, above its layout, and a menu on it (or a submenu of a menu), named as their
// members.
QMenuBar* makeMenuBar(QWidget* window);
QMenu* makeMenu(QMenuBar* bar, const char* name, const QString& caption);
QMenu* makeMenu(QMenu* menu, const char* name, const QString& caption);

// The tab order of the controls, in the order given.
void setTabChain(std::initializer_list<QWidget*> controls);

// Fills the list with the entries, none selected, without reporting a choice.
void refill(QListWidget* list, const QStringList& entries);

// Calls chosen when the user picks an entry with the mouse (also the one already current) or the keys;
// the keyboard entering the list picks nothing.
void onChoice(QListWidget* list, const std::function<void()>& chosen);

} // namespace roster::ui
