#pragma once

#include <QMainWindow>

#include "pagerun/PageModel.h"

class QAction;
class QLabel;
class QPrinter;

namespace pagerun {

class PageView;

// The preview of a report: one page at a time, with Print (through the print dialog) and Save as
// PDF. It opens within the available area of its screen, centred on it; Escape closes it.
class PreviewWindow : public QMainWindow
{
    Q_OBJECT
public:
    PreviewWindow(Document doc, const QString& title, QWidget* parent = nullptr);

    int currentPage() const
    {
        return m_page;
    }

    int pageCount() const
    {
        return int(m_doc.pages.size());
    }

    void showPage(int index);

    // What Print does once the user has chosen a printer in the dialog.
    bool printTo(QPrinter& printer);

    QAction* actPrint = nullptr;
    QAction* actSavePdf = nullptr;
    QAction* actPrevious = nullptr;
    QAction* actNext = nullptr;
    QAction* actClose = nullptr;
    QLabel* lblPage = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void print();
    void savePdf();
    // The first show: the preferred size, made smaller to fit the screen, centred on it.
    void fitToScreen();

    Document m_doc;
    QString m_title;
    int m_page = 0;
    PageView* m_view = nullptr;
    bool m_placed = false;
};

} // namespace pagerun
