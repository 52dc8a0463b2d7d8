#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

// The controls of the statistics windows, made in place (positions in pixels) with the old control
// name as their objectName.
namespace statistics::ui {

QLabel* makeLabel(QWidget* parent, const QString& name, const QRect& place, const QString& text = {});
QLineEdit* makeBox(QWidget* parent, const char* name, const QRect& place);
QListWidget* makeList(QWidget* parent, const char* name, const QRect& place);
// A button that Enter in a box does not press unless it is made the default.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& place);

// The text without the blanks at its end.
QString trimmedRight(const QString& text);

} // namespace statistics::ui
