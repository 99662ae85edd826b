// Message keys of the hidden and linked views, the view order dialog and presentation mode.
#pragma once

constexpr long key_views_show_view = 109000;
constexpr long key_views_no_link = 109001;
constexpr long key_views_undo_hide = 109002;
constexpr long key_views_undo_show = 109003;
constexpr long key_views_undo_unlink = 109004;
constexpr long key_views_undo_link = 109005;
constexpr long key_views_order_title = 109006;
constexpr long key_views_order_prompt = 109007;
constexpr long key_views_move_up = 109008;
constexpr long key_views_move_down = 109009;
constexpr long key_views_presentation = 109010;
constexpr long key_views_presentation_title = 109011;
