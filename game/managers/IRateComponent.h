#pragma once
// The platform's rate-the-app component, as the rate prompt reaches it.

#include <functional>
#include <string>

namespace nestora {

/// Answers of the rating component, each in a later frame.
enum class RateAnswer { Rate, Later, Never, NoNetwork, Displayed };

/// The five texts of the prompt.
struct RateTexts {
    std::string title, message, rateNow, later, never;
};

/// The native rate prompt: counts launches and significant events, says whether its own
/// conditions for asking are met, shows the prompt and reports the answer.
class IRateComponent {
public:
    virtual ~IRateComponent() = default;
    /// The store's application id, the texts and the four condition parameters.
    virtual void setUp(const std::string& appId, const RateTexts& texts, int a, int b, int c, int d) = 0;
    virtual void setAutoPrompt(bool on) = 0;
    virtual void setListener(std::function<void(RateAnswer)> listener) = 0;
    virtual void countLaunch() = 0;
    /// May throw.
    virtual void countEvent() = 0;
    virtual bool conditionsMet() = 0;
    virtual void show(const RateTexts& texts) = 0;
    /// Restarts the conditions.
    virtual void reset() = 0;
    virtual bool ratedThisVersion() = 0;
};

}  // namespace nestora
