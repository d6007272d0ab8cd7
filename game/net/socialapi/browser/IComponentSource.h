#pragma once
// Where the browser VK edition gets its outside avatar component: a program of the network's,
// fetched by address, checked, run, and then asked for pictures.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "vexel/textures/Texture.h"

namespace vexel {
class DisplayNode;
}

namespace nestora {

/// The outside avatar component once it runs: it fetches pictures in its own time and answers
/// every request, with the picture or with none.
class IAvatarComponent {
public:
    /// The answer to one request: the picture's pixels, or none.
    using ImageAnswer = std::function<void(std::optional<vexel::PixelBuffer> picture)>;

    virtual ~IAvatarComponent() = default;

    /// Fetches the picture at the address and answers, possibly much later.
    virtual void loadImage(const std::string& address, ImageAnswer answer) = 0;
    /// What the component shows on the stage while it runs; none when it shows nothing.
    virtual std::shared_ptr<vexel::DisplayNode> content() { return nullptr; }
    /// Stops the component; it answers nothing afterwards.
    virtual void unload() = 0;
};

/// Fetches the component's bytes and runs them. The desktop program has no such component and
/// never makes a source; tests answer from a table.
class IComponentSource {
public:
    using Fetched = std::function<void(const std::string& bytes)>;
    using Failed = std::function<void(const std::string& error)>;

    virtual ~IComponentSource() = default;

    /// Fetches the component at the address; exactly one of the two answers runs, possibly later.
    virtual void fetch(const std::string& address, Fetched onFetched, Failed onFailed) = 0;
    /// Runs fetched bytes (the caller checks their digest first); none when they do not run.
    virtual std::shared_ptr<IAvatarComponent> run(const std::string& bytes) = 0;
};

}  // namespace nestora
