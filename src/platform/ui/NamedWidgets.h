#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>

namespace platform {

// A caption made with its object name, the name the window's code and its tests find it by; a
// caption given no name keeps none.
inline QLabel* namedLabel(const QString& caption, const char* name, QWidget* parent)
{
    auto* l = new QLabel(caption, parent);
    if (name != nullptr) {
        l->setObjectName(QString::fromLatin1(name));
    }
    return l;
}

// A push button made with its object name.
inline QPushButton* namedButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace platform
