#pragma once
// Unpacks one downloaded content pack into the folder that holds it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "game/events/GameEventDispatcher.h"

namespace nestora {

/// Unpacks a zip pack of the content update in place, deletes it and reports the end with
/// "zipComplete". Needs more free space than twice the pack. Entries without a "." in their
/// name (folders) are skipped, so are absolute names and names with "..". A pack that cannot
/// be read (damaged) ends with "zipFailed" instead, and one whose files could not all be
/// written to the disk with "zipDiskFailed"; either way it is deleted all the same.
class UnZip final : public GameEventDispatcher, public std::enable_shared_from_this<UnZip> {
public:
    static constexpr int ZIP_FACTOR = 2;
    static inline const std::string ZIP_COMPLETE = "zipComplete";
    static inline const std::string ZIP_FAILED = "zipFailed";
    static inline const std::string ZIP_DISK_FAILED = "zipDiskFailed";

    explicit UnZip(std::filesystem::path pack);

    /// Checks the free space, then reads the pack on the next pass of the frame loop. The
    /// UnZip must be held by a shared_ptr; listen for the end notices before calling it.
    void start();
    /// Deletes the pack file if it still exists and forgets it.
    void deleteZip();
    /// Stops listening to the reader (a read not yet begun is dropped).
    void clearZip();

    const std::filesystem::path& pack() const { return pack_; }

    /// Packs unpacked since the program started.
    static int32_t unpackedCount() { return unpacked_; }
    static void resetForTests() { unpacked_ = 0; }

private:
    bool dispatchThrough(GameEvent& event) override { return deliver(event); }
    void unpack();
    enum class Outcome { Unpacked, Damaged, DiskFailed };
    void finish(Outcome outcome);
    bool writeEntry(const std::string& name, const std::string& data);

    std::filesystem::path pack_;
    uint64_t bytesWritten_ = 0;
    uint64_t totalBytes_ = 0;
    bool listening_ = false;
    static int32_t unpacked_;
};

}  // namespace nestora
