/*
 * Sets the wait cursor on construction and restores it on destruction.
 */
#include "statistics/ui/BusyPointer.h"

#include <QApplication>

BusyPointer::BusyPointer()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyPointer::~BusyPointer()
{
    QApplication::restoreOverrideCursor();
}
