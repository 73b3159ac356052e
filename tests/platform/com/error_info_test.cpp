/*
 * Checks the error slot that COM keeps for each thread: setting an error replaces the previous
 * one, and reading it empties the slot. One helper fills the slot and the other drains it to a
 * string, so the tests can state the order of calls briefly.
 */
#include "com/bstr.h"
#include "com/comptr.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr GUID kInterface = {0x2A401274, 0xF2E0, 0x462F, {0x50, 0xF8, 0xD8, 0x67, 0x57, 0x18, 0x00, 0x00}};

void raise(const char16_t* description)
{
    com::ComPtr<ICreateErrorInfo> create;
    ASSERT_EQ(CreateErrorInfo(create.put()), S_OK);
    create->SetDescription(const_cast<LPOLESTR>(description));
    create->SetSource(const_cast<LPOLESTR>(u"Test.Source"));
    create->SetGUID(kInterface);
    // The same object seen through its reading interface.
    auto info = create.as<IErrorInfo>(IID_IErrorInfo);
    ASSERT_TRUE(info);
    // The slot keeps its own reference, so the error outlives the local pointers.
    ASSERT_EQ(SetErrorInfo(0, info.get()), S_OK);
}

std::string takeDescription()
{
    com::ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.put()) != S_OK || !info) return "<none>";
    com::Bstr description;
    info->GetDescription(description.put());
    return description.utf8();
}

} // namespace

TEST(ErrorInfo, GetClearsTheSlot)
{
    raise(u"first");
    com::ComPtr<IErrorInfo> info;
    ASSERT_EQ(GetErrorInfo(0, info.put()), S_OK);
    com::Bstr source;
    info->GetSource(source.put());
    EXPECT_EQ(source.utf8(), "Test.Source");
    GUID guid;
    info->GetGUID(&guid);
    EXPECT_EQ(guid, kInterface);
    // A non-null marker, to show that an empty slot writes null.
    IErrorInfo* again = reinterpret_cast<IErrorInfo*>(1);
    EXPECT_EQ(GetErrorInfo(0, &again), S_FALSE);
    EXPECT_EQ(again, nullptr);
}

TEST(ErrorInfo, LaterErrorReplacesEarlier)
{
    raise(u"first");
    raise(u"second");
    EXPECT_EQ(takeDescription(), "second");
    // Setting null clears the slot.
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(takeDescription(), "<none>");
}

TEST(ErrorInfo, EachThreadHasItsOwnSlot)
{
    raise(u"main thread");
    std::string seenByOther;
    std::thread other([&] {
        seenByOther = takeDescription();
        raise(u"other thread"); // released when the thread ends
    });
    // Joining first makes seenByOther complete before it is read.
    other.join();
    EXPECT_EQ(seenByOther, "<none>");
    EXPECT_EQ(takeDescription(), "main thread");
}

TEST(ErrorInfo, AnswersOnlyItsInterfaces)
{
    com::ComPtr<ICreateErrorInfo> create;
    ASSERT_EQ(CreateErrorInfo(create.put()), S_OK);
    EXPECT_FALSE(create.as<IDispatch>(IID_IDispatch));
    EXPECT_TRUE(create.as<IUnknown>(IID_IUnknown));
    // A missing output pointer is reported as an error.
    EXPECT_EQ(CreateErrorInfo(nullptr), E_INVALIDARG);
}
