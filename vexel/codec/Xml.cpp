/*
 * Parses XML from text or bytes into a document owned by the caller, giving nullptr and a message
 * when parsing fails or no root element is found.
 */
#include "vexel/codec/Xml.h"

namespace vexel {

std::unique_ptr<pugi::xml_document> loadXml(std::string_view text, std::string* error) {
    auto doc = std::make_unique<pugi::xml_document>();
    // load_buffer parses a copy of its own, so the text need not outlive the document.
    pugi::xml_parse_result result = doc->load_buffer(text.data(), text.size());
    if (!result) {
        if (error) *error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        return nullptr;
    }
    if (!doc->document_element()) {
        if (error) *error = "no root element";
        return nullptr;
    }
    return doc;
}

std::unique_ptr<pugi::xml_document> loadXml(const Bytes& bytes, std::string* error) {
    return loadXml(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

}  // namespace vexel
