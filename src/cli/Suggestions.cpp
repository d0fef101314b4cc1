/*
 * Picks the candidate closest to a mistyped command-line word and turns it into a hint for error
 * messages. Nearest first looks for a candidate within a few edits of the word, by
 * case-insensitive optimal string alignment distance. Only if none is close enough does it accept
 * a candidate that the word is the beginning of, and only when exactly one candidate qualifies.
 * DidYouMean wraps the result as the end of a message.
 */
#include "cli/Suggestions.h"

#include <algorithm>
#include <vector>

namespace tarvel::cli {

namespace {

// Only ASCII letters are folded; other bytes, including UTF-8 sequences, are compared as they
// stand.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Optimal string alignment distance: insertions, deletions, substitutions
// and swaps of two neighbours, each counting one.
size_t distance(std::string_view a, std::string_view b) {
    const size_t n = a.size(), m = b.size();
    // Row 0 and column 0 hold the cost of building a prefix from empty text; d[i][j] is the
    // distance between the first i characters of a and the first j of b.
    std::vector<std::vector<size_t>> d(n + 1, std::vector<size_t>(m + 1));
    for (size_t i = 0; i <= n; ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= m; ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= n; ++i) {
        for (size_t j = 1; j <= m; ++j) {
            const size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // A swap of neighbours costs one instead of two: for "ab" against "ba", two
            // substitutions give 2, but d[0][0] + 1 gives 1.
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
                lower(a[i - 2]) == lower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

bool startsWith(std::string_view text, std::string_view start) {
    if (start.size() > text.size())
        return false;
    for (size_t i = 0; i < start.size(); ++i)
        if (lower(text[i]) != lower(start[i]))
            return false;
    return true;
}

} // namespace

std::optional<std::string> Nearest(std::string_view word, std::span<const std::string> candidates) {
    // Long words may hold more slips than short ones, up to three.
    const size_t allowed = std::clamp<size_t>(word.size() / 3, 1, 3);
    std::optional<std::string> best;
    // Starting one past the allowance takes only candidates within it; the strict comparison keeps
    // the first of equally near candidates.
    size_t bestDistance = allowed + 1;
    for (const std::string& candidate : candidates) {
        const size_t d = distance(word, candidate);
        if (d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    if (best)
        return best;
    // A beginning of one candidate only ("--tool" for "--tool-folder").
    std::vector<const std::string*> begun;
    for (const std::string& candidate : candidates)
        if (word.size() >= 2 && startsWith(candidate, word))
            begun.push_back(&candidate);
    if (begun.size() == 1)
        return *begun.front();
    return std::nullopt;
}

std::string DidYouMean(std::string_view word, std::span<const std::string> candidates) {
    const std::optional<std::string> nearest = Nearest(word, candidates);
    return nearest ? "; did you mean \"" + *nearest + "\"?" : std::string();
}

} // namespace tarvel::cli
