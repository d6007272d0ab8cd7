// Stored records: a store file as the disk holds it (possibly damaged), and the tagged values
// inside it.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "fuzz/entries/FuzzEntries.h"
#include "fuzz/entries/FuzzSupport.h"
#include "vexel/services/KeyValueStore.h"
#include "vexel/services/StoreValue.h"

namespace nestora::fuzz {

namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A tagged value read back must write the same tag again.
void checkTagged(const nlohmann::json& value) {
    // A value that does not read as bytes skips this check. One that does is tagged and read
    // again, and the two results must be equal.
    if (auto bytes = vexel::StoreValue::asBytes(value))
        check(vexel::StoreValue::asBytes(vexel::StoreValue::bytes(*bytes)) == bytes,
              "stored bytes do not round-trip");
    if (auto date = vexel::StoreValue::asDate(value))
        check(vexel::StoreValue::asDate(vexel::StoreValue::date(*date)) == date,
              "a stored date does not round-trip");
}

// A damaged file is set aside byte for byte and the store starts empty.
void checkSetAside(const vexel::KeyValueStore& store, const std::filesystem::path& folder,
                   std::string_view input) {
    check(store.keys().empty(), "a store over a damaged file is not empty");
    std::error_code ec;
    // The error code keeps exists from throwing; the store must have moved the file away by now,
    // not merely copied it.
    check(!std::filesystem::exists(store.file(), ec), "a damaged store file was left in place");
    bool found = false;
    // The name of the copy is known only by its prefix, so the folder is searched. If the folder
    // cannot be opened the loop does not run and the check on found reports it.
    for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
        if (item.path().filename().string().rfind("store.json.corrupt-", 0) != 0) continue;
        found = true;
        check(readFile(item.path()) == input, "the set-aside copy differs from the damaged file");
    }
    check(found, "a damaged store file was not set aside");
}

// A readable file holds exactly the document's keys, and survives a write and a reload.
void checkLoaded(vexel::KeyValueStore& store, const nlohmann::json& doc) {
    // The parser keeps one entry per key, so {"a":1,"a":2} counts as one key on the document's
    // side.
    check(store.keys().size() == doc.size(), "the store lost or invented keys");
    for (const auto& [key, value] : doc.items()) {
        const auto got = store.get(key);
        check(got && *got == value, "a stored value changed on load: " + key);
        checkTagged(value);
    }
    // Written only after the comparison with the document, because the extra key would upset the
    // count above.
    store.set("fuzz-written", vexel::StoreValue::date(1767225600000));
    check(store.flush(), "a loaded store cannot be written");
    // A second store opened on the same file sees only what flush wrote, so it has to come after
    // the flush.
    vexel::KeyValueStore again(store.name(), store.file());
    check(again.keys() == store.keys(), "the keys changed after a write and a reload");
    for (const auto& key : store.keys())
        check(again.get(key) == store.get(key), "a value changed on reload: " + key);
}

}  // namespace

// Writes the input as a store file, opens a store over it, and lets an independent parse decide
// which outcome to expect.
int fuzzStore(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto folder = scratchFolder() / "store";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Set-aside copies left by an earlier input would be compared with this one and reported as
    // different, so the folder must start empty.
    emptyFolder(folder);
    const auto file = folder / "store.json";
    {
        // The inner block closes the stream, which puts the bytes in the file before the store
        // opens it.
        std::ofstream out(file, std::ios::binary);
        out.write(input.data(), static_cast<std::streamsize>(input.size()));
    }
    vexel::KeyValueStore store("fuzz", file);
    const auto doc = nlohmann::json::parse(input, nullptr, false);
    // Valid JSON is not enough: [1] parses, yet it has no keys and must be set aside like broken
    // text. A discarded parse is no object either.
    if (doc.is_object())
        checkLoaded(store, doc);
    else
        checkSetAside(store, folder, input);
    // The document as a whole may itself be a tagged value; checkLoaded looks only at its members.
    if (!doc.is_discarded()) checkTagged(doc);
    emptyFolder(folder);
    return 0;
}

}  // namespace nestora::fuzz
