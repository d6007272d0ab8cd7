#pragma once
// The VK application the end-to-end runs configure on their local server: the client's own VK
// application id, and a secret only the tests and their server know.

namespace nestora::e2e {

inline constexpr const char* kVkApp = "7001";
inline constexpr const char* kVkSecret = "e2e-vk-app-secret";

}  // namespace nestora::e2e
