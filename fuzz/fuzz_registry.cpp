// Parses arbitrary bytes as the registry store's file; what parses is
// written, parsed again and must give the same document, and writing that
// must give the same bytes. Every key and value read through the lookups
// must be found again in the second document.
#include "platform/CharUpper.h"
#include "platform/RegistryText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace tarvel;

namespace {

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

bool sameValue(const RegistryValue& a, const RegistryValue& b) {
    return a.Name == b.Name && a.Type == b.Type && a.Data == b.Data;
}

bool sameDocument(const RegistryDocument& a, const RegistryDocument& b) {
    if (a.Keys.size() != b.Keys.size())
        return false;
    for (size_t k = 0; k < a.Keys.size(); ++k) {
        const RegistryKeyEntry& x = a.Keys[k];
        const RegistryKeyEntry& y = b.Keys[k];
        if (x.Path != y.Path || x.Values.size() != y.Values.size())
            return false;
        for (size_t v = 0; v < x.Values.size(); ++v)
            if (!sameValue(x.Values[v], y.Values[v]))
                return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RegistryParseResult first = ParseRegistryFile(bytes);
    check(first.Document.has_value() == first.Error.empty());
    if (!first.Document)
        return 0;
    const RegistryDocument& document = *first.Document;

    // A parsed document holds each key and each value name once, without
    // regard to case, and only what the file can hold.
    for (size_t k = 0; k < document.Keys.size() && k < 64; ++k) {
        const RegistryKeyEntry& key = document.Keys[k];
        check(IsValidRegistryPath(key.Path));
        check(FindRegistryKey(document, UpperCase(key.Path)) == &key);
        for (size_t v = 0; v < key.Values.size() && v < 64; ++v) {
            check(IsValidRegistryValueName(key.Values[v].Name));
            check(FindRegistryValue(key, UpperCase(key.Values[v].Name)) == &key.Values[v]);
        }
    }

    const std::string written = FormatRegistryFile(document);
    RegistryParseResult second = ParseRegistryFile(written);
    check(second.Document.has_value());
    check(sameDocument(document, *second.Document));
    check(FormatRegistryFile(*second.Document) == written);
    return 0;
}
