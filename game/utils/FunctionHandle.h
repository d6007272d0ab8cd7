#pragma once
// A function with an identity, so schedulers can find it again to remove it.

#include <functional>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

namespace nestora {

/// A callable taking an argument list (a JSON array, or null for none). Copies share one
/// identity: registering a copy is registering the same function.
class FunctionHandle {
public:
    using Fn = std::function<void(const nlohmann::json& args)>;

    FunctionHandle() = default;
    FunctionHandle(Fn fn) : fn_(std::make_shared<Fn>(std::move(fn))) {}  // NOLINT: implicit by design
    /// A function that ignores its arguments.
    static FunctionHandle of(std::function<void()> fn) {
        return FunctionHandle(Fn([fn = std::move(fn)](const nlohmann::json&) {
            if (fn) fn();
        }));
    }

    bool valid() const { return fn_ && *fn_; }
    void operator()(const nlohmann::json& args) const {
        if (valid()) (*fn_)(args);
    }
    bool operator==(const FunctionHandle& o) const { return fn_ == o.fn_; }

private:
    std::shared_ptr<Fn> fn_;
};

}  // namespace nestora
