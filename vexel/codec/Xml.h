#pragma once
// Loading XML documents (atlases, bitmap fonts, localisation) with a readable error.

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>

#include "vexel/codec/Bytes.h"

namespace vexel {

/// Parses XML text. Returns nullptr and, when error is given, the parser's message and offset.
std::unique_ptr<pugi::xml_document> loadXml(std::string_view text, std::string* error = nullptr);
/// Parses XML bytes (encoding taken from the document, UTF-8 by default).
std::unique_ptr<pugi::xml_document> loadXml(const Bytes& bytes, std::string* error = nullptr);

}  // namespace vexel
