// The readers that fill the record tree of one XMILE import from the document, and the
// writers that turn the tree into model text.
#pragma once

#include <initializer_list>

#include <string>

#include "formats/xmile/xmile_records.h"
#include "formats/xmile/xmile_xml.h"

// Reports an information message of the language file with at most one text argument.
void xmile_note(int message, const std::string &argument = std::string());

// Model-wide elements.
void ParseXmileHeader(CXMILEPelgorModel *model, const xml_node *header);
void ParseXmileOptions(CXMILEPelgorModel *model, const xml_node *options);
void ParseXmileSimSpecs(CXMILEPelgorModel *model, const xml_node *sim_specs);
// The text of a start, stop, time step or save step as the converted model writes it: an
// XMILE expression, which may name another setting (a stop of STARTTIME + 10).
std::string xmile_setting_text(const std::string &text);
void ParseXmileModelUnits(CXMILEPelgorModel *model, const xml_node *model_units);
void ParseXmileModel(CXMILEPelgorModel *model, const xml_node *element);
void ParseXmileDimensions(CXMILEPelgorModel *model, const xml_node *dimensions);
void ParseXmileRootStyle(CXMILEPelgorModel *model, const xml_node *style);
void ParseXmileEquationPrefs(CXMILEPelgorModel *model, const xml_node *prefs);
void ParseXmileMacro(CXMILEPelgorModel *model, const xml_node *macro);

// Variables and graphical functions. The number of variables read.
int ReadXmileVariables(const xml_node *element, CXMILEPelgorModel *model, CXMILEMacro *macro);
void ReadXmileGraphicalFunction(CXMILEParameter *variable, const xml_node *gf, const std::string &element);
void ParseLookupPoints(CXMILELookupTable *table);
std::string CleanPointText(const std::string &text);
// The lookup text of a consistent table: "((x,y),(x,y))".
std::string GetLookupText(const CXMILELookupTable *table);
void MergeGraphicalFunctions(CXMILEParameter *variable);
// Appends a helper variable to into for each call that e moved out of its text, beside
// the owner (of the same dimensions); owner is null for a macro's own equation.
void xmile_add_lifted_calls(const CXMILEEquation &e, const CXMILEParameter *owner, xmile_list<CXMILEParameter> &into);

// Views.
void ParseXmileViews(CXMILEPelgorModel *model, const xml_node *views);
void ParseXmileClassStyle(CXMILEClassStyle *style, const xml_node *element);
// The class styles a style element names (stock, flow, ...): each child found in classes is
// read into its record; any other child is noted with skipped_message.
struct xmile_class_style_slot {
    const char *name;
    CXMILEClassStyle *style;
};
void read_xmile_class_styles(const xml_node *element, std::initializer_list<xmile_class_style_slot> classes,
                             int skipped_message);
// An aux shape read from element, appended to view; default_name stands for an empty name.
void xmile_view_add_aux(CXMILEView *view, const xml_node *element, const std::string &default_name);

// 1 when every call of the translated equations names a function of the language, a
// lookup or a macro; otherwise reports the first that does not, with its variable, and
// returns 0. Nothing is written for a refused model.
int xmile_check_convertible(const CXMILEPelgorModel *model);

// Writers.
int WriteConvertedModelText(CXMILEPelgorModel *model);
void WriteConvertedView(CXMILEView *view, std::string &text);
// A number as the shortest text that reads back as the same double.
std::string xmile_number_text(double value);
