#include "cloud/LegalView.h"

#include "app/GrabSupport.h"
#include "support/DarkPalette.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Row
{
    QString kind;
    QString text; // plain text of a title or heading, rich text of a bullet or paragraph
};

Row describe(QWidget *row)
{
    const QList<QLabel *> labels = row->findChildren<QLabel *>();
    if (row->objectName() == QLatin1String("gap"))
        return { QStringLiteral("gap"), {} };
    if (auto *label = qobject_cast<QLabel *>(row))
        return { row->objectName(), label->text() };
    if (row->objectName() == QLatin1String("bullet"))
        return { QStringLiteral("bullet"), labels.size() == 2 ? labels[1]->text() : QString() };
    return { row->objectName(), labels.isEmpty() ? QString() : labels.front()->text() };
}

// The document rows a sheet shows, in order.
std::vector<Row> documentRows(const LegalView &view)
{
    std::vector<Row> rows;
    const QLayout *layout = view.findChild<QWidget *>(QStringLiteral("document"))->layout();
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget *w = layout->itemAt(i)->widget())
            rows.push_back(describe(w));
    }
    return rows;
}

QStringList textsOf(const std::vector<Row> &rows, const QString &kind)
{
    QStringList out;
    for (const Row &r : rows) {
        if (r.kind == kind)
            out << r.text;
    }
    return out;
}

} // namespace

TEST(LegalView, BothDocumentsShowTheirFixedStructure)
{
    struct Doc
    {
        LegalDoc doc;
        QString title;
        QStringList headings;
        QStringList boldLabels;
        const char *grabName;
    };
    const std::vector<Doc> docs = {
        { LegalDoc::privacy, QStringLiteral("Privacy Policy"),
            { QStringLiteral("Who controls your data"), QStringLiteral("Data we collect"), QStringLiteral("Legal basis"),
                QStringLiteral("Where it's stored"), QStringLiteral("How long we keep it"), QStringLiteral("Your rights"),
                QStringLiteral("Sharing"), QStringLiteral("Changes") },
            { QStringLiteral("Your account details"), QStringLiteral("Your customers' details"), QStringLiteral("Photographs"),
                QStringLiteral("Diagnostics"), QStringLiteral("Settings sync") },
            "legal-privacy" },
        { LegalDoc::terms, QStringLiteral("Terms of Use"),
            { QStringLiteral("Licence"), QStringLiteral("Your responsibilities"), QStringLiteral("Beta software"),
                QStringLiteral("Limitation of liability"), QStringLiteral("Intellectual property"), QStringLiteral("Termination"),
                QStringLiteral("Contact") },
            {}, "legal-terms" },
    };
    for (const Doc &d : docs) {
        SCOPED_TRACE(d.title.toStdString());
        LegalView view(d.doc, {});
        EXPECT_EQ(view.size(), QSize(560, 620));
        EXPECT_EQ(view.findChild<QLabel *>(QStringLiteral("sheetTitle"))->text(), d.title);

        const std::vector<Row> rows = documentRows(view);
        ASSERT_GE(rows.size(), 4u);
        EXPECT_EQ(rows[0].kind, QStringLiteral("title"));
        EXPECT_EQ(rows[0].text, d.title);
        EXPECT_EQ(rows[1].kind, QStringLiteral("paragraph"));
        EXPECT_TRUE(rows[1].text.contains(QStringLiteral("Last updated: June 2026")));
        EXPECT_EQ(rows[2].kind, QStringLiteral("gap"));
        EXPECT_EQ(rows[3].kind, QStringLiteral("paragraph"));
        EXPECT_EQ(textsOf(rows, QStringLiteral("heading")), d.headings);
        EXPECT_EQ(textsOf(rows, QStringLiteral("title")).size(), 1);

        // Each section is a gap, its heading, then its text.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].kind == QLatin1String("heading")) {
                ASSERT_GT(i, 0u);
                EXPECT_EQ(rows[i - 1].kind, QStringLiteral("gap")) << rows[i].text.toStdString();
                ASSERT_LT(i + 1, rows.size());
                EXPECT_NE(rows[i + 1].kind, QStringLiteral("gap")) << rows[i].text.toStdString();
            }
        }

        const QStringList bullets = textsOf(rows, QStringLiteral("bullet"));
        for (const QString &label : d.boldLabels)
            EXPECT_EQ(bullets.filter(QStringLiteral("<b>") + label.toHtmlEscaped() + QStringLiteral("</b>")).size(), 1)
                << label.toStdString();
        if (d.doc == LegalDoc::terms) {
            EXPECT_EQ(bullets.size(), 3);
            EXPECT_TRUE(rows.back().text.endsWith(QStringLiteral("support@ostrandel.com.</span>")))
                << rows.back().text.toStdString();
        }

        view.show();
        keepGrab(view.grab(), QString::fromLatin1(d.grabName));
    }
}

