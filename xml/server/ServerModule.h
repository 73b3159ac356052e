#pragma once
// Process-wide bookkeeping of libNorvaneXml: live objects, server locks and the
// cached class factories. The component serves one apartment; the mutex only
// guards the first creation of a class factory.
#include <com/com.h>

namespace ServerModule {

// Counts one more live COM object of this library (node objects, factories' products).
void objectCreated();
// Counts one live COM object less.
void objectDestroyed();
// Number of live COM objects.
long liveObjects();
// IClassFactory::LockServer: true adds a lock, false removes one.
void lockServer(bool lock);
// True when no object lives and no lock is held.
bool canUnload();
// Cached class factory of clsid (made on first request, kept until unload); null when
// the class is not served here.
IClassFactory* classFactory(REFCLSID clsid);

} // namespace ServerModule
