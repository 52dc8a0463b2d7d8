/*
 * Helpers the roster windows share to build named controls and menus, report database failures and
 * wire list choices. tryChange runs one change under the busy pointer and turns a dao::Error into
 * a showDbError message and a false answer, so callers only branch on the bool. refill and
 * onChoice work as a pair: filling a list with refill reports no choice, while the user's picks
 * reach the onChoice callback.
 */
#include "roster/ui/RosterUi.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVariant>

#include "frame/TextUtil.h"
#include "frame/ui/BusyPointer.h"
#include "platform/dao/Error.h"
#include "platform/ui/FocusChoosesNothing.h"

namespace roster::ui {

void showRuvataId(QLabel* label, const QString& id)
{
    // Blank or zero ids hide the label instead of leaving an empty caption. The shown id is
    // trimmed, so a padded id reads the same as an unpadded one.
    if (id.trimmed().isEmpty() || APPGLOB::gmIsBlankOrZero(id)) {
        label->hide();
        return;
    }
    label->setText(QStringLiteral("RuvataID:  ") + id.trimmed());
    label->show();
}

void showDbError(
    const QString& lead, const dao::Error& e, const QString& title, platform::MsgIcon icon, const QString& lineBreak)
{
    platform::msgBox(lead + lineBreak + e.text(), platform::MsgButtons::Ok, icon, title);
}

bool tryChange(const std::function<void()>& change,
    const QString& lead,
    const QString& title,
    platform::MsgIcon icon,
    const QString& lineBreak)
{
    try {
        // busy is destroyed when the try block is left, whether by return or by the exception, so
        // it has ended before showDbError shows its box.
        APPGLOB::BusyPointer busy;
        change();
    } catch (const dao::Error& e) {
        showDbError(lead, e, title, icon, lineBreak);
        return false;
    }
    return true;
}

bool askYes(const QString& text, const QString& title, platform::MsgButtons buttons)
{
    return platform::msgBox(text, buttons, platform::MsgIcon::Question, title) == platform::MsgAnswer::Yes;
}

QLineEdit* makeBox(QWidget* parent, const char* name, int maxLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(maxLength);
    return box;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // With autoDefault off, a button that takes the focus does not become the default, so Enter
    // still goes to the button set as default, such as cmdOK.
    b->setAutoDefault(false);
    return b;
}

QAction* makeItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(shortcut);
    return a;
}

QMenuBar* makeMenuBar(QWidget* window)
{
    auto* bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("menuBar"));
    // setMenuBar needs the window to have a layout already. frmLeague builds its layout in
    // buildControls before buildMenus calls this.
    window->layout()->setMenuBar(bar);
    return bar;
}

QMenu* makeMenu(QMenuBar* bar, const char* name, const QString& caption)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

QMenu* makeMenu(QMenu* menu, const char* name, const QString& caption)
{
    QMenu* sub = menu->addMenu(caption);
    sub->setObjectName(QLatin1String(name));
    return sub;
}

void setTabChain(std::initializer_list<QWidget*> controls)
{
    QWidget* previous = nullptr;
    // Each control is chained after the one before it: {a, b, c} sets a before b, then b before c.
    // An empty list or a single control sets nothing.
    for (QWidget* w : controls) {
        if (previous) {
            QWidget::setTabOrder(previous, w);
        }
        previous = w;
    }
}

void refill(QListWidget* list, const QStringList& entries)
{
    // The blocker mutes currentRowChanged during the clear and fill, so onChoice's callback never
    // runs for rows the code itself sets. setCurrentRow(-1) then leaves no row current.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(entries);
    list->setCurrentRow(-1);
}

void onChoice(QListWidget* list, const std::function<void()>& chosen)
{
    platform::focusChoosesNothing(*list);
    // itemClicked also fires on the row that is already current, which currentRowChanged would not
    // report. Key moves arrive through currentRowChanged, and a row of -1 (no row current) is
    // ignored.
    QObject::connect(list, &QListWidget::itemClicked, list, [chosen] { chosen(); });
    QObject::connect(list, &QListWidget::currentRowChanged, list, [chosen](int row) {
        if (row >= 0) {
            chosen();
        }
    });
}

} // namespace roster::ui
