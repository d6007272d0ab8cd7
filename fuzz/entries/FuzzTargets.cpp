/*
 * Pairs the name of each fuzz entry with its function in one table, built on the first call and
 * handed out by reference on this and later calls.
 */
#include "fuzz/entries/FuzzEntries.h"

namespace nestora::fuzz {

const std::vector<FuzzTarget>& allTargets() {
    static const std::vector<FuzzTarget> targets{
        {"wire", fuzzWire},
        {"game_server", fuzzGameServer},
        {"layout", fuzzLayout},
        {"zip", fuzzZip},
        {"store", fuzzStore},
        {"image", fuzzImage},
        {"atlas_xml", fuzzAtlasXml},
        {"url_list", fuzzUrlList},
        {"content_manifest", fuzzContentManifest},
        {"font_styles", fuzzFontStyles},
    };
    return targets;
}

}  // namespace nestora::fuzz
