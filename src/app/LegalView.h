#pragma once

#include "LegalDoc.h"

#include <QDialog>

#include <functional>

// The sheet that shows one legal document, line by line. "Done" (also
// Return) closes it; however it closes, onClose runs once, so the owner can
// forget which document it showed.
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

private:
    LegalDoc m_doc;
};
