// An on-sketch control: one toolkit control (button, number box, choice, list, check box,
// radio button, text with placeholders ...) over a comment object whose input/output kind is
// a control kind, bound to the constant its settings text names. The sketch panel places,
// zooms, selects and enables it; the control writes the constant and, live, asks for a run.
#pragma once

#include <cstdint>
#include <memory>

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/validate.h>

#include "engine/model/model_block.h"
#include "gui/output/wxPelgorOutputWidget.h"
#include "gui/sketch/model_window_part.h"

class wxListBox;
class wxRadioButton;
class wxChoice;
class wxPelgorSketchPanel;
struct tag_node_object;

class wxPelgorSketchGUIObject : public wxPelgorOutputWidget {
public:
    // The run-time class registration needs it; the sketch never makes an empty widget.
    wxPelgorSketchGUIObject() = default;
    // The widget for object index of the shown view, over the rectangle pos and size, with
    // the view's background as the default background of its control.
    wxPelgorSketchGUIObject(const tag_node_object *record, tag_model_window_part *part, int index,
                            wxPelgorSketchPanel *panel, const wxPoint &pos, const wxSize &size,
                            const wxColour &defaultBackground, double zoom);
    ~wxPelgorSketchGUIObject() override;

    // Output-widget operations.
    void SetSelected(bool selected) override;
    bool DataChanged(void *, bool flag, double, double, double) override { return flag; }
    void SetScale(double zoom) override;
    // Draws the widget as a plain rectangle in its background colour at sketch scale (the
    // control itself is not drawn); returns overlay.
    bool DrawToDC(wxDC &dc, bool noOutline, bool overlay) override;
    // The record was changed by a pane or the text editor: caption, colours, items again.
    void OnPropertiesChanged() override;
    // Live mode or a game starts or changes: the binding and enabled state are made anew.
    void PrepareForDrevlinOrGame(void *model, void *record) override;
    void SetPassMouseToParent(bool pass) override;

    void EnableGUIObject(bool enable);
    bool IsStaticBox() const;
    int GetControlType() const { return static_cast<int>(m_controlType); }
    int GetVariant() const { return static_cast<int>(m_variant); }
    int GetObjectIndex() const { return static_cast<int>(m_objectIndex); }
    wxWindow *GetControl() const { return m_control; }
    int64_t GetValueSlot() const { return m_valueSlot; }
    double GetValue() const { return m_value; }
    const wxArrayString &GetPlaceholders() const { return m_placeholders; }

    // Binds the control to the variable its settings text names; true when it may write
    // (a constant or initial value, no run going on).
    bool BindToModelVariable(model_hnd model, const tag_node_object *record);
    // Writes value into the bound variable's entry of the value vector the next run starts
    // from, repaints, tells the other controls and, live, asks for a run when it changed.
    void SetModelValue(double value);
    // Another control wrote slot: a control bound to it shows the value.
    void OnOtherGUIControlChanged(int objectIndex, int64_t slot, double value);
    // The label text: the display part with its placeholders expanded and line breaks.
    wxString GetObjectLabelText(const tag_node_object *record);
    // The element list of the subscript range the settings text names: its element symbols
    // (empty when the text names no range).
    std::vector<uint32_t> GetSubscriptMap(model_hnd model);
    void FillSubscriptControl(const tag_node_object *record, wxListBox *listBox, wxChoice *choice);
    // The placeholders of the shown text are expanded again (a static text in live mode).
    void RefreshPlaceholders();

    // Event handlers (public so tests can drive them the way the toolkit does).
    void OnClicked(wxCommandEvent &event);
    void OnClicked_wxButton(wxCommandEvent &event);
    void OnClicked_wxChoice(wxCommandEvent &event);
    void OnClicked_wxListBox(wxCommandEvent &event);
    void OnChanged_wxTextCtrl(wxCommandEvent &event);
    void OnTextKillFocus(wxFocusEvent &event);
    void OnRunNameChanged(wxCommandEvent &event);
    void OnTextLeftUp(wxMouseEvent &event);

private:
    const tag_node_object *GetRecord() const;
    model_hnd GetModel() const;
    void CreateControl(const tag_node_object *record);
    double ReadCurrentValue(model_hnd model) const;
    void SetControlBackgroundColour(wxWindow *control, const tag_node_object *record, const wxColour &fallback);
    wxColour GetViewBackgroundColour() const;
    void SetInitialValue_wxTextCtrl();
    void ShowNumber(double value);
    void SetLabelFromRecord(const tag_node_object *record);
    void OnPropertiesChanged_wxButton(const tag_node_object *record);
    void OnPropertiesChanged_wxTextCtrl(const tag_node_object *record);
    void OnPropertiesChanged_wxChoice(const tag_node_object *record);
    void OnPropertiesChanged_wxListbox(const tag_node_object *record);
    void OnPropertiesChanged_Default(const tag_node_object *record);
    void CommitTypedNumber();
    template <class T> void OnClicked_List_SetValue(T *control);
    void PickSubscripts(const std::vector<bool> &chosen);

    wxWindow *m_control = nullptr;
    wxRadioButton *m_radioOff = nullptr;  // a radio button's hidden partner: checked = not chosen
    wxArrayString m_placeholders;
    uint32_t m_controlType = 0;
    uint32_t m_variant = 0;
    uint32_t m_objectIndex = 0;
    wxPelgorSketchPanel *m_sketchPanel = nullptr;
    tag_model_window_part *m_sketchState = nullptr;
    double m_value = 0;
    int64_t m_valueSlot = 0;
    uint32_t m_varType = 0;
    std::unique_ptr<wxValidator> m_validator;
    wxColour m_defaultBackground;

    wxDECLARE_DYNAMIC_CLASS(wxPelgorSketchGUIObject);
};

// The list box style of a record: single selection for action 0, multiple for action 1,
// 0 for any other action.
long GetStyle_wxListbox(const tag_node_object *record);
