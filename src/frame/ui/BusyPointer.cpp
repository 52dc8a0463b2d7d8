/*
 * Sets the wait cursor as the application's override cursor on construction and restores the
 * previous cursor on destruction.
 */
#include "frame/ui/BusyPointer.h"

#include <QApplication>

namespace APPGLOB {

BusyPointer::BusyPointer()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyPointer::~BusyPointer()
{
    QApplication::restoreOverrideCursor();
}

} // namespace APPGLOB
