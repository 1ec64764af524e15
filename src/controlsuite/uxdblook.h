#pragma once
// The suite's lookup combo and its drop-down list, and the incremental search
// edit.
//
//   TuxDBLookupList          a read-only, row-selecting grid over a lookup table
//                            that knows the lookup field(s), the display field and
//                            the current value, and finds the record of a value
//   TuxPopupGrid             the list as the drop-down of one combo: a frameless
//                            top-level window that never takes the focus
//   TuxDBCustomLookupCombo   the edit: shows the display field of the chosen
//                            lookup record and stores its lookup field's value
//                            in the bound field; searches while typing
//   TuxDBLookupCombo         the class the screens place
//   TuxIncrementalSearch     an edit bound to a data source that moves its
//                            dataset to the first record that begins with the
//                            typed text, a short time after the last key
//
// Each has a header of its own (the list, the combo with its drop-down, the
// search, and what the combo and the search share); the forms include this one.
#include "controlsuite/uxdblookcommon.h"
#include "controlsuite/uxdblooklist.h"
#include "controlsuite/uxdblookcombo.h"
#include "controlsuite/uxincsearch.h"
