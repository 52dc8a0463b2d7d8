#pragma once

#include <QWidget>

class QLabel;

// A form captioned "Message" with one label, centred when it is created. Nothing opens it yet.
class frmMessage : public QWidget
{
    Q_OBJECT

public:
    explicit frmMessage(QWidget* parent = nullptr);

    QLabel* lblMessage = nullptr;
};
