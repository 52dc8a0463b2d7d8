#pragma once

#include <QObject>

class QAbstractButton;
class QWidget;

namespace platform {

// Settles the Alt+letter access keys of one window where a button and a menu of the menu bar share a
// letter: the enabled button takes the key, a disabled or hidden one leaves it to the menu (or to a
// field's caption), and an Alt+letter that runs nothing is dropped, never typed into the field that
// has the focus. Lives as long as the window it is made for.
class AccessKeys : public QObject
{
    Q_OBJECT

public:
    explicit AccessKeys(QWidget& window);
    ~AccessKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The enabled, visible button of the window whose access key is key.
    QAbstractButton* buttonFor(int key) const;
    // Whether an enabled, visible menu of the menu bar or a field's caption has that access key.
    bool othersHave(int key) const;

    QWidget& m_window;
};

} // namespace platform
