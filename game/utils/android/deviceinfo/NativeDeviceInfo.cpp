/*
 * Turns key=value text into the process-wide property records. parse() gets the text through the
 * replaceable reader and hands it to parseText, which cuts it into lines; parseLine then stores
 * each value in the first record whose key the line contains. The event goes out last, whether or
 * not the file could be read.
 */
#include "game/utils/android/deviceinfo/NativeDeviceInfo.h"

#include <fstream>
#include <sstream>

#include "game/utils/Log.h"
#include "game/utils/android/deviceinfo/NativeDeviceInfoEvent.h"
#include "game/utils/android/deviceinfo/NativeDeviceProperties.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

std::optional<std::string> readLocalFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void parseLine(const std::string& line) {
    // A '#' anywhere drops the whole line, even when it stands inside a value.
    if (line.empty() || line.find('#') != std::string::npos) return;
    for (auto* record : NativeDeviceProperties::DEVICE_PROPERTIES()) {
        // The key may sit anywhere in the line, so list order decides when several keys would
        // match.
        if (line.find(record->configKey) == std::string::npos) continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            record->value.reset();
        } else {
            // The value stops at a second '=': "ro.product.model=A=B" stores "A". With no second
            // '=' it runs to the end of the line.
            const auto next = line.find('=', eq + 1);
            record->value =
                line.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
        }
        return;
    }
}

}  // namespace

NativeDeviceInfo::NativeDeviceInfo(std::string fileName, bool debug)
    : fileName_(std::move(fileName)), debug_(debug) {}

NativeDeviceInfo::FileReader& NativeDeviceInfo::fileReader() {
    static FileReader reader = readLocalFile;
    return reader;
}

void NativeDeviceInfo::resetForTests() {
    fileReader() = readLocalFile;
}

void NativeDeviceInfo::parseText(const std::string& text) {
    std::size_t start = 0;
    // start may equal the size: text ending in a newline yields one last empty line, which
    // parseLine skips.
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Lines that end in CR LF would otherwise leave the CR in the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        parseLine(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

void NativeDeviceInfo::parse() {
    if (auto text = fileReader()(fileName_)) {
        parseText(*text);
    } else {
        // The values stay absent; the listeners still hear that reading is over.
        Log::add("[NativeDeviceInfo] cannot read", fileName_);
    }
    dispatchEventWith(NativeDeviceInfoEvent::PROPERTIES_PARSED);
}

namespace {
const vexel::TestReset resetsNativeDeviceInfo{vexel::ResetStage::Services, &NativeDeviceInfo::resetForTests};
}  // namespace

}  // namespace nestora
