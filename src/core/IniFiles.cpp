/*
 * Loads an INI document into one decoded text arena, finds sections and keys by case-folded hash,
 * and serializes the document back in its encoding. Loading decodes the bytes, then parse records
 * spans into the arena; writes append new text to the arena and repoint spans. Key lookup is lazy:
 * indexSection catches up on entries appended since the last search. Serialize rebuilds the text
 * from sections and entries, so comments, blank lines and repeated sections read from a file are
 * not written back.
 */
#include "core/IniFiles.h"

#include "core/SingleLineText.h"
#include "core/TextFiles.h"
#include "platform/CharUpper.h"
#include "platform/FileSystem.h"
#include "platform/FoldedNameTable.h"
#include "platform/TextUtil.h"

#include <utility>

namespace tarvel {

// Blanks are skipped only before the sign; anything after the digits, a trailing blank included,
// makes the text fail.
std::optional<int32_t> ParseIniInteger(std::u16string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    bool hex = false;
    // "x1F" and "0x1F" both read 31; "0x" alone is taken as a prefix and then fails for want of
    // digits.
    if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i == s.size())
        return std::nullopt; // empty, a sign alone, or a prefix without digits
    if (hex) {
        // Hexadecimal reads a 32-bit pattern: leading zeros do not count, so "$00000000FF" reads
        // 255, but a ninth significant digit fails; "$FFFFFFFF" reads -1, and a minus negates
        // modulo 2^32, so "-$10" reads -16.
        uint32_t pattern = 0;
        int significant = 0;
        for (; i < s.size(); ++i) {
            int d = HexDigitValue(s[i]);
            if (d < 0)
                return std::nullopt;
            if (significant || d)
                ++significant;
            if (significant > 8)
                return std::nullopt;
            pattern = (pattern << 4) | static_cast<uint32_t>(d);
        }
        return static_cast<int32_t>(negative ? 0u - pattern : pattern);
    }
    // The magnitude may reach 2147483648 so that "-2147483648" reads the lowest int32; checking
    // inside the loop also keeps long digit runs from overflowing the 64-bit value.
    uint64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < u'0' || s[i] > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + (s[i] - u'0');
        if (magnitude > 2147483648ull)
            return std::nullopt;
    }
    if (negative)
        return static_cast<int32_t>(-static_cast<int64_t>(magnitude));
    if (magnitude > 2147483647ull)
        return std::nullopt;
    return static_cast<int32_t>(magnitude);
}

// A missing file or an empty name leaves an empty document with no encoding, which Serialize then
// writes as Ansi.
TMemIniFile::TMemIniFile(std::u16string fileName) : Name(std::move(fileName)) {
    load();
}

// The given encoding decodes the file whatever its mark says, and stays the document's encoding
// even when no file is loaded.
TMemIniFile::TMemIniFile(std::u16string fileName, TextEncoding encoding)
    : Name(std::move(fileName)), DocEncoding(encoding) {
    load();
}

TMemIniFile::TMemIniFile(NoLoad, std::u16string fileName, std::optional<TextEncoding> encoding)
    : Name(std::move(fileName)), DocEncoding(encoding) {}

TMemIniFile TMemIniFile::FromBytes(std::u16string fileName, std::string_view bytes,
                                   std::optional<TextEncoding> encoding) {
    TMemIniFile ini(NoLoad{}, std::move(fileName), encoding);
    ini.loadBytes(bytes);
    return ini;
}

void TMemIniFile::load() {
    if (Name.empty() || !FileExists(Name))
        return;
    loadBytes(ReadTextFileBytes(Name));
}

void TMemIniFile::loadBytes(std::string_view bytes) {
    size_t skip = 0;
    TextEncoding encoding;
    // With a forced encoding the byte-order mark is skipped only when detection finds that same
    // encoding, and never for Ansi; a mismatching mark is decoded as text.
    if (DocEncoding) {
        encoding = *DocEncoding;
        DetectedEncoding found = DetectEncoding(bytes);
        if (found.Encoding == encoding && encoding != TextEncoding::Ansi)
            skip = found.MarkLength;
    } else {
        DetectedEncoding found = DetectEncoding(bytes);
        encoding = found.Encoding;
        skip = found.MarkLength;
    }
    std::optional<std::u16string> decoded = DecodeText(bytes.substr(skip), encoding);
    // Undecodable bytes throw before any member changes, so the document stays as it was.
    if (!decoded)
        throw Exception(std::u16string(kNoMappingMessage));
    DocEncoding = encoding;
    // Parse must be given the arena itself, because its spans are offsets from the arena's first
    // character.
    Arena = std::move(*decoded);
    parse(Arena);
}

