#include "platform/ui/FocusChoosesNothing.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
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
        if (watched != &m_view || event->type() != QEvent::FocusIn || !m_view.selectionModel()) {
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
    QAbstractItemView& m_view;
};

} // namespace

void focusChoosesNothing(QAbstractItemView& view)
{
    view.installEventFilter(new FocusGuard(view));
}

} // namespace platform
