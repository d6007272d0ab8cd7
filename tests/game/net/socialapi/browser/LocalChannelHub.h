#pragma once
// An in-process stand-in for the runtime's local channels: channels made by one hub reach each
// other by name, as a network's container and the game do in one browser.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/net/socialapi/browser/ILocalChannel.h"

namespace nestora::testing {

class LocalChannelHub {
public:
    /// One call as the hub carried it (or refused it).
    struct Sent {
        std::string from;  // the sender's domain
        std::string to;    // the channel name
        std::string method;
        nlohmann::json args;
        std::string level;  // "status" delivered, "error" not
    };

    /// While set, sends wait in order until flush(): the runtime delivers after the sender's
    /// own code has run.
    void setHold(bool hold) { state_->hold = hold; }

    /// A channel whose calls come from the domain.
    std::unique_ptr<ILocalChannel> channel(const std::string& domain = "vk.com") {
        return std::make_unique<Channel>(state_, domain);
    }
    /// A factory of such channels, for the code under test.
    LocalChannelFactory factory(const std::string& domain = "vk.com") {
        return [this, domain] { return channel(domain); };
    }
    /// Delivers every held send, those made meanwhile included.
    void flush() {
        while (!state_->queue.empty()) {
            auto next = std::move(state_->queue.front());
            state_->queue.pop_front();
            next();
        }
    }
    /// Whether some channel listens under the name.
    bool listening(const std::string& name) const { return state_->bound.count(name) != 0; }
    /// Every send so far, in order.
    const std::vector<Sent>& sent() const { return state_->log; }
    /// The sends to one name.
    std::vector<Sent> sentTo(const std::string& name) const {
        std::vector<Sent> result;
        for (const auto& s : state_->log)
            if (s.to == name) result.push_back(s);
        return result;
    }

private:
    struct Channel;
    struct State {
        std::map<std::string, Channel*> bound;
        std::deque<std::function<void()>> queue;
        std::vector<Sent> log;
        bool hold = false;
    };

    struct Channel : ILocalChannel {
        Channel(std::shared_ptr<State> state, std::string domain)
            : state_(std::move(state)), domain_(std::move(domain)) {}
        ~Channel() override {
            *alive_ = nullptr;
            close();
        }

        bool listen(const std::string& name, Receiver receiver) override {
            if (state_->bound.count(name)) return false;
            close();
            name_ = name;
            receiver_ = std::move(receiver);
            state_->bound[name] = this;
            return true;
        }
        void send(const std::string& name, const std::string& method, const nlohmann::json& args) override {
            auto deliver = [state = state_, self = alive_, from = domain_, name, method, args] {
                auto target = state->bound.find(name);
                bool delivered = target != state->bound.end() && target->second->accepts(from);
                state->log.push_back({from, name, method, args, delivered ? "status" : "error"});
                if (delivered) target->second->receiver_(method, args);
                if (*self && (*self)->status_) (*self)->status_(delivered ? "status" : "error");
            };
            if (state_->hold)
                state_->queue.push_back(std::move(deliver));
            else
                deliver();
        }
        void close() override {
            if (name_.empty()) return;
            auto bound = state_->bound.find(name_);
            if (bound != state_->bound.end() && bound->second == this) state_->bound.erase(bound);
            name_.clear();
        }
        void setStatusHandler(StatusHandler handler) override { status_ = std::move(handler); }
        void allowDomains(const std::vector<std::string>& domains) override { allowed_ = domains; }

        bool accepts(const std::string& domain) const {
            if (allowed_.empty()) return true;
            for (const auto& d : allowed_)
                if (d == domain) return true;
            return false;
        }

        std::shared_ptr<State> state_;
        std::string domain_;
        std::string name_;
        Receiver receiver_;
        StatusHandler status_;
        std::vector<std::string> allowed_;
        // Cleared when the channel goes, so a held delivery reports to nobody.
        std::shared_ptr<Channel*> alive_ = std::make_shared<Channel*>(this);

        Channel(const Channel&) = delete;
        Channel& operator=(const Channel&) = delete;
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace nestora::testing