void TMemIniFile::parse(std::u16string_view all) {
    const char16_t* base = all.data();
    Section* current = nullptr;
    bool skipping = false;
    size_t pos = 0;
    while (pos < all.size()) {
        size_t end = pos;
        while (end < all.size() && all[end] != u'\r' && all[end] != u'\n')
            ++end;
        std::u16string_view line = Trim(all.substr(pos, end - pos));
        pos = end + 1;
        if (end + 1 < all.size() && all[end] == u'\r' && all[end + 1] == u'\n')
            ++pos;
        if (line.empty() || line.front() == u';')
            continue;
        auto spanOf = [&](std::u16string_view s) {
            return Span{static_cast<uint32_t>(s.data() - base), static_cast<uint32_t>(s.size())};
        };
        if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
            std::u16string_view name = Trim(line.substr(1, line.size() - 2));
            // A section name seen before, compared without case, turns skipping on: the repeated
            // section and all its lines are ignored, so the first copy wins.
            if (findSection(name)) {
                skipping = true;
                continue;
            }
            skipping = false;
            Sections.push_back(Section{spanOf(name), {}, {}, 0});
            appendSectionSlot(Sections.size() - 1);
            current = &Sections.back();
            continue;
        }
        // Lines before the first section header, or inside a skipped repeat, are dropped.
        if (!current || skipping)
            continue;
        size_t eq = line.find(u'=');
        Entry entry;
        // A line without '=' is kept as a bare key: reads treat it as absent, but it is written
        // back as it stood.
        if (eq == std::u16string_view::npos) {
            entry.Key = spanOf(line);
            entry.Bare = true;
        } else {
            // The line is trimmed already: this takes the blanks around '='.
            const std::u16string_view key = Trim(line.substr(0, eq));
            const std::u16string_view value = Trim(line.substr(eq + 1));
            entry.Key = spanOf(key);
            entry.Value = spanOf(value);
        }
        current->Entries.push_back(entry);
    }
}

// Offset spans stay valid when the arena reallocates; a replaced value's old text stays in the
// arena.
TMemIniFile::Span TMemIniFile::store(std::u16string_view s) {
    Span span{static_cast<uint32_t>(Arena.size()), static_cast<uint32_t>(s.size())};
    Arena.append(s);
    return span;
}

void TMemIniFile::appendSectionSlot(size_t index) {
    SectionTable.Insert(static_cast<uint32_t>(index),
                        FoldedNameTable::Hash(text(Sections[index].Name)));
}

// Candidates found by folded hash are confirmed with a case-blind comparison, so "[Main]" and
// "[MAIN]" are one section.
const TMemIniFile::Section* TMemIniFile::findSection(std::u16string_view name) const {
    const std::optional<uint32_t> i =
        SectionTable.Find(FoldedNameTable::Hash(name), [&](uint32_t k) {
            return SameTextIgnoringCase(text(Sections[k].Name), name);
        });
    return i ? &Sections[*i] : nullptr;
}

TMemIniFile::Section& TMemIniFile::sectionFor(std::u16string_view name) {
    if (const Section* s = findSection(name))
        return const_cast<Section&>(*s);
    Span span = store(name);
    Sections.push_back(Section{span, {}, {}, 0});
    appendSectionSlot(Sections.size() - 1);
    return Sections.back();
}

void TMemIniFile::indexSection(const Section& section) const {
    // Only entries from Indexed on are hashed, so each entry is indexed once, and entries
    // WriteString appended are picked up at the next search.
    for (size_t i = section.Indexed; i < section.Entries.size(); ++i) {
        std::u16string_view key = text(section.Entries[i].Key);
        const uint64_t h = FoldedNameTable::Hash(key);
        // An entry whose key the table already holds does not displace the
        // first one: reads and writes reach the first.
        if (!section.Keys.Find(h, [&](uint32_t k) {
                return SameTextIgnoringCase(text(section.Entries[k].Key), key);
            }))
            section.Keys.Insert(static_cast<uint32_t>(i), h);
    }
    section.Indexed = section.Entries.size();
}

