// The standard control procedures: Win32 list-box, combo-box, button and edit messages
// answered from the toolkit controls behind emulated windows.
#include "gui/winemu/controls.h"

#include <wx/checkbox.h>

#include <algorithm>
#include <cstring>

#include "engine/runtime/report.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/toolkit_windows.h"
#include "gui/winemu/window_record.h"
#include "gui/winemu/wx_text.h"

namespace winemu {

namespace {

// Answers Win32-style control messages by driving the toolkit controls behind emulated windows.
// Each window procedure finds its control through the handle and a dynamic_cast, unpacks wparam
// and lparam, and calls the control; messages it does not handle, and windows with another kind of
// control, go to PelgorDefWindowProc. Owner-drawn lists and combo boxes keep one 64-bit word per
// item in item_data, which must stay level with the control's own item count. Text crosses the
// boundary as UTF-8, so some lengths and positions are bytes while the toolkit counts characters.
constexpr size_t item_data_step = 100;

// The pointer is used as it comes, without a copy, so the text must stay valid for the whole call.
const char *text_arg(int64_t lparam) { return reinterpret_cast<const char *>(lparam); }

// The closed combo box's rectangle (left, top, right, bottom) in screen pixels, as the
// dialog code rescales it; 1.
int64_t dropped_control_rect(PelgorWindowRecord *w, wxWindow *combo, int64_t lparam)
{
    wxPoint pos = combo->GetPosition();
    PelgorWindowRecord *p = PelgorWindowOf(w->parent);
    // GetPosition is relative to the parent. It is turned into screen coordinates only when the
    // parent is no group and this window has dialog_kind 0; otherwise it stays as it is.
    if (p && !p->group && w->dialog_kind == 0 && p->toolkit_window) pos = p->toolkit_window->ClientToScreen(pos);
    wxSize size = combo->GetSize();
    // The caller's rectangle is four 64-bit integers, 32 bytes. A combo box at 10, 20 of size 100
    // by 25 fills in 10, 20, 110, 45.
    auto *rect = reinterpret_cast<int64_t *>(lparam);
    if (rect) {
        rect[0] = pos.x;
        rect[1] = pos.y;
        rect[2] = pos.x + size.x;
        rect[3] = pos.y + size.y;
    }
    return 1;
}

// Copies text cut to size bytes (terminated); returns its whole length in characters.
int64_t copy_item_text(const wxString &text, char *buffer, uint32_t size)
{
    if (buffer && size > 0) {
        std::string utf8 = text_to_utf8(text);
        // One byte is kept for the terminator. With "aé" (3 bytes) and size 3, n starts at 2,
        // which points into the é, and the loop below steps back to 1, so the buffer gets "a".
        size_t n = std::min<size_t>(utf8.size(), size - 1);
        // Never cut inside a character.
        while (n > 0 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
        memcpy(buffer, utf8.data(), n);
        buffer[n] = 0;
    }
    // Counts the characters of the uncut text, not the bytes copied: "aé" gives 2 although it
    // takes 3 bytes.
    return static_cast<int64_t>(text.length());
}

// Compares with case, unlike the FindString calls in this file that pass false.
bool starts_with(const wxString &item, const wxString &prefix) { return item.StartsWith(prefix); }

// Grows an owner-drawn control's item data for one more item; false when it cannot.
bool insert_item_word(PelgorItemData &data, size_t index, uint64_t word)
{
    try {
        // Room is added 100 words at a time: a full vector of 100 grows to hold 200. This must
        // come before the insert position is computed, as reserve invalidates iterators.
        if (data.words.capacity() == data.words.size()) data.words.reserve(data.words.size() + item_data_step);
        if (index > data.words.size()) index = data.words.size();
        data.words.insert(data.words.begin() + static_cast<long>(index), word);
    } catch (const std::bad_alloc &) {
        // The words are unchanged at this point. Callers then leave the control's item count
        // alone, so both stay level.
        return false;
    }
    return true;
}

wxWindow *toolkit_of(PelgorHandle window)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    return w ? w->toolkit_window : nullptr;
}

// checks is the same control as list when that is a check list box, and null otherwise. The result
// means something only when handled comes back true.
int64_t list_box_message(PelgorHandle window, wxListBox *list, wxCheckListBox *checks, uint32_t message,
                         uint64_t wparam, int64_t lparam, bool *handled)
{
    *handled = true;
    // Only the low 32 bits hold the index, so 0xFFFFFFFF reads as -1. For lb_get_text the high
    // half carries the buffer size.
    int32_t index = static_cast<int32_t>(wparam);
    switch (message) {
    case lb_add_string:
        return list->Append(text_from_utf8(text_arg(lparam)));
    case lb_insert_string:
        list->Insert(text_from_utf8(text_arg(lparam)), static_cast<unsigned>(index));
        return index;
    case lb_delete_string:
        list->Delete(static_cast<unsigned>(index));
        return 1;
    case lb_reset_content:
        list->Clear();
        return 1;
    // Here wparam is the wanted state and lparam the item, the other way round from the messages
    // that take an index. Check list boxes tick the item instead of selecting it.
    case lb_set_sel: {
        int32_t item = static_cast<int32_t>(lparam);
        if (checks) {
            checks->Check(static_cast<unsigned>(item), wparam != 0);
        } else if (item == -1) {
            // Item -1 stands for all items. Running from the last to the first leaves item 0
            // selected in a list that allows a single selection.
            for (int i = static_cast<int>(list->GetCount()) - 1; i >= 0; --i) {
                if (wparam) list->SetSelection(i);
                else list->Deselect(i);
            }
        } else if (wparam) {
            list->SetSelection(item);
        } else {
            list->Deselect(item);
        }
        return 1;
    }
    case lb_set_cur_sel:
        list->Select(index);
        return 1;
    case lb_get_sel:
        return checks ? checks->IsChecked(static_cast<unsigned>(index)) : list->IsSelected(index);
    case lb_get_cur_sel:
        // GetSelection is not meant for multiple-selection lists, so the first entry of the
        // selection array is the answer there, or -1 when it is empty.
        if (list->HasMultipleSelection()) {
            wxArrayInt selected;
            return list->GetSelections(selected) > 0 ? selected[0] : -1;
        }
        return list->GetSelection();
    case lb_get_text:
        if (index < 0 || static_cast<unsigned>(index) >= list->GetCount()) return -1;
        // A size of 0 in the high half copies nothing and just gives the length, so a plain index
        // is a valid wparam too.
        return copy_item_text(list->GetString(static_cast<unsigned>(index)), reinterpret_cast<char *>(lparam),
                              static_cast<uint32_t>(wparam >> 32));
    case lb_get_text_len:
        if (index < 0 || static_cast<unsigned>(index) >= list->GetCount()) return -1;
        return static_cast<int64_t>(list->GetString(static_cast<unsigned>(index)).length());
    case lb_get_count:
        return list->GetCount();
    case lb_get_top_index:
        // Asks which item lies just inside the top left corner, as that is the first visible one.
        // The answer is -1 when no item is there.
        return list->HitTest(wxPoint(2, 2));
    case lb_find_string:
        if (static_cast<int64_t>(wparam) < 1) {
            wxString prefix = text_from_utf8(text_arg(lparam));
            for (unsigned i = 0; i < list->GetCount(); ++i) {
                if (starts_with(list->GetString(i), prefix)) return i;
            }
            return -1;
        }
        [[fallthrough]];
    case lb_find_string_exact: {
        wxString text = text_from_utf8(text_arg(lparam));
        // Check list boxes are compared item by item with case, while other lists ignore it: "abc"
        // finds "ABC" only in the latter.
        if (checks) {
            for (unsigned i = 0; i < list->GetCount(); ++i) {
                if (list->GetString(i) == text) return i;
            }
            return -1;
        }
        return list->FindString(text, false);
    }
    case lb_get_sel_count: {
        wxArrayInt selected;
        return list->GetSelections(selected);
    }
    case lb_get_sel_items: {
        wxArrayInt items;
        if (checks) checks->GetCheckedItems(items);
        else list->GetSelections(items);
        auto *out = reinterpret_cast<int32_t *>(lparam);
        int32_t n = 0;
        // For this message wparam is the room in the caller's array of 32-bit integers. With 5
        // items and room for 3, three are written and 3 is returned; a null array gives 0.
        for (size_t i = 0; i < items.size() && n < index && out; ++i) out[n++] = items[i];
        return n;
    }
    case lb_set_top_index:
        if (index >= 0 && static_cast<unsigned>(index) < list->GetCount()) list->SetFirstItem(index);
        return 1;
    case lb_sel_item_range: {
        // Both ends are packed into lparam with 16 bits each: 0x00050002 means items 2 to 5, both
        // included. A first above the last changes nothing.
        int first = static_cast<int>(lparam & 0xFFFF), last = static_cast<int>((lparam >> 16) & 0xFFFF);
        for (int i = first; i <= last; ++i) {
            if (wparam) list->SetSelection(i);
            else list->Deselect(i);
        }
        return 1;
    }
    default:
        *handled = false;
        return 0;
    }
}

}  // namespace

int64_t PelgorListBoxGetText(PelgorHandle list, int32_t index, char *buffer, uint32_t size)
{
    // The index goes through uint32_t first, since a negative one would otherwise spread its sign
    // bits over the size. Index 3 with size 256 gives 0x10000000003.
    uint64_t wparam = static_cast<uint32_t>(index) | (static_cast<uint64_t>(size) << 32);
    return SendMessageEmulation(list, lb_get_text, wparam, reinterpret_cast<int64_t>(buffer));
}

// Carries no item index: the procedures answer with the combo box's current value, and wparam is
// the buffer size alone.
int64_t PelgorComboBoxGetText(PelgorHandle combo, char *buffer, uint32_t size)
{
    return SendMessageEmulation(combo, cb_get_lb_text, size, reinterpret_cast<int64_t>(buffer));
}

// Gives 0 for unchecked, 1 for checked and 2 for undetermined. The third state is asked for first
// because GetValue is a bool and cannot express it.
int PelgorCheckBoxState(const wxCheckBox *box)
{
    if (box->Is3State() && box->Get3StateValue() == wxCHK_UNDETERMINED) return 2;
    return box->GetValue() ? 1 : 0;
}

void PelgorSetCheckBoxState(wxCheckBox *box, int state)
{
    // State 2 on a box with two states ends up checked, as any value but 0 does. Set3StateValue is
    // kept for boxes created with three states.
    if (box->Is3State()) box->Set3StateValue(state == 2 ? wxCHK_UNDETERMINED : state ? wxCHK_CHECKED : wxCHK_UNCHECKED);
    else box->SetValue(state != 0);
}

int64_t PelgorCheckBoxProc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    auto *box = dynamic_cast<wxCheckBox *>(toolkit_of(window));
    if (box && message == bm_get_check) return PelgorCheckBoxState(box);
    if (box && message == bm_set_check) {
        PelgorSetCheckBoxState(box, static_cast<int>(wparam));
        return 1;
    }
    return PelgorDefWindowProc(window, message, wparam, lparam);
}

