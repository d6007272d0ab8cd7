#pragma once
// The news texts.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestora {

/// News records {desc_news} as the server sends them.
class ClientNews {
public:
    ClientNews() = delete;
    static void setList(const nlohmann::json& list) {
        list_ = list.is_array() ? list : nlohmann::json::array();
    }
    static std::vector<std::string> getDescNews();
    static void resetForTests() { list_ = nlohmann::json::array(); }

private:
    static nlohmann::json list_;
};

}  // namespace nestora