const TMemIniFile::Entry* TMemIniFile::findEntry(const Section& section,
                                                 std::u16string_view key) const {
    indexSection(section);
    const std::optional<uint32_t> i =
        section.Keys.Find(FoldedNameTable::Hash(key), [&](uint32_t k) {
            return SameTextIgnoringCase(text(section.Entries[k].Key), key);
        });
    return i ? &section.Entries[*i] : nullptr;
}

TMemIniFile::Entry* TMemIniFile::findEntry(Section& section, std::u16string_view key) {
    return const_cast<Entry*>(std::as_const(*this).findEntry(std::as_const(section), key));
}

std::u16string TMemIniFile::ReadString(std::u16string_view section, std::u16string_view ident,
                                       std::u16string_view defaultValue) const {
    const Section* s = findSection(section);
    const Entry* e = s ? findEntry(*s, ident) : nullptr;
    if (!e || e->Bare)
        return std::u16string(defaultValue);
    return std::u16string(text(e->Value));
}

int32_t TMemIniFile::ReadInteger(std::u16string_view section, std::u16string_view ident,
                                 int32_t defaultValue) const {
    // A missing key reads as empty text, which does not parse, so the default comes back; so does
    // a value such as "abc".
    std::optional<int32_t> v = ParseIniInteger(ReadString(section, ident, u""));
    return v ? *v : defaultValue;
}

bool TMemIniFile::ReadBool(std::u16string_view section, std::u16string_view ident,
                           bool defaultValue) const {
    // Any integer other than zero is true: "2" and "-1" read true, "0" false.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TMemIniFile::WriteString(std::u16string_view section, std::u16string_view ident,
                              std::u16string_view value) {
    // The callers refuse such values with their own messages first; this is
    // the last line: a break would make the rest of the value a line, and
    // so keys or sections, of its own.
    if (HoldsLineBreak(section) || HoldsLineBreak(ident) || HoldsLineBreak(value))
        throw Exception(u"The value of \"" + std::u16string(ident) + u"\" in [" +
                        std::u16string(section) + u"] holds a line break, which no line of \"" +
                        Name + u"\" can keep");
    // An existing entry keeps its place and its first spelling of the key; only its value is
    // repointed, and a bare key gains a value.
    Section& s = sectionFor(section);
    if (Entry* e = findEntry(s, ident)) {
        e->Value = store(value);
        e->Bare = false;
        return;
    }
    // A new key goes to the end of its section, or of a new section appended at the end of the
    // document.
    Entry entry;
    entry.Key = store(ident);
    entry.Value = store(value);
    s.Entries.push_back(entry);
}

void TMemIniFile::WriteInteger(std::u16string_view section, std::u16string_view ident,
                               int32_t value) {
    std::string digits = std::to_string(value);
    WriteString(section, ident, std::u16string(digits.begin(), digits.end()));
}

void TMemIniFile::WriteBool(std::u16string_view section, std::u16string_view ident, bool value) {
    WriteString(section, ident, value ? u"1" : u"0");
}

std::string TMemIniFile::Serialize() const {
    std::u16string out;
    size_t estimate = 0;
    // The guess adds, per section, the brackets and two CR LF pairs (6 characters) and, per entry,
    // '=' and CR LF (3); the arena's size covers every name, key and value.
    for (const Section& s : Sections)
        estimate += s.Name.Len + 6 + s.Entries.size() * 3;
    out.reserve(estimate + Arena.size());
    for (const Section& s : Sections) {
        out += u'[';
        out += text(s.Name);
        out += u"]\r\n";
        for (const Entry& e : s.Entries) {
            out += text(e.Key);
            if (!e.Bare) {
                out += u'=';
                out += text(e.Value);
            }
            out += u"\r\n";
        }
        out += u"\r\n";
    }
    // The preamble is whatever mark the encoding takes, written before the encoded text.
    TextEncoding encoding = DocEncoding.value_or(TextEncoding::Ansi);
    std::string bytes(EncodingPreamble(encoding));
    bytes += EncodeText(out, encoding);
    return bytes;
}

void TMemIniFile::UpdateFile() const {
    WriteTextFileBytes(Name, Serialize());
}

} // namespace tarvel
