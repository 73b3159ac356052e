/*
 * Checks that GUIDs turn into text and back, through both the com helpers and the standard COM
 * functions.
 */
#include "com/guid.h"

#include <gtest/gtest.h>

namespace {
constexpr GUID kSample = {0xCE2E4226, 0x494A, 0x4DB2, {0x9B, 0x45, 0x7C, 0x85, 0x86, 0xCC, 0x01, 0xA3}};
}

TEST(Guid, FormatsUpperCaseWithBraces)
{
    EXPECT_EQ(com::guidToString(kSample), "{CE2E4226-494A-4DB2-9B45-7C8586CC01A3}");
    // 38 characters, braces and dashes included, plus the terminator; the returned count includes
    // it too.
    OLECHAR wide[39];
    EXPECT_EQ(StringFromGUID2(kSample, wide, 39), 39);
    EXPECT_EQ(std::u16string(wide), u"{CE2E4226-494A-4DB2-9B45-7C8586CC01A3}");
    // One short, so nothing fits and the result is 0.
    EXPECT_EQ(StringFromGUID2(kSample, wide, 38), 0);
}

TEST(Guid, ParsesAnyCaseWithOrWithoutBraces)
{
    EXPECT_EQ(com::guidFromString("{ce2e4226-494a-4db2-9b45-7c8586cc01a3}"), kSample);
    EXPECT_EQ(com::guidFromString("CE2E4226-494A-4DB2-9B45-7C8586CC01A3"), kSample);
    CLSID clsid;
    EXPECT_EQ(CLSIDFromString(u"{CE2E4226-494A-4DB2-9B45-7C8586CC01A3}", &clsid), S_OK);
    EXPECT_EQ(clsid, kSample);
}

TEST(Guid, RejectsMalformedText)
{
    // In order: empty, no closing brace, a non-hex digit, a wrong separator, no separators.
    const char* bad[] = {"", "{CE2E4226-494A-4DB2-9B45-7C8586CC01A3", "{CE2E4226-494A-4DB2-9B45-7C8586CC01AG}",
                         "{CE2E4226+494A-4DB2-9B45-7C8586CC01A3}", "CE2E4226494A4DB29B457C8586CC01A3"};
    for (const char* text : bad) EXPECT_FALSE(com::guidFromString(text).has_value()) << text;
    CLSID clsid = kSample;
    // The last group has 11 digits instead of 12.
    EXPECT_EQ(CLSIDFromString(u"{CE2E4226-494A-4DB2-9B45-7C8586CC01A}", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(clsid, GUID_NULL);
}
