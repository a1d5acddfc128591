// The cart's file exports without the sheet: what they write, the names they
// propose, and the text they give back when no file could be made.
#include "order/OrderExportController.h"

#include "PdfTools.h"

#include "order/OrderXml.h"
#include "store/ContentStore.h"
#include "store/StoreFixture.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace {

class OrderExportControllerTest : public ::testing::Test
{
protected:
    OrderExportControllerTest()
        : m_store(m_fixture.makeStore())
        , m_export(*m_store)
    {
    }

    using Write = std::function<Result<void>(const OrderExportController &, const QString &, const QDateTime &)>;
    struct Kind
    {
        const char *name;
        Write write;
        QString failedText;
    };
    static std::vector<Kind> kinds()
    {
        return { { "pdf", &OrderExportController::writePDF, OrderExportController::pdfFailedText },
            { "xml", &OrderExportController::writeLightBlue, OrderExportController::lightBlueFailedText } };
    }

    StoreFixture m_fixture;
    std::unique_ptr<ContentStore> m_store;
    OrderExportController m_export;
};

TEST_F(OrderExportControllerTest, ProposesNamesForTheCustomerAndTheStoresDay)
{
    m_store->setCustomerName(QStringLiteral(" Anna/Smith "));
    EXPECT_EQ(m_export.now(), m_fixture.clock);
    EXPECT_EQ(m_export.pdfFileName(m_export.now()), "Order - Anna Smith 2026-01-02.pdf");
    EXPECT_EQ(m_export.lightBlueFileName(m_export.now()), "Order - Anna Smith 2026-01-02.xml");
}

TEST_F(OrderExportControllerTest, WritesTheOrderAsTheStoreHoldsIt)
{
    ImageItem photo = m_fixture.makeImage(QStringLiteral("IMG_0001.jpg"));
    m_store->setItems({ photo });
    CartItem line;
    line.title = QStringLiteral("Print 8 x 10");
    line.price = 25.5;
    line.quantity = 2;
    line.imageIDs = { photo.id };
    m_store->setCart({ line });
    m_store->setCustomerName(QStringLiteral("Anna Smith"));

    const QString xml = m_fixture.tmp.filePath(QStringLiteral("order.xml"));
    ASSERT_TRUE(m_export.writeLightBlue(xml, m_fixture.clock).ok());
    EXPECT_EQ(
        StoreFixture::readBytes(xml), orderxml::exportOrderXML(orderxml::orderXmlInput(*m_store, m_fixture.clock)).toUtf8());
    EXPECT_TRUE(StoreFixture::readBytes(xml).contains("<Ordered_Image>IMG_0001.jpg</Ordered_Image>"));

    const QString pdf = m_fixture.tmp.filePath(QStringLiteral("order.pdf"));
    ASSERT_TRUE(m_export.writePDF(pdf, m_fixture.clock).ok());
    EXPECT_TRUE(StoreFixture::readBytes(pdf).startsWith("%PDF"));
    if (pdftools::available()) {
        EXPECT_TRUE(pdftools::pageText(pdf, 1).contains(QStringLiteral("Anna Smith")));
    }
}

// A folder that is not there, and an order no file can hold (setCart takes
// lines as they are; the store's own edits never make one): the failure
// text, and no file.
TEST_F(OrderExportControllerTest, AnOrderThatCannotBeWrittenGivesItsTextAndNoFile)
{
    struct Case
    {
        const char *what;
        double price;
        qint64 quantity;
        QString baseName; // in the temporary folder
    };
    const Case cases[] = {
        { "a missing folder", 45, 1, QStringLiteral("missing/folder/order") },
        { "an amount that is not finite", 1e308, 2, QStringLiteral("order") },
    };
    for (const Case &c : cases) {
        CartItem line;
        line.price = c.price;
        line.quantity = c.quantity;
        m_store->setCart({ line });
        for (const Kind &kind : kinds()) {
            SCOPED_TRACE(std::string(c.what) + " " + kind.name);
            const QString path = m_fixture.tmp.filePath(c.baseName + QLatin1Char('.') + QLatin1String(kind.name));
            const Result<void> written = kind.write(m_export, path, m_fixture.clock);
            ASSERT_FALSE(written.ok());
            EXPECT_EQ(written.error(), kind.failedText);
            EXPECT_FALSE(QFile::exists(path));
        }
    }
}

} // namespace
