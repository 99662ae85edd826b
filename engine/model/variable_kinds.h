// Variable kinds and the reference checks of both sides of an equation: the kind of every
// variable follows from the heads of its equations (INTEG makes a level, a number a
// constant, and so on), and every left side and every reference must be a plain name of a
// fitting kind. Subscripted references are not supported: they are refused with 446.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

struct tag_expr_node;

// Time takes the units of TIME STEP when they are a single unit; other units give 444.
void set_time_units_from_step(model_hnd model);

// Settles the kind of every symbol without sym_flag_kind_set from its equations' heads;
// incompatible equations give 472, SAMPLE IF TRUE mixed with other forms 469, A FUNCTION OF
// and :IGNORE: equations (and a lookup used but never defined) 470, a range defined twice
// 471 (kind 16). The kind after a refused equation is the one it had before.
void infer_variable_kinds(model_hnd model);

// Checks one equation: pass 1 its left side, pass 0 its right side.
void check_equation_refs(model_hnd model, uint32_t eq_off, int pass);

// Checks a reference (left side when left_side is 1) and returns the referenced symbol when
// its kind is above 25 and not a range or element (a lookup, string, test input, constraint
// or function-like symbol), else 0.
uint32_t check_reference(model_hnd model, const tag_expr_node *node, int left_side);

// The number of subscripts on a reference: 0 for a plain name (or no node); any other form
// reports 446 (kind 5) and gives -1. The array is not written.
int check_name_node(model_hnd model, const tag_expr_node *node, uint32_t *subscripts, int flag);

// The kind check of one operand of an operator (or equation head): 452 when the operand is
// a lookup, string, test input, constraint or function-like symbol that does not fit.
void check_ref_kind(model_hnd model, const tag_expr_node *op, const tag_expr_node *operand);
