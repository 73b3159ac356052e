/*
 * Exercises the small containers: growable pointer and integer arrays, a doubly linked list, and a
 * pair of name and value. The array tests pin down when the capacity grows and what an index
 * outside the range returns. The list test follows the links through removals in the middle and at
 * both ends. Most elements are addresses of local variables, which the containers only point to;
 * deleteAll is the call that destroys what it holds.
 */
#include "core/ExtIntArray.h"
#include "core/ExtPtrArray.h"
#include "core/NV_List.h"
#include "core/StringBuffer.h"
#include "core/StringPair.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ExtPtrArray, GrowthDoublesFromFifty)
{
    ExtPtrArray a;
    EXPECT_EQ(a.capacity(), 0);
    int values[500];
    std::vector<std::pair<int, int>> seen; // (capacity, step) after each growth
    for (int i = 0; i < 401; ++i) {
        int before = a.capacity();
        EXPECT_EQ(a.append(&values[i]), i + 1);
        if (a.capacity() != before) seen.emplace_back(a.capacity(), a.growthStep());
    }
    // Each growth adds the current step and then raises the step to the new capacity: 50 + 50 =
    // 100, 100 + 100 = 200, and so on. The 401st append no longer fits in 400 and brings the last
    // entry.
    std::vector<std::pair<int, int>> expected{{50, 50}, {100, 100}, {200, 200}, {400, 400}, {800, 800}};
    EXPECT_EQ(seen, expected);
    for (int i = 0; i < 401; ++i) ASSERT_EQ(a.elementAt(i), &values[i]);
}

TEST(ExtPtrArray, RemoveAndBounds)
{
    ExtPtrArray a;
    int v[4];
    for (int& x : v) a.append(&x);
    // Indexes just outside either end return null and leave the size alone.
    EXPECT_EQ(a.removeAt(-1), nullptr);
    EXPECT_EQ(a.removeAt(4), nullptr);
    EXPECT_EQ(a.getSize(), 4);
    EXPECT_EQ(a.removeAt(1), &v[1]);
    EXPECT_EQ(a.elementAt(1), &v[2]);
    EXPECT_EQ(a.last(), &v[3]);
    EXPECT_EQ(a.pop(), &v[3]);
    EXPECT_EQ(a.getSize(), 2);
    // After one removal and one pop two elements remain, so index 2 is past the end even though it
    // was filled before.
    EXPECT_EQ(a.elementAt(2), nullptr);
    a.clear();
    EXPECT_EQ(a.pop(), nullptr);
    EXPECT_EQ(a.last(), nullptr);
}

TEST(ExtPtrArray, DeleteAllDestroysElements)
{
    ExtPtrArray a(2, 2);
    a.append(new StringBuffer("x"));
    // A null element in the middle must not disturb the deletion of its neighbours.
    a.append(nullptr);
    a.append(new StringBuffer("y"));
    a.deleteAll(); // leak-checked under AddressSanitizer
    EXPECT_EQ(a.getSize(), 0);
}

TEST(ExtIntArray, Operations)
{
    ExtIntArray a(2, 3);
    for (int v : {1, 2, 1, 3}) a.append(v);
    // The fourth append outgrows the initial 2 and adds the step of 3.
    EXPECT_EQ(a.capacity(), 5);
    EXPECT_EQ(a.indexOf(3), 3);
    EXPECT_EQ(a.indexOf(9), -1);
    EXPECT_EQ(a.removeValue(1), 4);
    ASSERT_EQ(a.getSize(), 2);
    int out[2];
    a.copyTo(out);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 3);
    // An index past the end reads as 0, which a caller cannot tell from a stored 0.
    EXPECT_EQ(a.elementAt(5), 0);
    a.removeAt(7);
    a.removeAt(0);
    EXPECT_EQ(a.elementAt(0), 3);
}

TEST(NV_List, LinksStayConsistent)
{
    NV_List list;
    int a, b, c;
    list.prepend(&c);
    list.prepend(&b);
    list.prepend(&a);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.first()->data, &a);
    EXPECT_EQ(list.last()->data, &c);
    list.removeData(&b);
    // Both directions are checked, because removing the middle item has to mend next on one side
    // and previous on the other.
    EXPECT_EQ(list.first()->next, list.last());
    EXPECT_EQ(list.last()->previous, list.first());
    list.removeData(&b); // absent: nothing
    EXPECT_EQ(list.count(), 2);
    list.removeItem(list.first());
    EXPECT_EQ(list.first(), list.last());
    EXPECT_EQ(list.first()->previous, nullptr);
    list.removeData(&c);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.first(), nullptr);
    EXPECT_EQ(list.last(), nullptr);
    NV_ListItem one(&a), two(&a), three(&b);
    EXPECT_TRUE(one.sameData(&two));
    EXPECT_FALSE(one.sameData(&three));
}

TEST(StringPair, AbsentSides)
{
    StringPair pair("name", "");
    EXPECT_STREQ(pair.getName(), "name");
    EXPECT_STREQ(pair.getValue(), "");
    // An empty value starts with room for 100, and a null name below with room for 50.
    EXPECT_EQ(pair.valueBuffer().capacity(), 100);
    pair.valueBuffer().append("v");
    EXPECT_STREQ(pair.getValue(), "v");
    StringPair empty(nullptr, nullptr);
    EXPECT_EQ(empty.nameBuffer().capacity(), 50);
}

TEST(NorvaneObject, SerialsCountUp)
{
    StringBuffer a, b;
    // The two buffers are constructed one right after the other, so their serial numbers are
    // adjacent only if no other counted object is created in between.
    EXPECT_EQ(b.serial(), a.serial() + 1);
}
