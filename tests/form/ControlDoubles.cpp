/*
 * Implements the doubles whose behaviour is more than storing a field. The multi-line box
 * normalizes line breaks and splits its text into displayed lines. The window works out its sizes
 * from a frame that becomes known only after it is shown. WindowDouble remembers outer sizes asked
 * for before Frame and replays them through SetWidth and SetHeight once the frame's extra size
 * arrives.
 */
#include "ControlDoubles.h"

#include <algorithm>

namespace tarvel::test {

void MultiLineBoxDouble::SetText(std::u16string_view text) {
    // Every line break starts a paragraph; the text keeps CR LF.
    std::u16string value;
    // Lone CR, lone LF and CR LF each become one CR LF. For example, "a\nb\r\nc\r" is stored as
    // "a\r\nb\r\nc\r\n".
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') {
            value += text[i];
            continue;
        }
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        value += u"\r\n";
    }
    // The comparison is made after normalization, so setting "a\n" over a stored "a\r\n" raises no
    // event.
    if (value == Value)
        return;
    Value = std::move(value);
    Raise();
}

DisplayedText MultiLineBoxDouble::DisplayedLines() {
    DisplayedText shown;
    shown.Empty = Value.empty();
    std::u16string paragraph;
    const auto addParagraph = [&] {
        // Width 0 means no wrapping. A 10-unit paragraph with Width 4 gives lines of 4, 4 and 2
        // units, and an empty paragraph gives one empty line.
        if (Width == 0 || paragraph.size() <= Width) {
            shown.Lines.push_back(paragraph);
            return;
        }
        for (size_t at = 0; at < paragraph.size(); at += Width)
            shown.Lines.push_back(paragraph.substr(at, Width));
    };
    for (size_t i = 0; i < Value.size(); ++i) {
        if (Value[i] == u'\r') {
            addParagraph();
            paragraph.clear();
            // Skips the LF that SetText stores after each CR.
            ++i;
            continue;
        }
        paragraph += Value[i];
    }
    addParagraph();
    // A trailing break leaves a final empty paragraph, which is dropped. "a\r\n" shows one line,
    // and an empty Value ends with no lines and Empty set.
    if (!shown.Lines.empty() && shown.Lines.back().empty())
        shown.Lines.pop_back();
    return shown;
}

WindowPlacement WindowDouble::Placement() const {
    // Before Frame, the outer size equals the client size.
    const Size frame = FrameShown ? FrameExtra : Size{};
    return {Maximized, Left, Top, Client.Width + frame.Width, Client.Height + frame.Height};
}

// The size limit of the window is its designed client area.
void WindowDouble::SetWidth(int width) {
    // With a frame 16 wide, asking for 1000 gives a client width of 984, and asking for 500 is
    // clamped to 688. The asked width is remembered only while no frame is shown.
    Client.Width = std::max(688, width - (FrameShown ? FrameExtra.Width : 0));
    if (!FrameShown)
        AskedWidth = width;
}

void WindowDouble::SetHeight(int height) {
    Client.Height = std::max(685, height - (FrameShown ? FrameExtra.Height : 0));
    if (!FrameShown)
        AskedHeight = height;
}

void WindowDouble::Frame(Size extra) {
    FrameExtra = extra;
    FrameShown = true;
    // Replays each remembered outer size, now with the frame subtracted.
    if (AskedWidth)
        SetWidth(*AskedWidth);
    if (AskedHeight)
        SetHeight(*AskedHeight);
}

} // namespace tarvel::test
