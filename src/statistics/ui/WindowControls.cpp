/*
 * Small factories that create a control as a child of parent, set its objectName and geometry, and
 * return it; under Qt's parent-child ownership the parent deletes it. trimmedRight removes
 * trailing whitespace only.
 */
#include "statistics/ui/WindowControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace statistics::ui {

QLabel* makeLabel(QWidget* parent, const QString& name, const QRect& place, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(place);
    return l;
}

QLineEdit* makeBox(QWidget* parent, const char* name, const QRect& place)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(place);
    return box;
}

QListWidget* makeList(QWidget* parent, const char* name, const QRect& place)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setGeometry(place);
    return list;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& place)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    // Without auto-default, the button does not become the default when it takes focus.
    b->setAutoDefault(false);
    return b;
}

QString trimmedRight(const QString& text)
{
    qsizetype end = text.size();
    // Example: "ab  " gives "ab", an all-blank text gives "", and leading blanks are kept.
    while (end > 0 && text.at(end - 1).isSpace()) {
        --end;
    }
    return text.left(end);
}

} // namespace statistics::ui
