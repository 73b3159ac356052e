#include "NV_Registry.h"

#include <registry/registry.h>

using registry::Root;

std::optional<std::string> NV_Registry::progIdServerPath(std::string_view progId) const
{
    std::optional<std::string> clsid = registry::queryValue(Root::ClassesRoot, std::string(progId) + "\\CLSID");
    if (!clsid)
        return std::nullopt;
    return clsidServerPath(*clsid);
}

std::optional<std::string> NV_Registry::clsidServerPath(std::string_view clsid) const
{
    if (clsid.empty())
        return std::nullopt;
    std::optional<std::string> path =
        registry::queryValue(Root::ClassesRoot, "CLSID\\" + std::string(clsid) + "\\InprocServer32");
    if (!path || path->empty())
        return std::nullopt;
    return path;
}

bool NV_Registry::writeCompanyValue(std::string_view company, std::string_view subkey,
                                    std::string_view valueName, std::string_view text) const
{
    std::string path = "Software\\" + std::string(company) + "\\" + std::string(subkey);
    return registry::setValue(Root::LocalMachine, path, valueName, text);
}
