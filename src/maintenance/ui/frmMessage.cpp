/*
 * Builds a top-level window whose one word-wrapped label fills a vertical layout, sized 360 by 120
 * and centred once at construction; its text is set through lblMessage.
 */
#include "maintenance/ui/frmMessage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "frame/ui/AppGlobUi.h"

frmMessage::frmMessage(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(QStringLiteral("Message"));
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage);
    resize(360, 120);
    APPGLOB::gmCenterForm(this);
}