TEST(LegalView, LinesRenderByTheirStart)
{
    struct Line
    {
        QString line;
        QString kind;
        QString text;
    };
    const auto para = [](const QString &html) {
        return QStringLiteral("<span style=\"white-space: pre-wrap;\">") + html + QStringLiteral("</span>");
    };
    const std::vector<Line> lines = {
        { QStringLiteral("# Privacy Policy"), QStringLiteral("title"), QStringLiteral("Privacy Policy") },
        { QStringLiteral("# **not bold**"), QStringLiteral("title"), QStringLiteral("**not bold**") },
        { QStringLiteral("## **Data** we collect"), QStringLiteral("heading"), QStringLiteral("**Data** we collect") },
        { QStringLiteral("#Title"), QStringLiteral("paragraph"), para(QStringLiteral("#Title")) },
        { QStringLiteral("### Deeper"), QStringLiteral("paragraph"), para(QStringLiteral("### Deeper")) },
        { QStringLiteral("- **Photographs** — stay here"), QStringLiteral("bullet"),
            para(QStringLiteral("<b>Photographs</b> — stay here")) },
        { QStringLiteral("-no blank"), QStringLiteral("paragraph"), para(QStringLiteral("-no blank")) },
        { QStringLiteral("  indented <b>& kept"), QStringLiteral("paragraph"),
            para(QStringLiteral("  indented &lt;b&gt;&amp; kept")) },
        { QStringLiteral("one **two** and **three**"), QStringLiteral("paragraph"),
            para(QStringLiteral("one <b>two</b> and <b>three</b>")) },
        { QString(), QStringLiteral("gap"), {} },
        { QStringLiteral(" \t "), QStringLiteral("gap"), {} },
    };
    for (const Line &l : lines) {
        SCOPED_TRACE(l.line.toStdString());
        std::unique_ptr<QWidget> row(LegalView::renderLine(l.line));
        const Row r = describe(row.get());
        EXPECT_EQ(r.kind, l.kind);
        EXPECT_EQ(r.text, l.text);
        if (r.kind == QLatin1String("gap")) {
            EXPECT_EQ(row->maximumHeight(), 2);
        }
    }
}

TEST(LegalView, EveryEmptyLineIsAGapRow)
{
    for (LegalDoc doc : { LegalDoc::privacy, LegalDoc::terms }) {
        const LegalView view(doc, {});
        const std::vector<Row> rows = documentRows(view);
        const QStringList lines = legaldoc::legalText(doc).split(QLatin1Char('\n'));
        ASSERT_EQ(rows.size(), std::size_t(lines.size()));
        EXPECT_EQ(textsOf(rows, QStringLiteral("gap")).size(), lines.count(QString()));
    }
}

TEST(LegalView, ReturnDoneAndEscapeCloseOnce)
{
    struct Way
    {
        const char *name;
        std::function<void(LegalView &)> close;
    };
    const std::vector<Way> ways = {
        { "Return", [](LegalView &v) { QTest::keyClick(&v, Qt::Key_Return); } },
        { "Done", [](LegalView &v) { QTest::mouseClick(v.findChild<QWidget *>(QStringLiteral("done")), Qt::LeftButton); } },
        { "Escape", [](LegalView &v) { QTest::keyClick(&v, Qt::Key_Escape); } },
    };
    for (const Way &w : ways) {
        SCOPED_TRACE(w.name);
        int closed = 0;
        LegalView view(LegalDoc::terms, [&] { ++closed; });
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        w.close(view);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(view.isVisible());
    }
}

