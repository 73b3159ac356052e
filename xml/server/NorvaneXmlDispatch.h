#pragma once
// The late-binding table of INorvaneXml: every operation by name and DISPID.
#include "DispatchInvoker.h"

#include <span>

std::span<const DispatchMember<INorvaneXml>> norvaneXmlDispatchTable();
