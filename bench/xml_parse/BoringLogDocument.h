#pragma once
// A document file shaped like the program's own: datasets of header fields, layer
// rows and sample rows, all values in attributes.
#include <string>

// Generates a document of `datasets` datasets, each with `layers` layer rows and
// `samples` sample rows; the same text for the same arguments.
std::string makeBoringLogDocument(int datasets, int layers, int samples);
