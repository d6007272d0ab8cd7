/*
 * Turns a downloaded pack into loose files beside it and then disposes of the pack. start() checks
 * the disk and posts the reading to the frame loop; unpack() goes through the entries and sums up
 * any failures; finish() tells the listeners, deletes the pack and, on success, moves the shared
 * progress count on. A failing entry does not end the run, so files written before and after it
 * stay on the disk.
 */
#include "game/utils/UnZip.h"

#include <system_error>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/net/update/UpdateManager.h"
#include "game/utils/LangData.h"
#include "game/utils/Log.h"
#include "vexel/codec/ZipReader.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/Lifecycle.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/AtomicFile.h"
#include "vexel/services/NativeAlert.h"
#include "vexel/services/StorageFolder.h"

namespace nestora {

namespace fs = std::filesystem;

UnZip::UnZip(fs::path pack) : pack_(std::move(pack)) {}

void UnZip::start() {
    std::error_code ec;
    auto size = fs::file_size(pack_, ec);
    auto free = vexel::StorageFolder::instance().freeSpaceBytes();
    // Exactly twice the size is still refused: a 50 MB pack needs more than 100 MB free. When the
    // pack size or the free space cannot be read, the check is skipped and unpacking goes ahead.
    if (!ec && free && *free <= ZIP_FACTOR * size) {
        // The pack stays on disk: the next start unpacks it without downloading it again.
        Log::add("[AssetsCache] Disk is full");
        vexel::NativeAlert::show(LangData::getEmbed("TitleSpaceError"), LangData::getEmbed("MsgSpaceError"),
                                 {"OK"}, [](int) { vexel::Lifecycle::instance().requestExit(); });
        return;
    }
    listening_ = true;
    // The posted task holds a weak pointer, so it does not prolong the life of this object: if the
    // last owner lets go before the next pass, nothing is unpacked.
    std::weak_ptr<UnZip> weak = weak_from_this();
    vexel::FrameLoop::instance().post([weak] {
        if (auto self = weak.lock(); self && self->listening_) self->unpack();
    });
}

void UnZip::unpack() {
    std::string error;
    auto reader = vexel::ZipReader::openFile(pack_, &error);
    if (!reader) {
        Log::add("UnZip I/O error: " + error + " - " + pack_.string());
        finish(Outcome::Damaged);
        return;
    }
    bool damaged = false, diskFailed = false;
    const fs::path folder = pack_.parent_path();
    for (const auto& entry : reader->entries()) {
        if (entry.isDirectory || entry.name.find('.') == std::string::npos) continue;
        if (!vexel::isSafeZipEntryName(entry.name)) {
            Log::add("UnZip -> entry refused: " + entry.name);
            continue;
        }
        // The declared size is counted before extraction, so failed entries show up in the closing
        // log line: entries of 100 and 50 bytes, the second unreadable, give "100/150".
        totalBytes_ += entry.size;
        auto data = reader->extract(entry.name, &error);
        if (!data) {
            Log::add("UnZip I/O error: " + error);
            damaged = true;
            continue;
        }
        std::string bytes(data->begin(), data->end());
        if (writeEntry(entry.name, bytes)) {
            bytesWritten_ += bytes.size();
        } else {
            diskFailed = true;
        }
    }
    // A disk failure outranks damage: when both happened in one pack, listeners hear about the
    // disk.
    finish(diskFailed ? Outcome::DiskFailed : damaged ? Outcome::Damaged : Outcome::Unpacked);
}

bool UnZip::writeEntry(const std::string& name, const std::string& data) {
    const fs::path target = pack_.parent_path() / fs::path(name);
    // A folder that cannot be created throws and a failed write returns false; the throw below
    // brings both to the same log line and the same result.
    try {
        fs::create_directories(target.parent_path());
        vexel::StorageFolder::instance().markDoNotBackUp(target);
        if (!vexel::AtomicFile::writeUnsynced(target, data))
            throw std::runtime_error("cannot write " + target.string());
        return true;
    } catch (const std::exception& e) {
        Log::add(std::string("UnZip -> fileStream catch error: ") + e.what());
        return false;
    }
}

void UnZip::finish(Outcome outcome) {
    // A listener may release the last outside pointer to this object during the dispatch below;
    // this one keeps it alive through the cleanup.
    auto keep = shared_from_this();
    Log::add("ZipManager > ZIP_COMPLETE: " + std::to_string(bytesWritten_) + "/" +
             std::to_string(totalBytes_) + " - " + pack_.string());
    // Listeners run before the pack is deleted and its path cleared, so pack() still names the
    // file for them.
    dispatchEventWith(outcome == Outcome::Unpacked  ? ZIP_COMPLETE
                      : outcome == Outcome::Damaged ? ZIP_FAILED
                                                    : ZIP_DISK_FAILED);
    clearZip();
    deleteZip();
    if (outcome != Outcome::Unpacked) return;
    ++unpacked_;
    int32_t total = UpdateManager::instance().filesTotal();
    // The count is shared by all instances: the third pack of 4 reports 0.75. With no known total
    // the share is 1.0, which also avoids dividing by zero.
    double percent = total > 0 ? static_cast<double>(unpacked_) / total : 1.0;
    VexelGlobalEventDispatcher::instance().dispatchEventWith(
        EngineEvents::LOADER_PERCENT_CHANGE, false, nlohmann::json{{"percent", percent}, {"type", "unzip"}});
}

void UnZip::deleteZip() {
    if (pack_.empty()) return;
    std::error_code ec;
    fs::remove(pack_, ec);
    if (ec) Log::add("UnZip -> pack not deleted: " + ec.message());
    // Forgetting the path even after a failed removal makes a second call do nothing.
    pack_.clear();
}

void UnZip::clearZip() {
    listening_ = false;
}

int32_t UnZip::unpacked_ = 0;

namespace {
const vexel::TestReset resetsUnZip{vexel::ResetStage::Services, &UnZip::resetForTests};
}  // namespace

}  // namespace nestora
