#pragma once
// The boosters a friend's gift grants for the running level only.

#include <memory>
#include <string>
#include <vector>

#include "vexel/events/Subscription.h"

namespace nestora {

/// The boosters granted free for this level, one entry per grant. A grant goes into the
/// player's stock at once; when the level screen closes ("playWindowDestroyed") one of each
/// granted booster still listed is taken back (never below 0) and the instance is dropped, so
/// the next use starts afresh. A grant used up (its count reaching 0) drops one entry. The list
/// is saved beside the stock under "FreeBoster", so grants left by a run that was killed in
/// the level are taken back at the next start (`takeBackLeftOver`).
class FreeBoster {
public:
    static inline const std::string STORE_KEY = "FreeBoster";
    /// More entries than this are not kept: a gift per level is the intended use.
    static constexpr size_t MAX_GRANTS = 100;

    /// The instance, made on first use.
    static FreeBoster& getInstanse();
    /// Takes back the grants a former run saved and did not return, then forgets them.
    static void takeBackLeftOver();
    static void resetForTests();

    /// Adds one booster of that id to the stock and lists its name.
    void addBooster(const std::string& boosterId);
    /// Whether the booster is free for the level: false for every booster.
    bool isFreeBosoter(const std::string& boosterName) const;
    const std::vector<std::string>& grants() const { return list_; }

private:
    FreeBoster();
    void onCountChanged(const std::string& type, int count);
    void onPlayWindowDestroyed();
    void save() const;
    static void takeBack(const std::vector<std::string>& names);
    static std::unique_ptr<FreeBoster>& slot();

    std::vector<std::string> list_;
    vexel::Subscription windowDestroyed_;
    vexel::Subscription countChanged_;
};

}  // namespace nestora
