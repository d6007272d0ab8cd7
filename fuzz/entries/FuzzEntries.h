#pragma once
// The bodies of the fuzz targets, shared by the libFuzzer programs and the corpus replay test.
// Each takes arbitrary bytes, feeds them to one parser of outside input and checks what the
// parser promises about its result. A broken promise goes to the failure handler.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nestora::fuzz {

/// Called with a description when an entry finds a broken promise. The default handler prints
/// it and aborts, which libFuzzer reports as a finding.
using FailureFn = std::function<void(const std::string& what)>;
void setFailureHandler(FailureFn handler);
/// Reports a broken promise to the installed handler.
void fail(const std::string& what);

/// Sends the log lines of the platform layer and the game nowhere (fuzzing runs millions of
/// inputs through code that logs every refusal).
void silenceLogs();

/// One fuzz target: its name (also the name of its corpus folder) and its entry.
struct FuzzTarget {
    const char* name;
    int (*entry)(const std::uint8_t* data, std::size_t size);
};

/// Base64, URL decoding, command records and reply bodies of the wire.
int fuzzWire(const std::uint8_t* data, std::size_t size);
/// The game server's command page from the form field `data` up to the command handlers.
int fuzzGameServer(const std::uint8_t* data, std::size_t size);
/// The layout validator on arbitrary JSON.
int fuzzLayout(const std::uint8_t* data, std::size_t size);
/// Zip archives from memory: directory, entry reads and extraction into a scratch folder.
int fuzzZip(const std::uint8_t* data, std::size_t size);
/// A key-value store file as found on disk, and the tagged store values inside it.
int fuzzStore(const std::uint8_t* data, std::size_t size);
/// PNG, JPEG and GIF pictures.
int fuzzImage(const std::uint8_t* data, std::size_t size);
/// Texture atlas XML and bitmap font XML over fixed page textures.
int fuzzAtlasXml(const std::uint8_t* data, std::size_t size);
/// The address list reply of the content servers.
int fuzzUrlList(const std::uint8_t* data, std::size_t size);
/// The manifest of a content build, as the update service reads it.
int fuzzContentManifest(const std::uint8_t* data, std::size_t size);
/// The font style table of the layouts, with the labels laid out at its sizes.
int fuzzFontStyles(const std::uint8_t* data, std::size_t size);

/// Every target above, in a fixed order.
const std::vector<FuzzTarget>& allTargets();

}  // namespace nestora::fuzz
