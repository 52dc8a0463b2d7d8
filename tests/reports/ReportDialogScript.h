#pragma once

#include <functional>

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "reports/ui/frmPrtRep.h"

namespace reportstest {

// Runs script on the report dialog once it is the active modal window, and sets ran; a dialog still
// open afterwards is closed. The watch belongs to owner.
inline void whenReportDialogOpens(QObject* owner, std::function<void(frmPrtRep*)> script, bool& ran)
{
    auto* timer = new QTimer(owner);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, owner, [timer, script, &ran] {
        auto* dialog = qobject_cast<frmPrtRep*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        QPointer<frmPrtRep> guard(dialog);
        ran = true;
        script(dialog);
        if (guard && guard->isVisible()) {
            guard->reject();
        }
    });
    timer->start();
}

} // namespace reportstest
