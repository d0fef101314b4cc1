// What the crash writer writes at step n, and how a reader tells a whole
// step from a torn or mixed one: every field carries n, and one field is
// large, so that a kill often lands inside a write.
#pragma once

#include "core/ProductSettings.h"
#include "platform/Unicode.h"

#include <optional>
#include <string>

namespace tarvel::test {

inline constexpr std::u16string_view kCrashKey = u"Software\\Oblenda\\CrashTest";
inline constexpr std::u16string_view kCrashValue = u"State";

inline std::u16string CrashPadding(long n) {
    const std::u16string unit = U16(std::to_string(n)) + u'.';
    std::u16string padding;
    while (padding.size() < 100000)
        padding += unit;
    return padding;
}

inline TProductSettings CrashProject(long n) {
    TProductSettings s;
    s.Name = u"Crash";
    s.NewVersion = U16(std::to_string(n));
    s.DownloadLink = u"https://x.test/" + s.NewVersion;
    s.AppEdition = CrashPadding(n);
    return s;
}

inline std::u16string CrashState(long n) {
    return U16(std::to_string(n)) + u':' + CrashPadding(n);
}

// The step a number in the text gives, or nothing.
inline std::optional<long> LeadingStep(std::u16string_view text) {
    long n = 0;
    size_t digits = 0;
    for (; digits < text.size() && text[digits] >= u'0' && text[digits] <= u'9'; ++digits)
        n = n * 10 + (text[digits] - u'0');
    return digits > 0 && digits < 10 ? std::optional<long>(n) : std::nullopt;
}

// The step a project holds, or nothing when its fields disagree.
inline std::optional<long> StepOfProject(const TProductSettings& s) {
    const std::optional<long> n = LeadingStep(s.NewVersion);
    if (!n)
        return std::nullopt;
    const TProductSettings expected = CrashProject(*n);
    if (s.Name != expected.Name || s.NewVersion != expected.NewVersion ||
        s.DownloadLink != expected.DownloadLink || s.AppEdition != expected.AppEdition)
        return std::nullopt;
    return n;
}

inline std::optional<long> StepOfState(const std::u16string& state) {
    const std::optional<long> n = LeadingStep(state);
    if (!n || state != CrashState(*n))
        return std::nullopt;
    return n;
}

} // namespace tarvel::test