TEST(LegalDoc, TitlesNameTheDocuments)
{
    EXPECT_EQ(legaldoc::legalDocFromTitle(QStringLiteral("Privacy Policy")), LegalDoc::privacy);
    EXPECT_EQ(legaldoc::legalDocFromTitle(QStringLiteral("Terms of Use")), LegalDoc::terms);
    EXPECT_EQ(legaldoc::legalDocFromTitle(QStringLiteral("privacy policy")), std::nullopt);
    EXPECT_EQ(legaldoc::legalDocFromTitle(QStringLiteral("Terms of Use ")), std::nullopt);
}

// Opened from a main window, the sheet hangs below its menu bar.
TEST(LegalView, HangsBelowTheMenuBar)
{
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"));
    window.setCentralWidget(new QWidget);
    window.setGeometry(0, 0, 800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    LegalView sheet(LegalDoc::terms, {}, window.centralWidget());
    sheet.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    const int contentTop = window.centralWidget()->mapToGlobal(QPoint(0, 0)).y();
    EXPECT_GT(contentTop, window.mapToGlobal(QPoint(0, 0)).y());
    EXPECT_EQ(sheet.geometry().top(), contentTop);
    sheet.reject();
}

// Opened from a window, the sheet is that window's: modal to it alone, with
// no title bar of its own, hanging from the top of its content and centred.
TEST(LegalView, OpensAsAWindowModalSheetOverItsWindow)
{
    // As wide as the offscreen screen (800).
    QWidget window;
    window.setGeometry(0, 0, 800, 600);
    auto *content = new QWidget(&window);
    content->setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto *sheet = new LegalView(LegalDoc::privacy, {}, content);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    EXPECT_EQ(sheet->parentWidget(), &window);
    EXPECT_TRUE(sheet->isWindow());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(sheet->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(sheet->windowTitle().isEmpty());
    EXPECT_EQ(sheet->accessibleName(), QStringLiteral("Privacy Policy"));
    const QRect content0(window.mapToGlobal(QPoint(0, 0)), window.size());
    EXPECT_EQ(sheet->geometry().top(), content0.top());
    EXPECT_EQ(sheet->geometry().center().x(), content0.center().x());

    // The sheet follows its window.
    window.move(window.pos() + QPoint(-40, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return sheet->geometry().left() == window.mapToGlobal(QPoint(0, 0)).x() + (800 - 560) / 2;
    })) << sheet->geometry().left();
    QTest::keyClick(sheet, Qt::Key_Escape);
}

TEST(LegalView, SheetGeometryStaysOnTheScreenArea)
{
    struct Case
    {
        const char *name;
        QRect content;
        QRect screen;
        QRect expected;
    };
    const std::vector<Case> cases = {
        { "centred at the top", { 100, 50, 1000, 700 }, { 0, 0, 1920, 1080 }, { 320, 50, 560, 620 } },
        { "window wider on the left edge", { -300, 40, 700, 700 }, { 0, 0, 1366, 768 }, { 0, 40, 560, 620 } },
        { "low window", { 100, 500, 1000, 700 }, { 0, 0, 1366, 768 }, { 320, 148, 560, 620 } },
        { "no screen known", { 0, 0, 400, 300 }, {}, { -80, 0, 560, 620 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LegalView::sheetGeometry(c.content, c.screen), c.expected);
    }
}

TEST(LegalView, TextFollowsASwitchToDark)
{
    LegalView view(LegalDoc::terms, {});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QPalette dark = ksvtest::darkPalette();
    QApplication::setPalette(dark);
    auto *paragraph = view.findChild<QLabel *>(QStringLiteral("paragraph"));
    ASSERT_NE(paragraph, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return paragraph->palette().color(QPalette::WindowText) == ksvtest::textAt(dark, 0.85f); }))
        << paragraph->palette().color(QPalette::WindowText).name(QColor::HexArgb).toStdString();
}
