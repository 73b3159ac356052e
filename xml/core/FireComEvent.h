#pragma once
// The listener through which a long operation reports its progress (the node
// object raises its ParsePercentDone event from it).

class FireComEvent {
public:
    virtual ~FireComEvent();
    // Called once for every rise of the percentage; eventCode and value are the
    // monitor's caller values, context the text the counting caller gave (may be null).
    virtual void fireEvent(int eventCode, int value, int percentDone, const char* context) = 0;
};
