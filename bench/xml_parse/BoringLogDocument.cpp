/*
 * Builds an XML text of boring logs for measuring parsers, appending one formatted row at a time
 * to a string. A small generator seeded with a constant supplies one number per layer or sample
 * row, and the row's varying fields are cut from that number by division and remainder, so equal
 * arguments give equal text. The tables below hold the words those remainders pick.
 */
#include "BoringLogDocument.h"

#include <cstdio>

namespace {

// These are pasted into attribute values as they stand, so ampersands and quotes are written as
// entities already. Entries share their index with soils and colours: index 2 gives the gravel, GC
// and reddish brown. The remainders taken below, 6 here and 4 for samplers, must match the table
// lengths.
const char* const descriptions[] = {
    "Silty CLAY (CL), stiff, brown, moist, with some fine sand and trace roots",
    "Poorly graded SAND (SP), medium dense, grey, wet, fine to medium grained",
    "Clayey GRAVEL (GC), dense, reddish brown, with cobbles &amp; boulders",
    "Fat CLAY (CH), very stiff, dark grey, &quot;blocky&quot; structure, slickensided",
    "Well graded SAND with silt (SW-SM), loose, tan, moist",
    "Weathered SANDSTONE, soft, yellowish brown, highly fractured",
};
const char* const soils[] = {"CL", "SP", "GC", "CH", "SW-SM", "User 1"};
const char* const samplers[] = {"SPT", "Shelby", "Ring", "Bulk"};
const char* const colours[] = {"brown", "grey", "reddish brown", "dark grey", "tan", "yellowish brown"};
const char* const consistencies[] = {"stiff", "medium dense", "dense", "very stiff", "loose", "soft"};

} // namespace

std::string makeBoringLogDocument(int datasets, int layers, int samples)
{
    std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Document version=\"2.9.0\">\n";
    char row[1024];
    unsigned seed = 12345;
    // The comma expression steps the seed first and then yields bits 16 to 30 of it, a number from
    // 0 to 32767.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int d = 0; d < datasets; ++d) {
        // The header fields come from d alone, without a draw. For d = 124 the location is 12+04,
        // the elevation 124.4 and the depth 44.
        std::snprintf(row, sizeof row,
                      "<Dataset Label=\"B-%d\" template=\"Standard Log\" version=\"2.9.0\">\n"
                      "<Header project=\"Harbour Extension &amp; Quay Wall\" number=\"24-%04d\" "
                      "location=\"Station %d+%02d, offset 12 ft left\" datesdrilled=\"3/%d/2024\" "
                      "method=\"Hollow stem auger\" contractor=\"Delta Drilling\" rig=\"CME-75\" bit=\"8 in\" "
                      "hammer=\"140 lb, 30 in drop, automatic\" groundwater=\"6.5 ft at time of drilling\" "
                      "elevation=\"%d.%d\" depth=\"%d\" loggedby=\"JRM\" checkedby=\"KLS\"></Header>\n<Layers>\n",
                      d + 1, d, d / 10, d % 60, d % 28 + 1, 100 + d % 50, d % 10, 40 + d % 30);
        doc += row;
        for (int l = 0; l < layers; ++l) {
            unsigned r = next();
            // The whole part grows by one from top to bottom, so the bottom is always the deeper:
            // r = 57 in layer 0 gives 0.7 and 1.5.
            std::snprintf(row, sizeof row,
                          "<Layer top=\"%d.%d\" bottom=\"%d.%d\" description=\"%s\" uscs=\"%s\" "
                          "graphic=\"%s\" colour=\"%s\" consistency=\"%s\" moisture=\"%d\" density=\"%d.%d\" "
                          "remarks=\"\"></Layer>\n",
                          l, r % 10, l + 1, (r / 10) % 10, descriptions[r % 6], soils[r % 6], soils[(r / 7) % 6],
                          colours[r % 6], consistencies[(r / 3) % 6], 10 + r % 25, 95 + r % 40, r % 10);
            doc += row;
        }
        doc += "</Layers>\n<Samples>\n";
        for (int s = 0; s < samples; ++s) {
            unsigned r = next();
            std::snprintf(row, sizeof row,
                          "<Sample depth=\"%d.%d\" type=\"%s\" blows=\"%d,%d,%d\" recovery=\"%d\" "
                          "moisture=\"%d\" drydensity=\"%d.%d\" ll=\"%d\" pi=\"%d\" fines=\"%d\" "
                          "remarks=\"Sample sealed and sent to laboratory\"></Sample>\n",
                          s * 2, r % 10, samplers[r % 4], r % 20, (r / 3) % 30, (r / 5) % 40, 6 + r % 12,
                          10 + r % 25, 95 + r % 40, r % 10, 20 + r % 40, r % 30, r % 90);
            doc += row;
        }
        doc += "</Samples>\n</Dataset>\n";
    }
    doc += "</Document>\n";
    return doc;
}
