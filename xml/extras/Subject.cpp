#include "Subject.h"

#include <vector>

#include "HashTable.h"
#include "Observer.h"
#include "core/CritSec.h"

namespace {

uint32_t nextSubjectId = 1;

struct Registry {
    HashTable table{1000};
    CritSec lock;
};

Registry& subjects() {
    static Registry* registry = new Registry;  // lives as long as the process
    return *registry;
}

} // namespace

Subject::Subject() : id_(nextSubjectId++) {
    Registry& r = subjects();
    r.lock.enter();
    r.table.put(id_, this);
    r.lock.leave();
}

Subject::~Subject() {
    Registry& r = subjects();
    r.lock.enter();
    r.table.remove(id_);
    r.lock.leave();
    // A snapshot, so observers may go away during the notifications. Every observer
    // is told, however many there are, so none keeps a pointer to this object.
    std::vector<int> ids(observerIds_.values(), observerIds_.values() + observerIds_.getSize());
    for (int observerId : ids) {
        if (Observer* observer = Observer::lookup(uint32_t(observerId))) {
            observer->subjectDestroyed(eventValue);
            if (Observer* still = Observer::lookup(uint32_t(observerId))) still->subjectIds_.removeValue(int(id_));
        }
    }
}

void Subject::addObserver(Observer* observer) {
    // Links are kept on both sides; the observer's list is the short one to search.
    if (!observer || observer->watches(id_)) return;
    observerIds_.append(int(observer->id()));
    observer->subjectIds_.append(int(id_));
}

bool Subject::hasObserver(uint32_t observerId) const { return observerIds_.indexOf(int(observerId)) >= 0; }

void Subject::forgetObserver(uint32_t observerId) { observerIds_.removeValue(int(observerId)); }

Subject* Subject::lookup(uint32_t subjectId) {
    Registry& r = subjects();
    r.lock.enter();
    auto* subject = static_cast<Subject*>(r.table.lookup(subjectId));
    r.lock.leave();
    return subject;
}
