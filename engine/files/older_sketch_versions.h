// Sketch views of versions 150 and 160, as earlier releases wrote them: node lines
// ("|" an object, "-" a free number) numbered from 0, then arrow lines (">"). They are
// read into the current object records and written back in the current form.
//
//   "|3,Name,x,y,w,h,shape,type,opt7,sel,label,size[,f11[,colourB],colourA]"  (160)
//   ">from,to,b8,b9,b10,b11,sel,colour-or-font,n|(x,y)|..."                  (160)
//   ">from,to,b8,ignored,b9,b10,b11,n|(x,y)|(x,y)"                            (150)
// Version 150 positions are in 1/512 inch and become pixels of the caller's screen resolution.
#pragma once

#include "engine/files/sketch_section.h"
#include "engine/model/model_block.h"
#include "engine/sketch/sketch_view.h"

// Reads the object lines of one view (the line after the view line for 150, after the
// defaults line for 160). Leaves the first other line current (*at_end when the input
// ended). Returns the number the next node would have had (1 when none). Numbers that jump
// by more than 200 report message 1894 and leave the view without objects. Version 150
// positions are scaled by read's screen resolution.
int read_sketch_view_v150(model_hnd model, tag_sketch_view *view, int version, const tag_sketch_read &read,
                          bool *at_end);
