/*
 * Settles the art number once, in the constructor, and draws either its picture or a plain dark
 * square. Both drawing methods call flatten() only after their child has been added.
 */
#include "game/gameplay/blocks/Static.h"

#include <cmath>

#include "game/AssetLib.h"
#include "game/config/BlockType.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "vexel/display/ColorQuad.h"

namespace nestora {

Static::Static(const nlohmann::json& record) {
    Block::setType(BlockType::STATIC);
    if (record.is_object() && record.contains("typeArt")) {
        const auto& art = record["typeArt"];
        // A non-empty string is taken as it is, and an integer from 0 to 99 becomes its decimal
        // text, so 7 gives "7". Values such as 100, -1 or 2.5 leave the default in place.
        if (art.is_string() && !art.get<std::string>().empty())
            typeArt_ = art.get<std::string>();
        else if (art.is_number_integer() && art.get<int64_t>() >= 0 && art.get<int64_t>() < 100)
            typeArt_ = std::to_string(art.get<int64_t>());
    }
}

void Static::simpleGraphics() {
    addChild(std::make_shared<vexel::ColorQuad>(Config::CELL_SIZE - 1, Config::CELL_SIZE - 1, 0x222222));
    graphicsContainer->flatten();
}

void Static::fineGraphics() {
    // An art number without a picture shows the error picture; the level plays on.
    if (!AssetLib::getTextureRegion(AssetLib::dummyName(typeArt_)))
        Log::add("[Static] no picture for the art " + typeArt_);
    addChild(AssetLib::getElementByKey(AssetLib::BLOCK_DUMMY, typeArt_));
    graphicsContainer->flatten();
}

}  // namespace nestora
