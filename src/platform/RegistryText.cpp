/*
 * Reads and writes the regedit text format for a RegistryDocument of keys and their values, and
 * offers lookups on such a document. ParseRegistryFile picks the encoding from the byte-order
 * mark, splits the text into lines and runs a Parser. The Parser applies key lines, removal lines
 * and value lines in file order to an indexed working copy, then builds the document from what was
 * not marked removed. FormatRegistryText writes each value back as a quoted string, a dword or a
 * hex list, and FormatRegistryFile encodes that text as UTF-16LE with a mark. The remaining
 * functions find, test and add keys and values, matching names with SameTextIgnoringCase.
 */
#include "platform/RegistryText.h"

#include "platform/CharUpper.h"
#include "platform/FoldedNameTable.h"
#include "platform/TextUtil.h"
#include "platform/Unicode.h"

#include <algorithm>

namespace tarvel {

namespace {

constexpr std::u16string_view kHeader = u"Windows Registry Editor Version 5.00";
constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// regedit breaks hex data before this column.
constexpr size_t kHexLineWidth = 76;

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// Only spaces and tabs are trimmed; line breaks were already removed when the text was split into
// lines.
std::u16string_view trimBlanks(std::u16string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Rejects empty text and anything over 8 digits, so the result always fits in 32 bits; for example
// "1f" gives 31, and "1g" gives nullopt because HexDigitValue returns a negative value for it.
std::optional<uint32_t> parseHexNumber(std::u16string_view s) {
    if (s.empty() || s.size() > 8)
        return std::nullopt;
    uint32_t n = 0;
    for (char16_t c : s) {
        int d = HexDigitValue(c);
        if (d < 0)
            return std::nullopt;
        n = n * 16 + static_cast<uint32_t>(d);
    }
    return n;
}

// Only backslash and double quote are escaped, which are the same two escapes that unquote
// accepts, so a text such as a"b is written as "a\"b" and reads back unchanged.
std::u16string quote(std::u16string_view text) {
    std::u16string out = u"\"";
    for (char16_t c : text) {
        if (c == u'\\' || c == u'"')
            out += u'\\';
        out += c;
    }
    out += u'"';
    return out;
}

// Reads a quoted text at the start of `s`, leaving `s` after the closing
// quote; nullopt when it is not closed or holds an unknown escape.
std::optional<std::u16string> unquote(std::u16string_view& s) {
    if (s.empty() || s.front() != u'"')
        return std::nullopt;
    std::u16string out;
    for (size_t i = 1; i < s.size(); ++i) {
        char16_t c = s[i];
        if (c == u'"') {
            // The view is advanced past the closing quote, so the caller can check that nothing
            // but blanks follows.
            s.remove_prefix(i + 1);
            return out;
        }
        if (c == u'\\') {
            // A backslash at the end of the text, or one followed by any other character, makes
            // the whole string invalid.
            if (i + 1 >= s.size() || (s[i + 1] != u'\\' && s[i + 1] != u'"'))
                return std::nullopt;
            c = s[++i];
        }
        out += c;
    }
    return std::nullopt;
}

// REG_SZ data is the UTF-16LE text plus a two-byte terminator, so "ab" becomes 6 bytes.
std::string stringData(std::u16string_view text) {
    std::string data = Utf16ToUtf16LE(text);
    data.append(2, '\0');
    return data;
}

// The text of REG_SZ data that a quoted string gives back byte for byte.
std::optional<std::u16string> quotableText(const std::string& data) {
    // An odd size or a size below one code unit cannot be REG_SZ text with a terminator, so such
    // data is written in the hex form.
    if (data.size() < 2 || data.size() % 2 != 0)
        return std::nullopt;
    std::u16string text = Utf16LEToUtf16(data);
    // stringData always adds the terminator, so data without one would not read back the same and
    // is written as hex instead.
    if (text.back() != u'\0')
        return std::nullopt;
    text.pop_back();
    // Text that holds a NUL, CR or LF is also left to the hex form.
    for (char16_t c : text)
        if (c == u'\0' || c == u'\r' || c == u'\n')
            return std::nullopt;
    return text;
}

// The column is counted from the last line break already in `line`, so on the first line the value
// name and the "hex:" prefix count too. A break is made when another "xx," would pass the width:
// at column 75, 75 + 3 = 78 > 76. Each continuation is a backslash, CRLF and two spaces, which
// hexData strips again.
void appendHex(std::u16string& line, std::string_view data) {
    static const char16_t digits[] = u"0123456789abcdef";
    for (size_t i = 0; i < data.size(); ++i) {
        auto b = static_cast<unsigned char>(data[i]);
        size_t lineStart = line.rfind(u'\n');
        size_t column = line.size() - (lineStart == std::u16string::npos ? 0 : lineStart + 1);
        // The i > 0 check keeps at least one byte on the first line, even when a long name already
        // passes the width.
        if (i > 0 && column + 3 > kHexLineWidth)
            line += u"\\\r\n  ";
        line += digits[b >> 4];
        line += digits[b & 15];
        if (i + 1 < data.size())
            line += u',';
    }
}

std::u16string formatValue(const RegistryValue& value) {
    // An empty name is the default value and is written as @.
    std::u16string line = value.Name.empty() ? u"@" : quote(value.Name);
    line += u'=';
    if (value.Type == kRegSz) {
        // REG_SZ data that quotableText refuses falls through to the hex(...) form with its type
        // number.
        if (auto text = quotableText(value.Data))
            return line + quote(*text);
    }
    // Only exactly 4 bytes make a dword, read as little-endian: bytes 01 00 00 00 give n = 1,
    // which is written as "dword:00000001" with all 8 digits. Any other size falls through to hex
    // with its type.
    if (value.Type == kRegDword && value.Data.size() == 4) {
        uint32_t n = 0;
        for (int i = 3; i >= 0; --i)
            n = (n << 8) | static_cast<unsigned char>(value.Data[static_cast<size_t>(i)]);
        static const char16_t digits[] = u"0123456789abcdef";
        line += u"dword:";
        for (int shift = 28; shift >= 0; shift -= 4)
            line += digits[(n >> shift) & 15];
        return line;
    }
    if (value.Type == kRegBinary) {
        line += u"hex:";
    } else {
        static const char16_t digits[] = u"0123456789abcdef";
        std::u16string type;
        uint32_t n = value.Type;
        // The type is written in lowercase hex without leading zeros; the do-while always emits at
        // least one digit, so type 7 gives "hex(7):" and type 0 gives "hex(0):".
        do {
            type.insert(type.begin(), digits[n & 15]);
            n >>= 4;
        } while (n != 0);
        line += u"hex(" + type + u"):";
    }
    appendHex(line, value.Data);
    return line;
}

// What the parser builds: keys and values that a later line removes are
// marked, not erased, so that the numbers in the tables stay valid; the
// document is made from what is left at the end.
struct ParsedValue {
    RegistryValue Value;
    bool Removed = false;
};

struct ParsedKey {
    std::u16string Path;
    std::vector<ParsedValue> Values;
    bool Removed = false;
};

// Keys and values are found through tables over their folded names, so that
// a file of many keys loads in time linear in its size.
struct Parser {
    // Current holds this value before the first key line and after each removal line, so a value
    // line there fails.
    static constexpr uint32_t kNoKey = UINT32_MAX;

    // Views into the decoded text, which must outlive the parser.
    std::vector<std::u16string_view> Lines;
    // The index of the next line to read; hexData also advances it when it reads continuation
    // lines.
    size_t Next = 0;
    std::vector<ParsedKey> Keys;
    uint32_t Current = kNoKey;
    std::u16string Error;

    FoldedNameTable KeyTable; // folded path -> key number
    // (key number, folded value name) -> number in ValueRefs
    FoldedNameTable ValueTable;
    struct ValueRef {
        uint32_t Key;
        uint32_t Index;
    };
    // Entries are never erased from this vector, so the numbers stored in ValueTable stay valid.
    std::vector<ValueRef> ValueRefs;
    // The paths above the keys, one node per path, found by the node above
    // and the folded last component; each node lists the keys below it.
    // Built at the first "[-key]" line, which must find the keys below the
    // one it removes.
    static constexpr uint32_t kNoNode = UINT32_MAX;
    struct PathNode {
        uint32_t Parent;
        uint32_t Key; // whose path holds the component, at [Start, Start + Length)
        uint32_t Start;
        uint32_t Length;
        // The keys listed below this path; it is cleared when the path is removed.
        std::vector<uint32_t> Below;
    };
    std::vector<PathNode> Nodes;
    FoldedNameTable NodeTable;
    bool NodesBuilt = false;

    // Line numbers are shown 1-based, and the result is false so that callers can write return
    // fail(...).
    bool fail(size_t lineIndex, std::u16string_view what) {
        Error = std::u16string(what) + u" on line " + U16(std::to_string(lineIndex + 1));
        return false;
    }

    // The key of that path, dropping from the table the removed keys met on
    // the way: a file that removes and lists the same keys over and over
    // then does not make every search longer.
    std::optional<uint32_t> findKey(std::u16string_view path) {
        std::optional<uint32_t> found;
        // The predicate returns true only for removed keys, which drops them; a live key that
        // matches is recorded and kept.
        KeyTable.EraseIf(FoldedNameTable::Hash(path), [&](uint32_t k) {
            if (Keys[k].Removed)
                return true;
            if (SameTextIgnoringCase(Keys[k].Path, path))
                found = k;
            return false;
        });
        return found;
    }

    // A node keeps no copy of its component; it reads it from its key's Path at Start and Length,
    // which stays valid while parsing because Paths are not changed until document().
    std::optional<uint32_t> findNode(uint32_t parent, std::u16string_view component,
                                     uint64_t hash) const {
        return NodeTable.Find(hash, [&](uint32_t n) {
            const PathNode& node = Nodes[n];
            return node.Parent == parent &&
                   SameTextIgnoringCase(
                       std::u16string_view(Keys[node.Key].Path).substr(node.Start, node.Length),
                       component);
        });
    }

    // Lists key k below each path above it, making the missing nodes.
    void indexAncestors(uint32_t k) {
        const std::u16string_view path = Keys[k].Path;
        uint32_t parent = kNoNode;
        for (size_t start = 0, end; (end = path.find(u'\\', start)) != std::u16string_view::npos;
             start = end + 1) {
            const std::u16string_view component = path.substr(start, end - start);
            // The parent number is seeded as parent + 1 in 64 bits, so kNoNode (4294967295)
            // becomes 4294967296 rather than wrapping to 0, which would collide with node 1's
            // children.
            const uint64_t hash = FoldedNameTable::Hash(component, parent + uint64_t{1});
            std::optional<uint32_t> node = findNode(parent, component, hash);
            if (!node) {
                node = static_cast<uint32_t>(Nodes.size());
                Nodes.push_back({parent,
                                 k,
                                 static_cast<uint32_t>(start),
                                 static_cast<uint32_t>(end - start),
                                 {}});
                NodeTable.Insert(*node, hash);
            }
            Nodes[*node].Below.push_back(k);
            parent = *node;
        }
    }

    // The node of a path, when a key was ever listed below it.
    std::optional<uint32_t> nodeOf(std::u16string_view path) const {
        uint32_t parent = kNoNode;
        for (size_t start = 0;;) {
            // The min maps npos to the path size, so the final component is handled by the same
            // step.
            const size_t end = std::min(path.find(u'\\', start), path.size());
            const std::u16string_view component = path.substr(start, end - start);
            std::optional<uint32_t> node =
                findNode(parent, component, FoldedNameTable::Hash(component, parent + uint64_t{1}));
            if (!node || end == path.size())
                return node;
            parent = *node;
            start = end + 1;
        }
    }

    uint32_t addKey(std::u16string_view path) {
        const auto k = static_cast<uint32_t>(Keys.size());
        Keys.push_back({std::u16string(path), {}, false});
        KeyTable.Insert(k, FoldedNameTable::Hash(path));
        // Once the index exists, each new key is indexed at once, so a later removal also finds
        // keys added after the first one.
        if (NodesBuilt)
            indexAncestors(k);
        return k;
    }

    // Marks the key and every key below it removed; the key's entries in
    // the table are dropped, so that listing and removing the same key
    // over and over does not make every search longer.
    void removeKey(std::u16string_view path) {
        const uint64_t hash = FoldedNameTable::Hash(path);
        // Exact matches are marked removed. The predicate returns the Removed flag, so any key
        // already removed that shares this hash is dropped from the table as well.
        KeyTable.EraseIf(hash, [&](uint32_t k) {
            if (!Keys[k].Removed && SameTextIgnoringCase(Keys[k].Path, path))
                Keys[k].Removed = true;
            return Keys[k].Removed;
        });
        // The first removal indexes every key parsed so far, removed ones included; marking those
        // again does no harm.
        if (!NodesBuilt) {
            NodesBuilt = true;
            for (uint32_t k = 0; k < Keys.size(); ++k)
                indexAncestors(k);
        }
        // A path with nothing below it only affects the exact key, and removing a path that was
        // never listed is not an error.
        if (std::optional<uint32_t> node = nodeOf(path)) {
            // Every key listed is below the path; those listed later are
            // listed anew.
            for (uint32_t k : Nodes[*node].Below)
                Keys[k].Removed = true;
            Nodes[*node].Below.clear();
        }
    }

    // The number in ValueRefs of the current key's value of that name.
    std::optional<uint32_t> findValue(std::u16string_view name, uint64_t hash) const {
        return ValueTable.Find(hash, [&](uint32_t r) {
            const ValueRef& ref = ValueRefs[r];
            const ParsedValue& value = Keys[ref.Key].Values[ref.Index];
            // The key-number check is needed because different keys can share a hash bucket.
            return ref.Key == Current && !value.Removed &&
                   SameTextIgnoringCase(value.Value.Name, name);
        });
    }

    void setValue(RegistryValue value) {
        // The hash is seeded with the key number, so the same value name under different keys gets
        // a separate entry.
        const uint64_t hash = FoldedNameTable::Hash(value.Name, Current + uint64_t{1});
        ParsedKey& key = Keys[Current];
        if (std::optional<uint32_t> r = findValue(value.Name, hash)) {
            // The stored name keeps the spelling it was first given.
            RegistryValue& existing = key.Values[ValueRefs[*r].Index].Value;
            existing.Type = value.Type;
            existing.Data = std::move(value.Data);
            return;
        }
        // A new value is appended to its key, so values keep the order of their first appearance
        // in the file.
        const auto r = static_cast<uint32_t>(ValueRefs.size());
        ValueRefs.push_back({Current, static_cast<uint32_t>(key.Values.size())});
        key.Values.push_back({std::move(value), false});
        ValueTable.Insert(r, hash);
    }

    void removeValue(std::u16string_view name) {
        const uint64_t hash = FoldedNameTable::Hash(name, Current + uint64_t{1});
        // Removing a value that does not exist is not an error; returning Removed also drops
        // entries that were removed earlier.
        ValueTable.EraseIf(hash, [&](uint32_t r) {
            const ValueRef& ref = ValueRefs[r];
            ParsedValue& value = Keys[ref.Key].Values[ref.Index];
            if (ref.Key == Current && !value.Removed &&
                SameTextIgnoringCase(value.Value.Name, name))
                value.Removed = true;
            return value.Removed;
        });
    }

    bool keyLine(size_t index, std::u16string_view line) {
        if (line.size() < 2 || line.back() != u']')
            return fail(index, u"Unclosed key name");
        std::u16string_view path = line.substr(1, line.size() - 2);
        // A key line of the form "[-path]" removes the key; the path is then checked without the
        // minus sign.
        bool remove = !path.empty() && path.front() == u'-';
        if (remove)
            path.remove_prefix(1);
        if (!IsValidRegistryPath(path))
            return fail(index, u"Invalid key name");
        Current = kNoKey;
        if (remove) {
            removeKey(path);
            return true;
        }
        // A repeated key line, including one that differs only in case, continues the earlier key
        // and keeps its first spelling.
        std::optional<uint32_t> k = findKey(path);
        Current = k ? *k : addKey(path);
        return true;
    }

    // The bytes of a "hex:" list, following continuation lines.
    bool hexData(size_t index, std::u16string_view rest, std::string& data) {
        for (;;) {
            rest = trimBlanks(rest);
            // A trailing backslash means the list continues on the next line; a trailing comma
            // before it is allowed, because the loop stops when nothing follows the last comma.
            bool continued = !rest.empty() && rest.back() == u'\\';
            if (continued)
                rest = trimBlanks(rest.substr(0, rest.size() - 1));
            while (!rest.empty()) {
                size_t comma = rest.find(u',');
                std::u16string_view item = trimBlanks(rest.substr(0, comma));
                auto byte = parseHexNumber(item);
                // The size check rejects items such as "0ff", which parseHexNumber would accept as
                // a single byte.
                if (!byte || item.size() > 2)
                    return fail(index, u"Invalid hex data");
                data += static_cast<char>(*byte);
                if (comma == std::u16string_view::npos)
                    break;
                rest.remove_prefix(comma + 1);
                rest = trimBlanks(rest);
            }
            if (!continued)
                return true;
            if (Next >= Lines.size())
                return fail(index, u"Unfinished hex data");
            // From here on, errors name the continuation line being read rather than the value's
            // first line.
            index = Next;
            rest = Lines[Next++];
        }
    }

    bool valueLine(size_t index, std::u16string_view line) {
        if (Current == kNoKey)
            return fail(index, u"Value outside a key");
        std::u16string name;
        // run passes only trimmed, non-empty lines, so front() is safe here. "@" names the default
        // value, whose name is empty.
        if (line.front() == u'@') {
            line.remove_prefix(1);
        } else {
            auto quoted = unquote(line);
            if (!quoted)
                return fail(index, u"Invalid value name");
            name = std::move(*quoted);
        }
        line = trimBlanks(line);
        if (line.empty() || line.front() != u'=')
            return fail(index, u"Missing \"=\"");
        line = trimBlanks(line.substr(1));
        // A line of the form name=- removes the value instead of setting it.
        if (line == u"-") {
            removeValue(name);
            return true;
        }
        RegistryValue value{std::move(name), kRegNone, {}};
        if (!line.empty() && line.front() == u'"') {
            auto text = unquote(line);
            // Only blanks may follow the closing quote.
            if (!text || !trimBlanks(line).empty())
                return fail(index, u"Invalid string data");
            value.Type = kRegSz;
            value.Data = stringData(*text);
        } else if (line.starts_with(u"dword:")) {
            // Up to 8 hex digits are stored little-endian, so "dword:00000102" gives the bytes 02
            // 01 00 00.
            auto n = parseHexNumber(trimBlanks(line.substr(6)));
            if (!n)
                return fail(index, u"Invalid dword data");
            value.Type = kRegDword;
            for (int i = 0; i < 4; ++i)
                value.Data += static_cast<char>((*n >> (8 * i)) & 0xFF);
        } else if (line.starts_with(u"hex:")) {
            value.Type = kRegBinary;
            if (!hexData(index, line.substr(4), value.Data))
                return false;
        } else if (line.starts_with(u"hex(")) {
            // For "hex(7):01" the type is 7; an empty or over-long type number is rejected by
            // parseHexNumber.
            size_t close = line.find(u"):");
            auto type = close == std::u16string_view::npos
                            ? std::nullopt
                            : parseHexNumber(line.substr(4, close - 4));
            if (!type)
                return fail(index, u"Invalid value type");
            value.Type = *type;
            if (!hexData(index, line.substr(close + 2), value.Data))
                return false;
        } else {
            return fail(index, u"Invalid value data");
        }
        setValue(std::move(value));
        return true;
    }

    bool run() {
        bool headerSeen = false;
        while (Next < Lines.size()) {
            size_t index = Next;
            std::u16string_view line = trimBlanks(Lines[Next++]);
            // Blank lines and lines starting with ';' are skipped everywhere, including before the
            // header.
            if (line.empty() || line.front() == u';')
                continue;
            if (!headerSeen) {
                // The header must match exactly after trimming, so a file made only of blank and
                // comment lines parses as an empty document.
                if (line != kHeader)
                    return fail(index, u"Not a registry file");
                headerSeen = true;
                continue;
            }
            bool ok = line.front() == u'[' ? keyLine(index, line) : valueLine(index, line);
            if (!ok)
                return false;
        }
        return true;
    }

    // Paths and values are moved out of the parser, so this is called once, after a successful
    // run. Keys keep the order in which they were first listed.
    RegistryDocument document() {
        RegistryDocument doc;
        doc.Keys.reserve(Keys.size());
        for (ParsedKey& key : Keys) {
            if (key.Removed)
                continue;
            RegistryKeyEntry& entry = doc.Keys.emplace_back();
            entry.Path = std::move(key.Path);
            entry.Values.reserve(key.Values.size());
            for (ParsedValue& value : key.Values)
                if (!value.Removed)
                    entry.Values.push_back(std::move(value.Value));
        }
        return doc;
    }
};

// The mark selects UTF-16LE or UTF-16BE; otherwise the text is read as UTF-8, with an optional
// mark skipped. Text that cannot be converted yields nullopt.
std::optional<std::u16string> decodeFile(std::string_view bytes) {
    if (bytes.starts_with(kUtf16LEMark))
        return Utf16LEToUtf16(bytes.substr(kUtf16LEMark.size()));
    if (bytes.starts_with(kUtf16BEMark))
        return Utf16BEToUtf16(bytes.substr(kUtf16BEMark.size()));
    if (bytes.starts_with(kUtf8Mark))
        bytes.remove_prefix(kUtf8Mark.size());
    return Utf8ToUtf16(bytes);
}

} // namespace

RegistryParseResult ParseRegistryFile(std::string_view bytes) {
    // Empty input is accepted as an empty document, with no header required.
    if (bytes.empty())
        return {RegistryDocument{}, {}};
    // A UTF-16 file with an odd byte count is rejected before any decoding.
    if ((bytes.starts_with(kUtf16LEMark) || bytes.starts_with(kUtf16BEMark)) &&
        bytes.size() % 2 != 0)
        return {std::nullopt, u"Truncated UTF-16 text"};
    auto text = decodeFile(bytes);
    if (!text)
        return {std::nullopt, u"The text is not UTF-16 or UTF-8"};
    Parser parser;
    parser.Lines = SplitLineViews(*text);
    if (!parser.run())
        return {std::nullopt, parser.Error};
    return {parser.document(), {}};
}

std::u16string FormatRegistryText(const RegistryDocument& document) {
    // The estimate is only a capacity hint for the output string.
    size_t estimate = kHeader.size() + 4;
    for (const RegistryKeyEntry& key : document.Keys) {
        estimate += key.Path.size() + 6;
        for (const RegistryValue& value : key.Values)
            estimate += value.Name.size() + value.Data.size() * 2 + 16;
    }
    std::u16string text(kHeader);
    text.reserve(estimate);
    text += u"\r\n\r\n";
    // Keys are written in document order with CRLF line ends, each followed by a blank line; their
    // parents are not checked or added.
    for (const RegistryKeyEntry& key : document.Keys) {
        text += u'[';
        text += key.Path;
        text += u"]\r\n";
        for (const RegistryValue& value : key.Values) {
            text += formatValue(value);
            text += u"\r\n";
        }
        text += u"\r\n";
    }
    return text;
}

std::string FormatRegistryFile(const RegistryDocument& document) {
    // UTF-16LE with the FF FE mark, which decodeFile reads back.
    std::string bytes(kUtf16LEMark);
    bytes += Utf16ToUtf16LE(FormatRegistryText(document));
    return bytes;
}

const RegistryKeyEntry* FindRegistryKey(const RegistryDocument& document,
                                        std::u16string_view path) {
    // A linear scan that returns the first matching key.
    for (const RegistryKeyEntry& key : document.Keys)
        if (SameTextIgnoringCase(key.Path, path))
            return &key;
    return nullptr;
}

RegistryKeyEntry* FindRegistryKey(RegistryDocument& document, std::u16string_view path) {
    return const_cast<RegistryKeyEntry*>(
        FindRegistryKey(static_cast<const RegistryDocument&>(document), path));
}

// Also true for a key that is only implied by a deeper key: with only "A\B\C" stored, "A\B"
// exists.
bool RegistryKeyExists(const RegistryDocument& document, std::u16string_view path) {
    if (FindRegistryKey(document, path))
        return true;
    // The trailing backslash stops "A\Bx" from counting as a key below "A\B".
    std::u16string below = std::u16string(path) + u'\\';
    for (const RegistryKeyEntry& key : document.Keys)
        if (key.Path.size() > below.size() &&
            SameTextIgnoringCase(std::u16string_view(key.Path).substr(0, below.size()), below))
            return true;
    return false;
}

RegistryKeyEntry& EnsureRegistryKey(RegistryDocument& document, std::u16string_view path) {
    // Each missing ancestor is appended before the key itself, so "A\B\C" in an empty document
    // adds A, then A\B, then A\B\C. The returned reference points into the vector, so a later
    // push_back can invalidate it.
    for (size_t end = path.find(u'\\'); end != std::u16string_view::npos;
         end = path.find(u'\\', end + 1)) {
        std::u16string_view parent = path.substr(0, end);
        if (!FindRegistryKey(document, parent))
            document.Keys.push_back({std::u16string(parent), {}});
    }
    if (RegistryKeyEntry* key = FindRegistryKey(document, path))
        return *key;
    document.Keys.push_back({std::u16string(path), {}});
    return document.Keys.back();
}

const RegistryValue* FindRegistryValue(const RegistryKeyEntry& key, std::u16string_view name) {
    for (const RegistryValue& value : key.Values)
        if (SameTextIgnoringCase(value.Name, name))
            return &value;
    return nullptr;
}

void SetRegistryValue(RegistryKeyEntry& key, RegistryValue value) {
    for (RegistryValue& existing : key.Values) {
        if (SameTextIgnoringCase(existing.Name, value.Name)) {
            // The stored name keeps the spelling it was created with.
            existing.Type = value.Type;
            existing.Data = std::move(value.Data);
            return;
        }
    }
    key.Values.push_back(std::move(value));
}

bool IsValidRegistryPath(std::u16string_view path) {
    // Rejects empty paths, paths with a leading or trailing backslash, empty components (a double
    // backslash) and any CR or LF.
    if (path.empty() || path.front() == u'\\' || path.back() == u'\\')
        return false;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] == u'\r' || path[i] == u'\n')
            return false;
        if (path[i] == u'\\' && i + 1 < path.size() && path[i + 1] == u'\\')
            return false;
    }
    return true;
}

bool IsValidRegistryValueName(std::u16string_view name) {
    // Only line breaks are rejected; an empty name is allowed and stands for the default value.
    return name.find_first_of(u"\r\n") == std::u16string_view::npos;
}

} // namespace tarvel
