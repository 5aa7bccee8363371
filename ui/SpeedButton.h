#pragma once

#include <QPalette>
#include <QToolButton>

// A flat button that mirrors one setting. Buttons of one parent that share a GroupIndex form a
// group: alone in its group with AllowAllUp it toggles; several without AllowAllUp are
// exclusive, and a click on the pressed one leaves it pressed. Only the left button operates
// it, and clicked() is emitted on every completed click, whether the state changed or not.
// SetDown() from code never emits clicked(). It takes no focus from the mouse or Tab; when
// given the focus from code, it shows a frame.
class SpeedButton final : public QToolButton {
    Q_OBJECT

public:
    SpeedButton(QWidget* parent, int groupIndex, bool allowAllUp, int tag);

    int GroupIndex() const { return groupIndex_; }
    bool AllowAllUp() const { return allowAllUp_; }
    int Tag() const { return tag_; }
    bool Down() const { return isChecked(); }
    void SetDown(bool down);

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The style's frame round the face, in pixels.
    static constexpr int StyleFrameWidth = 2;

    void ReleaseOthersInGroup();
    // The palette a pressed button is drawn with. Styles keep what they draw under the
    // palette's identity, so it is made again only when the button's own palette changes: one
    // made anew for every paint would add a picture to the style's cache at every repaint.
    const QPalette& PressedPalette();

    int groupIndex_;
    bool allowAllUp_;
    int tag_;
    QPalette pressedPalette_;
    // The identity of the button's palette that pressedPalette_ was made from.
    qint64 pressedPaletteSource_ = 0;
};