int64_t PelgorListBoxProc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    auto *list = dynamic_cast<wxListBox *>(toolkit_of(window));
    if (!list) return PelgorDefWindowProc(window, message, wparam, lparam);
    try {
        bool handled = false;
        // A wxCheckListBox is also a wxListBox, so the second cast gives the same control again,
        // or null for a plain list.
        int64_t result = list_box_message(window, list, dynamic_cast<wxCheckListBox *>(list), message, wparam, lparam,
                                          &handled);
        // The flag decides, not the result, because 0 and -1 are proper answers to several
        // messages.
        if (handled) return result;
    } catch (...) {
        // An exception is logged and goes no further; the message then gets the default answer
        // below.
        report(0, msg_log_only, "Caught exception PelgorListBoxProc : message %d", static_cast<int>(message));
    }
    return PelgorDefWindowProc(window, message, wparam, lparam);
}

// For owner-drawn lists, lparam of an added item is an opaque word stored in item_data, not text
// to convert.
int64_t PelgorUDListBoxProc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    auto *list = dynamic_cast<PelgorUDListBox *>(toolkit_of(window));
    if (!list) return PelgorDefWindowProc(window, message, wparam, lparam);
    int32_t index = static_cast<int32_t>(wparam);
    size_t count = list->GetItemCount();
    switch (message) {
    case lb_add_string:
        // The word is stored before the count grows, so the control does not learn of an item that
        // has no data yet.
        if (!insert_item_word(list->item_data, count, static_cast<uint64_t>(lparam))) return 0;
        list->SetItemCount(count + 1);
        return static_cast<int64_t>(count);
    case lb_insert_string:
        // Negative and too large positions mean the end: with 5 items, both -1 and 9 become 5,
        // which is also the index returned.
        if (index < 0 || static_cast<size_t>(index) > count) index = static_cast<int32_t>(count);
        if (!insert_item_word(list->item_data, static_cast<size_t>(index), static_cast<uint64_t>(lparam))) return 0;
        list->SetItemCount(count + 1);
        return index;
    case lb_reset_content:
        // Words and item count are reset together; clearing just one would break their pairing.
        list->item_data.words.clear();
        list->SetItemCount(0);
        return 1;
    case lb_set_sel: {
        int32_t item = static_cast<int32_t>(lparam);
        if (item == -1) {
            for (int i = static_cast<int>(count) - 1; i >= 0; --i) {
                // Select with a state works on multiple-selection lists only, hence the separate
                // SetSelection for the others.
                if (list->HasMultipleSelection()) list->Select(static_cast<size_t>(i), wparam != 0);
                else if (wparam) list->SetSelection(i);
            }
        } else if (list->HasMultipleSelection()) {
            list->Select(static_cast<size_t>(item), wparam != 0);
        } else {
            // Clearing in a single-selection list passes -1, which drops the selection whichever
            // item held it.
            list->SetSelection(wparam ? item : -1);
        }
        return 1;
    }
    case lb_set_cur_sel:
        list->SetSelection(index);
        return 1;
    case lb_get_sel:
        return list->IsSelected(static_cast<size_t>(index)) ? 1 : 0;
    case lb_get_cur_sel:
        return list->GetSelection();
    case lb_get_count:
        return static_cast<int64_t>(count);
    default:
        // Items have no text here, so text and search messages take the default route as well.
        return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}

