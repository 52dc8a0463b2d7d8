/*
 * Builds a modal dialog with two options, Looking checked from the start, and turns OK into an
 * answer. ask() runs it with exec() and returns whatever OK stored, so a dialog closed without OK
 * gives an empty optional.
 */
#include "ingame/ui/frmStrikeout.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "frame/ui/AppGlobUi.h"
#include "platform/Twips.h"

frmStrikeout::frmStrikeout(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStrikeout"));
    setWindowTitle(QStringLiteral("Strikeout"));
    setModal(true);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    optLooking = new QRadioButton(QStringLiteral("Looking"), Frame1);
    optLooking->setObjectName(QStringLiteral("optLooking"));
    optSwinging = new QRadioButton(QStringLiteral("Swinging"), Frame1);
    optSwinging->setObjectName(QStringLiteral("optSwinging"));
    auto* options = new QVBoxLayout(Frame1);
    options->addWidget(optLooking);
    options->addWidget(optSwinging);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmStrikeout::cmdOK_Click);
    auto* top = new QVBoxLayout(this);
    top->addWidget(Frame1);
    top->addWidget(cmdOK);

    // Looking is preset, so OK always has one of the two options to read.
    optLooking->setChecked(true);
    resize(platform::twipsToPixels(2220), platform::twipsToPixels(1830));
    APPGLOB::gmCenterForm(this);
}

std::optional<QString> frmStrikeout::ask(QWidget* parent)
{
    frmStrikeout dialog(parent);
    dialog.exec();
    return dialog.answer();
}

std::optional<QString> frmStrikeout::answer() const
{
    return m_answer;
}

void frmStrikeout::cmdOK_Click()
{
    // Swinging becomes an empty string, not an empty optional: callers tell OK-with-swinging from
    // no answer only by has_value().
    m_answer = optLooking->isChecked() ? QStringLiteral("Looking") : QString();
    accept();
}
