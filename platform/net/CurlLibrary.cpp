/*
 * Fills one process-wide table of libcurl function pointers, each looked up by name in the shared
 * library. lateLibrary runs the lambda on the first call only; later calls from any thread get the
 * same table, or the same null and reason.
 */
#include "net/CurlLibrary.h"
#include "net/LateLibrary.h"

namespace net {

const CurlLibrary* curlLibrary(std::string* why)
{
    // The library stays loaded for the rest of the process: its global state was
    // started by whoever called first.
    return lateLibrary<CurlLibrary>("libcurl.so.4", [](auto need, CurlLibrary& f) {
        // need casts the address it finds to the field's own type, so the compiler cannot notice a
        // name paired with the wrong field. One name that is not found makes the whole table
        // unavailable.
        need("curl_global_init", f.global_init);
        need("curl_easy_init", f.easy_init);
        need("curl_easy_cleanup", f.easy_cleanup);
        need("curl_easy_reset", f.easy_reset);
        need("curl_easy_setopt", f.easy_setopt);
        need("curl_easy_perform", f.easy_perform);
        need("curl_easy_getinfo", f.easy_getinfo);
        need("curl_easy_strerror", f.easy_strerror);
        need("curl_free", f.free);
        need("curl_slist_append", f.slist_append);
        need("curl_slist_free_all", f.slist_free_all);
        need("curl_mime_init", f.mime_init);
        need("curl_mime_free", f.mime_free);
        need("curl_mime_addpart", f.mime_addpart);
        need("curl_mime_data", f.mime_data);
        need("curl_mime_filedata", f.mime_filedata);
        need("curl_mime_filename", f.mime_filename);
        need("curl_mime_type", f.mime_type);
        need("curl_mime_encoder", f.mime_encoder);
        need("curl_url", f.url);
        need("curl_url_cleanup", f.url_cleanup);
        need("curl_url_set", f.url_set);
        need("curl_url_get", f.url_get);
    }, why);
}

} // namespace net
