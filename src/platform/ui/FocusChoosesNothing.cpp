#include "platform/ui/FocusChoosesNothing.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPersistentModelIndex>
#include <QSignalBlocker>

namespace platform {

namespace {

class FocusGuard : public QObject
{
public:
    explicit FocusGuard(QAbstractItemView& view)
        : QObject(&view)
        , m_view(view)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_view || !m_view.selectionModel()) {
            return false;
        }
        if (event->type() == QEvent::KeyPress) {
            return moveFromNothing(*static_cast<QKeyEvent*>(event));
        }
        if (event->type() != QEvent::FocusIn) {
            return false;
        }
        const QPersistentModelIndex before = m_view.currentIndex();
        const QSignalBlocker quiet(&m_view);
        // The view handles the focus itself (frame, editor, input method), then its entry goes back.
        static_cast<QObject&>(m_view).event(event);
        if (m_view.currentIndex() != QModelIndex(before)) {
            m_view.selectionModel()->setCurrentIndex(before, QItemSelectionModel::NoUpdate);
        }
        return true;
    }

private:
    // With no entry current, Qt's views answer every move key with the first entry. End and Page Down
    // go where they say: the view takes the key from its first entry, quietly, and the entry it
    // reaches becomes current as a key in the view makes it. Home and Page Up reach the first entry.
    bool moveFromNothing(QKeyEvent& key)
    {
        if ((key.key() != Qt::Key_End && key.key() != Qt::Key_PageDown) || m_view.currentIndex().isValid()) {
            return false;
        }
        QItemSelectionModel& selection = *m_view.selectionModel();
        QModelIndex reached;
        {
            const QSignalBlocker quiet(&m_view);
            const QItemSelection kept = selection.selection();
            for (int step = 0; step < 2; ++step) {
                // The first press reaches the first entry, the second goes from there.
                QKeyEvent press(key.type(), key.key(), key.modifiers(), key.text(), key.isAutoRepeat(), key.count());
                static_cast<QObject&>(m_view).event(&press);
            }
            reached = m_view.currentIndex();
            selection.clearCurrentIndex();
            selection.select(kept, QItemSelectionModel::ClearAndSelect);
        }
        if (reached.isValid()) {
            m_view.setCurrentIndex(reached);
        }
        key.accept();
        return true;
    }

    QAbstractItemView& m_view;
};

} // namespace

void focusChoosesNothing(QAbstractItemView& view)
{
    view.installEventFilter(new FocusGuard(view));
}

} // namespace platform
