/*
 * Produces a unified diff of two texts. Both are split into lines, Myers' algorithm finds a
 * shortest sequence of keep, remove and add operations, and UnifiedDiff groups changed operations
 * into hunks with three lines of context around them. Each hunk header is numbered from running
 * counts of the old and new lines consumed by the operations before it.
 */
#include "cli/UnifiedDiff.h"

#include <algorithm>
#include <vector>

namespace tarvel::cli {

namespace {

// A final "\n" starts no empty last line, so "a" and "a\n" both give one line "a", and empty text
// gives none.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

enum class Op { Keep, Remove, Add };

// Myers' shortest edit script, as a list of operations in order.
std::vector<Op> editScript(const std::vector<std::string_view>& a,
                           const std::vector<std::string_view>& b) {
    const int n = static_cast<int>(a.size());
    const int m = static_cast<int>(b.size());
    const int max = n + m;
    const int offset = max + 1;
    // Holds, for each diagonal k = x - y, the furthest x reached; offset shifts k from -max-1 ..
    // max+1 into index range.
    std::vector<int> v(static_cast<size_t>(2 * max + 3), 0);
    std::vector<std::vector<int>> trace;
    int found = -1;
    for (int d = 0; d <= max && found < 0; ++d) {
        // A copy of v before each round d, so that the walk back can tell which neighbour diagonal
        // each step came from.
        trace.push_back(v);
        for (int k = -d; k <= d; k += 2) {
            // Moving down (an added line, x unchanged) comes from diagonal k+1; it is forced at k
            // == -d and chosen when k+1 got further. Otherwise the step moves right from k-1 (a
            // removed line).
            int x = (k == -d || (k != d && v[size_t(offset + k - 1)] < v[size_t(offset + k + 1)]))
                        ? v[size_t(offset + k + 1)]
                        : v[size_t(offset + k - 1)] + 1;
            int y = x - k;
            // Equal lines are followed at no cost.
            while (x < n && y < m && a[size_t(x)] == b[size_t(y)]) {
                ++x;
                ++y;
            }
            v[size_t(offset + k)] = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
    }
    std::vector<Op> ops;
    int x = n, y = m;
    // Walks back from the end: each round undoes the run of equal lines it ended on as Keep, then
    // its one Add or Remove.
    for (int d = found; d > 0; --d) {
        const std::vector<int>& pv = trace[size_t(d)];
        const int k = x - y;
        const bool down =
            k == -d || (k != d && pv[size_t(offset + k - 1)] < pv[size_t(offset + k + 1)]);
        const int prevK = down ? k + 1 : k - 1;
        const int prevX = pv[size_t(offset + prevK)];
        const int prevY = prevX - prevK;
        while (x > prevX && y > prevY) {
            ops.push_back(Op::Keep);
            --x;
            --y;
        }
        ops.push_back(down ? Op::Add : Op::Remove);
        x = prevX;
        y = prevY;
    }
    // What is left after round 0 is the run of equal lines the texts begin with.
    while (x > 0 && y > 0) {
        ops.push_back(Op::Keep);
        --x;
        --y;
    }
    std::reverse(ops.begin(), ops.end());
    return ops;
}

// start is 0-based. With start 4: count 0 gives "4,0", count 1 gives "5", count 3 gives "5,3".
std::string range(int start, int count) {
    // A hunk without lines on one side names the line before it.
    if (count == 0)
        return std::to_string(start) + ",0";
    if (count == 1)
        return std::to_string(start + 1);
    return std::to_string(start + 1) + "," + std::to_string(count);
}

} // namespace

std::string UnifiedDiff(std::string_view oldText, std::string_view newText,
                        std::string_view oldName, std::string_view newName) {
    const std::vector<std::string_view> a = linesOf(oldText);
    const std::vector<std::string_view> b = linesOf(newText);
    const std::vector<Op> ops = editScript(a, b);
    if (std::all_of(ops.begin(), ops.end(), [](Op op) { return op == Op::Keep; }))
        return {};

    constexpr int kContext = 3;
    std::string out = "--- " + std::string(oldName) + "\n+++ " + std::string(newName) + "\n";
    // Positions of every operation in both texts.
    std::vector<int> ax(ops.size() + 1), bx(ops.size() + 1);
    for (size_t i = 0; i < ops.size(); ++i) {
        ax[i + 1] = ax[i] + (ops[i] != Op::Add ? 1 : 0);
        bx[i + 1] = bx[i] + (ops[i] != Op::Remove ? 1 : 0);
    }
    size_t i = 0;
    while (i < ops.size()) {
        if (ops[i] == Op::Keep) {
            ++i;
            continue;
        }
        // A hunk: changes joined while fewer than 2 * context lines stand
        // between them.
        size_t start = i >= kContext ? i - kContext : 0;
        while (start < i && ops[start] != Op::Keep)
            ++start;
        size_t end = i;
        while (end < ops.size()) {
            if (ops[end] != Op::Keep) {
                ++end;
                continue;
            }
            size_t keep = end;
            while (keep < ops.size() && ops[keep] == Op::Keep)
                ++keep;
            // A run of more than six equal lines, or the end of the script, closes the hunk with
            // three of them as trailing context; shorter runs are taken in. Changes with six equal
            // lines between them share one hunk; with seven they split.
            if (keep == ops.size() || keep - end > 2 * kContext) {
                end = std::min(end + kContext, keep);
                break;
            }
            end = keep;
        }
        out += "@@ -" + range(ax[start], ax[end] - ax[start]) + " +" +
               range(bx[start], bx[end] - bx[start]) + " @@\n";
        for (size_t j = start; j < end; ++j) {
            const char mark = ops[j] == Op::Keep ? ' ' : ops[j] == Op::Remove ? '-' : '+';
            // Added lines come from the new text; kept and removed lines come from the old.
            const std::string_view line = ops[j] == Op::Add ? b[size_t(bx[j])] : a[size_t(ax[j])];
            out += mark;
            out += line;
            out += '\n';
        }
        // Trailing equal lines after the hunk are skipped at the top of the loop.
        i = end;
    }
    return out;
}

} // namespace tarvel::cli
