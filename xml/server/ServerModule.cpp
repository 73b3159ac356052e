/*
 * Keeps the counts that decide whether the library may unload, and hands out one lazily made
 * factory for each served class. Objects report their creation and destruction here.
 */
#include "ServerModule.h"

#include "ClassFactory.h"
#include "CNorvaneXml.h"
#include "XmlFactory.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace {

std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};

struct FactoryCache {
    std::mutex mutex;
    std::unique_ptr<ClassFactory> norvaneXml;
    std::unique_ptr<ClassFactory> xmlFactory;
};

FactoryCache& cache()
{
    static FactoryCache instance; // released when the library unloads
    return instance;
}

} // namespace

namespace ServerModule {

void objectCreated() { ++g_objects; }
void objectDestroyed() { --g_objects; }
long liveObjects() { return g_objects.load(); }

void lockServer(bool lock)
{
    // An unlock without a matching lock leaves the count at 0, so it cannot cancel a later lock.
    if (lock)
        ++g_locks;
    else if (g_locks > 0)
        --g_locks;
}

bool canUnload() { return g_objects.load() == 0 && g_locks.load() == 0; }

// The cache keeps ownership and no reference is added here, so a caller that keeps the pointer
// takes its own.
IClassFactory* classFactory(REFCLSID clsid)
{
    FactoryCache& c = cache();
    std::lock_guard<std::mutex> guard(c.mutex);
    if (clsid == CLSID_NorvaneXml) {
        if (!c.norvaneXml)
            c.norvaneXml = std::make_unique<ClassFactory>(&CNorvaneXml::createInstance);
        return c.norvaneXml.get();
    }
    if (clsid == CLSID_XmlFactory) {
        if (!c.xmlFactory)
            c.xmlFactory = std::make_unique<ClassFactory>(&XmlFactory::createInstance);
        return c.xmlFactory.get();
    }
    return nullptr;
}

} // namespace ServerModule
