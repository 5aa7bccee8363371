#include "SpeedButton.h"

#include "SpeedButtonAccessible.h"

#include <QAccessible>

SpeedButton::SpeedButton(QWidget* parent, int groupIndex, bool allowAllUp, int tag)
    : QToolButton(parent), groupIndex_(groupIndex), allowAllUp_(allowAllUp), tag_(tag) {
    // Qt keeps one entry per factory, however many buttons ask.
    QAccessible::installFactory(SpeedButtonAccessible);
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void SpeedButton::SetDown(bool down) {
    setChecked(down);
    if (down) {
        ReleaseOthersInGroup();
    }
}

// Called by the button between the release of the mouse and clicked().
void SpeedButton::nextCheckState() {
    if (isChecked() && !allowAllUp_) {
        return;
    }
    SetDown(!isChecked());
}

void SpeedButton::ReleaseOthersInGroup() {
    if (parentWidget() == nullptr) {
        return;
    }
    const auto siblings = parentWidget()->findChildren<SpeedButton*>(Qt::FindDirectChildrenOnly);
    for (SpeedButton* other : siblings) {
        if (other != this && other->groupIndex_ == groupIndex_) {
            other->setChecked(false);
        }
    }
}
