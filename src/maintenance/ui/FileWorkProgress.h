#pragma once

#include <memory>

#include <QString>

class QWidget;
class frmThermometer;

namespace platform {
class MsgBoxHandler;
}

// While it lives, the file work on the working database (backup, restore, repair) is shown as it runs:
// from its first step the wait pointer and the progress window, which tells each step and is painted
// again all through a long one. A message box the work shows meanwhile has the normal pointer. Both
// go when the guard goes. Work that never reaches a step (a refusal, a No) shows nothing.
class FileWorkProgress
{
public:
    explicit FileWorkProgress(QWidget* parent = nullptr);
    ~FileWorkProgress();
    FileWorkProgress(const FileWorkProgress&) = delete;
    FileWorkProgress& operator=(const FileWorkProgress&) = delete;

private:
    void report(int step, int steps, const QString& what);

    QWidget* m_parent;
    std::unique_ptr<frmThermometer> m_window;
    std::shared_ptr<platform::MsgBoxHandler> m_previousBoxes;
};