int64_t PelgorComboBoxProc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    auto *combo = w ? dynamic_cast<wxComboBox *>(w->toolkit_window) : nullptr;
    if (!combo) return PelgorDefWindowProc(window, message, wparam, lparam);
    // The added blank becomes part of the stored item: "-x" is kept as " -x", and that is what
    // later reads of the item give.
    auto item_text = [](const char *text) {
        // A leading minus would read as a separator line; a blank goes in front.
        if (text && text[0] == '-') return wxString(wxString::FromUTF8(" ")) + text_from_utf8(text);
        return text_from_utf8(text);
    };
    switch (message) {
    case wm_set_text:
    case cb_select_string: {
        wxString text = text_from_utf8(text_arg(lparam));
        // A read-only combo box can show just its own items, so the text is looked up with exact
        // case. Without a match the selection stays as it was, and the result is 1 all the same.
        if (combo->HasFlag(wxCB_READONLY)) {
            int found = combo->FindString(text, true);
            if (found != wxNOT_FOUND) combo->SetSelection(found);
        } else {
            // ChangeValue sets the text without sending a text event, which SetValue would send.
            combo->ChangeValue(text);
        }
        return 1;
    }
    case wm_get_text:
        return PelgorCopyTextOut(combo->GetValue(), static_cast<int32_t>(wparam), reinterpret_cast<char *>(lparam));
    case wm_get_text_length:
        // Counted in UTF-8 bytes, whereas cb_get_lb_text_len below counts characters.
        return static_cast<int64_t>(text_to_utf8(combo->GetValue()).size());
    case cb_set_edit_sel:
        combo->SetSelection(static_cast<long>(lparam), static_cast<long>(wparam));
        return 1;
    case cb_add_string: {
        const char *text = text_arg(lparam);
        // Null or empty text is added as a single blank.
        if (!text || !*text) return combo->Append(wxString::FromUTF8(" "));
        wxString item = item_text(text);
        // Without style bit 0x100 the item goes to the end. With it, the search below finds the
        // place that keeps the items in order.
        if (!(w->style & 0x100)) return combo->Append(item);
        int low = 0, high = static_cast<int>(combo->GetCount()) - 1;
        while (low <= high) {
            // Equal items go behind their equals: adding "c" to a, c, e moves low to 2, then high
            // to 1, and inserts at 2. The search relies on the items already being in this order,
            // which is case-sensitive.
            int middle = (low + high) / 2;
            if (item.compare(combo->GetString(static_cast<unsigned>(middle))) < 0) high = middle - 1;
            else low = middle + 1;
        }
        return combo->Insert(item, static_cast<unsigned>(low));
    }
    case cb_delete_string:
        combo->Delete(static_cast<unsigned>(wparam));
        return 1;
    case cb_get_count:
        return combo->GetCount();
    case cb_get_cur_sel:
        return static_cast<int32_t>(combo->GetSelection());
    case cb_get_lb_text:
        return copy_item_text(combo->GetValue(), reinterpret_cast<char *>(lparam), static_cast<uint32_t>(wparam));
    case cb_get_lb_text_len:
        return static_cast<int64_t>(combo->GetValue().length());
    case cb_insert_string: {
        const char *text = text_arg(lparam);
        // Unlike cb_add_string, empty text inserts nothing here.
        if (!text || !*text) return 0;
        combo->Insert(item_text(text), static_cast<unsigned>(wparam));
        return static_cast<int64_t>(wparam);
    }
    case cb_reset_content:
        combo->Clear();
        return 1;
    case cb_find_string: {
        wxString prefix = text_from_utf8(text_arg(lparam));
        // Starts of -1 and 0 both mean the first item. A start of 3 looks at item 3 itself, and
        // the search ends at the last item without wrapping round.
        int32_t from = static_cast<int32_t>(wparam) < 1 ? 0 : static_cast<int32_t>(wparam);
        for (unsigned i = static_cast<unsigned>(from); i < combo->GetCount(); ++i) {
            if (starts_with(combo->GetString(i), prefix)) return i;
        }
        return -1;
    }
    case cb_set_cur_sel:
        combo->SetSelection(static_cast<int>(wparam));
        return 1;
    case cb_show_dropdown:
        return 0;
    case cb_get_dropped_control_rect:
        return dropped_control_rect(w, combo, lparam);
    case cb_find_string_exact:
        // Ignores case and gives -1 when no item matches.
        return combo->FindString(text_from_utf8(text_arg(lparam)), false);
    default:
        return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}

