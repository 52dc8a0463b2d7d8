/*
 * Shows the file work's progress: the wait pointer, a progress window and message boxes with the
 * normal pointer, all set up only when the first step is reported. The constructor hooks report in
 * as the file progress callback. The destructor unhooks it and, only if a window was opened,
 * restores the previous message box handler, closes the window and drops the wait pointer.
 */
#include "maintenance/ui/FileWorkProgress.h"

#include <QApplication>

#include "board/ui/frmThermometer.h"
#include "maintenance/DatabaseFiles.h"
#include "platform/MsgBox.h"

namespace {

// Shows every message box through the handler before it with the normal pointer, and puts the wait
// pointer back afterwards.
class NormalPointerBoxes : public platform::MsgBoxHandler
{
public:
    explicit NormalPointerBoxes(std::shared_ptr<platform::MsgBoxHandler> boxes)
        : m_boxes(std::move(boxes))
    {
    }

    platform::MsgAnswer show(
        const QString& text, platform::MsgButtons buttons, platform::MsgIcon icon, const QString& title) override
    {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        const platform::MsgAnswer answer = m_boxes->show(text, buttons, icon, title);
        QApplication::restoreOverrideCursor();
        return answer;
    }

private:
    std::shared_ptr<platform::MsgBoxHandler> m_boxes;
};

} // namespace

FileWorkProgress::FileWorkProgress(QWidget* parent)
    : m_parent(parent)
{
    maintenance::setFileProgress([this](int step, int steps, const QString& what) { report(step, steps, what); });
}

FileWorkProgress::~FileWorkProgress()
{
    // Unhooked first, so the callback, which captures this, can no longer reach the object being
    // destroyed.
    maintenance::setFileProgress({});
    if (m_window) {
        platform::setMsgBoxHandler(m_previousBoxes);
        m_window->Done();
        m_window.reset();
        // Pops the wait pointer pushed by the first report.
        QApplication::restoreOverrideCursor();
    }
}

void FileWorkProgress::report(int step, int steps, const QString& what)
{
    if (!m_window) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Passing nullptr is how the current handler is read. It is put back wrapped, or left null
        // when there was none.
        m_previousBoxes = platform::setMsgBoxHandler(nullptr);
        if (m_previousBoxes) {
            platform::setMsgBoxHandler(std::make_shared<NormalPointerBoxes>(m_previousBoxes));
        }
        m_window = std::make_unique<frmThermometer>(m_parent);
        m_window->show();
    }
    // The bar shows the steps done; the line under it the step under way.
    m_window->SetMax(steps);
    // step counts from 1 and the bar shows steps finished. For step 3 of 5 the bar stands at 2
    // while what names the third step.
    m_window->SetProg(step - 1, what);
}
