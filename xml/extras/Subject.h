#pragma once
// An object that tells its registered observers when it is destroyed. Subjects and
// observers find each other by id through two process-wide registries, so either
// may go first.
#include <cstdint>

#include "core/ExtIntArray.h"

class Observer;

class Subject {
public:
    Subject();               // takes the next subject id and registers itself
    virtual ~Subject();      // tells every live observer, then unregisters

    // Links the observer (once; null is ignored).
    void addObserver(Observer* observer);
    bool hasObserver(uint32_t observerId) const;
    uint32_t id() const { return id_; }
    // The live subject with that id, or null.
    static Subject* lookup(uint32_t subjectId);

    int32_t eventValue = 0;  // handed to each observer at destruction

private:
    friend class Observer;
    void forgetObserver(uint32_t observerId);

    uint32_t id_;
    ExtIntArray observerIds_{20, 20};
};
