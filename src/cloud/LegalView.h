#pragma once

#include "LegalDoc.h"

#include <QDialog>

#include <functional>

// The sheet that shows one legal document, line by line. "Done" (also
// Return) closes it; however it closes, onClose runs once, so the owner can
// forget which document it showed.
//
// It is a sheet of the window it was asked from: window-modal, without a
// title bar of its own (the header names the document), hanging from the top
// of that window's content, centred across it, and following the window when
// it moves. Open it with open().
class LegalView : public QDialog
{
    Q_OBJECT
public:
    LegalView(LegalDoc doc, std::function<void()> onClose, QWidget *parent = nullptr);

    LegalDoc doc() const { return m_doc; }

    // The row for one line of a document: title, section heading, bullet,
    // paragraph or a 2-pixel gap.
    static QWidget *renderLine(const QString &line, QWidget *parent = nullptr);
    // A bullet's or paragraph's text as rich text: everything literal except
    // **bold**, leading blanks kept.
    static QString inlineMarkdownHtml(const QString &text);

    static constexpr int sheetWidth = 560;
    static constexpr int sheetHeight = 620;

    // Where the sheet lies over a window whose content has that geometry: at
    // its top, centred across it, kept on the window's screen area.
    static QRect sheetGeometry(const QRect &windowContent, const QRect &screenArea);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void placeOverOwner();

    LegalDoc m_doc;
};
