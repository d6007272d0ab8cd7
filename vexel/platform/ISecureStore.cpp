/*
 * Keeps one shared secure store, made file-backed on first use unless another was installed, and
 * moves records out of plain stores into it.
 */
#include "vexel/platform/ISecureStore.h"

#include "vexel/platform/FileSecureStore.h"
#include "vexel/runtime/LogSink.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/KeyValueStore.h"
#include "vexel/services/StorageFolder.h"

namespace vexel {

namespace {
// Built on the first call, so it exists whichever static initialiser asks first.
std::shared_ptr<ISecureStore>& slot() {
    static std::shared_ptr<ISecureStore> store;
    return store;
}

void resetSecureStore() {
    slot().reset();
}

const TestReset resetsSecureStore{ResetStage::Platform, &resetSecureStore};
}  // namespace

std::optional<nlohmann::json> ISecureStore::takeOver(const std::string& key, KeyValueStore& defaultStore) {
    const auto old = defaultStore.get(key);
    if (!old) return get(key);
    // The plain copy goes only once this store holds a value; a failed write returns the old value
    // and removes nothing.
    if (!get(key) && !set(key, *old)) {
        logLine("[SecureStore] could not take over \"" + key + "\"; it stays where it was");
        return old;
    }
    defaultStore.remove(key);
    defaultStore.flush();
    return get(key);
}

ISecureStore& ISecureStore::instance() {
    auto& store = slot();
    if (!store) store = std::make_shared<FileSecureStore>(StorageFolder::instance().dataDir() / "secure");
    return *store;
}

void ISecureStore::setInstance(std::shared_ptr<ISecureStore> store) {
    slot() = std::move(store);
}

}  // namespace vexel
