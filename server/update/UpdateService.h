#pragma once
// The content-update service: "update.php", the packs and the mob server's address list.

#include <filesystem>
#include <memory>

#include "server/app/ServerOptions.h"
#include "server/http/HttpFront.h"
#include "server/update/ContentHistory.h"

namespace nestora::server {

/// Registers on the front:
/// - GET /assets/mobile_assets/update.php: with "version", {"contentVersion", "validAppVersion"};
///   with "fileList", the packs changed after "v0" up to "v1" for "textures" and "platform";
/// - GET /assets/mobile_assets/<platform>/v.<build>.<version>/<path>: the pack as it was in
///   that version, with its Content-Length;
/// - GET /nestora_mob_server/urlList.json: the address tables built from the server's address.
/// At registration the content build (options.contentDir, else the build tree's "packs" beside
/// the nestora-server program) is published into the history under the data folder when it is
/// new. Returns the history the routes answer from.
std::shared_ptr<ContentHistory> registerUpdateService(HttpFront& front, const ServerOptions& options,
                                                      LogFn log = {});

/// The content build used when --content is not given: "<program dir>/../packs" when this is
/// the nestora-server program of a build tree, else nothing (the history alone is served).
std::filesystem::path defaultContentDir();

/// The application version the server's content is built for: clients below it are asked to update.
std::string minimumAppVersion();

}  // namespace nestora::server
