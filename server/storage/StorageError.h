#pragma once
// The one exception type of the storage layer.

#include <stdexcept>
#include <string>

namespace nestora::server {

/// A storage operation failed: the database could not be opened or migrated, a statement
/// failed, or stored data could not be read. The command that hit it is rolled back.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The database gave the transaction up so that another could go on (a deadlock between two
/// transactions, or a serialization failure): nothing of it was kept, and running it again may
/// succeed.
class StorageConflict : public StorageError {
public:
    using StorageError::StorageError;
};

}  // namespace nestora::server
