// Message keys of the subscripts pane and of the range dialog its buttons open.
#pragma once

// Numbers the texts of the pane and of the range dialog from 95101 to 95121 without a gap; the
// dialog's four keys, 95116 to 95119, lie inside the pane's.
constexpr long key_subscripts_pane = 95101;
constexpr long key_subscripts_families = 95102;
constexpr long key_subscripts_ranges = 95103;
constexpr long key_subscripts_active = 95104;
constexpr long key_subscripts_all = 95105;
constexpr long key_subscripts_none = 95106;
constexpr long key_subscripts_edit_family = 95107;
constexpr long key_subscripts_new_family = 95108;
constexpr long key_subscripts_edit_range = 95109;
constexpr long key_subscripts_new_range = 95110;
constexpr long key_subscripts_deactivate_all = 95111;
constexpr long key_subscripts_close = 95112;
constexpr long key_subscripts_pick_family = 95113;
// Family and range changes have separate undo texts, 95114 and 95115.
constexpr long key_subscripts_family_undo = 95114;
constexpr long key_subscripts_range_undo = 95115;
constexpr long key_range_dialog_title = 95116;
constexpr long key_range_dialog_name = 95117;
constexpr long key_range_dialog_definition = 95118;
constexpr long key_range_dialog_empty = 95119;
constexpr long key_subscripts_activate = 95120;
// Not the same text as key_subscripts_deactivate_all (95111).
constexpr long key_subscripts_deactivate = 95121;
