/*
 * Keeps a process-wide table from observer id to live object, filled by the constructor and
 * emptied by the destructor under one lock, so an observer can be found by id while it exists.
 */
#include "Observer.h"

#include "HashTable.h"
#include "Subject.h"
#include "core/CritSec.h"

namespace {

uint32_t nextObserverId = 1;

struct Registry {
    HashTable table{1000};
    CritSec lock;
};

Registry& observers() {
    static Registry* registry = new Registry;  // lives as long as the process
    return *registry;
}

} // namespace

Observer::Observer() : id_(nextObserverId++) {
    Registry& r = observers();
    r.lock.enter();
    r.table.put(id_, this);
    r.lock.leave();
}

Observer::~Observer() {
    Registry& r = observers();
    r.lock.enter();
    r.table.remove(id_);
    r.lock.leave();
    // The registry lock is released before this loop, so the calls into Subject run without it
    // held.
    for (int i = 0; i < subjectIds_.getSize(); ++i)
        if (Subject* subject = Subject::lookup(uint32_t(subjectIds_.elementAt(i)))) subject->forgetObserver(id_);
}

Observer* Observer::lookup(uint32_t observerId) {
    Registry& r = observers();
    r.lock.enter();
    auto* observer = static_cast<Observer*>(r.table.lookup(observerId));
    r.lock.leave();
    return observer;
}
