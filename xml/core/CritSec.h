#pragma once
// Marks code that touches process-wide state. The component is called from one
// thread at a time, so entering and leaving do nothing.

class CritSec {
public:
    virtual ~CritSec();
    void enter() {}
    void leave() {}
};
