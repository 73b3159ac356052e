/*
 * Gives the abstract converter interface its virtual destructor, defined out of line.
 */
#include "core/TextConverter.h"

TextConverter::~TextConverter() = default;
