#pragma once
// Switching a panel's controls between editable and read-only in one call, as the windows do
// while an operation runs or the session may not alter.

class QWidget;

namespace zeran {

// Line edits become read-only (they stay enabled); buttons, boxes, combos, date edits and item
// views are enabled or disabled; depth first.
void HabilitaControles(QWidget* container, bool enable);

} // namespace zeran