// The toolkit items are mere "-" placeholders that provide the count and the selection; the real
// content is the word at the same index in item_data.
int64_t PelgorUDComboBoxProc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    auto *combo = w ? dynamic_cast<PelgorUDComboBox *>(w->toolkit_window) : nullptr;
    if (!combo) return PelgorDefWindowProc(window, message, wparam, lparam);
    size_t count = combo->GetCount();
    switch (message) {
    case cb_add_string:
        if (!insert_item_word(combo->item_data, count, static_cast<uint64_t>(lparam))) return 0;
        combo->Append(wxString::FromUTF8("-"));
        return static_cast<int64_t>(count);
    case cb_insert_string: {
        // A position of -1 becomes the largest 32-bit value and is then limited to count, so it
        // means the end.
        size_t index = std::min<size_t>(static_cast<uint32_t>(wparam), count);
        if (!insert_item_word(combo->item_data, index, static_cast<uint64_t>(lparam))) return 0;
        // Appending is enough even for an insertion in the middle: the placeholders are all alike,
        // and just their number has to match the words.
        combo->Append(wxString::FromUTF8("-"));
        return static_cast<int64_t>(wparam);
    }
    case cb_get_count:
        return static_cast<int64_t>(count);
    case cb_get_cur_sel:
        return static_cast<int32_t>(combo->GetSelection());
    case cb_reset_content:
        combo->item_data.words.clear();
        // The qualified name calls the item container's Clear directly, whichever other Clear the
        // class has.
        combo->wxItemContainer::Clear();
        return 1;
    case cb_set_cur_sel:
        combo->SetSelection(static_cast<int>(wparam));
        return 1;
    case cb_get_dropped_control_rect:
        return dropped_control_rect(w, combo, lparam);
    default:
        return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}

