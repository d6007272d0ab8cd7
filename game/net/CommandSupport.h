#pragma once
// What the command methods of Connection share: the reply reader as a callback, the network
// test, the player, and the bookkeeping after a purchase.

#include <cstdint>
#include <functional>
#include <string>

#include "game/net/Connection.h"

namespace nestora {

class User;

/// Small helpers of the command methods (one game thread; no state of their own).
class CommandSupport final {
public:
    CommandSupport() = delete;

    /// A caller's callback that runs at most once. A queued command whose exchange failed is
    /// handed "error" and stays in the queue, so its reply handler runs again when a later send
    /// is answered; the caller (a dialog that charges or closes on the answer) hears only the
    /// first outcome, while every reply still reaches the reply reader.
    static std::function<void()> once(std::function<void()> callback);
    static Connection::ReplyCallback onceReply(Connection::ReplyCallback callback);

    /// The reply handler of most commands: the reply goes to Connection::parseResponse.
    static Connection::ReplyCallback toParseResponse();
    /// True while a social network is active (commands that act only with one test this).
    static bool withNetwork();
    /// The current player, or nullptr after logging that `command` found none.
    static User* player(const char* command);
    /// Logs a not-enough-money line: the line followed by the missing eggs.
    static void notEnoughMoney(const std::string& line, const User& user, int32_t price);
    /// With a network, the payment goes to the maker's statistics.
    static void trackPaymentWithNetwork(const User& user, int32_t price, const std::string& item,
                                        const std::string& source);
    /// After every purchase: the sound "buy" and the payment to the analytics.
    static void purchased(int32_t price, const std::string& kind, const std::string& name = "",
                          int32_t count = 1);
};

}  // namespace nestora
