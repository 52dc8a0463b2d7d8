/*
 * Builds the "Edit Play" dialog around an ingame::PlayEditor that holds all of the play's state.
 * Every click is passed to the editor, and refresh() then repaints every control from the editor's
 * getters; the widgets keep no state of their own that is trusted. The constructor loads the row
 * into the editor and refreshes once. OK asks the editor to validate and, on refusal, shows the
 * fielder message and keeps the dialog open. Cancel, Esc and the title-bar close all go through
 * the editor's cmdCancel_Click, and result() reports the edit only when the editor says it was
 * accepted.
 */
#include "ingame/ui/frmPlay.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "frame/ui/AppGlobUi.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "scoring/PlayPanelAnswer.h"

namespace {

// Indexed by option number: the loops read HIT_CAPTIONS[i] for every i below HIT_OPTIONS and
// REASON_CAPTIONS[i] for every i below REASONS, so each array needs at least that many entries (5
// and 9 here).
const char* const HIT_CAPTIONS[] = {"None", "Single", "Double", "Triple", "Home Run"};
const char* const REASON_CAPTIONS[]
    = {"On Error", "F Choice", "K/PB", "K/WP", "SAB", "SAF", "Interference", "Other", "HBP"};

QRadioButton* option(QWidget* parent, const char* name, int index, const char* caption)
{
    auto* b = new QRadioButton(QLatin1String(caption), parent);
    // The object name carries the index, e.g. "optHit(2)" for the third hit option.
    b->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index));
    // The editor decides which option is selected; a click only tells it.
    b->setAutoExclusive(false);
    return b;
}

