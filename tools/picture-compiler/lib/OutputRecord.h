#pragma once
#include <string>
#include <vector>

namespace nestora::art {

/// The list of files a tool wrote on its last run. Replacing it removes the files that the
/// new run no longer writes, so a picture or font taken out of the sources leaves the tree too.
class OutputRecord {
public:
    /// Writes `files` as the record at `path` and deletes every file of the old record that is
    /// not among them. Returns false when the record cannot be written.
    static bool replace(const std::string& path, std::vector<std::string> files);
};

}  // namespace nestora::art
