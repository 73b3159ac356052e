/*
 * Gives the progress listener its virtual destructor; derived classes supply fireEvent.
 */
#include "core/FireComEvent.h"

FireComEvent::~FireComEvent() = default;