QCheckBox* check(QWidget* parent, const char* name, const char* caption)
{
    auto* c = new QCheckBox(QLatin1String(caption), parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QLabel* value(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // Keeps a short or empty value from collapsing its place in the number row.
    l->setMinimumWidth(30);
    return l;
}

} // namespace

frmPlay::frmPlay(const ingame::LoggedPlay& row, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPlay"));
    setWindowTitle(QStringLiteral("Edit Play"));
    setModal(true);

    auto* play = new QGroupBox(QStringLiteral("Play"), this);
    fraHit = new QGroupBox(QStringLiteral("Hit"), play);
    fraHit->setObjectName(QStringLiteral("fraHit"));
    auto* hitLayout = new QVBoxLayout(fraHit);
    for (int i = 0; i < ingame::PlayEditor::HIT_OPTIONS; ++i) {
        optHit[size_t(i)] = option(fraHit, "optHit", i, HIT_CAPTIONS[i]);
        hitLayout->addWidget(optHit[size_t(i)]);
        // The lambda captures i by value, so each button reports its own index. refresh() must
        // follow because the button toggles itself on click; repainting from the editor undoes a
        // toggle the editor did not take and updates whatever else the choice changed.
        connect(optHit[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            m_editor.optHit_Click(i);
            refresh();
        });
    }
    fraNonHit = new QGroupBox(QStringLiteral("Non-Hit"), play);
    fraNonHit->setObjectName(QStringLiteral("fraNonHit"));
    auto* nonHitLayout = new QGridLayout(fraNonHit);
    for (int i = 0; i < ingame::PlayEditor::REASONS; ++i) {
        optNonHit[size_t(i)] = option(fraNonHit, "optNonHit", i, REASON_CAPTIONS[i]);
        // Five rows per column: reasons 0–4 fill column 0 and 5–8 fill column 1, e.g. index 7
        // ("Other") lands at row 2, column 1.
        nonHitLayout->addWidget(optNonHit[size_t(i)], i % 5, i / 5);
        connect(optNonHit[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            m_editor.optNonHit_Click(i);
            refresh();
        });
    }

    chkError = check(play, "chkError", "Error by pos:");
    txtError = new QLineEdit(play);
    txtError->setObjectName(QStringLiteral("txtError"));
    txtError->setMaximumWidth(60);
    chkUnearned = check(play, "chkUnearned", "Unearned Run");
    chkRBI = check(play, "chkRBI", "RBI");
    chkWellHit = check(play, "chkWellHit", "Well Hit Ball");
    chkClutch = check(play, "chkClutch", "Clutch");
    txtNo = value(play, "txtNo");
    txtfrom = value(play, "txtfrom");
    txtto = value(play, "txtto");
    txtDesc = new QLineEdit(play);
    txtDesc->setObjectName(QStringLiteral("txtDesc"));
    // Shown only; refresh() fills it from the editor.
    txtDesc->setEnabled(false);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Keeps Cancel from becoming the button that Enter presses when it has focus, so Enter stays
    // with OK.
    cmdCancel->setAutoDefault(false);

    auto* numbers = new QHBoxLayout;
    numbers->addWidget(new QLabel(QStringLiteral("Player#:"), play));
    numbers->addWidget(txtNo);
    numbers->addWidget(new QLabel(QStringLiteral("From Base:"), play));
    numbers->addWidget(txtfrom);
    numbers->addWidget(new QLabel(QStringLiteral("To Base:"), play));
    numbers->addWidget(txtto);
    numbers->addStretch();
    auto* checks = new QGridLayout;
    checks->addWidget(chkError, 0, 0);
    checks->addWidget(txtError, 0, 1);
    checks->addWidget(chkUnearned, 1, 0, 1, 2);
    checks->addWidget(chkRBI, 2, 0, 1, 2);
    checks->addWidget(chkWellHit, 3, 0, 1, 2);
    checks->addWidget(chkClutch, 4, 0, 1, 2);
    auto* groups = new QHBoxLayout;
    groups->addWidget(fraHit);
    groups->addWidget(fraNonHit);
    groups->addLayout(checks);
    auto* desc = new QHBoxLayout;
    desc->addWidget(new QLabel(QStringLiteral("Description:"), play));
    desc->addWidget(txtDesc, 1);
    auto* playLayout = new QVBoxLayout(play);
    playLayout->addLayout(numbers);
    playLayout->addLayout(groups);
    playLayout->addLayout(desc);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    auto* top = new QHBoxLayout(this);
    top->addWidget(play, 1);
    top->addLayout(buttons);

    connect(chkError, &QCheckBox::clicked, this, [this](bool ticked) {
        m_editor.chkError_Click(ticked);
        // refresh() runs before the focus move, so txtError already has the editor's enabled state
        // when it is asked to take focus.
        refresh();
        if (ticked) {
            txtError->setFocus();
        }
    });
    // textEdited fires only on user typing, not on setText, so refresh() writing the box does not
    // loop back here.
    connect(txtError, &QLineEdit::textEdited, this, &frmPlay::txtError_Change);
    // These flags are handed to the editor without a refresh; the box already shows its own tick.
    connect(chkUnearned, &QCheckBox::clicked, this, [this](bool on) { m_editor.setUnearned(on); });
    connect(chkRBI, &QCheckBox::clicked, this, [this](bool on) { m_editor.setRbi(on); });
    connect(chkWellHit, &QCheckBox::clicked, this, [this](bool on) { m_editor.setWellHit(on); });
    connect(chkClutch, &QCheckBox::clicked, this, [this](bool on) { m_editor.setClutch(on); });
    connect(cmdOK, &QPushButton::clicked, this, &frmPlay::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPlay::cmdCancel_Click);

    // The controls are blank until refresh() paints the row the editor has just loaded.
    m_editor.load(row);
    refresh();
    // A fixed starting size of 7620 × 3120 twips, converted to pixels.
    resize(platform::twipsToPixels(7620), platform::twipsToPixels(3120));
    APPGLOB::gmCenterForm(this);
}

std::optional<ingame::PlayEdit> frmPlay::result() const
{
    // Cancel or a close leaves the editor not accepted, so the caller gets nothing to store.
    if (!m_editor.accepted()) {
        return std::nullopt;
    }
    return m_editor.result();
}

void frmPlay::refresh()
{
    for (int i = 0; i < ingame::PlayEditor::HIT_OPTIONS; ++i) {
        optHit[size_t(i)]->setChecked(m_editor.hit() == i);
        optHit[size_t(i)]->setEnabled(m_editor.hitEnabled(i));
    }
    fraHit->setEnabled(m_editor.fraHitEnabled());
    for (int i = 0; i < ingame::PlayEditor::REASONS; ++i) {
        optNonHit[size_t(i)]->setChecked(m_editor.reason() == i);
    }
    fraNonHit->setEnabled(m_editor.nonHitEnabled());
    // Each editor Check carries both the tick and whether the box may be used.
    const auto show = [](QCheckBox* box, const ingame::PlayEditor::Check& c) {
        box->setChecked(c.value);
        box->setEnabled(c.enabled);
    };
    show(chkError, m_editor.error());
    show(chkUnearned, m_editor.unearned());
    show(chkRBI, m_editor.rbi());
    show(chkWellHit, m_editor.wellHit());
    show(chkClutch, m_editor.clutch());
    // Rewrites the box only when the editor's text differs. Calling setText on every keystroke
    // would move the cursor to the end while the user types; the blocker keeps that write from
    // raising the box's signals.
    if (txtError->text() != m_editor.txtError()) {
        const QSignalBlocker quiet(txtError);
        txtError->setText(m_editor.txtError());
    }
    txtError->setEnabled(m_editor.txtErrorEnabled());
    txtDesc->setText(m_editor.txtDesc());
    txtNo->setText(m_editor.txtNo());
    txtfrom->setText(m_editor.txtfrom());
    txtto->setText(m_editor.txtto());
}

void frmPlay::refusePosition()
{
    // The message depends on the editor's fielder count; focus goes back to txtError for another
    // try.
    platform::msgBox(
        scoring::fielderTextMessage(m_editor.fielders()), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    txtError->setFocus();
}

void frmPlay::txtError_Change(const QString& text)
{
    // A refused text is still followed by refresh(), which puts the editor's own txtError value
    // back in the box.
    if (!m_editor.txtError_Change(text)) {
        refusePosition();
    }
    refresh();
}

void frmPlay::cmdOK_Click()
{
    // On refusal the dialog stays open and nothing is repainted, so the user can correct the
    // position.
    if (!m_editor.cmdOK_Click()) {
        refusePosition();
        return;
    }
    refresh();
    accept();
}

void frmPlay::cmdCancel_Click()
{
    // The editor is told first so that accepted() is false afterwards. QDialog::reject is called
    // by name because this class's reject() comes back here and would recurse.
    m_editor.cmdCancel_Click();
    QDialog::reject();
}

void frmPlay::reject()
{
    // Esc and the title-bar close end up exactly like the Cancel button.
    cmdCancel_Click();
}