namespace {

// Characters in the first bytes of UTF-8 text; a cut inside a character counts it.
long chars_in_bytes(const std::string &utf8, size_t bytes)
{
    long n = 0;
    for (size_t i = 0; i < bytes && i < utf8.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and all others start one. In "aéb" (4
        // bytes) the first 3 bytes hold 2 characters.
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++n;
    }
    return n;
}

// The opposite of chars_in_bytes: 2 characters of "aéb" take 3 bytes. Positions of 0 or below give
// 0, and those past the end give the length of the whole text.
size_t bytes_in_chars(const wxString &text, long chars)
{
    if (chars <= 0) return 0;
    return text_to_utf8(text.Left(static_cast<size_t>(chars))).size();
}

}  // namespace

int64_t PelgorTextCtrlProc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    auto *text = dynamic_cast<wxTextCtrl *>(toolkit_of(window));
    if (!text) return PelgorDefWindowProc(window, message, wparam, lparam);
    switch (message) {
    case wm_set_text:
        // Sends no text event, so setting the text from a message does not look like typing.
        text->ChangeValue(text_from_utf8(text_arg(lparam)));
        return 1;
    case wm_get_text:
        return PelgorCopyTextOut(text->GetValue(), static_cast<int32_t>(wparam), reinterpret_cast<char *>(lparam));
    case wm_get_text_length:
        return static_cast<int64_t>(text_to_utf8(text->GetValue()).size());
    case em_get_sel: {
        long from = 0, to = 0;
        text->GetSelection(&from, &to);
        wxString value = text->GetValue();
        size_t a = bytes_in_chars(value, from), b = bytes_in_chars(value, to);
        // Start and end share one result with 16 bits each: bytes 3 to 7 give 0x00070003. Offsets
        // above 65535 do not fit and lose their upper bits.
        return static_cast<int64_t>((a & 0xFFFF) | ((b & 0xFFFF) << 16));
    }
    case em_set_sel: {
        std::string utf8 = text_to_utf8(text->GetValue());
        // Byte offsets are limited to the text before they are converted: in a text of 4 bytes,
        // 100 becomes 4, and a negative value becomes 0.
        auto clamp = [&](int64_t v) { return static_cast<size_t>(std::clamp<int64_t>(v, 0, static_cast<int64_t>(utf8.size()))); };
        // Callers count bytes and the control counts characters, so both ends are converted
        // against the same UTF-8 copy of the text.
        text->SetSelection(chars_in_bytes(utf8, clamp(static_cast<int64_t>(wparam))), chars_in_bytes(utf8, clamp(lparam)));
        return 1;
    }
    case em_scroll_caret:
        text->ShowPosition(text->GetInsertionPoint());
        return 1;
    case em_get_modify:
        return text->IsModified() ? 1 : 0;
    case em_set_modify:
        text->SetModified(wparam != 0);
        return 0;
    case em_replace_sel: {
        long from = 0, to = 0;
        text->GetSelection(&from, &to);
        // With nothing selected both ends are equal, and the text is inserted at the caret.
        text->Replace(from, to, text_from_utf8(text_arg(lparam)));
        return 1;
    }
    case em_limit_text:
        // The toolkit takes a maximum of 0 as no limit.
        text->SetMaxLength(static_cast<unsigned long>(wparam));
        return 1;
    case em_set_margins:
        // Margins are not kept: setting them has no effect, and em_get_margins gives a fixed 1.
        return 0;
    case em_get_margins:
        return 1;
    case em_select_all:
        text->SelectAll();
        return 1;
    case wm_char:
        text->AppendText(wxString(static_cast<wxUniChar>(wparam & 0xFF)));
        return 1;
    default:
        return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}

}  // namespace winemu
