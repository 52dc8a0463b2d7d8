#pragma once

#include <QPlainTextEdit>

// The formula box of the formula editor: a text box of several lines that takes only the characters
// of formula text, the letters "A" to "Z" and "a" to "z", the digits, "[", "]", "{", "}", "(",
// ")", "*", "+", "-", "/" and the space. Any other typed key (Enter included) beeps and is dropped;
// pasted or dropped text keeps only those characters (with a beep when anything was dropped).
// Editing and moving keys, Tab and the shortcuts that type nothing work as usual.
class FormulaTextBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit FormulaTextBox(QWidget* parent = nullptr);

    static bool accepts(QChar c);

    int caret() const; // characters before the caret
    void setCaret(int position);
    void setCaretToEnd();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};
