// The model the object pane and appearance tests edit: one stock with its inflow, a word
// that drives the flow through a "+" arrow, and a comment.
#pragma once

namespace object_panes_model {

const char *const model_equations = "Stock = INTEG(f, 10) ~~|\nf = a * Stock ~~|\na = 1 ~~|\n";
// 1 a boxed stock, 2 a cloud, 3 and 4 the pipes, 5 the valve with 6 its flow word, 7 a
// light-box word (drawn without outline), 8 an arrow with a "+" from 7 to 6, 9 a comment.
const char *const objects =
    "10,1,Stock,400,200,40,20,3,3,0,0,-1,0,0,0\n"
    "12,2,48,100,200,25,15,0,3,0,0,-1,0,0,0\n"
    "1,3,5,2,100,0,0,22,0,192,0,-1--1--1,,1|(175,200)|\n"
    "1,4,5,1,4,0,0,22,0,192,0,-1--1--1,,1|(300,200)|\n"
    "11,5,0,250,200,6,8,34,3,0,0,1,0,0,0\n"
    "10,6,f,250,228,40,20,40,3,0,0,-1,0,0,0\n"
    "10,7,a,250,350,20,10,8,3,0,0,-1,0,0,0\n"
    "1,8,7,6,0,0,43,0,0,0,0,-1--1--1,,1|(250,300)|\n"
    "12,9,0,600,100,60,20,8,4,0,0,0,0,0,0\n"
    "A note\n";

}  // namespace object_panes_model
