/*
 * Checks a hash table with colliding keys, and the link between subjects and observers. Destroying
 * a Subject is what triggers the notification; RecordingObserver then appends its id and the event
 * value to one shared list, from which the tests read who was told, in which order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "HashTable.h"
#include "Observer.h"
#include "Subject.h"

namespace {

// Shared by the tests of this file, so each one that reads it clears it first.
std::vector<std::pair<uint32_t, int32_t>> calls;  // observer id, event value

class RecordingObserver : public Observer {
public:
    void subjectDestroyed(int32_t eventValue) override { calls.emplace_back(id(), eventValue); }
};

TEST(HashTable, KeysSharingABucketAreBothFound) {
    HashTable table(1000);
    int a = 1, b = 2, c = 3;
    table.put(5, &a);
    // 1005 and 5 leave the same remainder modulo 1000. Removing one key must therefore not lose
    // the other.
    table.put(1005, &b);
    EXPECT_EQ(table.lookup(5), &a);
    EXPECT_EQ(table.lookup(1005), &b);
    table.put(5, &c);
    EXPECT_EQ(table.lookup(5), &c);
    table.remove(5);
    EXPECT_EQ(table.lookup(5), nullptr);
    EXPECT_EQ(table.lookup(1005), &b);
    EXPECT_EQ(table.find(6), nullptr);
}

TEST(Subject, NotifiesLiveObserversOnceInOrder) {
    calls.clear();
    auto subject = std::make_unique<Subject>();
    subject->eventValue = 42;
    RecordingObserver first, third;
    auto second = std::make_unique<RecordingObserver>();
    subject->addObserver(&first);
    // Added twice and, below, null: neither may cause an extra notification.
    subject->addObserver(&first);
    subject->addObserver(second.get());
    subject->addObserver(&third);
    subject->addObserver(nullptr);
    // The ids are taken now because they are needed after both objects are gone.
    const uint32_t secondId = second->id(), subjectId = subject->id();
    EXPECT_TRUE(first.watches(subjectId));
    second.reset();
    EXPECT_FALSE(subject->hasObserver(secondId));
    EXPECT_EQ(Subject::lookup(subjectId), subject.get());
    subject.reset();
    EXPECT_EQ(Subject::lookup(subjectId), nullptr);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_pair(first.id(), 42));
    EXPECT_EQ(calls[1], std::make_pair(third.id(), 42));
    EXPECT_FALSE(first.watches(subjectId));
}

TEST(Subject, ObserverMayGoAwayDuringTheNotification) {
    calls.clear();
    struct SelfDeleting : Observer {
        // The observer is destroyed in the middle of the subject's walk, which must still reach
        // the one after it.
        void subjectDestroyed(int32_t) override { delete this; }
    };
    auto subject = std::make_unique<Subject>();
    auto* gone = new SelfDeleting;
    RecordingObserver after;
    subject->addObserver(gone);
    subject->addObserver(&after);
    subject.reset();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, after.id());
}

TEST(Subject, EveryObserverIsToldEvenPastOneHundredThousand) {
    calls.clear();
    auto subject = std::make_unique<Subject>();
    std::vector<std::unique_ptr<RecordingObserver>> observers;
    for (int i = 0; i < 100001; ++i) {
        observers.push_back(std::make_unique<RecordingObserver>());
        subject->addObserver(observers.back().get());
    }
    subject.reset();
    EXPECT_EQ(calls.size(), observers.size());
}

} // namespace
