// The fixture of the sketch editing tests: a real main window under a private X server
// on a model written for each test; events go to the sketch panel through
// ProcessWindowEvent and results are read from the view's records, the model's equations
// and the undo history.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include "engine/files/tests/files_test_support.h"
#include "engine/files/model_file_open.h"
#include "engine/model/model_writer.h"
#include "engine/model/symbol_table.h"
#include "gui/app/tests/written_equation.h"
#include "engine/runtime/text_output.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/structure_paste.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/message_maps.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/test_support/sketch_window_support.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/sketch/sketch_colours.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorPopTextCtrl.h"

namespace sketch_test {

using namespace sketch_window_test;

// Answers every modal dialog (message boxes, the delete question) without showing it and
// keeps what was asked.
class dialog_answers : public wxModalDialogHook {
public:
    int answer = wxID_OK;
    int shown = 0;
    int Enter(wxDialog *) override
    {
        shown++;
        return answer;
    }
    void Exit(wxDialog *) override {}
};

class SketchEditing : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_quiet_messages(1); }

    void Open(const std::string &equations, const std::string &objects)
    {
        std::string text = "{UTF-8}\n" + equations + control_lines;
        if (!objects.empty()) text += view_head + objects + sketch_end;
        OpenText(text);
    }

    // The whole model text written to the fixture's file and shown in a new main window.
    void OpenText(const std::string &text)
    {
        path = folder.file("model.mdl");
        frame = new wxPelgorTopWindow();
        panel = show_model(frame, path, text);
        ASSERT_NE(panel, nullptr);
        panel->SetDeleteAnswerForTest(3);
        hooks.Register();
        Pump();
        wxMilliSleep(50);
        Paint();
    }

    void TearDown() override
    {
        hooks.Unregister();
        if (frame) {
            frame->Close(true);
            Pump();
        }
        release_kept_structure();
    }

    static void Pump() { pump_events(); }
    void Paint() { paint(panel); }

    model_hnd model() const { return frame->GetModel(); }
    tag_sketch_view *view() { return part_view(frame->GetSketchSpecific()); }
    tag_node_object *node(int i) { return GetSketchNode(view(), i); }
    tag_arrow_object *arrow(int i)
    {
        unsigned char *r = GetSketchObject(view(), i);
        return r && r[2] == sketch_kind_arrow ? reinterpret_cast<tag_arrow_object *>(r) : nullptr;
    }
    int count() { return view_record(view())->object_count; }
    uint32_t sym(const char *name)
    {
        std::string text = name;
        return find_symbol(model(), text.data(), 0);
    }
    std::string equations(const char *name)
    {
        return test_support::written_equation(model(), sym(name));
    }

    void Tool(int id)
    {
        panel->SwitchTool(id);
        Paint();  // beads are drawn, and hit, with the tools that use them
    }
    wxMouseEvent Mouse(wxEventType type, const wxPoint &sketch, int modifiers)
    {
        wxMouseEvent event(type);
        wxPoint p = panel->LogicalToDevice(sketch);
        event.m_x = p.x;
        event.m_y = p.y;
        event.SetEventObject(panel);
        event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
        event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        event.m_altDown = (modifiers & wxMOD_ALT) != 0;
        event.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION;
        return event;
    }
    void Send(wxEvent &event) { panel->ProcessWindowEvent(event); }
    void Click(const wxPoint &sketch, int modifiers = 0)
    {
        wxMouseEvent down = Mouse(wxEVT_LEFT_DOWN, sketch, modifiers);
        Send(down);
        wxMouseEvent up = Mouse(wxEVT_LEFT_UP, sketch, modifiers);
        Send(up);
        Paint();
    }
    // A press at from, motion in steps to to, release: a drag once it leaves the dead zone.
    void Drag(const wxPoint &from, const wxPoint &to, int modifiers = 0)
    {
        wxMouseEvent down = Mouse(wxEVT_LEFT_DOWN, from, modifiers);
        Send(down);
        for (int k = 1; k <= 4; k++) {
            wxPoint p(from.x + (to.x - from.x) * k / 4, from.y + (to.y - from.y) * k / 4);
            wxMouseEvent move = Mouse(wxEVT_MOTION, p, modifiers);
            move.m_leftDown = true;
            Send(move);
        }
        wxMouseEvent up = Mouse(wxEVT_LEFT_UP, to, modifiers);
        up.m_leftDown = false;
        Send(up);
        Paint();
    }
    void Key(int code, int modifiers = 0)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
        event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        event.SetEventObject(panel);
        Send(event);
        Paint();
    }
    // Types name into the open name editor and presses Enter (or, with escape, Escape).
    void Type(const char *name, bool escape = false)
    {
        wxPelgorPopTextCtrl *editor = panel->GetNameEditor();
        ASSERT_NE(editor, nullptr);
        editor->ChangeValue(wxString::FromUTF8(name));
        if (escape) {
            wxKeyEvent key(wxEVT_KEY_DOWN);
            key.m_keyCode = WXK_ESCAPE;
            editor->ProcessWindowEvent(key);
        } else {
            editor->CommitName(false);
        }
        Pump();
        Paint();
    }
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->ProcessWindowEvent(event);
        Pump();
        Paint();
    }
    // A new word made with tool at p and named name; its index.
    int NewWord(int tool, const wxPoint &p, const char *name)
    {
        Tool(tool);
        Click(p);
        Type(name);
        return find_word_of_symbol(view(), sym(name), 0);
    }

    test_support::temp_folder folder{"sketch_editing"};
    std::string path;
    wxPelgorTopWindow *frame = nullptr;
    wxPelgorSketchPanel *panel = nullptr;
    dialog_answers hooks;
};

}  // namespace sketch_test
