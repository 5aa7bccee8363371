#include "SpeedButton.h"

#include "FocusFrame.h"
#include "PressedFace.h"
#include "SpeedButtonAccessible.h"

#include <QAccessible>
#include <QStyleOptionToolButton>
#include <QStylePainter>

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

// A pressed button keeps the style's shape but takes a face that stands clearly apart from the
// released one, so a learner sees at a glance which settings are on. The keyboard's focus shows
// as the program's focus frame in place of the style's mark.
void SpeedButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_HasFocus;
    const QColor aroundText = option.palette.color(QPalette::ButtonText);
    if (isChecked()) {
        const QPalette::ColorGroup group = option.palette.currentColorGroup();
        option.palette = PressedPalette();
        option.palette.setCurrentColorGroup(group);
        // Some styles (Windows) draw a pressed tool button as a dither of the light colour over
        // what lies below, not with the button colour: the face goes below, and the light
        // colour is the face too (see PressedPalette), so the pressed face is solid there as
        // well. Inside the frame only, so that a style's rounded corners keep the window
        // showing through.
        painter.fillRect(
            rect().adjusted(StyleFrameWidth, StyleFrameWidth, -StyleFrameWidth, -StyleFrameWidth),
            option.palette.color(QPalette::Button));
    }
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    if (hasFocus()) {
        // The released button's text colour stands out from the window round the button, the
        // pressed one's from the pressed face.
        DrawFocusFrame(painter, rect(), aroundText, option.palette.color(QPalette::ButtonText));
    }
}

const QPalette& SpeedButton::PressedPalette() {
    const QPalette& released = palette();
    if (released.cacheKey() == pressedPaletteSource_) {
        return pressedPalette_;
    }
    pressedPalette_ = released;
    // Each group's face is worked out from that group's colours, as the enabled, inactive and
    // disabled button show them.
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QPalette colours = released;
        colours.setCurrentColorGroup(group);
        const QColor face = PressedFaceColour(colours);
        pressedPalette_.setColor(group, QPalette::Button, face);
        pressedPalette_.setColor(group, QPalette::Light, face);
        pressedPalette_.setColor(group, QPalette::ButtonText, PressedTextColour(face));
    }
    pressedPaletteSource_ = released.cacheKey();
    return pressedPalette_;
}
