/*
 * Checks how lists become CR LF text and how two decoders split text.
 */
#include "core/DefaultsFile.h"

#include <gtest/gtest.h>

using namespace stratik;

TEST(DefaultsEncoding, ListsAreCrLfSeparated)
{
    EXPECT_EQ(encodeList({}), "\r\n");
    // One leading CR LF, then one after each item, empty ones included.
    EXPECT_EQ(encodeList({"a b", ""}), "\r\na b\r\n\r\n");
    EXPECT_EQ(decodeHeaderList(""), QStringList());
    EXPECT_EQ(decodeHeaderList(" a \t\r\n\r\nb"), QStringList({"a", "", "b"}));
    EXPECT_EQ(decodeHeaderList("a\nb"), QStringList({"a", "b"}));
    // Unlike header items, these keep their outer spaces.
    EXPECT_EQ(decodeTypeList("rope & cathead \r\n down"), QStringList({"rope & cathead ", " down"}));
}
