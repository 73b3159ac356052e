#pragma once
// The other side of Subject: told when a subject it watches is destroyed, and
// unlinked from its subjects when it is destroyed itself.
#include <cstdint>

#include "core/ExtIntArray.h"

class Observer {
public:
    Observer();              // takes the next observer id and registers itself
    virtual ~Observer();     // unlinks itself from every live subject
    virtual void notify() {}
    // A watched subject is being destroyed.
    virtual void subjectDestroyed(int32_t eventValue) {}

    uint32_t id() const { return id_; }
    bool watches(uint32_t subjectId) const { return subjectIds_.indexOf(int(subjectId)) >= 0; }
    // The live observer with that id, or null.
    static Observer* lookup(uint32_t observerId);

private:
    friend class Subject;

    uint32_t id_;
    ExtIntArray subjectIds_{20, 20};
};
