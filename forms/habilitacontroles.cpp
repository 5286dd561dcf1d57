/*
 * Walks a widget tree depth first and switches its input controls between usable and locked. Line
 * edits are made read-only, while buttons, group boxes, combos, date edits and item views are
 * enabled or disabled.
 */
#include "forms/habilitacontroles.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>

namespace zeran {

void HabilitaControles(QWidget* container, bool enable)
{
    // A null container does nothing.
    if (!container)
        return;
    const QList<QWidget*> children =
        container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        // Composite controls (date edits, combos, grids) own inner widgets that follow them.
        const bool composite = qobject_cast<QAbstractSpinBox*>(child) ||
                               qobject_cast<QComboBox*>(child) ||
                               qobject_cast<QAbstractItemView*>(child);
        // Recursion enters every non-composite child that has children before the child itself is
        // switched.
        if (!composite && !child->children().isEmpty())
            HabilitaControles(child, enable);
        // A line edit is only made read-only, never disabled.
        if (auto* edit = qobject_cast<QLineEdit*>(child))
            edit->setReadOnly(!enable);
        else if (qobject_cast<QAbstractButton*>(child) || qobject_cast<QGroupBox*>(child) ||
                 qobject_cast<QComboBox*>(child) || qobject_cast<QDateEdit*>(child) ||
                 qobject_cast<QAbstractItemView*>(child))
            child->setEnabled(enable);
    }
}

} // namespace zeran
