/*
 * Builds a modal dialog template word by word in a vector and shows it with
 * DialogBoxIndirectParamW. An Exchange is passed through lParam: the dialog procedure fills the
 * caption, prompt and box from it at WM_INITDIALOG, and writes the box's text back into it on OK.
 * AskInputLine returns that text only when the dialog ends with IDOK.
 */
#include "app_win32/InputLineDialog.h"

#include "app_win32/WideText.h"
#include "form/FormLayout.h"

#include <cstdint>
#include <vector>

namespace tarvel {

namespace {

// A dialog template in memory: DLGTEMPLATE, then its items, each on a
// DWORD boundary, built word by word.
class DialogTemplate {
  public:
    void Word(uint16_t value) { Words.push_back(value); }
    void DoubleWord(uint32_t value) {
        Word(static_cast<uint16_t>(value & 0xFFFF));
        Word(static_cast<uint16_t>(value >> 16));
    }
    void Text(std::u16string_view text) {
        for (char16_t unit : text)
            Word(unit);
        Word(0);
    }
    // Pads to a DWORD boundary: with two bytes a word, an even count of words from the start is a
    // multiple of four bytes.
    void Align() {
        if (Words.size() % 2)
            Word(0);
    }
    // Writes one item: its style (WS_CHILD and WS_VISIBLE added), no extended style, position and
    // size, id, then 0xFFFF and an atom naming a predefined class, the text, and a zero word for
    // no creation data.
    void Item(uint32_t style, short x, short y, short cx, short cy, uint16_t id, uint16_t classAtom,
              std::u16string_view text) {
        Align();
        DoubleWord(style | WS_CHILD | WS_VISIBLE);
        DoubleWord(0);
        for (short value : {x, y, cx, cy})
            Word(static_cast<uint16_t>(value));
        Word(id);
        Word(0xFFFF);
        Word(classAtom);
        Text(text);
        Word(0);
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(Words.data()); }

  private:
    std::vector<uint16_t> Words;
};

// Atoms of the predefined button, edit and static classes, written after 0xFFFF as an item's
// class.
constexpr uint16_t kButton = 0x0080;
constexpr uint16_t kEdit = 0x0081;
constexpr uint16_t kStatic = 0x0082;

struct Exchange {
    std::u16string Caption;
    std::u16string Prompt;
    std::u16string Text;
};

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG stores the pointer, which is why that case reads it from lParam
    // instead.
    auto* exchange = reinterpret_cast<Exchange*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        exchange = reinterpret_cast<Exchange*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetWindowTextW(dialog, Wide(exchange->Caption));
        SetDlgItemTextW(dialog, kInputPromptId, Wide(exchange->Prompt));
        HWND box = GetDlgItem(dialog, kInputBoxId);
        // A limit of 0 lifts the edit control's default length limit.
        SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
        SetWindowTextW(box, Wide(exchange->Text));
        // Selects the whole initial text, so that typing replaces it.
        SendMessageW(box, EM_SETSEL, 0, -1);
        SetFocus(box);
        // FALSE because focus was set here; TRUE would let the system give focus itself.
        return FALSE;
    }
    case WM_COMMAND:
        // Enter arrives here as IDOK through the default button; Escape and the close box arrive
        // as IDCANCEL.
        if (LOWORD(wParam) == IDOK) {
            exchange->Text = WindowText(GetDlgItem(dialog, kInputBoxId));
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

std::optional<std::u16string> AskInputLine(HWND owner, std::u16string_view caption,
                                           std::u16string_view prompt,
                                           std::u16string_view initial) {
    DialogTemplate dialog;
    // In dialog units of the window's font.
    dialog.DoubleWord(DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    dialog.DoubleWord(0);
    // Four items follow: the prompt, the box, OK and Cancel.
    dialog.Word(4);
    for (short value : {0, 0, 180, 63})
        dialog.Word(static_cast<uint16_t>(value));
    dialog.Word(0); // no menu
    dialog.Word(0); // the dialog class
    dialog.Word(0); // the caption, set at WM_INITDIALOG
    // DS_SETFONT requires the point size and face name to follow the caption.
    dialog.Word(8); // points
    dialog.Text(kFormFont.Family);
    dialog.Item(SS_LEFT | SS_NOPREFIX, 8, 6, 164, 10, kInputPromptId, kStatic, u"");
    dialog.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 8, 18, 164, 12, kInputBoxId, kEdit, u"");
    dialog.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 40, 40, 50, 14, IDOK, kButton, u"OK");
    dialog.Item(BS_PUSHBUTTON | WS_TABSTOP, 94, 40, 50, 14, IDCANCEL, kButton, u"Cancel");

    // Lives on this frame for the whole modal loop, so the pointer passed as lParam stays valid
    // until the call returns.
    Exchange exchange{std::u16string(caption), std::u16string(prompt), std::u16string(initial)};
    const INT_PTR result =
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.Get(), owner, &dialogProc,
                                reinterpret_cast<LPARAM>(&exchange));
    // IDCANCEL gives nothing, and so does -1, which is returned when the dialog cannot be created.
    if (result != IDOK)
        return std::nullopt;
    return exchange.Text;
}

} // namespace tarvel
