#include "FileReveal.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

TEST(FileRevealTest, ShowItemsCarriesTheEncodedUri)
{
    const QDBusMessage call = fileManagerShowItemsCall(QStringLiteral("/orders/Jane \"Smith\" $(rm -rf ~)/100%"));
    EXPECT_EQ(call.service(), QStringLiteral("org.freedesktop.FileManager1"));
    EXPECT_EQ(call.path(), QStringLiteral("/org/freedesktop/FileManager1"));
    EXPECT_EQ(call.interface(), QStringLiteral("org.freedesktop.FileManager1"));
    EXPECT_EQ(call.member(), QStringLiteral("ShowItems"));
    const QList<QVariant> arguments = call.arguments();
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(arguments[0].toStringList(),
              QStringList{QStringLiteral("file:///orders/Jane%20%22Smith%22%20$(rm%20-rf%20~)/100%25")});
    EXPECT_EQ(arguments[1].toString(), QString());
}

} // namespace
