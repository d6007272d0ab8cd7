#pragma once
// Checks the files inside a content pack before the update service serves it.

#include <filesystem>
#include <optional>
#include <string>

namespace nestora::server {

/// Reads the zip pack at `file` (published as `packPath`) entry by entry and checks the files a
/// client would install from it: every entry must inflate with a matching CRC, JSON files must
/// parse, the font style tables must give their fields the right types and sizes within the
/// agreed range, and frame-clip layouts must have their header and frames. Entries a client
/// never writes (unsafe names, names without a ".") are not read. Returns nothing when the pack
/// is good, else the file and field at fault and why
/// ("font/FONTS_MOB.json: data.MENU_QUIT[0].TEXT_TITLE.SIZE: 1e+20 outside 1..512").
std::optional<std::string> checkPack(const std::filesystem::path& file, const std::string& packPath);

}  // namespace nestora::server
