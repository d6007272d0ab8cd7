#pragma once
// The common base of the elements that stand in for classes whose owners are not built yet.

#include <string>
#include <utility>

#include "vexel/display/DisplayGroup.h"

namespace nestora {

/// An empty display container standing where a layout part's element will be once its class
/// is built: it draws nothing and takes no taps, so the screens around it work unchanged. It
/// keeps the name of the class it stands for and, for classes built with one, the argument
/// text (docs/not-built-yet.md lists every one).
class PendingElement : public vexel::DisplayGroup {
public:
    explicit PendingElement(std::string kind, std::string argument = {})
        : kind_(std::move(kind)), argument_(std::move(argument)) {}

    /// The class this object stands for.
    const std::string& pendingKind() const { return kind_; }
    /// The text argument it was given ("" when none).
    const std::string& pendingArgument() const { return argument_; }

private:
    std::string kind_;
    std::string argument_;
};

}  // namespace nestora
